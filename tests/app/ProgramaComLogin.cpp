/*
 * Prepares a real database for login tests and lets them swap module windows for recorded fakes.
 * ProgramaComLogin restores the empty database, connects a TformBanco and publishes it in
 * formBanco. It counts hand-over restarts, which are not run. JanelasFalsas fills the
 * janelasModulos() factories with JanelaFalsa, whose exec records the window and its properties,
 * then returns Rejected without showing anything.
 */
#include "ProgramaComLogin.h"

#include "Globais.h"
#include "HandOver.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SchemaUpkeep.h"
#include "SenhaFuncionario.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "PesquisaSelecao.h"
#include "uController.h"

#include <QSqlDatabase>

namespace {

QSqlDatabase conexao()
{
    // Passing false looks up the connection without opening it.
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

ProgramaComLogin::ProgramaComLogin()
{
    // A constructor cannot fail, so the setup result is kept in preparo for the test to check.
    preparo = criar();
    // Every restart request only increments reinicios and answers true.
    HandOver::redirectLaunch([this](const QString&, const HandOverScript&) {
        ++reinicios;
        return true;
    });
}

Resultado ProgramaComLogin::criar()
{
    REPASSAR_FALHA(pasta.restaurarBancoVazio());
    // The restore must come first, since the form connects to the restored file.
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
    // The global pointer is cleared before the form is destroyed, so no code sees a dangling
    // formBanco.
    banco.reset();
}

void ProgramaComLogin::limpar(const QString& configLocal)
{
    exec(QStringLiteral("DELETE FROM PERMISSOES"));
    exec(QStringLiteral("DELETE FROM FUNCIONARIOS"));
    // The file always starts with the embedded config, and the test's text is appended after it.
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
    // The callback runs before the rejection, so it can still read or change the window; no event
    // loop is ever entered.
    if (m_aoMostrar)
        m_aoMostrar(this);
    return QDialog::Rejected;
}

JanelasModulos::Fabrica& janelaSimples(const QString& classe)
{
    JanelasModulos& janelas = janelasModulos();
// VELORA_JANELAS_SIMPLES expands this macro once per member, making an if chain that returns the
// member whose name equals `classe`; a name with no member aborts through qFatal.
#define VELORA_POR_NOME(membro)                                                                                         \
    if (classe == QLatin1String(#membro))                                                                               \
        return janelas.membro;
    VELORA_JANELAS_SIMPLES(VELORA_POR_NOME)
#undef VELORA_POR_NOME
    qFatal("no module window %s", qPrintable(classe));
}

namespace {

// A window made of what its factory was told; empty: no window.
using Falsa = std::function<JanelasModulos::Janela(const QString& classe, const QVariantMap& dito)>;

// Puts `falsa` in the member of `classe`, or empties it.
void colocar(const QString& classe, const Falsa& falsa)
{
    JanelasModulos& janelas = janelasModulos();
    // Both helpers turn a factory's arguments into the property map, and `escolher` true becomes
    // ModoPesquisa 1; an empty `falsa` clears the member.
    const auto pesquisa = [&](JanelasModulos::Pesquisa& membro) {
        // `falsa` and `classe` are captured by value because the factory outlives this call.
        membro = falsa ? JanelasModulos::Pesquisa([falsa, classe](bool escolher) {
            return falsa(classe, {{"ModoPesquisa", int(escolher)}});
        })
                       : JanelasModulos::Pesquisa();
    };
    const auto naContraparte = [&](JanelasModulos::NaContraparte& membro) {
        membro = falsa ? JanelasModulos::NaContraparte([falsa, classe](const EscolhaPesquisa& e) {
            return falsa(classe, {{"Escolha", QVariant::fromValue(e)}});
        })
                       : JanelasModulos::NaContraparte();
    };
    if (classe == QLatin1String("TformModuloClientesPesquisa")) {
        janelas.TformModuloClientesPesquisa = {};
        if (falsa)
            janelas.TformModuloClientesPesquisa = [falsa, classe](bool escolher, const QString& t, const QString& p) {
                return falsa(classe, {{"ModoPesquisa", int(escolher)}, {"TituloTabela", t}, {"TituloTabelaPlural", p}});
            };
    } else if (classe == QLatin1String("TformModuloFornecedoresPesquisa")) {
        pesquisa(janelas.TformModuloFornecedoresPesquisa);
    } else if (classe == QLatin1String("TformModuloFuncionariosPesquisa")) {
        pesquisa(janelas.TformModuloFuncionariosPesquisa);
    } else if (classe == QLatin1String("TformServicosPesquisa")) {
        pesquisa(janelas.TformServicosPesquisa);
    } else if (classe == QLatin1String("TformProdutosPesquisa")) {
        pesquisa(janelas.TformProdutosPesquisa);
    } else if (classe == QLatin1String("TformModuloReceberCliente")) {
        naContraparte(janelas.TformModuloReceberCliente);
    } else if (classe == QLatin1String("TformModuloPagarFornecedor")) {
        naContraparte(janelas.TformModuloPagarFornecedor);
    } else if (classe == QLatin1String("TformModuloAtualizoes")) {
        janelas.TformModuloAtualizoes = {};
        if (falsa)
            janelas.TformModuloAtualizoes = [falsa, classe](const QString& d) { return falsa(classe, {{"data_antiga", d}}); };
    } else {
        janelaSimples(classe) = falsa ? JanelasModulos::Fabrica([falsa, classe] { return falsa(classe, {}); })
                                      : JanelasModulos::Fabrica();
    }
}

}  // namespace

JanelasFalsas::JanelasFalsas(const QStringList& classes, std::function<void(JanelaFalsa*)> aoMostrar)
    : m_classes(classes)
{
    // `this` is captured, so the object must outlive the installed factories; the destructor
    // removes them.
    const Falsa falsa = [this, aoMostrar](const QString& classe, const QVariantMap& dito) {
        auto* janela = new JanelaFalsa(classe, &mostradas, [this, aoMostrar](JanelaFalsa* j) {
            QVariantMap lidos;
            // Properties are read at exec, so changes made after construction are recorded too.
            for (const QByteArray& nome : j->dynamicPropertyNames())
                lidos.insert(QString::fromLatin1(nome), j->property(nome.constData()));
            campos << lidos;
            if (aoMostrar)
                aoMostrar(j);
        });
        for (auto it = dito.begin(); it != dito.end(); ++it)
            janela->setProperty(it.key().toLatin1().constData(), it.value());
        return JanelasModulos::Janela(janela);
    };
    for (const QString& classe : classes)
        colocar(classe, falsa);
}

JanelasFalsas::~JanelasFalsas()
{
    // Each member is emptied, not given back the factory it held before.
    for (const QString& classe : m_classes)
        colocar(classe, {});
}
