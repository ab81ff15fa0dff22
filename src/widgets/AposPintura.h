#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A step that waits for the rows to be on screen: it runs once, from the event loop, after
// `alvo` next paints (a count of the whole result, say, after the first rows show); scheduling
// asks for that paint. A newer step replaces one still waiting, and a cancelled or replaced
// step never runs.
class AposPintura : public QObject {
    Q_OBJECT
public:
    explicit AposPintura(QWidget* alvo);

    void agendar(std::function<void()> passo);
    void cancelar();
    bool pendente() const { return bool(m_passo); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void executar(quint64 geracao);

    QWidget* m_alvo;
    std::function<void()> m_passo;
    quint64 m_geracao = 0;
    bool m_postado = false;
};
