#include "CaixaTeste.h"

#include "CentavosCaixa.h"
#include "Globais.h"
#include "LancamentosCaixa.h"
#include "Dataset.h"
#include "PeriodosCaixa.h"
#include "PesquisaSelecao.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"
#include "VerificarCaixaControle.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace CaixaTeste {

namespace {

QSqlDatabase banco()
{
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

void limpar(int logado)
{
    for (const char* tabela : {"CAIXA", "CAIXA_CONTROLE", "FUNCIONARIOS", "RECEBER", "PAGAR", "PERMISSOES"})
        SqlRunner::execute(banco(), QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    for (const auto& [codigo, nome] : {std::pair{1, "MASTER"}, std::pair{2, "ANA"}})
        SqlRunner::execute(banco(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA) VALUES (:c, :n, '123')"),
                           {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QLatin1String(nome)}});
    Globais::CodigoFuncionarioLogado = logado;
    Globais::NomeFuncionarioLogado = logado == 1 ? QStringLiteral("MASTER") : QStringLiteral("ANA");
    VerificarCaixaControle();
}

int abrirPeriodo(const QString& saldoInicial)
{
    const int periodo = PeriodosCaixa::abrir(CentavosCaixa::deTexto(saldoInicial), QStringLiteral("ABERTO NO TESTE"), 1);
    VerificarCaixaControle();
    return periodo;
}

int lancar(int periodo, qint64 entrada, qint64 saida, const QString& forma, const QString& conta, const QString& obs)
{
    TransactionGuard guard(ConnectionNames::Banco);
    LancamentoCaixa l;
    l.conta = conta;
    l.formaPagamento = forma;
    l.obs = obs;
    l.funcionario = 1;
    l.valores.entrada = entrada;
    l.valores.saida = saida;
    const int codigo = LancamentosCaixa::lancar(guard, periodo, l);
    guard.commit();
    return codigo;
}

QString exato(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = SqlRunner::prepare(banco(), sql, params);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("sem linha");
}

QString saldo(int periodo)
{
    return exato(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", periodo}});
}

int contar(const QString& sql, const QVariantMap& params)
{
    return SqlRunner::scalar(banco(), sql, params).toInt();
}

void confirmarSenha(const QString& senha)
{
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
    PesquisaSelecao::criarJanela = [dados, campo, valor](const QString&) {
        auto janela = std::make_unique<QDialog>();
        QTimer::singleShot(0, janela.get(), [j = janela.get(), dados, campo, valor] {
            if (valor && dados->locate(campo, valor))
                j->setProperty("ItemSelecionado", true);
            j->accept();
        });
        return janela;
    };
}

PesquisaFalsa::~PesquisaFalsa()
{
    PesquisaSelecao::criarJanela = {};
}


void copiarModelosCaixa(const QString& pastaPrograma)
{
    const QDir origem(qEnvironmentVariable("VELORA_APP_DIR"));
    for (const char* pasta : {"relatorios/modulo", "graficos"}) {
        QDir().mkpath(pastaPrograma + QLatin1Char('/') + QLatin1String(pasta));
        const QDir dir(origem.filePath(QLatin1String(pasta)));
        for (const QString& nome : dir.entryList({QStringLiteral("Caixa*.fr3")}, QDir::Files))
            QFile::copy(dir.filePath(nome), pastaPrograma + QLatin1Char('/') + QLatin1String(pasta) + QLatin1Char('/') + nome);
    }
}

void fotografar(QWidget* janela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("VELORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QImage tela(1280, 720, QImage::Format_RGB32);
    tela.fill(QColor(0x30, 0x30, 0x30));
    QPainter pintor(&tela);
    janela->render(&pintor, QPoint(qMax(0, (1280 - janela->width()) / 2), qMax(0, (720 - janela->height()) / 2)));
    pintor.end();
    tela.save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

}  // namespace CaixaTeste
