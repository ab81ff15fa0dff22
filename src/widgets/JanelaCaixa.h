#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QVariantMap>

#include <functional>

class Dataset;
class QBoxLayout;
class QPushButton;

// Gives a shared dataset the window's own select and parameters and opens it.
void reabrirConsulta(Dataset& dados, const QString& sql, const QVariantMap& parametros = {});

// What every cash window does the same way: its steps of the first show (aoMostrar) run once,
// inside Acao; window keys (F2, F4...) run ahead of the focused control, inside Acao too.
class JanelaCaixa : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    using PrimeiraExibicao::PrimeiraExibicao;

protected:
    void adicionarTecla(int tecla, std::function<void()> acao);
    // A warning box titled "Mensagem".
    static void avisar(const QString& texto);
    // A push button named `nome` at the end of `barra`; Enter elsewhere never presses it.
    QPushButton* botao(QBoxLayout* barra, const char* nome, const QString& texto);
};
