/*
 * Edits the single company row of the dataset passed in, with fifteen text boxes bound to its EMP_
 * columns through a DataBinder. The boxes are built from a static table that gives each one's
 * object name, column, label and grid place. On first show the dataset is opened if needed and put
 * in append or edit mode. Salvar posts after a name check and accepts, and every close goes
 * through done, which calls cancelarPendente on the dataset.
 */
#include "TformGeradorEmpresa.h"

#include "Acao.h"
#include "CaixasPagador.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TformGeradorEmpresa::TformGeradorEmpresa(Dataset* empresa, QWidget* parent) : PrimeiraExibicao(parent), m_empresa(empresa)
{
    setObjectName(QStringLiteral("formGeradorEmpresa"));
    setWindowTitle(QStringLiteral(".:: Dados da Empresa ::."));
    m_binder = new DataBinder(m_empresa, this);

    struct Campo {
        const char* nome;
        const char* campo;
        const char* rotulo;
        int linha, coluna, largura;
    };
    // Each field takes two grid rows, its label at linha and its box at linha + 1, which is why
    // linha steps by two; e.g. Bairro puts its label at (10, 1) and its box at (11, 1), both
    // spanning two of the three columns.
    static const Campo campos[] = {
        {"ed_nome", "EMP_NOME", "Nome / Razão Social", 0, 0, 3},
        {"ed_apelido", "EMP_APELIDO", "Nome Fantasia", 2, 0, 2},
        {"ed_doc_fin", "EMP_DOC_FIN", "CPF/CNPJ", 2, 2, 1},
        {"ed_doc_id", "EMP_DOC_ID", "IE/RG", 4, 0, 1},
        {"ed_telefone", "EMP_TELEFONE", "Telefone", 4, 1, 1},
        {"ed_celular", "EMP_CELULAR", "Celular", 4, 2, 1},
        {"ed_email", "EMP_EMAIL", "E-mail", 6, 0, 3},
        {"ed_logradouro", "EMP_LOGADOURO", "Logradouro", 8, 0, 2},
        {"ed_numero", "EMP_NUMERO", "Número", 8, 2, 1},
        {"ed_complemento", "EMP_COMPLEMENTO", "Complemento", 10, 0, 1},
        {"ed_bairro", "EMP_BAIRRO", "Bairro", 10, 1, 2},
        {"ed_cep", "EMP_CEP", "CEP", 12, 0, 1},
        {"ed_cidade", "EMP_CIDADE", "Cidade", 12, 1, 1},
        {"ed_estado", "EMP_ESTADO", "UF", 12, 2, 1},
        {"ed_slogan", "EMP_SLOGAN", "Slogan", 14, 0, 3},
    };
    auto* grade = new QGridLayout(this);
    for (const Campo& c : campos) {
        auto* caixa = new QLineEdit(this);
        caixa->setObjectName(QLatin1String(c.nome));
        m_binder->bind(caixa, QLatin1String(c.campo));
        // The e-mail column is the one box left out of caixaMaiuscula.
        if (QLatin1String(c.campo) != QLatin1String("EMP_EMAIL"))
            caixaMaiuscula(caixa);
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), c.linha, c.coluna, 1, c.largura);
        grade->addWidget(caixa, c.linha + 1, c.coluna, 1, c.largura);
    }
    QPushButton* cancelar = novoBotao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"), this);
    QPushButton* salvar = novoBotao(QStringLiteral("bntSalvar"), QStringLiteral("Salvar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cancelar);
    botoes->addWidget(salvar);
    // Row 16 comes right after the slogan box in row 15.
    grade->addLayout(botoes, 16, 0, 1, 3);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(2, 1);

    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(salvar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntSalvarClick(); }));
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    resize(560, 440);
}

void TformGeradorEmpresa::aoMostrar()
{
    if (!m_empresa->isActive())
        m_empresa->open();
    // An empty table gets a new row by append; otherwise the current row is put in edit, so the
    // form works on one record either way.
    if (m_empresa->isEmpty())
        m_empresa->append();
    else
        m_empresa->edit();
}

void TformGeradorEmpresa::bntSalvarClick()
{
    // A name of only spaces counts as empty; throwing SilentAbort leaves before post and accept,
    // so the form stays open in edit.
    if (m_empresa->text(QStringLiteral("EMP_NOME")).trimmed().isEmpty()) {
        avisoGerador(QStringLiteral("Informe o nome da empresa."));
        throw SilentAbort{};
    }
    m_empresa->post();
    accept();
}

void TformGeradorEmpresa::done(int resultado)
{
    cancelarPendente(m_empresa);
    QDialog::done(resultado);
}
