#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class DataBinder;
class FormularioCadastro;
class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

// An editor's data-aware boxes: each made on the window, bound to its column and remembered
// with it (the required check and its marks go through them).
class CaixasCadastro {
public:
    enum class Caixa { Maiusculas, Minusculas, Livre };
    using Ligada = QPair<QPointer<QWidget>, QString>;

    // Memos send their keys to `filtro`, which turns Enter into the next control.
    CaixasCadastro(QWidget* janela, DataBinder* binder, QObject* filtro);

    // A line edit named `nome` bound to `campo`.
    QLineEdit* texto(const QString& nome, const QString& campo, Caixa caixa = Caixa::Maiusculas);
    // A combo named `nome` bound to `campo`; typing into an editable one turns to upper case.
    QComboBox* lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel);
    // A memo bound to `campo`, at most `limite` characters (0: no limit).
    QPlainTextEdit* memo(const QString& nome, const QString& campo, int limite);
    bool ehMemo(const QObject* objeto) const;

    // The read-only key box ed_codigo ("Código") on `f`; a click still selects its text.
    QLineEdit* codigo(FormularioCadastro& f, const QString& campo);
    // The row's two read-only dates, ed_dt_cadastro and ed_dt_alteracao, on `f`.
    void datas(FormularioCadastro& f, const QString& campoCadastro, const QString& rotuloCadastro,
               const QString& campoAlteracao);
    // The observations memo ed_obs (no length limit) on a row of its own, `largura` columns wide.
    QPlainTextEdit* observacoes(FormularioCadastro& f, const QString& campo, int largura);

    const QList<Ligada>& ligadas() const { return m_ligadas; }

    // Widens a masked box to its whole mask.
    static void caberMascara(QLineEdit* edit);
    // A text box selects its text once the focus-in (and a mouse click) has settled.
    static void selecionarTudo(QWidget* caixa);
    // Puts the focus back into `controle` (after a refused exit or save).
    static void devolverFoco(QWidget* controle, bool selecionar = false);

private:
    QWidget* m_janela;
    DataBinder* m_binder;
    QObject* m_filtro;
    QList<Ligada> m_ligadas;
    QList<const QPlainTextEdit*> m_memos;
};
