#pragma once

#include "EditorCadastro.h"

class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The modal editor of one service row of formBancoExclusivo->qServicos: prices, tax and
// commission percentages and the group. Closing without a save asks before the typed data
// is lost.
class TformServicosCadastro : public EditorCadastro {
    Q_OBJECT
public:
    // `servicos`: the rows edited (a search's own); null: formBancoExclusivo->qServicos.
    explicit TformServicosCadastro(QWidget* parent = nullptr, Dataset* servicos = nullptr);

    // A new service row: insert, dates now, active, the default group.
    static void novoServico(Dataset& servicos);
    // The current service row into edit state with SER_ALTERACAO now.
    static void editarServico(Dataset& servicos);

protected:
    void aoGravar() override;
    void iniciarNovoRegistro() override;

private:
    QWidget* montarPrincipal();
    void abrirGrupos();
    static void padraoGrupo(Dataset& servicos);

    QLineEdit* ed_nome = nullptr;
    QComboBox* ed_grupo = nullptr;
    Dataset* m_grupos = nullptr;  // the group list of ed_grupo, the editor's own
    QLineEdit* ed_preco_custo = nullptr;
    QLineEdit* ed_preco_venda = nullptr;
    QLineEdit* ed_iss = nullptr;
    QLineEdit* ed_ipi = nullptr;
    QLineEdit* ed_outros = nullptr;
    QLineEdit* ed_comissao = nullptr;
    QCheckBox* ATIVO = nullptr;
};
