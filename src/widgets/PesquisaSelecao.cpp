#include "PesquisaSelecao.h"

#include <QDialog>
#include <QVariant>

namespace PesquisaSelecao {

bool escolher(const QString& classe)
{
    if (!criarJanela)
        return false;
    const std::unique_ptr<QDialog> pesquisa = criarJanela(classe);
    if (!pesquisa)
        return false;
    pesquisa->setProperty("ModoPesquisa", 1);
    pesquisa->exec();
    return pesquisa->property("ItemSelecionado").toInt() == 1;
}

}  // namespace PesquisaSelecao
