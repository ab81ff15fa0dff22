#pragma once

#include "Dataset.h"

#include <QList>
#include <QString>
#include <QTest>

#include <utility>

// Where a shared dataset stands: its text, its rows and its current row. A window or a report
// that reads or filters datasets of its own leaves the shared ones where they stood.
struct PosicaoDataset {
    explicit PosicaoDataset(const Dataset& d)
        : sql(d.sql()), linhas(d.isActive() ? d.recordCount() : -1), atual(d.isActive() ? d.recNo() : -1)
    {
    }
    bool operator==(const PosicaoDataset&) const = default;
    QString sql;
    int linhas;  // -1: closed
    int atual;

    // The shared dataset on `sql`, standing on row `linha`.
    static PosicaoDataset abrir(Dataset& d, const QString& sql, int linha = 0)
    {
        d.close();
        d.setSql(sql);
        d.clearParams();
        d.open();
        if (linha < d.recordCount())
            d.setRecNo(linha);
        return PosicaoDataset(d);
    }

    // The shared dataset opened on its whole table and left on its first row.
    static PosicaoDataset abrirInteiro(Dataset& d)
    {
        d.close();
        d.restoreDesignSql();
        d.clearParams();
        d.open();
        d.first();
        return PosicaoDataset(d);
    }
};

// For QCOMPARE's message.
inline char* toString(const PosicaoDataset& p)
{
    return QTest::toString(QStringLiteral("%1 (%2 linhas, na %3)").arg(p.sql).arg(p.linhas).arg(p.atual));
}

// Shared datasets other windows stand on, each opened on its own text and put on its second row
// (when it has one); agora() tells where they stand now, to compare with antes.
struct PosicoesCompartilhadas {
    explicit PosicoesCompartilhadas(const QList<std::pair<Dataset*, QString>>& textos)
    {
        for (const auto& [dados, sql] : textos) {
            m_dados << dados;
            antes << PosicaoDataset::abrir(*dados, sql, 1);
        }
    }
    QList<PosicaoDataset> agora() const
    {
        QList<PosicaoDataset> posicoes;
        for (const Dataset* d : m_dados)
            posicoes << PosicaoDataset(*d);
        return posicoes;
    }
    QList<PosicaoDataset> antes;

private:
    QList<const Dataset*> m_dados;
};
