#pragma once

#include "Dataset.h"

#include <QString>

// Where a shared dataset stands: its text, its rows and its current row. A window that filters
// rows of its own leaves it so.
struct PosicaoDataset {
    explicit PosicaoDataset(const Dataset& d) : sql(d.sql()), linhas(d.recordCount()), atual(d.recNo()) {}
    bool operator==(const PosicaoDataset&) const = default;
    QString sql;
    int linhas;
    int atual;

    // The dataset opened on its whole table and left on its first row.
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
