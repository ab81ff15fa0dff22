#pragma once

#include "Dinheiro.h"
#include "TabelaCadastro.h"

#include <QList>
#include <QString>
#include <QVariant>

class Dataset;

// The row an editor works on: values written into it (in edit state when needed), read back in
// cents, and its own values to tell whether anything was typed.
class LinhaCadastro {
public:
    LinhaCadastro(Dataset* dataset, const TabelaCadastro& tabela);

    Dataset* dataset() const { return m_dataset; }
    const TabelaCadastro& tabela() const { return m_tabela; }

    void gravarValor(const QString& campo, const QVariant& valor);
    // Stores a text into a column of any kind (money and dates in the Brazilian format). Throws
    // DatabaseError when the text does not fit.
    void gravarTexto(const QString& campo, const QString& texto);
    // The column's money value in cents (0 when empty).
    Dinheiro dinheiro(const QString& campo) const;
    void gravarDinheiro(const QString& campo, Dinheiro valor);
    bool vazio(const QString& campo) const;

    // The row's values but lookups; empty when the dataset is closed.
    QList<QVariant> valores() const;
    // In insert or edit state.
    bool pendente() const;
    // Cancels a pending insert or edit; errors are ignored.
    void cancelarPendente();

    // Whether another row of the table holds `valor` in `campo` (a saved row is not another of
    // itself), asked through the shared query `consulta`.
    bool outraLinhaCom(Dataset& consulta, const QString& campo, const QVariant& valor) const;

private:
    Dataset* m_dataset;
    TabelaCadastro m_tabela;
};
