#pragma once

#include "Relatorio.h"

#include <QObject>

class Dataset;

// The company and the payers a document prints ("Empresa" and "Clientes"), the same whichever
// window prints it: read from the database when the document is printed, since the shared
// datasets may be closed or hold another window's search.
namespace PartesDocumento {

// The salon's company row (formBanco's qEmpresa), opened when closed and read again when no one
// is editing it. Null without a connected main database.
Dataset* empresaDoSalao();

// The clients named by the `REC_CLIENTE` of every row of `receber`, read from the main database
// into a dataset owned by `dono`.
Dataset* clientesDasContas(const Dataset& receber, QObject* dono);

// "Empresa" and "Clientes" for the documents of the receivables in `receber`.
class DaContas {
public:
    explicit DaContas(const Dataset& receber);
    DatasetsDoRelatorio datasets() const;

private:
    QObject m_dono;
    Dataset* m_empresa;
    Dataset* m_clientes;
};

}  // namespace PartesDocumento
