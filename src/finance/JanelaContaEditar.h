#pragma once

#include "ComponentesContas.h"
#include "EditorCadastro.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct LadoConta;

// One receivable or payable, new or existing, over the current row of the opener's accounts (the
// side's shared dataset when none is given), which the opener has put in insert or edit state: every required value checked in order, the
// proposals of the due date and the total, the remembered boxes, the counterpart and employee
// searches. A save posts the row; leaving any other way cancels it.
class JanelaContaEditar : public EditorCadastro {
    Q_OBJECT
public:
    JanelaContaEditar(const LadoConta& lado, QWidget* parent = nullptr, ComponentesContas::DadosConta dados = {});
    ~JanelaContaEditar() override;

    // Appends a new account to `contas` (the side's shared dataset when null) with the defaults of "Adicionar".
    static void novaConta(const LadoConta& lado, Dataset* contas = nullptr);

    // The account box is enabled for a new account.
    void habilitarConta(bool habilitada);
    void escolherContraparte();
    void escolherFuncionario();
    void recibo();

protected:
    void validar() override;
    void prepararGravacao() override {}
    void aoGravar() override;
    void iniciarNovoRegistro() override {}
    void aoMostrarCadastro() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    void montarConta(QGridLayout* g);
    void montarDatas(QGridLayout* g);
    void montarValores(QGridLayout* g);
    void montarFuncionario(QGridLayout* g);
    QWidget* montarObservacao();
    QLayout* montarBotoes();
    void ligarCaixas();
    void exigirPreenchido(QWidget* caixa, const QString& campo, const QString& texto, QWidget* foco = nullptr);

    const LadoConta& m_lado;
    ComponentesContas::DadosConta m_dadosConta;
    // The employees' keys and names, the editor's own pick list.
    Dataset* m_funcionarios = nullptr;
    QComboBox* ed_conta = nullptr;
    QLineEdit* ed_parcela = nullptr;
    QLineEdit* ed_documento = nullptr;
    QLineEdit* ed_codigo = nullptr;
    QComboBox* ed_nome = nullptr;
    QDateEdit* ed_dt_emissao = nullptr;
    QLineEdit* ed_hr_emissao = nullptr;
    QDateEdit* ed_dt_vencimento = nullptr;
    QDateEdit* ed_dt_quitacao = nullptr;
    QLineEdit* ed_hr_quitacao = nullptr;
    QLineEdit* ed_valor_custo = nullptr;
    QLineEdit* ed_valor_total = nullptr;
    QLineEdit* valor_quitado = nullptr;
    QLineEdit* ed_funcionario_codigo = nullptr;
    QComboBox* ed_funcionario_nome = nullptr;
    QLineEdit* ed_vr_comissao = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QPushButton* bntConfirmar = nullptr;
    QPushButton* bntCancelar = nullptr;
    QPushButton* bntRecibo = nullptr;
    QCheckBox* checkTotal = nullptr;      // payables: "Valor Total (Saída)"
    QCheckBox* checkEditarCusto = nullptr;
    QCheckBox* checkComissao = nullptr;
    QCheckBox* checkDocumento = nullptr;
};
