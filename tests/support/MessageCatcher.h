#pragma once

#include "MessageService.h"

#include <QList>

// Records every message box while alive and answers it with `answer`
// (or with the answers queued in `answers`, first to last).
class MessageCatcher {
public:
    explicit MessageCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageCatcher();

    QList<MessageRequest> messages;
    QList<QMessageBox::StandardButton> answers;

    QStringList texts() const;

private:
    QMessageBox::StandardButton m_default;
};
