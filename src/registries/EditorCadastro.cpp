#include "EditorCadastro.h"

#include "Acao.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "FieldInfo.h"
#include "FileDialogService.h"
#include "FuncoesTexto.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "PadroesCadastro.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "funcaoCNPJCPF.h"
#include "ValidadorCaixa.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The focus moved to another control of the window (not to a message box or a popup).
bool saidaDeVerdade(const QEvent* evento)
{
    const auto razao = static_cast<const QFocusEvent*>(evento)->reason();
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

bool ehEnter(const QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// Text boxes select their text once the focus-in (and a mouse click) has settled.
void selecionarTudo(QWidget* caixa)
{
    QLineEdit* linha = qobject_cast<QLineEdit*>(caixa);
    if (auto* combo = qobject_cast<QComboBox*>(caixa))
        linha = combo->lineEdit();
    if (!linha)
        return;
    linha->selectAll();
    QTimer::singleShot(0, linha, [linha] {
        if (linha->hasFocus())
            linha->selectAll();
    });
}

// Runs a SELECT on one of the shared general queries; true when it returns any row.
bool haLinhas(Dataset& consulta, const QString& sql, const QVariantMap& parametros)
{
    consulta.close();
    consulta.clearParams();
    consulta.setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        consulta.setParam(p.key(), p.value());
    consulta.open();
    const bool achou = !consulta.isEmpty();
    consulta.close();
    return achou;
}

}  // namespace

EditorCadastro::EditorCadastro(Dataset* dataset, const TabelaCadastro& tabela, const TextosCadastro& textos,
                               QWidget* parent)
    : PrimeiraExibicao(parent), m_dataset(dataset), m_tabela(tabela), m_textos(textos)
{
    setModal(true);
    m_binder = new DataBinder(dataset, this);
    connect(m_binder, &DataBinder::valueRefused, this, [this](const QString& mensagem) { aviso(mensagem); });
}

EditorCadastro::~EditorCadastro() = default;

// ---------------------------------------------------------------------------------------
// Controls

QLineEdit* EditorCadastro::caixaTexto(const QString& nome, const QString& campo, Caixa caixa)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(nome);
    m_binder->bind(edit, campo);
    m_caixas.append({edit, campo});
    if (caixa != Caixa::Livre && edit->inputMask().isEmpty())
        edit->setValidator(new ValidadorCaixa(caixa == Caixa::Maiusculas ? ValidadorCaixa::Letras::Maiusculas
                                                                          : ValidadorCaixa::Letras::Minusculas,
                                               edit));
    caberMascara(edit);
    return edit;
}

void EditorCadastro::caberMascara(QLineEdit* edit)
{
    // A box with a mask (phones, dates, postcodes) shows the whole mask, a mobile's nine digits
    // included, whatever the layout gives it.
    const QString mascara = edit->inputMask().section(QLatin1Char(';'), 0, 0);
    if (mascara.isEmpty())
        return;
    QString amostra = mascara;
    for (QChar& c : amostra)
        if (c == QLatin1Char('9') || c == QLatin1Char('0'))
            c = QLatin1Char('0');
    QStyleOptionFrame opcao;
    opcao.initFrom(edit);
    opcao.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, edit);
    const QSize conteudo(edit->fontMetrics().horizontalAdvance(amostra) + 8, edit->fontMetrics().height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, edit).width());
}

QComboBox* EditorCadastro::lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(nome);
    combo->setEditable(editavel);
    combo->addItems(itens);
    combo->setMaxVisibleItems(20);
    // Long items (professions, state names) show in the open list; the box takes the width the
    // layout gives, so the editor fits a small screen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    if (editavel) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, combo));
    }
    m_binder->bind(combo, campo);
    m_caixas.append({combo, campo});
    return combo;
}

QPlainTextEdit* EditorCadastro::memo(const QString& nome, const QString& campo, int limite)
{
    auto* caixa = new QPlainTextEdit(this);
    caixa->setObjectName(nome);
    caixa->setTabChangesFocus(true);
    m_binder->bind(caixa, campo);
    m_caixas.append({caixa, campo});
    connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, limite] {
        const QString texto = caixa->toPlainText();
        if (limite <= 0 || texto.size() <= limite)
            return;
        caixa->setPlainText(texto.left(limite));
        caixa->moveCursor(QTextCursor::End);
    });
    caixa->installEventFilter(this);
    m_memos << caixa;
    return caixa;
}

EditorCadastro::CaixasEndereco EditorCadastro::caixasEndereco(const QString& prefixo, const QString& prefixoConfig)
{
    CaixasEndereco c{};
    c.logadouro = caixaTexto(QStringLiteral("ed_logadouro"), prefixo + QStringLiteral("LOGADOURO"));
    c.numero = caixaTexto(QStringLiteral("ed_numero"), prefixo + QStringLiteral("NUMERO"));
    c.complemento = caixaTexto(QStringLiteral("ed_complemento"), prefixo + QStringLiteral("COMPLEMENTO"));
    c.bairro = caixaTexto(QStringLiteral("ed_bairro"), prefixo + QStringLiteral("BAIRRO"));
    c.cep = caixaTexto(QStringLiteral("ed_cep"), prefixo + QStringLiteral("CEP"), Caixa::Livre);
    c.cidade = caixaTexto(QStringLiteral("ed_cidade"), prefixo + QStringLiteral("CIDADE"));
    c.estado = lista(QStringLiteral("ed_estado"), prefixo + QStringLiteral("ESTADO"), siglasEstados(), false);
    c.pais = caixaTexto(QStringLiteral("ed_pais"), prefixo + QStringLiteral("PAIS"));
    const std::pair<QWidget*, const char*> padroes[] = {
        {c.bairro, "BAIRRO"}, {c.cep, "CEP"}, {c.cidade, "CIDADE"}, {c.estado, "ESTADO"}};
    for (const auto& [caixa, sufixo] : padroes)
        padraoDaConfig(caixa, prefixo + QLatin1String(sufixo), prefixoConfig + QLatin1Char('_') + QLatin1String(sufixo));
    const QString pais = prefixo + QStringLiteral("PAIS");
    padraoAoEntrar(c.pais, pais, [this, pais, chave = prefixoConfig + QStringLiteral("_PAIS")] {
        try {
            gravarTexto(pais, PadroesCadastro::ler(chave));
        } catch (...) {
            gravarTexto(pais, QStringLiteral("BRASIL"));
        }
    });
    return c;
}

EditorCadastro::Formulario::Formulario(QWidget* pagina) : m_pagina(pagina), m_grade(new QGridLayout(pagina)) {}

void EditorCadastro::Formulario::por(QWidget* caixa, const QString& rotulo, int largura)
{
    caixa->setParent(m_pagina);
    m_grade->addWidget(comRotulo(rotulo, caixa), m_linha, m_coluna, 1, largura);
    m_coluna += largura;
}

void EditorCadastro::Formulario::junto(QWidget* controle)
{
    controle->setParent(m_pagina);
    m_grade->addWidget(controle, m_linha, m_coluna++, Qt::AlignBottom);
}

void EditorCadastro::Formulario::novaLinha()
{
    ++m_linha;
    m_coluna = 0;
}

void EditorCadastro::Formulario::colunasIguais()
{
    for (int c = 0; c < m_grade->columnCount(); ++c)
        m_grade->setColumnStretch(c, 1);
}

QLineEdit* EditorCadastro::caixaCodigo(Formulario& f)
{
    QLineEdit* caixa = caixaTexto(QStringLiteral("ed_codigo"), m_tabela.campoCodigo, Caixa::Livre);
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::ClickFocus);
    f.por(caixa, QStringLiteral("Código"));
    return caixa;
}

void EditorCadastro::datasDoRegistro(Formulario& f, const QString& campoCadastro, const QString& rotuloCadastro)
{
    const std::pair<const char*, QString> datas[] = {{"ed_dt_cadastro", campoCadastro},
                                                     {"ed_dt_alteracao", m_tabela.campoAlteracao}};
    for (const auto& [nome, campo] : datas) {
        QLineEdit* caixa = caixaTexto(QLatin1String(nome), campo, Caixa::Livre);
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::ClickFocus);
        f.por(caixa, campo == campoCadastro ? rotuloCadastro : QStringLiteral("Dt. Alteração"));
    }
}

QPlainTextEdit* EditorCadastro::observacoes(Formulario& f, const QString& campo, int largura)
{
    f.novaLinha();
    QPlainTextEdit* caixa = memo(QStringLiteral("ed_obs"), campo, 0);
    f.por(caixa, QStringLiteral("Observações"), largura);
    caixa->setMaximumHeight(caixa->fontMetrics().height() * 4);
    return caixa;
}

QLabel* EditorCadastro::iconeDeLista(Formulario& f, const QString& nome, const QString& dica, std::function<void()> acao)
{
    auto* icone = new QLabel(this);
    icone->setObjectName(nome);
    icone->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogDetailedView));
    icone->setToolTip(dica);
    aoClicar(icone, std::move(acao));
    f.junto(icone);
    return icone;
}

QWidget* EditorCadastro::barraDeBotoes()
{
    auto* barra = new QWidget(this);
    auto* layout = new QHBoxLayout(barra);
    layout->setContentsMargins(0, 0, 0, 0);
    bntCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), barra);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    bntCancelarEdicao->setFocusPolicy(Qt::ClickFocus);
    bntSalvarNovo = new QPushButton(QStringLiteral("Salvar Cadastro e Cadastrar Novo [F6]"), barra);
    bntSalvarNovo->setObjectName(QStringLiteral("bntSalvarNovo"));
    bntSalvarNovo->setVisible(false);
    bntSalvarCadastro = new QPushButton(QStringLiteral("Salvar Cadastro [F5]"), barra);
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    QFont negrito = bntSalvarCadastro->font();
    negrito.setBold(true);
    bntSalvarCadastro->setFont(negrito);
    for (QPushButton* b : {bntCancelarEdicao, bntSalvarNovo, bntSalvarCadastro})
        b->setAutoDefault(false);
    layout->addWidget(bntCancelarEdicao);
    layout->addStretch();
    layout->addWidget(bntSalvarNovo);
    layout->addWidget(bntSalvarCadastro);
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &EditorCadastro::cancelar);
    connect(bntSalvarCadastro, &QPushButton::clicked, this, &EditorCadastro::salvar);
    connect(bntSalvarNovo, &QPushButton::clicked, this, &EditorCadastro::salvarENovo);
    return barra;
}

void EditorCadastro::montarJanela(const QString& nomeObjeto, const QString& legenda, QWidget* principal)
{
    setObjectName(nomeObjeto);
    setWindowTitle(legenda);
    auto* paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->addTab(principal, QStringLiteral("Principal"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addWidget(barraDeBotoes());
    mostrarSalvarNovo(true);
}

void EditorCadastro::coresFixas(const QList<QPair<QWidget*, QColor>>& cores)
{
    const auto pintar = [cores] {
        for (const auto& [caixa, cor] : cores) {
            QPalette paleta = caixa->palette();
            if (paleta.color(QPalette::Base) == cor)
                continue;
            paleta.setColor(QPalette::Base, cor);
            caixa->setPalette(paleta);
        }
    };
    pintar();
    // After the input colours: a box keeps its colour with the focus too.
    connect(qApp, &QApplication::focusChanged, this, pintar);
}

void EditorCadastro::setLegendasBotoes(const QString& salvar, const QString& salvarENovo)
{
    bntSalvarCadastro->setText(salvar);
    bntSalvarNovo->setText(salvarENovo);
}

void EditorCadastro::mostrarSalvarNovo(bool visivel)
{
    if (bntSalvarNovo)
        bntSalvarNovo->setVisible(visivel);
}

void EditorCadastro::concluirMontagem()
{
    InputStyle::aplicar(this);
    adicionarTecla(Qt::Key_Escape, [this] { escape(); });
    adicionarTecla(Qt::Key_F5, [this] {
        if (!bntSalvarCadastro)
            return;
        bntSalvarCadastro->setFocus(Qt::OtherFocusReason);
        salvar();
    });
    adicionarTecla(Qt::Key_F6, [this] {
        if (!bntSalvarNovo || !bntSalvarNovo->isVisible())
            return;
        bntSalvarNovo->setFocus(Qt::OtherFocusReason);
        salvarENovo();
    });
    // Connected after the input colours, so the nickname box can take its own colour back.
    connect(qApp, &QApplication::focusChanged, this, [this] { pintarApelido(); });
}

void EditorCadastro::adicionarTecla(int tecla, std::function<void()> acao)
{
    // Shortcuts run ahead of the key press, so the focused control never sees these keys.
    auto* atalho = new QShortcut(QKeySequence(tecla), this);
    atalho->setContext(Qt::WindowShortcut);
    connect(atalho, &QShortcut::activated, this, [acao = std::move(acao)] { Acao::executar(acao); });
}

// ---------------------------------------------------------------------------------------
// Values

void EditorCadastro::codigoPadrao(Dataset& dataset, const QString& campo, const QString& chave)
{
    try {
        if (!dataset.isNull(campo))
            return;
        bool numero = false;
        const int codigo = PadroesCadastro::ler(chave).trimmed().toInt(&numero);
        if (numero)
            dataset.setValue(campo, codigo);
    } catch (...) {
    }
}

void EditorCadastro::gravarAgora(Dataset& dataset, const QString& campo)
{
    const QDateTime agora = QDateTime::currentDateTime();
    if (dataset.field(campo).kind == FieldKind::Date)
        dataset.setValue(campo, agora.date());
    else
        dataset.setValue(campo, agora);
}

void EditorCadastro::incluirDatado(Dataset& dataset, const QString& campoCadastro, const QString& campoAlteracao)
{
    dataset.append();
    gravarAgora(dataset, campoCadastro);
    gravarAgora(dataset, campoAlteracao);
}

void EditorCadastro::editarDatado(Dataset& dataset, const QString& campoAlteracao)
{
    dataset.edit();
    gravarAgora(dataset, campoAlteracao);
}

void EditorCadastro::gravarValor(const QString& campo, const QVariant& valor)
{
    if (m_dataset->state() == Dataset::State::Browse)
        m_dataset->edit();
    m_dataset->setValue(campo, valor);
}

void EditorCadastro::gravarTexto(const QString& campo, const QString& texto)
{
    const FieldInfo& info = m_dataset->field(campo);
    if (info.kind != FieldKind::Text && info.kind != FieldKind::Memo) {
        gravarValor(campo, FieldFormat::parseEditText(info, texto));
        return;
    }
    if (info.size > 0 && texto.size() > info.size)
        throw DatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(info.title()).arg(info.size));
    gravarValor(campo, texto);
}

qint64 EditorCadastro::centavos(const QString& campo) const
{
    if (m_dataset->isNull(campo))
        return 0;
    // Through the edit text ("4567,50"): the value's own digits, never a binary fraction.
    return funcaoCentavosDoTexto(FieldFormat::editText(m_dataset->field(campo), m_dataset->value(campo))).value_or(0);
}

void EditorCadastro::gravarCentavos(const QString& campo, qint64 valor)
{
    gravarTexto(campo, funcaoTextoDosCentavos(valor));
}

bool EditorCadastro::campoVazio(const QString& campo) const
{
    return m_dataset->isNull(campo) || m_dataset->text(campo).isEmpty();
}

void EditorCadastro::aviso(const QString& texto) const
{
    MessageService::show(m_textos.tituloMensagem, texto, QMessageBox::Warning);
}

void EditorCadastro::informacao(const QString& texto) const
{
    MessageService::show(m_textos.tituloMensagem, texto, QMessageBox::Information);
}

void EditorCadastro::devolverFoco(QWidget* controle, bool selecionar)
{
    if (!controle)
        return;
    controle->setFocus(Qt::OtherFocusReason);
    if (selecionar)
        selecionarTudo(controle);
}

void EditorCadastro::aoClicar(QWidget* controle, std::function<void()> acao)
{
    controle->setCursor(Qt::PointingHandCursor);
    m_cliques.insert(controle, std::move(acao));
    controle->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Defaults on entry

void EditorCadastro::padraoAoEntrar(QWidget* caixa, const QString& campo, std::function<void()> preencher)
{
    m_entradas.insert(caixa, Entrada{campo, std::move(preencher)});
    caixa->installEventFilter(this);
}

void EditorCadastro::padraoDaConfig(QWidget* caixa, const QString& campo, const QString& chave)
{
    padraoAoEntrar(caixa, campo, [this, campo, chave] { gravarTexto(campo, PadroesCadastro::ler(chave)); });
}

void EditorCadastro::entrouEm(QWidget* caixa)
{
    const auto entrada = m_entradas.constFind(caixa);
    if (entrada == m_entradas.cend() || !m_dataset || m_dataset->recNo() < 0)
        return;
    try {
        if (!campoVazio(entrada->campo))
            return;
        entrada->preencher();
    } catch (...) {
        // A default that cannot be read or stored leaves the box as it was.
    }
    selecionarTudo(caixa);
}

// ---------------------------------------------------------------------------------------
// Document

void EditorCadastro::ligarDocumento(QLineEdit* caixa, QLabel* rotulo, bool controlarDuplicidade, RegraDocumento regra)
{
    m_caixaDocumento = caixa;
    m_rotuloDocumento = rotulo;
    m_controlarDuplicidade = controlarDuplicidade;
    m_regraDocumento = regra;
    caixa->installEventFilter(this);
    // A CNPJ shown with its punctuation fits.
    caixa->setMinimumWidth(caixa->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    if (controlarDuplicidade) {
        auto* botao = new QPushButton(this);
        botao->setObjectName(QStringLiteral("btnVerificarDuplicidade"));
        botao->setVisible(false);
        connect(botao, &QPushButton::clicked, this, [this] { Acao::executar([this] { verificarDuplicidade(); }); });
    }
}

void EditorCadastro::entradaDocumento()
{
    if (m_regraDocumento == RegraDocumento::CpfOuCnpj)
        m_caixaDocumento->setText(funcaoSoNumeros(m_caixaDocumento->text()));
}

void EditorCadastro::marcarDocumento(const QString& texto, const QColor& cor)
{
    if (!m_rotuloDocumento)
        return;
    m_rotuloDocumento->setText(texto);
    QPalette paleta = m_rotuloDocumento->palette();
    paleta.setColor(QPalette::WindowText, cor);
    m_rotuloDocumento->setPalette(paleta);
}

EditorCadastro::ProblemaDocumento EditorCadastro::problemaDocumento(const QString& texto) const
{
    if (m_regraDocumento == RegraDocumento::SoCpf) {
        // The box's mask keeps the punctuation; eleven digits must make a valid CPF.
        const QString digitos = funcaoSoNumeros(texto);
        if (digitos.size() == 11 && !funcaoCNPJCPF::validarCPF(digitos))
            return {QStringLiteral("CPF inválido. Favor verificar..."), false};
        return {};
    }
    if (texto.size() == 11 || texto.size() == 14) {
        const bool cnpj = texto.size() == 14;
        // The checks take digits only; any other character makes the number invalid.
        const bool soDigitos = funcaoSoNumeros(texto) == texto;
        if (soDigitos && (cnpj ? funcaoCNPJCPF::validarCNPJ(texto) : funcaoCNPJCPF::validarCPF(texto)))
            return {};
        return {(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF")) + QStringLiteral(" inválido. Favor verificar..."),
                false};
    }
    if (texto.isEmpty())
        return {};
    return {QStringLiteral("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
                           "Preencha todos os digitos usando apenas números ou deixe em branco!"),
            true};
}

void EditorCadastro::saidaDocumento()
{
    const QString texto = m_caixaDocumento->text();
    const ProblemaDocumento problema = problemaDocumento(texto);
    if (!problema.aviso.isEmpty()) {
        aviso(problema.aviso);
        devolverFoco(m_caixaDocumento, problema.selecionar);
    } else if (m_regraDocumento == RegraDocumento::CpfOuCnpj && !texto.isEmpty()) {
        m_caixaDocumento->setText(formatarCNPJCPF(texto));
        marcarDocumento(texto.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), Qt::darkGreen);
    }
    if (!m_controlarDuplicidade)
        return;
    try {
        if (documentoDuplicado())
            marcarDocumento(QStringLiteral("DUPLICADO."), Qt::red);
    } catch (...) {
        // Only a mark: the save enforces the rule.
    }
}

void EditorCadastro::verificarDocumento()
{
    // The saves repeat the exit's check: F5 or a click can come while the box still holds a
    // refused number. When the exit has just said so (the focus is back in the box), once is enough.
    if (!m_caixaDocumento || m_tabela.campoDocumento.isEmpty() || m_dataset->isNull(m_tabela.campoDocumento))
        return;
    const ProblemaDocumento problema = problemaDocumento(m_dataset->text(m_tabela.campoDocumento));
    if (problema.aviso.isEmpty())
        return;
    if (!m_caixaDocumento->hasFocus()) {
        aviso(problema.aviso);
        devolverFoco(m_caixaDocumento, problema.selecionar);
    }
    throw SilentAbort{};
}

QString EditorCadastro::documentoDigitos() const
{
    if (m_tabela.campoDocumento.isEmpty() || m_dataset->isNull(m_tabela.campoDocumento))
        return {};
    return funcaoSoNumeros(m_dataset->text(m_tabela.campoDocumento));
}

bool EditorCadastro::documentoDuplicado() const
{
    const QString documento = documentoDigitos();
    if (documento.isEmpty() || !formBanco)
        return false;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :documento").arg(m_tabela.tabela, m_tabela.campoDocumento);
    QVariantMap parametros{{QStringLiteral("documento"), documento}};
    // A saved row is not a duplicate of itself.
    if (!m_dataset->isNull(m_tabela.campoCodigo)) {
        sql += QStringLiteral("\n AND %1 != :codigo").arg(m_tabela.campoCodigo);
        parametros.insert(QStringLiteral("codigo"), m_dataset->value(m_tabela.campoCodigo));
    }
    return haLinhas(*formBanco->qExecuta3, sql, parametros);
}

void EditorCadastro::verificarDuplicidade()
{
    if (PadroesCadastro::aceitaDocumentoDuplicado())
        return;
    bool duplicado = false;
    try {
        duplicado = documentoDuplicado();
    } catch (...) {
        throw SilentAbort{};
    }
    if (!duplicado)
        return;
    aviso(QStringLiteral("O CPF digitado já está cadastrado.\r\rVocê pode digitar outro CPF ou Cancelar o Cadastro!"));
    devolverFoco(m_caixaDocumento);
    throw SilentAbort{};
}

// ---------------------------------------------------------------------------------------
// Name, nickname, same name

void EditorCadastro::ligarNome(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome)
{
    m_caixaNome = nome;
    m_caixaApelido = apelido;
    m_mesmoNome = mesmoNome;
    m_chaveMesmoNome = chaveMesmoNome;
    nome->installEventFilter(this);
    if (apelido)
        apelido->installEventFilter(this);
    if (mesmoNome)
        connect(mesmoNome, &QCheckBox::toggled, this, &EditorCadastro::mesmoNomeAplicado);
}

bool EditorCadastro::mesmoNomeMarcado() const
{
    return m_mesmoNome && m_mesmoNome->isChecked();
}

void EditorCadastro::saidaNome()
{
    const QString nome = m_caixaNome->text();
    if (m_dataset->isNull(m_tabela.campoCodigo) && !nome.isEmpty()
        && haLinhas(*formBanco->qExecuta,
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = :nome").arg(m_tabela.tabela, m_tabela.campoNome),
                    {{QStringLiteral("nome"), nome}})) {
        aviso(QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."));
        return;
    }
    if (!mesmoNomeMarcado())
        return;
    try {
        gravarValor(m_tabela.campoApelido, m_dataset->value(m_tabela.campoNome));
    } catch (...) {
    }
}

void EditorCadastro::entradaApelido()
{
    if (!m_caixaApelido->text().isEmpty())
        return;
    gravarValor(m_tabela.campoApelido, funcaoApelidoDoNome(m_dataset->text(m_tabela.campoNome)));
    selecionarTudo(m_caixaApelido);
}

void EditorCadastro::mesmoNomeAplicado(bool marcado)
{
    try {
        PadroesCadastro::gravar(marcado ? QStringLiteral("true") : QStringLiteral("false"), m_chaveMesmoNome);
        if (m_caixaApelido)
            m_caixaApelido->setFocusPolicy(marcado ? Qt::ClickFocus : Qt::StrongFocus);
        pintarApelido();
    } catch (...) {
    }
}

void EditorCadastro::pintarApelido()
{
    if (!m_caixaApelido || m_caixaApelido->hasFocus())
        return;
    const QColor cor = mesmoNomeMarcado() ? QApplication::palette().color(QPalette::Button) : InputStyle::corNormal();
    QPalette paleta = m_caixaApelido->palette();
    if (paleta.color(QPalette::Base) == cor)
        return;
    paleta.setColor(QPalette::Base, cor);
    m_caixaApelido->setPalette(paleta);
}

// ---------------------------------------------------------------------------------------
// Photo

void EditorCadastro::ligarFoto(QLabel* foto, QLabel* rotulo, const QString& campo, const QString& filtro)
{
    m_campoFoto = campo;
    m_filtroFoto = filtro;
    aoClicar(foto, [this] { escolherFoto(); });
    if (rotulo)
        aoClicar(rotulo, [this] { escolherFoto(); });
    m_binder->bindPicture(foto, campo);
}

void EditorCadastro::escolherFoto()
{
    const QString arquivo = FileDialogService::abrirArquivo(this, QStringLiteral("Abrir imagem"), {}, m_filtroFoto);
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QImage imagem;
    if (!imagem.load(arquivo))
        throw std::runtime_error(QStringLiteral("O arquivo \"%1\" não é uma imagem válida.").arg(arquivo).toStdString());
    // The binder shows the stored JPEG as soon as the column changes.
    gravarValor(m_campoFoto, funcaoFotoCadastro(imagem));
}

// ---------------------------------------------------------------------------------------
// Save, save and new, cancel, Esc, close

void EditorCadastro::exigir(QWidget* caixa, std::function<bool()> falta, const QString& nome)
{
    m_exigidas.append({caixa, std::move(falta), nome});
}

QList<EditorCadastro::Obrigatorio> EditorCadastro::obrigatorios() const
{
    QList<Obrigatorio> lista;
    QSet<QWidget*> vistas;
    const auto incluir = [&](const Obrigatorio& o) {
        if (o.caixa && !vistas.contains(o.caixa)) {
            vistas.insert(o.caixa);
            lista.append(o);
        }
    };
    if (m_caixaNome)
        incluir({m_caixaNome, [this] { return m_caixaNome->text().trimmed().isEmpty(); }, {}});
    for (const auto& [caixa, campo] : m_caixas) {
        const int indice = m_dataset->fieldIndex(campo);
        auto* linha = qobject_cast<QLineEdit*>(caixa.data());
        // What the user cannot type (the code the database gives, read-only dates) is not asked for.
        if (!caixa || indice < 0 || !m_dataset->fieldAt(indice).required || !caixa->isEnabled()
            || (linha && linha->isReadOnly()) || (!m_tabela.campoCodigo.isEmpty() && campo == m_tabela.campoCodigo))
            continue;
        incluir({caixa, [this, campo] { return campoVazio(campo); }, {}});
    }
    for (const Obrigatorio& o : m_exigidas)
        incluir(o);
    // In the order the user meets them: the window's Tab order.
    QHash<QWidget*, int> ordem;
    int posicao = 0;
    for (QWidget* w = nextInFocusChain(); w && w != this && posicao < 10000; w = w->nextInFocusChain())
        ordem.insert(w, posicao++);
    std::stable_sort(lista.begin(), lista.end(), [&ordem](const Obrigatorio& a, const Obrigatorio& b) {
        return ordem.value(a.caixa, INT_MAX) < ordem.value(b.caixa, INT_MAX);
    });
    return lista;
}

void EditorCadastro::marcarFalta(QWidget* caixa, bool falta)
{
    if (!caixa || caixa->property("faltaPreencher").toBool() == falta)
        return;
    caixa->setProperty("faltaPreencher", falta);
    // Red frame on a reddish box until it is filled; then its own colours come back.
    caixa->setStyleSheet(falta ? QStringLiteral("border: 1px solid #d00000; background-color: #ffd9d9;") : QString());
}

void EditorCadastro::validar()
{
    QList<Obrigatorio> faltando;
    for (const Obrigatorio& o : obrigatorios()) {
        const bool falta = o.falta();
        marcarFalta(o.caixa, falta);
        if (falta)
            faltando.append(o);
    }
    if (faltando.isEmpty())
        return;
    if (faltando.size() == 1 && faltando.first().caixa == m_caixaNome && !m_textos.nomeObrigatorio.isEmpty()) {
        aviso(m_textos.nomeObrigatorio);
    } else {
        QStringList nomes;
        for (const Obrigatorio& o : std::as_const(faltando)) {
            QString nome = o.nome.isEmpty() ? o.caixa->accessibleName() : o.nome;
            nome = nome.trimmed();
            if (nome.endsWith(QLatin1Char(':')))
                nome.chop(1);
            nomes << QStringLiteral("- ") + (nome.isEmpty() ? o.caixa->objectName() : nome);
        }
        aviso((faltando.size() == 1 ? QStringLiteral("Preencha o campo obrigatório:\n")
                                    : QStringLiteral("Preencha os campos obrigatórios:\n"))
              + nomes.join(QLatin1Char('\n')));
    }
    devolverFoco(faltando.first().caixa);
    throw SilentAbort{};
}

QList<QVariant> EditorCadastro::valoresDaLinha() const
{
    QList<QVariant> valores;
    if (!m_dataset || !m_dataset->isActive())
        return valores;
    for (const FieldInfo& f : m_dataset->fields())
        if (!f.lookup)
            valores << m_dataset->value(f.name);
    return valores;
}

bool EditorCadastro::temAlteracoes() const
{
    if (!m_dataset || (m_dataset->state() != Dataset::State::Insert && m_dataset->state() != Dataset::State::Edit))
        return false;
    return valoresDaLinha() != m_valoresIniciais;
}

void EditorCadastro::prepararGravacao()
{
    const QString digitos = documentoDigitos();
    if (!m_tabela.campoDocumento.isEmpty() && !m_dataset->isNull(m_tabela.campoDocumento)
        && m_dataset->text(m_tabela.campoDocumento) != digitos)
        gravarValor(m_tabela.campoDocumento, digitos);
    if (m_controlarDuplicidade)
        verificarDuplicidade();
}

bool EditorCadastro::gravar(const QString& fraseErro)
{
    try {
        if (m_dataset->state() == Dataset::State::Browse)
            m_dataset->edit();
        if (!m_tabela.campoAlteracao.isEmpty())
            gravarAgora(*m_dataset, m_tabela.campoAlteracao);
        m_gravouNovo = m_dataset->state() == Dataset::State::Insert;
        m_dataset->post();
        return true;
    } catch (const std::exception& erro) {
        MessageService::show(m_textos.tituloMensagem, Acao::textoErroTecnico(fraseErro, Acao::textoDoErro(erro)),
                             QMessageBox::Critical);
        return false;
    }
}

void EditorCadastro::notificarGravacao(const QString& titulo, const QString& cadastrado, const QString& atualizado)
{
    funcaoExibirNotificacao(this, QStringLiteral("success"), titulo, m_gravouNovo ? cadastrado : atualizado, 350, 100);
}

void EditorCadastro::salvar()
{
    Acao::executar([this] {
        // The document first: its warning keeps the focus in its box.
        verificarDocumento();
        validar();
        prepararGravacao();
        if (!gravar(QStringLiteral("Erro ao salvar cadastro.")))
            return;
        m_fechar = true;
        aoGravar();
        accept();
    });
}

void EditorCadastro::salvarENovo()
{
    m_salvandoENovo = true;
    const auto fim = qScopeGuard([this] { m_salvandoENovo = false; });
    Acao::executar([this] {
        verificarDocumento();
        validar();
        prepararGravacao();
        antesDeGravarENovo();
        if (gravar(QStringLiteral("Erro ao salvar cadastro")))
            aoGravar();
        try {
            iniciarNovoRegistro();
            marcarDocumento(QString(), Qt::darkGreen);
            m_valoresIniciais = valoresDaLinha();
        } catch (const std::exception& erro) {
            MessageService::show(m_textos.tituloMensagem, Acao::textoErroTecnico(m_textos.erroIncluirNovo, Acao::textoDoErro(erro)),
                                 QMessageBox::Critical);
            novoRegistroFalhou();
        }
    });
}

void EditorCadastro::cancelar()
{
    Acao::executar([this] { aoCancelar(); });
}

void EditorCadastro::aoCancelar()
{
    close();
}

void EditorCadastro::fecharJanela()
{
    m_fechar = true;
    close();
}

void EditorCadastro::escape()
{
    close();
}

bool EditorCadastro::descartarAlteracoes()
{
    if (temAlteracoes()
        && MessageService::show(m_textos.tituloMensagem,
                                QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    cancelarPendente();
    return true;
}

void EditorCadastro::reject()
{
    if (!m_fechar && !descartarAlteracoes())
        return;
    QDialog::reject();
}

void EditorCadastro::cancelarPendente()
{
    try {
        if (m_dataset && (m_dataset->state() == Dataset::State::Insert || m_dataset->state() == Dataset::State::Edit))
            m_dataset->cancel();
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------
// Show and events

void EditorCadastro::aoMostrar()
{
    // The subclass steps may fail; what follows them still runs.
    Acao::executar([this] {
        if (m_caixaNome)
            m_caixaNome->setFocus(Qt::OtherFocusReason);
        if (m_mesmoNome && !m_chaveMesmoNome.isEmpty()) {
            try {
                if (PadroesCadastro::ler(m_chaveMesmoNome) == QLatin1String("true"))
                    m_mesmoNome->setChecked(true);
            } catch (...) {
            }
        }
        if (m_caixaDocumento)
            saidaDocumento();
        aoMostrarCadastro();
    });
    m_valoresIniciais = valoresDaLinha();
    // A marked box loses its mark once something is typed into it.
    for (const auto& [caixa, campo] : std::as_const(m_caixas)) {
        if (auto* linha = qobject_cast<QLineEdit*>(caixa.data()))
            connect(linha, &QLineEdit::textEdited, this, [this, linha] { marcarFalta(linha, false); });
        else if (auto* combo = qobject_cast<QComboBox*>(caixa.data()))
            connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { marcarFalta(combo, false); });
    }
    for (const Obrigatorio& o : std::as_const(m_exigidas))
        if (auto* linha = qobject_cast<QLineEdit*>(o.caixa.data()))
            connect(linha, &QLineEdit::textEdited, this, [this, linha] { marcarFalta(linha, false); });
}

bool EditorCadastro::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caixa = qobject_cast<QWidget*>(objeto);
    const QEvent::Type tipo = evento->type();
    if (!caixa || !m_dataset)
        return QDialog::eventFilter(objeto, evento);

    if (ehEnter(evento) && m_memos.contains(qobject_cast<QPlainTextEdit*>(caixa))) {
        focusNextChild();
        return true;
    }
    if (tipo == QEvent::MouseButtonRelease && m_cliques.contains(caixa)) {
        const auto acao = m_cliques.value(caixa);
        Acao::executar(acao);
        return true;
    }
    if (tipo == QEvent::FocusIn) {
        // Handled after the box has taken the focus.
        const bool resultado = QDialog::eventFilter(objeto, evento);
        Acao::executar([&] {
            if (caixa == m_caixaDocumento)
                entradaDocumento();
            else if (caixa == m_caixaApelido)
                entradaApelido();
            entrouEm(caixa);
        });
        return resultado;
    }
    if (tipo == QEvent::FocusOut && saidaDeVerdade(evento) && !m_saindo && isVisible()) {
        // A message box shown by an exit must not start another exit.
        m_saindo = true;
        Acao::executar([&] {
            if (caixa == m_caixaDocumento)
                saidaDocumento();
            else if (caixa == m_caixaNome)
                saidaNome();
        });
        m_saindo = false;
    }
    return QDialog::eventFilter(objeto, evento);
}
