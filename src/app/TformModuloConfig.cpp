/*
 * Builds the general settings dialog and moves its values between the widgets, the CONFIGURACOES
 * table and config-local.ini. The three default tabs are built first, with each control's object
 * name equal to the settings-table key it edits; the constructor then finds those controls by name
 * to fill m_chaves, so the tabs must exist before that lookup. Each non-spontaneous show calls
 * carregar, with m_carregando set so the handlers that write the ini at once ignore the loading.
 * Confirm runs validarValores, then gravarTabela (one transaction), then two ini writes, then
 * accepts. Any of these steps stops the confirm by throwing SilentAbort after its own message.
 */
#include "TformModuloConfig.h"

#include "Acao.h"
#include "AppFolder.h"
#include "ChavesConfiguracao.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "Dinheiro.h"
#include "FileDialogService.h"
#include "FiltroTeclasValor.h"
#include "Globais.h"
#include "IniFile.h"
#include "InputStyle.h"
#include "LembreteWhatsApp.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "RegrasCadastro.h"
#include "SenhaFuncionario.h"
#include "TformBanco.h"
#include "TformInicial.h"
#include "TransactionGuard.h"
#include "funcaoConfiguracoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Section of config-local.ini that holds the three sound and backup-question checkboxes (keyed by
// their object names) and the AceitarDuplicidadeDocFin option.
const QString OutrasConfig = QStringLiteral("Outras_Config");
// Section of config-local.ini that holds the Habilitado, Funcionario and Senha entries of the
// auto-login.
const QString AutoLogin = QStringLiteral("Auto_Login");
// Section of config-local.ini whose CaminhoAutomatico entry holds the extra copy folder.
const QString SecaoBackup = QStringLiteral("Backup");
// The backup window's copy folder: one folder, whichever window sets it.
const QString ChaveCopiaExtra = QStringLiteral("CaminhoAutomatico");

// Builds a new IniFile over config-local.ini in the program folder on each call. No handler keeps
// one between events.
IniFile configLocal()
{
    return IniFile(AppFolder::filePath(QStringLiteral("config-local.ini")));
}

// Title of every message box this dialog shows.
QString tituloMensagem()
{
    return Globais::NomePrograma + QStringLiteral(" - Mensagem");
}

// Sort directions offered by the "de Forma" boxes. The text chosen is stored as it stands.
const QStringList Formas = {QStringLiteral("ASC"), QStringLiteral("DESC")};

// Offered both as the default search field and as the order field of the client search. The text
// chosen is the stored value.
const QStringList CamposClientes = {
    QStringLiteral("CÓDIGO"),         QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("APELIDO/FANTASIA"),
    QStringLiteral("SEXO"),           QStringLiteral("ESTADO CIVIL"),      QStringLiteral("CPF/CNPJ"),
    QStringLiteral("ID/IE"),          QStringLiteral("DT. NASCIMENTO"),    QStringLiteral("TELEFONE"),
    QStringLiteral("FAX"),            QStringLiteral("CELULAR"),           QStringLiteral("E-MAIL"),
    QStringLiteral("TIPO DE CASA"),   QStringLiteral("PROFISSÃO"),         QStringLiteral("EMPRESA"),
    QStringLiteral("SALÁRIO"),        QStringLiteral("LIMITE DE CRÉDITO"), QStringLiteral("DT. CADASTRO"),
    QStringLiteral("DT. ALTERAÇÃO"),  QStringLiteral("LOGADOURO"),         QStringLiteral("BAIRRO"),
    QStringLiteral("CEP"),            QStringLiteral("CIDADE"),            QStringLiteral("ESTADO"),
    QStringLiteral("PAÍS"),           QStringLiteral("NOME DO PAI"),       QStringLiteral("NOME DA MÃE"),
    QStringLiteral("CONJUGUE"),
};

const QStringList CamposFornecedores = {
    QStringLiteral("CÓDIGO"),   QStringLiteral("RAZÃO SOCIAL/NOME"), QStringLiteral("FANTASIA/APELIDO"),
    QStringLiteral("CNPJ/CPF"), QStringLiteral("IE/ID"),             QStringLiteral("TELEFONE"),
    QStringLiteral("FAX"),      QStringLiteral("CELULAR"),           QStringLiteral("E-MAIL"),
    QStringLiteral("DT. CADASTRO"), QStringLiteral("DT. ALTERAÇÃO"), QStringLiteral("LOGADOURO"),
    QStringLiteral("BAIRRO"),   QStringLiteral("CEP"),               QStringLiteral("CIDADE"),
    QStringLiteral("ESTADO"),   QStringLiteral("PAÍS"),
};

const QStringList CamposFuncionarios = {
    QStringLiteral("CÓDIGO"),        QStringLiteral("NOME"),          QStringLiteral("SEXO"),
    QStringLiteral("ESTADO CIVIL"),  QStringLiteral("CPF"),           QStringLiteral("IDENTIDADE"),
    QStringLiteral("DT. NASCIMENTO"), QStringLiteral("TELEFONE"),     QStringLiteral("FAX"),
    QStringLiteral("CELULAR"),       QStringLiteral("E-MAIL"),        QStringLiteral("DT. CADASTRO"),
    QStringLiteral("DT. ALTERAÇÃO"), QStringLiteral("LOGADOURO"),     QStringLiteral("BAIRRO"),
    QStringLiteral("CEP"),           QStringLiteral("CIDADE"),        QStringLiteral("ESTADO"),
    QStringLiteral("PAÍS"),          QStringLiteral("FUNÇÃO"),        QStringLiteral("SALÁRIO"),
    QStringLiteral("DT. ADMISSÃO"),  QStringLiteral("CARTEIRA DE TRABALHO"), QStringLiteral("NÚMERO DO PIS"),
};

// Receivable column names offered as the order column. The box has no default text, so it shows
// only what carregar reads from the table.
const QStringList ColunasReceber = {
    QStringLiteral("REC_CLIENTE"),      QStringLiteral("REC_CODIGO"),         QStringLiteral("REC_COMISSAO"),
    QStringLiteral("REC_CONTA"),        QStringLiteral("REC_DOCUMENTO"),      QStringLiteral("REC_DT_EMISSAO"),
    QStringLiteral("REC_DT_RECEBIMENTO"), QStringLiteral("REC_DT_VENCIMENTO"), QStringLiteral("REC_FUNCIONARIO"),
    QStringLiteral("REC_HR_EMISSAO"),   QStringLiteral("REC_HR_RECEBIMENTO"), QStringLiteral("REC_OBS"),
    QStringLiteral("REC_PARCELA"),      QStringLiteral("REC_VR_CUSTO"),       QStringLiteral("REC_VR_RECEBIDO"),
    QStringLiteral("REC_VR_TOTAL"),
};

const QStringList ColunasPagar = {
    QStringLiteral("PAG_CODIGO"),     QStringLiteral("PAG_CONTA"),        QStringLiteral("PAG_DOCUMENTO"),
    QStringLiteral("PAG_DT_EMISSAO"), QStringLiteral("PAG_DT_PAGAMENTO"), QStringLiteral("PAG_DT_VENCIMENTO"),
    QStringLiteral("PAG_FORNECEDOR"), QStringLiteral("PAG_HR_EMISSAO"),   QStringLiteral("PAG_HR_PAGAMENTO"),
    QStringLiteral("PAG_OBS"),        QStringLiteral("PAG_PARCELA"),      QStringLiteral("PAG_VR_CUSTO"),
    QStringLiteral("PAG_VR_PAGO"),    QStringLiteral("PAG_VR_TOTAL"),
};

// Keys of the settings table read by the boxes beside the ones confirm writes.
constexpr const char* ChaveMenuBotoes = "formPrincipal_MENU_BOTOES";
// Both keys are also the object names of the two display checkboxes, which is how carregar and
// gravarTabela pair each box with its key. Their stored values are the text "true" or "false".
constexpr const char* ChaveAvisos = "formPrincipal_AVISOS";

// The order confirm writes the keys in: client search and editor, supplier search and editor,
// employee search and editor, client groups, initial filters, order columns, directions, cash book.
const QStringList OrdemGravacao = {
    QStringLiteral("formClientesPesquisa_CAMPO"),      QStringLiteral("formClientesPesquisa_ORDENAR"),
    QStringLiteral("formClientesPesquisa_FORMA"),      QStringLiteral("formClientesCadastro_GRUPO"),
    QStringLiteral("formClientesCadastro_CASA"),       QStringLiteral("formClientesCadastro_SALARIO"),
    QStringLiteral("formClientesCadastro_LIMITE"),     QStringLiteral("formClientesCadastro_PAIS"),
    QStringLiteral("formClientesCadastro_ESTADO"),     QStringLiteral("formClientesCadastro_CIDADE"),
    QStringLiteral("formClientesCadastro_CEP"),        QStringLiteral("formClientesCadastro_BAIRRO"),
    QStringLiteral("formFornecedoresPesquisa_CAMPO"),  QStringLiteral("formFornecedoresPesquisa_ORDENAR"),
    QStringLiteral("formFornecedoresPesquisa_FORMA"),  QStringLiteral("formFornecedoresCadastro_BAIRRO"),
    QStringLiteral("formFornecedoresCadastro_CEP"),    QStringLiteral("formFornecedoresCadastro_CIDADE"),
    QStringLiteral("formFornecedoresCadastro_ESTADO"), QStringLiteral("formFornecedoresCadastro_PAIS"),
    QStringLiteral("formFuncionariosPesquisa_CAMPO"),  QStringLiteral("formFuncionariosPesquisa_ORDENAR"),
    QStringLiteral("formFuncionariosPesquisa_FORMA"),  QStringLiteral("formFuncionariosCadastro_BAIRRO"),
    QStringLiteral("formFuncionariosCadastro_CEP"),    QStringLiteral("formFuncionariosCadastro_CIDADE"),
    QStringLiteral("formFuncionariosCadastro_ESTADO"), QStringLiteral("formFuncionariosCadastro_PAIS"),
    QStringLiteral("formFuncionariosCadastro_FUNCAO"), QStringLiteral("formFuncionariosCadastro_SALARIO"),
    QStringLiteral("formClientesGrupos_ORDENAR"),      QStringLiteral("formPagar_SELECT_INICIAL"),
    QStringLiteral("formReceber_SELECT_INICIAL"),      QStringLiteral("formPagar_CAMPO_ORDEM"),
    QStringLiteral("formReceber_CAMPO_ORDEM"),         QStringLiteral("formPagar_CAMPO_FORMA"),
    QStringLiteral("formReceber_CAMPO_FORMA"),         QStringLiteral("formCaixaLivro_PESQUISA_PADRAO"),
};

// Defaults the record editors place into money boxes: they must read as money.
const QList<std::pair<const char*, const char*>> CaixasDeValor = {
    {"formClientesCadastro_SALARIO", "Salário (Cadastro de Clientes)"},
    {"formClientesCadastro_LIMITE", "Limite de Crédito (%) (Cadastro de Clientes)"},
    {"formFuncionariosCadastro_SALARIO", "Salário (Cadastro de Funcionarios)"},
};

// The object name is the settings key. The box is editable with NoInsert, so a typed value is kept
// as the current text and read by textoDe without being added to the list. The initial text may be
// any text, in the list or not.
QComboBox* combo(QWidget* pai, const char* nome, const QStringList& itens, const char* texto = "")
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(itens);
    c->setCurrentText(QString::fromUtf8(texto));
    return c;
}

// Line edit whose object name is its settings key, so findChild and objectName link it to the
// table.
QLineEdit* edit(QWidget* pai, const char* nome, const char* texto = "")
{
    auto* e = new QLineEdit(QString::fromUtf8(texto), pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Checkbox named for the key or the ini entry it mirrors, with its initial state.
QCheckBox* check(QWidget* pai, const char* nome, const char* texto, bool marcado = false)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcado);
    return c;
}

// Every control in m_chaves is a combo box or a line edit. For a combo, the current text is read,
// which may be typed rather than chosen.
QString textoDe(const QWidget* controle)
{
    if (const auto* c = qobject_cast<const QComboBox*>(controle))
        return c->currentText();
    return qobject_cast<const QLineEdit*>(controle)->text();
}

// Mirror of textoDe: the same two control types, written with the same text property that textoDe
// reads.
void definirTexto(QWidget* controle, const QString& texto)
{
    if (auto* c = qobject_cast<QComboBox*>(controle))
        c->setCurrentText(texto);
    else
        qobject_cast<QLineEdit*>(controle)->setText(texto);
}

// Rows of label + control pairs laid side by side, `colunas` pairs a row.
QGroupBox* grupo(QWidget* pai, const char* titulo, const QList<std::pair<const char*, QWidget*>>& linhas,
                 int colunas = 1)
{
    // Each pair takes two grid columns, the label and then its control. For example, with colunas
    // 3 the pair at i=4 goes to row 4/3=1 and column (4%3)*2=2, so its label is at column 2 and
    // its control at column 3.
    auto* g = new QGroupBox(QString::fromUtf8(titulo), pai);
    auto* grade = new QGridLayout(g);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const int linha = int(i / colunas);
        const int coluna = int(i % colunas) * 2;
        auto* rotulo = new QLabel(QString::fromUtf8(linhas[i].first), g);
        // Controls are created with the tab as their parent and are moved into the group box here.
        linhas[i].second->setParent(g);
        grade->addWidget(rotulo, linha, coluna);
        grade->addWidget(linhas[i].second, linha, coluna + 1);
    }
    // Only the control columns (the odd ones) stretch, so labels keep their natural width.
    for (int c = 0; c < colunas; ++c)
        grade->setColumnStretch(c * 2 + 1, 1);
    return g;
}

}  // namespace

// The order matters: the tabs are built before the findChild lookups for CaixasDeValor and
// m_chaves, which need the named controls to exist.
TformModuloConfig::TformModuloConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloConfig"));
    setWindowTitle(QStringLiteral(".:: Configurações Gerais do Sistema ::."));
    resize(792, 566);

    auto* externo = new QTabWidget(this);
    auto* geral = new QWidget(externo);
    externo->addTab(geral, QStringLiteral("Configurações Gerais"));
    auto* padroes = new QGroupBox(QStringLiteral("Padrões [Define os dados padrões: ao realizar cadastros, ao realizar "
                                                 "pesquisas, preferências do programa, dentre outros.]"),
                                  geral);
    // Tab indices are fixed by the order of the addTab calls below: 0 is the main settings, 1 the
    // searches, 2 the record editors. The currentChanged handler relies on index 0, and
    // validarValores on index 2.
    PageControlPadroes = new QTabWidget(padroes);
    PageControlPadroes->setObjectName(QStringLiteral("PageControlPadroes"));
    PageControlPadroes->addTab(criarPrincipais(), QStringLiteral("Principais Configurações"));
    PageControlPadroes->addTab(criarPesquisas(), QStringLiteral("Pesquisas"));
    PageControlPadroes->addTab(criarCadastros(), QStringLiteral("Cadastros (Clientes, Fornecedores, Funcionarios)"));
    // All three money boxes are on the record-editor tab, built just above, so findChild finds
    // each one.
    for (const auto& [nome, rotulo] : CaixasDeValor)
        FiltroTeclasValor::instalar(findChild<QLineEdit*>(QLatin1String(nome)), FiltroTeclasValor::Modo::ComSinal,
                                    FiltroTeclasValor::Ponto::Aceito);
    (new QVBoxLayout(padroes))->addWidget(PageControlPadroes);
    (new QVBoxLayout(geral))->addWidget(padroes);

    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    bntOK = novoBotao(QStringLiteral("bntOK"), QStringLiteral("Confirmar Configurações"), this);
    // With autoDefault off, Cancelar does not become the default button when it has focus, so
    // Enter does not cancel the dialog.
    bntCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntCancelar);
    botoes->addWidget(bntOK);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(externo);
    principal->addLayout(botoes);

    // m_chaves keeps the order of OrdemGravacao, which is the order in which gravarTabela writes
    // the keys. The lookup searches the whole dialog by object name.
    for (const QString& chave : OrdemGravacao)
        m_chaves << findChild<QWidget*>(chave);
    // In debug builds, stops at a key in OrdemGravacao that has no control of that name.
    Q_ASSERT(!m_chaves.contains(nullptr));

    InputStyle::aplicar(this, InputStyle::EscapeFecha);

    connect(bntOK, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntOKClick(); }));
    // Cancel drops only what confirm would write. The sound and backup-question checkboxes and the
    // auto-login settings were already written to the ini by their own handlers.
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntTrocarImagem, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntTrocarImagemClick(); }));
    // Returning to the first tab reloads the picture from disk, so it shows the current logo.jpg.
    connect(PageControlPadroes, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 0)
            mostrarLogo();
    });
    // These three settings are written to the ini as soon as they are toggled, not at confirm. The
    // entry name is the same as the object name that carregar reads.
    const std::pair<QCheckBox*, const char*> opcoes[] = {{ChecaSomBemVindo, "ChecaSomBemVindo"},
                                                         {ChecaSomConexao, "ChecaSomConexao"},
                                                         {ChecaPeguntarBackup, "ChecaPeguntarBackup"}};
    for (const auto& [caixa, chave] : opcoes) {
        // The key is captured as a QLatin1String over a string literal, which lasts as long as the
        // program.
        connect(caixa, &QCheckBox::toggled, this, [this, chave = QLatin1String(chave)](bool marcado) {
            // Without this check, the setChecked calls in carregar would write their values back
            // to the ini.
            if (!m_carregando)
                configLocal().writeString(OutrasConfig, chave, marcado ? QStringLiteral("sim") : QStringLiteral("nao"));
        });
    }
    connect(ChecaAutoLogin, &QCheckBox::toggled, this, [this](bool marcado) { autoLoginMarcado(marcado); });
    connect(ed_funcionario_nome, &QComboBox::currentTextChanged, this, [this](const QString& nome) { funcionarioMudou(nome); });
    // editingFinished fires both on Enter and on losing focus. senhaDigitada uses the modified
    // flag to act only after typing.
    connect(ed_funcionario_senha, &QLineEdit::editingFinished, this, Acao::protegido([this] { senhaDigitada(); }));
    auto* grupoCliente = findChild<QLineEdit*>(QStringLiteral("formClientesCadastro_GRUPO"));
    // Connected after the tab was built, so the default "0000" does not trigger a lookup. The
    // first lookup comes from carregar setting the stored code.
    connect(grupoCliente, &QLineEdit::textChanged, this, [this](const QString& texto) { grupoMudou(texto); });
}

// Created without a parent. addTab in the constructor gives the tab its parent.
QWidget* TformModuloConfig::criarPrincipais()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("TabPrincipais"));

    auto* exibicao = new QGroupBox(QStringLiteral("Exibição da Tela Principal"), aba);
    // These two boxes belong to the settings table, not to the ini. They are written only at
    // confirm.
    formPrincipal_MENU_BOTOES = check(exibicao, ChaveMenuBotoes, "Exibir menu rápido (Botões na Tela Principal)");
    formPrincipal_AVISOS = check(exibicao, ChaveAvisos, "Exibir Avisos Úteis na Tela Principal");
    auto* le = new QVBoxLayout(exibicao);
    le->addWidget(formPrincipal_MENU_BOTOES);
    le->addWidget(formPrincipal_AVISOS);

    auto* outras = new QGroupBox(QStringLiteral("Outras Configurações:"), aba);
    // The three boxes start checked. carregar only ever unchecks them, so a missing ini entry
    // shows as checked.
    ChecaSomBemVindo = check(outras, "ChecaSomBemVindo", "Tocar Som de \"Bem Vindo\"?", true);
    ChecaSomConexao = check(outras, "ChecaSomConexao", "Tocar Som de \"Conexão\"?", true);
    ChecaPeguntarBackup = check(outras, "ChecaPeguntarBackup", "Perguntar se deseja fazer backup ao fechar?", true);
    auto* lo = new QVBoxLayout(outras);
    lo->addWidget(ChecaSomBemVindo);
    lo->addWidget(ChecaSomConexao);
    lo->addWidget(ChecaPeguntarBackup);

    auto* auto_ = new QGroupBox(QStringLiteral("AutoLogin (Não pedirá senha para entrar)"), aba);
    ChecaAutoLogin = check(auto_, "ChecaAutoLogin", "Habilitar o AutoLogin para Funcionário:");
    // Starts with no items. carregar fills it with the employee names each time the dialog is
    // shown.
    ed_funcionario_nome = combo(auto_, "ed_funcionario_nome", {});
    ed_funcionario_nome->setAccessibleName(QStringLiteral("Funcionário do AutoLogin"));
    ed_funcionario_senha = edit(auto_, "ed_funcionario_senha");
    ed_funcionario_senha->setEchoMode(QLineEdit::Password);
    auto* la = new QGridLayout(auto_);
    la->addWidget(ChecaAutoLogin, 0, 0);
    la->addWidget(ed_funcionario_nome, 0, 1);
    auto* rotuloSenha = new QLabel(QStringLiteral("Senha deste Funcionário:"), auto_);
    la->addWidget(rotuloSenha, 1, 0, Qt::AlignRight);
    la->addWidget(ed_funcionario_senha, 1, 1);
    la->setColumnStretch(1, 1);

    auto* imagem = new QGroupBox(QStringLiteral("Imagen de Fundo:"), aba);
    bntTrocarImagem = novoBotao(QStringLiteral("bntTrocarImagem"), QStringLiteral("Alterar a Imagem de Fundo?"), imagem);
    ImagemFundoWeb = new QLabel(imagem);
    ImagemFundoWeb->setObjectName(QStringLiteral("ImagemFundoWeb"));
    // With scaled contents, any picture is stretched to 240x150 without keeping its proportions.
    ImagemFundoWeb->setFixedSize(240, 150);
    ImagemFundoWeb->setScaledContents(true);
    ImagemFundoWeb->setFrameShape(QFrame::StyledPanel);
    auto* li = new QVBoxLayout(imagem);
    li->addWidget(bntTrocarImagem);
    li->addWidget(ImagemFundoWeb, 0, Qt::AlignHCenter);

    // The templates of the WhatsApp messages (settings-table keys of their own, outside the
    // search and editor defaults).
    auto* mensagens = new QGroupBox(QStringLiteral("Mensagens por WhatsApp"), aba);
    auto* ll = new QGridLayout(mensagens);
    // Each call adds two grid rows: the label and box in the next free row, and the list of fields
    // below the box. The box's object name is its settings key, which gravarTabela reads back
    // through objectName.
    const auto modelo = [mensagens, ll](const char* chave, const QString& rotulo, const QString& campos) {
        QLineEdit* caixa = edit(mensagens, chave);
        // The length limit comes from LembreteWhatsApp, so a template typed here cannot exceed
        // what that class takes.
        caixa->setMaxLength(LembreteWhatsApp::tamanhoModelo());
        auto* r = new QLabel(rotulo, mensagens);
        InputStyle::ligarRotulo(r, caixa);
        const int linha = ll->rowCount();
        ll->addWidget(r, linha, 0);
        ll->addWidget(caixa, linha, 1);
        ll->addWidget(new QLabel(QStringLiteral("Campos: ") + campos, mensagens), linha + 1, 1);
        return caixa;
    };
    formAgendaSalao_LEMBRETE_WHATSAPP = modelo("formAgendaSalao_LEMBRETE_WHATSAPP", QStringLiteral("Lembrete de agendamento:"),
                                               QStringLiteral("{cliente}, {data}, {hora}, {profissional}, {salao}"));
    formAniversariantes_PARABENS_WHATSAPP = modelo("formAniversariantes_PARABENS_WHATSAPP",
                                                   QStringLiteral("Parabéns de aniversário:"),
                                                   QStringLiteral("{cliente}, {salao}"));
    ll->setColumnStretch(1, 1);

    // The picture group spans rows 0 to 2 of the second column, beside the three groups on the
    // left. The template and copy groups span both columns. The stretch in row 5 keeps everything
    // at the top.
    auto* grade = new QGridLayout(aba);
    grade->addWidget(exibicao, 0, 0);
    grade->addWidget(outras, 1, 0);
    grade->addWidget(auto_, 2, 0);
    grade->addWidget(imagem, 0, 1, 3, 1);
    grade->addWidget(mensagens, 3, 0, 1, 2);
    grade->addWidget(criarCopiaExtra(aba), 4, 0, 1, 2);
    grade->setRowStretch(5, 1);
    return aba;
}

// The folder that receives every automatic copy too; the same setting the backup window shows.
QGroupBox* TformModuloConfig::criarCopiaExtra(QWidget* aba)
{
    // The folder is read from the ini in carregar and written only at confirm, under the same key
    // that the backup window uses.
    auto* copia = new QGroupBox(QStringLiteral("Cópia extra"), aba);
    edCopiaExtra = edit(copia, "edCopiaExtra");
    auto* rotulo = new QLabel(QStringLiteral("Pasta da cópia extra:"), copia);
    rotulo->setBuddy(edCopiaExtra);
    edCopiaExtra->setAccessibleName(QStringLiteral("Pasta da cópia extra"));
    btnEscolherCopiaExtra = novoBotao(QStringLiteral("btnEscolherCopiaExtra"), QStringLiteral("Escolher Pasta..."), copia);
    auto* explicacao = new QLabel(QStringLiteral("Cada cópia automática (ao fechar o programa e a do primeiro uso do dia) "
                                                 "também é gravada nesta pasta, de preferência num pen drive ou numa pasta "
                                                 "da rede. Deixe vazia para não fazer cópia extra."),
                                  copia);
    explicacao->setWordWrap(true);
    auto* lc = new QGridLayout(copia);
    lc->addWidget(rotulo, 0, 0);
    lc->addWidget(edCopiaExtra, 0, 1);
    lc->addWidget(btnEscolherCopiaExtra, 0, 2);
    lc->addWidget(explicacao, 1, 0, 1, 3);
    lc->setColumnStretch(1, 1);
    // The choice only fills the box. Nothing is saved until confirm.
    connect(btnEscolherCopiaExtra, &QPushButton::clicked, this, Acao::protegido([this](bool) {
        const QString pasta = FileDialogService::escolherPasta(this, QStringLiteral("Pasta da cópia extra"), edCopiaExtra->text());
        // A cancelled dialog gives an empty path and leaves the box as it was. A chosen folder is
        // stored as an absolute path with native separators and a final separator: on Windows,
        // "D:/copias" becomes "D:\copias\".
        if (!pasta.isEmpty())
            edCopiaExtra->setText(QDir::toNativeSeparators(QDir(pasta).absolutePath() + QLatin1Char('/')));
    }));
    return copia;
}

// The default texts given here show only until carregar sets each of these controls from the
// table.
QWidget* TformModuloConfig::criarPesquisas()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("TabPesquisas"));

    auto* grupos = grupo(aba, "Grupos/Categorias",
                         {{"Clientes - Campo:", combo(aba, "formClientesGrupos_ORDENAR",
                                                      {QStringLiteral("CÓDIGO"), QStringLiteral("NOME")}, "NOME")}});
    // Seven pairs in three columns: rows 0 and 1 hold the payable and receivable triples, and row
    // 2 holds only the cash book box.
    auto* formas = grupo(
        aba, "Pesquisas (Forma Padrão)",
        {{"Contas a Pagar:", combo(aba, "formPagar_SELECT_INICIAL",
                                   {QStringLiteral("TODAS"), QStringLiteral("À PAGAR"), QStringLiteral("ATRASADAS"),
                                    QStringLiteral("VENCENDO HOJE")},
                                   "TODAS")},
         {"Ordenar por:", combo(aba, "formPagar_CAMPO_ORDEM", ColunasPagar)},
         {"de Forma:", combo(aba, "formPagar_CAMPO_FORMA", Formas)},
         {"Contas a Receber:", combo(aba, "formReceber_SELECT_INICIAL",
                                     {QStringLiteral("TODAS"), QStringLiteral("À RECEBER"), QStringLiteral("ATRASADAS"),
                                      QStringLiteral("VENCENDO HOJE")},
                                     "TODAS")},
         {"Ordenar por:", combo(aba, "formReceber_CAMPO_ORDEM", ColunasReceber)},
         {"de Forma:", combo(aba, "formReceber_CAMPO_FORMA", Formas)},
         {"Livro do Caixa", combo(aba, "formCaixaLivro_PESQUISA_PADRAO",
                                  {QStringLiteral("DATA"), QStringLiteral("DOCUMENTO"), QStringLiteral("OBSERVAÇÕES")},
                                  "DATA")}},
        3);
    auto* campos = grupo(
        aba, "Pesquisas (Campos Padrões)",
        {{"Clientes - Campo Padrão:", combo(aba, "formClientesPesquisa_CAMPO", CamposClientes, "NOME/RAZÃO SOCIAL")},
         {"Clientes - Ordenar por:", combo(aba, "formClientesPesquisa_ORDENAR", CamposClientes, "CÓDIGO")},
         {"de Forma:", combo(aba, "formClientesPesquisa_FORMA", Formas, "ASC")},
         {"Fornecedores - Campo Padrão", combo(aba, "formFornecedoresPesquisa_CAMPO", CamposFornecedores,
                                               "RAZÃO SOCIAL/NOME")},
         {"Fornecedores - Ordenar por:", combo(aba, "formFornecedoresPesquisa_ORDENAR", CamposFornecedores, "CÓDIGO")},
         {"de Forma:", combo(aba, "formFornecedoresPesquisa_FORMA", Formas, "ASC")},
         {"Funcionários - Campo Padrão:", combo(aba, "formFuncionariosPesquisa_CAMPO", CamposFuncionarios, "NOME")},
         {"Funcionários - Ordenar por:", combo(aba, "formFuncionariosPesquisa_ORDENAR", CamposFuncionarios, "CÓDIGO")},
         {"de Forma:", combo(aba, "formFuncionariosPesquisa_FORMA", Formas, "ASC")}},
        3);

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(grupos);
    layout->addWidget(formas);
    layout->addWidget(campos);
    layout->addStretch();
    return aba;
}

QWidget* TformModuloConfig::criarCadastros()
{
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("TabCadastrosCliForVen"));

    // The code box is not read-only: typing a code updates the group name beside it through
    // grupoMudou.
    auto* grupoCliente = edit(aba, "formClientesCadastro_GRUPO", "0000");
    // The group name is not a key in OrdemGravacao, so it is never loaded from or written to the
    // table.
    formClientesCadastro_GRUPO_TEXTO = edit(aba, "formClientesCadastro_GRUPO_TEXTO");
    formClientesCadastro_GRUPO_TEXTO->setReadOnly(true);
    formClientesCadastro_GRUPO_TEXTO->setFocusPolicy(Qt::NoFocus);
    auto* linhaGrupo = new QWidget(aba);
    auto* lg = new QHBoxLayout(linhaGrupo);
    lg->setContentsMargins(0, 0, 0, 0);
    grupoCliente->setMaximumWidth(70);
    lg->addWidget(grupoCliente);
    lg->addWidget(formClientesCadastro_GRUPO_TEXTO, 1);
    // The group name is a preview, not a control of its own: the row takes the code's label.
    grupoCliente->setParent(linhaGrupo);
    formClientesCadastro_GRUPO_TEXTO->setParent(linhaGrupo);

    // linhaGrupo counts as a single control, so the code box and the group name share one grid
    // cell under the label "Grupo/Categoria".
    auto* clientes = grupo(
        aba, "Cadastro de Clientes",
        {{"Grupo/Categoria", linhaGrupo},
         {"Tipo de Casa", combo(aba, "formClientesCadastro_CASA",
                                {QStringLiteral("PRÓPRIA"), QStringLiteral("ALUGADA"), QStringLiteral("REPÚBLICA"),
                                 QStringLiteral("PARENTES")})},
         {"Salário", edit(aba, "formClientesCadastro_SALARIO")},
         {"Limite de Crédito (%)", edit(aba, "formClientesCadastro_LIMITE")},
         {"País", edit(aba, "formClientesCadastro_PAIS")},
         {"Estado", combo(aba, "formClientesCadastro_ESTADO", siglasEstados())},
         {"Cidade", edit(aba, "formClientesCadastro_CIDADE")},
         {"CEP", edit(aba, "formClientesCadastro_CEP")},
         {"Bairro", edit(aba, "formClientesCadastro_BAIRRO")}},
        3);
    auto* fornecedores = grupo(aba, "Cadastro de Fornecedores",
                               {{"Bairro", edit(aba, "formFornecedoresCadastro_BAIRRO")},
                                {"CEP", edit(aba, "formFornecedoresCadastro_CEP")},
                                {"Cidade", edit(aba, "formFornecedoresCadastro_CIDADE")},
                                {"Estado", combo(aba, "formFornecedoresCadastro_ESTADO", siglasEstados())},
                                {"País", edit(aba, "formFornecedoresCadastro_PAIS")}},
                               3);
    auto* funcionarios = grupo(aba, "Cadastro de Funcionários",
                               {{"Bairro", edit(aba, "formFuncionariosCadastro_BAIRRO")},
                                {"CEP", edit(aba, "formFuncionariosCadastro_CEP")},
                                {"Cidade", edit(aba, "formFuncionariosCadastro_CIDADE")},
                                {"Estado", combo(aba, "formFuncionariosCadastro_ESTADO", siglasEstados())},
                                {"País", edit(aba, "formFuncionariosCadastro_PAIS")},
                                {"Função (na loja)", edit(aba, "formFuncionariosCadastro_FUNCAO")},
                                {"Salário", edit(aba, "formFuncionariosCadastro_SALARIO")}},
                               3);
    // Stored in config-local.ini, not in the table, and written only at confirm by bntOKClick.
    checkAceitarDuplicidadeDocFin = check(aba, "checkAceitarDuplicidadeDocFin",
                                          "Aceitar Ter Dois Cadastros com o mesmo CPF ou CNPJ?");

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(clientes);
    layout->addWidget(fornecedores);
    layout->addWidget(funcionarios);
    layout->addWidget(checkAceitarDuplicidadeDocFin);
    layout->addStretch();
    return aba;
}

// Shows that come from the window system, such as restoring a minimized window, do not reload, so
// values being edited are kept. Shows requested by the program reload every time.
void TformModuloConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_carregando = true;
    try {
        carregar();
    } catch (...) {
        // The flag is cleared before the exception is passed on. Otherwise every later toggle
        // would be ignored by the write-through handlers.
        m_carregando = false;
        throw;
    }
    m_carregando = false;
}

// The keys carregar asks the settings table for: OrdemGravacao plus the two display checkboxes and
// the two WhatsApp templates.
QStringList TformModuloConfig::chavesLidas()
{
    return OrdemGravacao
           + QStringList{QLatin1String(ChaveMenuBotoes), QLatin1String(ChaveAvisos), LembreteWhatsApp::ChaveModelo,
                         LembreteWhatsApp::ChaveModeloParabens};
}

void TformModuloConfig::carregar()
{
    // Each load opens on the first tab and refreshes the picture there.
    PageControlPadroes->setCurrentIndex(0);
    mostrarLogo();
    Dataset* configuracoes = formBanco->qConfiguracoes;
    // Reopens the shared settings dataset with every row ordered by CHAVE. gravarTabela reopens
    // the same dataset after a failure.
    configuracoes->close();
    configuracoes->setSql(QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"));
    configuracoes->open();

    const IniFile config = configLocal();
    // Only the exact text "nao" unchecks a box. Any other value, or no entry, leaves the box as it
    // is.
    for (QCheckBox* caixa : {ChecaSomBemVindo, ChecaSomConexao, ChecaPeguntarBackup}) {
        if (config.readString(OutrasConfig, caixa->objectName()) == QLatin1String("nao"))
            caixa->setChecked(false);
    }

    // Only the exact text "sim" turns auto-login on. The value "**" written by autoLoginMarcado
    // counts as off.
    const bool habilitado = config.readString(AutoLogin, QStringLiteral("Habilitado")) == QLatin1String("sim");
    // Runs while m_carregando is set, so autoLoginMarcado does not write anything back.
    ChecaAutoLogin->setChecked(habilitado);
    // The stored text is the hash the login compares, never shown: the box takes a new password.
    ed_funcionario_senha->clear();
    // The placeholder shows only that a password is stored. An empty Senha entry, or auto-login
    // turned off, shows no placeholder.
    ed_funcionario_senha->setPlaceholderText(
        habilitado && !config.readString(AutoLogin, QStringLiteral("Senha")).isEmpty() ? QStringLiteral("(senha gravada)")
                                                                                     : QString());

    // Every key at once: those the start-up did not create are created together. The message
    // models read below find their keys among these.
    const QHash<QString, QString> valores = ChavesConfiguracao::doPrograma(chavesLidas());
    // A key missing from the result gives an empty text, so its control is cleared. Setting
    // formClientesCadastro_GRUPO here also fires grupoMudou, which is not held back by
    // m_carregando.
    for (QWidget* controle : std::as_const(m_chaves))
        definirTexto(controle, valores.value(controle->objectName()));
    for (QCheckBox* caixa : {formPrincipal_MENU_BOTOES, formPrincipal_AVISOS})
        caixa->setChecked(valores.value(caixa->objectName()) == QLatin1String("true"));
    formAgendaSalao_LEMBRETE_WHATSAPP->setText(LembreteWhatsApp::modeloConfigurado());
    formAniversariantes_PARABENS_WHATSAPP->setText(LembreteWhatsApp::modeloParabensConfigurado());

    // The employee list is re-read with the dataset's own SQL on every show. Names are added in
    // dataset order, and repeated names are kept.
    Dataset* funcionarios = formBanco->qFuncionarios;
    funcionarios->close();
    funcionarios->restoreDesignSql();
    funcionarios->open();
    // clear, addItem and setCurrentText all fire currentTextChanged. funcionarioMudou ignores them
    // because m_carregando is still set.
    ed_funcionario_nome->clear();
    for (funcionarios->first(); !funcionarios->eof(); funcionarios->next())
        ed_funcionario_nome->addItem(funcionarios->text(QStringLiteral("FUN_NOME")));
    // With auto-login off, the box shows no employee, even though the ini may still hold a name.
    ed_funcionario_nome->setCurrentText(habilitado ? config.readString(AutoLogin, QStringLiteral("Funcionario")) : QString());

    checkAceitarDuplicidadeDocFin->setChecked(
        config.readString(OutrasConfig, QStringLiteral("AceitarDuplicidadeDocFin")) == QLatin1String("sim"));
    // An empty entry means no extra copy, as the explanation under the box tells the user.
    edCopiaExtra->setText(config.readString(SecaoBackup, ChaveCopiaExtra));
}

void TformModuloConfig::mostrarLogo()
{
    // A missing or unreadable logo.jpg gives a null pixmap, and the label shows nothing.
    ImagemFundoWeb->setPixmap(QPixmap(AppFolder::filePath(QStringLiteral("logo.jpg"))));
}

void TformModuloConfig::autoLoginMarcado(bool marcado)
{
    if (m_carregando)
        return;
    IniFile config = configLocal();
    // Turning auto-login on writes the employee currently in the box. Because the ini holds "**"
    // after a previous uncheck, the name differs, so funcionarioMudou also clears the stored
    // password.
    if (marcado) {
        config.writeString(AutoLogin, QStringLiteral("Habilitado"), QStringLiteral("sim"));
        // Unchecked before, the employee was replaced by "**": the box's choice holds again.
        funcionarioMudou(ed_funcionario_nome->currentText());
        return;
    }
    // Turning it off replaces the employee and the password with "**". The next time it is
    // checked, a password must be typed again.
    config.writeString(AutoLogin, QStringLiteral("Habilitado"), QStringLiteral("nao"));
    config.writeString(AutoLogin, QStringLiteral("Funcionario"), QStringLiteral("**"));
    config.writeString(AutoLogin, QStringLiteral("Senha"), QStringLiteral("**"));
}

void TformModuloConfig::funcionarioMudou(const QString& nome)
{
    if (m_carregando)
        return;
    IniFile config = configLocal();
    // Choosing the same employee again keeps the stored password.
    if (config.readString(AutoLogin, QStringLiteral("Funcionario")) == nome)
        return;
    // Runs whether or not auto-login is checked, so the ini tracks the box's employee either way.
    config.writeString(AutoLogin, QStringLiteral("Funcionario"), nome);
    // The stored password belonged to the employee chosen before.
    config.writeString(AutoLogin, QStringLiteral("Senha"), QString());
    ed_funcionario_senha->setPlaceholderText(QString());
}

// Leaving the password box: the password must open the chosen employee; the settings keep the
// hash the login compares with the employee's own, never the password.
void TformModuloConfig::senhaDigitada()
{
    // Focus leaving the box without typing also ends editing. The modified flag filters those
    // cases out.
    if (!ed_funcionario_senha->isModified())
        return;
    // Cleared before any check, so a second editingFinished for the same text does nothing.
    ed_funcionario_senha->setModified(false);
    const QString senha = ed_funcionario_senha->text();
    // Leaving the box empty keeps whatever hash is already stored.
    if (senha.isEmpty())
        return;
    const QString nome = ed_funcionario_nome->currentText();
    const QString hash = funcaoSenhaAutoLogin(nome, senha);
    // Matches the name without regard to case. Among employees with the same name, the lowest
    // FUN_CODIGO wins, and an empty result is treated as a wrong password.
    const QString armazenada = funcaoValorQuery(
        QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE UPPER(FUN_NOME) = UPPER(:nome) ORDER BY FUN_CODIGO"),
        {{QStringLiteral("nome"), nome}});
    // Cleared on every outcome, so the typed password never stays in the widget.
    ed_funcionario_senha->clear();
    // A blank employee, an employee with no stored password, and a hash that differs from
    // FUN_SENHA all get the same message, and nothing is written.
    if (nome.trimmed().isEmpty() || armazenada.isEmpty() || hash != armazenada) {
        MessageService::show(tituloMensagem(), QStringLiteral("Senha incorreta para este funcionário."),
                             QMessageBox::Warning);
        return;
    }
    // The ini keeps the same hash the employee row holds, never the typed text.
    configLocal().writeString(AutoLogin, QStringLiteral("Senha"), hash);
    ed_funcionario_senha->setPlaceholderText(QStringLiteral("(senha gravada)"));
}

// Runs on every keystroke in the code box and on every load.
void TformModuloConfig::grupoMudou(const QString& texto)
{
    bool numero = false;
    // Surrounding spaces are ignored. For example, " 0012 " becomes 12 and is looked up, "0000"
    // becomes 0 and is looked up as id 0, and empty or non-numeric text clears the name without a
    // query.
    const int codigo = texto.trimmed().toInt(&numero);
    formClientesCadastro_GRUPO_TEXTO->setText(
        numero ? funcaoValorQuery(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = :id"),
                                  {{QStringLiteral("id"), codigo}})
               : QString());
}

void TformModuloConfig::bntTrocarImagemClick()
{
    const QString escolhido = FileDialogService::abrirArquivo(this, QStringLiteral("Alterar a Imagem de Fundo"), {},
                                                              QStringLiteral("Arquivo de Imagem JPEG (*.jpg *.jpeg)"));
    // A cancelled dialog gives an empty path. A file deleted after it was chosen also stops here
    // silently.
    if (escolhido.isEmpty() || !QFile::exists(escolhido))
        return;
    QFile origem(escolhido);
    QByteArray bytes;
    // If the file cannot be opened, bytes stays empty, fails to decode below and gets the "not an
    // image" message.
    if (origem.open(QIODevice::ReadOnly))
        bytes = origem.readAll();
    // The check decodes the content rather than trusting the extension. Any format QImage can read
    // passes and is copied byte for byte into logo.jpg.
    if (QImage::fromData(bytes).isNull()) {
        MessageService::show(tituloMensagem(),
                             QStringLiteral("O arquivo escolhido não é uma imagem que o programa consiga abrir. A imagem "
                                            "de fundo não foi alterada."),
                             QMessageBox::Warning);
        return;
    }
    // Written beside the old picture and put in its place in one step: a failed write keeps it.
    const QString logo = AppFolder::filePath(QStringLiteral("logo.jpg"));
    QSaveFile destino(logo);
    // QSaveFile writes to a separate file and replaces logo.jpg only on commit. A short write
    // skips the commit and leaves the old picture in place.
    if (!destino.open(QIODevice::WriteOnly) || destino.write(bytes) != bytes.size() || !destino.commit()) {
        MessageService::show(tituloMensagem(), QStringLiteral("Falha ao selecionar imagem! Tente novamente!"),
                             QMessageBox::Critical);
        return;
    }
    mostrarLogo();
    MessageService::show(tituloMensagem(), QStringLiteral("Imagem alterada com sucesso!"), QMessageBox::Information);
    // The main window may not exist yet. When it does, its background is updated at once from the
    // new file.
    if (formInicial)
        formInicial->ImgFundo->setPixmap(QPixmap(logo));
}

void TformModuloConfig::validarValores()
{
    // Checks the three money boxes in the order of CaixasDeValor and stops at the first invalid
    // one.
    for (const auto& [nome, rotulo] : CaixasDeValor) {
        auto* caixa = findChild<QLineEdit*>(QLatin1String(nome));
        try {
            FiltroTeclasValor::valor(caixa, QString::fromUtf8(rotulo));
        } catch (const DinheiroInvalido& erro) {
            // Index 2 is the record-editor tab, which holds every money box. The tab is switched
            // first so the box can take focus.
            PageControlPadroes->setCurrentIndex(2);
            caixa->setFocus();
            MessageService::show(tituloMensagem(), erro.mensagem(), QMessageBox::Warning);
            // Thrown before gravarTabela, so no value is written while any money box is invalid.
            throw SilentAbort{};
        }
    }
}

// Every key or none: a failure rolls the whole confirm back.
void TformModuloConfig::gravarTabela()
{
    Dataset* configuracoes = formBanco->qConfiguracoes;
    try {
        // One transaction over every key. commit() is reached only after every update succeeds, so
        // an exception leaves without committing.
        TransactionGuard transacao(ConnectionNames::Banco);
        QList<std::pair<QString, QString>> valores;
        for (QWidget* controle : std::as_const(m_chaves))
            valores.append({controle->objectName(), textoDe(controle)});
        for (QCheckBox* caixa : {formPrincipal_MENU_BOTOES, formPrincipal_AVISOS})
            valores.append({caixa->objectName(), caixa->isChecked() ? QStringLiteral("true") : QStringLiteral("false")});
        // A default template is kept as "not configured", so it follows the program's own.
        for (const auto& [caixa, padrao] : {std::pair{formAgendaSalao_LEMBRETE_WHATSAPP, LembreteWhatsApp::modeloPadrao()},
                                            std::pair{formAniversariantes_PARABENS_WHATSAPP,
                                                      LembreteWhatsApp::modeloParabensPadrao()}}) {
            const QString modelo = caixa->text().trimmed();
            // The template is compared after trimming. For example, the default followed by a
            // space is stored as the empty text, like the default itself.
            valores.append({caixa->objectName(), modelo == padrao ? QString() : modelo});
        }
        for (const auto& [chave, valor] : valores) {
            // A false return from any single key aborts the whole batch through the catch below.
            if (!funcaoAtualizaConfig(valor, chave))
                throw DatabaseError(QStringLiteral("A configuração \"%1\" não pôde ser gravada.").arg(chave));
        }
        transacao.commit();
    } catch (const std::exception& erro) {
        // The rows posted before the failure were rolled back: read them again.
        try {
            // Any error from the reopen is swallowed, so the message below still shows.
            configuracoes->close();
            configuracoes->open();
        } catch (...) {
        }
        MessageService::show(tituloMensagem(),
                             Acao::textoErroTecnico(QStringLiteral("Não foi possível salvar as suas preferências; "
                                                                   "nenhuma delas foi alterada."),
                                                    Acao::textoDoErro(erro)),
                             QMessageBox::Critical);
        // bntOKClick stops here, so the ini values are not written and the dialog stays open.
        throw SilentAbort{};
    }
}

// The steps run in order, and each one ends the confirm with SilentAbort on failure. If an ini
// write fails, the table values committed by gravarTabela stay committed.
void TformModuloConfig::bntOKClick()
{
    validarValores();
    gravarTabela();
    if (!configLocal().writeString(OutrasConfig, QStringLiteral("AceitarDuplicidadeDocFin"),
                                   checkAceitarDuplicidadeDocFin->isChecked() ? QStringLiteral("sim")
                                                                             : QStringLiteral("nao"))) {
        MessageService::show(tituloMensagem(),
                             QStringLiteral("Não foi possível gravar a opção de CPF/CNPJ repetido no arquivo "
                                            "config-local.ini."),
                             QMessageBox::Critical);
        throw SilentAbort{};
    }
    // The folder is trimmed before saving. An empty text turns the extra copy off.
    if (!configLocal().writeString(SecaoBackup, ChaveCopiaExtra, edCopiaExtra->text().trimmed())) {
        MessageService::show(tituloMensagem(),
                             QStringLiteral("Não foi possível gravar a pasta da cópia extra no arquivo config-local.ini."),
                             QMessageBox::Critical);
        throw SilentAbort{};
    }
    MessageService::show(tituloMensagem(), QStringLiteral("Suas preferências foram salvas com sucesso!"),
                         QMessageBox::Information);
    // The dialog closes as accepted only after every write has succeeded.
    accept();
}
