/*
 * Maps each focus-receiving widget to a column and a filler. On entry the filler runs only while
 * the current row's column is empty, and the text is then selected, even after a failed fill.
 */
#include "EntradasPadrao.h"

#include "CaixasCadastro.h"
#include "Dataset.h"
#include "LinhaCadastro.h"

EntradasPadrao::EntradasPadrao(const LinhaCadastro& linha) : m_linha(linha) {}

void EntradasPadrao::adicionar(QWidget* caixa, const QString& campo, std::function<void()> preencher)
{
    m_entradas.insert(caixa, Entrada{campo, std::move(preencher)});
}

void EntradasPadrao::entrou(QWidget* caixa) const
{
    const auto entrada = m_entradas.constFind(caixa);
    // Nothing happens for an unregistered box, a missing dataset or a dataset with no current row
    // (recNo below zero).
    if (entrada == m_entradas.cend() || !m_linha.dataset() || m_linha.dataset()->recNo() < 0)
        return;
    try {
        if (!m_linha.vazio(entrada->campo))
            return;
        entrada->preencher();
    } catch (...) {
        // A default that cannot be read or stored leaves the box as it was.
    }
    CaixasCadastro::selecionarTudo(caixa);
}
