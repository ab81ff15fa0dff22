#include "TformBanco.h"

#include "AppFolder.h"
#include "DefinicaoDataset.h"
#include "EncerramentoPorSinal.h"
#include "IniFile.h"
#include "QueryFunctions.h"

#include <QSqlDatabase>

TformBanco* formBanco = nullptr;

TformBanco::TformBanco(const QString& caminhoBancoPadrao, QObject* parent) : ModuloDados(parent)
{
    setObjectName(QStringLiteral("formBanco"));
    m_settings = ConnectionSettings::read(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))),
                                          caminhoBancoPadrao);
    // A wrong Port stops the creation here, before anything is configured.
    m_settings.portNumber();

    if (QSqlDatabase::contains(ConnectionNames::Banco))
        QSqlDatabase::removeDatabase(ConnectionNames::Banco);
    Connections::addFirebird(ConnectionNames::Banco, m_settings);
    if (QSqlDatabase::contains(ConnectionNames::ConexaoTemp))
        QSqlDatabase::removeDatabase(ConnectionNames::ConexaoTemp);
    Connections::addSqlite(ConnectionNames::ConexaoTemp, AppFolder::filePath(QStringLiteral("temp.db")));

    const QString banco = ConnectionNames::Banco;
    qConfiguracoes = query(QStringLiteral("qConfiguracoes"), QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"), banco);
    qClientesGrupo = DefinicaoDataset::clientesGrupo(this);
    qClientes = DefinicaoDataset::clientes(this, qClientesGrupo);
    qFornecedores = DefinicaoDataset::fornecedores(this);
    qCaixa = query(QStringLiteral("qCaixa"), QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), banco);
    qFuncionarios = DefinicaoDataset::funcionarios(this);
    qReceber = DefinicaoDataset::receber(this, qClientes, qFuncionarios);
    qPagar = DefinicaoDataset::pagar(this, qFornecedores);
    qFuncionariosPagamentos = DefinicaoDataset::funcionariosPagamentos(this, qFuncionarios);
    qEmpresa = query(QStringLiteral("qEmpresa"), QStringLiteral("SELECT * FROM EMPRESA ORDER BY EMP_NOME"), banco);
    qCaixaStatus = query(
        QStringLiteral("qCaixaStatus"),
        QStringLiteral("SELECT SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, SUM(CAIXA_SAIDA) AS "
                       "CAIXA_SAIDA, SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, SUM(CAIXA_PJUROS) AS CAIXA_PJUROS, "
                       "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS CAIXA_LUCRO FROM CAIXA"),
        banco);
    qPermissoes = query(QStringLiteral("qPermissoes"), QStringLiteral("SELECT * FROM PERMISSOES ORDER BY PER_ACAO"), banco);
    qCaixaControle = query(QStringLiteral("qCaixaControle"), QStringLiteral("SELECT * FROM CAIXA_CONTROLE ORDER BY CAI_CODIGO DESC"), banco);
    qExecuta = query(QStringLiteral("qExecuta"), {}, banco);
    qExecuta2 = query(QStringLiteral("qExecuta2"), {}, banco);
    qExecuta3 = query(QStringLiteral("qExecuta3"), {}, banco);

    const QString temp = ConnectionNames::ConexaoTemp;
    TempoQuery = query(QStringLiteral("TempoQuery"), {}, temp);
    qTempReceber = query(QStringLiteral("qTempReceber"), {}, temp);
    qTempReceber->setTableName(QStringLiteral("RECEBER_TEMP"));
    qTempPagar = query(QStringLiteral("qTempPagar"), {}, temp);
    qTempPagar->setTableName(QStringLiteral("PAGAR_TEMP"));
    for (Dataset* d : {TempoQuery, qTempReceber, qTempPagar})
        d->setSchemaDatabase(SchemaDatabase::Temp);

    declareCaixaStatus();
    declareLookups();

    dsConfiguracoes = source(qConfiguracoes);
    dsClientes = source(qClientes);
    dsFornecedores = source(qFornecedores);
    dsClientesGrupo = source(qClientesGrupo);
    dsCaixa = source(qCaixa);
    dsFuncionarios = source(qFuncionarios);
    dsReceber = source(qReceber);
    dsPagar = source(qPagar);
    dsFuncionariosPagamentos = source(qFuncionariosPagamentos);
    dsEmpresa = source(qEmpresa);
    dsCaixaStatus = source(qCaixaStatus);
    dsPermissoes = source(qPermissoes);
    dsCaixaControle = source(qCaixaControle);
    dsTempReceber = source(qTempReceber);
    dsTempPagar = source(qTempPagar);
}

TformBanco::~TformBanco()
{
    // Datasets first, then the connections they used.
    const auto children = findChildren<Dataset*>();
    for (Dataset* d : children)
        d->close();
    for (const QString& name : {ConnectionNames::Banco, ConnectionNames::ConexaoTemp}) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (formBanco == this)
        formBanco = nullptr;
}

void TformBanco::declareCaixaStatus()
{
    qCaixaStatus->setReadOnly(true);
    const std::pair<const char*, const char*> fields[] = {
        {"CAIXA_VCUSTO", "Valor de Custo"}, {"CAIXA_ENTRADA", "Entrada"},         {"CAIXA_SAIDA", "Saída"},
        {"CAIXA_RJUROS", "Juros Recebidos"}, {"CAIXA_PJUROS", "Juros Pagos"}, {"CAIXA_LUCRO", "Lucro"},
    };
    for (const auto& [name, label] : fields) {
        FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.kind = FieldKind::Money;
        f.label = QString::fromUtf8(label);
        f.readOnly = true;
        qCaixaStatus->setFieldInfo(f);
    }
}

void TformBanco::declareLookups()
{
    lookup(qCaixa, "FuncionarioNome", "Nome do Funcionario", 100, "CAIXA_FUNCIONARIO", qFuncionarios, "FUN_CODIGO", "FUN_NOME");
    lookup(qCaixa, "CLI_NOME", "", 100, "CAIXA_CLIENTE", qClientes, "CLI_CODIGO", "CLI_NOME");

    lookup(qCaixaControle, "NOMEABRIU", "Funcionário que abriu", 100, "CAI_FUNCIONARIOABRIU", qFuncionarios, "FUN_CODIGO",
           "FUN_NOME");
    lookup(qCaixaControle, "NOMEFECHOU", "Funcionário que fechou", 100, "CAI_FUNCIONARIOFECHOU", qFuncionarios, "FUN_CODIGO",
           "FUN_NOME");
}

void TformBanco::conectar()
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco, false);
    if (db.isOpen())
        db.close();
    Connections::open(db);
    // Attaching put the client library's signal handler in place; ours ends the program cleanly.
    EncerramentoPorSinal::instalar();
}

bool TformBanco::conectado() const
{
    return QSqlDatabase::database(ConnectionNames::Banco, false).isOpen();
}
