#include "AberturaAtendimento.h"

#include "Acao.h"
#include "CadastroClienteAgendado.h"
#include "ControlesAtendimento.h"
#include "Dataset.h"
#include "JanelaCaixa.h"
#include "ListaAtendimentos.h"
#include "MessageService.h"
#include "SituacoesSalao.h"
#include "SqlRunner.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformBancoExclusivo.h"

#include <QDateTime>
#include <QSqlQuery>

#include <optional>

namespace AberturaAtendimento {

namespace {

Dataset& compartilhados()
{
    return *formBancoExclusivo->qAtendimentos;
}

Dataset& ou(Dataset* atendimentos)
{
    return atendimentos ? *atendimentos : compartilhados();
}

struct Situacao {
    int codigo = 0;
    QVariant status;
};

// What the database holds now, whatever the list or the book last read.
std::optional<Situacao> lerSituacao(const QString& sql, const QVariant& chave)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(compartilhados().connectionName()), sql, {{QStringLiteral("k"), chave}});
    SqlRunner::exec(q);
    if (!q.next())
        return std::nullopt;
    return Situacao{q.value(0).toInt(), q.value(1)};
}

// Shows the editor on the row the dataset stands on (in insert or edit); what it leaves unsaved
// (Esc) is cancelled, and the rows are read again.
int mostrarEditor(QWidget* parent, Dataset& d, bool edicao)
{
    int finalizado = 0;
    {
        TformAtendimentoSalaoNovo editor(parent, &d);
        editor.edicao = edicao;
        editor.exec();
        finalizado = editor.atendimentoFinalizado;
    }
    if (d.state() == Dataset::State::Insert || d.state() == Dataset::State::Edit)
        d.cancel();
    d.refresh();
    return finalizado;
}

// An existing attendance: started ones in edit with ATE_FIM := now, one saved without a start
// still to be confirmed.
int editarExistente(QWidget* parent, Dataset& d, const Situacao& s)
{
    if (!ListaAtendimentos::irPara(d, s.codigo))
        return 0;
    d.edit();
    d.setValue(QStringLiteral("ATE_FIM"), QDateTime::currentDateTime());
    return mostrarEditor(parent, d, !s.status.isNull());
}

void detalhes(QWidget* parent, int codigo)
{
    if (mostrarDetalhes)
        mostrarDetalhes(parent, codigo);
}

bool finalizado(const Situacao& s)
{
    return !s.status.isNull() && s.status.toInt() == SituacaoAtendimento::Finalizado;
}

}  // namespace

QString mensagemAgendamentoFinalizado()
{
    return QStringLiteral("Este agendamento já foi finalizado.");
}

void deAgendamento(QWidget* parent, const Agendamento& agendamento)
{
    const std::optional<Situacao> existente =
        lerSituacao(QStringLiteral("SELECT FIRST 1 ATE_CODIGO, ATE_STATUS FROM ATENDIMENTOS WHERE ATE_HORARIO = :k "
                                   "ORDER BY ATE_CODIGO DESC"),
                    agendamento.codigo);
    if (existente && finalizado(*existente)) {
        detalhes(parent, existente->codigo);
        return;
    }
    // A booking finished without an attendance of its own (by hand, or by an older version) is
    // never started again: a new attendance could charge the visit twice.
    if (!existente) {
        const std::optional<Situacao> agendado = lerSituacao(
            QStringLiteral("SELECT HAGE_CODIGO, HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :k"), agendamento.codigo);
        if (agendado && agendado->status.toInt() == SituacaoAgendamento::Finalizado) {
            MessageService::show(ControlesAtendimento::tituloMensagem(), mensagemAgendamentoFinalizado(),
                                 QMessageBox::Warning);
            return;
        }
    }
    Dataset& d = compartilhados();
    reabrirConsulta(d, QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_HORARIO = :horario ORDER BY ATE_CODIGO"),
                    {{QStringLiteral("horario"), agendamento.codigo}});
    if (existente) {
        editarExistente(parent, d, *existente);
        return;
    }
    // A client typed by hand in the booking: registered now with the booked name, if the user
    // wants, so the visit goes on with that client.
    QVariant cliente = agendamento.cliente;
    if (cliente.isNull() || cliente.toInt() == 0) {
        if (const std::optional<int> novoCliente =
                CadastroClienteAgendado::oferecer(parent, d.connectionName(), agendamento.nome, agendamento.codigo))
            cliente = *novoCliente;
    }
    d.append();
    d.setValue(QStringLiteral("ATE_HORARIO"), agendamento.codigo);
    d.setValue(QStringLiteral("ATE_CLIENTE"), cliente);
    d.setValue(QStringLiteral("ATE_PROFISSIONAL"), agendamento.profissional);
    d.setValue(QStringLiteral("ATE_NOME"), agendamento.nome);
    mostrarEditor(parent, d, false);
}

int novo(QWidget* parent, Dataset* atendimentos)
{
    Dataset& d = ou(atendimentos);
    if (!d.isActive())
        d.open();
    d.append();
    return mostrarEditor(parent, d, false);
}

int continuar(QWidget* parent, int codigoAtendimento, Dataset* atendimentos)
{
    const std::optional<Situacao> s = lerSituacao(
        QStringLiteral("SELECT ATE_CODIGO, ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :k"), codigoAtendimento);
    if (!s)
        return 0;
    if (finalizado(*s)) {
        detalhes(parent, s->codigo);
        return 0;
    }
    return editarExistente(parent, ou(atendimentos), *s);
}

}  // namespace AberturaAtendimento
