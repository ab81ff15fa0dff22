#pragma once

#include <QApplication>
#include <QSet>
#include <QTimer>

#include <functional>

class QDialog;

// Runs `acao` on the next modal window of class `classe` once it is shown (a password box,
// the thermal receipt...). Polls until it appears.
void quandoAbrir(const char* classe, std::function<void(QDialog*)> acao);

// Runs `acao` once on every modal window of class T that opens while this object lives.
template <typename T>
class AoAbrir {
public:
    explicit AoAbrir(std::function<void(T*)> acao) : m_acao(std::move(acao))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!janela || m_vistas.contains(janela))
                return;
            m_vistas.insert(janela);
            ++vezes;
            m_acao(janela);
        });
        m_timer.start();
    }

    int vezes = 0;

private:
    std::function<void(T*)> m_acao;
    QSet<QObject*> m_vistas;
    QTimer m_timer;
};
