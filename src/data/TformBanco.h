#pragma once

#include "ConnectionSettings.h"
#include "ModuloDados.h"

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
};

// The instance the running program uses (null until the start-up sequence creates it).
extern TformBanco* formBanco;
