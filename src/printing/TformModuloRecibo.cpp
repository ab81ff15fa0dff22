/*
 * Issues a payment receipt through two datasets owned by a TformProgramaGerador: qClientes holds
 * the payer and qRecibos the receipt. On show, new records are appended unless prepararReceber
 * already filled them, the saved model is restored and a likely next number is filled in.
 * Confirming checks the fields, sends a PedidoRecibo to emitirRecibo, reopens both datasets on the
 * stored rows and shows the report for the chosen model. cancelarPendente runs on both datasets at
 * close and in the destructor. mostrarReciboReceber builds a generator and this dialog on the
 * stack for a single receipt.
 */
#include "TformModuloRecibo.h"

#include "Acao.h"
#include "CaixaData.h"
#include "CaixasPagador.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "EmissaoRecibo.h"
#include "FuncoesMoeda.h"
#include "InputStyle.h"
#include "PagadorGerador.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformProgramaGerador.h"
#include "funcaoConfigINI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QVBoxLayout>

TformModuloRecibo* formModuloRecibo = nullptr;

namespace {

// The position of each entry is the index saved as modelo_selecionado in config.ini.
const QString Modelos[] = {QStringLiteral("Modelo 01"), QStringLiteral("Modelo 02")};

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    return new QLabel(texto, pai);
}

// The main database when this program has one: it keeps the numbers of every workstation.
QString conexaoNumeros()
{
    // Passing false looks up the connection without opening it, so the name is empty when the main
    // database is not already open.
    return QSqlDatabase::database(ConnectionNames::Banco, false).isOpen() ? ConnectionNames::Banco : QString();
}

// Opens only an inactive dataset, so one that is already open keeps its current row.
void abrir(Dataset* d)
{
    if (!d->isActive())
        d->open();
}

}  // namespace

// Exact match only: "Modelo 02" selects Recibo02, and any other text, including an edited one,
// selects Recibo01.
QString TformModuloRecibo::modeloArquivo(const QString& modelo)
{
    return modelo == Modelos[1] ? QStringLiteral("relatorios\\gerador\\Recibo02.fr3")
                                : QStringLiteral("relatorios\\gerador\\Recibo01.fr3");
}

TformModuloRecibo::TformModuloRecibo(TformProgramaGerador* gerador, QWidget* parent)
    : PrimeiraExibicao(parent), m_gerador(gerador)
{
    setObjectName(QStringLiteral("formModuloRecibo"));
    setWindowTitle(QStringLiteral(".:: Recibo de Pagamento ::."));
    // The destructor clears this global only while it still points at this dialog.
    formModuloRecibo = this;

    // --- payer ------------------------------------------------------------------------------
    auto* grupoCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    ed_nome = new QComboBox(grupoCliente);
    ed_nome->setObjectName(QStringLiteral("ed_nome"));
    ed_nome->setEditable(true);
    ed_nome->setMinimumWidth(340);
    ed_doc_fin = new QLineEdit(grupoCliente);
    ed_doc_fin->setObjectName(QStringLiteral("ed_doc_fin"));
    lb_tipo_doc = new QLabel(grupoCliente);
    lb_tipo_doc->setObjectName(QStringLiteral("lb_tipo_doc"));
    lb_tipo_doc->setMinimumWidth(40);
    auto* gradeCliente = new QGridLayout(grupoCliente);
    gradeCliente->addWidget(rotulo(QStringLiteral("Nome do Cliente"), grupoCliente), 0, 0);
    gradeCliente->addWidget(rotulo(QStringLiteral("CPF ou CNPJ"), grupoCliente), 0, 1);
    gradeCliente->addWidget(ed_nome, 1, 0);
    gradeCliente->addWidget(ed_doc_fin, 1, 1);
    gradeCliente->addWidget(lb_tipo_doc, 1, 2);
    ed_doc_fin->setMinimumWidth(150);
    gradeCliente->setColumnStretch(0, 1);

    // --- receipt ----------------------------------------------------------------------------
    auto* grupoRecibo = new QGroupBox(QStringLiteral("DADOS FINANCEIROS DO RECIBO"), this);
    ed_valor = new QLineEdit(grupoRecibo);
    ed_valor->setObjectName(QStringLiteral("ed_valor"));
    ed_data = caixaData(QStringLiteral("ed_data"), grupoRecibo);
    ed_numero = new QLineEdit(grupoRecibo);
    ed_numero->setObjectName(QStringLiteral("ed_numero"));
    // Accepts from zero up to 12 digits; the box stays read-only unless manual numbering is on.
    ed_numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), ed_numero));
    ck_numero_manual = new QCheckBox(QStringLiteral("Número Manual ?"), grupoRecibo);
    ck_numero_manual->setObjectName(QStringLiteral("ck_numero_manual"));
    ed_extenso = new QLineEdit(grupoRecibo);
    ed_extenso->setObjectName(QStringLiteral("ed_extenso"));
    ed_referente = new QLineEdit(grupoRecibo);
    ed_referente->setObjectName(QStringLiteral("ed_referente"));
    auto* gradeRecibo = new QGridLayout(grupoRecibo);
    gradeRecibo->addWidget(rotulo(QStringLiteral("Valor do Recibo"), grupoRecibo), 0, 0);
    gradeRecibo->addWidget(rotulo(QStringLiteral("Data"), grupoRecibo), 0, 1);
    gradeRecibo->addWidget(rotulo(QStringLiteral("Número"), grupoRecibo), 0, 2);
    gradeRecibo->addWidget(ed_valor, 1, 0);
    gradeRecibo->addWidget(ed_data, 1, 1);
    gradeRecibo->addWidget(ed_numero, 1, 2);
    gradeRecibo->addWidget(ck_numero_manual, 1, 3);
    gradeRecibo->addWidget(rotulo(QStringLiteral("Valor por Extenso (Automático)"), grupoRecibo), 2, 0, 1, 4);
    gradeRecibo->addWidget(ed_extenso, 3, 0, 1, 4);
    gradeRecibo->addWidget(rotulo(QStringLiteral("Referente"), grupoRecibo), 4, 0, 1, 4);
    gradeRecibo->addWidget(ed_referente, 5, 0, 1, 4);

    // --- model and confirmation ---------------------------------------------------------------
    auto* grupoModelo = new QGroupBox(QStringLiteral("ESCOLHA DO MODELO"), this);
    ed_modelo = new QComboBox(grupoModelo);
    ed_modelo->setObjectName(QStringLiteral("ed_modelo"));
    ed_modelo->setAccessibleName(QStringLiteral("Modelo"));
    for (const QString& m : Modelos)
        ed_modelo->addItem(m);
    auto* linhaModelo = new QHBoxLayout(grupoModelo);
    linhaModelo->addWidget(ed_modelo);
    linhaModelo->addStretch(1);

    bntConfirmar = new QPushButton(QStringLiteral("CONFIRMAR E IMPRIMIR RECIBO"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setMinimumHeight(40);
    QFont negrito = bntConfirmar->font();
    negrito.setBold(true);
    bntConfirmar->setFont(negrito);
    bntLocalizar = new QPushButton(QStringLiteral("Localizar um recibo emitido..."), this);
    bntLocalizar->setObjectName(QStringLiteral("bntLocalizar"));
    bntLocalizar->hide();

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grupoCliente);
    corpo->addWidget(grupoRecibo);
    corpo->addWidget(grupoModelo);
    corpo->addWidget(bntConfirmar);

    // --- data ---------------------------------------------------------------------------------
    m_pagador = new DataBinder(m_gerador->qClientes, this);
    m_pagador->bind(ed_nome, QStringLiteral("CLI_NOME"));
    m_pagador->bind(ed_doc_fin, QStringLiteral("CLI_DOC_FIN"));
    m_recibo = new DataBinder(m_gerador->qRecibos, this);
    m_recibo->bind(ed_valor, QStringLiteral("RECIBO_VALOR"));
    m_recibo->bind(ed_data, QStringLiteral("RECIBO_DATA"));
    m_recibo->bind(ed_referente, QStringLiteral("RECIBO_REFERENTE"));
    m_caixas = new CaixasPagador(m_gerador->qClientes, ed_nome, ed_doc_fin, lb_tipo_doc, this);
    caixaMaiuscula(ed_referente);

    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    caixaSomenteLeitura(ed_extenso);
    caixaSomenteLeitura(ed_numero);

    // Recomputes the amount in words on each keystroke; it needs no wrapper because
    // atualizarExtenso catches everything.
    connect(ed_valor, &QLineEdit::textChanged, this, [this] { atualizarExtenso(); });
    connect(ck_numero_manual, &QCheckBox::toggled, this, Acao::protegido([this](auto&&...) { numeroManualClick(); }));
    connect(bntConfirmar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntConfirmarClick(); }));
    resize(620, 440);
}

// The shared datasets belong to the generator and outlive this dialog, so pending appends are
// cancelled here too.
TformModuloRecibo::~TformModuloRecibo()
{
    cancelarPendente(m_gerador->qClientes);
    cancelarPendente(m_gerador->qRecibos);
    if (formModuloRecibo == this)
        formModuloRecibo = nullptr;
}

// Filled before exec so that FormShow, seeing dadosCarregados, keeps these records instead of
// appending blank ones.
void TformModuloRecibo::prepararReceber(qint64 cliente, Dinheiro valor, const QString& observacao)
{
    Dataset* pagador = m_gerador->qClientes;
    abrir(pagador);
    cancelarPendente(pagador);
    pagador->append();
    const QVariant nome = SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false),
                                            QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = :c"),
                                            {{QStringLiteral("c"), cliente}});
    const QVariant documento = SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false),
                                                 QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES WHERE CLI_CODIGO = :c"),
                                                 {{QStringLiteral("c"), cliente}});
    pagador->setValue(QStringLiteral("CLI_NOME"), nome);
    // An empty document is left unset; any other is stored in the form conferirDocumento gives it.
    if (!documento.toString().isEmpty())
        pagador->setValue(QStringLiteral("CLI_DOC_FIN"), conferirDocumento(documento.toString()).texto);

    Dataset* recibo = m_gerador->qRecibos;
    abrir(recibo);
    cancelarPendente(recibo);
    recibo->append();
    recibo->setValue(QStringLiteral("RECIBO_VALOR"), QVariant::fromValue(valor));
    recibo->setValue(QStringLiteral("RECIBO_CLIENTE"), cliente);
    recibo->setValue(QStringLiteral("RECIBO_EXTENSO"), funcaoMoedaExtenso(valor.toDouble()));
    recibo->setValue(QStringLiteral("RECIBO_DATA"), QDate::currentDate());
    // Keeps only the first 510 characters: a 600-character note loses its last 90.
    recibo->setValue(QStringLiteral("RECIBO_REFERENTE"), observacao.left(510));
    dadosCarregados = true;
}

void TformModuloRecibo::aoMostrar()
{
    FormShow();
}

// aoMostrar calls this on the first show, the point PrimeiraExibicao hands over.
void TformModuloRecibo::FormShow()
{
    m_caixas->preencherNomes();
    if (!dadosCarregados) {
        for (Dataset* d : {m_gerador->qClientes, m_gerador->qRecibos}) {
            abrir(d);
            cancelarPendente(d);
            d->append();
        }
        m_gerador->qRecibos->setValue(QStringLiteral("RECIBO_DATA"), QDate::currentDate());
    }
    m_pagador->refresh();
    m_recibo->refresh();
    bool ok = false;
    // The default "0" picks the first model. Non-numeric text or an index past the list, such as
    // "5" with two models, leaves the current item in place.
    const int modelo = LerConfigINI(QStringLiteral("Recibos"), QStringLiteral("modelo_selecionado"),
                                    QStringLiteral("config.ini"), QStringLiteral("0"))
                           .toInt(&ok);
    if (ok && modelo >= 0 && modelo < ed_modelo->count())
        ed_modelo->setCurrentIndex(modelo);
    // A document already in the box, such as one set by prepararReceber, goes through the same
    // exit step as a typed one.
    if (!ed_doc_fin->text().isEmpty())
        m_caixas->saidaDocumento();
    atualizarExtenso();
    atribuirNumero();
    ed_nome->setFocus(Qt::OtherFocusReason);
}

// Manual mode keeps whatever number was typed.
void TformModuloRecibo::atribuirNumero()
{
    if (ck_numero_manual->isChecked())
        return;
    // Only the likely number: the one given at confirmation is shown and printed.
    try {
        // Any failure to compute the number leaves the box empty rather than stopping the show.
        ed_numero->setText(QString::number(proximoNumeroRecibo({m_gerador->Conexao, conexaoNumeros()})));
    } catch (...) {
        ed_numero->clear();
    }
}

void TformModuloRecibo::numeroManualClick()
{
    const bool manual = ck_numero_manual->isChecked();
    // The box is writable only in manual mode; switching back puts the suggested number in again.
    caixaSomenteLeitura(ed_numero, !manual);
    if (manual) {
        ed_numero->setFocus(Qt::OtherFocusReason);
        ed_numero->selectAll();
    } else {
        atribuirNumero();
    }
}

void TformModuloRecibo::atualizarExtenso()
{
    try {
        const Dinheiro valor = Dinheiro::daCaixa(ed_valor->text(), QStringLiteral("Valor do Recibo"));
        // Invalid text, zero or a negative value leaves the words field empty.
        ed_extenso->setText(valor.positivo() ? funcaoMoedaExtenso(valor.toDouble()) : QString());
    } catch (...) {
        ed_extenso->clear();
    }
}

void TformModuloRecibo::bntConfirmarClick()
{
    // The checks run in this order: name, value, date, Referente, document, then the manual
    // number. Each failure goes to recusarConfirmacao with the box to return to.
    if (ed_nome->currentText().trimmed().isEmpty())
        recusarConfirmacao(QStringLiteral("Informe o nome."), ed_nome);
    Dinheiro valor;
    try {
        valor = Dinheiro::daCaixa(ed_valor->text(), QStringLiteral("Valor do Recibo"));
    } catch (const DinheiroInvalido& e) {
        recusarConfirmacao(e.mensagem(), ed_valor);
    }
    if (!valor.positivo())
        recusarConfirmacao(QStringLiteral("Informe o valor do recibo"), ed_valor);
    const QVariant data = m_gerador->qRecibos->value(QStringLiteral("RECIBO_DATA"));
    if (data.isNull() || !data.toDate().isValid())
        recusarConfirmacao(QStringLiteral("Informe a data."), ed_data);
    if (ed_referente->text().trimmed().isEmpty())
        recusarConfirmacao(QStringLiteral("Informe o campo Referente."), ed_referente);
    if (!m_caixas->saidaDocumento())
        throw SilentAbort{};

    PedidoRecibo pedido;
    pedido.pagador = valoresPagador(*m_gerador->qClientes);
    // The trimmed text of the editable combo replaces the record's name, so a name typed but not
    // picked is the one issued.
    pedido.pagador.insert(QStringLiteral("CLI_NOME"), ed_nome->currentText().trimmed());
    pedido.valor = valor;
    pedido.data = data.toDate();
    pedido.referente = ed_referente->text().trimmed();
    if (ck_numero_manual->isChecked()) {
        const qint64 numero = ed_numero->text().toLongLong();
        // An empty box converts to 0 and is refused like any number below 1.
        if (numero <= 0)
            recusarConfirmacao(QStringLiteral("Informe o número do recibo."), ed_numero);
        pedido.numeroManual = numero;
    }

    ReciboEmitido emitido;
    try {
        // Receives the generator's connection and the main database name, which is empty when that
        // database is not open.
        emitido = emitirRecibo(pedido, {m_gerador->Conexao, conexaoNumeros()});
    } catch (const NumeroReciboOcupado& e) {
        recusarConfirmacao(e.mensagem(), ed_numero);
    }

    // The stored receipt and its payer are what the preview shows.
    m_gerador->qClientes->cancel();
    m_gerador->qRecibos->cancel();
    for (Dataset* d : {m_gerador->qClientes, m_gerador->qRecibos}) {
        d->close();
        d->open();
    }
    m_gerador->qClientes->locate(QStringLiteral("CLI_CODIGO"), emitido.pagador);
    ed_numero->setText(QString::number(emitido.numero));
    ed_extenso->setText(emitido.extenso);
    // The report is shown before accept, while the datasets still sit on the issued receipt.
    Acao::executar([this] { mostrarRelatorio(*m_gerador->FastProjeto, modeloArquivo(ed_modelo->currentText())); });
    accept();
}

void TformModuloRecibo::done(int resultado)
{
    // Saved on every close, whether the receipt was issued or not.
    GravarConfigINI(QStringLiteral("Recibos"), QStringLiteral("modelo_selecionado"),
                    QString::number(ed_modelo->currentIndex()), QStringLiteral("config.ini"));
    cancelarPendente(m_gerador->qClientes);
    cancelarPendente(m_gerador->qRecibos);
    QDialog::done(resultado);
}

void mostrarReciboReceber(qint64 cliente, Dinheiro valor, const QString& observacao)
{
    // janela is declared after gerador, so it is destroyed first, while the datasets its
    // destructor cancels still exist.
    TformProgramaGerador gerador;
    gerador.FormShow();
    TformModuloRecibo janela(&gerador, &gerador);
    janela.prepararReceber(cliente, valor, observacao);
    janela.exec();
}

void mostrarReciboReceber(const Dataset& receber)
{
    // Uses the current row of the given receivable: its customer, total and note.
    mostrarReciboReceber(receber.value(QStringLiteral("REC_CLIENTE")).toLongLong(), receber.money(QStringLiteral("REC_VR_TOTAL")),
                         receber.text(QStringLiteral("REC_OBS")));
}
