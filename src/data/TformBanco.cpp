/*
 * Sets up the program's main data module: it reads the connection settings, registers the Firebird
 * connection and the SQLite scratch connection, and builds the shared datasets and their data
 * sources, all without opening a connection. conectar opens the Firebird connection and empties
 * the cache of prepared statements that preparada fills, keyed by SQL text. The destructor closes
 * every child dataset before it closes and removes both connections, because the datasets and the
 * cached queries use them.
 */
#include "TformBanco.h"

#include "AppFolder.h"
#include "DefinicaoDataset.h"
#include "EncerramentoPorSinal.h"
#include "IniFile.h"
#include "QueryFunctions.h"

#include <QSqlDatabase>
#include <QSqlError>

TformBanco* formBanco = nullptr;

TformBanco::TformBanco(const QString& caminhoBancoPadrao, QObject* parent) : ModuloDados(parent)
{
    setObjectName(QStringLiteral("formBanco"));
    m_settings = ConnectionSettings::read(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))),
                                          caminhoBancoPadrao);
    // A wrong Port stops the creation here, before anything is configured.
    m_settings.portNumber();

    // Any connection of the same name left by an earlier instance is removed first, so the one
    // registered next is built only from the settings just read.
    if (QSqlDatabase::contains(ConnectionNames::Banco))
        QSqlDatabase::removeDatabase(ConnectionNames::Banco);
    Connections::addFirebird(ConnectionNames::Banco, m_settings);
    if (QSqlDatabase::contains(ConnectionNames::ConexaoTemp))
        QSqlDatabase::removeDatabase(ConnectionNames::ConexaoTemp);
    Connections::addSqlite(ConnectionNames::ConexaoTemp, AppFolder::filePath(QStringLiteral("temp.db")));

    const QString banco = ConnectionNames::Banco;
    qConfiguracoes = query(QStringLiteral("qConfiguracoes"), QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"), banco);
    // Order matters here: each DefinicaoDataset call receives datasets built above it, so
    // clientesGrupo precedes clientes, and funcionarios precedes caixa, receber and the others
    // that take it.
    qClientesGrupo = DefinicaoDataset::clientesGrupo(this);
    qClientes = DefinicaoDataset::clientes(this, qClientesGrupo);
    qFornecedores = DefinicaoDataset::fornecedores(this);
    qFuncionarios = DefinicaoDataset::funcionarios(this);
    qCaixa = DefinicaoDataset::caixa(this, qFuncionarios, qClientes);
    qReceber = DefinicaoDataset::receber(this, qClientes, qFuncionarios);
    qPagar = DefinicaoDataset::pagar(this, qFornecedores);
    qFuncionariosPagamentos = DefinicaoDataset::funcionariosPagamentos(this, qFuncionarios);
    qEmpresa = query(QStringLiteral("qEmpresa"), QStringLiteral("SELECT * FROM EMPRESA ORDER BY EMP_NOME"), banco);
    qCaixaStatus = DefinicaoDataset::caixaStatus(this);
    qPermissoes = query(QStringLiteral("qPermissoes"), QStringLiteral("SELECT * FROM PERMISSOES ORDER BY PER_ACAO"), banco);
    qCaixaControle = DefinicaoDataset::caixaControle(this, qFuncionarios);
    // These three carry no statement yet, so they stay empty until one is set on them.
    qExecuta = query(QStringLiteral("qExecuta"), {}, banco);
    qExecuta2 = query(QStringLiteral("qExecuta2"), {}, banco);
    qExecuta3 = query(QStringLiteral("qExecuta3"), {}, banco);

    const QString temp = ConnectionNames::ConexaoTemp;
    TempoQuery = query(QStringLiteral("TempoQuery"), {}, temp);
    qTempReceber = query(QStringLiteral("qTempReceber"), {}, temp);
    // The scratch datasets name their SQLite tables and are switched to the Temp schema catalogue,
    // so they are not described by the Main one.
    qTempReceber->setTableName(QStringLiteral("RECEBER_TEMP"));
    qTempPagar = query(QStringLiteral("qTempPagar"), {}, temp);
    qTempPagar->setTableName(QStringLiteral("PAGAR_TEMP"));
    for (Dataset* d : {TempoQuery, qTempReceber, qTempPagar})
        d->setSchemaDatabase(SchemaDatabase::Temp);


    // Data sources come last, one per dataset except qExecuta, qExecuta2, qExecuta3 and
    // TempoQuery.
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
    // Cached prepared queries are dropped before the connections are removed, since each one keeps
    // a handle to Banco.
    m_preparadas.clear();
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
    // The global is cleared only when it points at this instance, so destroying another instance
    // leaves the running one reachable.
    if (formBanco == this)
        formBanco = nullptr;
}

void TformBanco::conectar()
{
    // Prepared statements belong to the session being closed, so they are discarded before
    // reconnecting; preparada prepares them again on the new session.
    m_preparadas.clear();
    // Passing false fetches the handle without opening it; Connections::open does that below.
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

QSqlQuery* TformBanco::preparada(const QString& sql, QSqlError* erro)
{
    // operator[] inserts an empty slot on first use, and std::map keeps this reference valid while
    // the new query is prepared.
    std::unique_ptr<QSqlQuery>& guardada = m_preparadas[sql];
    if (!guardada) {
        auto nova = std::make_unique<QSqlQuery>(QSqlDatabase::database(ConnectionNames::Banco, false));
        nova->setForwardOnly(true);
        if (!nova->prepare(sql)) {
            if (erro)
                *erro = nova->lastError();
            // The empty slot is erased so that a statement that failed is tried again on the next
            // call instead of staying cached as null.
            m_preparadas.erase(sql);
            return nullptr;
        }
        guardada = std::move(nova);
    }
    // The map keeps ownership: the pointer dangles after conectar, esquecerPreparada or the
    // destruction of the module.
    return guardada.get();
}
