/*
 * Builds a dialog where the user picks a text file and a destination, clients or suppliers, and
 * then imports the file's lines as names through importarNomes on the Banco connection.
 * "Procurar..." only fills the path box; "Importar" reads whatever path is in the box at the
 * moment of the click. Every failure it checks for becomes a warning box followed by a SilentAbort
 * thrown out of the handler that Acao::protegido wraps. On success, one information box reports
 * how many names were imported and how many were ignored.
 */
#include "TformModuloImportarDadosLista.h"

#include "Acao.h"
#include "FileDialogService.h"
#include "ImportacaoLista.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "QueryFunctions.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TformModuloImportarDadosLista::TformModuloImportarDadosLista(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloImportarDadosLista"));
    setWindowTitle(QStringLiteral(".:: Importar Cadastros de Lista ::."));

    auto* explicacao = new QLabel(QStringLiteral("Escolha um arquivo de texto com um nome por linha. Linhas em branco e "
                                                 "nomes já cadastrados são ignorados."),
                                  this);
    explicacao->setWordWrap(true);

    auto* destino = new QGroupBox(QStringLiteral("Cadastrar como"), this);
    rbClientes = new QRadioButton(QStringLiteral("Clientes"), destino);
    rbClientes->setObjectName(QStringLiteral("rbClientes"));
    // Clients starts checked, so an untouched choice imports clients. Both radio buttons share the
    // group box, so checking one unchecks the other.
    rbClientes->setChecked(true);
    rbFornecedores = new QRadioButton(QStringLiteral("Fornecedores"), destino);
    rbFornecedores->setObjectName(QStringLiteral("rbFornecedores"));
    auto* linhaDestino = new QHBoxLayout(destino);
    linhaDestino->addWidget(rbClientes);
    linhaDestino->addWidget(rbFornecedores);
    linhaDestino->addStretch(1);

    auto* rotulo = new QLabel(QStringLiteral("Arquivo"), this);
    ed_arquivo = new QLineEdit(this);
    ed_arquivo->setObjectName(QStringLiteral("ed_arquivo"));
    InputStyle::ligarRotulo(rotulo, ed_arquivo);
    QPushButton* procurar = novoBotao(QStringLiteral("bntProcurar"), QStringLiteral("Procurar..."), this);
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(ed_arquivo, 1);
    linhaArquivo->addWidget(procurar);

    QPushButton* importar = novoBotao(QStringLiteral("bntImportar"), QStringLiteral("Importar"), this);
    // Fechar only rejects the dialog. Nothing is written, so this button gets no Acao::protegido
    // wrapper.
    QPushButton* fechar = novoBotao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    botoes->addWidget(importar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(explicacao);
    corpo->addWidget(destino);
    corpo->addWidget(rotulo);
    corpo->addLayout(linhaArquivo);
    corpo->addSpacing(8);
    corpo->addLayout(botoes);

    connect(procurar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntProcurarClick(); }));
    connect(importar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntImportarClick(); }));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    setMinimumWidth(480);
}

void TformModuloImportarDadosLista::bntProcurarClick()
{
    // The file dialog opens at the path already typed. An empty result means the user cancelled,
    // and then the box keeps its old value.
    const QString arquivo = FileDialogService::abrirArquivo(this, QStringLiteral("Lista de nomes"), ed_arquivo->text(),
                                                            QStringLiteral("Texto (*.txt *.csv);;Todos (*.*)"));
    if (!arquivo.isEmpty())
        ed_arquivo->setText(arquivo);
}

void TformModuloImportarDadosLista::bntImportarClick()
{
    // aviso never returns because it always throws after the warning. Code that follows a call to
    // aviso therefore runs only when that check passed.
    const auto aviso = [](const QString& texto) {
        MessageService::show(QStringLiteral("Mensagem"), texto, QMessageBox::Warning);
        throw SilentAbort{};
    };
    QFile arquivo(ed_arquivo->text());
    // An empty box and a file that cannot be opened both get the same request to choose the file.
    if (ed_arquivo->text().isEmpty() || !arquivo.open(QIODevice::ReadOnly))
        aviso(QStringLiteral("Escolha o arquivo com a lista de nomes."));
    // The whole file is read at once. linhasDoArquivo turns the raw bytes into the line list that
    // importarNomes receives.
    const QStringList linhas = linhasDoArquivo(arquivo.readAll());
    ResultadoImportacao r;
    // Only ListaRecusada becomes a warning here. Any other exception leaves the handler untouched.
    try {
        r = importarNomes(linhas, rbFornecedores->isChecked() ? DestinoImportacao::Fornecedores : DestinoImportacao::Clientes,
                          ConnectionNames::Banco);
    } catch (const ListaRecusada& e) {
        aviso(e.mensagem());
    }
    // Reached only when importarNomes returned, because both warnings throw.
    MessageService::show(QStringLiteral("Mensagem"),
                         QStringLiteral("%1 cadastros importados, %2 ignorados.").arg(r.importados).arg(r.ignorados),
                         QMessageBox::Information);
}
