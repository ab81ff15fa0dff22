#pragma once

#include "TabelaCadastro.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CaixasCadastro;
class LinhaCadastro;

// The boxes a save needs filled: the name, the editable boxes of required columns and those
// asked for besides. A save with empty ones names them all in one warning, marks them and
// puts the focus on the first.
class ObrigatoriosCadastro {
public:
    ObrigatoriosCadastro(const LinhaCadastro& linha, const CaixasCadastro& caixas, const TextosCadastro& textos);

    // `falta` tells whether `caixa` still is not filled; `nome` is what the warning calls it
    // (default: its label).
    void exigir(QWidget* caixa, std::function<bool()> falta, const QString& nome = {});
    // Throws SilentAbort, after the warning, when any is empty; `janela` gives the Tab order.
    void validar(QWidget* janela, QWidget* caixaNome);
    // A marked box loses its mark once something is typed into it.
    void desmarcarAoDigitar(QObject* contexto);

private:
    struct Obrigatorio {
        QPointer<QWidget> caixa;
        std::function<bool()> falta;
        QString nome;
    };
    // In the order of the window.
    QList<Obrigatorio> lista(QWidget* janela, QWidget* caixaNome) const;
    static void marcarFalta(QWidget* caixa, bool falta);

    const LinhaCadastro& m_linha;
    const CaixasCadastro& m_caixas;
    const TextosCadastro& m_textos;
    QList<Obrigatorio> m_exigidas;
};
