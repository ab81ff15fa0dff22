/*
 * Lists the bookings of one chosen day, starting at tomorrow. Each row shows the client, number,
 * professional, the attendance's services and when a reminder was sent. qLembretes runs Consulta
 * with the date box as :dia. ModeloLembretes colours rows whose HAGE_LEMBRETE is set and turns the
 * number column into the number LembreteWhatsApp picks from mobile and landline, which the
 * BotaoWhatsApp delegate uses. The delegate click, the button and a double click elsewhere in a
 * row all go through enviarLembrete, which rereads the rows and the summary after a send reports
 * success.
 */
#include "TformLembretesAmanha.h"

#include "Acao.h"
#include "BotaoWhatsApp.h"
#include "CaixaData.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "InputStyle.h"
#include "LembreteWhatsApp.h"
#include "QueryFunctions.h"
#include "VinculoGrade.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The role by which the delegate asks a cell for the number to send to.
constexpr int NumeroRole = BotaoWhatsApp::NumeroRole;

const QString CampoNumero = QStringLiteral("CLI_CELULAR");

// HAGE_CODIGO and CLI_TELEFONE are selected but not shown; the model and enviarLembrete read them
// by name.
const QStringList Colunas = {QStringLiteral("HAGE_INICIO"), QStringLiteral("HAGE_DESCRICAO"), CampoNumero,
                             QStringLiteral("FUN_NOME"),    QStringLiteral("SERVICOS_ATENDIMENTO"),
                             QStringLiteral("HAGE_LEMBRETE")};
// The grid's columns are known before the first open: the delegate goes on this one.
const int ColunaNumero = int(Colunas.indexOf(CampoNumero));

// The services are every ASER_NOME, joined with ", " by LIST, from the attendances whose
// ATE_HORARIO is this booking, cast to VARCHAR(2000). The LEFT JOINs keep bookings without a
// client or professional, whose fields come back null. Rows are ordered by time, then
// professional, then code.
const QString Consulta = QStringLiteral(
    "SELECT H.HAGE_CODIGO, H.HAGE_INICIO, H.HAGE_DESCRICAO, C.CLI_CELULAR, C.CLI_TELEFONE, "
    "F.FUN_NOME, CAST((SELECT LIST(S.ASER_NOME, ', ') FROM ATENDIMENTOS A "
    "JOIN ATENDIMENTOS_SERVICOS S ON S.ASER_ATENDIMENTO = A.ATE_CODIGO "
    "WHERE A.ATE_HORARIO = H.HAGE_CODIGO) AS VARCHAR(2000)) AS SERVICOS_ATENDIMENTO, H.HAGE_LEMBRETE "
    "FROM HORARIOS_AGENDADOS H "
    "LEFT JOIN CLIENTES C ON C.CLI_CODIGO = H.HAGE_CLIENTE "
    "LEFT JOIN FUNCIONARIOS F ON F.FUN_CODIGO = H.HAG_PROFISSIONAL "
    "WHERE H.HAGE_DATA = :dia "
    "ORDER BY H.HAGE_INICIO, F.FUN_NOME, H.HAGE_CODIGO");

// Reminded rows are shown in the light green of the program's focused boxes.
QColor corLembrado() { return InputStyle::corFocada(); }

// The grid's rows: the number column shows the phone the reminder goes to and carries its
// WhatsApp number; reminded rows are coloured.
class ModeloLembretes : public DatasetModel {
public:
    using DatasetModel::DatasetModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Applies to every column: a null HAGE_LEMBRETE keeps the default background.
        if (role == Qt::BackgroundRole)
            return valor(index.row(), QStringLiteral("HAGE_LEMBRETE")).isNull() ? QVariant() : QVariant(corLembrado());
        // Other columns, and roles other than display, number and tooltip, are left to the base
        // model.
        if (fieldAt(index.column()) != CampoNumero || (role != Qt::DisplayRole && role != NumeroRole && role != Qt::ToolTipRole))
            return DatasetModel::data(index, role);
        const QString celular = valor(index.row(), CampoNumero).toString().trimmed();
        const QString telefone = valor(index.row(), QStringLiteral("CLI_TELEFONE")).toString().trimmed();
        // Picked from mobile and landline. An empty result gives the "no mobile registered"
        // tooltip.
        const QString numero = LembreteWhatsApp::numeroDoCliente(celular, telefone);
        if (role == NumeroRole)
            return numero;
        if (role == Qt::ToolTipRole)
            return numero.isEmpty() ? QStringLiteral("Este cliente não tem celular cadastrado.")
                                    : QStringLiteral("Enviar lembrete por WhatsApp para +") + numero;
        // The shown text also comes from both fields, which is why the column is labelled "Celular
        // / Telefone".
        return LembreteWhatsApp::telefoneMostrado(celular, telefone);
    }

private:
    // Looks the field up by name on every call, so it works for columns that are not shown.
    QVariant valor(int linha, const QString& campo) const
    {
        return dataset()->valueAt(linha, dataset()->fieldIndex(campo));
    }
};

}  // namespace

TformLembretesAmanha::TformLembretesAmanha(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formLembretesAmanha"));
    setWindowTitle(QStringLiteral(".:: Lembretes de Amanhã ::."));
    resize(900, 520);

    qLembretes = new Dataset(QStringLiteral("qLembretes"), this);
    qLembretes->setConnectionName(ConnectionNames::Banco);
    // The first FROM of the text is the services' subquery: the rows are the bookings.
    qLembretes->setUpdateTable(QStringLiteral("HORARIOS_AGENDADOS"), QStringLiteral("HAGE_CODIGO"));
    // The grid only displays. After a send the rows are reread with refresh.
    qLembretes->setReadOnly(true);
    qLembretes->setSql(Consulta);
    declararCampos();

    ed_data = caixaData(QStringLiteral("ed_data"), this);
    // Set before dateChanged is connected below, so this does not trigger a read; aoMostrar does
    // the first one.
    ed_data->setDate(QDate::currentDate().addDays(1));
    auto* rotuloData = new QLabel(QStringLiteral("Agendamentos do dia:"), this);
    lb_resumo = new QLabel(this);
    lb_resumo->setObjectName(QStringLiteral("lb_resumo"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotuloData);
    topo->addWidget(ed_data);
    topo->addSpacing(16);
    topo->addWidget(lb_resumo, 1);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Clientes de amanhã"));
    m_modelo = new ModeloLembretes(qLembretes, this);
    m_modelo->setColumns(Colunas);
    vincularGrade(ExibeDados, m_modelo);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->setWordWrap(false);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    // The delegate reports the clicked row, and enviarLembrete checks that row's range.
    ExibeDados->setItemDelegateForColumn(ColunaNumero,
                                         new BotaoWhatsApp(ExibeDados, [this](int linha) { enviarLembrete(linha); }));

    auto* botoes = new QHBoxLayout;
    bntFechar = botao(botoes, "bntFechar", QStringLiteral("Fechar Janela [ESC]"));
    botoes->addStretch(1);
    bntEnviarLembrete = botao(botoes, "bntEnviarLembrete", QStringLiteral("Enviar Lembrete por WhatsApp"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(ExibeDados, 1);
    raiz->addLayout(botoes);

    InputStyle::aplicar(this, InputStyle::EscapeFecha);

    connect(ed_data, &QDateEdit::dateChanged, this, Acao::protegido([this](QDate) { atualizar(); }));
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntEnviarLembrete, &QPushButton::clicked, this,
            Acao::protegido([this](bool) { enviarLembrete(ExibeDados->currentIndex().row()); }));
    connect(ExibeDados, &QTableView::doubleClicked, this,
            Acao::protegido([this](const QModelIndex& indice) {
                // On the number the click itself sends.
                if (indice.column() != ColunaNumero)
                    enviarLembrete(indice.row());
            }));
}

void TformLembretesAmanha::declararCampos()
{
    const auto declarar = [this](const char* nome, const char* rotulo, FieldKind tipo, const char* formato = "") {
        FieldInfo campo;
        // A column known to the catalogue starts from its info. Computed columns such as
        // SERVICOS_ATENDIMENTO start from a default FieldInfo. Name, kind, label and format are
        // then forced, and the mask is cleared because nothing is edited.
        if (const ColumnDef* coluna = SchemaCatalogue::findColumn(SchemaDatabase::Main, QString::fromLatin1(nome)))
            campo = FieldInfo::fromColumn(*coluna);
        campo.name = QLatin1String(nome);
        campo.kind = tipo;
        campo.label = QString::fromUtf8(rotulo);
        campo.displayFormat = QString::fromUtf8(formato);
        campo.editMask.clear();
        campo.readOnly = true;
        qLembretes->setFieldInfo(campo);
    };
    declarar("HAGE_INICIO", "Hora", FieldKind::Time, "hh:mm");
    declarar("HAGE_DESCRICAO", "Cliente", FieldKind::Text);
    declarar("CLI_CELULAR", "Celular / Telefone", FieldKind::Text);
    declarar("FUN_NOME", "Profissional", FieldKind::Text);
    declarar("SERVICOS_ATENDIMENTO", "Serviços", FieldKind::Text);
    declarar("HAGE_LEMBRETE", "Lembrete Enviado", FieldKind::DateTime);
}

void TformLembretesAmanha::aoMostrar()
{
    atualizar();
}

void TformLembretesAmanha::atualizar()
{
    qLembretes->close();
    // The :dia parameter takes the box's date, whether tomorrow or a date the user picked.
    qLembretes->setParam(QStringLiteral("dia"), ed_data->date());
    qLembretes->open();
    // Fetches every row so that recordCount covers the whole day for the summary and for the range
    // check in enviarLembrete.
    qLembretes->fetchAll();
    ExibeDados->resizeColumnsToContents();
    // Sizing to the contents undoes the stretch; the last column fills the grid again.
    ExibeDados->horizontalHeader()->setStretchLastSection(false);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    mostrarResumo();
}

void TformLembretesAmanha::mostrarResumo()
{
    int lembrados = 0;
    const int campo = qLembretes->fieldIndex(QStringLiteral("HAGE_LEMBRETE"));
    const int total = qLembretes->recordCount();
    for (int linha = 0; linha < total; ++linha) {
        if (!qLembretes->valueAt(linha, campo).isNull())
            ++lembrados;
    }
    // For example: "12 agendamento(s), 5 lembrete(s) enviado(s).".
    lb_resumo->setText(QStringLiteral("%1 agendamento(s), %2 lembrete(s) enviado(s).").arg(total).arg(lembrados));
}

void TformLembretesAmanha::enviarLembrete(int linha)
{
    // A row of -1, from the button when nothing is selected, or a row past the end, returns
    // without a message.
    if (linha < 0 || linha >= qLembretes->recordCount())
        return;
    const int codigo = qLembretes->valueAt(linha, qLembretes->fieldIndex(QStringLiteral("HAGE_CODIGO"))).toInt();
    // Makes the dataset's current record the row being sent.
    qLembretes->setRecNo(linha);
    // When the send reports failure, nothing is reread.
    if (!LembreteWhatsApp::enviar(this, codigo))
        return;
    // Rereads the rows, so a HAGE_LEMBRETE now stored colours the row and is counted in the
    // summary.
    qLembretes->refresh();
    mostrarResumo();
}
