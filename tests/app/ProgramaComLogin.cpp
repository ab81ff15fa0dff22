#include "ProgramaComLogin.h"

#include "Globais.h"
#include "HandOver.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SchemaUpkeep.h"
#include "SenhaFuncionario.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "uController.h"

#include <QSqlDatabase>

namespace {

QSqlDatabase conexao()
{
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

ProgramaComLogin::ProgramaComLogin()
{
    preparo = criar();
    HandOver::redirectLaunch([this](const QString&, const HandOverScript&) {
        ++reinicios;
        return true;
    });
}

Resultado ProgramaComLogin::criar()
{
    REPASSAR_FALHA(pasta.restaurarBancoVazio());
    banco = std::make_unique<TformBanco>(pasta.caminho(QStringLiteral("SALAO_DADOS.FDB")));
    formBanco = banco.get();
    banco->conectar();
    if (!funcaoAlargarCampoSenha())
        return Resultado::falha(QStringLiteral("FUN_SENHA was not widened"));
    // The tests make their own employees; the built-in one of the empty database goes.
    exec(QStringLiteral("DELETE FROM FUNCIONARIOS"));
    return {};
}

ProgramaComLogin::~ProgramaComLogin()
{
    HandOver::redirectLaunch({});
    formBanco = nullptr;
    banco.reset();
}

void ProgramaComLogin::limpar(const QString& configLocal)
{
    exec(QStringLiteral("DELETE FROM PERMISSOES"));
    exec(QStringLiteral("DELETE FROM FUNCIONARIOS"));
    pasta.escrever(QStringLiteral("config-local.ini"),
                   (PastaPrograma::configEmbutido() + configLocal).toUtf8());
    Globais::CodigoFuncionarioLogado = 0;
    Globais::NomeFuncionarioLogado.clear();
    reinicios = 0;
}

void ProgramaComLogin::exec(const QString& sql, const QVariantMap& params)
{
    SqlRunner::execute(conexao(), sql, params);
}

QVariant ProgramaComLogin::valor(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(conexao(), sql, params);
}

void ProgramaComLogin::inserirFuncionario(int codigo, const QString& nome, const QString& senha, int status)
{
    exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) "
                        "VALUES (:codigo, :nome, :senha, :status)"),
         {{QStringLiteral("codigo"), codigo},
          {QStringLiteral("nome"), nome},
          {QStringLiteral("senha"), senha},
          {QStringLiteral("status"), status}});
}

QString ProgramaComLogin::senhaArmazenada(int codigo)
{
    return valor(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"),
                 {{QStringLiteral("codigo"), codigo}})
        .toString();
}

QString ProgramaComLogin::configLocal() const
{
    return pasta.ler(QStringLiteral("config-local.ini"));
}

JanelaFalsa::JanelaFalsa(const QString& classe, QStringList* mostradas, std::function<void(JanelaFalsa*)> aoMostrar)
    : m_classe(classe), m_mostradas(mostradas), m_aoMostrar(std::move(aoMostrar))
{
    setObjectName(classe);
}

int JanelaFalsa::exec()
{
    *m_mostradas << m_classe;
    if (m_aoMostrar)
        m_aoMostrar(this);
    return QDialog::Rejected;
}

JanelasFalsas::JanelasFalsas(const QStringList& classes, std::function<void(JanelaFalsa*)> aoMostrar)
    : m_classes(classes)
{
    for (const QString& classe : classes)
        ModuleWindows::registrar(classe, [this, classe, aoMostrar] {
            auto* janela = new JanelaFalsa(classe, &mostradas, [this, aoMostrar](JanelaFalsa* j) {
                QVariantMap lidos;
                for (const QByteArray& nome : j->dynamicPropertyNames())
                    lidos.insert(QString::fromLatin1(nome), j->property(nome.constData()));
                campos << lidos;
                if (aoMostrar)
                    aoMostrar(j);
            });
            return janela;
        });
}

JanelasFalsas::~JanelasFalsas()
{
    for (const QString& classe : m_classes)
        ModuleWindows::registrar(classe, {});
}
