/*
 * Feeds the cash reports. It fetches the report object from the reports module and tells whether
 * the debit and credit layout file exists. For grouped reports, agrupado builds the SQL with
 * sqlAgrupado, logs it, and fills a dataset owned by a local QObject. It then shows that dataset
 * with the template for the chosen grouping.
 */
#include "RelatoriosCaixa.h"

#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "JanelaCaixa.h"
#include "LogInicial.h"
#include "Relatorio.h"
#include "TformModuloRelatorios.h"

#include <QFileInfo>

#include <stdexcept>

namespace RelatoriosCaixa {

namespace {

Relatorio& relatorio()
{
    // Throws before dereferencing when formModuloRelatorios has not been created.
    if (!formModuloRelatorios)
        throw std::runtime_error("O módulo de relatórios não foi criado.");
    return *formModuloRelatorios->FastProjeto;
}

}  // namespace

bool existeDebitoCredito()
{
    return QFileInfo::exists(caminhoModelo(QStringLiteral("relatorios\\modulo\\CaixaLista2.fr3")));
}

void lista(const QString& modelo, Dataset& caixa)
{
    mostrarRelatorio(relatorio(), modelo, {{QStringLiteral("Caixa"), &caixa}});
}

QString sqlAgrupado(Agrupamento agrupamento, const QString& condicao)
{
    // One row per account and payment form: a row never shows another row's account or form.
    // The report sums each group of the first column.
    const bool porConta = agrupamento == Agrupamento::PorConta;
    // Picks which column groups the report's rows: the account for PorConta, the payment form
    // otherwise.
    const QString primeira = porConta ? QStringLiteral("CAIXA_CONTA") : QStringLiteral("CAIXA_FPAGAMENTO");
    const QString segunda = porConta ? QStringLiteral("CAIXA_FPAGAMENTO") : QStringLiteral("CAIXA_CONTA");
    const QString chaves = primeira + QLatin1Char(',') + segunda;
    // condicao is appended verbatim after FROM CAIXA and before GROUP BY, so it must carry its own
    // WHERE or be empty. Its placeholders are bound from the caller's parametros. Cost, entrada,
    // saída and interest are summed, and the other columns take MAX, so each keeps the name the
    // dataset expects.
    return QStringLiteral("SELECT ") + chaves
           + QStringLiteral(",MAX(CAIXA_CODIGO) AS CAIXA_CODIGO,MAX(CAIXA_DOCUMENTO) AS CAIXA_DOCUMENTO,MAX(CAIXA_DATA) AS CAIXA_DATA,"
                            "MAX(CAIXA_HORA) AS CAIXA_HORA,SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO,SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA,"
                            "SUM(CAIXA_SAIDA) AS CAIXA_SAIDA,SUM(CAIXA_RJUROS) AS CAIXA_RJUROS,SUM(CAIXA_PJUROS) AS CAIXA_PJUROS,"
                            "MAX(CAIXA_VATUAL) AS CAIXA_VATUAL,MAX(CAIXA_FUNCIONARIO) AS CAIXA_FUNCIONARIO,MAX(CAIXA_VCOMISSAO) AS "
                            "CAIXA_VCOMISSAO,MAX(CAIXA_OBS) AS CAIXA_OBS,MAX(CAIXA_VPAGAMENTO) AS CAIXA_VPAGAMENTO,"
                            "MAX(CAIXA_IDCONTROLE) AS CAIXA_IDCONTROLE,MAX(CAIXA_IDCONTROLE) AS CAIXA_CLIENTE,"
                            "MAX(CAIXA_IDCONTROLE) AS CAIXA_FORNECEDOR FROM CAIXA")
           + condicao + QStringLiteral(" GROUP BY ") + chaves + QStringLiteral(" ORDER BY ") + chaves;
}

void agrupado(Agrupamento agrupamento, const QString& condicao, const QVariantMap& parametros)
{
    const QString sql = sqlAgrupado(agrupamento, condicao);
    LogInicial::adicionar(sql);
    QObject dono;
    // The dataset is created with the local dono as its owner, so it is only meant to be used
    // until this function returns.
    Dataset& grupos = *DefinicaoDataset::caixa(&dono, nullptr, nullptr);
    reabrirConsulta(grupos, sql, parametros);
    lista(agrupamento == Agrupamento::PorConta ? QStringLiteral("relatorios\\modulo\\CaixaConta.fr3")
                                               : QStringLiteral("relatorios\\modulo\\CaixaForma.fr3"),
          grupos);
}

}  // namespace RelatoriosCaixa
