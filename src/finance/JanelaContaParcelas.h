#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>

class Dataset;
class DatasetModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
struct LadoConta;

// Plans a debt as 1 to 99 installments in the scratch table, then saves them as accounts in one
// transaction. Each amount (total, cost, commission) is split by the side's rounding with the
// last installment taking the difference, so the plan adds up to what was typed.
class JanelaContaParcelas : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    // The counterpart's name comes from `contrapartes` (the side's shared list when null).
    JanelaContaParcelas(const LadoConta& lado, QWidget* parent = nullptr, Dataset* contrapartes = nullptr);
    ~JanelaContaParcelas() override;

    // The actions of the buttons and keys; errors never escape.
    void gerar();
    void limpar();
    void salvar();
    void escolherContraparte();
    void escolherFuncionario();

    bool gerado() const { return m_gerado; }
    bool salvo() const { return m_salvo; }

protected:
    void reject() override;
    void done(int resultado) override;

private:
    void montarTela();
    void montarLancamento(QGridLayout* g);
    QWidget* montarObservacao();
    QGroupBox* montarPlano();
    QTableView* montarGrade();
    QLayout* montarBotoes();
    void ligarSinais();
    void aoMostrar() override;
    void habilitarDados(bool habilitados);
    void codigoContraparteMudou();
    void codigoFuncionarioMudou();
    void intervaloMudou();
    void esvaziarRascunho();
    [[noreturn]] void recusar(const QString& texto, QWidget* foco);

    const LadoConta& m_lado;
    Dataset* m_contrapartes;
    // The employees' keys and names, the window's own.
    Dataset* m_funcionarios = nullptr;
    bool m_gerado = false;
    bool m_salvo = false;
    bool m_fechar = false;
    DatasetModel* m_modelo = nullptr;

    QComboBox* ed_conta = nullptr;
    QLineEdit* ed_documento = nullptr;
    QLineEdit* ed_codigo = nullptr;
    QLineEdit* ed_nome = nullptr;
    QLineEdit* ed_valor_custo = nullptr;
    QLineEdit* ed_valor_total = nullptr;
    QLineEdit* ed_vr_comissao = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QLineEdit* ed_funcionario_codigo = nullptr;
    QLineEdit* ed_funcionario_nome = nullptr;
    QLineEdit* parcelas = nullptr;
    QDateEdit* vencimento = nullptr;
    QComboBox* Intervalo = nullptr;
    QPushButton* bntAddPagmento = nullptr;
    QPushButton* bntLimparParcelas = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* bntCancelar = nullptr;
    QPushButton* bntSalvar = nullptr;
    QCheckBox* checkEditarCusto = nullptr;
    QCheckBox* checkComissao = nullptr;
    QCheckBox* checkTotal = nullptr;
    QCheckBox* checkDocumento = nullptr;
};
