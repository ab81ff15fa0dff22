#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// One column of a registry read by key, for a lookup whose registry dataset is not open: only the
// rows shown ask, each key once. Past a few hundred different keys (a report walking every row)
// the whole column is read in one go instead of a query per key.
class NomesPorChave {
public:
    NomesPorChave(QString conexao, QString tabela, QString chave, QString resultado);

    QVariant valor(const QVariant& chave);
    // The next asks read the registry again (it may have changed since).
    void esquecer();

private:
    void lerTudo();

    QString m_conexao;
    QString m_tabela;
    QString m_chave;
    QString m_resultado;
    QHash<QString, QVariant> m_lidos;
    bool m_tudoLido = false;
};
