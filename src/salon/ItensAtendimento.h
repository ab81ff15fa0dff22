#pragma once

#include "DatabaseError.h"
#include "Dinheiro.h"

#include <QString>
#include <QVariant>

// The attendance was finished meanwhile (by another workstation, or a stale list): nothing
// was written.
class AtendimentoJaFinalizado : public DatabaseError {
public:
    AtendimentoJaFinalizado() : DatabaseError(mensagem()) {}
    static QString mensagem();
};

// What is sold in an attendance: a service or product line, or a payment. Each write is one
// transaction on the given connection that first holds the open attendance's row, so nothing
// is added to or taken from an attendance another workstation is finishing or has finished.
// Stock moves by an atomic update together with its product line. Failures throw DatabaseError.
namespace ItensAtendimento {

enum class Tipo { Servico, Produto };

struct Linha {
    int atendimento = 0;
    int item = 0;  // SER_CODIGO or PRO_CODIGO
    QString nome;
    qint64 quantidadeMilesimos = 0;
    Dinheiro unitario;
    Dinheiro total;
    bool controlaEstoque = false;  // products only
};

// A controlled product's stock is a whole count: its lines take whole quantities.
QString mensagemQuantidadeInteira();

// Inserts the line (and takes a controlled product's quantity out of stock); gives its code.
int adicionar(const QString& conexao, Tipo tipo, const Linha& linha);
// Deletes the line (and gives a controlled product's quantity back to stock).
void excluir(const QString& conexao, Tipo tipo, int codigoLinha);

struct Pagamento {
    int atendimento = 0;
    Dinheiro valor;
    QString forma;
    QVariant cliente;
    QString nome;
    bool contasReceber = false;  // APAG_DESTINO 2, else 1 (cash book)
};
int adicionarPagamento(const QString& conexao, const Pagamento& pagamento);
void excluirPagamento(const QString& conexao, int codigoPagamento);

}  // namespace ItensAtendimento
