#pragma once

#include <QFrame>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLabel;
class QPushButton;

// "Primeiros passos" of the notices panel: what a new salon sets up before its first visit.
// Each step opens its window and ticks itself once its data exists. With every step done the
// list gives way to what comes next (book, attend, close the cash) and a link to the help; it
// leaves the panel when the user dismisses it (setting formPrincipal_PRIMEIROS_PASSOS).
class PainelPrimeirosPassos : public QFrame {
    Q_OBJECT
public:
    enum Passo { Senha, Empresa, Horarios, Profissionais, Servicos, Caixa, QuantidadeDePassos };
    // The day's work once the steps are done, and the help; each opens its window.
    enum Seguinte { Agendar, Atender, FecharCaixa, Ajuda, QuantidadeDeSeguintes };

    // Which steps are done, read in one query: a step without data is not done, and the
    // password while employee 1 still opens with the factory password (or does not exist yet).
    struct Situacao {
        bool feito[QuantidadeDePassos] = {};
        bool todos() const;
    };
    static Situacao consultar();
    // The columns of that query, one a step (employee 1's stored password, then
    // "(SELECT FIRST 1 1 FROM EMPRESA)"...), for a statement that reads them with others; the
    // steps from their values, in that order.
    static QStringList colunas();
    static Situacao situacao(const QVariantList& valores);

    // True once the user dismissed the list.
    static bool dispensada();
    // The settings key of that choice, made known to the start-up.
    static QString chaveDispensada();

    // `abrir` opens the window of a step (the main window's menu item), `seguir` what comes next.
    PainelPrimeirosPassos(std::function<void(Passo)> abrir, std::function<void(Seguinte)> seguir,
                          QWidget* parent = nullptr);

    // Reads the steps again and shows the list (or, all done, what comes next) until it is
    // dismissed. Errors leave the list as it was. Returns what it read.
    Situacao atualizar();
    // The same with the steps already read.
    void atualizar(const Situacao& situacao);

    QPushButton* botao(Passo passo) const { return m_botoes[passo]; }
    QPushButton* botao(Seguinte seguinte) const { return m_seguintes[seguinte]; }
    QPushButton* btnDispensarPassos = nullptr;

signals:
    // The user dismissed the list or opened a step: the panel around it may change size.
    void mudou();

private:
    void mostrar(const Situacao& situacao);

    std::function<void(Passo)> m_abrir;
    std::function<void(Seguinte)> m_seguir;
    QLabel* m_titulo = nullptr;
    QPushButton* m_botoes[QuantidadeDePassos] = {};
    QPushButton* m_seguintes[QuantidadeDeSeguintes] = {};
};
