#pragma once

#include "ConnectionSettings.h"
#include "ModuloDados.h"

#include <QSqlQuery>

#include <map>
#include <memory>

class QSqlError;

// The main data module: the Firebird connection `Banco`, the SQLite scratch connection
// `ConexaoTemp`, the shared datasets of the framework tables and the general-purpose queries.
// Nothing is opened or connected at creation.
class TformBanco : public ModuloDados {
    Q_OBJECT
public:
    // Reads [Banco_Dados] of config-local.ini in the app folder; `caminhoBancoPadrao` is the
    // database file used when the settings name none. Throws DatabaseError when Port is not a number.
    explicit TformBanco(const QString& caminhoBancoPadrao, QObject* parent = nullptr);
    ~TformBanco() override;

    // Drops and re-opens `Banco`; throws DatabaseError with the server's text on failure.
    void conectar();
    bool conectado() const;
    const ConnectionSettings& configuracao() const { return m_settings; }

    // `sql` kept prepared on `Banco` while it stays connected: a statement run again and again
    // (the open cash period, read at start-up and before every cash entry) is prepared by the
    // server once. Null, with the driver's error in `erro`, when it cannot be prepared.
    QSqlQuery* preparada(const QString& sql, QSqlError* erro = nullptr);
    // Drops the prepared `sql` (its connection was closed and opened again behind this module).
    void esquecerPreparada(const QString& sql) { m_preparadas.erase(sql); }

    Dataset* qConfiguracoes;
    Dataset* qClientes;
    Dataset* qFornecedores;
    Dataset* qClientesGrupo;
    Dataset* qCaixa;
    Dataset* qFuncionarios;
    Dataset* qReceber;
    Dataset* qPagar;
    Dataset* qFuncionariosPagamentos;
    Dataset* qEmpresa;
    Dataset* qCaixaStatus;
    Dataset* qPermissoes;
    Dataset* qCaixaControle;
    Dataset* qExecuta;
    Dataset* qExecuta2;
    Dataset* qExecuta3;
    Dataset* TempoQuery;
    Dataset* qTempReceber;
    Dataset* qTempPagar;

    DataSource* dsConfiguracoes;
    DataSource* dsClientes;
    DataSource* dsFornecedores;
    DataSource* dsClientesGrupo;
    DataSource* dsCaixa;
    DataSource* dsFuncionarios;
    DataSource* dsReceber;
    DataSource* dsPagar;
    DataSource* dsFuncionariosPagamentos;
    DataSource* dsEmpresa;
    DataSource* dsCaixaStatus;
    DataSource* dsPermissoes;
    DataSource* dsCaixaControle;
    DataSource* dsTempReceber;
    DataSource* dsTempPagar;

private:
    ConnectionSettings m_settings;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_preparadas;
};

// The instance the running program uses (null until the start-up sequence creates it).
extern TformBanco* formBanco;
