/*
 * Builds the data-aware widgets of a registry editor. Each factory creates the widget on the
 * window, binds it to a column through the DataBinder and records the widget and column pair in
 * m_ligadas, which ligadas() hands out. Memos are also kept in m_memos and get the filter object
 * installed, so ehMemo can tell the filter which events come from a memo. codigo, datas and
 * observacoes place preset boxes on a FormularioCadastro. The static helpers size masked boxes to
 * their mask and return focus with the text selected.
 */
#include "CaixasCadastro.h"

#include "DataBinder.h"
#include "FormularioCadastro.h"
#include "ValidadorCaixa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

CaixasCadastro::CaixasCadastro(QWidget* janela, DataBinder* binder, QObject* filtro)
    : m_janela(janela), m_binder(binder), m_filtro(filtro)
{
}

QLineEdit* CaixasCadastro::texto(const QString& nome, const QString& campo, Caixa caixa)
{
    auto* edit = new QLineEdit(m_janela);
    edit->setObjectName(nome);
    m_binder->bind(edit, campo);
    m_ligadas.append({edit, campo});
    // Livre never gets a case validator, and a box that already has an input mask at this point
    // gets none either; the validator is parented to the edit and goes with it.
    if (caixa != Caixa::Livre && edit->inputMask().isEmpty())
        edit->setValidator(new ValidadorCaixa(caixa == Caixa::Maiusculas ? ValidadorCaixa::Letras::Maiusculas
                                                                          : ValidadorCaixa::Letras::Minusculas,
                                               edit));
    // Runs after bind, so the mask measured is the one the box ends up with; a box without a mask
    // is left unchanged.
    caberMascara(edit);
    return edit;
}

void CaixasCadastro::caberMascara(QLineEdit* edit)
{
    // A box with a mask (phones, dates, postcodes) shows the whole mask, a mobile's nine digits
    // included, whatever the layout gives it.
    const QString mascara = edit->inputMask().section(QLatin1Char(';'), 0, 0);
    if (mascara.isEmpty())
        return;
    QString amostra = mascara;
    // Digit placeholders become '0' so the width is that of real digits: "(99) 99999-9999" is
    // measured as "(00) 00000-0000"; other characters are measured as they stand.
    for (QChar& c : amostra)
        if (c == QLatin1Char('9') || c == QLatin1Char('0'))
            c = QLatin1Char('0');
    QStyleOptionFrame opcao;
    opcao.initFrom(edit);
    opcao.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, edit);
    // The text width plus 8 pixels of slack; sizeFromContents then adds the style's frame and
    // margins to this.
    const QSize conteudo(edit->fontMetrics().horizontalAdvance(amostra) + 8, edit->fontMetrics().height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, edit).width());
}

QComboBox* CaixasCadastro::lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel)
{
    auto* combo = new QComboBox(m_janela);
    combo->setObjectName(nome);
    combo->setEditable(editavel);
    combo->addItems(itens);
    combo->setMaxVisibleItems(20);
    // Long items (professions, state names) show in the open list; the box takes the width the
    // layout gives, so the editor fits a small screen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box never shrinks below about eight characters, whatever the layout offers.
    combo->setMinimumContentsLength(8);
    if (editavel) {
        // Text typed into an editable combo stays as the value but is not added to the item list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, combo));
    }
    m_binder->bind(combo, campo);
    m_ligadas.append({combo, campo});
    return combo;
}

QPlainTextEdit* CaixasCadastro::memo(const QString& nome, const QString& campo, int limite)
{
    auto* caixa = new QPlainTextEdit(m_janela);
    caixa->setObjectName(nome);
    caixa->setTabChangesFocus(true);
    m_binder->bind(caixa, campo);
    m_ligadas.append({caixa, campo});
    // Truncates whatever exceeds the limit, e.g. pasting "abcdefgh" with limite 5 leaves "abcde".
    // setPlainText fires textChanged again, but the text then fits, so the handler returns at
    // once; limite 0 or negative means no limit.
    QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, limite] {
        const QString texto = caixa->toPlainText();
        if (limite <= 0 || texto.size() <= limite)
            return;
        caixa->setPlainText(texto.left(limite));
        caixa->moveCursor(QTextCursor::End);
    });
    // Only memos get the filter, which is what ehMemo lets it check.
    caixa->installEventFilter(m_filtro);
    m_memos << caixa;
    return caixa;
}

bool CaixasCadastro::ehMemo(const QObject* objeto) const
{
    // qobject_cast yields null for anything that is not a QPlainTextEdit, and null is never
    // stored, so other widgets answer false.
    return m_memos.contains(qobject_cast<const QPlainTextEdit*>(objeto));
}

QLineEdit* CaixasCadastro::codigo(FormularioCadastro& f, const QString& campo)
{
    // Livre, so the key box gets no case validator.
    QLineEdit* caixa = texto(QStringLiteral("ed_codigo"), campo, Caixa::Livre);
    caixa->setReadOnly(true);
    // ClickFocus keeps the box out of the Tab chain while a click still focuses it.
    caixa->setFocusPolicy(Qt::ClickFocus);
    f.por(caixa, QStringLiteral("Código"));
    return caixa;
}

void CaixasCadastro::datas(FormularioCadastro& f, const QString& campoCadastro, const QString& rotuloCadastro,
                           const QString& campoAlteracao)
{
    // The label is chosen by comparing the column with campoCadastro; the other box gets "Dt.
    // Alteração".
    const std::pair<const char*, QString> datas[] = {{"ed_dt_cadastro", campoCadastro},
                                                     {"ed_dt_alteracao", campoAlteracao}};
    for (const auto& [nome, campo] : datas) {
        QLineEdit* caixa = texto(QLatin1String(nome), campo, Caixa::Livre);
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::ClickFocus);
        f.por(caixa, campo == campoCadastro ? rotuloCadastro : QStringLiteral("Dt. Alteração"));
    }
}

QPlainTextEdit* CaixasCadastro::observacoes(FormularioCadastro& f, const QString& campo, int largura)
{
    // The memo starts a row of its own, with limit 0, meaning no length cap.
    f.novaLinha();
    QPlainTextEdit* caixa = memo(QStringLiteral("ed_obs"), campo, 0);
    f.por(caixa, QStringLiteral("Observações"), largura);
    // Caps the memo at four text lines tall.
    caixa->setMaximumHeight(caixa->fontMetrics().height() * 4);
    return caixa;
}

void CaixasCadastro::selecionarTudo(QWidget* caixa)
{
    // A combo is handled through its line edit; a non-editable combo has none and is left alone.
    QLineEdit* linha = qobject_cast<QLineEdit*>(caixa);
    if (auto* combo = qobject_cast<QComboBox*>(caixa))
        linha = combo->lineEdit();
    if (!linha)
        return;
    linha->selectAll();
    // A mouse click that gave the focus places the caret after focus-in and clears the selection,
    // so the selection is redone once the event loop has run, if the box still has focus; the
    // timer is tied to linha and dropped if it is deleted.
    QTimer::singleShot(0, linha, [linha] {
        if (linha->hasFocus())
            linha->selectAll();
    });
}

void CaixasCadastro::devolverFoco(QWidget* controle, bool selecionar)
{
    if (!controle)
        return;
    // A null control does nothing.
    controle->setFocus(Qt::OtherFocusReason);
    if (selecionar)
        selecionarTudo(controle);
}
