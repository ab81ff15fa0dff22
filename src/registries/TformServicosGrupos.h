#pragma once

#include "JanelaGrupos.h"

// The service groups (SERVICOS_GRUPO through formBancoExclusivo->qServicosGrupos), also the
// group picker of the service editor: JanelaGrupos::escolherGrupo<TformServicosGrupos>(this).
class TformServicosGrupos : public JanelaGrupos {
    Q_OBJECT
public:
    explicit TformServicosGrupos(QWidget* parent = nullptr);

    // The group picked in a modal run of the window (JanelaGrupos::escolher).
    static QVariant escolherGrupo(QWidget* parent = nullptr) { return escolher<TformServicosGrupos>(parent); }
};
