#pragma once

#include "Dinheiro.h"
#include "FinalizacaoAtendimento.h"
#include "ItensAtendimento.h"
#include "ModuloSalaoTeste.h"
#include "ProgramaInstalado.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class TformAtendimentoSalaoNovo;

// A salon database for the attendance tests: employee 7 "JOANA PRADO", client 3 "ANA SILVA",
// services 1 "CORTE" (45,00 at 10 %) and 2 "ESCOVA" (30,00 at 12,5 %), products 1 "SHAMPOO"
// (bar code 789100, 18,50, stock controlled, 10 in stock) and 2 "CONDICIONADOR" (22,00, not
// controlled), and an open cash period with balance 1000,00.
//   Embedded: the installed program, formBanco and formBancoExclusivo on "Banco".
//   Server:   the empty database restored on the private server, the connection "SalaoServidor".
class SalaoTeste {
public:
    explicit SalaoTeste(TestDatabase::Engine engine = TestDatabase::Engine::Embedded);
    ~SalaoTeste();

    bool pronto() const { return erro.isEmpty(); }
    QSqlDatabase db() const;

    // Back to the data above, with nothing sold and a new period.
    Resultado limpar();
    Resultado exec(const QString& sql, const QVariantMap& params = {});
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    Dinheiro dinheiro(const QString& sql, const QVariantMap& params = {});
    Dinheiro saldo();
    int estoque(int produto);

    int agendamento(int status = 1);
    // An attendance started (status 0) for client 3 and professional 7.
    int atendimento(const QVariant& horario = {}, const Dinheiro& desconto = {}, const Dinheiro& acrescimo = {});
    int linha(ItensAtendimento::Tipo tipo, int atendimento, int item, qint64 quantidadeMilesimos, qint64 unitarioCentavos,
              bool estoque = false);
    int pagamento(int atendimento, qint64 centavos, bool receber, const QString& forma = QStringLiteral("DINHEIRO"),
                  const QString& nome = QStringLiteral("ANA SILVA"));
    // The example: services 2 × 45,00 at 10 % and 1 × 30,00 at 12,5 %, product 1 × 18,50,
    // surcharge 1,50, discount 10,00 (sub-total 138,50, total 130,00); no payment yet.
    int exemplo(const QVariant& horario = {});
    PedidoFinalizacao pedido(int atendimento);

    // Every row of the tables finishing writes, as text.
    QString retrato();
    // A fixture trigger that fails the write `quando` (a condition on NEW) of `tabela`.
    Resultado falharEm(const QString& tabela, const QString& evento, const QString& quando);
    Resultado retirarFalha();

    TestDatabase::Engine engine;
    QString conexao;
    QString arquivo;
    QString erro;
    int periodo = 0;

private:
    Resultado criar();

    std::unique_ptr<ProgramaInstalado> m_programa;
    std::unique_ptr<ModuloSalaoTeste> m_salao;
    QTemporaryDir m_dir;
};

// The attendance editor on attendance `codigo`, as the openers leave it: the dataset on its row
// in edit, the window shown.
std::unique_ptr<TformAtendimentoSalaoNovo> editorEm(int codigo);
