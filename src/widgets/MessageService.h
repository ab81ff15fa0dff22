#pragma once

#include <QMap>
#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the program goes through here, so tests can read and answer them.
struct MessageRequest {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString openButtonText;  // the Open button's caption where it opens something particular
    // Captions of other buttons where a question offers particular choices.
    QMap<QMessageBox::StandardButton, QString> buttonTexts = {};
};

class MessageService {
public:
    using Handler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

    static QMessageBox::StandardButton show(const MessageRequest& request);

    static QMessageBox::StandardButton show(const QString& title, const QString& text,
                                            QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The platform's plain message: application title, no icon, one OK button.
    static void showPlain(const QString& text);

    // Replaces the real dialog (tests); an empty handler restores it.
    static void setHandler(Handler handler);

private:
    static Handler& handler();
};
