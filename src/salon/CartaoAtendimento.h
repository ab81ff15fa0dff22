#pragma once

#include <QFrame>

#include <optional>

class QCheckBox;
class QLabel;

// One card of the attendance list: client, professional, total, start and the "Finalizado"
// box of one row. The list keeps a fixed set of cards and refills them page by page.
class CartaoAtendimento : public QFrame {
    Q_OBJECT
public:
    struct Conteudo {
        QString cliente;
        QString profissional;
        QString total;
        QString inicio;
        bool finalizado = false;
    };

    explicit CartaoAtendimento(int posicao, QWidget* parent = nullptr);

    int posicao() const { return m_posicao; }
    void mostrar(const Conteudo& conteudo);
    void marcarAtual(bool atual);

    QString cliente() const;
    bool finalizado() const;

signals:
    void clicado(int posicao);
    void duploClique(int posicao);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* valor(const char* nome);

    int m_posicao;
    QLabel* m_cliente;
    QLabel* m_profissional;
    QLabel* m_total;
    QLabel* m_inicio;
    QCheckBox* m_finalizado;
    std::optional<bool> m_marcado;
};
