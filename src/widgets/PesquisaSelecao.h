#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class Dataset;
class QDialog;
class QWidget;

// What a search opened to choose hands its caller: the chosen row's code, name and values,
// copied when the choice was made, so the caller never reads the search's rows afterwards.
struct EscolhaPesquisa {
    EscolhaPesquisa() = default;
    EscolhaPesquisa(int codigo, QString nome, QVariantMap valores = {})
        : codigo(codigo), nome(std::move(nome)), valores(std::move(valores))
    {
    }

    int codigo = 0;
    QString nome;
    QVariantMap valores;  // every column of the row but pictures, lookups included, by field name

    QVariant valor(const QString& campo) const { return valores.value(campo); }
    QString texto(const QString& campo) const { return valores.value(campo).toString(); }

    // The current row of `dados`.
    static EscolhaPesquisa daLinha(const Dataset& dados, const QString& campoCodigo, const QString& campoNome);
};
Q_DECLARE_METATYPE(EscolhaPesquisa)

// The one way to ask a search for a choice. A search window (a QDialog) is made to choose; when
// the user picks a row it sets ItemSelecionado and the property "Escolha" (an EscolhaPesquisa)
// before closing.
namespace PesquisaSelecao {

// The registry searches other windows open to choose.
enum class Cadastro { Clientes, Fornecedores, Funcionarios, Servicos, Produtos };

// How a search is made to choose; set when the program makes its windows. Unset opens nothing.
inline std::function<std::unique_ptr<QDialog>(Cadastro cadastro)> criarPesquisa;

// Shows the search of `cadastro` modally to choose and frees it; the chosen row, or nothing when
// the user chose none or the search is not part of the program.
std::optional<EscolhaPesquisa> escolher(Cadastro cadastro);

// Shows a search already made to choose, modally.
std::optional<EscolhaPesquisa> escolher(QDialog& pesquisa);

// What a search that was shown to choose handed back, read from its properties.
std::optional<EscolhaPesquisa> escolhaDe(const QDialog& pesquisa);

// Hands `escolha` over as a search does when the user picks (for searches made of a plain
// dialog: sets ItemSelecionado and Escolha).
void entregar(QDialog& pesquisa, const EscolhaPesquisa& escolha);

}  // namespace PesquisaSelecao
