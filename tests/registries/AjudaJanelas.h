#pragma once

#include "Controle.h"
#include "Digitar.h"
#include "Resultado.h"

#include <QComboBox>
#include <QDate>
#include <QList>
#include <QString>
#include <QTest>
#include <QVariantMap>

#include <memory>

class Dataset;

// What the registry window tests do again and again: type, choose, seed rows and read them back.
namespace AjudaJanelas {

// The user's choice of an item of a list (emits activated).
void escolher(QComboBox* lista, const QString& texto);
// Runs a statement on the main connection; fails the test when it fails.
bool executar(const QString& sql, const QVariantMap& parametros = {});
QString valor(const QString& sql, const QVariantMap& parametros = {});
// INSERT INTO tabela (the keys) VALUES (the values, bound).
bool inserir(const QString& tabela, const QVariantMap& colunas);
// The integers of the first column of `sql`, in order.
QList<int> inteiros(const QString& sql);
// The values of `campo` over every row of `dados`, in order.
QList<int> inteirosDe(const Dataset& dados, const QString& campo);
// The rows a search window the test has open shows: its own dataset named as the data module's
// `compartilhado` ("qClientes"); without such a window, `compartilhado` itself.
Dataset& dadosDaPesquisa(Dataset& compartilhado);
// The key of the row whose `coluna` equals `valor`.
int codigoDe(const QString& tabela, const QString& chave, const QString& coluna, const QVariant& valor);
QList<int> ordenados(QList<int> valores);

// In a shown search window: chooses `campo`, types `digitado` (or picks `data` for a date
// field, which shows the calendar box in place of the text) and searches; the rows of `dados`
// (by `chave`) must be those of "SELECT chave FROM tabela WHERE condicao", `linhas` of them,
// and only an empty result says so. A checking helper: call it through CONFERIR.
void conferirPesquisa(QWidget* janela, const Dataset& dados, const QString& tabela, const QString& chave,
                      const QString& campo, const QString& digitado, const QDate& data, const QString& condicao,
                      int linhas);

// As a search window does before its editor: `dados` reopened whole, then a new row (`novo`)
// when `codigo` is 0, else the row whose `chave` is `codigo` put into edit state (`editar`).
void prepararLinha(Dataset& dados, const QString& chave, int codigo, void (*novo)(Dataset&), void (*editar)(Dataset&));

// A window of type J shown and active, its controls found by name.
template <class J>
struct Aberta {
    template <class... Args>
    explicit Aberta(Args&&... args) : janela(std::make_unique<J>(std::forward<Args>(args)...))
    {
    }
    Aberta& mostrar()
    {
        janela->show();
        if (!QTest::qWaitForWindowActive(janela.get()))
            qWarning("window not active");
        return *this;
    }
    template <typename T = QWidget>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }
    // Enters `caixa`, types `texto` and leaves for `proxima`.
    void preencher(const char* caixa, const QString& texto, const char* proxima)
    {
        c(caixa)->setFocus(Qt::TabFocusReason);
        teclar(c(caixa), texto);
        c(proxima)->setFocus(Qt::TabFocusReason);
    }
    // The key pressed on the focused control (or the window).
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier);

    std::unique_ptr<J> janela;
};

void teclaEm(QWidget* janela, int k, Qt::KeyboardModifiers m);

template <class J>
void Aberta<J>::tecla(int k, Qt::KeyboardModifiers m)
{
    teclaEm(janela.get(), k, m);
}

}  // namespace AjudaJanelas
