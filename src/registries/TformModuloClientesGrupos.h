#pragma once

#include "JanelaGrupos.h"

// The client groups (CLIENTES_GRUPO through formBanco->qClientesGrupo), also the group picker of
// the client editor.
class TformModuloClientesGrupos : public JanelaGrupos {
    Q_OBJECT
public:
    explicit TformModuloClientesGrupos(QWidget* parent = nullptr);

    // The group picked in a modal run of the window (JanelaGrupos::escolher).
    static QVariant escolherGrupo(QWidget* parent = nullptr) { return escolher<TformModuloClientesGrupos>(parent); }
};
