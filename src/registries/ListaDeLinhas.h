#pragma once

#include "Dinheiro.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class Dataset;

// Lines typed one by one into a scratch table of temp.db (stock entry, later the installments)
// before one confirmation takes them all: emptied when the window opens, numbered in the order
// they were added, one removed at a time, and their money column totalled in exact cents.
class ListaDeLinhas : public QObject {
    Q_OBJECT
public:
    // `tabela` of the scratch database, its line number `campoNumero` and the money column
    // `campoTotal` that the total adds up.
    ListaDeLinhas(const QString& nome, const QString& tabela, const QString& campoNumero, const QString& campoTotal,
                  QObject* parent);

    Dataset* dados() const { return m_dados; }

    // Deletes every line and opens the list empty.
    void esvaziar();
    // Appends one line with `valores` (the number is given here).
    void adicionar(const QVariantMap& valores);
    // Removes the current line; nothing when the list is empty.
    void removerAtual();
    bool vazia() const;
    // The sum of the total column, in cents.
    Dinheiro total() const;
    // The lines, in the order they were added.
    QList<QVariantMap> linhas() const;

signals:
    void mudou();

private:
    Dataset* m_dados;
    QString m_tabela;
    QString m_campoNumero;
    QString m_campoTotal;
};
