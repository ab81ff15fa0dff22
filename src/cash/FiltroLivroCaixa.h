#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// What the cash book's filter panel asks for, and the condition it makes: every typed value
// goes in as a bound parameter, so an apostrophe or a percent sign is just a character.
struct FiltroLivroCaixa {
    QDate inicio;
    QDate fim;
    int funcionario = 0;  // 0: any
    int cliente = 0;
    int fornecedor = 0;
    QString conta;
    bool contaExata = false;
    QString documento;
    QString forma;
    bool formaExata = false;
    QString obs;

    struct Condicao {
        QString sql;  // " WHERE ..."
        QVariantMap parametros;
    };
    Condicao condicao() const;
};
