#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class Dataset;

// A shared registry dataset opened as a lookup: "SELECT * FROM tabela ORDER BY ordem" that reads
// with its rows only the key, the name and the columns given (any other value of a row is read
// for that row alone when asked). While the holder lives the window reopens it at will; when the
// holder goes and the dataset still holds that list, it is closed and back on its design text
// with every column, so whoever opens it next reads the whole table as before.
class LeituraNomes {
public:
    struct Lista {
        QString tabela;
        QStringList colunas;
        QString ordem;
    };

    // Key and name of `tabela`, in name order ("FUNCIONARIOS", "FUN_CODIGO", "FUN_NOME").
    static Lista chaveENome(const QString& tabela, const QString& chave, const QString& nome)
    {
        return {tabela, {chave, nome}, nome};
    }
    // The same of the clients and of the employees.
    static Lista clientes()
    {
        return chaveENome(QStringLiteral("CLIENTES"), QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"));
    }
    static Lista funcionarios()
    {
        return chaveENome(QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    }

    LeituraNomes(Dataset& dados, Lista lista);
    ~LeituraNomes();
    LeituraNomes(const LeituraNomes&) = delete;
    LeituraNomes& operator=(const LeituraNomes&) = delete;

    // Closes and opens the dataset on the list.
    void abrir();
    // The same for a window that reopens a list its caller holds.
    static void abrir(Dataset& dados, const Lista& lista);
    // Puts a dataset of a window's own on the list, to be opened (and reopened) when needed.
    static void preparar(Dataset& dados, const Lista& lista);

private:
    QPointer<Dataset> m_dados;
    Lista m_lista;
};
