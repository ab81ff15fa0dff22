#include "uController.h"

#include <QDialog>
#include <QHash>

void chamarClientes(const QString& TituloTabela, const QString& TituloTabelaPlural)
{
    Q_UNUSED(TituloTabela);
    Q_UNUSED(TituloTabelaPlural);
}

void chamarFornecedores()
{
}

void chamarFuncionarios()
{
}

void chamarGruposClientes()
{
}

void chamarPermissoes()
{
}

void chamarEmpresa()
{
}

void chamarLivroCaixa()
{
}

void chamarSaldoCaixa()
{
}

void chamarContasReceber()
{
}

void chamarContasPagar()
{
}

void chamarReceberPorCliente()
{
}

void chamarPagarPorFornecedor()
{
}

void chamarBalancoReceberPagar()
{
}

void chamarPagarFuncionarios()
{
}

void chamarPagamentosFuncionarios()
{
}

void chamarControleCaixa()
{
}

void chamarHistoricoCaixa()
{
}

void chamarConfiguracoes()
{
}

void chamarConfigConexao()
{
}

void chamarBackup()
{
}

void chamarImportarLista()
{
}

void chamarLogin()
{
}

void chamarTrocaUsuario()
{
}

void chamarAjuda()
{
}

void chamarAtualizacoes(const QString& data)
{
    Q_UNUSED(data);
}

void chamarContato()
{
}

void chamarSobre()
{
}

void relatorioClientes()
{
}

void relatorioFornecedores()
{
}

void relatorioFuncionarios()
{
}

void relatorioLivroCaixa()
{
}

void relatorioContasPagar()
{
}

void relatorioContasReceber()
{
}

void relatorioPagamentosFuncionarios()
{
}

void relatorioSaldoCaixa()
{
}

namespace ModuleWindows {

namespace {
QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> registry;
    return registry;
}
}  // namespace

void registrar(const QString& classe, Factory factory)
{
    if (factory)
        factories().insert(classe, std::move(factory));
    else
        factories().remove(classe);
}

std::unique_ptr<QDialog> criar(const QString& classe)
{
    const auto it = factories().constFind(classe);
    if (it == factories().constEnd())
        return nullptr;
    return std::unique_ptr<QDialog>(it.value()());
}

}  // namespace ModuleWindows
