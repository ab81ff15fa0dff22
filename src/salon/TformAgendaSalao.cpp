/*
 * Shows a salon's book for one professional and one day. The slots are listed in time order with
 * the booking at each, coloured by status, and a pop-up menu plus buttons create, edit, confirm,
 * remove, remind and start attendance. Two datasets work together. qHorariosAgendados holds that
 * day's bookings for the professional, and qHorarios holds the slots plus the off-grid bookings,
 * pulling booking fields from the first through lookups keyed by time. After each action,
 * `atualizar` re-reads both and returns the current row to its time, and `prepararMenu` offers
 * only what that row allows. Changes to a repeated booking can take the rest of its series through
 * SerieAgendamento.
 */
#include "TformAgendaSalao.h"

#include "AberturaAtendimento.h"
#include "Acao.h"
#include "AparenciaCaixa.h"
#include "ControlesAtendimento.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "DatasetModel.h"
#include "EventosControles.h"
#include "CalendarioAcessivel.h"
#include "InputStyle.h"
#include "LembreteWhatsApp.h"
#include "MessageService.h"
#include "PesquisaSelecao.h"
#include "TformAtendimentoSalao.h"
#include "QueryFunctions.h"
#include "RelatoriosCadastros.h"
#include "TformAgendaSalaoNovo.h"
#include "TformBanco.h"
#include "TformHorariosConfig.h"
#include "TformLembretesAmanha.h"
#include "TransactionGuard.h"
#include "VinculoGrade.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

// atualizar compares the dataset's SQL with this text to decide between a refresh and a full
// reopen.
const QString sqlAgendados = QStringLiteral(
    "SELECT * FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_DATA = :data AND HAG_PROFISSIONAL = :profissional");

QLocale portugues()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// The slots, and the bookings of the day whose start is no slot (typed by hand, or left by a
// new slot grid) as rows of their own at their real time: a stored booking is always shown.
const QString sqlHorarios = QStringLiteral(
    "SELECT HOR_CODIGO, HOR_HORA, HOR_STATUS FROM \"HORARIOS_CONFIG\" UNION ALL "
    "SELECT CAST(NULL AS INTEGER), A.HAGE_INICIO, CAST(NULL AS INTEGER) FROM \"HORARIOS_AGENDADOS\" A "
    "WHERE A.HAGE_DATA = :data AND A.HAG_PROFISSIONAL = :profissional "
    "AND NOT EXISTS (SELECT 1 FROM \"HORARIOS_CONFIG\" C WHERE C.HOR_HORA = A.HAGE_INICIO) ORDER BY 2");

// Row colours (0x00BBGGRR) of the slot grid, with the names the legend gives them: a free slot,
// then booking states 1 to 4 (above 4 as 4).
struct CorEstado {
    const char* nome;
    quint32 cor;
};
// Entry 0 is the free slot, and entries 1 to 4 are indexed by the booking status.
constexpr std::array<CorEstado, 5> CoresEstados{{{"Livre", 0xB9E7FF},
                                                 {"Marcado", 0xFABEEB},
                                                 {"Confirmado", 0xFD8980},
                                                 {"Em atendimento", 0xD5FFD5},
                                                 {"Finalizado", 0xC0C0C0}}};

// When no booking starts at the slot's time, the lookup gives no professional and the row is free.
// Examples: status 2 gives the "Confirmado" colour, status 7 gives "Finalizado", and a booked row
// with status 0 or null gives 0.
quint32 corDoHorario(const Dataset& horarios, int linha)
{
    if (horarios.valueAt(linha, horarios.fieldIndex(QStringLiteral("HAG_PROFISSIONAL"))).toInt() == 0)
        return CoresEstados[0].cor;
    const int status = horarios.valueAt(linha, horarios.fieldIndex(QStringLiteral("HAGE_STATUS"))).toInt();
    if (status <= 0)
        return 0;
    return CoresEstados[std::min(status, 4)].cor;
}

// "Só este" or "Este e os seguintes" for `acao` on an occurrence of a series.
enum class Alcance { SoEste, EsteEOsSeguintes };

// The caller passes `seguintes` as the series size minus one, so a series of 4 reads "há mais 3".
// Any answer other than the two choices, Cancel included, throws SilentAbort, and the action stops
// before anything changes.
Alcance perguntarAlcance(const QString& acao, int seguintes)
{
    MessageRequest pergunta;
    pergunta.title = ControlesAtendimento::tituloMensagem();
    pergunta.text = QStringLiteral("Este agendamento se repete: há mais %1 depois dele na série.\n\n%2 só este agendamento "
                                   "ou este e os seguintes?")
                        .arg(seguintes)
                        .arg(acao);
    pergunta.icon = QMessageBox::Question;
    pergunta.buttons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel;
    pergunta.defaultButton = QMessageBox::Yes;
    pergunta.buttonTexts = {{QMessageBox::Yes, QStringLiteral("Só este")},
                            {QMessageBox::YesToAll, QStringLiteral("Este e os seguintes")},
                            {QMessageBox::Cancel, QStringLiteral("Cancelar")}};
    const QMessageBox::StandardButton resposta = MessageService::show(pergunta);
    if (resposta == QMessageBox::YesToAll)
        return Alcance::EsteEOsSeguintes;
    if (resposta == QMessageBox::Yes)
        return Alcance::SoEste;
    throw SilentAbort{};
}

// The series is changed whole or not at all: occurrences in or past their attendance are never
// changed, so their presence refuses the action.
void recusarAtendidas(const QList<SerieAgendamento::Ocorrencia>& serie, const QString& acao)
{
    const QList<SerieAgendamento::Ocorrencia> atendidas = SerieAgendamento::atendidas(serie);
    if (atendidas.isEmpty())
        return;
    QStringList dias;
    for (const SerieAgendamento::Ocorrencia& o : atendidas)
        dias << o.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") + o.inicio.toString(QStringLiteral("HH:mm"));
    // `acao` is a participle that the message pluralizes with an "s", so "removido" reads "não
    // podem ser removidos".
    MessageService::show(ControlesAtendimento::tituloMensagem(),
                         QStringLiteral("Estes agendamentos da série já foram atendidos e não podem ser %1s:\n\n%2\n\n"
                                        "Nenhum agendamento foi %1.")
                             .arg(acao, dias.join(QLatin1Char('\n'))),
                         QMessageBox::Warning);
    throw SilentAbort{};
}

// A field of the booking that starts at the slot's time, read through the bookings' index.
LookupField daReserva(Dataset* agendados, const char* nome, const char* rotulo, FieldKind tipo, int tamanho = 0)
{
    // The slot's HOR_HORA is matched against HAGE_INICIO among the loaded bookings, and the field
    // of the same name is returned. Those bookings are only the selected day's for the selected
    // professional, so a match is that booking.
    LookupField l;
    l.name = QString::fromLatin1(nome);
    l.label = QString::fromUtf8(rotulo);
    l.kind = tipo;
    l.size = tamanho;
    l.keyField = QStringLiteral("HOR_HORA");
    l.lookupDataset = agendados;
    l.lookupKey = QStringLiteral("HAGE_INICIO");
    l.resultField = l.name;
    return l;
}

}  // namespace

// The professional names are opened first because the bookings' definition takes them.
TformAgendaSalao::TformAgendaSalao(QWidget* parent, std::function<void()> abrirListaAtendimentos)
    : JanelaCaixa(parent), m_abrirListaAtendimentos(std::move(abrirListaAtendimentos))
{
    setObjectName(QStringLiteral("formAgendaSalao"));
    setWindowTitle(QStringLiteral(".:: Agendamento de Clientes ::."));

    m_funcionarios = DefinicaoDataset::nomesFuncionarios(this);
    qHorariosAgendados = DefinicaoDataset::horariosAgendados(this, m_funcionarios);
    qHorariosAgendados->setPacketRecords(0);

    qHorarios = new Dataset(QStringLiteral("qHorarios"), this);
    qHorarios->setConnectionName(ConnectionNames::Banco);
    // Slots in time order whatever order the settings window stored them in.
    qHorarios->setDesignSql(sqlHorarios);
    qHorarios->setPacketRecords(0);
    qHorarios->setReadOnly(true);
    // The off-grid rows from sqlHorarios carry the booking's own start as HOR_HORA, so they look
    // up their own booking. HAG_PROFISSIONAL tells booked rows from free ones, and HAGE_CODIGO
    // finds the booking and its series.
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAG_PROFISSIONAL", "Profissional", FieldKind::Integer));
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAGE_DATA", "Data", FieldKind::Date));
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAGE_CLIENTE", "Cliente", FieldKind::Integer));
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAGE_DESCRICAO", "Nome do Cliente", FieldKind::Text, 255));
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAGE_STATUS", "Confirmado", FieldKind::Integer));
    qHorarios->addLookupField(daReserva(qHorariosAgendados, "HAGE_CODIGO", "HAGE_CODIGO", FieldKind::Integer));

    // The widgets must exist before ligarEventos connects them.
    montarTela();
    ligarEventos();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

void TformAgendaSalao::montarTela()
{
    resize(860, 600);
    auto* raiz = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    meio->addLayout(montarDia());
    meio->addLayout(montarHorarios(), 1);
    raiz->addLayout(montarBotoes());
    montarMenu();

    // The calendar and grid stay hidden until mudarProfissional finds exactly one professional.
    Calendario->hide();
    ExibeDados->hide();
}

// The professional and the day chosen on the calendar.
QLayout* TformAgendaSalao::montarDia()
{
    auto* esquerda = new QVBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Profissional:"), this);
    esquerda->addWidget(rotulo);
    ed_profissional = new QComboBox(this);
    ed_profissional->setObjectName(QStringLiteral("ed_profissional"));
    ed_profissional->setMinimumWidth(240);
    InputStyle::ligarRotulo(rotulo, ed_profissional);
    imgPesquisarProfissional = new QToolButton(this);
    imgPesquisarProfissional->setObjectName(QStringLiteral("imgPesquisarProfissional"));
    imgPesquisarProfissional->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imgPesquisarProfissional->setToolTip(QStringLiteral("Pesquisar profissional"));
    imgPesquisarProfissional->setAccessibleName(QStringLiteral("Pesquisar profissional"));
    // Reached with Tab right after the list, Space opens the search.
    imgPesquisarProfissional->setFocusPolicy(Qt::TabFocus);
    auto* linhaProfissional = new QHBoxLayout;
    linhaProfissional->setSpacing(2);
    linhaProfissional->addWidget(ed_profissional, 1);
    linhaProfissional->addWidget(imgPesquisarProfissional);
    esquerda->addLayout(linhaProfissional);

    lbDica = new QLabel(QStringLiteral("Para começar selecione um funcionário.."), this);
    lbDica->setObjectName(QStringLiteral("lbDica"));
    lbDica->setStyleSheet(QStringLiteral("color: gray;"));
    esquerda->addWidget(lbDica);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario->setLocale(portugues());
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendario->setGridVisible(true);
    nomearCalendario(Calendario, QStringLiteral("Dia da agenda"));
    esquerda->addWidget(Calendario);
    lb_data_extenso = new QLabel(this);
    lb_data_extenso->setObjectName(QStringLiteral("lb_data_extenso"));
    QFont destaque = lb_data_extenso->font();
    destaque.setBold(true);
    lb_data_extenso->setFont(destaque);
    lb_data_extenso->setWordWrap(true);
    esquerda->addWidget(lb_data_extenso);
    esquerda->addStretch(1);
    return esquerda;
}

// The day's times, or the notice that the book has none yet, and the colour legend.
QLayout* TformAgendaSalao::montarHorarios()
{
    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Horários do dia"));
    auto* modelo = new DatasetModel(qHorarios, ExibeDados);
    modelo->setColumns({QStringLiteral("HOR_HORA"), QStringLiteral("HAGE_DESCRICAO")});
    vincularGrade(ExibeDados, modelo);
    // Each row is painted with corDoHorario from its lookup values.
    AparenciaCaixa::colorirLinhas(ExibeDados, corDoHorario);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The menu is opened by the handler in ligarEventos, which first moves to the row clicked.
    ExibeDados->setContextMenuPolicy(Qt::CustomContextMenu);
    ExibeDados->setWordWrap(false);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ExibeDados->verticalHeader()->setDefaultSectionSize(ExibeDados->fontMetrics().height() + 6);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    ExibeDados->setColumnWidth(0, 70);
    auto* direita = new QVBoxLayout;
    auto* quadroAviso = new QFrame(this);
    quadroAviso->setObjectName(QStringLiteral("painelSemHorarios"));
    quadroAviso->setFrameStyle(QFrame::StyledPanel);
    painelSemHorarios = quadroAviso;
    auto* aviso = new QVBoxLayout(painelSemHorarios);
    auto* textoAviso = new QLabel(QStringLiteral("A agenda ainda não tem horários de atendimento. Defina o horário de "
                                                 "abertura, de fechamento e o intervalo entre os atendimentos."),
                                  painelSemHorarios);
    textoAviso->setObjectName(QStringLiteral("lbSemHorarios"));
    textoAviso->setWordWrap(true);
    aviso->addWidget(textoAviso);
    btnHorarios = new QPushButton(QStringLiteral("Horários de atendimento"), painelSemHorarios);
    btnHorarios->setObjectName(QStringLiteral("btnHorarios"));
    aviso->addWidget(btnHorarios, 0, Qt::AlignLeft);
    // The notice is shown by mostrarAvisoSemHorarios when the day has no slots at all.
    painelSemHorarios->hide();
    direita->addWidget(painelSemHorarios);
    direita->addWidget(ExibeDados, 1);
    direita->addWidget(montarLegenda());
    return direita;
}

QLayout* TformAgendaSalao::montarBotoes()
{
    auto* botoes = new QHBoxLayout;
    btnFechar = botao(botoes, "btnFechar", QStringLiteral("Fechar Janela"));
    botoes->addStretch(1);
    // The grid's pop-up choices most used also have a button (and Alt key) of their own.
    btnNovoAgendamento = botao(botoes, "btnNovoAgendamento", QStringLiteral("&Novo Agendamento..."));
    btnIniciarAtendimento = botao(botoes, "btnIniciarAtendimento", QStringLiteral("&Iniciar Atendimento..."));
    btnLembretes = botao(botoes, "btnLembretes", QStringLiteral("Lembretes de Amanhã..."));
    btnRelatorio = botao(botoes, "btnRelatorio", QStringLiteral("Relatório"));
    btnAtendimento = botao(botoes, "btnAtendimento", QStringLiteral("Atendimento"));
    return botoes;
}

void TformAgendaSalao::montarMenu()
{
    PopAgenda = new QMenu(this);
    PopAgenda->setObjectName(QStringLiteral("PopAgenda"));
    // Every menu action runs its member function through emAcao. Their visibility is set later by
    // prepararMenu.
    const auto item = [this](const char* nome, const QString& texto, void (TformAgendaSalao::*acao)()) {
        QAction* a = PopAgenda->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, emAcao([this, acao] { (this->*acao)(); }));
        return a;
    };
    mnConfirmado = item("mnConfirmado", QStringLiteral("Marcar como Confirmado..."), &TformAgendaSalao::marcarConfirmado);
    mnIniciarAtendimento = item("mnIniciarAtendimento", QStringLiteral("Iniciar Atendimento..."),
                                &TformAgendaSalao::iniciarAtendimento);
    PopAgenda->addSeparator();
    mnNovo = item("mnNovo", QStringLiteral("Novo..."), &TformAgendaSalao::novo);
    mnEditar = item("mnEditar", QStringLiteral("Editar..."), &TformAgendaSalao::editar);
    mnRemover = item("mnRemover", QStringLiteral("Remover..."), &TformAgendaSalao::remover);
    PopAgenda->addSeparator();
    mnLembreteWhatsApp = item("mnLembreteWhatsApp", QStringLiteral("Enviar lembrete por WhatsApp..."),
                              &TformAgendaSalao::enviarLembrete);
}

// Each entry of CoresEstados gets a swatch and its name. Spaces are removed for the object names,
// so "Em atendimento" becomes "corLegendaEmatendimento".
QWidget* TformAgendaSalao::montarLegenda()
{
    legendaCores = new QWidget(this);
    legendaCores->setObjectName(QStringLiteral("legendaCores"));
    legendaCores->setAccessibleName(QStringLiteral("Legenda das cores da agenda"));
    auto* linha = new QHBoxLayout(legendaCores);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(4);
    const int lado = fontMetrics().height();
    for (const CorEstado& estado : CoresEstados) {
        const QString nome = QString::fromUtf8(estado.nome);
        auto* amostra = new QLabel(legendaCores);
        amostra->setObjectName(QStringLiteral("corLegenda") + QString(nome).remove(QLatin1Char(' ')));
        amostra->setFixedSize(lado, lado);
        amostra->setFrameStyle(QFrame::Box | QFrame::Plain);
        amostra->setAutoFillBackground(true);
        QPalette paleta = amostra->palette();
        // The colours are stored as 0x00BBGGRR, which corBGR turns into a QColor.
        paleta.setColor(QPalette::Window, AparenciaCaixa::corBGR(estado.cor));
        amostra->setPalette(paleta);
        amostra->setAccessibleName(QStringLiteral("Cor da linha: ") + nome);
        auto* texto = new QLabel(nome, legendaCores);
        texto->setObjectName(QStringLiteral("lbLegenda") + QString(nome).remove(QLatin1Char(' ')));
        linha->addWidget(amostra);
        linha->addWidget(texto);
        linha->addSpacing(8);
    }
    linha->addStretch(1);
    // The legend is shown together with the grid by mudarProfissional.
    legendaCores->hide();
    return legendaCores;
}

void TformAgendaSalao::ligarEventos()
{
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRelatorio, &QPushButton::clicked, this, emAcao([this] { relatorio(); }));
    connect(btnLembretes, &QPushButton::clicked, this, emAcao([this] {
        TformLembretesAmanha lembretes(this);
        lembretes.exec();
        // Reminders may change the day's bookings, so the book is re-read after the dialog closes.
        atualizar();
    }));
    connect(btnAtendimento, &QPushButton::clicked, this, emAcao([this] { atendimento(); }));
    connect(btnNovoAgendamento, &QPushButton::clicked, this, emAcao([this] { novo(); }));
    connect(btnIniciarAtendimento, &QPushButton::clicked, this, emAcao([this] { iniciarAtendimento(); }));
    connect(qHorarios, &Dataset::currentRowChanged, this, [this] { prepararMenu(); });
    connect(btnHorarios, &QPushButton::clicked, this, emAcao([this] { configurarHorarios(); }));
    connect(imgPesquisarProfissional, &QToolButton::clicked, this, emAcao([this] { pesquisarProfissional(); }));
    connect(ed_profissional, &QComboBox::currentIndexChanged, this, emAcao([this] { mudarProfissional(); }));
    // Before aoMostrar sets m_pronta, a date change loads nothing.
    connect(Calendario, &QCalendarWidget::selectionChanged, this, emAcao([this] {
                if (m_pronta)
                    atualizar();
            }));
    connect(ExibeDados, &QTableView::doubleClicked, this, emAcao([this] { duploClique(); }));
    // A right-click outside every row does nothing. Otherwise the clicked row becomes current
    // first, so the menu and its actions apply to it.
    connect(ExibeDados, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        const QModelIndex indice = ExibeDados->indexAt(ponto);
        if (!indice.isValid())
            return;
        ExibeDados->setCurrentIndex(indice);
        Acao::executar([this] { prepararMenu(); });
        PopAgenda->popup(ExibeDados->viewport()->mapToGlobal(ponto));
    });
}

void TformAgendaSalao::aoMostrar()
{
    if (!formBanco)
        throw std::runtime_error("O banco de dados não foi aberto.");
    {
        // The blocker keeps setSelectedDate from running atualizar on a later showing, when
        // m_pronta is already true, before the slots are read again below.
        const QSignalBlocker bloqueio(Calendario);
        Calendario->setSelectedDate(QDate::currentDate());
    }
    // The slots must be read before the notice checks them.
    lerHorarios();
    mostrarAvisoSemHorarios();
    // The list is reopened so professionals added elsewhere since the last showing appear.
    m_funcionarios->close();
    m_funcionarios->open();
    m_pronta = true;
    preencherProfissionais();
}

// The first item is always empty. Index 1, the first professional, is chosen when there is one.
// The signals are blocked and mudarProfissional is called directly, so it runs exactly once, even
// when the index did not change.
void TformAgendaSalao::preencherProfissionais()
{
    const Dataset& funcionarios = *m_funcionarios;
    QStringList nomes{QString()};
    const int campo = funcionarios.fieldIndex(QStringLiteral("FUN_NOME"));
    for (int linha = 0, total = funcionarios.recordCount(); linha < total; ++linha)
        nomes << funcionarios.valueAt(linha, campo).toString();
    {
        const QSignalBlocker bloqueio(ed_profissional);
        ed_profissional->clear();
        ed_profissional->addItems(nomes);
        ed_profissional->setCurrentIndex(nomes.size() > 1 ? 1 : 0);
    }
    mudarProfissional();
}

QDate TformAgendaSalao::dataSelecionada() const
{
    return Calendario->selectedDate();
}

void TformAgendaSalao::selecionarData(const QDate& data)
{
    Calendario->setSelectedDate(data);
}

// The code is found by name. Exactly one match gives its code. Zero matches, which includes the
// empty item, give code 0 and hide the book. More than one match gives 0 and a warning while the
// visibility stays as it was. The day is re-read in every case.
void TformAgendaSalao::mudarProfissional()
{
    Dataset& consulta = *formBanco->qExecuta3;
    reabrirConsulta(consulta, QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = :nome"),
                    {{QStringLiteral("nome"), ed_profissional->currentText()}});
    const int encontrados = consulta.recordCount();
    profissional_codigo = encontrados == 1 ? consulta.value(QStringLiteral("FUN_CODIGO")).toInt() : 0;
    consulta.close();
    if (encontrados <= 1) {
        const bool mostrar = encontrados == 1;
        lbDica->setVisible(!mostrar);
        Calendario->setVisible(mostrar);
        ExibeDados->setVisible(mostrar);
        legendaCores->setVisible(mostrar);
    }
    if (encontrados > 1)
        MessageService::show(ControlesAtendimento::tituloMensagem(),
                             QStringLiteral("Foi encontrado dois funcionários com o mesmo nome. Corrija isso por favor!"),
                             QMessageBox::Warning);
    atualizar();
}

// The chosen name goes into the empty first item, so a professional not in the list can still be
// selected. A cancelled search changes nothing.
void TformAgendaSalao::pesquisarProfissional()
{
    const std::optional<EscolhaPesquisa> profissional =
        PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Funcionarios);
    if (!profissional)
        return;
    const QString nome = profissional->texto(QStringLiteral("FUN_NOME"));
    {
        const QSignalBlocker bloqueio(ed_profissional);
        ed_profissional->setItemText(0, nome);
        ed_profissional->setCurrentIndex(0);
    }
    mudarProfissional();
    // The search may have added or renamed one; the bookings' names follow the list by themselves.
    m_funcionarios->close();
    m_funcionarios->open();
}

// A pending insert or edit is cancelled before the parameters change under it.
void TformAgendaSalao::atualizar()
{
    const QDate data = dataSelecionada();
    lb_data_extenso->setText(portugues().toString(data, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy")));
    if (qHorariosAgendados->state() == Dataset::State::Insert || qHorariosAgendados->state() == Dataset::State::Edit)
        qHorariosAgendados->cancel();
    // Only the parameters change: one read and one reset of the grid.
    qHorariosAgendados->setParam(QStringLiteral("data"), data);
    qHorariosAgendados->setParam(QStringLiteral("profissional"), profissional_codigo);
    // The first time, or whenever the dataset holds other SQL, it is reopened with the text of
    // sqlAgendados.
    if (qHorariosAgendados->isActive() && qHorariosAgendados->sql() == sqlAgendados)
        qHorariosAgendados->refresh();
    else
        reabrirConsulta(*qHorariosAgendados, sqlAgendados, qHorariosAgendados->params());
    // The slots show the new bookings through their lookups; those at no slot's time come as
    // rows of their own. The current row stays on its time.
    const QVariant hora = qHorarios->isActive() && qHorarios->recNo() >= 0 ? qHorarios->value(QStringLiteral("HOR_HORA"))
                                                                            : QVariant();
    lerHorarios();
    if (const int linha = hora.isNull() ? -1 : qHorarios->findRow(QStringLiteral("HOR_HORA"), hora); linha >= 0)
        qHorarios->setRecNo(linha);
    prepararMenu();
}

// Both parts of sqlHorarios take these parameters. An open dataset is refreshed and a closed one
// is opened.
void TformAgendaSalao::lerHorarios()
{
    qHorarios->setParam(QStringLiteral("data"), dataSelecionada());
    qHorarios->setParam(QStringLiteral("profissional"), profissional_codigo);
    if (qHorarios->isActive())
        qHorarios->refresh();
    else
        qHorarios->open();
}

// A lookup with no professional means no booking starts at the slot's time.
bool TformAgendaSalao::horarioLivre() const
{
    return qHorarios->isActive() && qHorarios->recNo() >= 0
           && qHorarios->value(QStringLiteral("HAG_PROFISSIONAL")).toInt() == 0;
}

// Moves qHorariosAgendados to the current row's booking by its code, so edit() and setValue() act
// on that record. Returns false on a free slot, with no current row, or when the booking is not
// among those loaded.
bool TformAgendaSalao::localizarAgendamento()
{
    if (!qHorarios->isActive() || qHorarios->recNo() < 0 || horarioLivre())
        return false;
    const int linha = qHorariosAgendados->findRow(QStringLiteral("HAGE_CODIGO"), qHorarios->value(QStringLiteral("HAGE_CODIGO")));
    if (linha < 0)
        return false;
    qHorariosAgendados->setRecNo(linha);
    return true;
}

// If no row has that time, the current row stays wherever atualizar left it.
void TformAgendaSalao::atualizarEm(const QVariant& inicio)
{
    atualizar();
    const int linha = qHorarios->findRow(QStringLiteral("HOR_HORA"), inicio);
    if (linha >= 0)
        qHorarios->setRecNo(linha);
}

void TformAgendaSalao::mostrarDialogo(const QList<SerieAgendamento::Ocorrencia>& serie)
{
    {
        TformAgendaSalaoNovo dialogo(qHorariosAgendados, this);
        dialogo.serie = serie;
        dialogo.exec();
    }
    // A change the dialog left unsaved, for instance after Cancel, is discarded here.
    if (qHorariosAgendados->state() == Dataset::State::Insert || qHorariosAgendados->state() == Dataset::State::Edit)
        qHorariosAgendados->cancel();
}

// Works only on a free slot with a professional chosen. It appends a record filled with the
// professional, the day and the slot's start, with the end 30 minutes later (14:00 gives 14:30),
// and the dialog completes it.
void TformAgendaSalao::novo()
{
    if (profissional_codigo == 0 || !horarioLivre())
        return;
    const QTime inicio = qHorarios->value(QStringLiteral("HOR_HORA")).toTime();
    qHorariosAgendados->append();
    qHorariosAgendados->setValue(QStringLiteral("HAG_PROFISSIONAL"), profissional_codigo);
    qHorariosAgendados->setValue(QStringLiteral("HAGE_DATA"), dataSelecionada());
    qHorariosAgendados->setValue(QStringLiteral("HAGE_INICIO"), inicio);
    qHorariosAgendados->setValue(QStringLiteral("HAGE_FIM"), inicio.addSecs(30 * 60));
    mostrarDialogo();
    atualizarEm(inicio);
}

// An empty list means "this booking alone". That happens when the booking has no later
// occurrences, is gone, or the user answers "Só este". For the whole series, any attended
// occurrence stops the action here.
QList<SerieAgendamento::Ocorrencia> TformAgendaSalao::serieEscolhida(const QString& acao, const QString& participio)
{
    QList<SerieAgendamento::Ocorrencia> serie =
        SerieAgendamento::desta(ConnectionNames::Banco, qHorarios->value(QStringLiteral("HAGE_CODIGO")).toInt());
    if (serie.size() < 2 || perguntarAlcance(acao, int(serie.size()) - 1) == Alcance::SoEste)
        return {};
    recusarAtendidas(serie, participio);
    return serie;
}

void TformAgendaSalao::editar()
{
    if (!localizarAgendamento())
        return;
    const QVariant inicio = qHorarios->value(QStringLiteral("HOR_HORA"));
    const QVariant codigo = qHorarios->value(QStringLiteral("HAGE_CODIGO"));
    // The series is chosen before edit(), so a cancelled question or a refusal leaves the dataset
    // untouched.
    const QList<SerieAgendamento::Ocorrencia> serie = serieEscolhida(QStringLiteral("Alterar"), QStringLiteral("alterado"));
    qHorariosAgendados->edit();
    mostrarDialogo(serie);
    // The row first goes back to the old time. If the booking moved to another day, its code is
    // not found and the row stays there.
    atualizarEm(inicio);
    // Moved to another time of the day: the book follows the booking.
    if (const int linha = qHorarios->findRow(QStringLiteral("HAGE_CODIGO"), codigo); linha >= 0)
        qHorarios->setRecNo(linha);
}

void TformAgendaSalao::marcarConfirmado()
{
    if (!localizarAgendamento())
        return;
    const QVariant inicio = qHorarios->value(QStringLiteral("HOR_HORA"));
    qHorariosAgendados->edit();
    // Status 2 is "Confirmado" in CoresEstados. The menu offers this action only at status 1.
    qHorariosAgendados->setValue(QStringLiteral("HAGE_STATUS"), 2);
    try {
        qHorariosAgendados->post();
    } catch (const DatabaseError&) {
        // Changed or removed at another workstation: show what is stored now, then the refusal.
        qHorariosAgendados->cancel();
        atualizar();
        // The error is rethrown to the caller after the grid has been re-read.
        throw;
    }
    atualizarEm(inicio);
}

void TformAgendaSalao::enviarLembrete()
{
    if (horarioLivre() || qHorarios->recNo() < 0)
        return;
    LembreteWhatsApp::enviar(this, qHorarios->value(QStringLiteral("HAGE_CODIGO")).toInt());
}

void TformAgendaSalao::remover()
{
    if (horarioLivre() || qHorarios->recNo() < 0)
        return;
    const QVariant inicio = qHorarios->value(QStringLiteral("HOR_HORA"));
    const QList<SerieAgendamento::Ocorrencia> serie = serieEscolhida(QStringLiteral("Remover"), QStringLiteral("removido"));
    if (!serie.isEmpty()) {
        removerSerie(serie);
        atualizarEm(inicio);
        return;
    }
    // Unlike the series path, the single booking is deleted by its code alone.
    Dataset& executa = *formBanco->qExecuta3;
    executa.close();
    executa.clearParams();
    executa.setSql(QStringLiteral("DELETE FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_CODIGO = :codigo"));
    executa.setParam(QStringLiteral("codigo"), qHorarios->value(QStringLiteral("HAGE_CODIGO")));
    executa.execSql();
    atualizarEm(inicio);
}

// The commit is reached only when every occurrence was deleted. Only a concurrency error is
// answered with the warning, and any other error propagates.
void TformAgendaSalao::removerSerie(const QList<SerieAgendamento::Ocorrencia>& serie)
{
    try {
        TransactionGuard transacao(ConnectionNames::Banco);
        SerieAgendamento::remover(ConnectionNames::Banco, serie);
        transacao.commit();
    } catch (const DatabaseError& erro) {
        if (!erro.isConcurrency())
            throw;
        MessageService::show(ControlesAtendimento::tituloMensagem(),
                             QStringLiteral("Um agendamento desta série foi alterado em outra estação; nenhum agendamento "
                                            "foi removido."),
                             QMessageBox::Warning);
    }
}

void TformAgendaSalao::iniciarAtendimento()
{
    if (horarioLivre() || qHorarios->recNo() < 0)
        return;
    const QVariant inicio = qHorarios->value(QStringLiteral("HOR_HORA"));
    // The booking's data comes from the row's lookups.
    AberturaAtendimento::Agendamento agendamento;
    agendamento.codigo = qHorarios->value(QStringLiteral("HAGE_CODIGO")).toInt();
    agendamento.cliente = qHorarios->value(QStringLiteral("HAGE_CLIENTE"));
    agendamento.profissional = qHorarios->value(QStringLiteral("HAG_PROFISSIONAL")).toInt();
    agendamento.nome = qHorarios->text(QStringLiteral("HAGE_DESCRICAO"));
    // A finished booking opens its attendance in the details window, never a second finishing.
    AberturaAtendimento::deAgendamento(this, agendamento);
    atualizarEm(inicio);
    // The signal is sent after the book has been re-read.
    emit atendimentoAberto(agendamento.codigo);
}

// A free slot opens a new booking, and a booked one starts its attendance.
void TformAgendaSalao::duploClique()
{
    if (qHorarios->recNo() < 0)
        return;
    if (horarioLivre())
        novo();
    else
        iniciarAtendimento();
}

// With no professional or no current row, every item is hidden and both buttons are disabled. A
// free row offers only "Novo". A booked row offers the rest, with "Confirmado" only at status 1.
void TformAgendaSalao::prepararMenu()
{
    const bool linha = qHorarios->isActive() && qHorarios->recNo() >= 0 && profissional_codigo != 0;
    const bool livre = linha && horarioLivre();
    const bool agendado = linha && !livre;
    mnConfirmado->setVisible(agendado && qHorarios->value(QStringLiteral("HAGE_STATUS")).toInt() == 1);
    mnIniciarAtendimento->setVisible(agendado);
    mnEditar->setVisible(agendado);
    mnRemover->setVisible(agendado);
    mnLembreteWhatsApp->setVisible(agendado);
    mnNovo->setVisible(livre);
    btnNovoAgendamento->setEnabled(livre);
    btnIniciarAtendimento->setEnabled(agendado);
}

// The notice shows when the dataset is open and every row lacks HOR_CODIGO, and that includes an
// empty day. A day whose only row is an off-grid booking at 10:15 still shows it. When the dataset
// is closed, the notice is hidden.
void TformAgendaSalao::mostrarAvisoSemHorarios()
{
    // Bookings at no slot's time are rows too; a slot has its own code.
    bool semHorarios = qHorarios->isActive();
    const int codigo = qHorarios->fieldIndex(QStringLiteral("HOR_CODIGO"));
    for (int linha = 0, total = qHorarios->recordCount(); semHorarios && linha < total; ++linha)
        semHorarios = qHorarios->valueAt(linha, codigo).isNull();
    painelSemHorarios->setVisible(semHorarios);
}

void TformAgendaSalao::configurarHorarios()
{
    {
        TformHorariosConfig horarios(this);
        horarios.exec();
    }
    // The dataset is closed so lerHorarios opens it afresh instead of refreshing it.
    qHorarios->close();
    lerHorarios();
    mostrarAvisoSemHorarios();
    atualizar();
}

void TformAgendaSalao::relatorio()
{
    // A list of the report's own: the bookings other windows read stay as they were.
    const std::unique_ptr<Dataset> lista(DefinicaoDataset::horariosAgendados(nullptr, m_funcionarios));
    // The report covers every professional from today on, ordered by day, professional and start.
    // The dataset is deleted when this method returns.
    reabrirConsulta(*lista,
                    QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_DATA >= CURRENT_DATE "
                                   "ORDER BY HAGE_DATA ASC, HAG_PROFISSIONAL ASC, HAGE_INICIO ASC"));
    mostrarRelatorioSalao(QStringLiteral("relatorios\\AgendamentosLista.fr3"), {{QStringLiteral("HorariosAgendados"), lista.get()}});
}

void TformAgendaSalao::atendimento()
{
    // Without a callback, the list opens as a modal dialog here. Either way, the day is re-read
    // afterwards when a professional is chosen.
    if (m_abrirListaAtendimentos) {
        m_abrirListaAtendimentos();
    } else {
        TformAtendimentoSalao lista(this);
        lista.exec();
    }
    if (profissional_codigo != 0)
        atualizar();
}
