/*
 * Collects the texts of the labels on the notification form, in findChildren order, or none when
 * that form pointer is null.
 */
#include "UltimaNotificacao.h"

#include "TformFuncaoExibirNotificacao.h"

#include <QLabel>

QStringList ultimaNotificacao()
{
    QStringList textos;
    if (formFuncaoExibirNotificacao)
        for (const QLabel* rotulo : formFuncaoExibirNotificacao->findChildren<QLabel*>())
            textos << rotulo->text();
    return textos;
}
