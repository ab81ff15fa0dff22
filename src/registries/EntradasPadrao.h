#pragma once

#include <QHash>
#include <QString>

#include <functional>

class LinhaCadastro;
class QWidget;

// Defaults on entry: a box entered while its column is empty receives a value.
class EntradasPadrao {
public:
    explicit EntradasPadrao(const LinhaCadastro& linha);

    // When `caixa` gets the focus while `campo` is empty, `preencher` runs.
    void adicionar(QWidget* caixa, const QString& campo, std::function<void()> preencher);
    // The focus came into `caixa`: its default, if it has one and its column is empty (errors
    // leave the box as it was), and then its whole text selected.
    void entrou(QWidget* caixa) const;

private:
    struct Entrada {
        QString campo;
        std::function<void()> preencher;
    };
    const LinhaCadastro& m_linha;
    QHash<QWidget*, Entrada> m_entradas;
};
