#pragma once

#include "JanelaPesquisa.h"

// The service search over its own services and groups. The main menu sets `editar` (browse and
// edit); the attendance's service line opens it to pick a service.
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

private:
    // `grupos`: the window's group list, which also names the services' groups.
    TformServicosPesquisa(Dataset* grupos, QWidget* parent);
};
