/*
 * Edits one pending insert or edit of the bookings dataset handed in by the book, with boxes bound
 * through a DataBinder to its fields (professional, date, start, end, client and name). The client
 * is filled by leaving its code, which looks the name up, or through the client search;
 * "Repetir..." sets a repetition rule shown below the fields. Confirmar checks the client and the
 * slot, then takes one of three paths: a series edit through SerieAgendamento over every
 * occurrence in `serie`, a plain post, or a post plus the rule's extra dates in one transaction.
 * Checks that fail throw SilentAbort and leave the dialog open; conflicts from other workstations
 * drop the pending row and reject so the book reads again.
 */
#include "TformAgendaSalaoNovo.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CaixaAlta.h"
#include "CaixaData.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "EventosControles.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "PesquisaSelecao.h"
#include "QueryFunctions.h"
#include "TformAgendaRepetir.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TransactionGuard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Title of every message box this dialog shows.
const QString mensagem = QStringLiteral("Mensagem");

}  // namespace

// `agendados` already holds the row being inserted or edited; every box reads from and writes to
// its current row through the binder.
TformAgendaSalaoNovo::TformAgendaSalaoNovo(Dataset* agendados, QWidget* parent) : JanelaCaixa(parent), m_agendados(agendados)
{
    setObjectName(QStringLiteral("formAgendaSalaoNovo"));
    setWindowTitle(QStringLiteral(".:: Novo Agendamento ::."));
    m_binder = new DataBinder(m_agendados, this);
    m_eventos = new EventosControles(this);

    // Creates a line edit named `nome`, bound to the field `campo` of the bookings dataset, so
    // typing writes into the pending row.
    const auto caixa = [this](const char* nome, const QString& campo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nome));
        m_binder->bind(c, campo);
        return c;
    };
    ed_profissional_codigo = caixa("ed_profissional_codigo", QStringLiteral("HAG_PROFISSIONAL"));
    ed_profissional_nome = caixa("ed_profissional_nome", QStringLiteral("PROFISSIONAL_NOME"));
    // The binder would make the code editable again whenever it shows a row.
    auto* leitura = new LeituraDasCaixas(m_agendados, this);
    // The professional comes from the book and is only shown: read-only and kept out of focus, so
    // Tab goes past it.
    for (QLineEdit* c : {ed_profissional_codigo, ed_profissional_nome}) {
        leitura->definir(c, true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    ed_profissional_codigo->setMaximumWidth(80);
    ed_profissional_nome->setMinimumWidth(240);
    ed_data = caixaData(QStringLiteral("ed_data"), this);
    m_binder->bind(ed_data, QStringLiteral("HAGE_DATA"));
    ed_inicio = caixa("ed_inicio", QStringLiteral("HAGE_INICIO"));
    ed_fim = caixa("ed_fim", QStringLiteral("HAGE_FIM"));
    ed_cliente = caixa("ed_cliente", QStringLiteral("HAGE_CLIENTE"));
    ed_cliente->setMaximumWidth(80);
    ed_cliente_nome = caixa("ed_cliente_nome", QStringLiteral("HAGE_DESCRICAO"));
    ed_cliente_nome->setMinimumWidth(320);
    funcaoCaixaAlta(ed_cliente_nome);
    imgPesquisarCliente = new QToolButton(this);
    imgPesquisarCliente->setObjectName(QStringLiteral("imgPesquisarCliente"));
    imgPesquisarCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // In the Tab order right after the client's name, as the way to choose one by keyboard.
    imgPesquisarCliente->setFocusPolicy(Qt::TabFocus);
    imgPesquisarCliente->setToolTip(QStringLiteral("Pesquisar cliente"));
    imgPesquisarCliente->setAccessibleName(QStringLiteral("Pesquisar cliente"));
    // Hidden; it only carries HAGE_STATUS between aoMostrar and Confirmar, item i standing for
    // status i + 1 (MARCADO is 1, FINALIZADO is 4).
    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("MARCADO"), QStringLiteral("CONFIRMADO"), QStringLiteral("EM ATENDIMENTO"),
                        QStringLiteral("FINALIZADO")});
    cbStatus->hide();

    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    const auto linha = [this](std::initializer_list<QWidget*> controles) {
        auto* l = new QHBoxLayout;
        l->setSpacing(4);
        for (QWidget* c : controles)
            l->addWidget(c);
        l->addStretch(1);
        return l;
    };
    const auto rotulo = [this](const QString& texto, QWidget* caixa) {
        auto* r = new QLabel(texto, this);
        InputStyle::ligarRotulo(r, caixa);
        return r;
    };
    // A row's label names its first box; the boxes beside it carry their own name.
    ed_profissional_nome->setAccessibleName(QStringLiteral("Nome do profissional"));
    ed_cliente_nome->setAccessibleName(QStringLiteral("Nome do cliente"));
    campos->addRow(rotulo(QStringLiteral("Profissional:"), ed_profissional_codigo),
                   linha({ed_profissional_codigo, ed_profissional_nome}));
    campos->addRow(rotulo(QStringLiteral("Data:"), ed_data), linha({ed_data}));
    campos->addRow(rotulo(QStringLiteral("Início:"), ed_inicio),
                   linha({ed_inicio, rotulo(QStringLiteral("Fim:"), ed_fim), ed_fim}));
    campos->addRow(rotulo(QStringLiteral("Cliente:"), ed_cliente), linha({ed_cliente, ed_cliente_nome, imgPesquisarCliente}));
    raiz->addLayout(campos);
    // Stays hidden until mostrarRegra has a rule description to show.
    lbRepeticao = new QLabel(this);
    lbRepeticao->setObjectName(QStringLiteral("lbRepeticao"));
    lbRepeticao->setWordWrap(true);
    lbRepeticao->hide();
    raiz->addWidget(lbRepeticao);
    auto* botoes = new QHBoxLayout;
    // Shown by aoMostrar only when `serie` is empty, so a series edit can't take a new repetition
    // rule.
    bntRepetir = botao(botoes, "bntRepetir", QStringLiteral("Repetir..."));
    botoes->addStretch(1);
    bntConfirmar = botao(botoes, "bntConfirmar", QStringLiteral("Confirmar"));
    raiz->addLayout(botoes);

    using E = EventosControles::Evento;
    // Leaving the client code fetches its name; a double click on either client box opens the
    // search.
    m_eventos->ligar(ed_cliente, E::Sair, [this] { saiuDoCliente(); });
    m_eventos->ligar(ed_cliente, E::DuploClique, [this] { pesquisarCliente(); });
    m_eventos->ligar(ed_cliente_nome, E::DuploClique, [this] { pesquisarCliente(); });
    // The buttons run through emAcao; repetir and bntConfirmarClick may throw SilentAbort to stop
    // a confirmation without closing the dialog.
    connect(imgPesquisarCliente, &QToolButton::clicked, this, emAcao([this] { pesquisarCliente(); }));
    connect(bntRepetir, &QPushButton::clicked, this, emAcao([this] { repetir(); }));
    connect(bntConfirmar, &QPushButton::clicked, this, emAcao([this] { bntConfirmarClick(); }));
    // A value the binder will not store is explained as a warning instead of being dropped
    // silently.
    connect(m_binder, &DataBinder::valueRefused, this,
            [](const QString& texto) { MessageService::show(mensagem, texto, QMessageBox::Warning); });
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

// Maps HAGE_STATUS to an item of cbStatus: null, invalid or below 1 gives -1 (no item); 1 to 4
// give 0 to 3; anything above 4 is clamped to the last item. Example: 2 gives 1 (CONFIRMADO), 7
// gives 3 (FINALIZADO).
int TformAgendaSalaoNovo::itemDoStatus(const QVariant& status)
{
    if (status.isNull() || !status.isValid() || status.toInt() < 1)
        return -1;
    return std::min(status.toInt(), 4) - 1;
}

// Records the date and start the row opened with, so recusarHorarioOcupado skips its check while
// neither is changed; focus starts on the client code.
void TformAgendaSalaoNovo::aoMostrar()
{
    cbStatus->setCurrentIndex(itemDoStatus(m_agendados->value(QStringLiteral("HAGE_STATUS"))));
    m_dataAberta = m_agendados->value(QStringLiteral("HAGE_DATA")).toDate();
    m_inicioAberto = m_agendados->value(QStringLiteral("HAGE_INICIO")).toTime();
    bntRepetir->setVisible(serie.isEmpty());
    ed_cliente->setFocus();
}

// A null code leaves the name alone, and a code with no client (empty result) keeps whatever name
// was typed.
void TformAgendaSalaoNovo::saiuDoCliente()
{
    const QVariant cliente = m_agendados->value(QStringLiteral("HAGE_CLIENTE"));
    if (cliente.isNull())
        return;
    const QString nome = funcaoValorQuery(QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :codigo"),
                                          {{QStringLiteral("codigo"), cliente}});
    if (!nome.isEmpty())
        m_agendados->setValue(QStringLiteral("HAGE_DESCRICAO"), nome);
}

// Cancelling the search leaves the client fields as they were; a choice writes both code and name
// into the row.
void TformAgendaSalaoNovo::pesquisarCliente()
{
    const std::optional<EscolhaPesquisa> cliente = PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Clientes);
    if (!cliente)
        return;
    m_agendados->setValue(QStringLiteral("HAGE_CLIENTE"), cliente->valor(QStringLiteral("CLI_CODIGO")));
    m_agendados->setValue(QStringLiteral("HAGE_DESCRICAO"), cliente->valor(QStringLiteral("CLI_NOME")));
}

// Order matters: the client is required first, then the status is settled, and only then does the
// row go to the series path or to the occupancy check and writing.
void TformAgendaSalaoNovo::bntConfirmarClick()
{
    if (m_agendados->text(QStringLiteral("HAGE_DESCRICAO")).trimmed().isEmpty()) {
        MessageService::show(mensagem, QStringLiteral("Informe o cliente."), QMessageBox::Warning);
        pesquisarCliente();
        throw SilentAbort{};
    }
    // With no item chosen the stored status stays; a null or zero status (toInt gives 0 for null)
    // becomes 1, MARCADO.
    if (cbStatus->currentIndex() >= 0)
        m_agendados->setValue(QStringLiteral("HAGE_STATUS"), cbStatus->currentIndex() + 1);
    if (m_agendados->value(QStringLiteral("HAGE_STATUS")).toInt() == 0)
        m_agendados->setValue(QStringLiteral("HAGE_STATUS"), 1);
    if (!serie.isEmpty()) {
        gravarSerie();
        return;
    }
    // Throws SilentAbort when the slot is taken, before anything is posted.
    recusarHorarioOcupado();
    // A unique violation has its own text for one booking or for a repetition; a concurrency error
    // shows its message; any other error is shown only when a rule was in use, and rethrown
    // otherwise. Every handled case then drops the pending row and rejects.
    try {
        if (regra.vazia())
            m_agendados->post();
        else
            gravarComRepeticao();
    } catch (const DatabaseError& erro) {
        // Another workstation got there first: say so and let the book show what it stored.
        if (erro.kind() == DatabaseErrorKind::UniqueViolation)
            MessageService::show(mensagem,
                                 regra.vazia() ? QStringLiteral("Este horário já foi agendado em outra estação.")
                                               : QStringLiteral("Um destes horários acabou de ser agendado em outra estação; "
                                                                "nenhum agendamento foi gravado."),
                                 QMessageBox::Warning);
        else if (erro.isConcurrency())
            MessageService::show(mensagem, erro.message(), QMessageBox::Warning);
        else if (!regra.vazia())
            // The dataset took the booking before the rollback: the dialog closes and the book
            // reads what is really stored.
            MessageService::show(mensagem,
                                 Acao::textoErroTecnico(QStringLiteral("Não foi possível gravar os agendamentos; nenhum "
                                                                       "deles foi gravado."),
                                                        erro.message()),
                                 QMessageBox::Critical);
        else
            throw;
        // The pending row is discarded so the book's reread shows what the database really holds.
        m_agendados->cancel();
        reject();
        return;
    }
    accept();
}

namespace {

// Formats a day and time as "dd/MM/yyyy às HH:mm" for the occupancy messages.
QString diaEHora(const QDate& dia, const QTime& hora)
{
    return QStringLiteral("%1 às %2").arg(dia.toString(QStringLiteral("dd/MM/yyyy")), hora.toString(QStringLiteral("HH:mm")));
}

}  // namespace

// Asks SerieAgendamento for bookings of this professional at the row's day and start, excluding
// the row's own code when it has one (a new row has a null code and excludes nothing). The check
// is skipped when day and start are still the ones the dialog opened with. Only the first occupant
// is named in the warning.
void TformAgendaSalaoNovo::recusarHorarioOcupado()
{
    const QDate dia = m_agendados->value(QStringLiteral("HAGE_DATA")).toDate();
    const QTime inicio = m_agendados->value(QStringLiteral("HAGE_INICIO")).toTime();
    if (dia == m_dataAberta && inicio == m_inicioAberto)
        return;
    QSet<int> proprio;
    if (const QVariant codigo = m_agendados->value(QStringLiteral("HAGE_CODIGO")); !codigo.isNull())
        proprio << codigo.toInt();
    const QList<SerieAgendamento::Ocupante> ocupantes = SerieAgendamento::ocupantes(
        ConnectionNames::Banco, m_agendados->value(QStringLiteral("HAG_PROFISSIONAL")).toInt(), {{dia, inicio}}, proprio);
    if (ocupantes.isEmpty())
        return;
    MessageService::show(mensagem,
                         QStringLiteral("Este horário já está ocupado: %1 tem agendamento com %2 no dia %3.\n\n"
                                        "Escolha outro dia ou horário.")
                             .arg(m_agendados->text(QStringLiteral("PROFISSIONAL_NOME")).trimmed(),
                                  ocupantes.first().descricao, diaEHora(dia, inicio)),
                         QMessageBox::Warning);
    ed_inicio->setFocus();
    throw SilentAbort{};
}

// `serie.first()` is the occurrence being shown; the change is taken relative to it and applied to
// all. Example: moving the shown one from day 10 to day 12 gives `dias` = 2, and destinos moves
// each occurrence two days, with the new start, end, client and name.
void TformAgendaSalaoNovo::gravarSerie()
{
    const SerieAgendamento::Ocorrencia& mostrada = serie.first();
    SerieAgendamento::Alteracao alteracao;
    alteracao.dias = mostrada.data.daysTo(m_agendados->value(QStringLiteral("HAGE_DATA")).toDate());
    alteracao.inicio = m_agendados->value(QStringLiteral("HAGE_INICIO")).toTime();
    alteracao.fim = m_agendados->value(QStringLiteral("HAGE_FIM")).toTime();
    alteracao.cliente = m_agendados->value(QStringLiteral("HAGE_CLIENTE"));
    alteracao.descricao = m_agendados->text(QStringLiteral("HAGE_DESCRICAO"));
    // The series' own codes are excluded, so occurrences moving onto slots the series itself holds
    // do not count as conflicts.
    QSet<int> daSerie;
    for (const SerieAgendamento::Ocorrencia& o : serie)
        daSerie << o.codigo;
    const QList<SerieAgendamento::Ocupante> ocupantes = SerieAgendamento::ocupantes(
        ConnectionNames::Banco, mostrada.profissional, SerieAgendamento::destinos(serie, alteracao), daSerie);
    // Every conflicting slot is listed, and nothing is written while any remains.
    if (!ocupantes.isEmpty()) {
        QStringList linhas;
        for (const SerieAgendamento::Ocupante& o : ocupantes)
            linhas << diaEHora(o.data, o.inicio) + QStringLiteral(": ") + o.descricao;
        MessageService::show(mensagem,
                             QStringLiteral("%1 já tem agendamento nestes horários:\n\n%2\n\nNenhum agendamento da série "
                                            "foi alterado. Escolha outro dia ou horário.")
                                 .arg(m_agendados->text(QStringLiteral("PROFISSIONAL_NOME")).trimmed(),
                                      linhas.join(QLatin1Char('\n'))),
                             QMessageBox::Warning);
        ed_inicio->setFocus();
        throw SilentAbort{};
    }
    // All occurrences are changed under one TransactionGuard and committed together.
    try {
        TransactionGuard transacao(ConnectionNames::Banco);
        SerieAgendamento::alterar(ConnectionNames::Banco, serie, alteracao);
        transacao.commit();
    } catch (const DatabaseError& erro) {
        // Only concurrency errors and unique violations are reported here; any other database
        // error propagates to the caller.
        if (!erro.isConcurrency() && erro.kind() != DatabaseErrorKind::UniqueViolation)
            throw;
        // Another workstation changed the series meanwhile: the book shows what it stored.
        MessageService::show(mensagem,
                             erro.isConcurrency()
                                 ? QStringLiteral("Um agendamento desta série foi alterado em outra estação; nenhum "
                                                  "agendamento foi alterado.")
                                 : QStringLiteral("Um destes horários acabou de ser agendado em outra estação; nenhum "
                                                  "agendamento foi alterado."),
                             QMessageBox::Warning);
        m_agendados->cancel();
        reject();
        return;
    }
    // Written by the series' own statements: the book reads them again.
    m_agendados->cancel();
    accept();
}

// The repetition dialog starts from the row's date and the current rule; cancelling keeps the rule
// as it was.
void TformAgendaSalaoNovo::repetir()
{
    TformAgendaRepetir dialogo(m_agendados->value(QStringLiteral("HAGE_DATA")).toDate(), regra, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    regra = dialogo.regra();
    mostrarRegra();
}

// An empty description (no rule) clears and hides the label.
void TformAgendaSalaoNovo::mostrarRegra()
{
    const QString texto = RepeticaoAgendamento::descricao(regra);
    lbRepeticao->setText(texto.isEmpty() ? QString() : QStringLiteral("Repete ") + texto + QLatin1Char('.'));
    lbRepeticao->setVisible(!texto.isEmpty());
}

// The rule's dates, computed from the row's date, are split into free and occupied by the
// professional's existing bookings at the same start. If any are occupied, the user is asked
// whether to book only the free ones, or only the row's own day when none is free; No aborts with
// SilentAbort. Otherwise the row is posted and the free dates written in one transaction.
void TformAgendaSalaoNovo::gravarComRepeticao()
{
    RepeticaoAgendamento::Modelo modelo;
    modelo.profissional = m_agendados->value(QStringLiteral("HAG_PROFISSIONAL")).toInt();
    modelo.inicio = m_agendados->value(QStringLiteral("HAGE_INICIO")).toTime();
    modelo.fim = m_agendados->value(QStringLiteral("HAGE_FIM")).toTime();
    modelo.cliente = m_agendados->value(QStringLiteral("HAGE_CLIENTE"));
    modelo.descricao = m_agendados->text(QStringLiteral("HAGE_DESCRICAO"));
    const QList<QDate> dias = RepeticaoAgendamento::datas(m_agendados->value(QStringLiteral("HAGE_DATA")).toDate(), regra);
    const auto divisao = RepeticaoAgendamento::dividir(
        dias, RepeticaoAgendamento::ocupadas(ConnectionNames::Banco, modelo.profissional, modelo.inicio, dias));
    if (!divisao.ocupadas.isEmpty()) {
        // Portuguese (Brazil) locale, so the weekday names in the list are written in Portuguese.
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        QStringList linhas;
        for (const QDate& dia : divisao.ocupadas)
            linhas << brasil.toString(dia, QStringLiteral("dd/MM/yyyy (dddd)"));
        const QString pergunta = divisao.livres.isEmpty()
            ? QStringLiteral("Agendar somente o dia %1?").arg(
                  m_agendados->value(QStringLiteral("HAGE_DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy")))
            : QStringLiteral("Agendar os outros %1 dia(s), que estão livres?").arg(divisao.livres.size());
        const QString texto = QStringLiteral("%1 já tem agendamento às %2 nestes dias:\n\n%3\n\n%4")
                                  .arg(m_agendados->text(QStringLiteral("PROFISSIONAL_NOME")).trimmed(),
                                       modelo.inicio.toString(QStringLiteral("HH:mm")), linhas.join(QLatin1Char('\n')), pergunta);
        if (MessageService::show(mensagem, texto, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
            != QMessageBox::Yes)
            throw SilentAbort{};
    }
    // The post must come first: its HAGE_CODIGO becomes the origin of the copies. If writing the
    // copies fails, the error reaches bntConfirmarClick, which cancels and rejects.
    TransactionGuard transacao(ConnectionNames::Banco);
    m_agendados->post();
    modelo.origem = m_agendados->value(QStringLiteral("HAGE_CODIGO")).toInt();
    const int daSerie = m_agendados->value(QStringLiteral("HAGE_SERIE")).toInt();
    // A booking already in a series keeps that series number; otherwise its own code starts the
    // series.
    modelo.serie = daSerie > 0 ? daSerie : modelo.origem;
    RepeticaoAgendamento::gravar(ConnectionNames::Banco, modelo, divisao.livres);
    transacao.commit();
    // The count adds 1 for the posted booking itself; example: 3 free dates report 4 bookings.
    funcaoExibirNotificacao(nullptr, QStringLiteral("success"), QStringLiteral("Agendamento repetido"),
                            QStringLiteral("%1 agendamento(s) gravado(s).").arg(divisao.livres.size() + 1));
}
