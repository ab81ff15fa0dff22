/*
 * Supplies the datasets a document built from receivable accounts prints: the salon's company row
 * from the main data module, and a read-only query limited to the clients those accounts name.
 * DaContas builds both when it is constructed and hands them out under the names Empresa and
 * Clientes; the client query is created with m_dono as its owner.
 */
#include "PartesDocumento.h"

#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "TformBanco.h"

#include <QSet>

#include <algorithm>

namespace PartesDocumento {

Dataset* empresaDoSalao()
{
    // Without the data module or a connection, there is no company dataset.
    if (!formBanco || !formBanco->conectado())
        return nullptr;
    Dataset* empresa = formBanco->qEmpresa;
    // A closed dataset is opened; an open one is refreshed only while browsing, so a row in insert
    // or edit is not touched.
    if (!empresa->isActive())
        empresa->open();
    else if (empresa->state() == Dataset::State::Browse)
        empresa->refresh();  // another workstation may have changed it
    return empresa;
}

Dataset* clientesDasContas(const Dataset& receber, QObject* dono)
{
    QList<qint64> codigos;
    if (receber.isActive()) {
        const int campo = receber.fieldIndex(QStringLiteral("REC_CLIENTE"));
        QSet<qint64> vistos;
        // Collects the distinct non-null REC_CLIENTE values in the order first seen; when the
        // column is missing, campo is -1 and the loop ends at once.
        for (int r = 0, n = receber.recordCount(); campo >= 0 && r < n; ++r) {
            const QVariant v = receber.valueAt(r, campo);
            if (!v.isNull() && !vistos.contains(v.toLongLong())) {
                vistos.insert(v.toLongLong());
                codigos.append(v.toLongLong());
            }
        }
    }
    // Sorting makes the parameters c0, c1, … follow the codes in ascending order.
    std::sort(codigos.begin(), codigos.end());
    // One parameter per client up to a few hundred; beyond that the whole table costs less.
    constexpr int limite = 500;
    QString sql = QStringLiteral("SELECT * FROM CLIENTES");
    // Above 500 distinct clients the WHERE clause is dropped and the whole table is read.
    if (codigos.size() <= limite) {
        QStringList marcas;
        for (int i = 0; i < codigos.size(); ++i)
            marcas << QStringLiteral(":c%1").arg(i);
        // With no codes, WHERE 1 = 0 still opens the query with its columns and no rows.
        sql += codigos.isEmpty() ? QStringLiteral(" WHERE 1 = 0")
                                 : QStringLiteral(" WHERE CLI_CODIGO IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY CLI_CODIGO");
    Dataset* clientes = DefinicaoDataset::novo(QStringLiteral("qClientesDocumento"), sql, dono);
    clientes->setReadOnly(true);
    // Parameters are bound only when the IN list was written, mirroring the condition above.
    if (codigos.size() <= limite) {
        for (int i = 0; i < codigos.size(); ++i)
            clientes->setParam(QStringLiteral("c%1").arg(i), codigos[i]);
    }
    clientes->setPacketRecords(0);
    clientes->open();
    return clientes;
}

DaContas::DaContas(const Dataset& receber)
    : m_empresa(empresaDoSalao()), m_clientes(clientesDasContas(receber, &m_dono))
{
}

DatasetsDoRelatorio DaContas::datasets() const
{
    return {{QStringLiteral("Empresa"), m_empresa}, {QStringLiteral("Clientes"), m_clientes}};
}

}  // namespace PartesDocumento
