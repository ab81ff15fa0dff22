/*
 * While alive, this replaces the message service's handler: it logs each request and answers from
 * the queued answers first, then the default. Destruction installs an empty handler.
 */
#include "MessageCatcher.h"

MessageCatcher::MessageCatcher(QMessageBox::StandardButton answer) : m_default(answer)
{
    MessageService::setHandler([this](const MessageRequest& request) {
        messages << request;
        return answers.isEmpty() ? m_default : answers.takeFirst();
    });
}

MessageCatcher::~MessageCatcher()
{
    MessageService::setHandler({});
}

QStringList MessageCatcher::texts() const
{
    QStringList result;
    for (const auto& m : messages)
        result << m.text;
    return result;
}
