#pragma once

#include "JanelaGrupos.h"

// The service groups (SERVICOS_GRUPO, a list of its own; formBancoExclusivo->qServicosGrupos
// reads a change again), also the group picker of the service editor.
class TformServicosGrupos : public JanelaGrupos {
    Q_OBJECT
public:
    explicit TformServicosGrupos(QWidget* parent = nullptr);

    // The group picked in a modal run of the window (JanelaGrupos::escolher).
    static std::optional<EscolhaPesquisa> escolherGrupo(QWidget* parent = nullptr)
    {
        return escolher<TformServicosGrupos>(parent);
    }
};
