#pragma once

#include <QFrame>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLabel;
class QPushButton;

// "Primeiros passos" of the notices panel: what a new salon sets up before its first visit.
// Each step opens its window and ticks itself once its data exists; the list leaves the panel
// when every step is done or when the user dismisses it (setting formPrincipal_PRIMEIROS_PASSOS).
class PainelPrimeirosPassos : public QFrame {
    Q_OBJECT
public:
    enum Passo { Empresa, Horarios, Profissionais, Servicos, Caixa, QuantidadeDePassos };

    // Which steps are done, read in one query; a step without data is not done.
    struct Situacao {
        bool feito[QuantidadeDePassos] = {};
        bool todos() const;
    };
    static Situacao consultar();
    // The columns of that query, one a step ("(SELECT FIRST 1 1 FROM EMPRESA)"...), for a
    // statement that reads them with others; the steps from their values, in that order.
    static QStringList colunas();
    static Situacao situacao(const QVariantList& valores);

    // True once the user dismissed the list.
    static bool dispensada();

    // `abrir` opens the window of a step (the main window's menu item).
    PainelPrimeirosPassos(std::function<void(Passo)> abrir, QWidget* parent = nullptr);

    // Reads the steps again and shows the list while a step is missing and it was not dismissed.
    // Errors leave the list as it was.
    void atualizar();
    // The same with the steps already read.
    void atualizar(const Situacao& situacao);

    QPushButton* botao(Passo passo) const { return m_botoes[passo]; }
    QPushButton* btnDispensarPassos = nullptr;

signals:
    // The user dismissed the list or opened a step: the panel around it may change size.
    void mudou();

private:
    void mostrar(const Situacao& situacao);

    std::function<void(Passo)> m_abrir;
    QLabel* m_titulo = nullptr;
    QPushButton* m_botoes[QuantidadeDePassos] = {};
};
