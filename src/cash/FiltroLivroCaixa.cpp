/*
 * Builds the cash book's WHERE clause from the filter fields. The inclusive date range always
 * applies, and each code above zero or non-blank trimmed text adds one AND term with its own named
 * parameter. Callers must therefore prepare sql and bind parametros together.
 */
#include "FiltroLivroCaixa.h"

FiltroLivroCaixa::Condicao FiltroLivroCaixa::condicao() const
{
    Condicao c;
    c.sql = QStringLiteral(" WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim");
    c.parametros.insert(QStringLiteral("inicio"), inicio);
    c.parametros.insert(QStringLiteral("fim"), fim);
    const auto codigo = [&c](int valor, const QString& coluna, const QString& nome) {
        // Zero or negative codes mean "any" and add no term.
        if (valor <= 0)
            return;
        c.sql += QStringLiteral(" AND %1 = :%2").arg(coluna, nome);
        c.parametros.insert(nome, valor);
    };
    codigo(funcionario, QStringLiteral("CAIXA_FUNCIONARIO"), QStringLiteral("funcionario"));
    codigo(cliente, QStringLiteral("CAIXA_CLIENTE"), QStringLiteral("cliente"));
    codigo(fornecedor, QStringLiteral("CAIXA_FORNECEDOR"), QStringLiteral("fornecedor"));
    const auto texto = [&c](const QString& valor, bool exata, const QString& coluna, const QString& nome) {
        const QString t = valor.trimmed();
        if (t.isEmpty())
            return;
        // A match that is not exact wraps the trimmed text in % for a substring LIKE, so a conta
        // of " caixa " binds "%caixa%".
        c.sql += exata ? QStringLiteral(" AND %1 = :%2").arg(coluna, nome) : QStringLiteral(" AND %1 LIKE :%2").arg(coluna, nome);
        c.parametros.insert(nome, exata ? t : QLatin1Char('%') + t + QLatin1Char('%'));
    };
    texto(conta, contaExata, QStringLiteral("CAIXA_CONTA"), QStringLiteral("conta"));
    // Documento is always matched exactly; only conta and forma offer a choice.
    texto(documento, true, QStringLiteral("CAIXA_DOCUMENTO"), QStringLiteral("documento"));
    texto(forma, formaExata, QStringLiteral("CAIXA_FPAGAMENTO"), QStringLiteral("forma"));
    const QString r = obs.trimmed();
    if (!r.isEmpty()) {
        // As typed, in lower case and in upper case.
        c.sql += QStringLiteral(" AND (CAIXA_OBS LIKE :obs OR CAIXA_OBS LIKE :obsMinusculas OR CAIXA_OBS LIKE :obsMaiusculas)");
        c.parametros.insert(QStringLiteral("obs"), QLatin1Char('%') + r + QLatin1Char('%'));
        c.parametros.insert(QStringLiteral("obsMinusculas"), QLatin1Char('%') + r.toLower() + QLatin1Char('%'));
        c.parametros.insert(QStringLiteral("obsMaiusculas"), QLatin1Char('%') + r.toUpper() + QLatin1Char('%'));
    }
    return c;
}
