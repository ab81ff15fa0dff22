#pragma once

#include "TformInicial.h"

#include <QApplication>
#include <QTimer>

#include <memory>

class TformModuloConfigBanco;

// A main window whose login and program end are counted instead of run.
struct JanelaInicialTeste {
    int logins = 0;
    int terminos = 0;
    int copiasDoDia = 0;
    int ofertasContaDoPrograma = 0;
    std::function<void()> aoLogar;
    std::unique_ptr<TformInicial> janela;

    JanelaInicialTeste()
    {
        TformInicial::Dependencias d;
        d.login = [this] {
            ++logins;
            if (aoLogar)
                aoLogar();
        };
        d.terminar = [this] { ++terminos; };
        d.copiaDoDia = [this] { ++copiasDoDia; };
        d.contaDoPrograma = [this] { ++ofertasContaDoPrograma; };
        janela = std::make_unique<TformInicial>(d);
    }

    // Shows the window and runs its start-up sequence to the end.
    void iniciar()
    {
        janela->show();
        // The first show arms the 10 ms start-up timer; run it now rather than wait.
        if (janela->TimerComeca->isActive())
            janela->TimerComecaTimer();
    }
};
