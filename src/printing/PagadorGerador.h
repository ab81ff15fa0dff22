#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Dataset;

// The payers of the generator's documents (its CLIENTES table). Each stored document points
// at a payer row that never changes afterwards: a new document reuses a row only when every
// payer column is the same, and otherwise gets a row of its own.

// The payer columns a document keeps.
const QStringList& colunasPagador();

// The payer columns of the dataset's current row (edit buffer while editing); blanks left out.
QVariantMap valoresPagador(const Dataset& clientes);

struct PagadorGravado {
    qint64 codigo = 0;
    bool novo = false;  // inserted now (not an earlier identical row)
};

// The payer row holding exactly `valores` (columns of colunasPagador(); missing, null and
// blank alike) on the connection `conexao`, inside the caller's transaction when there is one.
// Throws DatabaseError.
PagadorGravado gravarPagador(const QString& conexao, const QVariantMap& valores);

// A taxpayer number as the payer box shows it after leaving it: digits only, then a CPF
// (11 digits) or CNPJ (14 digits) checked and formatted. `aviso` is set when it is refused.
struct ConferenciaDocumento {
    QString texto;    // what the box holds afterwards
    QString tipo;     // "CPF", "CNPJ" or empty
    QString aviso;    // the refusal, empty when accepted (or blank)
    bool selecionarTudo = false;
};
ConferenciaDocumento conferirDocumento(const QString& digitado);
