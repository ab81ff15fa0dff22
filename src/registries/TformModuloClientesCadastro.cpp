/*
 * Client record editor built on EditorCadastro. It hands the base the CLIENTES column layout and
 * messages, builds the Principal, Observações and Resumo tabs with boxes bound to CLI_ columns,
 * and then hooks up the base's name, document, photo and default-value helpers. The group box
 * draws its choices from a separate dataset, which is reopened after the group window closes.
 * Defaults for salary, house type, credit limit and group come from stored settings. The summary
 * tab is recalculated each time a record is shown, and only for saved clients. New records get
 * their registration and alteration dates and the nationality BRASILEIRA.
 */
#include "TformModuloClientesCadastro.h"

#include "Acao.h"
#include "ComRotulo.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "Globais.h"
#include "MessageService.h"
#include "PadroesCadastro.h"
#include "PainelResumoCliente.h"
#include "ResumoCliente.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformModuloClientesGrupos.h"

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column names used in more than one place; columns used once are written where they are bound.
const QString cCodigo = QStringLiteral("CLI_CODIGO");
const QString cNome = QStringLiteral("CLI_NOME");
const QString cApelido = QStringLiteral("CLI_APELIDO");
const QString cGrupo = QStringLiteral("CLI_GRUPO");
const QString cSalario = QStringLiteral("CLI_SALARIO");
const QString cLimite = QStringLiteral("CLI_LIMITE");
const QString cCadastro = QStringLiteral("CLI_CADASTRO");
const QString cAlteracao = QStringLiteral("CLI_ALTERACAO");
const QString cNacionalidade = QStringLiteral("CLI_NACIONALIDADE");

// Tells the base which CLIENTES columns hold the code, name, nickname, document and alteration
// date.
TabelaCadastro tabelaClientes()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("CLIENTES");
    t.campoCodigo = cCodigo;
    t.campoNome = cNome;
    t.campoApelido = cApelido;
    t.campoDocumento = QStringLiteral("CLI_DOC_FIN");
    t.campoAlteracao = cAlteracao;
    return t;
}

// The first text is shown when the name is missing; the second when inclusion fails, e.g. "Erro ao
// incluir novo Cliente." for the default title.
TextosCadastro textosClientes(const QString& tituloTabela)
{
    return {QStringLiteral("Informe ao menos o campo \"Nome / Razão Social\"."),
            QStringLiteral("Erro ao incluir novo ") + tituloTabela + QStringLiteral(".")};
}

// An empty title becomes "Cliente", so the window title and the messages never have a blank where
// the title goes.
QString tituloOuPadrao(const QString& titulo)
{
    return titulo.isEmpty() ? QStringLiteral("Cliente") : titulo;
}

}  // namespace

// Built once, on the first call, and shared afterwards; the texts are only suggestions for the
// profession list.
const QStringList& TformModuloClientesCadastro::profissoes()
{
    static const QStringList lista = {
        QStringLiteral("ADVOGADO(A)"),
        QStringLiteral("AGENTE DE INSEMINAÇÃO ARTIFICIAL"),
        QStringLiteral("AGENTE OFICIAL DA PROPRIEDADE INDUSTRIAL"),
        QStringLiteral("AJUDANTE DE COZINHEIRO(A)(PROFISSÃO MARÍTIMA)"),
        QStringLiteral("AJUDANTE DE MAQUINISTA"),
        QStringLiteral("ANGARIADOR(A) IMOBILIÁRIO(A)"),
        QStringLiteral("ARQUITECTO(A)"),
        QStringLiteral("ARRAIS DE PESCA LOCAL (M/F)"),
        QStringLiteral("ARRAIS DE PESCA (M/F)"),
        QStringLiteral("CONTRAMESTRE (M/F)"),
        QStringLiteral("CONTRAMESTRE PESCADOR (M/F)"),
        QStringLiteral("COZINHEIRO (A) (PROFISSÃO MARÍTIMA)"),
        QStringLiteral("DIETISTA (M/F)"),
        QStringLiteral("DIRECTOR(A) DE ESCOLA DE CONDUÇÃO"),
        QStringLiteral("DIRECTOR(A) TÉCNICO DA ACTIVIDADE TRANSITÁRIA"),
        QStringLiteral("DOCENTE DO ENSINO SUPERIOR POLITÉCNICO"),
        QStringLiteral("DOCENTE DO ENSINO SUPERIOR UNIVERSITÁRIO"),
        QStringLiteral("EDUCADOR(A) DE INFÂNCIA"),
        QStringLiteral("ELECTRICISTA(M/F)(PROFISSÃO MARÍTIMA)"),
        QStringLiteral("EMPREGADO(A) DE CÂMARAS (PROFISSÃO MARÍTIMA)"),
        QStringLiteral("ENFERMEIRO(A) ESPECIALISTA EM SAÚDE MATERNA E OBSTÉTRICA"),
        QStringLiteral("ENFERMEIRO(A) RESPONSÁVEL POR CUIDADOS GERAIS"),
        QStringLiteral("ENGENHEIRO(A) AGRÓNOMO(A)"),
        QStringLiteral("ENGENHEIRO(A) CIVIL"),
        QStringLiteral("ENGENHEIRO(A) DO AMBIENTE"),
        QStringLiteral("ENGENHEIRO(A) ELECTROTÉCNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) FLORESTAL"),
        QStringLiteral("ENGENHEIRO(A) GEÓGRAFO(A)"),
        QStringLiteral("ENGENHEIRO(A) GEOLÓGO E DE MINAS"),
        QStringLiteral("ENGENHEIRO(A) INFORMÁTICO(A)"),
        QStringLiteral("ENGENHEIRO(A) MECÂNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) METALÚRGICO(A) E DE MATERIAIS"),
        QStringLiteral("ENGENHEIRO(A) NAVAL"),
        QStringLiteral("ENGENHEIRO(A) QUÍMICO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) AGRÁRIO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) CIVIL"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE ELECTRÓNICA E TELECOMUNICAÇÕES"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE ENERGIA E SISTEMAS DE POTÊNCIA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE GEOTECNIA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE INFORMÁTICA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) MECÂNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) QUÍMICO(A)"),
        QStringLiteral("EXAMINADOR(A) DE CONDUÇÃO"),
        QStringLiteral("FARMACÊUTICO(A)"),
        QStringLiteral("FISIOTERAPEUTA (M/F)"),
        QStringLiteral("GERENTE, DIRECTOR, ADMINISTRADOR DE EMPRESAS DE TRANSPORTE EM TÁXI OU EMPRESÁRIO EM NOME INDIVIDUAL"),
        QStringLiteral("HIGIENISTA ORAL (M/F)"),
        QStringLiteral("INSTALADOR(A) DE INFRA-ESTRUTURAS DE TELECOMUNICAÇÕES EM EDIFÍCIOS"),
        QStringLiteral("INSTALADOR(A) DE REDES DE GÁS"),
        QStringLiteral("INSTRUTOR(A) DE CONDUÇÃO"),
        QStringLiteral("MAQUINISTA PRÁTICO DE 1ª, 2ª E 3ª CLASSES (M/F)"),
        QStringLiteral("MARINHEIRO(A) DE EMBARCAÇÃO SALVA-VIDAS - PESSOAL DE CONVÉS"),
        QStringLiteral("MARINHEIRO(A) DE TRÁFEGO LOCAL"),
        QStringLiteral("MARINHEIRO(A) DE 1ª E 2ª CLASSES"),
        QStringLiteral("MARINHEIRO(A) MAQUINISTA"),
        QStringLiteral("MARINHEIRO(A) PESCADOR"),
        QStringLiteral("MECÂNICO(A) DE BORDO"),
        QStringLiteral("MECÂNICO(A) DE APARELHOS DE GÁS"),
        QStringLiteral("MECÂNICO(A) DE AUTO/GÁS"),
        QStringLiteral("MÉDICO(A) DENTISTA"),
        QStringLiteral("MÉDICO(A) ESPECIALISTA"),
        QStringLiteral("MÉDICO(A) VETERINÁRIO(A)"),
        QStringLiteral("MÉDICO(A)(COM FORMAÇÃO MÉDICA DE BASE)"),
        QStringLiteral("MESTRE COSTEIRO (M/F)"),
        QStringLiteral("MESTRE COSTEIRO PESCADOR (M/F)"),
        QStringLiteral("MESTRE DE TRÁFEGO LOCAL (M/F)"),
        QStringLiteral("MESTRE DO LARGO PESCADOR (M/F)"),
        QStringLiteral("MOTORISTA DE EMBARCAÇÃO SALVA-VIDAS (M/F)"),
        QStringLiteral("MOTORISTA DE TAXI (M/F)"),
        QStringLiteral("OFICIAL DE PILOTAGEM DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OFICIAL MAQUINISTA DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OFICIAL RADIOTÉCNICO/A DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OPERADOR DE GRUAS FLUTUANTES (M/F)"),
        QStringLiteral("ORTOPROTÉSICO(A)"),
        QStringLiteral("ORTOPTISTA (M/F)"),
        QStringLiteral("PESCADOR(A)"),
        QStringLiteral("PROFESSOR(A) DO ENSINO BÁSICO"),
        QStringLiteral("PROFESSOR(A) DO ENSINO SECUNDÁRIO"),
        QStringLiteral("PROJECTISTA DE INFRA-ESTRUTURAS DE TELECOMUNICAÇÕES EM EDIFÍCIOS"),
        QStringLiteral("PROJECTISTA (DE REDES DE GÁS) (M/F)"),
        QStringLiteral("PSICÓLOGO(A)"),
        QStringLiteral("RADIOTELEGRAFISTA PRÁTICO DA CLASSE A (M/F)"),
        QStringLiteral("RADIOTELEGRAFISTA PRÁTICO DA CLASSE B (M/F)"),
        QStringLiteral("REVISOR(A) OFICIAL DE CONTAS"),
        QStringLiteral("SAPADOR(A) FLORESTAL"),
        QStringLiteral("SOLDADOR(A)"),
        QStringLiteral("TÉCNICO(A)"),
        QStringLiteral("TÉCNICO(A) DE ANATOMIA PATOLÓGICA, CITOLÓGICA E TANATOLÓGICA"),
        QStringLiteral("TÉCNICO(A) DE ANÁLISES CLÍNICAS E DE SAÚDE PÚBLICA"),
        QStringLiteral("TÉCNICO(A) DE AUDIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE CARDIOPNEUMOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE FARMÁCIA"),
        QStringLiteral("TÉCNICO(A) DE GÁS"),
        QStringLiteral("TÉCNICO(A) DE GÁS (AUTO)"),
        QStringLiteral("TÉCNICO(A) DE MEDICINA NUCLEAR"),
        QStringLiteral("TÉCNICO(A) DE NEUROFISIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE PRÓTESE DENTÁRIA"),
        QStringLiteral("TÉCNICO(A) DE RADIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE RADIOTERAPIA"),
        QStringLiteral("TÉCNICO(A) DE SAÚDE AMBIENTAL"),
        QStringLiteral("TÉCNICO(A) DE SEGURANÇA E HIGIENE DO TRABALHO"),
        QStringLiteral("TÉCNICO(A) OFICIAL DE CONTAS"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELA EXECUÇÃO DE INSTALAÇÕES ELECTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELA EXPLORAÇÃO DE INSTALAÇÕES ELÉCTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELO PROJECTO DAS INSTALAÇÕES ELÉCTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) SUPERIOR"),
        QStringLiteral("TERAPEUTA DA FALA (M/F)"),
        QStringLiteral("TERAPEUTA OCUPACIONAL (M/F)"),
    };
    return lista;
}

// Without a dataset the editor works on formBanco->qClientes. tituloOuPadrao is applied both to
// the base texts and to TituloTabela, so the two always use the same title.
TformModuloClientesCadastro::TformModuloClientesCadastro(const QString& tituloTabela, QWidget* parent, Dataset* clientes)
    : EditorCadastro(clientes ? clientes : formBanco->qClientes, tabelaClientes(), textosClientes(tituloOuPadrao(tituloTabela)), parent),
      TituloTabela(tituloOuPadrao(tituloTabela))
{
    setObjectName(QStringLiteral("formModuloClientesCadastro"));
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Cadastro de ") + TituloTabela
                   + QStringLiteral(" ::."));
    // The groups dataset has to exist before montarPrincipal, because montarTrabalho binds
    // ed_grupo to it.
    m_grupos = DefinicaoDataset::clientesGrupo(this);
    try {
        m_grupos->open();
    } catch (...) {
        // Without groups the list stays empty; the rest of the window works.
    }

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->addTab(montarPrincipal(), QStringLiteral("Principal [F2]"));
    paginas->addTab(montarObservacoes(), QStringLiteral("Observações [F3]"));
    // The summary panel has no columns of its own; aoMostrarCadastro fills it from ResumoCliente.
    resumo = new PainelResumoCliente(paginas);
    paginas->addTab(resumo, QStringLiteral("Resumo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    layout->addWidget(barraDeBotoes());

    // The helpers take widgets that montarPrincipal has just created, so these calls must come
    // after the tabs are built.
    ligarNome(ed_nome, ed_fantasia, checaApelidoMesmoNome, QStringLiteral("formModuloClientesCadastroMesmoNome"));
    ligarDocumento(ed_doc_fin, Label1, true);
    ligarFoto(foto, rotuloFoto, QStringLiteral("CLI_FOTO"));
    ligarPadroes();

    // clicked fires only for user clicks. The warning appears only when the box is being checked,
    // meaning the client is being blocked, and never when it is unchecked.
    connect(checaativo, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado && isVisible())
            MessageService::show(QStringLiteral("Mensagem"),
                                 QStringLiteral("Se bloquear este ") + TituloTabela
                                     + QStringLiteral(" não será permitido vendas, a menos que acesse o cadastro "
                                                      "novamente e desbloqueie!"),
                                 QMessageBox::Information);
    });
    // F2 and F3 select the tabs whose labels name those keys; the summary tab has no key.
    adicionarTecla(Qt::Key_F2, [this] { paginas->setCurrentIndex(0); });
    adicionarTecla(Qt::Key_F3, [this] { paginas->setCurrentIndex(1); });
    concluirMontagem();
}

TformModuloClientesCadastro::~TformModuloClientesCadastro() = default;

QWidget* TformModuloClientesCadastro::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    // Each montar call adds boxes to the current row of the form; novaLinha starts the next row,
    // so each section begins on a line of its own.
    Formulario f(pagina);
    montarIdentificacao(f);
    f.novaLinha();
    montarContato(f);
    f.novaLinha();
    montarTrabalho(f);
    f.novaLinha();
    montarEndereco(f);
    f.novaLinha();
    montarFamilia(f);
    // Must come last, because it reads the grid's column count to place the photo to the right of
    // every row already added.
    montarFoto(f);
    return pagina;
}

// Code, names, sex, civil state, documents and birth date.
void TformModuloClientesCadastro::montarIdentificacao(Formulario& f)
{
    ed_codigo = caixaTexto(QStringLiteral("ed_codigo"), cCodigo, Caixa::Livre);
    // The code is only displayed; the box stays bound to CLI_CODIGO but cannot be typed in.
    ed_codigo->setEnabled(false);
    f.por(ed_codigo, QStringLiteral("Código"));
    ed_nome = caixaTexto(QStringLiteral("ed_nome"), cNome);
    f.por(ed_nome, QStringLiteral("Nome / Razão Social"), 3);
    ed_fantasia = caixaTexto(QStringLiteral("ed_fantasia"), cApelido);
    f.por(ed_fantasia, QStringLiteral("Apelido / Nome Fantasia"), 2);
    // This check box is read through ligarNome and mesmoNomeMarcado; when it is checked,
    // antesDeGravarENovo copies the name into an empty nickname.
    checaApelidoMesmoNome = new QCheckBox(QStringLiteral("Sempre o mesmo nome?"), f.pagina());
    checaApelidoMesmoNome->setObjectName(QStringLiteral("checaApelidoMesmoNome"));
    f.junto(checaApelidoMesmoNome);

    f.novaLinha();
    ed_sexo = lista(QStringLiteral("ed_sexo"), QStringLiteral("CLI_SEXO"),
                    {QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")}, false);
    f.por(ed_sexo, QStringLiteral("Sexo"));
    ed_civil = lista(QStringLiteral("ed_civil"), QStringLiteral("CLI_CIVIL"),
                     {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("SEPARADO(A)"),
                      QStringLiteral("DIVORCIADO(A)"), QStringLiteral("VIÚVO(A)"), QStringLiteral("OUTRO")},
                     false);
    f.por(ed_civil, QStringLiteral("Estado Civil"));
    ed_doc_fin = caixaTexto(QStringLiteral("ed_doc_fin"), QStringLiteral("CLI_DOC_FIN"));
    f.por(ed_doc_fin, QStringLiteral("CPF/CNPJ"));
    // An empty label beside the CPF/CNPJ box; ligarDocumento receives it together with the box.
    Label1 = new QLabel(f.pagina());
    Label1->setObjectName(QStringLiteral("Label1"));
    f.junto(Label1);
    ed_doc_id = caixaTexto(QStringLiteral("ed_doc_id"), QStringLiteral("CLI_DOC_ID"));
    f.por(ed_doc_id, QStringLiteral("ID/IE"));
    // The date, phone and postcode masks of the fields bound these boxes to 10, 14 and 10 characters.
    ed_nascimento = caixaTexto(QStringLiteral("ed_nascimento"), QStringLiteral("CLI_NASCIMENTO"), Caixa::Livre);
    f.por(ed_nascimento, QStringLiteral("Dt. Nascimento"));
}

void TformModuloClientesCadastro::montarContato(Formulario& f)
{
    ed_telefone = caixaTexto(QStringLiteral("ed_telefone"), QStringLiteral("CLI_TELEFONE"), Caixa::Livre);
    f.por(ed_telefone, QStringLiteral("Telefone"));
    ed_fax = caixaTexto(QStringLiteral("ed_fax"), QStringLiteral("CLI_FAX"), Caixa::Livre);
    f.por(ed_fax, QStringLiteral("Fax"));
    ed_celular = caixaTexto(QStringLiteral("ed_celular"), QStringLiteral("CLI_CELULAR"), Caixa::Livre);
    f.por(ed_celular, QStringLiteral("Celular"));
    ed_email = caixaTexto(QStringLiteral("ed_email"), QStringLiteral("CLI_EMAIL"), Caixa::Minusculas);
    f.por(ed_email, QStringLiteral("E-mail"), 3);
    ed_consentimento = caixaTexto(QStringLiteral("ed_consentimento"), QStringLiteral("CLI_CONSENTIMENTO"), Caixa::Livre);
    ed_consentimento->setToolTip(QStringLiteral("Data em que o cliente autorizou a guarda dos seus dados"));
    f.por(ed_consentimento, QStringLiteral("Consentimento LGPD"));
}

// Group, home, profession, employer and credit.
void TformModuloClientesCadastro::montarTrabalho(Formulario& f)
{
    ed_grupo = new QComboBox(f.pagina());
    ed_grupo->setObjectName(QStringLiteral("ed_grupo"));
    // The box stores a group code in CLI_GRUPO and takes its choices from m_grupos, whose
    // CLI_GRUPO_ID and CLI_GRUPO_NOME columns are named here. If m_grupos failed to open, the list
    // is empty.
    binder()->bindLookup(ed_grupo, cGrupo, m_grupos, QStringLiteral("CLI_GRUPO_ID"),
                         QStringLiteral("CLI_GRUPO_NOME"));
    f.por(ed_grupo, QStringLiteral("Grupo/Categoria"));
    // The icon next to the group box opens the group window through abrirGrupos, which also
    // refreshes the choices.
    iconeDeLista(f, QStringLiteral("Image1"), QStringLiteral("Grupos de clientes"), [this] { abrirGrupos(); });
    ed_casa = lista(QStringLiteral("ed_casa"), QStringLiteral("CLI_CASA"),
                    {QStringLiteral("PRÓPRIA"), QStringLiteral("ALUGADA"), QStringLiteral("REPÚBLICA"),
                     QStringLiteral("PARENTES")},
                    true);
    f.por(ed_casa, QStringLiteral("Tipo de Casa"));
    ed_profissao = lista(QStringLiteral("ed_profissao"), QStringLiteral("CLI_PROFISSAO"), profissoes(), true);
    // The longest suggestion would make the window wider than the screen; the list opens wide enough.
    ed_profissao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // At least 24 characters stay visible, however short the current value is.
    ed_profissao->setMinimumContentsLength(24);
    f.por(ed_profissao, QStringLiteral("Profissão"), 2);
    ed_empresa = caixaTexto(QStringLiteral("ed_empresa"), QStringLiteral("CLI_EMPRESA"));
    f.por(ed_empresa, QStringLiteral("Empresa"));
    ed_salario = caixaTexto(QStringLiteral("ed_salario"), cSalario, Caixa::Livre);
    f.por(ed_salario, QStringLiteral("Salário"));
    ed_limite = caixaTexto(QStringLiteral("ed_limite"), cLimite, Caixa::Livre);
    f.por(ed_limite, QStringLiteral("Limite de Crédito"));
}

void TformModuloClientesCadastro::montarEndereco(Formulario& f)
{
    // The base creates the boxes for the CLI_-prefixed address columns; this method only places
    // them in two rows.
    const CaixasEndereco endereco = caixasEndereco(QStringLiteral("CLI_"), QStringLiteral("formClientesCadastro"));
    ed_logadouro = endereco.logadouro;
    f.por(ed_logadouro, QStringLiteral("Logradouro"), 3);
    ed_numero = endereco.numero;
    f.por(ed_numero, QStringLiteral("Número"));
    ed_complemento = endereco.complemento;
    f.por(ed_complemento, QStringLiteral("Complemento"));
    ed_bairro = endereco.bairro;
    f.por(ed_bairro, QStringLiteral("Bairro"), 2);

    f.novaLinha();
    ed_cep = endereco.cep;
    f.por(ed_cep, QStringLiteral("CEP"));
    ed_cidade = endereco.cidade;
    f.por(ed_cidade, QStringLiteral("Município"), 3);
    ed_estado = endereco.estado;
    f.por(ed_estado, QStringLiteral("Estado"));
    ed_pais = endereco.pais;
    f.por(ed_pais, QStringLiteral("País"), 2);
}

// Parents, spouse, origin, the record's dates and the block.
void TformModuloClientesCadastro::montarFamilia(Formulario& f)
{
    ed_nome_pai = caixaTexto(QStringLiteral("ed_nome_pai"), QStringLiteral("CLI_PAI"));
    f.por(ed_nome_pai, QStringLiteral("Nome do Pai"), 3);
    ed_nome_mae = caixaTexto(QStringLiteral("ed_nome_mae"), QStringLiteral("CLI_MAE"));
    f.por(ed_nome_mae, QStringLiteral("Nome da Mãe"), 2);
    ed_conjugue = caixaTexto(QStringLiteral("ed_conjugue"), QStringLiteral("CLI_CONJUGUE"));
    f.por(ed_conjugue, QStringLiteral("Cônjuge"), 2);

    f.novaLinha();
    edNacionalidade = lista(QStringLiteral("edNacionalidade"), cNacionalidade, {QStringLiteral("BRASILEIRA")}, true);
    f.por(edNacionalidade, QStringLiteral("Nacionalidade"), 2);
    edNaturalidade = caixaTexto(QStringLiteral("edNaturalidade"), QStringLiteral("CLI_NATURALIDADE"));
    f.por(edNaturalidade, QStringLiteral("Naturalidade (Município / UF)"), 2);
    ed_data_cadastro = caixaTexto(QStringLiteral("ed_data_cadastro"), cCadastro, Caixa::Livre);
    ed_data_cadastro->setEnabled(false);
    f.por(ed_data_cadastro, QStringLiteral("Dt. Cadastro"));
    ed_data_alteracao = caixaTexto(QStringLiteral("ed_data_alteracao"), cAlteracao, Caixa::Livre);
    ed_data_alteracao->setEnabled(false);
    f.por(ed_data_alteracao, QStringLiteral("Dt. Alteração"));
    checaativo = new QCheckBox(QStringLiteral("Bloqueado?"), f.pagina());
    checaativo->setObjectName(QStringLiteral("checaativo"));
    // The check box is stored in CLI_STATUS as one of the two numbers 0 and 1.
    binder()->bind(checaativo, QStringLiteral("CLI_STATUS"), 0, 1);
    f.junto(checaativo);
}

// The photo column at the right of every row.
void TformModuloClientesCadastro::montarFoto(Formulario& f)
{
    // One past the last used column, so the label sits in row 0 and the photo spans rows 1 to 3 to
    // the right of all the fields.
    const int colunaFoto = f.grade()->columnCount();
    rotuloFoto = new QLabel(QStringLiteral("Foto do Cliente (Clique p/ Alterar)"), f.pagina());
    rotuloFoto->setObjectName(QStringLiteral("rotuloFoto"));
    rotuloFoto->setAlignment(Qt::AlignCenter);
    foto = new QLabel(f.pagina());
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(160, 120);
    foto->setAlignment(Qt::AlignCenter);
    foto->setFrameShape(QFrame::Box);
    f.grade()->addWidget(rotuloFoto, 0, colunaFoto, Qt::AlignBottom);
    f.grade()->addWidget(foto, 1, colunaFoto, 3, 1, Qt::AlignTop | Qt::AlignHCenter);

    // A hidden button that is never shown; the group default clicks it from ligarPadroes, and the
    // click runs padraoGrupo.
    bntPadraoGrupo = new QPushButton(f.pagina());
    bntPadraoGrupo->setObjectName(QStringLiteral("bntPadraoGrupo"));
    bntPadraoGrupo->setVisible(false);
    connect(bntPadraoGrupo, &QPushButton::clicked, this, [this] { padraoGrupo(); });
}

QWidget* TformModuloClientesCadastro::montarObservacoes()
{
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    ed_obs = memo(QStringLiteral("ed_obs"), QStringLiteral("CLI_OBS"), 500);
    // The memo is moved onto the page before comRotulo wraps it with its label.
    ed_obs->setParent(pagina);
    layout->addWidget(comRotulo(QStringLiteral("Observações"), ed_obs));
    return pagina;
}

void TformModuloClientesCadastro::ligarPadroes()
{
    // The salary default comes from the setting formClientesCadastro_SALARIO.
    padraoDaConfig(ed_salario, cSalario, QStringLiteral("formClientesCadastro_SALARIO"));
    // The house type is read from its setting and written into CLI_CASA by the lambda that runs
    // when the box is entered.
    padraoAoEntrar(ed_casa, QStringLiteral("CLI_CASA"), [this] {
        gravarTexto(QStringLiteral("CLI_CASA"), PadroesCadastro::lerDireto(QStringLiteral("formClientesCadastro_CASA")));
    });
    // The limit is derived from the salary only when the limit box is entered, so a salary typed
    // earlier in the same record is taken into account.
    padraoAoEntrar(ed_limite, cLimite, [this] { limitePadrao(); });
    padraoAoEntrar(ed_grupo, cGrupo, [this] { bntPadraoGrupo->click(); });
}

void TformModuloClientesCadastro::limitePadrao()
{
    // An empty salary counts as 0. funcaoLimiteCredito may return no value, and in that case
    // CLI_LIMITE is left untouched.
    const double salario = dataset()->isNull(cSalario) ? 0.0 : dataset()->value(cSalario).toDouble();
    if (const auto limite = funcaoLimiteCredito(salario, PadroesCadastro::ler(QStringLiteral("formClientesCadastro_LIMITE"))))
        gravarValor(cLimite, *limite);
}

void TformModuloClientesCadastro::padraoGrupo()
{
    try {
        // Only an empty group takes the default: a group shown in the box or stored in the record
        // stops it here.
        if (ed_grupo->currentIndex() >= 0 || !dataset()->isNull(cGrupo))
            return;
        bool numero = false;
        // A setting that is not a whole number, after trimming, sets numero to false and nothing
        // is written.
        const int grupo = PadroesCadastro::lerDireto(QStringLiteral("formClientesCadastro_GRUPO")).trimmed().toInt(&numero);
        if (numero)
            gravarValor(cGrupo, grupo);
    } catch (...) {
    }
}

void TformModuloClientesCadastro::abrirGrupos()
{
    const std::optional<EscolhaPesquisa> grupo = TformModuloClientesGrupos::escolherGrupo(this);
    // Closing the group window without a choice clears the group, because a null QVariant is
    // written.
    gravarValor(cGrupo, grupo ? QVariant(grupo->codigo) : QVariant());
    // The window may have added or renamed groups.
    m_grupos->close();
    // The query is replaced before reopening so the choices come back ordered by group name.
    m_grupos->setSql(QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_NOME"));
    m_grupos->open();
}

void TformModuloClientesCadastro::aoMostrarCadastro()
{
    const QVariant codigo = dataset()->value(cCodigo);
    // A record without a code has not been saved yet, so there is no history to summarize.
    if (codigo.isNull()) {
        resumo->semResumo(QStringLiteral("O resumo aparece depois que o cliente for salvo."));
        return;
    }
    // The card only informs: a failure leaves the rest of the window working.
    try {
        // The summary is calculated as of today's date for this client's code.
        resumo->mostrar(ResumoCliente::calcular(codigo.toInt(), QDate::currentDate()));
    } catch (const std::exception& erro) {
        // Only std::exception is caught here; the error text appears in the summary tab in place
        // of the summary.
        resumo->semResumo(QStringLiteral("Não foi possível calcular o resumo do cliente: ") + Acao::textoDoErro(erro));
    }
}

void TformModuloClientesCadastro::aoGravar()
{
    // Passes the client name together with both texts, the "cadastrado" message and the
    // "atualizados" message, each built with the title.
    notificarGravacao(dataset()->text(cNome), TituloTabela + QStringLiteral(" cadastrado com sucesso!"),
                      QStringLiteral("Dados do ") + TituloTabela + QStringLiteral(" atualizados com sucesso!"));
}

void TformModuloClientesCadastro::antesDeGravarENovo()
{
    // A nickname already typed is kept; only an empty one takes the name, and only while "Sempre o
    // mesmo nome?" is checked.
    if (mesmoNomeMarcado() && dataset()->text(cApelido).isEmpty())
        gravarValor(cApelido, dataset()->value(cNome));
}

void TformModuloClientesCadastro::iniciarNovoRegistro()
{
    // After the new record is prepared, aoMostrarCadastro resets the summary tab, and focus goes
    // to the name, the one field the save needs.
    novoCliente(*dataset());
    aoMostrarCadastro();
    ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformModuloClientesCadastro::aoCancelar()
{
    // When descartarAlteracoes returns false the window stays open and no notice is shown.
    if (!descartarAlteracoes())
        return;
    funcaoExibirNotificacao(this, QStringLiteral("warning"), QStringLiteral("Sem alterações"),
                            QStringLiteral("Nenhuma alteração realizada na tela de ") + TituloTabela + QStringLiteral("!"),
                            350, 100);
    close();
}

void TformModuloClientesCadastro::novoCliente(Dataset& clientes)
{
    // A new client gets both the registration and the alteration dates. Its nationality starts as
    // BRASILEIRA, the only suggestion in its list.
    incluirDatado(clientes, cCadastro, cAlteracao);
    clientes.setValue(cNacionalidade, QStringLiteral("BRASILEIRA"));
}

void TformModuloClientesCadastro::editarCliente(Dataset& clientes)
{
    // Editing stamps only the alteration date; the registration date keeps its value.
    editarDatado(clientes, cAlteracao);
}
