#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

// The look and keys every input window shares: editable boxes light yellow, light green
// while focused; Enter moves to the next control (buttons keep Enter = click, memos keep
// their new lines); Tab leaves memos too (Ctrl+Tab types a tab); Escape closes a dialog
// (other windows only with EscapeFecha). Labels become the buddies of the boxes they name,
// which gives each box its accessible name.
//
// Call InputStyle::aplicar(this) at the end of a window's constructor; calling it again
// after adding controls styles the new ones.
class InputStyle : public QObject {
    Q_OBJECT
public:
    enum Opcao {
        Nenhuma = 0x0,
        EscapeFecha = 0x1,  // Escape closes the window even when it is not a dialog
    };
    Q_DECLARE_FLAGS(Opcoes, Opcao)

    // Colours of an editable box (0x00BBGGRR 0xC1FFFF and 0xD2FFD2).
    static QColor corNormal() { return QColor(255, 255, 193); }
    static QColor corFocada() { return QColor(210, 255, 210); }

    static InputStyle* aplicar(QWidget* janela, Opcoes opcoes = Nenhuma);

    // A control that handles Enter itself (a search box that searches, a password box that
    // confirms): the window's Enter-moves-on leaves it alone.
    static void manterEnter(QWidget* controle);

    // Makes `rotulo` the label of `controle` (buddy and accessible name).
    static void ligarRotulo(QLabel* rotulo, QWidget* controle);

    // True for the boxes that get the colours (line edits, spin and date boxes, combos, memos).
    static bool ehCaixaEditavel(const QWidget* controle);

    Opcoes opcoes() const { return m_opcoes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputStyle(QWidget* janela, Opcoes opcoes);

    void estilizar();
    void ligarRotulos();
    void focoMudou(QWidget* antigo, QWidget* novo);
    bool teclaPressionada(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores);
    void avancarFoco(QWidget* atual);
    // Ctrl+Tab in an editable memo: the tab character that Tab no longer types.
    bool tabulacaoNoMemo(QWidget* alvo);
    QWidget* caixaDe(QWidget* controle) const;

    QPointer<QWidget> m_janela;
    Opcoes m_opcoes;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(InputStyle::Opcoes)
