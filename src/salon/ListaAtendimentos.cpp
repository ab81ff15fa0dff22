#include "ListaAtendimentos.h"

#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "JanelaCaixa.h"
#include "Relatorio.h"
#include "TformRelatorios.h"

#include <QDateTime>
#include <QTime>

namespace ListaAtendimentos {

namespace {

const QString codigo = QStringLiteral("ATE_CODIGO");
const QString modeloLista = QStringLiteral("relatorios\\AtendimentosLista.fr3");

}  // namespace

Consulta naoFinalizados()
{
    // The same order as by start alone (the state is fixed), but only the state-and-start index
    // serves it: the open ones are read straight, whatever the engine guesses of the table,
    // instead of walking every finished start before them.
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_STATUS = 0 ORDER BY ATE_STATUS, ATE_INICIO ASC"), {}};
}

Consulta finalizados()
{
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_STATUS <> 0 ORDER BY ATE_INICIO ASC"), {}};
}

Consulta todos()
{
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS ORDER BY ATE_INICIO DESC"), {}};
}

Consulta doDia(const QDate& dia)
{
    // An upper bound of 23:59:59 would lose the starts within the day's last second.
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_INICIO >= :dia AND ATE_INICIO < :dia_seguinte "
                           "ORDER BY ATE_INICIO DESC"),
            {{QStringLiteral("dia"), QDateTime(dia, QTime(0, 0))},
             {QStringLiteral("dia_seguinte"), QDateTime(dia.addDays(1), QTime(0, 0))}}};
}

Consulta doCliente(int cliente)
{
    // Newest first by client and start, as the open ones above: a client's first page is read
    // straight instead of walking the starts of every other client's attendances.
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CLIENTE = :cliente ORDER BY ATE_CLIENTE DESC, ATE_INICIO DESC"),
            {{QStringLiteral("cliente"), cliente}}};
}

Consulta doProfissional(int profissional)
{
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_PROFISSIONAL = :profissional ORDER BY ATE_INICIO DESC"),
            {{QStringLiteral("profissional"), profissional}}};
}

Consulta umAtendimento(int atendimento)
{
    return {QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CODIGO = :codigo"),
            {{QStringLiteral("codigo"), atendimento}}};
}

Consulta mantendo(const Consulta& consulta, int atendimento)
{
    const QString onde = QStringLiteral(" WHERE ");
    const QString ordem = QStringLiteral(" ORDER BY ");
    const qsizetype inicioCondicao = consulta.sql.indexOf(onde);
    const qsizetype inicioOrdem = consulta.sql.indexOf(ordem);
    if (inicioCondicao < 0 || inicioOrdem < inicioCondicao)
        return consulta;  // every attendance is listed already
    const QString condicao = consulta.sql.mid(inicioCondicao + onde.size(), inicioOrdem - inicioCondicao - onde.size());
    QString ordenacao = consulta.sql.mid(inicioOrdem);
    // The open ones come by state first; the finished one kept among them goes by its start.
    ordenacao.replace(QStringLiteral(" ORDER BY ATE_STATUS, "), ordem);
    Consulta mantida{consulta.sql.left(inicioCondicao) + onde + QLatin1Char('(') + condicao
                         + QStringLiteral(") OR ATE_CODIGO = :mantido") + ordenacao,
                     consulta.parametros};
    mantida.parametros.insert(QStringLiteral("mantido"), atendimento);
    return mantida;
}

void aplicar(Dataset& atendimentos, const Consulta& consulta)
{
    reabrirConsulta(atendimentos, consulta.sql, consulta.parametros);
}

bool localizar(Dataset& atendimentos, int atendimento)
{
    const int campo = atendimentos.fieldIndex(codigo);
    if (!atendimentos.isActive() || campo < 0)
        return false;
    for (int linha = 0;; ++linha) {
        if (linha >= atendimentos.fetchedCount()) {
            if (!atendimentos.canFetchMore())
                return false;
            atendimentos.fetchMore(atendimentos.packetRecords());
            continue;
        }
        if (atendimentos.valueAt(linha, campo).toInt() == atendimento) {
            atendimentos.setRecNo(linha);
            return true;
        }
    }
}

bool irPara(Dataset& atendimentos, int atendimento)
{
    if (atendimentos.isActive() && atendimentos.locate(codigo, atendimento))
        return true;
    aplicar(atendimentos, umAtendimento(atendimento));
    return atendimentos.locate(codigo, atendimento);
}

void visualizarRelatorio(Dataset& atendimentos)
{
    if (!formRelatorios || !atendimentos.isActive())
        return;
    QObject dono;
    const DefinicaoDataset::DetalhesAtendimento detalhes = DefinicaoDataset::detalhesAtendimento(&dono, &atendimentos);
    for (Dataset* detalhe : {detalhes.servicos, detalhes.produtos, detalhes.pagamentos})
        detalhe->open();
    mostrarRelatorio(*formRelatorios->FastProjeto, modeloLista,
                     {{QStringLiteral("Atendimentos"), &atendimentos},
                      {QStringLiteral("AtendimentosServicos"), detalhes.servicos},
                      {QStringLiteral("AtendimentosProdutosDetalhe"), detalhes.produtos},
                      {QStringLiteral("AtendimentosPagamentosDetalhe"), detalhes.pagamentos}});
}

void visualizarAtendimento(int atendimento)
{
    if (!formRelatorios)
        return;
    QObject dono;
    Dataset* proprio = DefinicaoDataset::atendimentos(&dono, nullptr);
    aplicar(*proprio, umAtendimento(atendimento));
    visualizarRelatorio(*proprio);
}

}  // namespace ListaAtendimentos
