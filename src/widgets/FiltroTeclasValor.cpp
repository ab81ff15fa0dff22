/*
 * Restricts the keys of amount boxes. instalar creates a filter parented to the box and installs
 * it there. eventFilter reduces each printable key press to the typed character, caret and
 * selection, then asks the static aceita whether the result stays valid, swallowing the key when
 * it does not. Money boxes also register a MarcaRecusa check that parses the text with
 * Dinheiro::daCaixa.
 */
#include "FiltroTeclasValor.h"

#include "MarcaRecusa.h"

#include <QKeyEvent>
#include <QLineEdit>

FiltroTeclasValor::FiltroTeclasValor(QLineEdit* caixa, Modo modo, Ponto ponto)
    : QObject(caixa), m_caixa(caixa), m_modo(modo), m_ponto(ponto)
{
}

FiltroTeclasValor* FiltroTeclasValor::instalar(QLineEdit* caixa, Modo modo, Ponto ponto)
{
    auto* filtro = new FiltroTeclasValor(caixa, modo, ponto);
    caixa->installEventFilter(filtro);
    if (ponto == Ponto::Aceito)
        MarcaRecusa::vigiar(caixa, [caixa](const QString& texto) {
            // The check answers an empty string for a readable amount and the parser's message
            // otherwise.
            try {
                Dinheiro::daCaixa(texto, MarcaRecusa::nomeDa(caixa));
                return QString();
            } catch (const DinheiroInvalido& e) {
                return e.mensagem();
            }
        });
    return filtro;
}

const FiltroTeclasValor* FiltroTeclasValor::da(const QLineEdit* caixa)
{
    return caixa ? caixa->findChild<FiltroTeclasValor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Dinheiro FiltroTeclasValor::valor(const QLineEdit* caixa, const QString& rotulo)
{
    return Dinheiro::daCaixa(caixa->text(), rotulo);
}

bool FiltroTeclasValor::aceita(Modo modo, const QString& texto, int cursor, int selecao, QChar caractere, Ponto ponto)
{
    if (caractere == QChar(u'\b'))
        return true;
    // What stays of the text around the typed character.
    const QString antes = texto.left(cursor);
    const QString depois = texto.mid(cursor + selecao);
    const QString resto = antes + depois;
    // A comma passes only if none would remain beside it: in "12,5" with "2," selected (cursor 1,
    // selecao 2) the rest is "15", so ',' is accepted.
    if (caractere == u',')
        return !resto.contains(QLatin1Char(','));
    // A point passes only in money boxes and only while no comma lies to the left of the caret.
    if (caractere == u'.')
        return ponto == Ponto::Aceito && !antes.contains(QLatin1Char(','));
    // A sign goes only at the very start, and only if the text there does not already begin with
    // one.
    if (caractere == u'+' || caractere == u'-')
        return modo == Modo::ComSinal && cursor == 0 && !depois.startsWith(QLatin1Char('+'))
               && !depois.startsWith(QLatin1Char('-'));
    // isDigit accepts digits of other scripts too, so anything above ASCII is refused.
    if (!caractere.isDigit() || caractere.unicode() > 0x7f)
        return false;
    if (modo == Modo::DuasCasas) {
        const qsizetype virgula = antes.indexOf(QLatin1Char(','));
        // Counts decimals left and right of the caret: "3,4" typed at the end gives 1 decimal and
        // is accepted; "3,45" gives 2, so a third digit is refused.
        if (virgula >= 0 && (antes.size() - virgula - 1) + depois.size() >= 2)
            return false;
    }
    return true;
}

bool FiltroTeclasValor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_caixa || evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Backspace, keys without printable text and Ctrl/Alt combinations pass untouched, so editing
    // and clipboard keys keep working.
    if (tecla->key() == Qt::Key_Backspace || tecla->text().isEmpty() || !tecla->text().at(0).isPrint()
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // With a selection, the typed character replaces it from its start.
    const int inicio = m_caixa->hasSelectedText() ? m_caixa->selectionStart() : m_caixa->cursorPosition();
    const int selecao = m_caixa->hasSelectedText() ? int(m_caixa->selectedText().size()) : 0;
    // Returning true swallows the refused key.
    return !aceita(m_modo, m_caixa->text(), inicio, selecao, tecla->text().at(0), m_ponto);
}
