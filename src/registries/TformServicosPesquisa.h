#pragma once

#include "JanelaPesquisa.h"

// The service search (formBancoExclusivo->qServicos). The main menu sets `editar` (browse and
// edit); the attendance's service line opens it to pick and takes the current row of qServicos
// afterwards, picked or not.
class TformServicosPesquisa : public JanelaPesquisa {
    Q_OBJECT
public:
    explicit TformServicosPesquisa(QWidget* parent = nullptr);

    static DescricaoPesquisa descricaoServicos();

protected:
    void abrirEditor(bool novo) override;
    void verificarExclusao() override;
    TextosExclusao textosExclusao() const override;
    void fecharEContinuar() override;
    QString textoSemLinhasNaEscolha() const override;
};
