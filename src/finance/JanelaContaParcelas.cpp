/*
 * Plans several installments of one receivable or payable and saves them together. The user fills
 * the shared data (account, document, counterpart, cost, total and, on receivables, commission and
 * employee), a count, a first due date and a cycle. gerar validates, splits each amount with
 * RegrasContas::parcelas, writes one row per installment into the side's temporary table shown in
 * the grid, and locks the data boxes. salvar reads those rows back as NovaConta records and hands
 * them to LiquidacaoContas::gravar; limpar empties the draft and unlocks the boxes. m_gerado links
 * the steps, and done empties the draft whichever way the dialog closes.
 */
#include "JanelaContaParcelas.h"

#include "Acao.h"
#include "CaixaAlta.h"
#include "ComponentesContas.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "DatasetModel.h"
#include "EscolhaCadastro.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LadoConta.h"
#include "LinhaBotoes.h"
#include "LiquidacaoContas.h"
#include "QueryFunctions.h"
#include "RegrasContas.h"
#include "TformBanco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// The money box starts at "0,00" and gets a FiltroDinheiro, through which gerar later parses it
// with FiltroDinheiro::valor.
QLineEdit* caixaDinheiro(const QString& nome, QWidget* pai)
{
    auto* c = new QLineEdit(QStringLiteral("0,00"), pai);
    c->setObjectName(nome);
    c->setAlignment(Qt::AlignRight);
    new FiltroDinheiro(c, false);
    return c;
}

// The validator accepts digits only, and the empty text too, which callers treat on its own. A
// length of 9 keeps toInt inside int: 999999999 is below 2147483647.
QLineEdit* caixaDigitos(const QString& nome, int tamanho, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setMaxLength(tamanho);
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
    return c;
}

}  // namespace

JanelaContaParcelas::JanelaContaParcelas(const LadoConta& lado, QWidget* parent, Dataset* cps)
    : PrimeiraExibicao(parent), m_lado(lado), m_contrapartes(cps ? cps : contrapartes(lado))
{
    setObjectName(lado.entrada() ? QStringLiteral("formModuloReceberParcelas") : QStringLiteral("formModuloPagarParcelas"));
    setWindowTitle(lado.legendaParcelas);
    // The employees list exists only on sides with an employee; aoMostrar and
    // codigoFuncionarioMudou read it only there.
    if (lado.temFuncionario())
        m_funcionarios = DefinicaoDataset::nomesFuncionarios(this);
    montarTela();
    ligarSinais();
    InputStyle::aplicar(this);
}

JanelaContaParcelas::~JanelaContaParcelas() = default;

void JanelaContaParcelas::montarTela()
{
    resize(900, 620);
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    montarLancamento(g);
    raiz->addWidget(montarObservacao());
    raiz->addWidget(montarPlano());
    // The grid gets the stretch, so extra height goes to the installments.
    raiz->addWidget(montarGrade(), 1);
    raiz->addLayout(montarBotoes());
}

// Account, document, counterpart and values: what every installment gets.
void JanelaContaParcelas::montarLancamento(QGridLayout* g)
{
    const LadoConta& l = m_lado;
    ed_conta = new QComboBox(this);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    // The list is editable with NoInsert, so a newly typed account is read from currentText
    // without being added to the list.
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    funcaoCaixaAlta(ed_conta);
    ed_documento = new QLineEdit(this);
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_documento->setMaxLength(l.larguraDocumento);
    checkDocumento = new QCheckBox(QStringLiteral("Documento"), this);
    checkDocumento->setObjectName(QStringLiteral("checkDocumento"));
    checkDocumento->setChecked(true);
    g->addWidget(comRotulo(QStringLiteral("Conta [Digite uma nova ou Selecione]"), ed_conta), 0, 0, 1, 3);
    auto* doc = new QWidget(this);
    auto* lDoc = new QVBoxLayout(doc);
    lDoc->setContentsMargins(0, 0, 0, 0);
    lDoc->addWidget(checkDocumento);
    lDoc->addWidget(ed_documento);
    g->addWidget(doc, 0, 3, 1, 2);

    // The code accepts at most 9 digits. The name beside it is read-only and filled by
    // codigoContraparteMudou or by the F9 search.
    ed_codigo = caixaDigitos(l.parcelasCodigo, 9, this);
    ed_codigo->setPlaceholderText(QStringLiteral("Código..."));
    ed_nome = new QLineEdit(this);
    ed_nome->setObjectName(l.editorNome);
    ed_nome->setReadOnly(true);
    aparenciaEditavel(ed_nome, false);
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Cod. Cliente") : QStringLiteral("Código"), ed_codigo), 1, 0);
    g->addWidget(comRotulo(QStringLiteral("Nome do %1 [F9]").arg(l.nomeContraparte), ed_nome), 1, 1, 1, 4);

    ed_valor_custo = caixaDinheiro(QStringLiteral("ed_valor_custo"), this);
    ed_valor_total = caixaDinheiro(QStringLiteral("ed_valor_total"), this);
    const auto comOpcao = [this](QCheckBox* opcao, QWidget* caixa) {
        auto* w = new QWidget(this);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(opcao);
        v->addWidget(caixa);
        return w;
    };
    // On receivables the cost and commission carry check boxes and the employee boxes are built.
    // On payables those stay null, which habilitarDados and ligarSinais check for.
    if (l.entrada()) {
        checkEditarCusto = new QCheckBox(QStringLiteral("Vr. de Custo"), this);
        checkEditarCusto->setObjectName(QStringLiteral("checkEditarCusto"));
        checkEditarCusto->setChecked(true);
        ed_vr_comissao = caixaDinheiro(QStringLiteral("ed_vr_comissao"), this);
        checkComissao = new QCheckBox(QStringLiteral("Comissão"), this);
        checkComissao->setObjectName(QStringLiteral("checkComissao"));
        checkComissao->setChecked(true);
        g->addWidget(comOpcao(checkEditarCusto, ed_valor_custo), 2, 0);
        g->addWidget(comRotulo(QStringLiteral("Vr. Total"), ed_valor_total), 2, 1);
        g->addWidget(comOpcao(checkComissao, ed_vr_comissao), 2, 2);
        ed_funcionario_codigo = caixaDigitos(QStringLiteral("ed_funcionario_codigo"), 9, this);
        ed_funcionario_nome = new QLineEdit(this);
        ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
        ed_funcionario_nome->setReadOnly(true);
        aparenciaEditavel(ed_funcionario_nome, false);
        g->addWidget(comRotulo(QStringLiteral("Funcionário"), ed_funcionario_codigo), 3, 0);
        g->addWidget(comRotulo(QStringLiteral("Nome do Funcionário [F10]"), ed_funcionario_nome), 3, 1, 1, 4);
    } else {
        checkTotal = new QCheckBox(QStringLiteral("Vr. Total"), this);
        checkTotal->setObjectName(QStringLiteral("checkEditarSaida"));
        checkTotal->setChecked(true);
        g->addWidget(comRotulo(QStringLiteral("Vr. de Custo"), ed_valor_custo), 2, 0);
        g->addWidget(comOpcao(checkTotal, ed_valor_total), 2, 1);
    }
}

QWidget* JanelaContaParcelas::montarObservacao()
{
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    // Tab and Enter move on instead of typing into the remark.
    ed_obs->setTabChangesFocus(true);
    enterAvanca(ed_obs);
    ed_obs->setFixedHeight(50);
    return comRotulo(QStringLiteral("Observação/Descrição/Motivo:"), ed_obs);
}

// How many installments, the first due date and the cycle.
QGroupBox* JanelaContaParcelas::montarPlano()
{
    auto* plano = grupo(QStringLiteral("Configure as opções abaixo para gerar pagamento parcelado para esta Venda"), this);
    auto* lPlano = new QHBoxLayout(plano);
    // Two digits allow at most 99 installments. The default of 1 still goes through the full
    // generation.
    parcelas = caixaDigitos(QStringLiteral("parcelas"), 2, plano);
    parcelas->setText(QStringLiteral("1"));
    parcelas->setPlaceholderText(QStringLiteral("N° Parc."));
    parcelas->setToolTip(QStringLiteral("N° Parc."));
    parcelas->setFixedWidth(60);
    vencimento = caixaData(QStringLiteral("vencimento"), plano);
    Intervalo = new QComboBox(plano);
    Intervalo->setObjectName(QStringLiteral("Intervalo"));
    Intervalo->addItems(RegrasContas::textosIntervalo());
    // The first due date is set in aoMostrar, a month ahead, which matches this default cycle.
    Intervalo->setCurrentText(QStringLiteral("MENSAL"));
    bntAddPagmento = botao(QStringLiteral("bntAddPagmento"), QStringLiteral("Confirmar Parcelas"), plano);
    bntLimparParcelas = botao(QStringLiteral("bntLimparParcelas"), QStringLiteral("Limpar Parcelas"), plano);
    lPlano->addWidget(comRotulo(QStringLiteral("Parc.:"), parcelas));
    lPlano->addWidget(comRotulo(QStringLiteral("1° Vencimento"), vencimento));
    lPlano->addWidget(comRotulo(QStringLiteral("Ciclo"), Intervalo));
    lPlano->addStretch();
    lPlano->addWidget(bntAddPagmento, 0, Qt::AlignBottom);
    lPlano->addWidget(bntLimparParcelas, 0, Qt::AlignBottom);
    return plano;
}

// The planned installments, with their titles.
QTableView* JanelaContaParcelas::montarGrade()
{
    const LadoConta& l = m_lado;
    Dataset* rascunho = parcelasPlanejadas(l);
    const QString t = l.prefixoTemp;
    // Gives the draft's columns their titles. VR_ columns and COMISSAO are marked as money.
    for (const auto& [coluna, rotulo] : {std::pair{"DT_EMISSAO", "Data de Emissão"}, {"HR_EMISSAO", "Hora de Emissão"},
                                         {"DT_VENCIMENTO", "Data de Vencimento"}, {"VR_CUSTO", "Valor de Custo"},
                                         {"VR_TOTAL", "Valor Total"}, {"PARCELA", "Parc."}, {"COMISSAO", "Comissão"}}) {
        // Columns missing from the Temp catalogue are skipped without error.
        if (const ColumnDef* c = SchemaCatalogue::findColumn(SchemaDatabase::Temp, t + QLatin1String(coluna))) {
            FieldInfo f = FieldInfo::fromColumn(*c);
            f.label = QString::fromUtf8(rotulo);
            if (QLatin1String(coluna).startsWith(QLatin1String("VR_")) || QLatin1String(coluna) == QLatin1String("COMISSAO"))
                f.kind = FieldKind::Money;
            rascunho->setFieldInfo(f);
        }
    }
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Parcelas"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    m_modelo = new DatasetModel(rascunho, this);
    // Receivables show total and commission; payables show cost and total.
    QStringList colunas{t + QStringLiteral("PARCELA"), t + QStringLiteral("DT_EMISSAO"), t + QStringLiteral("HR_EMISSAO"),
                        t + QStringLiteral("DT_VENCIMENTO")};
    if (l.entrada())
        colunas << t + QStringLiteral("VR_TOTAL") << t + QStringLiteral("COMISSAO");
    else
        colunas << t + QStringLiteral("VR_CUSTO") << t + QStringLiteral("VR_TOTAL");
    m_modelo->setColumns(colunas);
    DBGrid1->setModel(m_modelo);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return DBGrid1;
}

QLayout* JanelaContaParcelas::montarBotoes()
{
    LinhaBotoes linha(this);
    linha.separar();
    bntCancelar = linha.botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"));
    bntSalvar = linha.botao(QStringLiteral("bntSalvar"), QStringLiteral("Confirmar (Salvar)"));
    // Save stays disabled until gerar succeeds.
    bntSalvar->setEnabled(false);
    return linha.layout();
}

void JanelaContaParcelas::ligarSinais()
{
    // Wraps a member function so it runs inside Acao::executar. The SilentAbort thrown by recusar
    // leaves through that wrapper.
    const auto acao = [this](void (JanelaContaParcelas::*corpo)()) {
        return [this, corpo] { Acao::executar([&] { (this->*corpo)(); }); };
    };
    connect(bntAddPagmento, &QPushButton::clicked, this, acao(&JanelaContaParcelas::gerar));
    connect(bntLimparParcelas, &QPushButton::clicked, this, acao(&JanelaContaParcelas::limpar));
    connect(bntSalvar, &QPushButton::clicked, this, acao(&JanelaContaParcelas::salvar));
    // &QDialog::reject is virtual, so Cancel still reaches this class's reject and its
    // confirmation question.
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ed_codigo, &QLineEdit::textChanged, this, acao(&JanelaContaParcelas::codigoContraparteMudou));
    if (ed_funcionario_codigo)
        connect(ed_funcionario_codigo, &QLineEdit::textChanged, this, acao(&JanelaContaParcelas::codigoFuncionarioMudou));
    connect(Intervalo, &QComboBox::activated, this, acao(&JanelaContaParcelas::intervaloMudou));
    // F4 and F5 both save.
    for (int tecla : {Qt::Key_F4, Qt::Key_F5}) {
        auto* atalho = new QShortcut(QKeySequence(tecla), this);
        connect(atalho, &QShortcut::activated, this, acao(&JanelaContaParcelas::salvar));
    }
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, acao(&JanelaContaParcelas::escolherContraparte));
    if (m_lado.temFuncionario()) {
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
        connect(f10, &QShortcut::activated, this, acao(&JanelaContaParcelas::escolherFuncionario));
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape sets m_fechar and calls the base reject directly, closing without the question that
    // reject would ask.
    connect(esc, &QShortcut::activated, this, [this] {
        m_fechar = true;
        QDialog::reject();
    });

    const QString prefixo = m_lado.prefixoConfigEditor;
    // Unchecking Documento overwrites whatever document was typed with "*".
    ligarOpcao(checkDocumento, ed_documento, prefixo + QStringLiteral("checkDocumento"), [this](bool marcada) {
        if (!marcada)
            ed_documento->setText(QStringLiteral("*"));
    });
    if (checkEditarCusto)
        ligarOpcao(checkEditarCusto, ed_valor_custo, prefixo + QStringLiteral("checkEditarCusto"));
    if (checkComissao)
        ligarOpcao(checkComissao, ed_vr_comissao, prefixo + QStringLiteral("checkComissao"));
    if (checkTotal) {
        ligarOpcao(checkTotal, ed_valor_total, prefixo + QStringLiteral("checkEditarSaida"));
        // On payables with the total box unchecked, the total copies the cost's text on every
        // keystroke.
        connect(ed_valor_custo, &QLineEdit::textChanged, this, [this](const QString& texto) {
            if (!checkTotal->isChecked())
                ed_valor_total->setText(texto);
        });
    }
}

void JanelaContaParcelas::aoMostrar()
{
    // Proposes a due date a month ahead. limpar then empties any draft left over and unlocks the
    // boxes.
    vencimento->setDate(QDate::currentDate().addMonths(1));
    limpar();
    ed_conta->clear();
    ed_conta->addItems(contasUsadas(m_lado));
    // The refreshed account list starts with nothing selected, so the user must pick or type an
    // account.
    ed_conta->setCurrentIndex(-1);
    ed_conta->setFocus(Qt::OtherFocusReason);
    aplicarOpcoesSalvas(m_lado.prefixoConfigEditor, {checkDocumento, checkEditarCusto, checkComissao, checkTotal});
    Dataset* cps = m_contrapartes;
    if (!cps->isActive())
        cps->open();
    if (m_lado.temFuncionario()) {
        Dataset& funcionarios = *m_funcionarios;
        if (!funcionarios.isActive())
            funcionarios.open();
        // The logged-in employee is proposed with code and name written directly.
        ed_funcionario_codigo->setText(QString::number(Globais::CodigoFuncionarioLogado));
        ed_funcionario_nome->setText(Globais::NomeFuncionarioLogado);
        // With exactly one employee, that employee's code replaces the proposal and the box
        // becomes read-only, which also blocks F10.
        if (funcionarios.recordCount() == 1) {
            ed_funcionario_codigo->setText(funcionarios.valueAt(0, funcionarios.fieldIndex(QStringLiteral("FUN_CODIGO"))).toString());
            ed_funcionario_codigo->setReadOnly(true);
            aparenciaEditavel(ed_funcionario_codigo, false);
        }
    }
}

void JanelaContaParcelas::codigoContraparteMudou()
{
    // Does nothing before the first showing, when the counterparts dataset may not be open yet.
    if (!jaMostrada())
        return;
    const LadoConta::Contraparte& c = m_lado.contraparte;
    Dataset* cps = m_contrapartes;
    // An empty code gives -1 without searching, and an unknown code also gives -1; both clear the
    // name, so gerar refuses them.
    const int linha = ed_codigo->text().isEmpty() ? -1 : cps->findRow(c.codigo, ed_codigo->text().toInt());
    if (linha < 0) {
        ed_nome->clear();
        return;
    }
    cps->setRecNo(linha);
    // Moves the counterparts dataset to the found row and shows "NOME (APELIDO)".
    ed_nome->setText(cps->text(c.nome) + QStringLiteral(" (") + cps->text(c.apelido) + QLatin1Char(')'));
}

void JanelaContaParcelas::codigoFuncionarioMudou()
{
    if (!jaMostrada())
        return;
    Dataset& funcionarios = *m_funcionarios;
    const int linha = ed_funcionario_codigo->text().isEmpty()
                          ? -1
                          : funcionarios.findRow(QStringLiteral("FUN_CODIGO"), ed_funcionario_codigo->text().toInt());
    if (linha < 0) {
        ed_funcionario_nome->clear();
        // An unknown code clears the name and selects the code so it can be retyped.
        ed_funcionario_codigo->selectAll();
        return;
    }
    ed_funcionario_nome->setText(funcionarios.valueAt(linha, funcionarios.fieldIndex(QStringLiteral("FUN_NOME"))).toString());
}

void JanelaContaParcelas::escolherContraparte()
{
    // The box is disabled after gerar, so F9 cannot change the counterpart of generated
    // installments.
    if (!ed_codigo->isEnabled())
        return;
    const auto tipo = m_lado.entrada() ? EscolhaCadastro::Tipo::Cliente : EscolhaCadastro::Tipo::Fornecedor;
    if (!EscolhaCadastro::disponivel(tipo))
        return;
    const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(tipo, this);
    // Setting the code fires codigoContraparteMudou, which writes "NOME (APELIDO)". The next line
    // then replaces it with the search's name. A cancelled search clears both boxes.
    ed_codigo->setText(e ? QString::number(e->codigo) : QString());
    ed_nome->setText(e ? e->nome : QString());
}

void JanelaContaParcelas::escolherFuncionario()
{
    // Blocked both after gerar (disabled) and when only one employee exists (read-only).
    if (!ed_funcionario_codigo->isEnabled() || ed_funcionario_codigo->isReadOnly())
        return;
    if (const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this)) {
        ed_funcionario_codigo->setText(QString::number(e->codigo));
        ed_funcionario_nome->setText(e->nome);
    }
}

void JanelaContaParcelas::intervaloMudou()
{
    // Runs only when the user picks a cycle. A text intervaloDoTexto does not recognise leaves the
    // due date as it is.
    if (const std::optional<RegrasContas::Intervalo> i = RegrasContas::intervaloDoTexto(Intervalo->currentText()))
        vencimento->setDate(RegrasContas::primeiroVencimento(QDate::currentDate(), *i));
}

void JanelaContaParcelas::recusar(const QString& texto, QWidget* foco)
{
    // Warns, focuses the offending box and throws, so the calling action stops at the first
    // refused value.
    mensagem(texto, QMessageBox::Warning);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    throw SilentAbort{};
}

void JanelaContaParcelas::gerar()
{
    const LadoConta& l = m_lado;
    // Checks run in screen order and each refusal ends generation. The counterpart needs both a
    // code and a resolved name.
    if (ed_conta->currentText().trimmed().isEmpty())
        recusar(QStringLiteral("Preencha a conta de lançamento."), ed_conta);
    if (ed_documento->text().trimmed().isEmpty())
        recusar(QStringLiteral("Preencha o campo \"Documento\"."), ed_documento);
    if (ed_codigo->text().isEmpty() || ed_nome->text().isEmpty())
        recusar(l.mensagemContraparte, ed_codigo);
    // A blank box and an unparsable amount are both refused through recusar. Since recusar never
    // returns, the lambda always yields a Dinheiro or throws.
    const auto valor = [this](QLineEdit* caixa, const QString& vazio, const QString& rotulo) {
        if (caixa->text().trimmed().isEmpty())
            recusar(vazio, caixa);
        try {
            return FiltroDinheiro::valor(caixa, rotulo);
        } catch (const DinheiroInvalido& e) {
            recusar(e.mensagem(), caixa);
        }
    };
    const Dinheiro custo = valor(ed_valor_custo, QStringLiteral("Informe se houve valor de custo, ou deixe zerado!"),
                                 QStringLiteral("Vr. de Custo"));
    const Dinheiro total = valor(ed_valor_total, QStringLiteral("Informe o valor total da dívida."), QStringLiteral("Vr. Total"));
    // The total must be strictly positive. A cost of zero is accepted.
    if (!total.positivo())
        recusar(QStringLiteral("Informe o valor total da dívida."), ed_valor_total);
    // On sides without an employee, the commission stays a default Dinheiro and is split like the
    // others.
    Dinheiro comissao;
    if (l.temFuncionario())
        comissao = valor(ed_vr_comissao, QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"),
                         QStringLiteral("Comissão"));
    // Each installment takes its share: a negative cost or commission would split into negative ones.
    if (custo.negativo())
        recusar(QStringLiteral("O valor de \"Vr. de Custo\" não pode ser negativo."), ed_valor_custo);
    if (comissao.negativo())
        recusar(QStringLiteral("O valor de \"Comissão\" não pode ser negativo."), ed_vr_comissao);
    if (ed_obs->toPlainText().trimmed().isEmpty())
        recusar(QStringLiteral("Informe o motivo do lançamento."), ed_obs);
    if (l.temFuncionario() && (ed_funcionario_codigo->text().isEmpty() || ed_funcionario_nome->text().isEmpty()))
        recusar(QStringLiteral("Informe o funcionário responsável por este lançamento."), ed_funcionario_codigo);
    // An empty count gives toInt 0, which is refused here.
    const int n = parcelas->text().toInt();
    if (n <= 0)
        recusar(RegrasContas::mensagemQuantidadeParcelas(), parcelas);

    // A second generation is refused until limpar, and the data boxes are locked again.
    if (m_gerado) {
        mensagem(QStringLiteral("ATENÇÃO: As parcelas para este laçamento já foram geradas, caso deseje mudar clique em "
                                "\"Limpar Parcelas\" e gere novamente!"),
                 QMessageBox::Warning);
        bntLimparParcelas->setFocus(Qt::OtherFocusReason);
        habilitarDados(false);
        return;
    }
    // All three amounts are split into the same number of shares with the side's rounding. Any
    // invalid plan refuses the whole generation.
    const QList<Dinheiro> planoTotal = RegrasContas::parcelas(total, n, l.arredondamento);
    const QList<Dinheiro> planoCusto = RegrasContas::parcelas(custo, n, l.arredondamento);
    const QList<Dinheiro> planoComissao = RegrasContas::parcelas(comissao, n, l.arredondamento);
    if (!RegrasContas::planoTotalValido(planoTotal) || !RegrasContas::planoParteValido(planoCusto)
        || !RegrasContas::planoParteValido(planoComissao))
        recusar(RegrasContas::mensagemParcelaMinima(), parcelas);

    // An unrecognised cycle falls back to Mensal when the due dates are computed below.
    const std::optional<RegrasContas::Intervalo> intervalo = RegrasContas::intervaloDoTexto(Intervalo->currentText());
    const QString t = l.prefixoTemp;
    Dataset* rascunho = parcelasPlanejadas(l);
    try {
        // The draft is emptied before appending, so regenerating never piles rows onto earlier
        // ones.
        esvaziarRascunho();
        const QDateTime agora = QDateTime::currentDateTime();
        for (int j = 1; j <= n; ++j) {
            rascunho->append();
            rascunho->setValue(t + QStringLiteral("CONTA"), ed_conta->currentText());
            // The installment reads "j/count" from the count box's text, giving "1/3", "2/3" and
            // "3/3" for 3.
            rascunho->setValue(t + QStringLiteral("PARCELA"), QStringLiteral("%1/%2").arg(j).arg(parcelas->text()));
            rascunho->setValue(t + QStringLiteral("DOCUMENTO"), ed_documento->text());
            // The counterpart column is named "T_" plus the side's column, not prefixoTemp, and
            // salvar reads it under the same name.
            rascunho->setValue(QStringLiteral("T_") + l.colunaContraparte, ed_codigo->text().toInt());
            rascunho->setValue(t + QStringLiteral("DT_EMISSAO"), agora.date());
            rascunho->setValue(t + QStringLiteral("HR_EMISSAO"), agora.time());
            // Installment j's due date comes from the first due date and the cycle through
            // RegrasContas::vencimento.
            rascunho->setValue(t + QStringLiteral("DT_VENCIMENTO"),
                               RegrasContas::vencimento(vencimento->date(), intervalo.value_or(RegrasContas::Intervalo::Mensal), j));
            rascunho->setValue(t + QStringLiteral("VR_CUSTO"), planoCusto.at(j - 1).toDouble());
            rascunho->setValue(t + QStringLiteral("VR_TOTAL"), planoTotal.at(j - 1).toDouble());
            // Each planned installment starts with nothing settled.
            rascunho->setValue(QStringLiteral("T_") + l.colunaQuitado, 0.0);
            if (l.temFuncionario()) {
                rascunho->setValue(t + QStringLiteral("FUNCIONARIO"), ed_funcionario_codigo->text().toInt());
                rascunho->setValue(t + QStringLiteral("COMISSAO"), planoComissao.at(j - 1).toDouble());
            }
            rascunho->setValue(t + QStringLiteral("OBS"), ed_obs->toPlainText());
            rascunho->post();
        }
    } catch (const std::exception& erro) {
        mensagem(Acao::textoErroTecnico(QStringLiteral("Erro ao gerar parcelas, verifique suas informações."), Acao::textoDoErro(erro)),
                 QMessageBox::Critical);
        limpar();
        return;
    }
    // Only a complete run marks the plan generated, enables Save, refreshes the grid and locks the
    // data boxes.
    m_gerado = true;
    bntSalvar->setEnabled(true);
    rascunho->refresh();
    habilitarDados(false);
}

void JanelaContaParcelas::esvaziarRascunho()
{
    // Closing the query and clearing its parameters first keeps earlier SQL or bindings on
    // TempoQuery out of this DELETE.
    Dataset& q = *formBanco->TempoQuery;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("DELETE FROM %1;").arg(m_lado.tabelaTemp));
    q.execSql();
    Dataset* rascunho = parcelasPlanejadas(m_lado);
    // Reopening the draft dataset makes the grid show the emptied table.
    rascunho->close();
    rascunho->open();
}

void JanelaContaParcelas::limpar()
{
    esvaziarRascunho();
    m_gerado = false;
    bntSalvar->setEnabled(false);
    habilitarDados(true);
}

void JanelaContaParcelas::habilitarDados(bool habilitados)
{
    // Null boxes, the payable side's commission and employee, are skipped. The plan's count, date
    // and cycle are not in this list and stay editable.
    for (QWidget* w : {static_cast<QWidget*>(ed_conta), static_cast<QWidget*>(ed_documento), static_cast<QWidget*>(ed_codigo),
                       static_cast<QWidget*>(ed_nome), static_cast<QWidget*>(ed_valor_custo),
                       static_cast<QWidget*>(ed_valor_total), static_cast<QWidget*>(ed_vr_comissao), static_cast<QWidget*>(ed_obs),
                       static_cast<QWidget*>(ed_funcionario_codigo), static_cast<QWidget*>(ed_funcionario_nome)})
        if (w)
            w->setEnabled(habilitados);
}

void JanelaContaParcelas::salvar()
{
    // Without a generated plan, this only warns and points at the count.
    if (!m_gerado) {
        mensagem(QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"), QMessageBox::Warning);
        parcelas->setFocus(Qt::OtherFocusReason);
        return;
    }
    const LadoConta& l = m_lado;
    const QString t = l.prefixoTemp;
    Dataset* rascunho = parcelasPlanejadas(l);
    QList<NovaConta> contas;
    const QDateTime agora = QDateTime::currentDateTime();
    // One NovaConta is built per draft row. Account, document and remark come from the boxes,
    // which are locked since gerar, and the emission stamp is the save time, not the generation
    // time.
    for (rascunho->first(); !rascunho->eof(); rascunho->next()) {
        NovaConta c;
        c.conta = ed_conta->currentText();
        c.parcela = rascunho->text(t + QStringLiteral("PARCELA"));
        c.documento = ed_documento->text();
        c.contraparte = rascunho->value(QStringLiteral("T_") + l.colunaContraparte);
        c.emissao = agora.date();
        c.horaEmissao = agora.time();
        c.vencimento = rascunho->value(t + QStringLiteral("DT_VENCIMENTO")).toDate();
        c.custo = Dinheiro::deVariant(rascunho->value(t + QStringLiteral("VR_CUSTO")));
        c.total = Dinheiro::deVariant(rascunho->value(t + QStringLiteral("VR_TOTAL")));
        if (l.temFuncionario()) {
            c.comissao = Dinheiro::deVariant(rascunho->value(t + QStringLiteral("COMISSAO")));
            c.funcionario = rascunho->value(t + QStringLiteral("FUNCIONARIO"));
        }
        c.obs = ed_obs->toPlainText();
        contas << c;
    }
    try {
        // On failure the dialog stays open with the draft intact, so saving can be retried.
        LiquidacaoContas(l, ConnectionNames::Banco).gravar(contas);
    } catch (const std::exception& erro) {
        mensagem(Acao::textoErroTecnico(QStringLiteral("Erro salvar dados."), Acao::textoDoErro(erro)), QMessageBox::Critical);
        return;
    }
    // m_fechar makes any later reject skip its question.
    m_salvo = true;
    m_fechar = true;
    accept();
}

void JanelaContaParcelas::reject()
{
    // Without m_fechar, the user must confirm, and a "no" keeps the dialog open with its draft.
    if (!m_fechar && !pergunta(QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    m_fechar = true;
    QDialog::reject();
}

void JanelaContaParcelas::done(int resultado)
{
    // Every close, whether accept or reject, passes through done. The draft table is emptied
    // inside Acao::executar before the base finishes closing.
    Acao::executar([this] { esvaziarRascunho(); });
    QDialog::done(resultado);
}
