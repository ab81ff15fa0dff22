/*
 * Base of the record editors: the constructor composes the row, the bound boxes and the document,
 * name, photo and required-box components over one dataset, and the builders add boxes, the button
 * bar and the window keys. One event filter handles every watched box: it turns Enter in a memo
 * into Tab, runs click actions, and sends focus entry and exit to the components. Both saves run
 * the same chain (marked boxes, document, validar, prepararGravacao, post) inside Acao. Shared
 * state is m_fechar, m_saindo, m_valoresIniciais and m_cliques. A derived editor calls
 * concluirMontagem after building, and aoMostrar snapshots the row for temAlteracoes.
 */
#include "EditorCadastro.h"

#include "Acao.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "FieldInfo.h"
#include "InputStyle.h"
#include "MarcaRecusa.h"
#include "MessageService.h"
#include "PadroesCadastro.h"
#include "RegrasCadastro.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The focus moved to another control of the window (not to a message box or a popup).
bool saidaDeVerdade(const QEvent* evento)
{
    // The cast assumes a focus event; the caller checks for FocusOut before calling this. Losing
    // focus because the window went inactive (a message box) or a popup opened is not a real exit,
    // so neither runs the exit checks.
    const auto razao = static_cast<const QFocusEvent*>(evento)->reason();
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

bool ehEnter(const QEvent* evento)
{
    // Non-key events return here before the cast to QKeyEvent.
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// A box left with a text that is no value (marked on leaving) stops the save: a warning
// naming it, the focus back in it.
void recusarCaixaMarcada(QWidget* janela, const QString& titulo)
{
    // Only the first refused box is reported. The throw ends the rest of the save lambda, so
    // nothing is validated or posted.
    const std::optional<MarcaRecusa::Recusada> recusada = MarcaRecusa::primeira(janela);
    if (!recusada)
        return;
    MessageService::show(titulo, recusada->mensagem, QMessageBox::Warning);
    CaixasCadastro::devolverFoco(recusada->caixa, true);
    throw SilentAbort{};
}

}  // namespace

// Members are built in their declaration order in the header, so m_textos is ready before
// m_documento and m_nome read tituloMensagem from it. The binder has this window as its Qt parent.
EditorCadastro::EditorCadastro(Dataset* dataset, const TabelaCadastro& tabela, const TextosCadastro& textos,
                               QWidget* parent)
    : PrimeiraExibicao(parent),
      m_textos(textos),
      m_binder(new DataBinder(dataset, this)),
      m_linha(dataset, tabela),
      m_caixas(this, m_binder, this),
      m_entradas(m_linha),
      m_documento(m_linha, m_textos.tituloMensagem),
      m_nome(m_linha, m_textos.tituloMensagem),
      m_foto(m_linha),
      m_obrigatorios(m_linha, m_caixas, m_textos)
{
    setModal(true);
    // A value the binder refuses for a column is shown as a warning under the editor's title.
    connect(m_binder, &DataBinder::valueRefused, this, [this](const QString& mensagem) { aviso(mensagem); });
}

EditorCadastro::~EditorCadastro()
{
    // The components go before the boxes; a focus change while the boxes go must not reach them.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---------------------------------------------------------------------------------------
// Controls

QLineEdit* EditorCadastro::caixaTexto(const QString& nome, const QString& campo, Caixa caixa)
{
    return m_caixas.texto(nome, campo, caixa);
}

QComboBox* EditorCadastro::lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel)
{
    return m_caixas.lista(nome, campo, itens, editavel);
}

QPlainTextEdit* EditorCadastro::memo(const QString& nome, const QString& campo, int limite)
{
    return m_caixas.memo(nome, campo, limite);
}

EditorCadastro::CaixasEndereco EditorCadastro::caixasEndereco(const QString& prefixo, const QString& prefixoConfig)
{
    CaixasEndereco c{};
    c.logadouro = caixaTexto(QStringLiteral("ed_logadouro"), prefixo + QStringLiteral("LOGADOURO"));
    c.numero = caixaTexto(QStringLiteral("ed_numero"), prefixo + QStringLiteral("NUMERO"));
    c.complemento = caixaTexto(QStringLiteral("ed_complemento"), prefixo + QStringLiteral("COMPLEMENTO"));
    c.bairro = caixaTexto(QStringLiteral("ed_bairro"), prefixo + QStringLiteral("BAIRRO"));
    // CEP is the only address box created with Caixa::Livre; the others use the default case.
    c.cep = caixaTexto(QStringLiteral("ed_cep"), prefixo + QStringLiteral("CEP"), Caixa::Livre);
    c.cidade = caixaTexto(QStringLiteral("ed_cidade"), prefixo + QStringLiteral("CIDADE"));
    c.estado = lista(QStringLiteral("ed_estado"), prefixo + QStringLiteral("ESTADO"), siglasEstados(), false);
    c.pais = caixaTexto(QStringLiteral("ed_pais"), prefixo + QStringLiteral("PAIS"));
    // For each pair the column is prefixo + suffix and the settings key is prefixoConfig + '_' +
    // suffix. For example, prefixo "CLI_" and prefixoConfig "CLIENTE" give column CLI_CIDADE and
    // key CLIENTE_CIDADE.
    const std::pair<QWidget*, const char*> padroes[] = {
        {c.bairro, "BAIRRO"}, {c.cep, "CEP"}, {c.cidade, "CIDADE"}, {c.estado, "ESTADO"}};
    for (const auto& [caixa, sufixo] : padroes)
        padraoDaConfig(caixa, prefixo + QLatin1String(sufixo), prefixoConfig + QLatin1Char('_') + QLatin1String(sufixo));
    const QString pais = prefixo + QStringLiteral("PAIS");
    // pais is captured by value because the local string is gone when the box is entered. Any
    // exception from reading or storing the setting falls back to "BRASIL".
    padraoAoEntrar(c.pais, pais, [this, pais, chave = prefixoConfig + QStringLiteral("_PAIS")] {
        try {
            gravarTexto(pais, PadroesCadastro::ler(chave));
        } catch (...) {
            gravarTexto(pais, QStringLiteral("BRASIL"));
        }
    });
    return c;
}

QLineEdit* EditorCadastro::caixaCodigo(Formulario& f)
{
    return m_caixas.codigo(f, tabela().campoCodigo);
}

void EditorCadastro::datasDoRegistro(Formulario& f, const QString& campoCadastro, const QString& rotuloCadastro)
{
    m_caixas.datas(f, campoCadastro, rotuloCadastro, tabela().campoAlteracao);
}

QPlainTextEdit* EditorCadastro::observacoes(Formulario& f, const QString& campo, int largura)
{
    return m_caixas.observacoes(f, campo, largura);
}

QLabel* EditorCadastro::iconeDeLista(Formulario& f, const QString& nome, const QString& dica, std::function<void()> acao)
{
    auto* icone = new QLabel(this);
    icone->setObjectName(nome);
    icone->setPixmap(style()->standardPixmap(QStyle::SP_FileDialogDetailedView));
    icone->setToolTip(dica);
    icone->setAccessibleName(dica);
    // The click reaches the action through eventFilter, which aoClicar hooks up.
    aoClicar(icone, std::move(acao));
    f.junto(icone);
    return icone;
}

QWidget* EditorCadastro::barraDeBotoes()
{
    auto* barra = new QWidget(this);
    auto* layout = new QHBoxLayout(barra);
    layout->setContentsMargins(0, 0, 0, 0);
    // ClickFocus keeps Cancelar out of the Tab order.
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
    // With autoDefault off, no button becomes the dialog's default, so Enter in a box does not
    // click a save button.
    for (QPushButton* b : {bntCancelarEdicao, bntSalvarNovo, bntSalvarCadastro})
        b->setAutoDefault(false);
    layout->addWidget(bntCancelarEdicao);
    layout->addStretch();
    layout->addWidget(bntSalvarNovo);
    layout->addWidget(bntSalvarCadastro);
    // Cancelar goes through cancelar, so a derived aoCancelar can change it. The two saves call
    // their flows directly.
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
    // The bar is built just above, so bntSalvarNovo exists when it is shown here.
    mostrarSalvarNovo(true);
}

void EditorCadastro::coresFixas(const QList<QPair<QWidget*, QColor>>& cores)
{
    // The lambda holds its own copy of the list. Comparing first avoids setting a palette that
    // already has the colour on every focus change.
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
    // The button exists only after barraDeBotoes, so editors built without the bar can call this.
    if (bntSalvarNovo)
        bntSalvarNovo->setVisible(visivel);
}

void EditorCadastro::concluirMontagem()
{
    // The input colours come first, which is why the focusChanged handlers connected later can
    // repaint over them.
    InputStyle::aplicar(this);
    adicionarTecla(Qt::Key_Escape, [this] { escape(); });
    adicionarTecla(Qt::Key_F5, [this] {
        if (!bntSalvarCadastro)
            return;
        // Moving the focus to the button first makes the box being edited lose focus with
        // OtherFocusReason. saidaDeVerdade accepts that reason, so the box's exit checks and
        // formatting run before salvar.
        bntSalvarCadastro->setFocus(Qt::OtherFocusReason);
        salvar();
    });
    adicionarTecla(Qt::Key_F6, [this] {
        // F6 does nothing while Salvar e Novo is hidden, so the key cannot save a row the window
        // does not offer to save that way.
        if (!bntSalvarNovo || !bntSalvarNovo->isVisible())
            return;
        bntSalvarNovo->setFocus(Qt::OtherFocusReason);
        salvarENovo();
    });
    // Connected after the input colours, so the nickname box can take its own colour back.
    connect(qApp, &QApplication::focusChanged, this, [this] { m_nome.pintarApelido(); });
}

void EditorCadastro::adicionarTecla(int tecla, std::function<void()> acao)
{
    // Shortcuts run ahead of the key press, so the focused control never sees these keys.
    auto* atalho = new QShortcut(QKeySequence(tecla), this);
    atalho->setContext(Qt::WindowShortcut);
    // The action runs inside Acao::executar, like the buttons, so its errors are handled there.
    connect(atalho, &QShortcut::activated, this, [acao = std::move(acao)] { Acao::executar(acao); });
}

// ---------------------------------------------------------------------------------------
// Values

void EditorCadastro::codigoPadrao(Dataset& dataset, const QString& campo, const QString& chave)
{
    try {
        // A column that already holds a value is left alone.
        if (!dataset.isNull(campo))
            return;
        bool numero = false;
        // The setting is trimmed before conversion. For example, " 12 " stores 12, while "12a" or
        // an empty text fails toInt and leaves the column null. Exceptions are swallowed by the
        // empty catch.
        const int codigo = PadroesCadastro::ler(chave).trimmed().toInt(&numero);
        if (numero)
            dataset.setValue(campo, codigo);
    } catch (...) {
    }
}

void EditorCadastro::gravarAgora(Dataset& dataset, const QString& campo)
{
    const QDateTime agora = QDateTime::currentDateTime();
    // A Date column receives only the date; any other kind receives the full date and time.
    if (dataset.field(campo).kind == FieldKind::Date)
        dataset.setValue(campo, agora.date());
    else
        dataset.setValue(campo, agora);
}

void EditorCadastro::incluirDatado(Dataset& dataset, const QString& campoCadastro, const QString& campoAlteracao)
{
    // The append comes first so both dates land in the new row rather than the current one.
    dataset.append();
    gravarAgora(dataset, campoCadastro);
    gravarAgora(dataset, campoAlteracao);
}

void EditorCadastro::editarDatado(Dataset& dataset, const QString& campoAlteracao)
{
    // The row enters edit state before the alteration date is written.
    dataset.edit();
    gravarAgora(dataset, campoAlteracao);
}

void EditorCadastro::gravarValor(const QString& campo, const QVariant& valor)
{
    m_linha.gravarValor(campo, valor);
}

void EditorCadastro::gravarTexto(const QString& campo, const QString& texto)
{
    m_linha.gravarTexto(campo, texto);
}

Dinheiro EditorCadastro::dinheiro(const QString& campo) const
{
    return m_linha.dinheiro(campo);
}

void EditorCadastro::gravarDinheiro(const QString& campo, Dinheiro valor)
{
    m_linha.gravarDinheiro(campo, valor);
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
    CaixasCadastro::devolverFoco(controle, selecionar);
}

void EditorCadastro::aoClicar(QWidget* controle, std::function<void()> acao)
{
    controle->setCursor(Qt::PointingHandCursor);
    // One action per widget: registering the same widget again replaces its action in the hash.
    m_cliques.insert(controle, std::move(acao));
    controle->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Defaults on entry

void EditorCadastro::padraoAoEntrar(QWidget* caixa, const QString& campo, std::function<void()> preencher)
{
    // m_entradas keeps the rule; the filter calls entrou on every FocusIn, and m_entradas decides
    // whether the column is empty.
    m_entradas.adicionar(caixa, campo, std::move(preencher));
    caixa->installEventFilter(this);
}

void EditorCadastro::padraoDaConfig(QWidget* caixa, const QString& campo, const QString& chave)
{
    padraoAoEntrar(caixa, campo, [this, campo, chave] { gravarTexto(campo, PadroesCadastro::ler(chave)); });
}

// ---------------------------------------------------------------------------------------
// Document, name, photo

void EditorCadastro::ligarDocumento(QLineEdit* caixa, QLabel* rotulo, bool controlarDuplicidade, RegraDocumento regra)
{
    m_documento.ligar(this, caixa, rotulo, controlarDuplicidade, regra);
    // The filter is what delivers this box's focus entry and exit to m_documento.
    caixa->installEventFilter(this);
}

void EditorCadastro::ligarNome(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome)
{
    m_nome.ligar(nome, apelido, mesmoNome, chaveMesmoNome);
    nome->installEventFilter(this);
    // The nickname box is optional; only the name box is always watched.
    if (apelido)
        apelido->installEventFilter(this);
}

bool EditorCadastro::mesmoNomeMarcado() const
{
    return m_nome.mesmoNomeMarcado();
}

void EditorCadastro::ligarFoto(QLabel* foto, QLabel* rotulo, const QString& campo, const QString& filtro)
{
    m_foto.ligar(campo, filtro);
    // An existing accessible name is kept. Otherwise the label's text is used, or "Foto" when
    // there is no label or it is empty.
    if (foto->accessibleName().isEmpty())
        foto->setAccessibleName(rotulo && !rotulo->text().isEmpty() ? rotulo->text() : QStringLiteral("Foto"));
    aoClicar(foto, [this] { m_foto.escolher(this); });
    if (rotulo)
        aoClicar(rotulo, [this] { m_foto.escolher(this); });
    m_binder->bindPicture(foto, campo);
}

// ---------------------------------------------------------------------------------------
// Save, save and new, cancel, Esc, close

void EditorCadastro::exigir(QWidget* caixa, std::function<bool()> falta, const QString& nome)
{
    m_obrigatorios.exigir(caixa, std::move(falta), nome);
}

void EditorCadastro::validar()
{
    m_obrigatorios.validar(this, m_nome.caixaNome());
}

bool EditorCadastro::temAlteracoes() const
{
    // Both conditions are needed: a dataset that is not pending has nothing to discard, and a
    // pending row equal to the snapshot means nothing was typed.
    return m_linha.pendente() && m_linha.valores() != m_valoresIniciais;
}

void EditorCadastro::prepararGravacao()
{
    m_documento.prepararGravacao();
}

bool EditorCadastro::gravar(const QString& fraseErro)
{
    try {
        Dataset& linha = *dataset();
        // A row in browse state is put into edit before the alteration date is written.
        if (linha.state() == Dataset::State::Browse)
            linha.edit();
        if (!tabela().campoAlteracao.isEmpty())
            gravarAgora(linha, tabela().campoAlteracao);
        // Captured before the post, so notificarGravacao can tell a new row from an update after
        // the post has run.
        m_gravouNovo = linha.state() == Dataset::State::Insert;
        linha.post();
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

// Order of the checks: refused boxes, then the document, the required boxes, and the digits-only
// and duplicate step. Any of them can throw SilentAbort and stop the post.
void EditorCadastro::salvar()
{
    Acao::executar([this] {
        recusarCaixaMarcada(this, m_textos.tituloMensagem);
        // The document first: its warning keeps the focus in its box.
        m_documento.verificar();
        validar();
        prepararGravacao();
        if (!gravar(QStringLiteral("Erro ao salvar cadastro.")))
            return;
        // Set before accept, so fechar() tells the opener that the window ended through a save.
        m_fechar = true;
        aoGravar();
        accept();
    });
}

void EditorCadastro::salvarENovo()
{
    // The scope guard clears the flag even when Acao::executar throws, so salvandoENovo is true
    // only during this call.
    m_salvandoENovo = true;
    const auto fim = qScopeGuard([this] { m_salvandoENovo = false; });
    Acao::executar([this] {
        recusarCaixaMarcada(this, m_textos.tituloMensagem);
        m_documento.verificar();
        validar();
        prepararGravacao();
        antesDeGravarENovo();
        if (gravar(QStringLiteral("Erro ao salvar cadastro")))
            aoGravar();
        try {
            // The snapshot is retaken for the new row, so closing right after Salvar e Novo asks
            // nothing until the new row is typed into.
            iniciarNovoRegistro();
            m_documento.limparMarca();
            m_valoresIniciais = m_linha.valores();
        } catch (const std::exception& erro) {
            // A failure to start the next row is reported with the editor's erroIncluirNovo text;
            // the hook then lets the subclass react.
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
    // close on a dialog goes through reject, where the pending row is discarded or kept.
    close();
}

void EditorCadastro::fecharJanela()
{
    // With m_fechar set, reject skips the question and does not cancel the pending row.
    m_fechar = true;
    close();
}

void EditorCadastro::escape()
{
    close();
}

bool EditorCadastro::descartarAlteracoes()
{
    // The question appears only when temAlteracoes is true. With no changes, or a Yes, the row is
    // cancelled; a No returns false and reject leaves the window open.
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
    // A save or fecharJanela sets m_fechar, so the window closes without cancelling the row.
    if (!m_fechar && !descartarAlteracoes())
        return;
    QDialog::reject();
}

void EditorCadastro::cancelarPendente()
{
    m_linha.cancelarPendente();
}

// ---------------------------------------------------------------------------------------
// Show and events

void EditorCadastro::aoMostrar()
{
    // The subclass steps may fail; what follows them still runs.
    Acao::executar([this] {
        if (QLineEdit* nome = m_nome.caixaNome())
            nome->setFocus(Qt::OtherFocusReason);
        m_nome.lerMesmoNome();
        if (m_documento.caixa())
            m_documento.saida();
        aoMostrarCadastro();
    });
    // The snapshot is taken after the steps above, so whatever they wrote counts as the starting
    // state and not as a change.
    m_valoresIniciais = m_linha.valores();
    m_obrigatorios.desmarcarAoDigitar(this);
}

bool EditorCadastro::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caixa = qobject_cast<QWidget*>(objeto);
    const QEvent::Type tipo = evento->type();
    // Objects that are not widgets, or a window without a dataset, get only the base filter.
    if (!caixa || !dataset())
        return QDialog::eventFilter(objeto, evento);

    if (ehEnter(evento) && m_caixas.ehMemo(caixa)) {
        // Consumed, so the memo never inserts the line break.
        focusNextChild();
        return true;
    }
    if (tipo == QEvent::MouseButtonRelease && m_cliques.contains(caixa)) {
        // The action is copied out of the hash before it runs.
        const auto acao = m_cliques.value(caixa);
        Acao::executar(acao);
        return true;
    }
    if (tipo == QEvent::FocusIn) {
        // Handled after the box has taken the focus.
        const bool resultado = QDialog::eventFilter(objeto, evento);
        // Capturing by reference is fine here because the lambda runs before the function returns.
        Acao::executar([&] {
            if (caixa == m_documento.caixa())
                m_documento.entrada();
            else if (caixa == m_nome.caixaApelido())
                m_nome.entradaApelido();
            m_entradas.entrou(caixa);
        });
        return resultado;
    }
    // The exit runs only for a real focus exit while the window is visible. m_saindo stops a focus
    // change caused by the exit's own message box from starting a nested exit.
    if (tipo == QEvent::FocusOut && saidaDeVerdade(evento) && !m_saindo && isVisible()) {
        // A message box shown by an exit must not start another exit.
        m_saindo = true;
        Acao::executar([&] {
            if (caixa == m_documento.caixa())
                m_documento.saida();
            else if (caixa == m_nome.caixaNome())
                m_nome.saidaNome();
        });
        m_saindo = false;
    }
    // Focus exits are never consumed, so the box still processes its own FocusOut.
    return QDialog::eventFilter(objeto, evento);
}
