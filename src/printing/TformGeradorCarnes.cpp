/*
 * A dialog that collects a payer, a total split into installments and a document model, then
 * stores the payer and one RECEBER row per installment and shows the chosen report. The payer's
 * widgets are bound through DataBinder to m_gerador->qClientes, which gets a new appended record
 * on each show, and its pending edit is cancelled on done and on destruction. Confirming validates
 * the boxes and replaces every RECEBER row in one transaction. It then reopens both datasets so
 * the report reads stored data, and appends a record that carries the same payer values. The
 * chosen model and interval are kept in the Carnes section of config.ini.
 */
#include "TformGeradorCarnes.h"

#include "Acao.h"
#include "CaixaData.h"
#include "CaixaDinheiro.h"
#include "CaixasPagador.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "FuncoesMoeda.h"
#include "FuncoesData.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "PagadorGerador.h"
#include "ParcelasCarne.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformGeradorCarnesEditar.h"
#include "TformProgramaGerador.h"
#include "TransactionGuard.h"
#include "funcaoConfigINI.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString ArquivoConfig = QStringLiteral("config.ini");
const QString Secao = QStringLiteral("Carnes");
// This caption is put back on the button by the scope guard in bntConfirmarClick once the "wait"
// text has been shown.
const QString TextoConfirmar = QStringLiteral("CONFIRMAR E IMPRIMIR");

// A missing or non-numeric setting gives `padrao`, which is also the default text passed to
// LerConfigINI.
int lerIndice(const QString& chave, int padrao)
{
    bool ok = false;
    const int valor = LerConfigINI(Secao, chave, ArquivoConfig, QString::number(padrao)).toInt(&ok);
    return ok ? valor : padrao;
}

// A label that tells when it is clicked ("Estado").
class RotuloClicavel : public QLabel {
public:
    RotuloClicavel(const QString& texto, QWidget* pai, std::function<void()> clique)
        : QLabel(texto, pai), m_clique(std::move(clique))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Only a left-button release runs the callback, and it runs through Acao::executar.
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (evento->button() == Qt::LeftButton)
            Acao::executar(m_clique);
    }

private:
    std::function<void()> m_clique;
};

QLabel* novoRotulo(const QString& texto, QWidget* pai)
{
    return new QLabel(texto, pai);
}

}  // namespace

// The combo starts with only the first three models. FormShow adds one of the later ones only when
// it is the stored choice.
const QStringList& TformGeradorCarnes::modelos()
{
    static const QStringList lista{QStringLiteral("Modelo 01"), QStringLiteral("Promissória"), QStringLiteral("Duplicata"),
                                   QStringLiteral("Modelo 02"), QStringLiteral("Modelo 03")};
    return lista;
}

// A model name that is not in the table falls back to Carnes.fr3.
QString TformGeradorCarnes::modeloArquivo(const QString& modelo)
{
    static const QHash<QString, QString> arquivos{
        {QStringLiteral("Modelo 01"), QStringLiteral("Carnes.fr3")},
        {QStringLiteral("Modelo 02"), QStringLiteral("Carne02.fr3")},
        {QStringLiteral("Modelo 03"), QStringLiteral("Carne03.fr3")},
        {QStringLiteral("Promissória"), QStringLiteral("Promissoria.fr3")},
        {QStringLiteral("Duplicata"), QStringLiteral("Duplicata.fr3")},
    };
    return QStringLiteral("relatorios\\modulo\\documentos\\") + arquivos.value(modelo, QStringLiteral("Carnes.fr3"));
}

const QStringList& TformGeradorCarnes::estados()
{
    // Each entry is a two-letter code, "=", and the state's name. The combo lists only the codes,
    // and the Estado label shows the whole list.
    static const QStringList lista{
        QStringLiteral("AC=Acre"),           QStringLiteral("AL=Alagoas"),           QStringLiteral("AP=Amapá"),
        QStringLiteral("AM=Amazonas"),       QStringLiteral("BA=Bahia"),             QStringLiteral("CE=Ceará"),
        QStringLiteral("DF=Distrito Federal"), QStringLiteral("ES=Espírito Santo"),  QStringLiteral("GO=Goiás"),
        QStringLiteral("MA=Maranhão"),       QStringLiteral("MT=Mato Grosso"),       QStringLiteral("MS=Mato Grosso do Sul"),
        QStringLiteral("MG=Minas Gerais"),   QStringLiteral("PA=Pará"),              QStringLiteral("PB=Paraíba"),
        QStringLiteral("PR=Paraná"),         QStringLiteral("PE=Pernambuco"),        QStringLiteral("PI=Piauí"),
        QStringLiteral("RJ=Rio de Janeiro"), QStringLiteral("RN=Rio Grande do Norte"), QStringLiteral("RS=Rio Grande do Sul"),
        QStringLiteral("RO=Rondônia"),       QStringLiteral("RR=Roraima"),           QStringLiteral("SC=Santa Catarina"),
        QStringLiteral("SP=São Paulo"),      QStringLiteral("SE=Sergipe"),           QStringLiteral("TO=Tocantins"),
    };
    return lista;
}

TformGeradorCarnes::TformGeradorCarnes(TformProgramaGerador* gerador, QWidget* parent)
    : PrimeiraExibicao(parent), m_gerador(gerador)
{
    setObjectName(QStringLiteral("formGeradorCarnes"));
    setWindowTitle(QStringLiteral(".:: Carnês, Promissórias e Duplicatas ::."));
    // The binder is created before montarTela because caixaPagador binds each payer box through
    // it.
    m_pagador = new DataBinder(m_gerador->qClientes, this);

    montarTela();

    // CaixasPagador needs ed_nome, ed_doc_fin and lb_tipo_doc, so it is created only after
    // montarTela has built them.
    m_caixas = new CaixasPagador(m_gerador->qClientes, ed_nome, ed_doc_fin, lb_tipo_doc, this);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    // The installment value is written by calcularParcela and is not typed by the user.
    caixaSomenteLeitura(ed_valor_parcela);

    connect(ed_modelo, &QComboBox::currentIndexChanged, this, [this] { modeloAlterado(); });
    connect(m_intervalos, &QButtonGroup::idClicked, this, [this](int indice) { intervaloClick(indice); });
    connect(ed_parcelas, &QLineEdit::textChanged, this, [this] { calcularParcela(); });
    connect(ed_valor_total, &QLineEdit::textChanged, this, [this] { calcularParcela(); });
    // The click runs through Acao::protegido, because bntConfirmarClick can throw, for example
    // SilentAbort.
    connect(bntConfirmar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntConfirmarClick(); }));
    // The width is fixed at 720, and the height is what the layout asks for.
    resize(720, sizeHint().height());
}

// Payer, booklet and model, each in its group, and the button that prints.
void TformGeradorCarnes::montarTela()
{
    QGroupBox* grupoCliente = montarCliente();
    QGroupBox* grupoCarne = montarCarne();
    QGroupBox* grupoModelo = montarModelo();
    bntConfirmar = new QPushButton(TextoConfirmar, this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setMinimumHeight(40);
    QFont negrito = bntConfirmar->font();
    negrito.setBold(true);
    bntConfirmar->setFont(negrito);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grupoCliente);
    corpo->addWidget(grupoCarne);
    corpo->addWidget(grupoModelo);
    corpo->addStretch(1);
    corpo->addWidget(bntConfirmar);
}

// A box of the payer, bound to its column and typed in upper case.
QLineEdit* TformGeradorCarnes::caixaPagador(QWidget* pai, const char* nome, const char* campo)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QLatin1String(nome));
    m_pagador->bind(caixa, QLatin1String(campo));
    caixaMaiuscula(caixa);
    return caixa;
}

QGroupBox* TformGeradorCarnes::montarCliente()
{
    auto* grupoCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    ed_nome = new QComboBox(grupoCliente);
    ed_nome->setObjectName(QStringLiteral("ed_nome"));
    ed_nome->setEditable(true);
    m_pagador->bind(ed_nome, QStringLiteral("CLI_NOME"));
    ed_logradouro = caixaPagador(grupoCliente, "ed_logradouro", "CLI_LOGADOURO");
    ed_numero = caixaPagador(grupoCliente, "ed_numero", "CLI_NUMERO");
    ed_complemento = caixaPagador(grupoCliente, "ed_complemento", "CLI_COMPLEMENTO");
    ed_bairro = caixaPagador(grupoCliente, "ed_bairro", "CLI_BAIRRO");
    ed_cep = caixaPagador(grupoCliente, "ed_cep", "CLI_CEP");
    // Nine characters leave room for a CEP written with its dash.
    ed_cep->setMaxLength(9);
    ed_cidade = caixaPagador(grupoCliente, "ed_cidade", "CLI_CIDADE");
    ed_estado = new QComboBox(grupoCliente);
    ed_estado->setObjectName(QStringLiteral("ed_estado"));
    // The empty first entry lets the state stay unset.
    ed_estado->addItem(QString());
    for (const QString& e : estados())
        ed_estado->addItem(e.left(2));
    m_pagador->bind(ed_estado, QStringLiteral("CLI_ESTADO"));
    // Clicking the label shows every code with its state's name in a message.
    lb_estado = new RotuloClicavel(QStringLiteral("Estado"), grupoCliente, [] {
        MessageService::show(QStringLiteral("Mensagem"), estados().join(QLatin1Char('\n')), QMessageBox::Information);
    });
    lb_estado->setObjectName(QStringLiteral("lb_estado"));
    ed_doc_fin = caixaPagador(grupoCliente, "ed_doc_fin", "CLI_DOC_FIN");
    lb_tipo_doc = new QLabel(grupoCliente);
    lb_tipo_doc->setObjectName(QStringLiteral("lb_tipo_doc"));
    lb_tipo_doc->setMinimumWidth(40);

    auto* gradeCliente = new QGridLayout(grupoCliente);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Nome do Cliente"), grupoCliente), 0, 0, 1, 3);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("CPF ou CNPJ"), grupoCliente), 0, 3, 1, 2);
    gradeCliente->addWidget(ed_nome, 1, 0, 1, 3);
    gradeCliente->addWidget(ed_doc_fin, 1, 3);
    gradeCliente->addWidget(lb_tipo_doc, 1, 4);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Logradouro"), grupoCliente), 2, 0, 1, 2);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Número"), grupoCliente), 2, 2);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Complemento"), grupoCliente), 2, 3, 1, 2);
    gradeCliente->addWidget(ed_logradouro, 3, 0, 1, 2);
    gradeCliente->addWidget(ed_numero, 3, 2);
    gradeCliente->addWidget(ed_complemento, 3, 3, 1, 2);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Bairro"), grupoCliente), 4, 0);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("CEP"), grupoCliente), 4, 1);
    gradeCliente->addWidget(novoRotulo(QStringLiteral("Cidade"), grupoCliente), 4, 2, 1, 2);
    gradeCliente->addWidget(lb_estado, 4, 4);
    gradeCliente->addWidget(ed_bairro, 5, 0);
    gradeCliente->addWidget(ed_cep, 5, 1);
    gradeCliente->addWidget(ed_cidade, 5, 2, 1, 2);
    gradeCliente->addWidget(ed_estado, 5, 4);
    gradeCliente->setColumnStretch(0, 3);
    gradeCliente->setColumnStretch(1, 1);
    gradeCliente->setColumnStretch(2, 1);
    gradeCliente->setColumnStretch(3, 2);
    return grupoCliente;
}

// Document, installments, amounts, first due date and the interval between them.
QGroupBox* TformGeradorCarnes::montarCarne()
{
    auto* grupoCarne = new QGroupBox(QStringLiteral("INFORMAÇÕES DO CARNÊ"), this);
    const auto caixa = [grupoCarne](const char* nome) {
        auto* c = new QLineEdit(grupoCarne);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    ed_documento = caixa("ed_documento");
    ed_documento->setMaxLength(25);
    caixaMaiuscula(ed_documento);
    ed_parcelas = caixa("ed_parcelas");
    // At most four digits are accepted, so toInt() later sees digits, or an empty text that gives
    // 0.
    ed_parcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), ed_parcelas));
    ed_valor_total = caixaDinheiro(QStringLiteral("ed_valor_total"), grupoCarne);
    ed_valor_parcela = caixa("ed_valor_parcela");
    vencimento = caixaData(QStringLiteral("vencimento"), grupoCarne);

    Intervalo = new QGroupBox(QStringLiteral("Intervalo de Geração:"), grupoCarne);
    Intervalo->setObjectName(QStringLiteral("Intervalo"));
    m_intervalos = new QButtonGroup(this);
    auto* gradeIntervalo = new QGridLayout(Intervalo);
    int i = 0;
    // Each interval's button id is its position in intervalosCarne(). That number is stored as
    // "Intervalo" and handed to planoParcelas through checkedId().
    for (const IntervaloCarne& intervalo : intervalosCarne()) {
        auto* opcao = new QRadioButton(QString::fromUtf8(intervalo.nome), Intervalo);
        opcao->setObjectName(QStringLiteral("Intervalo%1").arg(i));
        m_intervalos->addButton(opcao, i);
        // The options are laid out four to a row.
        gradeIntervalo->addWidget(opcao, i / 4, i % 4);
        ++i;
    }

    auto* gradeCarne = new QGridLayout(grupoCarne);
    gradeCarne->addWidget(novoRotulo(QStringLiteral("Documento (NF)"), grupoCarne), 0, 0);
    gradeCarne->addWidget(novoRotulo(QStringLiteral("Qtd. de Parcelas"), grupoCarne), 0, 1);
    gradeCarne->addWidget(novoRotulo(QStringLiteral("Valor Total"), grupoCarne), 0, 2);
    gradeCarne->addWidget(novoRotulo(QStringLiteral("Valor da Parcela"), grupoCarne), 0, 3);
    gradeCarne->addWidget(novoRotulo(QStringLiteral("1° Vencimento"), grupoCarne), 0, 4);
    gradeCarne->addWidget(ed_documento, 1, 0);
    gradeCarne->addWidget(ed_parcelas, 1, 1);
    gradeCarne->addWidget(ed_valor_total, 1, 2);
    gradeCarne->addWidget(ed_valor_parcela, 1, 3);
    gradeCarne->addWidget(vencimento, 1, 4);
    gradeCarne->addWidget(Intervalo, 2, 0, 1, 5);
    gradeCarne->setColumnStretch(3, 2);
    return grupoCarne;
}

// The model and what it asks for: guarantors and the identification.
QGroupBox* TformGeradorCarnes::montarModelo()
{
    auto* grupoModelo = new QGroupBox(QStringLiteral("ESCOLHA DO MODELO"), this);
    ed_modelo = new QComboBox(grupoModelo);
    ed_modelo->setObjectName(QStringLiteral("ed_modelo"));
    ed_modelo->setAccessibleName(QStringLiteral("Modelo"));
    // Only the first three models are added here; see FormShow for the others.
    ed_modelo->addItems(modelos().mid(0, 3));
    ed_av1 = caixaPagador(grupoModelo, "ed_av1", "CLI_AV1");
    ed_av2 = caixaPagador(grupoModelo, "ed_av2", "CLI_AV2");
    ed_id = caixaPagador(grupoModelo, "ed_id", "CLI_DOC_ID");
    lb_av1 = novoRotulo(QStringLiteral("Primeiro: Avalista 01 e CPF"), grupoModelo);
    lb_av1->setObjectName(QStringLiteral("lb_av1"));
    lb_av2 = novoRotulo(QStringLiteral("Segundo: Avalista 02 e CPF"), grupoModelo);
    lb_av2->setObjectName(QStringLiteral("lb_av2"));
    lb_id = novoRotulo(QStringLiteral("Documentação Indentificação: IE"), grupoModelo);
    lb_id->setObjectName(QStringLiteral("lb_id"));
    ck_editar = new QCheckBox(QStringLiteral("Editar Antes de Imprimir?"), grupoModelo);
    ck_editar->setObjectName(QStringLiteral("ck_editar"));
    auto* gradeModelo = new QGridLayout(grupoModelo);
    gradeModelo->addWidget(ed_modelo, 0, 0);
    gradeModelo->addWidget(ck_editar, 0, 1);
    gradeModelo->addWidget(lb_av1, 1, 0);
    gradeModelo->addWidget(lb_av2, 1, 1);
    gradeModelo->addWidget(ed_av1, 2, 0);
    gradeModelo->addWidget(ed_av2, 2, 1);
    gradeModelo->addWidget(lb_id, 3, 0, 1, 2);
    gradeModelo->addWidget(ed_id, 4, 0, 1, 2);
    gradeModelo->setColumnStretch(0, 1);
    gradeModelo->setColumnStretch(1, 1);
    return grupoModelo;
}

TformGeradorCarnes::~TformGeradorCarnes()
{
    // Drops any pending edit of qClientes, as done() does, in case the dialog is destroyed without
    // it.
    cancelarPendente(m_gerador->qClientes);
}

void TformGeradorCarnes::aoMostrar()
{
    FormShow();
}

void TformGeradorCarnes::FormShow()
{
    m_caixas->preencherNomes();
    ed_nome->setFocus(Qt::OtherFocusReason);
    // The first due date defaults to one month from today.
    vencimento->setDate(QDate::currentDate().addMonths(1));
    Dataset* pagador = m_gerador->qClientes;
    // The dataset is opened if needed and any pending edit is dropped. A fresh record is then
    // appended for the bound boxes to fill.
    if (!pagador->isActive())
        pagador->open();
    cancelarPendente(pagador);
    pagador->append();
    ed_documento->clear();
    ed_parcelas->setText(QStringLiteral("0"));
    ed_valor_total->setText(QStringLiteral("0"));
    ed_valor_parcela->setText(QStringLiteral("0"));

    const int modelo = lerIndice(QStringLiteral("modelo_selecionado"), 0);
    // The stored index must name one of the later models. count() == 3 stops a second showing from
    // adding the same entry again.
    if (modelo >= 3 && modelo < modelos().size() && ed_modelo->count() == 3)
        ed_modelo->addItem(modelos().at(modelo));
    // modelos().value gives an empty text for an index outside the list, so findText fails and the
    // first model is chosen.
    const int posicao = ed_modelo->findText(modelos().value(modelo));
    ed_modelo->setCurrentIndex(posicao >= 0 ? posicao : 0);
    // A stored id with no button behind it falls back to IntervaloMensal.
    if (QAbstractButton* b = m_intervalos->button(lerIndice(QStringLiteral("Intervalo"), IntervaloMensal)))
        b->setChecked(true);
    else
        m_intervalos->button(IntervaloMensal)->setChecked(true);
    // Called directly, because setCurrentIndex emits no signal when the index does not change.
    modeloAlterado();
}

void TformGeradorCarnes::modeloAlterado()
{
    const QString modelo = ed_modelo->currentText();
    const bool promissoria = modelo == QStringLiteral("Promissória");
    const bool duplicata = modelo == QLatin1String("Duplicata");
    for (QWidget* w : std::initializer_list<QWidget*>{ed_av1, ed_av2, lb_av1, lb_av2})
        w->setVisible(promissoria);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_id, lb_id})
        w->setVisible(duplicata);
    // While the dialog is hidden only the visibility is set. Focus moves only once it is visible.
    if (!isVisible())
        return;
    if (promissoria)
        ed_av1->setFocus(Qt::OtherFocusReason);
    else if (duplicata)
        ed_id->setFocus(Qt::OtherFocusReason);
    else
        ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformGeradorCarnes::intervaloClick(int indice)
{
    // The interval is saved as soon as a radio button is clicked, not when the booklet is
    // confirmed.
    GravarConfigINI(Secao, QStringLiteral("Intervalo"), QString::number(indice), ArquivoConfig);
}

void TformGeradorCarnes::calcularParcela()
{
    // A total that cannot be parsed, such as one still being typed, leaves the box with its
    // previous text.
    try {
        const int parcelas = ed_parcelas->text().toInt();
        const Dinheiro total = Dinheiro::daCaixa(ed_valor_total->text(), QStringLiteral("Valor Total"));
        if (parcelas <= 0 || !total.positivo())
            return;
        const Dinheiro parcela = Round_05(total, parcelas);
        // Example: if Round_05 gave 33.35 for 100.00 in 3 installments, the last one would be
        // 100.00 − 2 × 33.35 = 33.30.
        const Dinheiro ultima = total - parcela * (parcelas - 1);
        const QString formato = QStringLiteral("R$ ") + localeBrasil().toString(parcela.toDouble(), 'f', 2);
        // The last installment takes the difference; the box says so when it differs.
        ed_valor_parcela->setText(ultima == parcela || !ultima.positivo()
                                      ? formato
                                      : formato + QStringLiteral(" (última ") + localeBrasil().toString(ultima.toDouble(), 'f', 2)
                                            + QLatin1Char(')'));
    } catch (...) {
    }
}

void TformGeradorCarnes::bntConfirmarClick()
{
    if (ed_nome->currentText().trimmed().isEmpty())
        recusarConfirmacao(QStringLiteral("Informe o nome."), ed_nome);
    // An empty or non-numeric text gives 0 and is refused here.
    const int parcelas = ed_parcelas->text().toInt();
    if (parcelas <= 0)
        recusarConfirmacao(QStringLiteral("Informe a quantidade de parcelas!"), ed_parcelas);
    Dinheiro total;
    try {
        total = Dinheiro::daCaixa(ed_valor_total->text(), QStringLiteral("Valor Total"));
    } catch (const DinheiroInvalido& e) {
        recusarConfirmacao(e.mensagem(), ed_valor_total);
    }
    if (!total.positivo())
        recusarConfirmacao(QStringLiteral("Informe o valor total!"), ed_valor_total);
    if (parcelas > 120)
        recusarConfirmacao(QStringLiteral("Desculpe, mas 120 parcelas já dá 10 anos.\r\rTenho certeza que você não precisa mais "
                               "que isso!"),
                ed_parcelas);
    // checkedId() is -1 when no radio button is checked.
    if (m_intervalos->checkedId() < 0)
        recusarConfirmacao(QStringLiteral("Selecione um intervalo de geração das parcelas."), Intervalo);
    // When saidaDocumento returns false, the click ends without any message.
    if (!m_caixas->saidaDocumento())
        throw SilentAbort{};

    bntConfirmar->setText(QStringLiteral("AGUARDE SÓ UM MOMENTINHO..."));
    // From this point on the caption is restored however the click ends.
    const auto restaurar = qScopeGuard([this] { bntConfirmar->setText(TextoConfirmar); });
    QVariantMap pagador;
    try {
        // A CarneInvalido is refused at the total box. A storage failure has already been reported
        // inside gravarCarne and arrives here as SilentAbort.
        pagador = gravarCarne();
    } catch (const CarneInvalido& e) {
        recusarConfirmacao(e.mensagem(), ed_valor_total);
    }
    // The boxes keep their values for another print.
    const auto continuar = qScopeGuard([this, pagador] {
        // This runs when the click ends, after the report or after an exception from the editor or
        // the report. It appends a record and copies the saved payer values into it.
        m_gerador->qClientes->append();
        for (auto it = pagador.cbegin(); it != pagador.cend(); ++it)
            m_gerador->qClientes->setValue(it.key(), it.value());
    });

    Dataset* receber = m_gerador->qReceber;
    // The editor works on qReceber before the report reads it. first() afterwards starts again at
    // the first installment.
    if (ck_editar->isChecked()) {
        TformGeradorCarnesEditar editor(m_gerador, this);
        editor.exec();
    }
    receber->first();
    // The amount passed to the report is the first installment's REC_VR_TOTAL.
    mostrarDocumento(*m_gerador->FastProjeto, modeloArquivo(ed_modelo->currentText()),
                     receber->money(QStringLiteral("REC_VR_TOTAL")).toDouble());
}

// Validates everything first, then replaces the previous booklet in one transaction: a
// failure leaves the previous one as it was.
QVariantMap TformGeradorCarnes::gravarCarne()
{
    // The plan is built before the transaction, so a refused plan writes nothing.
    const QList<ParcelaCarne> plano =
        planoParcelas(Dinheiro::daCaixa(ed_valor_total->text(), QStringLiteral("Valor Total")), ed_parcelas->text().toInt(),
                      vencimento->date(), m_intervalos->checkedId());
    Dataset* pagador = m_gerador->qClientes;
    // These are the payer's values as they are in qClientes, with the name taken from the editable
    // combo.
    QVariantMap valores = valoresPagador(*pagador);
    valores.insert(QStringLiteral("CLI_NOME"), ed_nome->currentText().trimmed());
    const QDateTime agora = QDateTime::currentDateTime();
    PagadorGravado gravado;
    // Acao::executar shows the message given below when the block fails and returns false.
    const bool ok = Acao::executar(
        [&] {
            TransactionGuard guarda(m_gerador->Conexao);
            const QSqlDatabase db = guarda.database();
            gravado = gravarPagador(m_gerador->Conexao, valores);
            // The codes go on from the previous booklet's: each installment's PIX reference
            // ("PARCELA" and its code) never repeats one already printed.
            const qint64 ultimoCodigo =
                SqlRunner::scalar(db, QStringLiteral("SELECT COALESCE(MAX(REC_CODIGO), 0) FROM RECEBER")).toLongLong();
            // Every row is removed, not only this payer's, so RECEBER holds only the latest
            // booklet.
            SqlRunner::execute(db, QStringLiteral("DELETE FROM RECEBER"));
            for (const ParcelaCarne& p : plano) {
                SqlRunner::execute(
                    db,
                    QStringLiteral("INSERT INTO RECEBER (REC_CODIGO, REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
                                   "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, "
                                   "REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) VALUES (:codigo, "
                                   "'COMPRA PARCELADA', :parcela, :documento, :cliente, :data, :hora, :vencimento, 0, :valor, "
                                   "0, 1, 0, :extenso)"),
                    {{QStringLiteral("codigo"), ultimoCodigo + p.numero},
                     {QStringLiteral("parcela"), p.rotulo},
                     {QStringLiteral("documento"), ed_documento->text().trimmed()},
                     {QStringLiteral("cliente"), gravado.codigo},
                     {QStringLiteral("data"), agora.date()},
                     {QStringLiteral("hora"), agora.time().toString(QStringLiteral("HH:mm:ss"))},
                     {QStringLiteral("vencimento"), p.vencimento},
                     {QStringLiteral("valor"), p.valor.toString()},
                     {QStringLiteral("extenso"), funcaoMoedaExtenso(p.valor.toDouble())}});
            }
            guarda.commit();
        },
        QStringLiteral("Erro ao gerar parcelas, verifique suas informações."), QStringLiteral("Mensagem"));
    // The error has already been shown, so the click ends silently.
    if (!ok)
        throw SilentAbort{};

    // The stored payer and installments are what the documents show.
    pagador->cancel();
    pagador->close();
    pagador->open();
    m_gerador->qReceber->close();
    m_gerador->qReceber->open();
    return valores;
}

void TformGeradorCarnes::done(int resultado)
{
    // The model is saved whenever the dialog ends, including on cancel or Escape.
    GravarConfigINI(Secao, QStringLiteral("modelo_selecionado"),
                    QString::number(modelos().indexOf(ed_modelo->currentText())), ArquivoConfig);
    cancelarPendente(m_gerador->qClientes);
    QDialog::done(resultado);
}
