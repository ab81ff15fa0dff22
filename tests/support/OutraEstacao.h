#pragma once

#include "Resultado.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// Another workstation inside the test: a connection of its own, named `nome`, to the database of
// the program's main connection, open while alive. The test checks VERIFICAR_OK(preparo) first.
class OutraEstacao {
public:
    explicit OutraEstacao(const QString& nome = QStringLiteral("outra"));
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

    // A statement of that workstation, committed at once.
    Resultado exec(const QString& sql, const QVariantMap& params = {});
    QString nome() const { return m_nome; }

    QSqlDatabase db;
    Resultado preparo;

private:
    QString m_nome;
};
