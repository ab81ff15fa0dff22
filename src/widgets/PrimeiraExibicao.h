#pragma once

#include "Acao.h"

#include <QShowEvent>

// A window whose steps of the first show (aoMostrar) run once, inside Acao, after `Base`
// (QDialog, QMainWindow...) has shown it; later shows run nothing more.
template <class Base>
class PrimeiraExibicao : public Base {
public:
    using Base::Base;

protected:
    // The steps of the first show.
    virtual void aoMostrar() {}
    // From the start of the first show on (aoMostrar already sees true).
    bool jaMostrada() const { return m_mostrada; }

    void showEvent(QShowEvent* event) override
    {
        Base::showEvent(event);
        if (m_mostrada)
            return;
        m_mostrada = true;
        Acao::executar([this] { aoMostrar(); });
    }

private:
    bool m_mostrada = false;
};
