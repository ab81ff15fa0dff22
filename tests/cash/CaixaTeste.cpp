/*
 * Helpers shared by the cash window tests, all on the installed program's named connection. limpar
 * resets the cash and employee tables and logs an employee in, abrirPeriodo and lancar create
 * periods and entries through the program's own routines, and exato, saldo and contar read results
 * back. confirmarSenha and PesquisaFalsa prepare answers to modal windows before they open.
 * EditorLancamento loads the period's entries into the shared qCaixa dataset before it builds the
 * editor, so the window works on those rows.
 */
#include "CaixaTeste.h"

#include "Globais.h"
#include "LancamentosCaixa.h"
#include "Dataset.h"
#include "Digitar.h"
#include "PeriodosCaixa.h"
#include "PesquisaSelecao.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TransactionGuard.h"
#include "VerificarCaixaControle.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace CaixaTeste {

namespace {

// The second argument false looks the connection up without opening it, so every helper uses the
// connection the installed program already holds.
QSqlDatabase banco()
{
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

void limpar(int logado)
{
    // PERMISSOES is emptied as well, so the two employees added next start with no permission
    // rows.
    for (const char* tabela : {"CAIXA", "CAIXA_CONTROLE", "FUNCIONARIOS", "RECEBER", "PAGAR", "PERMISSOES"})
        SqlRunner::execute(banco(), QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    for (const auto& [codigo, nome] : {std::pair{1, "MASTER"}, std::pair{2, "ANA"}})
        SqlRunner::execute(banco(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA) VALUES (:c, :n, '123')"),
                           {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QLatin1String(nome)}});
    // The globals are set before VerificarCaixaControle runs, so the check sees the chosen
    // employee; any value other than 1 gets the name ANA.
    Globais::CodigoFuncionarioLogado = logado;
    Globais::NomeFuncionarioLogado = logado == 1 ? QStringLiteral("MASTER") : QStringLiteral("ANA");
    VerificarCaixaControle();
}

int abrirPeriodo(const QString& saldoInicial)
{
    const int periodo = PeriodosCaixa::abrir(Dinheiro::daCaixa(saldoInicial, {}), QStringLiteral("ABERTO NO TESTE"), 1);
    // Runs the check again so the open-period globals include the period just opened.
    VerificarCaixaControle();
    return periodo;
}

int lancar(int periodo, qint64 entrada, qint64 saida, const QString& forma, const QString& conta, const QString& obs)
{
    // The entry is written inside this transaction and committed only once
    // LancamentosCaixa::lancar has returned.
    TransactionGuard guard(ConnectionNames::Banco);
    LancamentoCaixa l;
    l.conta = conta;
    l.formaPagamento = forma;
    l.obs = obs;
    // Every entry is booked by employee 1, whoever is logged in.
    l.funcionario = 1;
    // Amounts are in cents: entrada 10000 books 100,00.
    l.valores.entrada = Dinheiro::deCentavos(entrada);
    l.valores.saida = Dinheiro::deCentavos(saida);
    const int codigo = LancamentosCaixa::lancar(guard, periodo, l);
    guard.commit();
    return codigo;
}

QString exato(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::exato(banco(), sql, params);
}

QString saldo(int periodo)
{
    // Right after abrirPeriodo with the default, this reads "250.00".
    return exato(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", periodo}});
}

int contar(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(banco(), sql, params).toInt();
}

void confirmarSenha(const QString& senha)
{
    // The answer is registered before the window exists and runs once a window of that class
    // opens.
    quandoAbrir("TformModuloPedirSenha", [senha](QDialog* janela) {
        janela->findChild<QLineEdit*>(QStringLiteral("ed_senha"))->setText(senha);
        janela->findChild<QPushButton*>(QStringLiteral("bntEntrar"))->click();
        // A refused password leaves the window waiting: give up as the user would.
        if (janela->isVisible())
            janela->findChild<QPushButton*>(QStringLiteral("bntCancelar"))->click();
    });
}

PesquisaFalsa::PesquisaFalsa(Dataset* dados, const QString& campo, int valor)
{
    // Replaces the global search factory until the destructor runs. The singleShot(0) defers the
    // work until the dialog's own event loop is running.
    PesquisaSelecao::criarPesquisa = [dados, campo, valor](PesquisaSelecao::Cadastro) {
        auto janela = std::make_unique<QDialog>();
        QTimer::singleShot(0, janela.get(), [j = janela.get(), dados, campo, valor] {
            // The name column goes with the code column: CLI_CODIGO, CLI_NOME.
            if (valor && !dados->isActive())
                dados->open();
            // If no row has that value, the dialog is still accepted with nothing delivered.
            if (valor && dados->locate(campo, valor))
                PesquisaSelecao::entregar(
                    *j, EscolhaPesquisa::daLinha(*dados, campo, campo.section(QLatin1Char('_'), 0, 0) + QStringLiteral("_NOME")));
            j->accept();
        });
        return janela;
    };
}

PesquisaFalsa::~PesquisaFalsa()
{
    // An empty function gives later code the program's own search again.
    PesquisaSelecao::criarPesquisa = {};
}


EditorLancamento::EditorLancamento(int periodo, int codigo)
{
    Dataset& q = *formBanco->qCaixa;
    // The dataset is closed before its SQL and parameter change, then reopened on the period's
    // rows in code order before the window is created.
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_IDCONTROLE = :p ORDER BY CAIXA_CODIGO"));
    q.clearParams();
    q.setParam(QStringLiteral("p"), periodo);
    q.open();
    janela = std::make_unique<TformModuloCaixaEditar>();
    // A codigo of 0 means a new entry; any other value puts that row in edit state.
    if (codigo) {
        q.locate(QStringLiteral("CAIXA_CODIGO"), codigo);
        q.edit();
    } else {
        TformModuloCaixaEditar::novoLancamento(q);
    }
    janela->e_adicionar = codigo == 0;
    janela->show();
    // Waits for the window to become active so that the typed keys reach it.
    QVERIFY(QTest::qWaitForWindowActive(janela.get()));
}

void EditorLancamento::digitar(const char* nome, const QString& texto)
{
    // ed_obs is passed as the widget that takes focus after typing.
    preencher(c<QWidget>(nome), texto, c<QPlainTextEdit>("ed_obs"));
}

void EditorLancamento::preencherTextos()
{
    digitar("ed_conta", QStringLiteral("VENDA BALCAO"));
    // Keeps a document that is already filled in, as when an existing entry is edited.
    if (c("ed_documento")->text().isEmpty())
        digitar("ed_documento", QStringLiteral("NF 1"));
    digitar("ed_pagamento", QStringLiteral("DINHEIRO"));
    digitar("ed_obs", QStringLiteral("MOTIVO"));
}

void EditorLancamento::tecla(Qt::Key k)
{
    // Sends the key to the focused widget, or to the window when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela.get(), k);
}

void copiarModelosCaixa(const QString& pastaPrograma)
{
    // Templates are taken from the folder named by the environment variable; only Caixa*.fr3 files
    // are copied, and QFile::copy leaves any file already in the target in place.
    const QDir origem(qEnvironmentVariable("VELORA_APP_DIR"));
    for (const char* pasta : {"relatorios/modulo", "graficos"}) {
        QDir().mkpath(pastaPrograma + QLatin1Char('/') + QLatin1String(pasta));
        const QDir dir(origem.filePath(QLatin1String(pasta)));
        for (const QString& nome : dir.entryList({QStringLiteral("Caixa*.fr3")}, QDir::Files))
            QFile::copy(dir.filePath(nome), pastaPrograma + QLatin1Char('/') + QLatin1String(pasta) + QLatin1Char('/') + nome);
    }
}

}  // namespace CaixaTeste
