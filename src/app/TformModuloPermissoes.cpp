/*
 * Edits the permissions of the employee held in funcionario_sendo_editado. Each action from
 * Permissoes::acoesDaJanela becomes a checkbox named after the action and kept in m_caixas under
 * that name. The boxes sit in three group boxes, and the AcessoTotal box sits beneath them. The
 * first non-spontaneous show checks each box whose grant Permissoes::concedida reports. Preset
 * buttons clear every box and then check a fixed list. Toggle rules tie total access to every box,
 * and opening or closing the cash to ConsultarCaixaControle. Aplicar writes the state of every box
 * through Permissoes::gravar and then accepts.
 */
#include "TformModuloPermissoes.h"

#include "Acao.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "Permissoes.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using Permissoes::Grupo;

// The order in which the window reads the grants.
const QStringList OrdemLeitura = {
    QStringLiteral("PesquisarClientes"), QStringLiteral("PesquisarFornecedores"),
    QStringLiteral("PesquisarFuncionarios"), QStringLiteral("PesquisarGruposDeClientes"),
    QStringLiteral("ConsultarLivroDoCaixa"), QStringLiteral("ConsultarContasReceber"),
    QStringLiteral("ConsultarContasPagar"), QStringLiteral("ConsultarPagamentosDeFuncionarios"),
    QStringLiteral("CadastrarClientes"), QStringLiteral("CadastrarFonecedores"),
    QStringLiteral("CadastrarFuncionarios"), QStringLiteral("CadastrarGruposDeClientes"),
    QStringLiteral("ModificarDadosDaEmpresa"), QStringLiteral("AdicionarEditarValoresNoCaixa"),
    QStringLiteral("AdicionarEditarValoresDoContasReceber"), QStringLiteral("AdicionarEditarValoresDoContasPagar"),
    QStringLiteral("RealizarRecebimentoEmContasReceber"), QStringLiteral("RealizarPagamentoDasContasPagar"),
    QStringLiteral("ExcluirClientes"), QStringLiteral("ExcluirFornecedores"),
    QStringLiteral("ExcluirFuncionarios"), QStringLiteral("ExcluirGruposDeClientes"),
    QStringLiteral("ExcluirContasReceber"), QStringLiteral("ExcluirContasPagar"),
    QStringLiteral("ApagarMovimentacoesDoCaixa"), QStringLiteral("RealizarPagamentoParaFuncionarios"),
    QStringLiteral("RealizarBackupDoBancoDeDados"), QStringLiteral("RestaurarBackupDoBancoDeDados"),
    QStringLiteral("AcessarAsConfiguracoesDoSistema"), QStringLiteral("AcessoTotalAoSistema"),
    QStringLiteral("ConsultarCaixaControle"), QStringLiteral("ConsultarCaixaControleHistorico"),
    QStringLiteral("AbriroCaixa"), QStringLiteral("FecharoCaixa"),
};

// The order in which it writes them: the same, but the staff payment before the cash deletion.
QStringList ordemGravacao()
{
    // Example: ApagarMovimentacoesDoCaixa sits at index 24 and RealizarPagamentoParaFuncionarios
    // at 25. Swapping them makes the staff payment the 25th write and the cash deletion the 26th.
    QStringList ordem = OrdemLeitura;
    ordem.swapItemsAt(ordem.indexOf(QStringLiteral("ApagarMovimentacoesDoCaixa")),
                      ordem.indexOf(QStringLiteral("RealizarPagamentoParaFuncionarios")));
    return ordem;
}

const QStringList PresetFuncionario = {
    QStringLiteral("PesquisarClientes"), QStringLiteral("PesquisarFornecedores"),
    QStringLiteral("PesquisarGruposDeClientes"), QStringLiteral("ConsultarContasReceber"),
    QStringLiteral("CadastrarClientes"), QStringLiteral("RealizarRecebimentoEmContasReceber"),
};

const QStringList PresetSupervisor = {
    QStringLiteral("PesquisarClientes"), QStringLiteral("PesquisarFornecedores"),
    QStringLiteral("PesquisarFuncionarios"), QStringLiteral("PesquisarGruposDeClientes"),
    QStringLiteral("ConsultarLivroDoCaixa"), QStringLiteral("ConsultarContasReceber"),
    QStringLiteral("ConsultarContasPagar"), QStringLiteral("ConsultarPagamentosDeFuncionarios"),
    QStringLiteral("CadastrarClientes"), QStringLiteral("CadastrarFonecedores"),
    QStringLiteral("CadastrarGruposDeClientes"), QStringLiteral("RealizarRecebimentoEmContasReceber"),
    QStringLiteral("ExcluirContasReceber"), QStringLiteral("ApagarMovimentacoesDoCaixa"),
    QStringLiteral("RealizarBackupDoBancoDeDados"), QStringLiteral("RestaurarBackupDoBancoDeDados"),
    QStringLiteral("AbriroCaixa"),
};

QStringList presetGerente()
{
    // All 34 read actions minus the three below, so a manager preset checks 31 boxes.
    QStringList acoes = OrdemLeitura;
    for (const QString& fora : {QStringLiteral("RestaurarBackupDoBancoDeDados"),
                                QStringLiteral("AcessarAsConfiguracoesDoSistema"), QStringLiteral("AcessoTotalAoSistema")})
        acoes.removeOne(fora);
    return acoes;
}

const QString AcessoTotal = QStringLiteral("AcessoTotalAoSistema");

}  // namespace

TformModuloPermissoes::TformModuloPermissoes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloPermissoes"));
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Permissões (Funcionários, Supervisores, Gerentes, "
                                  "Administradores) ::."));

    ed_funcionario_nome = new QLineEdit(QStringLiteral("ESSAS CONFIGURAÇÕES SÃO A RESPEITO DE: NOME DO FUNCIONÁRIO"), this);
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setReadOnly(true);
    ed_funcionario_nome->setFocusPolicy(Qt::NoFocus);
    ed_funcionario_nome->setAccessibleName(QStringLiteral("Funcionário"));
    QFont fonteNome = ed_funcionario_nome->font();
    fonteNome.setPointSize(12);
    fonteNome.setBold(true);
    ed_funcionario_nome->setFont(fonteNome);
    // The accents of capitals ("Õ") rise above the font's line in Tahoma: room for them over the
    // centred line.
    const QFontMetrics letras(fonteNome);
    // tightBoundingRect's top is negative above the baseline. Its magnitude beyond the ascent is
    // how far the accents rise, and it is clamped at 0 when they fit.
    const int acentos = qMax(0, -letras.tightBoundingRect(QStringLiteral("ÕÃÇÉ")).top() - letras.ascent());
    // The line is centred, so the extra height is added on both sides, plus 2 pixels.
    ed_funcionario_nome->setMinimumHeight(ed_funcionario_nome->sizeHint().height() + 2 * acentos + 2);
    ed_funcionario_nome->setStyleSheet(QStringLiteral("color: red;"));

    auto* grupos = new QHBoxLayout;
    // The groups run left to right in this order. Inside each group, boxes follow the order of
    // acoesDaJanela.
    for (Grupo grupo : {Grupo::Cadastros, Grupo::Pesquisas, Grupo::Exclusoes}) {
        auto* caixaGrupo = new QGroupBox(Permissoes::tituloGrupo(grupo), this);
        auto* coluna = new QVBoxLayout(caixaGrupo);
        for (const Permissoes::Acao& acao : Permissoes::acoesDaJanela()) {
            if (acao.grupo != grupo)
                continue;
            auto* box = new QCheckBox(QString::fromUtf8(acao.legenda), caixaGrupo);
            // The object name is both the action name passed to Permissoes and the m_caixas key.
            box->setObjectName(QLatin1String(acao.nome));
            if (acao.negrito) {
                QFont f = box->font();
                f.setBold(true);
                box->setFont(f);
            }
            coluna->addWidget(box);
            m_caixas.insert(box->objectName(), box);
        }
        coluna->addStretch();
        grupos->addWidget(caixaGrupo);
    }
    // Actions outside the three groups get a 12-point box of their own, registered in m_caixas
    // like the rest.
    for (const Permissoes::Acao& acao : Permissoes::acoesDaJanela()) {
        if (acao.grupo == Grupo::Nenhum) {
            auto* box = new QCheckBox(QString::fromUtf8(acao.legenda), this);
            box->setObjectName(QLatin1String(acao.nome));
            QFont f = box->font();
            f.setPointSize(12);
            box->setFont(f);
            m_caixas.insert(box->objectName(), box);
        }
    }

    const auto botao = [this](const char* nome, const QString& texto) { return novoBotao(QLatin1String(nome), texto, this); };
    bntMarcarFuncionario = botao("bntMarcarFuncionario", QStringLiteral("Marcar p/ Funcionário"));
    Button4 = botao("Button4", QStringLiteral("Marcar p/ Supervisor"));
    Button3 = botao("Button3", QStringLiteral("Marcar p/ Gerente"));
    Button6 = botao("Button6", QStringLiteral("Marcar p/Administrador"));
    bntDesmarcarTodos = botao("bntDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    // Hidden from the user, but marcar still clicks it to clear every box before a preset.
    bntDesmarcarTodos->hide();
    bntAplicar = botao("bntAplicar", QStringLiteral("Aplicar Configurações"));
    bntCancelar = botao("bntCancelar", QStringLiteral("Cancelar"));

    auto* presets = new QHBoxLayout;
    for (QPushButton* b : {bntMarcarFuncionario, Button4, Button3, Button6, bntDesmarcarTodos})
        presets->addWidget(b);
    presets->addStretch();
    auto* finais = new QHBoxLayout;
    finais->addStretch();
    finais->addWidget(bntAplicar);
    finais->addWidget(bntCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ed_funcionario_nome);
    layout->addLayout(grupos);
    layout->addWidget(caixa(AcessoTotal));
    layout->addLayout(presets);
    layout->addLayout(finais);
    resize(770, 400);

    InputStyle::aplicar(this, InputStyle::EscapeFecha);

    // Click rules: they also run when the program checks a box.
    connect(caixa(AcessoTotal), &QCheckBox::toggled, this, [this](bool marcada) {
        // Unchecking total access leaves the other boxes as they are. Only checking it spreads to
        // every box.
        if (!marcada)
            return;
        for (QCheckBox* box : std::as_const(m_caixas))
            box->setChecked(true);
    });
    for (const QString& caixaAbertura : {QStringLiteral("AbriroCaixa"), QStringLiteral("FecharoCaixa")})
        connect(caixa(caixaAbertura), &QCheckBox::toggled, this, [this](bool marcada) {
            // Checking either cash box also checks ConsultarCaixaControle. Unchecking it
            // afterwards is not prevented.
            if (marcada)
                caixa(QStringLiteral("ConsultarCaixaControle"))->setChecked(true);
        });

    connect(bntDesmarcarTodos, &QPushButton::clicked, this, [this] { bntDesmarcarTodosClick(); });
    connect(bntMarcarFuncionario, &QPushButton::clicked, this, [this] { bntMarcarFuncionarioClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(bntAplicar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntAplicarClick(); }));
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox* TformModuloPermissoes::caixa(const QString& acao) const
{
    // Returns null for a name with no box.
    return m_caixas.value(acao);
}

bool TformModuloPermissoes::ChecaPermissao(const QString& acao) const
{
    return Permissoes::concedida(funcionario_sendo_editado, acao);
}

bool TformModuloPermissoes::AtualizaPermissoes(const QString& acao, const QCheckBox* box)
{
    // Always reports success; a failure in gravar leaves through its exception instead.
    Permissoes::gravar(funcionario_sendo_editado, acao, box->isChecked());
    return true;
}

void TformModuloPermissoes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, which come from the window system, are skipped. Only the program's own
    // show reads the grants.
    if (!event->spontaneous())
        Acao::executar([this] { FormShow(); });
}

void TformModuloPermissoes::FormShow()
{
    bntMarcarFuncionario->setFocus();
    // Granted boxes are only checked, never unchecked, so this relies on the boxes starting
    // unchecked. Checking AcessoTotal or a cash box here also fires the toggle rules.
    for (const QString& acao : OrdemLeitura)
        if (ChecaPermissao(acao))
            caixa(acao)->setChecked(true);
}

void TformModuloPermissoes::bntDesmarcarTodosClick()
{
    for (QCheckBox* box : std::as_const(m_caixas))
        box->setChecked(false);
}

void TformModuloPermissoes::marcar(const QStringList& acoes)
{
    // Clears every box through the hidden button, so a preset replaces the current marks instead
    // of adding to them.
    bntDesmarcarTodos->click();
    for (const QString& acao : acoes)
        caixa(acao)->setChecked(true);
}

void TformModuloPermissoes::bntMarcarFuncionarioClick()
{
    marcar(PresetFuncionario);
}

void TformModuloPermissoes::Button4Click()
{
    marcar(PresetSupervisor);
}

void TformModuloPermissoes::Button3Click()
{
    marcar(presetGerente());
}

// Total access and so everything else; nothing is cleared first. Boxes unchecked by hand after
// total access was already on are checked again too.
void TformModuloPermissoes::Button6Click()
{
    // Checking total access fires its toggle rule only when it was unchecked. The loop that
    // follows covers the case where it was already on.
    caixa(AcessoTotal)->setChecked(true);
    for (QCheckBox* box : std::as_const(m_caixas))
        box->setChecked(true);
}

void TformModuloPermissoes::bntAplicarClick()
{
    // Every action is written, checked or not, so an unchecked box revokes its grant. If a write
    // throws, the earlier writes stay, no message is shown and the window stays open.
    for (const QString& acao : ordemGravacao())
        AtualizaPermissoes(acao, caixa(acao));
    MessageService::show(Globais::NomePrograma + QStringLiteral(" - Mensagem"),
                         QStringLiteral("Suas preferências foram salvas com sucesso!"), QMessageBox::Information);
    accept();
}
