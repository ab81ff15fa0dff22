/*
 * Wraps one row of a Dataset for a record editor. Writes move the dataset into edit state first,
 * and text writes are parsed or size-checked by the column's kind. Money is read back through its
 * edit text, and outraLinhaCom asks a separate query whether another row already holds a value.
 * The dataset pointer is not owned, and most members dereference it unchecked; only valores and
 * pendente accept a null one.
 */
#include "LinhaCadastro.h"

#include "DatabaseError.h"
#include "Dataset.h"
#include "FieldInfo.h"
#include "FuncoesTexto.h"
#include "RegrasCadastro.h"

LinhaCadastro::LinhaCadastro(Dataset* dataset, const TabelaCadastro& tabela) : m_dataset(dataset), m_tabela(tabela) {}

void LinhaCadastro::gravarValor(const QString& campo, const QVariant& valor)
{
    // Edit is called only from Browse, so a pending Insert stays an insert instead of becoming an
    // edit of the current row.
    if (m_dataset->state() == Dataset::State::Browse)
        m_dataset->edit();
    m_dataset->setValue(campo, valor);
}

void LinhaCadastro::gravarTexto(const QString& campo, const QString& texto)
{
    const FieldInfo& info = m_dataset->field(campo);
    // Non-text kinds such as money, dates and numbers go through the field's edit-text parser
    // instead of being stored as the raw string.
    if (info.kind != FieldKind::Text && info.kind != FieldKind::Memo) {
        gravarValor(campo, FieldFormat::parseEditText(info, texto));
        return;
    }
    // A size of 0 or less means no limit; a longer text throws before anything is written, so the
    // row is left as it was.
    if (info.size > 0 && texto.size() > info.size)
        throw DatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(info.title()).arg(info.size));
    gravarValor(campo, texto);
}

Dinheiro LinhaCadastro::dinheiro(const QString& campo) const
{
    if (m_dataset->isNull(campo))
        return {};
    // Through the edit text ("4567,50"): the value's own digits, never a binary fraction.
    return funcaoDinheiroDoTexto(FieldFormat::editText(m_dataset->field(campo), m_dataset->value(campo))).value_or(Dinheiro());
}

void LinhaCadastro::gravarDinheiro(const QString& campo, Dinheiro valor)
{
    gravarTexto(campo, valor.textoEdicao());
}

bool LinhaCadastro::vazio(const QString& campo) const
{
    // A null value and a value whose text is empty both count as empty.
    return m_dataset->isNull(campo) || m_dataset->text(campo).isEmpty();
}

QList<QVariant> LinhaCadastro::valores() const
{
    QList<QVariant> valores;
    if (!m_dataset || !m_dataset->isActive())
        return valores;
    for (const FieldInfo& f : m_dataset->fields())
        if (!f.lookup)
            valores << m_dataset->value(f.name);
    return valores;
}

bool LinhaCadastro::pendente() const
{
    return m_dataset && (m_dataset->state() == Dataset::State::Insert || m_dataset->state() == Dataset::State::Edit);
}

void LinhaCadastro::cancelarPendente()
{
    try {
        if (pendente())
            m_dataset->cancel();
    } catch (...) {
    }
}

bool LinhaCadastro::outraLinhaCom(Dataset& consulta, const QString& campo, const QVariant& valor) const
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :valor").arg(m_tabela.tabela, campo);
    // The shared query is closed and its parameters are cleared first, so nothing from a previous
    // caller's SQL carries over.
    consulta.close();
    consulta.clearParams();
    // A row without a code is compared with every row. A saved row excludes itself: code 7
    // checking its own name matches only rows whose code is not 7.
    if (!m_dataset->isNull(m_tabela.campoCodigo))
        sql += QStringLiteral("\n AND %1 != :codigo").arg(m_tabela.campoCodigo);
    consulta.setSql(sql);
    consulta.setParam(QStringLiteral("valor"), valor);
    if (!m_dataset->isNull(m_tabela.campoCodigo))
        consulta.setParam(QStringLiteral("codigo"), m_dataset->value(m_tabela.campoCodigo));
    consulta.open();
    const bool achou = !consulta.isEmpty();
    // The query is closed again, which leaves the shared query free for the next caller.
    consulta.close();
    return achou;
}
