/*
 * Collects a single employee payment. Choosing an employee by code or by search fills the
 * read-only details and the salary. A commission is calculated over a date range, and extras and
 * notes are typed by hand. m_comissaoCalculada remembers the employee and range the shown
 * commission belongs to, and any later change of either zeroes that commission. confirmar checks
 * the amounts, the employee and an open cash period, and asks about overlaps with earlier
 * payments. It then hands a PedidoPagamentoFuncionario to the confirmation window and closes only
 * when that window reports the payment made. Closing with input on screen asks the user first.
 */
#include "TformModuloFuncionariosPagar.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LancamentosCaixa.h"
#include "PagamentoFuncionario.h"
#include "QueryFunctions.h"
#include "TformExtratoComissoes.h"
#include "TformModuloFuncionariosPagarConfirmar.h"
#include "VerificarCaixaControle.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComponentesContas;

// The employees dataset is created before montarTela but opened only in aoMostrar.
TformModuloFuncionariosPagar::TformModuloFuncionariosPagar(QWidget* parent) : PrimeiraExibicao(parent)
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagar"));
    setWindowTitle(QStringLiteral(".:: Funcionários - Realizar Pagamento ::."));
    m_funcionarios = DefinicaoDataset::funcionarios(this);
    montarTela();
    InputStyle::aplicar(this);
}

TformModuloFuncionariosPagar::~TformModuloFuncionariosPagar() = default;

void TformModuloFuncionariosPagar::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    // Read-only boxes also refuse focus, so Tab skips them and only the editable boxes take part
    // in the tab order.
    const auto caixa = [this](const QString& nome, bool leitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        if (leitura) {
            e->setReadOnly(true);
            aparenciaEditavel(e, false);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    ed_codigo_funcionario = caixa(QStringLiteral("ed_codigo_funcionario"), false);
    // At most nine digits are accepted, so toInt always fits in an int; the largest code,
    // 999999999, is below the int limit.
    ed_codigo_funcionario->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    // Watched for Enter and for losing focus; see eventFilter.
    ed_codigo_funcionario->installEventFilter(this);
    ed_codigo_funcionario->setAccessibleName(QStringLiteral("Código do funcionário"));
    bntPesquisarFuncionario = botao(QStringLiteral("bntPesquisarFuncionario"), QStringLiteral("..."), this);
    bntPesquisarFuncionario->setFixedWidth(30);
    ed_funcionario = caixa(QStringLiteral("ed_funcionario"), true);
    edCpf = caixa(QStringLiteral("DBEdit3"), true);
    edSalarioFixo = caixa(QStringLiteral("xxxxxx"), true);
    edAdmissao = caixa(QStringLiteral("DBEdit6"), true);
    edCarteira = caixa(QStringLiteral("DBEdit7"), true);
    edPis = caixa(QStringLiteral("DBEdit8"), true);
    auto* codigo = new QWidget(this);
    auto* lCodigo = new QHBoxLayout(codigo);
    lCodigo->setContentsMargins(0, 0, 0, 0);
    lCodigo->addWidget(ed_codigo_funcionario);
    lCodigo->addWidget(bntPesquisarFuncionario);
    g->addWidget(comRotulo(QStringLiteral("Cod. Ved."), codigo), 0, 0);
    g->addWidget(comRotulo(QStringLiteral("Nome do Funcionário"), ed_funcionario), 0, 1, 1, 2);
    g->addWidget(comRotulo(QStringLiteral("CPF"), edCpf), 0, 3);
    g->addWidget(comRotulo(QStringLiteral("Salário"), edSalarioFixo), 1, 0);
    g->addWidget(comRotulo(QStringLiteral("Dt. Admissão"), edAdmissao), 1, 1);
    g->addWidget(comRotulo(QStringLiteral("Carteira de Trabalho"), edCarteira), 1, 2);
    g->addWidget(comRotulo(QStringLiteral("Número do PIS"), edPis), 1, 3);

    const FaixaDatas comissao = faixaDatas(QStringLiteral("Calcular Comissão Entre as Datas:"), this);
    datainicial = comissao.inicial;
    datafinal = comissao.final;
    datafinal->installEventFilter(this);
    bntFiltrarDatas = botao(QStringLiteral("bntFiltrarDatas"), QStringLiteral("Calcular Comissão Entre as Datas"), comissao.grupo);
    comissao.linha->addWidget(bntFiltrarDatas);
    raiz->addWidget(comissao.grupo);

    auto* valores = new QGridLayout;
    // Each amount box starts at 0,00, aligned right, and is watched so that focusing an empty box
    // refills it (see eventFilter).
    const auto dinheiro = [this](const QString& nome) {
        auto* e = new QLineEdit(QStringLiteral("0,00"), this);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        new FiltroDinheiro(e, false);
        e->installEventFilter(this);
        return e;
    };
    ed_salario = dinheiro(QStringLiteral("ed_salario"));
    ed_comissao = dinheiro(QStringLiteral("ed_comissao"));
    ed_extras = dinheiro(QStringLiteral("ed_extras"));
    // Salary and commission come from the employee and the cash book; typing is still possible.
    ed_salario->setFocusPolicy(Qt::ClickFocus);
    ed_comissao->setFocusPolicy(Qt::ClickFocus);
    valores->addWidget(comRotulo(QStringLiteral("Salário ($)"), ed_salario), 0, 0);
    valores->addWidget(comRotulo(QStringLiteral("Comissão ($)"), ed_comissao), 0, 1);
    valores->addWidget(comRotulo(QStringLiteral("Custos Extras ($)"), ed_extras), 0, 2);
    raiz->addLayout(valores);
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    // Tab moves focus out of the notes instead of inserting a tab character.
    enterAvanca(ed_obs);
    ed_obs->setFixedHeight(60);
    raiz->addWidget(comRotulo(QStringLiteral("Observações"), ed_obs));

    auto* barra = new QHBoxLayout;
    bntCancelarEdicao = botao(QStringLiteral("bntCancelarEdicao"), QStringLiteral("Cancelar"), this);
    bntConfirmar = botao(QStringLiteral("bntConfirmar"), QStringLiteral("Realizar Pagamento"), this);
    QPushButton* bntExtratoComissoes = botao(QStringLiteral("bntExtratoComissoes"), QStringLiteral("Extrato de Comissões..."), this);
    barra->addWidget(bntExtratoComissoes);
    barra->addStretch();
    barra->addWidget(bntCancelarEdicao);
    barra->addWidget(bntConfirmar);
    raiz->addLayout(barra);

    // Every edit of the code looks the employee up again, so the details follow each keystroke. A
    // date change only checks whether the calculated commission still matches.
    connect(ed_codigo_funcionario, &QLineEdit::textChanged, this, [this] { Acao::executar([this] { codigoMudou(); }); });
    for (QDateEdit* data : {datainicial, datafinal})
        connect(data, &QDateEdit::dateChanged, this, [this] { Acao::executar([this] { descartarComissaoVencida(); }); });
    connect(bntPesquisarFuncionario, &QPushButton::clicked, this, [this] { Acao::executar([this] { pesquisarFuncionario(); }); });
    connect(bntFiltrarDatas, &QPushButton::clicked, this, [this] { Acao::executar([this] { calcularComissao(); }); });
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { Acao::executar([this] { confirmar(); }); });
    // Cancelar goes through the overridden reject, which asks before dropping typed input.
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntExtratoComissoes, &QPushButton::clicked, this, [this] { Acao::executar([this] { extratoComissoes(); }); });
    // The width is fixed at 720 and the height comes from the layout.
    resize(720, sizeHint().height());
}

// The default range runs from one month back to today. The employees are closed and reopened on
// each showing, so the list is read again from the database.
void TformModuloFuncionariosPagar::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(hoje.addMonths(-1));
    datafinal->setDate(hoje);
    m_funcionarios->close();
    m_funcionarios->open();
    ed_codigo_funcionario->setFocus(Qt::OtherFocusReason);
}

// An empty code, or one not found, gives linha -1 and clears every detail box. The salary is
// refilled only when the displayed name changes. Retyping the same code therefore keeps a
// hand-typed salary, as does moving to another employee with the same name. A code that stops
// matching sets the salary to an empty Dinheiro.
void TformModuloFuncionariosPagar::codigoMudou()
{
    Dataset& f = *m_funcionarios;
    const QString antes = ed_funcionario->text();
    const int linha = ed_codigo_funcionario->text().isEmpty()
                          ? -1
                          : f.findRow(QStringLiteral("FUN_CODIGO"), ed_codigo_funcionario->text().toInt());
    if (linha >= 0)
        f.setRecNo(linha);
    // displayText returns each field as the dataset formats it for display.
    const auto campo = [&](const char* nome) { return linha < 0 ? QString() : f.displayText(QLatin1String(nome)); };
    ed_funcionario->setText(linha < 0 ? QString() : f.text(QStringLiteral("FUN_NOME")));
    edCpf->setText(campo("FUN_DOC_FIN"));
    edSalarioFixo->setText(campo("FUN_SALARIO"));
    edAdmissao->setText(campo("FUN_ADMISSAO"));
    edCarteira->setText(campo("FUN_CARTEIRA"));
    edPis->setText(campo("FUN_PIS"));
    // A new employee brings his salary.
    if (ed_funcionario->text() != antes)
        ed_salario->setText(textoValor(linha < 0 ? Dinheiro() : f.money(QStringLiteral("FUN_SALARIO"))));
    // Runs last, so the comparison sees the code just looked up.
    descartarComissaoVencida();
}

// Does nothing before any calculation, or while the employee and range still match the last one.
// Otherwise the record is dropped and the box is set to zero, even if the commission was typed
// after a calculation. The message appears only if the box held something other than zero.
void TformModuloFuncionariosPagar::descartarComissaoVencida()
{
    if (!m_comissaoCalculada || *m_comissaoCalculada == calculoAtual())
        return;
    // The commission shown belongs to another employee or range: it must not be paid.
    m_comissaoCalculada.reset();
    const bool havia = ed_comissao->text() != textoValor(Dinheiro());
    ed_comissao->setText(textoValor(Dinheiro()));
    if (havia)
        mensagem(mensagemRecalcularComissao(), QMessageBox::Information);
}

// Uses the code as toInt reads it, so an empty code compares as employee 0.
TformModuloFuncionariosPagar::CalculoComissao TformModuloFuncionariosPagar::calculoAtual() const
{
    return {ed_codigo_funcionario->text().toInt(), datainicial->date(), datafinal->date()};
}

QString TformModuloFuncionariosPagar::mensagemRecalcularComissao()
{
    return QStringLiteral("O funcionário ou as datas mudaram e a comissão calculada foi zerada. Clique em \"Calcular Comissão "
                          "Entre as Datas\" para calcular de novo.");
}

// m_saindo keeps saiuDoCodigo from running again while its own message or search moves the focus
// out of the code box.
bool TformModuloFuncionariosPagar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only a move inside the window leaves the code box: a message or a close does not.
    if (objeto == ed_codigo_funcionario && evento->type() == QEvent::FocusOut && isVisible() && !m_saindo
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        m_saindo = true;
        Acao::executar([this] { saiuDoCodigo(); });
        m_saindo = false;
    }
    // Enter in the code box moves the focus to the calculate button without pressing it. Enter in
    // the end date presses that button.
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && objeto == ed_codigo_funcionario) {
            bntFiltrarDatas->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && objeto == datafinal) {
            bntFiltrarDatas->click();
            return true;
        }
    }
    // The click for an empty commission is queued with a zero timer, so the calculation runs after
    // the focus change has been handled.
    if (evento->type() == QEvent::FocusIn) {
        auto* caixa = qobject_cast<QLineEdit*>(objeto);
        // Entering an empty amount starts it at zero; an empty commission is calculated.
        if (caixa == ed_comissao && caixa->text().trimmed().isEmpty())
            QTimer::singleShot(0, bntFiltrarDatas, &QPushButton::click);
        else if ((caixa == ed_salario || caixa == ed_extras) && caixa->text().trimmed().isEmpty())
            caixa->setText(QStringLiteral("0,00"));
    }
    return QDialog::eventFilter(objeto, evento);
}

// When the code matched, the name is filled and nothing happens. Otherwise the search opens; its
// choice sets the code, and codigoMudou refills the details.
void TformModuloFuncionariosPagar::saiuDoCodigo()
{
    if (!ed_funcionario->text().isEmpty())
        return;
    mensagem(QStringLiteral("Não foi localizada nenhum funcionario com o código informado, será exibida a tela de pesquisa para você "
                            "selecionar o funcionario"),
             QMessageBox::Information);
    ed_codigo_funcionario->setFocus(Qt::OtherFocusReason);
    pesquisarFuncionario();
}

// Closing the search without a choice empties the code, which clears the details through
// codigoMudou.
void TformModuloFuncionariosPagar::pesquisarFuncionario()
{
    const std::optional<EscolhaCadastro::Escolhido> e = EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, this);
    ed_codigo_funcionario->setText(e ? QString::number(e->codigo) : QString());
}

Dinheiro TformModuloFuncionariosPagar::valorDe(QLineEdit* caixa) const
{
    // A refused amount names its box, which gets the focus; nothing is paid.
    try {
        return FiltroDinheiro::valor(caixa, caixa->accessibleName());
    } catch (const DinheiroInvalido& e) {
        mensagem(e.mensagem(), QMessageBox::Warning);
        caixa->setFocus(Qt::OtherFocusReason);
        throw SilentAbort{};
    }
}

// Records the employee and range used, so descartarComissaoVencida can later tell whether either
// has changed. A result of zero or less is still shown and recorded, followed by a hint to check
// the employee or the dates.
void TformModuloFuncionariosPagar::calcularComissao()
{
    const CalculoComissao calculo = calculoAtual();
    const Dinheiro comissao =
        PagamentoFuncionario::comissaoNoPeriodo(ConnectionNames::Banco, calculo.funcionario, calculo.inicial, calculo.final);
    ed_comissao->setText(textoValor(comissao));
    m_comissaoCalculada = calculo;
    if (!comissao.positivo()) {
        datainicial->setFocus(Qt::OtherFocusReason);
        mensagem(QStringLiteral("Não foram encontradas nenhuma comissão durante o período selecionado. Certifique que o funcionario é "
                                "comissionado ou se as datas informadas estão corretas!"),
                 QMessageBox::Information);
    }
}

// Opens the commission statement for the code and dates on screen and waits for it to close.
void TformModuloFuncionariosPagar::extratoComissoes()
{
    TformExtratoComissoes extrato(this);
    extrato.preparar(ed_codigo_funcionario->text().toInt(), datainicial->date(), datafinal->date());
    extrato.exec();
}

// The amounts are read before the employee check, so a badly typed amount is reported first. Each
// part must be zero or more, and salary plus commission must be above zero; extras do not count
// toward that sum. For example, salary 0,00, commission 0,00 and extras 50,00 is refused, while
// salary 0,00 with commission 120,00 passes.
void TformModuloFuncionariosPagar::confirmar()
{
    PedidoPagamentoFuncionario p;
    p.salario = valorDe(ed_salario);
    p.comissao = valorDe(ed_comissao);
    p.extras = valorDe(ed_extras);
    if (ed_funcionario->text().isEmpty()) {
        mensagem(QStringLiteral("Você precisa selecionar um funcionário."), QMessageBox::Information);
        ed_codigo_funcionario->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::pair<Dinheiro, QLineEdit*> partes[] = {{p.salario, ed_salario}, {p.comissao, ed_comissao}, {p.extras, ed_extras}};
    for (const auto& [parte, caixa] : partes)
        if (parte.negativo()) {
            mensagem(PagamentoFuncionario::mensagemParteNegativa(), QMessageBox::Information);
            caixa->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (!(p.salario + p.comissao).positivo()) {
        mensagem(QStringLiteral("A soma do salário+comissão não pode ser igual ou menor que zero."), QMessageBox::Information);
        ed_salario->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing is written while no cash period is open.
    VerificarCaixaControle();
    // Both the open flag and a positive cash code are required.
    if (!Globais::CaixaAberto || Globais::CodigoCaixaAberto <= 0) {
        mensagem(LancamentosCaixa::mensagemCaixaFechado(), QMessageBox::Warning);
        return;
    }
    p.funcionario = ed_codigo_funcionario->text().toInt();
    p.nomeFuncionario = ed_funcionario->text();
    // The range stored is the one the commission was calculated for.
    const CalculoComissao calculo = m_comissaoCalculada.value_or(calculoAtual());
    // When no commission was calculated, the dates on screen are stored instead.
    p.inicial = calculo.inicial;
    p.final = calculo.final;
    p.obs = ed_obs->toPlainText();
    p.usuario = Globais::CodigoFuncionarioLogado;
    // Earlier payments are checked for overlap only when a commission is paid. A nonzero code from
    // pagamentoSobreposto asks the user, and answering No stops the payment.
    if (p.comissao.positivo()) {
        if (const int anterior = PagamentoFuncionario::pagamentoSobreposto(ConnectionNames::Banco, p.funcionario, p.inicial, p.final))
            if (!pergunta(PagamentoFuncionario::perguntaSobreposicao(anterior)))
                return;
    }
    if (!pergunta(QStringLiteral("Confirmar salvamento de dados desta conta?")))
        return;
    // The confirmation window does the writing, and pago reports whether it did. Only then is
    // m_fechar set, so a later reject closes without asking.
    TformModuloFuncionariosPagarConfirmar finalizar(p, this);
    finalizar.exec();
    if (!finalizar.pago)
        return;
    m_fechar = true;
    accept();
}

// Input counts as changed when a code is typed, any amount is neither empty nor 0,00, or notes
// exist. The read-only details are not checked.
bool TformModuloFuncionariosPagar::temAlteracoes() const
{
    const auto zero = [](const QLineEdit* caixa) { return caixa->text().trimmed().isEmpty() || caixa->text() == QLatin1String("0,00"); };
    return !ed_codigo_funcionario->text().isEmpty() || !zero(ed_salario) || !zero(ed_comissao) || !zero(ed_extras)
        || !ed_obs->toPlainText().isEmpty();
}

void TformModuloFuncionariosPagar::reject()
{
    // An untouched window just closes.
    if (!m_fechar && temAlteracoes()
        && !pergunta(QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    // From here on, m_fechar makes any further reject close without asking.
    m_fechar = true;
    QDialog::reject();
}
