#include "LeituraNomes.h"

#include "Dataset.h"

namespace {

QString sqlDa(const LeituraNomes::Lista& lista)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(lista.tabela, lista.ordem);
}

}  // namespace

LeituraNomes::LeituraNomes(Dataset& dados, Lista lista) : m_dados(&dados), m_lista(std::move(lista)) {}

LeituraNomes::~LeituraNomes()
{
    if (!m_dados || m_dados->listColumns() != m_lista.colunas)
        return;
    // A window that reopened it on a text of its own keeps its rows; every column from its next open.
    m_dados->setListColumns({});
    if (m_dados->sql() != sqlDa(m_lista))
        return;
    m_dados->close();
    m_dados->restoreDesignSql();
    m_dados->clearParams();
}

void LeituraNomes::abrir()
{
    abrir(*m_dados, m_lista);
}

void LeituraNomes::abrir(Dataset& dados, const Lista& lista)
{
    preparar(dados, lista);
    dados.open();
}

void LeituraNomes::preparar(Dataset& dados, const Lista& lista)
{
    dados.close();
    dados.clearParams();
    dados.setSql(sqlDa(lista));
    dados.setListColumns(lista.colunas);
}
