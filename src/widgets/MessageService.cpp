/*
 * Routes every message box through one static handler. When a handler is set, the request goes to
 * it and no dialog is built. Otherwise a modal QMessageBox is made from the request, parented to
 * the active window, with captions replaced, and the button pressed is returned.
 */
#include "MessageService.h"

#include <QAbstractButton>
#include <QApplication>

MessageService::Handler& MessageService::handler()
{
    // A function-local static exists from its first use, whatever order other statics are
    // initialised in.
    static Handler current;
    return current;
}

QMessageBox::StandardButton MessageService::show(const MessageRequest& request)
{
    if (handler())
        return handler()(request);
    // Texts break lines with CR (as the program's messages are written); Qt breaks on LF.
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(request.icon, request.title, text, request.buttons, QApplication::activeWindow());
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (QAbstractButton* abrir = box.button(QMessageBox::Open); abrir && !request.openButtonText.isEmpty())
        abrir->setText(request.openButtonText);
    // A caption applies only to a button in the request's buttons; captions for absent buttons are
    // ignored.
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it)
        if (QAbstractButton* botao = box.button(it.key()))
            botao->setText(it.value());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageService::show(const QString& title, const QString& text,
                                                 QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(MessageRequest{title, text, icon, buttons, defaultButton});
}

void MessageService::showPlain(const QString& text)
{
    // Takes the overload's default buttons, so only OK is offered, and its answer is discarded.
    show(QApplication::applicationName(), text, QMessageBox::NoIcon);
}

void MessageService::setHandler(Handler h)
{
    handler() = std::move(h);
}
