#pragma once

class Dataset;
class QObject;

// One attendance's services, products and payments in datasets of the window that shows them,
// so the lists other windows read keep their own rows.
class LinhasAtendimento {
public:
    explicit LinhasAtendimento(QObject* dono);

    // Reads the lines of attendance `codigo`, each list in the order it was written.
    void reabrir(int codigo);

    Dataset* servicos;
    Dataset* produtos;
    Dataset* pagamentos;
};
