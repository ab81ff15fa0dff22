#pragma once

#include "JanelaGrupos.h"

// The client groups (CLIENTES_GRUPO, a list of its own; formBanco->qClientesGrupo reads a change
// again), also the group picker of the client editor.
class TformModuloClientesGrupos : public JanelaGrupos {
    Q_OBJECT
public:
    explicit TformModuloClientesGrupos(QWidget* parent = nullptr);

    // The group picked in a modal run of the window (JanelaGrupos::escolher).
    static std::optional<EscolhaPesquisa> escolherGrupo(QWidget* parent = nullptr)
    {
        return escolher<TformModuloClientesGrupos>(parent);
    }
};
