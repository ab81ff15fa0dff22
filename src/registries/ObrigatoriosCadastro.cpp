/*
 * Collects the boxes that must be filled before a save and checks them. lista gathers the name
 * box, the bound boxes whose dataset column is required and editable, and the boxes registered
 * through exigir; it keeps the first entry for each widget and sorts the result by the window's
 * focus chain. validar runs every check, paints or clears the mark through the faltaPreencher
 * property and, when any box is empty, shows one warning, refocuses the first box and throws
 * SilentAbort. desmarcarAoDigitar connects editing signals that clear a box's mark as the user
 * types.
 */
#include "ObrigatoriosCadastro.h"

#include "Acao.h"
#include "CaixasCadastro.h"
#include "Dataset.h"
#include "FieldInfo.h"
#include "LinhaCadastro.h"
#include "MessageService.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QSet>

#include <algorithm>
#include <climits>

ObrigatoriosCadastro::ObrigatoriosCadastro(const LinhaCadastro& linha, const CaixasCadastro& caixas,
                                           const TextosCadastro& textos)
    : m_linha(linha), m_caixas(caixas), m_textos(textos)
{
}

void ObrigatoriosCadastro::exigir(QWidget* caixa, std::function<bool()> falta, const QString& nome)
{
    // Entries are kept in call order. lista reads them after the name and the required columns, so
    // an entry here for a box that is already listed is ignored in favour of the earlier check.
    m_exigidas.append({caixa, std::move(falta), nome});
}

QList<ObrigatoriosCadastro::Obrigatorio> ObrigatoriosCadastro::lista(QWidget* janela, QWidget* caixaNome) const
{
    QList<Obrigatorio> lista;
    QSet<QWidget*> vistas;
    // The first entry for a widget wins and later duplicates are skipped. A null widget, such as a
    // QPointer whose box was destroyed, is never listed.
    const auto incluir = [&](const Obrigatorio& o) {
        if (o.caixa && !vistas.contains(o.caixa)) {
            vistas.insert(o.caixa);
            lista.append(o);
        }
    };
    // The name box goes in first, so its own check (blank after trimming) takes precedence over a
    // required-column check on the same box. Only a QLineEdit is taken.
    if (auto* nome = qobject_cast<QLineEdit*>(caixaNome))
        incluir({nome, [nome] { return nome->text().trimmed().isEmpty(); }, {}});
    const Dataset* dataset = m_linha.dataset();
    const QString& campoCodigo = m_linha.tabela().campoCodigo;
    for (const auto& [caixa, campo] : m_caixas.ligadas()) {
        const int indice = dataset->fieldIndex(campo);
        auto* linha = qobject_cast<QLineEdit*>(caixa.data());
        // What the user cannot type (the code the database gives, read-only dates) is not asked for.
        if (!caixa || indice < 0 || !dataset->fieldAt(indice).required || !caixa->isEnabled()
            || (linha && linha->isReadOnly()) || (!campoCodigo.isEmpty() && campo == campoCodigo))
            continue;
        incluir({caixa, [this, campo] { return m_linha.vazio(campo); }, {}});
    }
    for (const Obrigatorio& o : m_exigidas)
        incluir(o);
    // In the order the user meets them: the window's Tab order.
    QHash<QWidget*, int> ordem;
    int posicao = 0;
    // Walks the focus chain from the window until it returns to it, numbering widgets 0, 1, 2 and
    // so on. The 10000 cap ends the walk if the chain never comes back.
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela && posicao < 10000; w = w->nextInFocusChain())
        ordem.insert(w, posicao++);
    // A box outside the chain gets INT_MAX and goes last. The stable sort keeps such boxes in
    // collection order (name, then columns, then exigir entries).
    std::stable_sort(lista.begin(), lista.end(), [&ordem](const Obrigatorio& a, const Obrigatorio& b) {
        return ordem.value(a.caixa, INT_MAX) < ordem.value(b.caixa, INT_MAX);
    });
    return lista;
}

void ObrigatoriosCadastro::marcarFalta(QWidget* caixa, bool falta)
{
    // When the property already matches the wanted state, nothing is done. This way an unmarked
    // box that is typed into keeps any style sheet it already had.
    if (!caixa || caixa->property("faltaPreencher").toBool() == falta)
        return;
    caixa->setProperty("faltaPreencher", falta);
    // Red frame on a reddish box until it is filled; then its own colours come back.
    caixa->setStyleSheet(falta ? QStringLiteral("border: 1px solid #d00000; background-color: #ffd9d9;") : QString());
}

void ObrigatoriosCadastro::validar(QWidget* janela, QWidget* caixaNome)
{
    QList<Obrigatorio> faltando;
    for (const Obrigatorio& o : lista(janela, caixaNome)) {
        // Every check runs, even after the first failure, so that in one pass each empty box is
        // marked and each filled box is unmarked.
        const bool falta = o.falta();
        marcarFalta(o.caixa, falta);
        if (falta)
            faltando.append(o);
    }
    if (faltando.isEmpty())
        return;
    QString aviso;
    // The name's own sentence is used only when the name is the single missing box and a text was
    // configured for it. Otherwise the list form is used.
    if (faltando.size() == 1 && caixaNome && faltando.first().caixa == caixaNome && !m_textos.nomeObrigatorio.isEmpty()) {
        aviso = m_textos.nomeObrigatorio;
    } else {
        QStringList nomes;
        for (const Obrigatorio& o : std::as_const(faltando)) {
            // The label is the explicit nome, else the accessible name, trimmed and without a
            // trailing colon, else the objectName. For example, an accessible name "Telefone:"
            // gives "- Telefone".
            QString nome = o.nome.isEmpty() ? o.caixa->accessibleName() : o.nome;
            nome = nome.trimmed();
            if (nome.endsWith(QLatin1Char(':')))
                nome.chop(1);
            nomes << QStringLiteral("- ") + (nome.isEmpty() ? o.caixa->objectName() : nome);
        }
        aviso = (faltando.size() == 1 ? QStringLiteral("Preencha o campo obrigatório:\n")
                                      : QStringLiteral("Preencha os campos obrigatórios:\n"))
                + nomes.join(QLatin1Char('\n'));
    }
    MessageService::show(m_textos.tituloMensagem, aviso, QMessageBox::Warning);
    // The focus goes to the first missing box in Tab order.
    CaixasCadastro::devolverFoco(faltando.first().caixa);
    throw SilentAbort{};
}

void ObrigatoriosCadastro::desmarcarAoDigitar(QObject* contexto)
{
    // Only QLineEdit and QComboBox boxes get the hook; other widgets keep their mark until the
    // next validar. The connections live as long as contexto.
    for (const auto& [caixa, campo] : m_caixas.ligadas()) {
        if (auto* linha = qobject_cast<QLineEdit*>(caixa.data()))
            QObject::connect(linha, &QLineEdit::textEdited, contexto, [linha] { marcarFalta(linha, false); });
        else if (auto* combo = qobject_cast<QComboBox*>(caixa.data()))
            QObject::connect(combo, &QComboBox::currentTextChanged, contexto, [combo] { marcarFalta(combo, false); });
    }
    // Boxes added through exigir are hooked only when they are a QLineEdit.
    for (const Obrigatorio& o : std::as_const(m_exigidas))
        if (auto* linha = qobject_cast<QLineEdit*>(o.caixa.data()))
            QObject::connect(linha, &QLineEdit::textEdited, contexto, [linha] { marcarFalta(linha, false); });
}
