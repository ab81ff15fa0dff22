/*
 * Offers a manual backup, a restore from a chosen file, and a restore from a grid that lists
 * copies found in the automatic and extra folders. Neither operation runs inside this process.
 * Each one builds a HandOverScript and passes it to HandOver::run after telling the user the
 * program will close. The window reads its connection fields from formBanco in lerConexao, and
 * banco() turns them into the target of both operations. The free restore functions form a chain
 * that is called in order, and each of them throws SilentAbort to stop when it refuses.
 * chamarPerguntarBackup drives the same window, unseen when automatic, for the closing routine's
 * backup.
 */
#include "TformModuloBackup.h"

#include "Acao.h"
#include "AppFolder.h"
#include "BackupRestauracao.h"
#include "ConnectionSettings.h"
#include "ContaDoPrograma.h"
#include "CopiasBackup.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "HandOver.h"
#include "InputStyle.h"
#include "LogInicial.h"
#include "ManifestoBackup.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformModuloSenhaAdministrador.h"
#include "funcaoConfigINI.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// Section of config-local.ini that holds CaminhoAutomatico (the extra copy folder) and
// Ultima_Pasta (the last folder used in a file dialog).
const QString SecaoBackup = QStringLiteral("Backup");
// A row of the copies' grid that is a database a restore kept aside.
constexpr int PapelBancoAnterior = Qt::UserRole + 1;

QString titulo()
{
    return Globais::NomePrograma + QStringLiteral(" - Mensagem");
}

QString filtroBackups()
{
    const QString programa = Globais::NomePrograma + QLatin1Char(' ') + Globais::VersaoPrograma;
    // Two filters, .fbk and .zip; a chosen name that matches neither has .fbk appended later in
    // bntBackupClick.
    return QStringLiteral("Backup do %1 (*.fbk);;Backup compactado do %1 (*.zip)").arg(programa);
}

QString pastaDe(const QString& arquivo)
{
    // Folder of the chosen file, in native separators, stored as Ultima_Pasta so the next file
    // dialog opens there.
    return QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath());
}

}  // namespace

TformModuloBackup::TformModuloBackup(QWidget* parent)
    : QDialog(parent), config_local(AppFolder::filePath(QStringLiteral("config-local.ini")))
{
    setObjectName(QStringLiteral("formModuloBackup"));
    setWindowTitle(QStringLiteral(".:: Opções de Backup ::."));

    bntBackup = new QPushButton(QStringLiteral("Realizar cópia de segurança do Banco de Dados (Backup)"), this);
    bntBackup->setObjectName(QStringLiteral("bntBackup"));
    bntBackup->setMinimumHeight(40);
    lbCopiaAutomatica = new QLabel(QStringLiteral("Fazer uma Cópia do Backup Automático para a seguinte pasta:"), this);
    lbCopiaAutomatica->setObjectName(QStringLiteral("lbCopiaAutomatica"));
    edCaminhoBackupAutomatico = new QLineEdit(this);
    edCaminhoBackupAutomatico->setObjectName(QStringLiteral("edCaminhoBackupAutomatico"));
    // Read-only: the folder changes only through btnEscolherPasta or a double-click, which
    // eventFilter routes to the same handler.
    edCaminhoBackupAutomatico->setReadOnly(true);
    InputStyle::ligarRotulo(lbCopiaAutomatica, edCaminhoBackupAutomatico);
    edCaminhoBackupAutomatico->setToolTip(QStringLiteral("Selecione um diretório.."));
    edCaminhoBackupAutomatico->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    edCaminhoBackupAutomatico->setMinimumWidth(360);
    btnEscolherPasta = new QPushButton(QStringLiteral("Escolher Pasta"), this);
    btnEscolherPasta->setObjectName(QStringLiteral("btnEscolherPasta"));
    bntRestore = new QPushButton(QStringLiteral("Restaurar cópia de segurança do Banco de Dados (Restore)"), this);
    bntRestore->setObjectName(QStringLiteral("bntRestore"));
    bntRestore->setMinimumHeight(40);

    // Four columns. Every cell of a row carries the file path in Qt::UserRole and the kept-aside
    // flag in PapelBancoAnterior, so any selected cell is enough to identify its copy.
    gradeCopias = new QTableWidget(0, 4, this);
    gradeCopias->setObjectName(QStringLiteral("gradeCopias"));
    gradeCopias->setAccessibleName(QStringLiteral("Cópias de segurança"));
    gradeCopias->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Tamanho"), QStringLiteral("Verificada"), QStringLiteral("Onde")});
    gradeCopias->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeCopias->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeCopias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeCopias->verticalHeader()->hide();
    gradeCopias->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gradeCopias->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    gradeCopias->setMinimumSize(620, 220);
    auto* lbCopias = new QLabel(QStringLiteral("Cópias de segurança:"), this);
    lbCopias->setBuddy(gradeCopias);
    bntRestaurarCopia = new QPushButton(QStringLiteral("Restaurar esta cópia..."), this);
    bntRestaurarCopia->setObjectName(QStringLiteral("bntRestaurarCopia"));
    // Stays disabled until habilitarRestauracaoDaCopia sees a selected row that a restore can use.
    bntRestaurarCopia->setEnabled(false);

    auto* pasta = new QHBoxLayout;
    pasta->addWidget(edCaminhoBackupAutomatico, 1);
    pasta->addWidget(btnEscolherPasta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bntBackup);
    layout->addSpacing(8);
    layout->addWidget(lbCopiaAutomatica);
    layout->addLayout(pasta);
    layout->addSpacing(8);
    layout->addWidget(bntRestore);
    layout->addSpacing(8);
    layout->addWidget(lbCopias);
    layout->addWidget(gradeCopias);
    layout->addWidget(bntRestaurarCopia, 0, Qt::AlignRight);
    // The window takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lbCopiaAutomatica->installEventFilter(this);
    edCaminhoBackupAutomatico->installEventFilter(this);
    connect(bntBackup, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntBackupClick(); }));
    connect(bntRestore, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntRestoreClick(); }));
    connect(btnEscolherPasta, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnEscolherPastaClick(); }));
    connect(bntRestaurarCopia, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntRestaurarCopiaClick(); }));
    connect(gradeCopias, &QTableWidget::itemSelectionChanged, this, [this] { habilitarRestauracaoDaCopia(); });
}

void TformModuloBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring the window from minimised, reloads nothing; only the
    // program's own show refreshes the connection, the folder and the grid.
    if (event->spontaneous())
        return;
    bntBackup->setFocus();
    // Must run before listarCopias, because the kept-aside databases are looked up next to the
    // path it stores in caminho.
    lerConexao();
    edCaminhoBackupAutomatico->setText(config_local.readString(SecaoBackup, QStringLiteral("CaminhoAutomatico")));
    listarCopias();
}

void TformModuloBackup::listarCopias()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QList<CopiasBackup::Copia> copias = CopiasBackup::listar(CopiasBackup::pastaAutomatica(), CopiasBackup::pastaExtra());
    // The databases earlier restores kept aside, among the copies by their date.
    copias << CopiasBackup::anteriores(caminho);
    // Newest first; copies with equal dates keep the order in which they were listed.
    std::stable_sort(copias.begin(), copias.end(),
                     [](const CopiasBackup::Copia& a, const CopiasBackup::Copia& b) { return a.data > b.data; });
    // The old items are deleted and the row count is reset, so refilling also clears the
    // selection, and the call at the end then disables the restore button.
    gradeCopias->clearContents();
    gradeCopias->setRowCount(int(copias.size()));
    for (int linha = 0; linha < copias.size(); ++linha) {
        const CopiasBackup::Copia& c = copias[linha];
        const QString verificada = c.bancoAnterior ? QStringLiteral("Não se aplica")
                                   : c.verificada  ? QStringLiteral("Sim")
                                                   : QStringLiteral("Não");
        const QString onde = c.bancoAnterior ? c.onde + QStringLiteral(" (banco de dados guardado numa restauração)") : c.onde;
        const QStringList textos{c.data.toString(QStringLiteral("dd/MM/yyyy HH:mm")), brasil.formattedDataSize(c.tamanho),
                                 verificada, onde};
        for (int coluna = 0; coluna < textos.size(); ++coluna) {
            auto* item = new QTableWidgetItem(textos[coluna]);
            item->setData(Qt::UserRole, c.arquivo);
            item->setData(PapelBancoAnterior, c.bancoAnterior);
            gradeCopias->setItem(linha, coluna, item);
        }
    }
    habilitarRestauracaoDaCopia();
}

void TformModuloBackup::habilitarRestauracaoDaCopia()
{
    // A database kept aside is no backup: gbak cannot restore it.
    const QList<QTableWidgetItem*> escolhidos = gradeCopias->selectedItems();
    // Only the first selected item is checked; with whole-row, single selection every selected
    // item belongs to the same row.
    bntRestaurarCopia->setEnabled(!escolhidos.isEmpty() && !escolhidos.first()->data(PapelBancoAnterior).toBool());
}

bool TformModuloBackup::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the folder's label or box opens the folder chooser. Returning true keeps
    // the line edit from also handling the click.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == lbCopiaAutomatica || watched == edCaminhoBackupAutomatico)) {
        Acao::executar([this] { btnEscolherPastaClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TformModuloBackup::lerConexao()
{
    // Without formBanco the fields keep what they held, which is empty strings on a new window.
    if (!formBanco)
        return;
    const ConnectionSettings& c = formBanco->configuracao();
    usuario = c.user;
    senha = c.password;
    servidor = c.hostName;
    porta = c.port;
    protocolo = c.protocol;
    caminho = c.database;
}

std::optional<ManifestoBackup> TformModuloBackup::contagemDoBanco() const
{
    // Without the connection's counts the backup still proves it restores whole.
    const QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco, false);
    // The false in the call above leaves a closed connection closed; no open connection means no
    // counts.
    if (!db.isOpen())
        return std::nullopt;
    try {
        // Any std::exception while counting is swallowed, so the backup goes on without counts.
        return ManifestoBackup::doBanco(db);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

CriacaoBanco TformModuloBackup::banco() const
{
    // The six fields read in lerConexao, packed back into settings so CriacaoBanco::daConexao can
    // build the target.
    ConnectionSettings c;
    c.user = usuario;
    c.password = senha;
    c.hostName = servidor;
    c.port = porta;
    c.protocol = protocolo;
    c.database = caminho;
    return CriacaoBanco::daConexao(c);
}

void TformModuloBackup::bntBackupClick()
{
    // Only the manual backup checks the permission; the closing routine's backup, where
    // perguntarBackup is set, skips the check.
    if (!perguntarBackup)
        exigirPermissao(QStringLiteral("RealizarBackupDoBancoDeDados"), titulo());
    const QDate hoje = QDate::currentDate();
    BackupRestauracao::Backup backup;
    backup.banco = banco();
    // The manual backup sets reiniciar so the program opens again afterwards; the closing
    // routine's backup leaves it unset.
    backup.reiniciar = !perguntarBackup;
    backup.contagemDoBanco = contagemDoBanco();
    // Automatic case: no file dialog. The day's fixed file goes to the rotation folder, with an
    // extra copy to the configured folder.
    if (pastaLocalAutomatica) {
        processaBackup = true;
        backup.arquivo = BackupRestauracao::arquivoAutomatico(hoje);
        backup.pastaCopia = CopiasBackup::pastaExtra();
        backup.pastaRodizio = CopiasBackup::pastaAutomatica();
    } else {
        const QString ultima = config_local.readString(SecaoBackup, QStringLiteral("Ultima_Pasta"));
        QString escolhido = FileDialogService::salvarArquivo(
            this, QStringLiteral("Salvar Backup"),
            // No folder used yet: the file dialog offers the documents folder.
            ultima.isEmpty() ? BackupRestauracao::nomeProposto(hoje) : QDir(ultima).filePath(BackupRestauracao::nomeProposto(hoje)),
            filtroBackups());
        // processaBackup records whether a backup will run; a cancelled dialog leaves it false and
        // ends the click.
        processaBackup = !escolhido.isEmpty();
        if (!processaBackup)
            return;
        // A name that is neither a compressed file nor ends in .fbk (case ignored) gets .fbk
        // appended. For example, "copia" becomes "copia.fbk", while "Copia.FBK" stays as it is.
        if (!BackupRestauracao::compactado(escolhido) && !escolhido.endsWith(QStringLiteral(".fbk"), Qt::CaseInsensitive))
            escolhido += QStringLiteral(".fbk");
        backup.arquivo = escolhido;
        config_local.writeString(SecaoBackup, QStringLiteral("Ultima_Pasta"), pastaDe(escolhido));
    }
    // preparar must run before script(), which builds the hand-over from the prepared backup.
    backup.preparar();
    const HandOverScript script = backup.script();
    // The automatic backup runs with no message box; only the one the user chose explains what
    // happens next.
    if (!pastaLocalAutomatica) {
        // The closing routine's backup does not start the program again: the outcome waits for
        // the next time it is opened.
        MessageService::show(titulo(),
                             backup.reiniciar
                                 ? QStringLiteral("O programa será fechado e executado o procedimento de backup.\rDepois o "
                                                  "programa será aberto novamente. Verifique se saiu tudo como planejado!")
                                 : QStringLiteral("O programa será fechado e executado o procedimento de backup.\rO "
                                                  "resultado será mostrado quando o programa for aberto novamente."),
                             QMessageBox::Information);
    }
    HandOver::run(script, HandOver::Window::Normal);
}

void TformModuloBackup::bntRestoreClick()
{
    // An empty path makes restaurar ask for the file.
    restaurar({});
}

void TformModuloBackup::bntRestaurarCopiaClick()
{
    const QList<QTableWidgetItem*> escolhidos = gradeCopias->selectedItems();
    // The same test as habilitarRestauracaoDaCopia, repeated so a kept-aside database is never
    // passed to restaurar.
    if (!escolhidos.isEmpty() && !escolhidos.first()->data(PapelBancoAnterior).toBool())
        restaurar(escolhidos.first()->data(Qt::UserRole).toString());
}

void TformModuloBackup::restaurar(const QString& arquivo)
{
    // The order matters: permission, then whether a restore is possible at all, then the file, the
    // confirmation and the start. Any step can end the chain with an exception before the next one
    // runs.
    exigirPermissao(QStringLiteral("RestaurarBackupDoBancoDeDados"), titulo());
    const CriacaoBanco alvo = banco();
    // The false does not open a closed connection; an open one lets the check count the server's
    // other connections.
    const QSqlDatabase conexao = QSqlDatabase::database(ConnectionNames::Banco, false);
    // Refused before the file is chosen: nothing to choose when it cannot be done.
    exigirRestauracaoPossivel(alvo, conexao.isOpen() ? &conexao : nullptr, titulo());
    QString escolhido = arquivo;
    if (escolhido.isEmpty()) {
        escolhido = FileDialogService::abrirArquivo(
            this, QStringLiteral("Restaurar Backup"), config_local.readString(SecaoBackup, QStringLiteral("Ultima_Pasta")),
            filtroBackups());
        if (escolhido.isEmpty())
            return;
        config_local.writeString(SecaoBackup, QStringLiteral("Ultima_Pasta"), pastaDe(escolhido));
    }
    // One moment goes to both calls, so the kept-aside name the confirmation computes from it
    // matches the moment the restore is given.
    const QDateTime momento = QDateTime::currentDateTime();
    confirmarRestauracao(alvo, escolhido, titulo(), momento);
    iniciarRestauracao(alvo, escolhido, titulo(), momento);
}

void TformModuloBackup::btnEscolherPastaClick()
{
    const QString pasta = FileDialogService::escolherPasta(this, QStringLiteral("ESCOLHA UMA PASTA"),
                                                           edCaminhoBackupAutomatico->text());
    if (pasta.isEmpty()) {
        // The stored folder stays: the next opening shows it again.
        edCaminhoBackupAutomatico->clear();
        return;
    }
    // Absolute path with a trailing separator in native form; on Windows "D:/copias" is stored as
    // "D:\copias\".
    const QString comSeparador = QDir::toNativeSeparators(QDir(pasta).absolutePath() + QLatin1Char('/'));
    edCaminhoBackupAutomatico->setText(comSeparador);
    config_local.writeString(SecaoBackup, QStringLiteral("CaminhoAutomatico"), comSeparador);
}

void TformModuloBackup::done(int resultado)
{
    // Whatever closes the dialog, a formBanco that is disconnected is asked to connect again
    // before the dialog ends.
    Acao::executar([] {
        if (formBanco && !formBanco->conectado())
            formBanco->conectar();
    });
    QDialog::done(resultado);
}

void exigirRestauracaoPossivel(const CriacaoBanco& banco, const QSqlDatabase* conexao, const QString& titulo)
{
    // Other connections are counted only when there is an open connection and the database is not
    // embedded; otherwise the count is 0.
    const int outras = conexao && !banco.embutido ? BackupRestauracao::outrasConexoes(*conexao) : 0;
    // An empty refusal means the restore may go ahead.
    const QString recusa = BackupRestauracao::recusaRestauracao(banco, outras);
    if (!recusa.isEmpty()) {
        MessageService::show(titulo, recusa, QMessageBox::Warning);
        throw SilentAbort{};
    }
}

void confirmarRestauracao(const CriacaoBanco& banco, const QString& arquivo, const QString& titulo, const QDateTime& momento)
{
    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = banco;
    restauracao.momento = momento;
    // The wording depends on whether the target database file exists: an existing file is kept
    // aside under a name built from the moment, and a missing one is created from the backup.
    const bool haAtual = QFileInfo::exists(banco.banco);
    const QString texto =
        QStringLiteral("Restaurar o backup \"%1\"?\r\r%2\r\r").arg(QDir::toNativeSeparators(arquivo), BackupRestauracao::descricao(arquivo))
        + (haAtual ? QStringLiteral("O banco de dados atual será guardado como \"%1\" e substituído pelo conteúdo do "
                                    "backup. Os bancos guardados em restaurações anteriores continuam guardados.")
                         .arg(QDir::toNativeSeparators(restauracao.arquivoAnterior()))
                   : QStringLiteral("O banco de dados será criado a partir do backup."))
        + QStringLiteral("\r\rDeseja prosseguir com a restauração?");
    // Any answer but Yes, including closing the box, ends the chain silently.
    if (MessageService::show(titulo, texto, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        throw SilentAbort{};
}

namespace {

// The file against its manifest's checksum before anything else; a backup without a manifest
// (an older version's) goes on after a warning, its content unchecked.
void exigirBackupIntegro(BackupRestauracao::Restauracao& restauracao, const QString& escolhido, const QString& titulo)
{
    // For a compressed backup the manifest is looked up through the temporary folder the archive
    // was extracted to.
    const QString caminho = BackupRestauracao::caminhoManifesto(restauracao.arquivo, restauracao.pastaTemporaria);
    const auto manifesto = ManifestoBackup::ler(caminho);
    QString recusa;
    // No readable manifest has two cases: a file that exists but cannot be read is refused as
    // damaged, and no file at all only gets the warning further down.
    if (!manifesto) {
        if (QFileInfo::exists(caminho))
            recusa = QStringLiteral("O manifesto do backup \"%1\" está danificado. Nada foi restaurado.");
    } else if (ManifestoBackup::sha256De(restauracao.arquivo) != manifesto->sha256) {
        recusa = QStringLiteral("O backup \"%1\" foi alterado depois de feito: o código de verificação (SHA-256) do "
                                "arquivo .fbk não confere com o do manifesto. Nada foi restaurado.");
    }
    if (!recusa.isEmpty()) {
        // A refusal also removes the temporary folder of an extracted archive.
        if (!restauracao.pastaTemporaria.isEmpty())
            QDir(restauracao.pastaTemporaria).removeRecursively();
        MessageService::show(titulo, recusa.arg(QDir::toNativeSeparators(escolhido)), QMessageBox::Warning);
        throw SilentAbort{};
    }
    if (manifesto) {
        // A manifest that matches is handed to the restore, and no warning is shown.
        restauracao.manifesto = caminho;
        return;
    }
    MessageService::show(titulo,
                         QStringLiteral("O backup \"%1\" não tem manifesto (foi feito por uma versão anterior do "
                                        "programa): a restauração seguirá, mas o conteúdo restaurado não poderá ser "
                                        "conferido com o que foi copiado.")
                             .arg(QDir::toNativeSeparators(escolhido)),
                         QMessageBox::Warning);
}

}  // namespace

void iniciarRestauracao(const CriacaoBanco& banco, const QString& arquivo, const QString& titulo, const QDateTime& momento)
{
    // What the program's user may not do here is done as the administrator, asked for now.
    const std::optional<CriacaoBanco> comDireitos = ContaDoPrograma::direitosParaRestaurar(banco, titulo, [] {
        return TformModuloSenhaAdministrador::pedir(
            QStringLiteral("O usuário do programa não tem permissão para substituir este banco de dados. Para "
                           "restaurar, digite a senha do administrador (SYSDBA) do servidor; ela será usada só nesta "
                           "restauração e não será guardada."));
    });
    // An empty result, meaning no rights to replace the database were obtained, ends the restore
    // silently.
    if (!comDireitos)
        throw SilentAbort{};
    BackupRestauracao::Restauracao restauracao;
    restauracao.banco = *comDireitos;
    restauracao.momento = momento;
    restauracao.arquivo = arquivo;
    // A compressed backup is extracted first, and restauracao.arquivo then points to the extracted
    // file. The original name is still used in the messages the user sees.
    if (BackupRestauracao::compactado(arquivo)) {
        try {
            restauracao.arquivo = BackupRestauracao::extrairCompactado(arquivo, &restauracao.pastaTemporaria);
        } catch (const std::runtime_error& erro) {
            MessageService::show(titulo, QString::fromUtf8(erro.what()), QMessageBox::Warning);
            throw SilentAbort{};
        }
    }
    // Must follow extraction, because the checksum is computed over the extracted file.
    exigirBackupIntegro(restauracao, arquivo, titulo);
    restauracao.preparar();
    const HandOverScript script = restauracao.script();
    MessageService::show(titulo,
                         QStringLiteral("O programa será fechado e executado o procedimento de restauração.\rDepois o "
                                        "programa será aberto novamente. Verifique se saiu tudo como planejado!"),
                         QMessageBox::Information);
    HandOver::run(script, HandOver::Window::Normal);
}

void chamarPerguntarBackup()
{
    // Ending for a hand-over, or never connected: there is nothing to back up now.
    if (HandOver::launched() || !formBanco || !formBanco->conectado())
        return;
    LogInicial::adicionar(QStringLiteral("Método chamarPerguntarBackup foi acionado..."));
    // The value "nao" makes the backup automatic without asking; any other value, an empty one
    // included, asks first.
    bool automatico = LerConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("ChecaPeguntarBackup"),
                                   QStringLiteral("config-local.ini"))
                      == QLatin1String("nao");
    if (!automatico) {
        const auto resposta = MessageService::show(
            QStringLiteral("Realizar procedimento de Backup"),
            QStringLiteral("Nós recomendamos que faça o backup diariamente dos seus dados.\rRecomendamos salvar em um "
                           "local fora do seu computador.\rAssim você fica protegido caso ocorra algum problema com seu "
                           "computador\r\rDeseja escolher a pasta para salvar o seu backup?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        // Answering No, or closing the box, also gives the automatic backup in the default
        // folders.
        automatico = resposta != QMessageBox::Yes;
    }
    // A window on the stack, destroyed when this function returns. lerConexao is called directly
    // because an automatic window is never shown, and showEvent is where the connection is
    // otherwise read.
    TformModuloBackup janela;
    janela.lerConexao();
    janela.perguntarBackup = true;
    janela.pastaLocalAutomatica = automatico;
    // Preset for the automatic case; in the manual case bntBackupClick sets it from the file
    // dialog's answer.
    janela.processaBackup = automatico;
    if (!automatico)
        janela.show();
    // click() emits clicked at once, so bntBackupClick runs before this function returns and the
    // window goes away.
    janela.bntBackup->click();
}

HandOver::Outcome mostrarResultadoDoComandoAnterior(QWidget* janela)
{
    // takeOutcome takes the previous hand-over's result; a result that was not reported is
    // returned without being shown.
    const HandOver::Outcome resultado = HandOver::takeOutcome();
    if (!resultado.reported)
        return resultado;
    LogInicial::adicionar(resultado.text + QLatin1Char('\r'));
    // A success or failure notification of 520 by 160 with the hand-over's text, which is also
    // written to the start-up log.
    funcaoExibirNotificacao(janela, resultado.success ? QStringLiteral("success") : QStringLiteral("danger"),
                            resultado.success ? QStringLiteral("Concluído") : QStringLiteral("Falhou"), resultado.text,
                            520, 160);
    return resultado;
}
