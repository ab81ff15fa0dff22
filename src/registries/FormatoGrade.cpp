/*
 * Turns the digits-only text of document and phone columns into grouped text for the grids. The
 * same formatting is reached through the FormatoGrade functions and through a delegate that
 * applies it to each cell's display text. A column counts as a document by its name suffix and as
 * a phone by the start of its edit mask.
 */
#include "FormatoGrade.h"

#include "FieldInfo.h"
#include "FuncoesTexto.h"
#include "funcaoCNPJCPF.h"

namespace {

bool ehDocumento(const QString& nome)
{
    return nome.endsWith(QLatin1String("_DOC_FIN"));
}

bool ehTelefone(const QString& mascara)
{
    return mascara.startsWith(QLatin1String("(99)"));
}

QString telefone(const QString& digitos)
{
    // With the area code (10 or 11 digits) or without it (8 or 9).
    switch (digitos.size()) {
    case 8:
    case 9:
        // Without area code: 912345678 gives 91234-5678 and 12345678 gives 1234-5678.
        return digitos.left(digitos.size() - 4) + QLatin1Char('-') + digitos.right(4);
    case 10:
    case 11:
        // With area code, the middle part has the length minus six digits: 11987654321 gives (11)
        // 98765-4321, and 1134567890 gives (11) 3456-7890.
        return QLatin1Char('(') + digitos.left(2) + QStringLiteral(") ") + digitos.mid(2, digitos.size() - 6)
               + QLatin1Char('-') + digitos.right(4);
    default:
        return {};
    }
}

QString formatar(const QString& nome, const QString& mascara, const QString& texto)
{
    const QString digitos = funcaoSoNumeros(texto);
    // Text holding any non-digit, such as text already formatted, and empty text are shown
    // unchanged.
    if (digitos != texto || texto.isEmpty())
        return texto;
    if (ehDocumento(nome))
        return formatarCNPJCPF(digitos);
    if (ehTelefone(mascara)) {
        const QString t = telefone(digitos);
        // A phone of any other length keeps its raw digits.
        return t.isEmpty() ? texto : t;
    }
    return texto;
}

}  // namespace

namespace FormatoGrade {

bool formata(const FieldInfo& campo)
{
    return ehDocumento(campo.name) || ehTelefone(campo.editMask);
}

QString texto(const FieldInfo& campo, const QString& texto)
{
    return formatar(campo.name, campo.editMask, texto);
}

}  // namespace FormatoGrade

DelegadoFormatoGrade::DelegadoFormatoGrade(const FieldInfo& campo, QObject* parent)
    : QStyledItemDelegate(parent), m_nome(campo.name), m_mascara(campo.editMask)
{
}

QString DelegadoFormatoGrade::displayText(const QVariant& valor, const QLocale& local) const
{
    return formatar(m_nome, m_mascara, QStyledItemDelegate::displayText(valor, local));
}
