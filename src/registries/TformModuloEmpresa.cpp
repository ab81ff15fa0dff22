/*
 * Edits the one company row of EMPRESA through the shared formBanco->qEmpresa query. The
 * constructor loads that row first, then builds the boxes, wires the document label and the logo,
 * and paints every box as required or optional. Before a save, prepararGravacao checks the PIX key
 * and its city and stores the key in its normalized form. aoGravar reports the outcome, and
 * aoCancelar drops pending edits before closing.
 */
#include "TformModuloEmpresa.h"

#include "Acao.h"
#include "Dataset.h"
#include "Globais.h"
#include "PixBrCode.h"
#include "ProgramVersion.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Required boxes are light pink, the others light yellow (0x00BBGGRR 0xEAEAFF and 0xC1FFFF).
const QColor obrigatoria(255, 234, 234);
const QColor opcional(255, 255, 193);

// Only the table, name and document columns are filled in. The other TabelaCadastro members keep
// their defaults, since this editor never creates codes or dated rows of its own.
TabelaCadastro tabelaEmpresa()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("EMPRESA");
    t.campoNome = QStringLiteral("EMP_NOME");
    t.campoDocumento = QStringLiteral("EMP_DOC_FIN");
    return t;
}

// The placeholder is 105×105, the same as the fixed size of foto. drawRect(0, 0, 104, 104) with a
// one-pixel pen covers pixels 0 through 104, so the grey border sits on the pixmap's outermost
// pixels.
QPixmap semLogo()
{
    QPixmap imagem(105, 105);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setPen(Qt::gray);
    pintor.drawRect(0, 0, 104, 104);
    pintor.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("Sem logo"));
    return imagem;
}

}  // namespace

TformModuloEmpresa::TformModuloEmpresa(QWidget* parent)
    : EditorCadastro(formBanco->qEmpresa, tabelaEmpresa(), {QString(), QString(), QStringLiteral("Mensagem")}, parent)
{
    // The row is ready before the boxes show it (and before the document is looked at).
    prepararLinha();
    // Set before the boxes exist, so the sizeHint frozen at the end of the constructor is measured
    // in this font.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    montarJanela(QStringLiteral("formModuloEmpresa"), QStringLiteral(".:: Dados da Empresa ::."), montarPrincipal());
    layout()->setContentsMargins(8, 8, 8, 8);
    setLegendasBotoes(QStringLiteral("Salvar Cadastro"), QString());
    // There is only one row, so there is no "save and new" button; this matches the empty
    // iniciarNovoRegistro.
    mostrarSalvarNovo(false);
    // Tab order after the boxes: save, then cancel.
    setTabOrder(ed_pix_cidade, bntSalvarCadastro);
    setTabOrder(bntSalvarCadastro, bntCancelarEdicao);
    // Without a strong focus policy, the cancel button placed in the chain above could not be
    // reached with Tab.
    bntCancelarEdicao->setFocusPolicy(Qt::StrongFocus);
    ligarDocumento(ed_doc_fin, lb_doc_fin, false);
    ligarFoto(foto, lb_logo, QStringLiteral("EMP_IMAGEM"));
    concluirMontagem();
    // Ten required boxes and nine optional boxes: together they are every box of the form, so each
    // one gets exactly one of the two colours.
    QList<QPair<QWidget*, QColor>> cores;
    for (QWidget* caixa : std::initializer_list<QWidget*>{ed_razao_social, ed_nome_fantasia, ed_doc_fin, ed_telefone,
                                                           ed_logadouro, ed_numero, ed_bairro, ed_cep, ed_cidade, ed_estado})
        cores << qMakePair(caixa, obrigatoria);
    for (QWidget* caixa : std::initializer_list<QWidget*>{ed_doc_id, ed_fax, ed_celular, ed_email, ed_complemento, ed_pais,
                                                           ed_slogan, ed_pix_chave, ed_pix_cidade})
        cores << qMakePair(caixa, opcional);
    coresFixas(cores);
    // Runs once the layout is complete, so the window locks to the size its contents ask for and
    // cannot be resized.
    setFixedSize(sizeHint());
}

// Formulario places boxes left to right with their captions. The number passed to por is the
// column span, and novaLinha starts the next row.
QWidget* TformModuloEmpresa::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    Formulario f(pagina);
    ed_razao_social = caixaTexto(QStringLiteral("ed_razao_social"), QStringLiteral("EMP_NOME"));
    f.por(ed_razao_social, QStringLiteral("Razão Social / Nome"), 3);
    ed_nome_fantasia = caixaTexto(QStringLiteral("ed_nome_fantasia"), QStringLiteral("EMP_APELIDO"));
    f.por(ed_nome_fantasia, QStringLiteral("Nome Fantasia / Apelido"), 2);
    ed_doc_fin = caixaTexto(QStringLiteral("ed_doc_fin"), QStringLiteral("EMP_DOC_FIN"));
    f.por(ed_doc_fin, QStringLiteral("CNPJ/CPF"));
    // The document's label names what the number turned out to be.
    lb_doc_fin = ed_doc_fin->parentWidget()->findChild<QLabel*>();
    lb_doc_fin->setObjectName(QStringLiteral("lb_doc_fin"));
    ed_doc_id = caixaTexto(QStringLiteral("DBEdit4"), QStringLiteral("EMP_DOC_ID"));
    f.por(ed_doc_id, QStringLiteral("IE/ID"));

    f.novaLinha();
    ed_telefone = caixaTexto(QStringLiteral("ed_telefone"), QStringLiteral("EMP_TELEFONE"), Caixa::Livre);
    f.por(ed_telefone, QStringLiteral("Telefone"));
    ed_fax = caixaTexto(QStringLiteral("DBEdit6"), QStringLiteral("EMP_FAX"), Caixa::Livre);
    f.por(ed_fax, QStringLiteral("Fax"));
    ed_celular = caixaTexto(QStringLiteral("DBEdit7"), QStringLiteral("EMP_CELULAR"), Caixa::Livre);
    f.por(ed_celular, QStringLiteral("Celular"));
    ed_email = caixaTexto(QStringLiteral("ed_email"), QStringLiteral("EMP_EMAIL"), Caixa::Livre);
    f.por(ed_email, QStringLiteral("E-mail"), 4);

    f.novaLinha();
    ed_logadouro = caixaTexto(QStringLiteral("ed_logadouro"), QStringLiteral("EMP_LOGADOURO"));
    f.por(ed_logadouro, QStringLiteral("Logradouro"), 3);
    ed_numero = caixaTexto(QStringLiteral("ed_numero"), QStringLiteral("EMP_NUMERO"));
    f.por(ed_numero, QStringLiteral("Número"));
    ed_complemento = caixaTexto(QStringLiteral("DBEdit11"), QStringLiteral("EMP_COMPLEMENTO"));
    f.por(ed_complemento, QStringLiteral("Complemento"));
    ed_bairro = caixaTexto(QStringLiteral("ed_bairro"), QStringLiteral("EMP_BAIRRO"));
    f.por(ed_bairro, QStringLiteral("Bairro"), 2);

    f.novaLinha();
    ed_cep = caixaTexto(QStringLiteral("ed_cep"), QStringLiteral("EMP_CEP"), Caixa::Livre);
    f.por(ed_cep, QStringLiteral("CEP"));
    ed_cidade = caixaTexto(QStringLiteral("ed_cidade"), QStringLiteral("EMP_CIDADE"));
    f.por(ed_cidade, QStringLiteral("Cidade"), 3);
    ed_estado = lista(QStringLiteral("ed_estado"), QStringLiteral("EMP_ESTADO"), siglasEstados(), false);
    f.por(ed_estado, QStringLiteral("Estado"));
    ed_pais = caixaTexto(QStringLiteral("ed_pais"), QStringLiteral("EMP_PAIS"));
    f.por(ed_pais, QStringLiteral("País"), 2);

    f.novaLinha();
    ed_slogan = caixaTexto(QStringLiteral("ed_slogan"), QStringLiteral("EMP_SLOGAN"), Caixa::Livre);
    f.por(ed_slogan, QStringLiteral("Slogan da Empresa (Essa frase irá aparecer nos relatórios, recibos e demais documentos)"),
          7);

    f.novaLinha();
    ed_pix_chave = caixaTexto(QStringLiteral("ed_pix_chave"), QStringLiteral("EMP_PIX_CHAVE"), Caixa::Livre);
    ed_pix_chave->setToolTip(QStringLiteral("CPF ou CNPJ, celular com +55 e DDD, e-mail ou chave aleatória. "
                                            "Com a chave, recibos e carnês trazem o QR Code para pagar com PIX."));
    f.por(ed_pix_chave, QStringLiteral("Chave PIX"), 4);
    ed_pix_cidade = caixaTexto(QStringLiteral("ed_pix_cidade"), QStringLiteral("EMP_PIX_CIDADE"));
    ed_pix_cidade->setToolTip(QStringLiteral("Cidade de quem recebe o PIX, até 15 letras."));
    f.por(ed_pix_cidade, QStringLiteral("Cidade do PIX"), 3);
    // Entered empty, the PIX city takes the company's city as far as it fits.
    padraoAoEntrar(ed_pix_cidade, QStringLiteral("EMP_PIX_CIDADE"), [this] {
        gravarTexto(QStringLiteral("EMP_PIX_CIDADE"), ed_cidade->text().trimmed().left(ed_pix_cidade->maxLength()).trimmed());
    });

    lb_logo = new QLabel(QStringLiteral("Logo - Clique para Alterar"), pagina);
    lb_logo->setObjectName(QStringLiteral("Label21"));
    lb_logo->setAlignment(Qt::AlignCenter);
    lb_logo->setWordWrap(true);
    foto = new QLabel(pagina);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(105, 105);
    foto->setAlignment(Qt::AlignCenter);
    // Taken after every row is placed, so the logo gets a new column to the right of all the
    // boxes. Its caption sits in row 0, and the picture spans rows 1 to 3 under it.
    const int coluna = f.grade()->columnCount();
    f.grade()->addWidget(lb_logo, 0, coluna, Qt::AlignBottom);
    f.grade()->addWidget(foto, 1, coluna, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    f.colunasIguais();
    // Comes after colunasIguais, so the zero stretch is what remains for the logo column while the
    // box columns share the width.
    f.grade()->setColumnStretch(coluna, 0);
    pagina->setMinimumWidth(760);
    return pagina;
}

// The shared query is reloaded with the whole table, replacing whatever SQL it held before. Its
// parameters are cleared because this SQL has none.
void TformModuloEmpresa::prepararLinha()
{
    Dataset& empresa = *dataset();
    empresa.close();
    empresa.setSql(QStringLiteral("SELECT * FROM EMPRESA"));
    empresa.clearParams();
    empresa.open();
    // The one row is edited in place; an empty table gets it inserted by the save.
    if (empresa.isEmpty())
        empresa.append();
    else
        empresa.edit();
}

// The caption adds the program name and the executable version. The placeholder is applied on
// every showing, in case no logo has been loaded.
void TformModuloEmpresa::aoMostrarCadastro()
{
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe()
                   + QStringLiteral(" - Dados da Empresa ::."));
    ed_razao_social->setFocus(Qt::OtherFocusReason);
    mostrarLogo();
}

void TformModuloEmpresa::mostrarLogo()
{
    // Only when foto holds no image, so a logo already loaded from EMP_IMAGEM stays on screen.
    if (foto->pixmap().isNull())
        foto->setPixmap(semLogo());
}

// The base preparation runs first, then the PIX rules. Each failed rule warns, returns focus to
// its box and throws SilentAbort, so nothing below it runs and EMP_PIX_CHAVE is left as typed.
void TformModuloEmpresa::prepararGravacao()
{
    EditorCadastro::prepararGravacao();
    const QString digitada = ed_pix_chave->text().trimmed();
    if (digitada.isEmpty())
        return;  // no key: documents print no QR code
    // Checked before normalization so a landline gets its own message instead of the generic
    // "invalid key".
    if (Pix::telefoneFixo(digitada)) {
        aviso(QStringLiteral("Telefone fixo não pode ser chave PIX. A chave de telefone é um celular: DDD e 9 dígitos "
                             "começando por 9, como (11) 98765-4321."));
        devolverFoco(ed_pix_chave, true);
        throw SilentAbort{};
    }
    // An empty result means the text matches none of the key forms the message lists.
    const QString chave = Pix::chaveNormalizada(digitada);
    if (chave.isEmpty()) {
        aviso(QStringLiteral("Chave PIX inválida. Informe o CPF ou CNPJ, o celular com +55 e DDD, o e-mail ou a chave "
                             "aleatória, como estão cadastrados no banco."));
        devolverFoco(ed_pix_chave, true);
        throw SilentAbort{};
    }
    // The city is demanded only when there is a key. A form without a key returned above without
    // looking at it.
    if (ed_pix_cidade->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe a cidade do PIX."));
        devolverFoco(ed_pix_cidade);
        throw SilentAbort{};
    }
    // What is stored is the normalized key, not the typed text.
    gravarTexto(QStringLiteral("EMP_PIX_CHAVE"), chave);
}

void TformModuloEmpresa::aoGravar()
{
    notificarGravacao(QStringLiteral("Dados da Empresa"), QStringLiteral("Empresa cadastrada com sucesso!"),
                      QStringLiteral("Dados da empresa atualizados com sucesso!"));
}

void TformModuloEmpresa::aoCancelar()
{
    // Whatever was typed must not stay pending in the shared row the status bar and documents read.
    cancelarPendente();
    fecharJanela();
}
