#include "RelatoriosCaixa.h"

#include "Dataset.h"
#include "JanelaCaixa.h"
#include "LogInicial.h"
#include "Relatorio.h"
#include "TformBanco.h"
#include "TformModuloRelatorios.h"

#include <QFileInfo>

#include <stdexcept>

namespace RelatoriosCaixa {

namespace {

Relatorio& relatorio()
{
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    return *formModuloRelatorios->FastProjeto;
}

// Puts qCaixa back as the window had it once the grouped preview is over.
class ConsultaGuardada {
public:
    explicit ConsultaGuardada(Dataset& dados)
        : m_dados(dados), m_sql(dados.sql()), m_parametros(dados.params()), m_linha(dados.recNo()), m_ativo(dados.isActive())
    {
    }
    ~ConsultaGuardada()
    {
        try {
            m_dados.close();
            m_dados.setSql(m_sql);
            m_dados.clearParams();
            for (auto it = m_parametros.cbegin(); it != m_parametros.cend(); ++it)
                m_dados.setParam(it.key(), it.value());
            if (!m_ativo)
                return;
            m_dados.open();
            if (m_linha >= 0 && m_linha < m_dados.recordCount())
                m_dados.setRecNo(m_linha);
        } catch (...) {
            // The window's next refresh reads it again.
        }
    }
    ConsultaGuardada(const ConsultaGuardada&) = delete;
    ConsultaGuardada& operator=(const ConsultaGuardada&) = delete;

private:
    Dataset& m_dados;
    QString m_sql;
    QVariantMap m_parametros;
    int m_linha;
    bool m_ativo;
};

}  // namespace

bool existeDebitoCredito()
{
    return QFileInfo::exists(caminhoModelo(QStringLiteral("relatorios\\modulo\\CaixaLista2.fr3")));
}

void lista(const QString& modelo)
{
    mostrarRelatorio(relatorio(), modelo);
}

QString sqlAgrupado(Agrupamento agrupamento, const QString& condicao)
{
    const bool porConta = agrupamento == Agrupamento::PorConta;
    const QString primeira = porConta ? QStringLiteral("CAIXA_CONTA") : QStringLiteral("CAIXA_FPAGAMENTO");
    const QString outra = porConta ? QStringLiteral("MAX(CAIXA_FPAGAMENTO) AS CAIXA_FPAGAMENTO")
                                   : QStringLiteral("MAX(CAIXA_CONTA) AS CAIXA_CONTA");
    return QStringLiteral("SELECT ") + primeira + QStringLiteral(",MAX(CAIXA_CODIGO) AS CAIXA_CODIGO,") + outra
           + QStringLiteral(",MAX(CAIXA_DOCUMENTO) AS CAIXA_DOCUMENTO,MAX(CAIXA_DATA) AS CAIXA_DATA,MAX(CAIXA_HORA) AS "
                            "CAIXA_HORA,SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO,SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA,SUM(CAIXA_SAIDA) "
                            "AS CAIXA_SAIDA,SUM(CAIXA_RJUROS) AS CAIXA_RJUROS,SUM(CAIXA_PJUROS) AS CAIXA_PJUROS,MAX(CAIXA_VATUAL) "
                            "AS CAIXA_VATUAL,MAX(CAIXA_FUNCIONARIO) AS CAIXA_FUNCIONARIO,MAX(CAIXA_VCOMISSAO) AS "
                            "CAIXA_VCOMISSAO,MAX(CAIXA_OBS) AS CAIXA_OBS,MAX(CAIXA_VPAGAMENTO) AS CAIXA_VPAGAMENTO,"
                            "MAX(CAIXA_IDCONTROLE) AS CAIXA_IDCONTROLE,MAX(CAIXA_IDCONTROLE) AS CAIXA_CLIENTE,"
                            "MAX(CAIXA_IDCONTROLE) AS CAIXA_FORNECEDOR FROM CAIXA")
           + condicao + QStringLiteral(" GROUP BY ") + primeira;
}

void sobreConsulta(const QString& modelo, const QString& sql, const QVariantMap& parametros)
{
    Dataset& caixa = *formBanco->qCaixa;
    const ConsultaGuardada guardada(caixa);
    reabrirConsulta(caixa, sql, parametros);
    lista(modelo);
}

void agrupado(Agrupamento agrupamento, const QString& condicao, const QVariantMap& parametros)
{
    const QString sql = sqlAgrupado(agrupamento, condicao);
    LogInicial::adicionar(sql);
    sobreConsulta(agrupamento == Agrupamento::PorConta ? QStringLiteral("relatorios\\modulo\\CaixaConta.fr3")
                                                       : QStringLiteral("relatorios\\modulo\\CaixaForma.fr3"),
                  sql, parametros);
}

}  // namespace RelatoriosCaixa
