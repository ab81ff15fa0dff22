/*
 * Reads search-window settings from the shared formBanco configuration dataset, one key at a time
 * or several at once through ChavesConfiguracao. A single read opens the dataset if needed and
 * locates the key case-insensitively. A missing key is appended with an empty value and the search
 * description, and reads as no value. Any error cancels a pending insert or edit and also gives no
 * value.
 */
#include "ConfigPesquisa.h"

#include "ChavesConfiguracao.h"
#include "Dataset.h"
#include "TformBanco.h"

namespace {

const QString descricaoPesquisa = QStringLiteral("DESCRICAO-FACILITA-PESQUISA");

}  // namespace

std::optional<QString> lerConfigPesquisa(const QString& chave)
{
    // No database form or configuration dataset means no value, not an error.
    if (!formBanco || !formBanco->qConfiguracoes)
        return std::nullopt;
    Dataset& q = *formBanco->qConfiguracoes;
    try {
        if (!q.isActive())
            q.open();
        if (q.locate(QStringLiteral("CHAVE"), chave, Dataset::CaseInsensitive))
            return q.text(QStringLiteral("VALOR"));
        q.append();
        q.setValue(QStringLiteral("CHAVE"), chave);
        q.setValue(QStringLiteral("VALOR"), QString());
        q.setValue(QStringLiteral("DESCRICAO"), descricaoPesquisa);
        q.post();
    } catch (const std::exception&) {
        // The shared dataset must not stay half-edited for the next reader.
        try {
            if (q.state() == Dataset::State::Insert || q.state() == Dataset::State::Edit)
                q.cancel();
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

QHash<QString, QString> lerConfigsPesquisa(const QStringList& chaves)
{
    try {
        // Keys created now carry the search description; any exception turns into an empty hash,
        // so every key reads as absent.
        return ChavesConfiguracao::ler(chaves, [](const QString&) { return descricaoPesquisa; });
    } catch (const std::exception&) {
        return {};
    }
}

void conhecerConfigsPesquisa(const QStringList& chaves)
{
    ChavesConfiguracao::conhecer(chaves, descricaoPesquisa);
}
