#pragma once

#include <QApplication>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class QDialog;

// Runs `acao` on the next modal window of class `classe` once it is shown (a password box,
// the thermal receipt...). Polls until it appears.
void quandoAbrir(const char* classe, std::function<void(QDialog*)> acao);

// Closes `janela` as Esc would; an answer for AoAbrir.
void rejeitar(QDialog* janela);

enum ModoAoAbrir { UmaVezPorJanela, EnquantoAberta };

// While this object lives, runs `acao` on the modal windows of class T that open: once on
// each window (a window destroyed is forgotten, so a new one at its address is answered too),
// or, EnquantoAberta, on every poll while one is the active modal window (an answerer that
// closes whatever shows, even a window shown again or one that stays after an answer).
template <typename T>
class AoAbrir {
public:
    explicit AoAbrir(std::function<void(T*)> acao, ModoAoAbrir modo = UmaVezPorJanela) : m_acao(std::move(acao))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, modo] {
            auto* janela = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!janela || m_vistas.contains(janela))
                return;
            if (modo == UmaVezPorJanela) {
                m_vistas.insert(janela);
                QObject::connect(janela, &QObject::destroyed, &m_timer, [this, janela] { m_vistas.remove(janela); });
            }
            ++vezes;
            m_acao(janela);
        });
        m_timer.start();
    }

    // No more answers from now on.
    void parar() { m_timer.stop(); }

    int vezes = 0;

private:
    std::function<void(T*)> m_acao;
    QSet<QObject*> m_vistas;
    QTimer m_timer;
};
