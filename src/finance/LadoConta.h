#pragma once

#include "RegrasContas.h"

#include <QString>
#include <QStringList>

class Dataset;

// Everything that tells receivables from payables: tables and columns, the counterpart, the
// cash columns, captions, messages, permissions and settings keys. One register, editor,
// installment window and the two settlement windows read it instead of being written twice.
struct LadoConta {
    enum class Tipo { Receber, Pagar };
    Tipo tipo = Tipo::Receber;

    // --- table ----------------------------------------------------------------------------
    QString tabela;            // "RECEBER"
    QString prefixo;           // "REC_"
    QString colunaQuitado;     // "REC_VR_RECEBIDO"
    QString colunaDtQuitacao;  // "REC_DT_RECEBIMENTO"
    QString colunaHrQuitacao;  // "REC_HR_RECEBIMENTO"
    QString colunaContraparte; // "REC_CLIENTE"
    QString colunaFuncionario; // "REC_FUNCIONARIO"; empty: the side has no employee
    QString colunaComissao;    // "REC_COMISSAO"; empty: no commission
    QString nomeDataset;       // "qReceber"
    QStringList colunasOrdem;  // the columns the order setting may name
    QStringList colunasGrade;  // the register's grid, in order
    QString colunasFixas;      // grid columns the chooser cannot hide

    QString coluna(const char* sufixo) const { return prefixo + QLatin1String(sufixo); }
    bool temFuncionario() const { return !colunaFuncionario.isEmpty(); }

    // --- counterpart ----------------------------------------------------------------------
    struct Contraparte {
        QString tabela;       // "CLIENTES"
        QString codigo;       // "CLI_CODIGO"
        QString nome;         // "CLI_NOME"
        QString apelido;      // "CLI_APELIDO"
        QString documento;    // "CLI_DOC_FIN"
        QString lookup;       // "ClienteNome"
        QString nomeDataset;  // "qClientes"
        QString singular;     // "cliente"
        QString maiusculo;    // "CLIENTE"
    } contraparte;

    // --- scratch table of planned installments -------------------------------------------
    QString tabelaTemp;        // "RECEBER_TEMP"
    QString prefixoTemp;       // "T_REC_"
    QString nomeDatasetTemp;   // "qTempReceber"
    RegrasContas::Arredondamento arredondamento = RegrasContas::Arredondamento::CincoCentavos;

    // --- cash -------------------------------------------------------------------------------
    // Receivables bring money in (CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_CLIENTE); payables take it
    // out (CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_FORNECEDOR).
    bool entrada() const { return tipo == Tipo::Receber; }

    // --- words ------------------------------------------------------------------------------
    QString verbo;             // "Receber" / "Pagar"
    QString verboMinusculo;    // "receber" / "pagar"
    QString quitadas;          // "Recebidas" / "Pagas"
    QString participio;        // "recebido" / "pago"
    QString substantivo;       // "Recebimento" / "Pagamento"
    QString tituloContas;      // "Contas a Receber" / "Contas a Pagar"

    // --- captions ---------------------------------------------------------------------------
    QString legendaRegistro;
    QString legendaEditor;
    QString legendaParcelas;
    QString legendaQuitar;
    QString legendaPorContraparte;
    QString nomeRegistro;      // objectName of the register: "formModuloReceber"
    QString nomeCheckAbertas;  // "checaReceber" / "checaPagar"
    QString nomeCheckQuitadas; // "checaRecebidas" / "checaPagas"
    QString nomeCaixaContraparte;  // "ed_cliente_nome" / "ed_fornecedor_nome"
    QString nomeContraparte;   // "Cliente" / "Fornecedor"
    QString editorCodigo;      // editor's counterpart code box: "ed_codigo_cliente" / "ed_for_codigo"
    QString editorNome;        // "ed_nome_cliente" / "ed_nome_fornecedor"
    QString editorQuitado;     // "valor_recebido" / "valor_pago"
    QString parcelasCodigo;    // installment window: "ed_codigo_cliente" / "ed_codigo_fornecedor"
    QString mensagemContraparte;  // "Informe o cliente." / "Informe o fornecedor."

    // --- permissions ------------------------------------------------------------------------
    QString permissaoConsultar;
    QString permissaoEditar;
    QString permissaoExcluir;
    QString permissaoQuitar;

    // --- settings ---------------------------------------------------------------------------
    QString prefixoConfig;       // "formReceber": _CAMPO_ORDEM, _CAMPO_FORMA, _SELECT_INICIAL
    // Those keys, in that order: read together when shown, made known to the start-up.
    QStringList chavesConfig() const;
    QString chaveJuros;          // late-interest rate; empty for payables
    QString chaveCheckJuros;     // interest box of the pay-one window
    QString prefixoConfigEditor; // "formModuloReceberEditar"
    QString itemSelectAberto;    // "À RECEBER" / "À PAGAR"

    // --- texts of the windows ---------------------------------------------------------------
    QString mensagemJaQuitada;   // "Esta conta já foi recebida. Se tiver algum dado errado edite-a!"
    QString dicaApagar;          // "... Dica: para receber clique em "Receber""
    QString mensagemValorMaior;  // leaving the amount box with more than owed
    QString mensagemConfirmarMaior;  // pay-one confirm with more than owed
    QString mensagemContraparteMaior;  // by counterpart
    QString perguntaQuitar;      // "Confirmar Recebimento de: R$ "
    QString mensagemErroQuitar;  // "Desculpe-nos! Houve um erro ao tentar receber."
    QString notificacaoQuitar;   // "Operação de recebimento registrada com sucesso!"
    QString obsPorContraparte;   // "Recebimento de Valores do Cliente "
    QString perguntaFecharContraparte;  // "Ainda não foi recebido nenhum valor. Deseja realmente fechar?"
    QString rotuloTotalEditor;   // "Vr. Total (Entrada)" / "Valor Total (Saída)"
    int larguraDocumento = 25;   // PAG_DOCUMENTO holds 10
    QString legendaJaQuitadas;   // legend box: "  Recebidas" / "  Já Pagas"
    QString modeloLista;         // "relatorios\modulo\ContasReceber.fr3"
    QString datasetRelatorio;    // the templates' name of the accounts: "Receber" / "Pagar"
    QString rotuloAgrupada;      // "Lista Agrupada por Cliente..."
    QString consultaAgrupada;    // the grouped list query
};

namespace LadosConta {
const LadoConta& receber();
const LadoConta& pagar();
}  // namespace LadosConta
