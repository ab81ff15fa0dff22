/*
 * Builds and runs the editor for one receivable or payable row, with every box bound through the
 * EditorCadastro binder to the accounts dataset that dadosOuCompartilhados picks. The constructor
 * lays out the grid row by row (account, dates, values, employee), then the remark and the
 * buttons, and then wires the remembered check boxes and the entry proposals. F4 confirms, and F9
 * and F10 open the counterpart and employee searches. aoMostrarCadastro restores the saved options
 * and fills the employee defaults. validar checks the required values in screen order and stops at
 * the first gap by throwing SilentAbort. The static novaConta prepares a fresh row before an
 * editor is opened on it.
 */
#include "JanelaContaEditar.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "DocumentosContas.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "LadoConta.h"
#include "LinhaBotoes.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// Builds the TabelaCadastro that the EditorCadastro base needs: the side's table and its code
// column, resolved through coluna("CODIGO").
TabelaCadastro tabelaDo(const LadoConta& l)
{
    TabelaCadastro t;
    t.tabela = l.tabela;
    t.campoCodigo = l.coluna("CODIGO");
    return t;
}

// A check box heading its box, as one column.
QWidget* comOpcao(QCheckBox* opcao, QWidget* caixa)
{
    // The column is created under the box's parent, so the box must already have one. Zero margins
    // and 2-pixel spacing keep the check box right above its box.
    auto* coluna = new QWidget(caixa->parentWidget());
    auto* layout = new QVBoxLayout(coluna);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(opcao);
    layout->addWidget(caixa);
    return coluna;
}

}  // namespace

// dadosOuCompartilhados runs twice because the base is constructed before any member, so the base
// cannot read m_dadosConta.
JanelaContaEditar::JanelaContaEditar(const LadoConta& lado, QWidget* parent, DadosConta dados)
    : EditorCadastro(dadosOuCompartilhados(lado, dados).contas, tabelaDo(lado), TextosCadastro{}, parent), m_lado(lado),
      m_dadosConta(dadosOuCompartilhados(lado, dados))
{
    setWindowTitle(lado.legendaEditor);
    setObjectName(lado.prefixoConfigEditor);
    // concluirMontagem runs only after montarTela has created every box and set the base's button
    // pointers in montarBotoes.
    montarTela();
    concluirMontagem();
    // F4 moves focus to Confirmar before saving. The box being edited therefore loses focus first,
    // and focus-out work, such as the payable's cost-to-total copy in eventFilter, lands in the
    // row before salvar reads it.
    adicionarTecla(Qt::Key_F4, [this] {
        bntConfirmar->setFocus(Qt::OtherFocusReason);
        salvar();
    });
    adicionarTecla(Qt::Key_F9, [this] { escolherContraparte(); });
    // F10 is registered only on sides with an employee, because only montarFuncionario on those
    // sides creates ed_funcionario_codigo, which escolherFuncionario reads.
    if (m_lado.temFuncionario())
        adicionarTecla(Qt::Key_F10, [this] { escolherFuncionario(); });
}

JanelaContaEditar::~JanelaContaEditar() = default;

// Works on `dados` when given, otherwise on the side's contas(l), and opens it first if it is
// closed. The appended row gets the defaults but is left in append state. Nothing here posts it;
// the editor opened afterwards saves or cancels it.
void JanelaContaEditar::novaConta(const LadoConta& l, Dataset* dados)
{
    Dataset& d = dados ? *dados : *contas(l);
    if (!d.isActive())
        d.open();
    d.append();
    // One clock reading feeds both the emission date and the emission hour, so the two cannot
    // straddle midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    d.setValue(l.coluna("DT_EMISSAO"), agora.date());
    d.setValue(l.coluna("HR_EMISSAO"), agora.time());
    d.setValue(l.coluna("PARCELA"), QStringLiteral("1/1"));
    for (const QString& campo : {l.coluna("VR_CUSTO"), l.coluna("VR_TOTAL"), l.colunaQuitado})
        d.setValue(campo, QVariant::fromValue(Dinheiro()));
    if (l.temFuncionario()) {
        d.setValue(l.colunaComissao, QVariant::fromValue(Dinheiro()));
        d.setValue(l.colunaFuncionario, Globais::CodigoFuncionarioLogado);
    }
}

// Grid rows 0 to 4 are filled in this order by the builders. ligarCaixas must come last because it
// wires boxes from several builders.
void JanelaContaEditar::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    montarConta(g);
    montarDatas(g);
    montarValores(g);
    montarFuncionario(g);
    raiz->addWidget(montarObservacao());
    raiz->addLayout(montarBotoes());
    ligarCaixas();
    // A fixed width of 760 with the height the layout asks for.
    resize(760, sizeHint().height());
}

// Account, installment, document and counterpart.
void JanelaContaEditar::montarConta(QGridLayout* g)
{
    const LadoConta& l = m_lado;
    // The account list starts disabled. Only habilitarConta turns it on, so an existing account
    // keeps its account name.
    ed_conta = lista(QStringLiteral("ed_conta"), l.coluna("CONTA"), contasUsadas(l), true);
    ed_conta->setEnabled(false);
    ed_parcela = caixaTexto(QStringLiteral("ed_parcela"), l.coluna("PARCELA"));
    ed_documento = caixaTexto(QStringLiteral("ed_documento"), l.coluna("DOCUMENTO"));
    checkDocumento = new QCheckBox(QStringLiteral("Documento"), this);
    checkDocumento->setObjectName(QStringLiteral("checkDocumento"));
    checkDocumento->setChecked(true);
    g->addWidget(comRotulo(QStringLiteral("Conta [Digite uma nova ou Selecione]"), ed_conta), 0, 0, 1, 3);
    g->addWidget(comRotulo(QStringLiteral("Parc."), ed_parcela), 0, 3);
    g->addWidget(comOpcao(checkDocumento, ed_documento), 0, 4, 1, 2);

    ed_codigo = caixaTexto(l.editorCodigo, l.colunaContraparte, Caixa::Livre);
    ed_nome = new QComboBox(this);
    ed_nome->setObjectName(l.editorNome);
    // The name combo is looked up through colunaContraparte against the counterparts dataset,
    // keyed on contraparte.codigo and showing contraparte.nome.
    binder()->bindLookup(ed_nome, l.colunaContraparte, m_dadosConta.contrapartes, l.contraparte.codigo, l.contraparte.nome);
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Cod. Cliente") : QStringLiteral("Cod. Fornec."), ed_codigo), 1, 0);
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Nome do Cliente [F9]") : QStringLiteral("Nome do Fornecedor [F9]"), ed_nome),
                 1, 1, 1, 5);
}

// Emission and due dates, and the settlement's date and time (shown, not typed).
void JanelaContaEditar::montarDatas(QGridLayout* g)
{
    const LadoConta& l = m_lado;
    ed_dt_emissao = new QDateEdit(this);
    ed_dt_emissao->setObjectName(QStringLiteral("ed_dt_emissao"));
    binder()->bind(ed_dt_emissao, l.coluna("DT_EMISSAO"));
    ed_hr_emissao = caixaTexto(QStringLiteral("ed_hr_emissao"), l.coluna("HR_EMISSAO"), Caixa::Livre);
    ed_dt_vencimento = new QDateEdit(this);
    ed_dt_vencimento->setObjectName(QStringLiteral("ed_dt_vencimento"));
    binder()->bind(ed_dt_vencimento, l.coluna("DT_VENCIMENTO"));
    ed_dt_quitacao = new QDateEdit(this);
    // The object name follows the side, giving "ed_dt_recebimento" or "ed_dt_pagamento". The hour
    // box below follows the same pattern.
    ed_dt_quitacao->setObjectName(QStringLiteral("ed_dt_") + (l.entrada() ? QStringLiteral("recebimento") : QStringLiteral("pagamento")));
    binder()->bind(ed_dt_quitacao, l.colunaDtQuitacao);
    ed_hr_quitacao = caixaTexto(QStringLiteral("ed_hr_") + (l.entrada() ? QStringLiteral("recebimento") : QStringLiteral("pagamento")),
                                l.colunaHrQuitacao, Caixa::Livre);
    // Emission date and hour take focus only by click and look non-editable, so Tab passes over
    // them. Their values come from novaConta or from the stored row.
    for (QWidget* w : {static_cast<QWidget*>(ed_dt_emissao), static_cast<QWidget*>(ed_hr_emissao)}) {
        w->setFocusPolicy(Qt::ClickFocus);
        aparenciaEditavel(w, false);
    }
    // Settlement date and hour stay disabled unless aoMostrarCadastro finds a positive settled
    // amount.
    ed_dt_quitacao->setEnabled(false);
    ed_hr_quitacao->setEnabled(false);
    g->addWidget(comRotulo(QStringLiteral("Dt. Emissão"), ed_dt_emissao), 2, 0);
    g->addWidget(comRotulo(QStringLiteral("Hr. Emissão"), ed_hr_emissao), 2, 1);
    g->addWidget(comRotulo(QStringLiteral("Dt. Vencimento"), ed_dt_vencimento), 2, 2);
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Dt. Recebimento") : QStringLiteral("Dt. Pagamento"), ed_dt_quitacao), 2, 3);
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Hr. Recebimento") : QStringLiteral("Hr. Pagamento"), ed_hr_quitacao), 2, 4);
}

void JanelaContaEditar::montarValores(QGridLayout* g)
{
    const LadoConta& l = m_lado;
    ed_valor_custo = caixaTexto(QStringLiteral("ed_valor_custo"), l.coluna("VR_CUSTO"), Caixa::Livre);
    ed_valor_total = caixaTexto(QStringLiteral("ed_valor_total"), l.coluna("VR_TOTAL"), Caixa::Livre);
    valor_quitado = caixaTexto(l.editorQuitado, l.colunaQuitado, Caixa::Livre);
    // The settled amount is read-only here. For receivables, clicking it shows the warning wired
    // in ligarCaixas.
    valor_quitado->setReadOnly(true);
    aparenciaEditavel(valor_quitado, false);
    // On receivables the cost carries the remembered check box; on payables the total does,
    // because a payable's total can follow its cost (see eventFilter).
    if (l.entrada()) {
        checkEditarCusto = new QCheckBox(QStringLiteral("Débito (Custo)"), this);
        checkEditarCusto->setObjectName(QStringLiteral("checkEditarCusto"));
        checkEditarCusto->setChecked(true);
        g->addWidget(comOpcao(checkEditarCusto, ed_valor_custo), 3, 0);
        g->addWidget(comRotulo(l.rotuloTotalEditor, ed_valor_total), 3, 1);
    } else {
        checkTotal = new QCheckBox(l.rotuloTotalEditor, this);
        checkTotal->setObjectName(QStringLiteral("checkEditarSaida"));
        checkTotal->setChecked(true);
        g->addWidget(comRotulo(QStringLiteral("Débito (Custo)"), ed_valor_custo), 3, 0);
        g->addWidget(comOpcao(checkTotal, ed_valor_total), 3, 1);
    }
    g->addWidget(comRotulo(l.entrada() ? QStringLiteral("Vr. Recebido") : QStringLiteral("Valor Pago"), valor_quitado), 3, 2);
}

// The employee and the commission, on the sides that have them.
void JanelaContaEditar::montarFuncionario(QGridLayout* g)
{
    const LadoConta& l = m_lado;
    if (l.temFuncionario()) {
        ed_funcionario_codigo = caixaTexto(QStringLiteral("ed_funcionario_codigo"), l.colunaFuncionario, Caixa::Livre);
        ed_funcionario_nome = new QComboBox(this);
        ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
        m_funcionarios = DefinicaoDataset::nomesFuncionarios(this);
        binder()->bindLookup(ed_funcionario_nome, l.colunaFuncionario, m_funcionarios, QStringLiteral("FUN_CODIGO"),
                             QStringLiteral("FUN_NOME"));
        ed_vr_comissao = caixaTexto(QStringLiteral("ed_vr_comissao"), l.colunaComissao, Caixa::Livre);
        checkComissao = new QCheckBox(QStringLiteral("Comissão"), this);
        checkComissao->setObjectName(QStringLiteral("checkComissao"));
        checkComissao->setChecked(true);
        g->addWidget(comRotulo(QStringLiteral("Cod. Func."), ed_funcionario_codigo), 4, 0);
        g->addWidget(comRotulo(QStringLiteral("Nome do Funcionário [F10]"), ed_funcionario_nome), 4, 1, 1, 3);
        g->addWidget(comOpcao(checkComissao, ed_vr_comissao), 4, 4);
    }
}

QWidget* JanelaContaEditar::montarObservacao()
{
    const LadoConta& l = m_lado;
    ed_obs = memo(QStringLiteral("ed_obs"), l.coluna("OBS"), 2000);
    ed_obs->setFixedHeight(70);
    return comRotulo(QStringLiteral("Observação/Descrição/Motivo:"), ed_obs);
}

QLayout* JanelaContaEditar::montarBotoes()
{
    LinhaBotoes linha(this);
    bntRecibo = linha.botao(QStringLiteral("bntRecibo"), QStringLiteral("Recibo"));
    // Recibo stays hidden until aoMostrarCadastro sees a settled receivable.
    bntRecibo->setVisible(false);
    linha.separar();
    bntCancelar = linha.botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"));
    bntConfirmar = linha.botao(QStringLiteral("bntConfirmar"), QStringLiteral("Confirmar"));
    // F5 of the editor pattern confirms through this button.
    bntSalvarCadastro = bntConfirmar;
    bntCancelarEdicao = bntCancelar;
    connect(bntConfirmar, &QPushButton::clicked, this, &EditorCadastro::salvar);
    connect(bntCancelar, &QPushButton::clicked, this, &EditorCadastro::cancelar);
    connect(bntRecibo, &QPushButton::clicked, this, [this] { Acao::executar([this] { recibo(); }); });
    return linha.layout();
}

void JanelaContaEditar::ligarCaixas()
{
    const LadoConta& l = m_lado;
    // The remembered boxes: a click stores the choice and gives the box its look.
    const QString prefixo = l.prefixoConfigEditor;
    // Unchecking Documento while the document is empty writes "*", so the required-document check
    // in validar passes.
    ligarOpcao(checkDocumento, ed_documento, prefixo + QStringLiteral("checkDocumento"), [this](bool marcada) {
        if (!marcada && dataset()->text(m_lado.coluna("DOCUMENTO")).isEmpty())
            gravarTexto(m_lado.coluna("DOCUMENTO"), QStringLiteral("*"));
    });
    // Each of these boxes exists only on some sides, hence the null checks before wiring them.
    if (checkEditarCusto)
        ligarOpcao(checkEditarCusto, ed_valor_custo, prefixo + QStringLiteral("checkEditarCusto"));
    if (checkComissao)
        ligarOpcao(checkComissao, ed_vr_comissao, prefixo + QStringLiteral("checkComissao"));
    if (checkTotal)
        ligarOpcao(checkTotal, ed_valor_total, prefixo + QStringLiteral("checkEditarSaida"));

    // Proposals on entry: a due date a month ahead, the cost as the total.
    padraoAoEntrar(ed_dt_vencimento, l.coluna("DT_VENCIMENTO"),
                   [this] { gravarValor(m_lado.coluna("DT_VENCIMENTO"), QDate::currentDate().addMonths(1)); });
    // The filters feed eventFilter, which reacts to focus entering the total and to focus leaving
    // the cost.
    ed_valor_total->installEventFilter(this);
    ed_valor_custo->installEventFilter(this);
    valor_quitado->installEventFilter(this);
    // Clicking the settled amount does nothing on payables. On receivables it warns and moves
    // focus to the commission box.
    aoClicar(valor_quitado, [this] {
        if (!m_lado.entrada())
            return;
        aviso(QStringLiteral("ATENÇÃO: Para alterar o valor recebido feche essa janela e clique em \"Receber\""));
        devolverFoco(ed_vr_comissao);
    });
}

void JanelaContaEditar::habilitarConta(bool habilitada)
{
    ed_conta->setEnabled(habilitada);
}

void JanelaContaEditar::aoMostrarCadastro()
{
    const LadoConta& l = m_lado;
    // The list can hold null entries for boxes this side never built.
    aplicarOpcoesSalvas(m_lado.prefixoConfigEditor, {checkDocumento, checkEditarCusto, checkComissao, checkTotal});
    (ed_conta->isEnabled() ? static_cast<QWidget*>(ed_conta) : ed_parcela)->setFocus(Qt::OtherFocusReason);

    Dataset& d = *dataset();
    if (l.temFuncionario()) {
        Dataset& funcionarios = *m_funcionarios;
        if (!funcionarios.isActive())
            funcionarios.open();
        // A zero or missing employee code is replaced with the logged-in employee's.
        if (d.value(l.colunaFuncionario).toInt() <= 0)
            gravarValor(l.colunaFuncionario, Globais::CodigoFuncionarioLogado);
        // With exactly one employee in the list, that employee is written to the row and both
        // employee boxes are locked, so F10 (which checks isEnabled) does nothing.
        if (funcionarios.recordCount() == 1) {
            gravarValor(l.colunaFuncionario, funcionarios.valueAt(0, funcionarios.fieldIndex(QStringLiteral("FUN_CODIGO"))));
            for (QWidget* w : {static_cast<QWidget*>(ed_funcionario_codigo), static_cast<QWidget*>(ed_funcionario_nome)}) {
                w->setEnabled(false);
                aparenciaEditavel(w, false);
            }
        }
    }
    // Only a positive settled amount enables the settlement date and hour and, on receivables,
    // shows Recibo.
    if (d.money(l.colunaQuitado).positivo()) {
        ed_dt_quitacao->setEnabled(true);
        ed_hr_quitacao->setEnabled(true);
        bntRecibo->setVisible(l.entrada());
    }
}

bool JanelaContaEditar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Entering the total while it is zero proposes the cost. For example, cost 150,00 and total
    // 0,00 make the total 150,00. A non-zero total is left alone.
    if (objeto == ed_valor_total && evento->type() == QEvent::FocusIn) {
        Acao::executar([this] {
            if (dataset()->money(m_lado.coluna("VR_TOTAL")).zero())
                gravarValor(m_lado.coluna("VR_TOTAL"), QVariant::fromValue(dataset()->money(m_lado.coluna("VR_CUSTO"))));
            devolverFoco(ed_valor_total, true);
        });
    }
    // This fires on every focus-out of the cost while the payable's total box is unchecked, so any
    // total typed earlier is overwritten.
    if (objeto == ed_valor_custo && evento->type() == QEvent::FocusOut && checkTotal && !checkTotal->isChecked()) {
        // Without a total of its own, the payable's total follows the cost.
        Acao::executar([this] {
            gravarValor(m_lado.coluna("VR_TOTAL"), QVariant::fromValue(dataset()->money(m_lado.coluna("VR_CUSTO"))));
        });
    }
    // The event is always passed on, so the base class's own filtering still happens.
    return EditorCadastro::eventFilter(objeto, evento);
}

// The field passes only when it is non-null and its text is not blank after trimming. Otherwise
// the method warns, focuses `foco` (or the box itself) and throws SilentAbort, which ends the
// whole validation at this first gap.
void JanelaContaEditar::exigirPreenchido(QWidget* caixa, const QString& campo, const QString& texto, QWidget* foco)
{
    if (!dataset()->isNull(campo) && !dataset()->text(campo).trimmed().isEmpty())
        return;
    aviso(texto);
    devolverFoco(foco ? foco : caixa);
    throw SilentAbort{};
}

void JanelaContaEditar::validar()
{
    const LadoConta& l = m_lado;
    exigirPreenchido(ed_conta, l.coluna("CONTA"), QStringLiteral("Preencha a conta de lançamento."));
    exigirPreenchido(ed_parcela, l.coluna("PARCELA"), QStringLiteral("Peencha o campo parcela."));
    exigirPreenchido(ed_documento, l.coluna("DOCUMENTO"), QStringLiteral("Preencha o campo \"Documento\"."));
    exigirPreenchido(ed_codigo, l.colunaContraparte, l.mensagemContraparte);
    // A filled code is not enough: an empty contraparte.lookup text is refused with the same
    // message.
    if (dataset()->text(l.contraparte.lookup).isEmpty()) {
        aviso(l.mensagemContraparte);
        devolverFoco(ed_codigo);
        throw SilentAbort{};
    }
    exigirPreenchido(ed_dt_emissao, l.coluna("DT_EMISSAO"), QStringLiteral("Informe da data de emissão."));
    exigirPreenchido(ed_hr_emissao, l.coluna("HR_EMISSAO"), QStringLiteral("Informe da hora de emissão."));
    exigirPreenchido(ed_dt_vencimento, l.coluna("DT_VENCIMENTO"), QStringLiteral("Informe da data de vencimento."));
    // Cost and commission are checked only for presence, so 0,00 passes. Their sign is checked
    // further down.
    exigirPreenchido(ed_valor_custo, l.coluna("VR_CUSTO"), QStringLiteral("Informe se houve valor de custo, ou deixe zerado!"));
    exigirPreenchido(ed_valor_total, l.coluna("VR_TOTAL"), QStringLiteral("Informe o valor total da dívida."));
    if (l.temFuncionario()) {
        exigirPreenchido(ed_vr_comissao, l.colunaComissao, QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"));
        const QString semFuncionario = QStringLiteral("Informe o funcionário responsável por este lançamento.");
        exigirPreenchido(ed_funcionario_codigo, l.colunaFuncionario, semFuncionario);
        // On employee sides, an empty "FuncionarioNome" text is refused even when a code is
        // present.
        if (dataset()->text(QStringLiteral("FuncionarioNome")).isEmpty()) {
            aviso(semFuncionario);
            devolverFoco(ed_funcionario_codigo);
            throw SilentAbort{};
        }
    }
    // The remark is read from the widget rather than from the dataset.
    if (ed_obs->toPlainText().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o motivo do lançamento."));
        devolverFoco(ed_obs);
        throw SilentAbort{};
    }
    // A negative cost or commission would make the settlement book money the other way round.
    const std::pair<QWidget*, QString> naoNegativos[] = {{ed_valor_custo, l.coluna("VR_CUSTO")},
                                                         {ed_vr_comissao, l.colunaComissao}};
    // On sides without an employee, ed_vr_comissao is null and the guard skips that pair.
    for (const auto& [caixa, campo] : naoNegativos) {
        if (caixa && !campo.isEmpty() && dataset()->money(campo).negativo()) {
            aviso(QStringLiteral("O valor de \"%1\" não pode ser negativo.")
                      .arg(caixa == ed_valor_custo ? QStringLiteral("Débito (Custo)") : QStringLiteral("Comissão")));
            devolverFoco(caixa);
            throw SilentAbort{};
        }
    }
    // The total must be strictly positive, so 0,00 is refused. Focus goes to the total on
    // receivables and to the cost on payables, where the total may be following the cost.
    if (!dataset()->money(l.coluna("VR_TOTAL")).positivo()) {
        mensagem(QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"), QMessageBox::Information);
        devolverFoco(l.entrada() ? ed_valor_total : ed_valor_custo);
        throw SilentAbort{};
    }
}

void JanelaContaEditar::aoGravar()
{
    // The notification is shown over the parent widget.
    funcaoExibirNotificacao(parentWidget(), QStringLiteral("success"), QStringLiteral("LANÇAMENTO ATUALIZADO"),
                            QStringLiteral("Dados do lançamento salvos com sucesso!"));
}

void JanelaContaEditar::escolherContraparte()
{
    const auto tipo = m_lado.entrada() ? EscolhaCadastro::Tipo::Cliente : EscolhaCadastro::Tipo::Fornecedor;
    // When the search is unavailable, the row is left untouched.
    if (!EscolhaCadastro::disponivel(tipo))
        return;
    const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(tipo, this);
    // A cancelled search writes 0, which clears the counterpart code.
    gravarValor(m_lado.colunaContraparte, e ? e->codigo : 0);
}

void JanelaContaEditar::escolherFuncionario()
{
    // The box is disabled when only one employee exists. A cancelled search leaves the current
    // employee as it is.
    if (!ed_funcionario_codigo->isEnabled())
        return;
    if (const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this))
        gravarValor(m_lado.colunaFuncionario, e->codigo);
}

void JanelaContaEditar::recibo()
{
    // The receipt takes the row's counterpart code, the name currently shown in the combo and the
    // settled amount's text as displayed, with "DINHEIRO" as the fixed payment form.
    DocumentosContas::reciboTermico(this, dataset()->value(m_lado.colunaContraparte).toInt(), ed_nome->currentText(),
                                    QStringLiteral("DINHEIRO"), valor_quitado->text());
}
