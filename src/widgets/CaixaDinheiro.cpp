/*
 * Creates a named money line edit using the shared value key filter, with a sign and a decimal
 * point accepted.
 */
#include "CaixaDinheiro.h"

#include "FiltroTeclasValor.h"

#include <QLineEdit>

QLineEdit* caixaDinheiro(const QString& nome, QWidget* pai)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    FiltroTeclasValor::instalar(caixa, FiltroTeclasValor::Modo::ComSinal, FiltroTeclasValor::Ponto::Aceito);
    return caixa;
}
