/*
 * Hands a search dialog's choice to its caller through two dynamic properties. entregar sets them,
 * and escolhaDe reads them after escolher has run the dialog modally. The Cadastro overload builds
 * the dialog through criarPesquisa and frees it on return.
 */
#include "PesquisaSelecao.h"

#include "Dataset.h"

#include <QDialog>

EscolhaPesquisa EscolhaPesquisa::daLinha(const Dataset& dados, const QString& campoCodigo, const QString& campoNome)
{
    QVariantMap valores;
    for (const FieldInfo& campo : dados.fields())
        if (campo.kind != FieldKind::Picture)
            valores.insert(campo.name, dados.value(campo.name));
    return {dados.value(campoCodigo).toInt(), dados.text(campoNome), valores};
}

namespace PesquisaSelecao {

std::optional<EscolhaPesquisa> escolher(Cadastro cadastro)
{
    if (!criarPesquisa)
        return std::nullopt;
    const std::unique_ptr<QDialog> pesquisa = criarPesquisa(cadastro);
    if (!pesquisa)
        return std::nullopt;
    return escolher(*pesquisa);
}

std::optional<EscolhaPesquisa> escolher(QDialog& pesquisa)
{
    // The exec result is ignored; only the properties decide whether a row was chosen.
    pesquisa.exec();
    return escolhaDe(pesquisa);
}

std::optional<EscolhaPesquisa> escolhaDe(const QDialog& pesquisa)
{
    // The true set by entregar converts to 1; an unset property or any other value means no
    // choice.
    if (pesquisa.property("ItemSelecionado").toInt() != 1)
        return std::nullopt;
    const QVariant escolha = pesquisa.property("Escolha");
    // Fails for a property holding something other than an EscolhaPesquisa, which then counts as
    // no choice.
    if (!escolha.canConvert<EscolhaPesquisa>())
        return std::nullopt;
    return escolha.value<EscolhaPesquisa>();
}

void entregar(QDialog& pesquisa, const EscolhaPesquisa& escolha)
{
    pesquisa.setProperty("ItemSelecionado", true);
    pesquisa.setProperty("Escolha", QVariant::fromValue(escolha));
}

}  // namespace PesquisaSelecao
