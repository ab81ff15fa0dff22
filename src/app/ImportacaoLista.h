#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Registering names from a plain text list, one name a line.

// The lines of a text file: UTF-8 when it is valid UTF-8, otherwise Latin-1 (files saved by
// older Windows programs); line ends of any kind.
QStringList linhasDoArquivo(const QByteArray& conteudo);

enum class DestinoImportacao { Clientes, Fornecedores };

struct ResultadoImportacao {
    int importados = 0;
    int ignorados = 0;  // names already registered (also twice in the list); blank lines do not count
};

// A list that cannot be registered as it is; nothing of it was written.
class ListaRecusada : public std::runtime_error {
public:
    explicit ListaRecusada(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// Registers every name of `linhas` that is not registered yet (ignoring case) on the
// connection `conexao`, in one transaction. A name the database cannot hold (a character
// outside WIN1252, more than 100 characters) refuses the whole list with ListaRecusada;
// database failures throw DatabaseError. Either way nothing is written.
ResultadoImportacao importarNomes(const QStringList& linhas, DestinoImportacao destino, const QString& conexao);
