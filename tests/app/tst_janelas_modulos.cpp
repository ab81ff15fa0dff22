#include "Acao.h"
#include "ChavesConfiguracao.h"
#include "Aparencia.h"
#include "Dataset.h"
#include "Digitar.h"
#include "Dinheiro.h"
#include "EscolhaCadastro.h"
#include "FiltroTeclasValor.h"
#include "JanelaModal.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MarcaRecusa.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "ParaVer.h"
#include "ProgramaComLogin.h"
#include "Relatorio.h"
#include "TextosCortados.h"
#include "TformBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformInicial.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloFornecedoresCadastro.h"
#include "TformModuloFuncionariosCadastro.h"
#include "LadoConta.h"
#include "PagamentoFuncionario.h"
#include "TformEstoqueMinimo.h"
#include "TformGeradorCarnes.h"
#include "TformGeradorEmpresa.h"
#include "TformImpressaoTermica.h"
#include "TformModuloCaixaControleSaldosIniciais.h"
#include "TformModuloCaixaEditar.h"
#include "TformModuloFuncionariosPagarConfirmar.h"
#include "TformModuloLogin.h"
#include "TformModuloPagarEditar.h"
#include "TformModuloPagarPagar.h"
#include "TformModuloPagarParcelas.h"
#include "TformModuloPedirSenha.h"
#include "TformModuloPermissoes.h"
#include "TformModuloReceberEditar.h"
#include "TformModuloReceberParcelas.h"
#include "TformModuloReceberReceber.h"
#include "TformModuloRecibo.h"
#include "TformModuloRelatorios.h"
#include "TformProdutosCadastro.h"
#include "TformProgramaGerador.h"
#include "TformServicosCadastro.h"
#include "TformRelatorios.h"
#include "uController.h"

#include <QClipboard>
#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Every text a window shows: its caption, labels, buttons, group titles and grid headings.
QStringList textosVisiveis(const QWidget& janela)
{
    QStringList textos{janela.windowTitle()};
    for (const QLabel* w : janela.findChildren<QLabel*>())
        textos << w->text();
    for (const QAbstractButton* w : janela.findChildren<QAbstractButton*>())
        textos << w->text();
    for (const QGroupBox* w : janela.findChildren<QGroupBox*>())
        textos << w->title();
    for (const QAbstractItemView* w : janela.findChildren<QAbstractItemView*>())
        if (const QAbstractItemModel* modelo = w->model())
            for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
                textos << modelo->headerData(coluna, Qt::Horizontal).toString();
    return textos;
}

// Brings forward the tab pages holding `caixa`, so a box on a page not shown can be typed in.
void trazerAba(QWidget* caixa)
{
    for (QWidget* w = caixa; w && !w->isWindow(); w = w->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (abas->indexOf(w) >= 0)
                abas->setCurrentWidget(w);
}

// Misspellings, double spaces and other products' names once shown by the windows.
const QRegularExpression textosErrados(QStringLiteral(
    "Tavirel|Quinterra|Controle Financiero|Cadastar|Gurpo|precisar informar|infomar|foram atualizado\\b"
    "|Informe ao campo|Contas [Àà] (Pagar|Receber)|\\bcopia\\b|\\bPagina\\b|Sevidor|Horários\\.\\.(?!\\.)|Rececidos|Avaslista|presia|útlima|definivamente|Desrição|\\bInicio\\b"
    "|\\bFuncionarios\\b|banco dados|\\( %\\)|\\S  \\S"));

// The main window (it registers its own windows) and the salon data module, employee 1 logged in.
struct ProgramaLogado {
    static TformInicial::Dependencias semInicio()
    {
        TformInicial::Dependencias d;
        d.login = [] {};
        d.terminar = [] {};
        return d;
    }
    ProgramaLogado() : principal(semInicio()) { Globais::CodigoFuncionarioLogado = 1; }
    TformInicial principal;
    ModuloSalaoTeste salao;
};

}  // namespace

// The program's own wiring: the controller opens the real module windows and previews the
// real templates through the report holders.
class TestJanelasModulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("x"));
        Globais::CodigoFuncionarioLogado = 1;
        // The templates as the build lays them out.
        const QString origem = PastaPrograma::pastaConstruida() + QStringLiteral("/relatorios");
        for (QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString arquivo = it.next();
            const QString destino = programa->pasta.caminho(QStringLiteral("relatorios/") + QDir(origem).relativeFilePath(arquivo));
            QDir().mkpath(QFileInfo(destino).absolutePath());
            QVERIFY(QFile::copy(arquivo, destino));
        }
        formModuloRelatorios = new TformModuloRelatorios;
        formRelatorios = new TformRelatorios;
        registrarJanelasModulos();
        QVERIFY(Aparencia::aplicar(*qApp));
    }

    void cleanupTestCase()
    {
        delete formModuloRelatorios;
        delete formRelatorios;
        janelasModulos().TformModuloClientesPesquisa = {};
        ControllerHooks::mostrarRelatorio = {};
        programa.reset();
    }

    void controllerOpensTheRealWindows()
    {
        QString titulo;
        AoAbrir<TformModuloClientesPesquisa> pesquisa([&](TformModuloClientesPesquisa* janela) {
            titulo = janela->TituloTabela;
            janela->reject();
        });
        QVERIFY(Acao::executar([] { chamarClientes(QStringLiteral("Cliente"), QStringLiteral("Clientes")); }));
        QCOMPARE(pesquisa.vezes, 1);
        QCOMPARE(titulo, QStringLiteral("Cliente"));

        AoAbrir<TformModuloClientesGrupos> grupos([](TformModuloClientesGrupos* janela) { janela->reject(); });
        QVERIFY(Acao::executar(chamarGruposClientes));
        QCOMPARE(grupos.vezes, 1);
    }

    void reportsGoToTheirHolder()
    {
        programa->exec(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('Joana')"));
        QStringList vistos;
        Relatorio::setVisualizador([&](Relatorio& relatorio) { vistos << relatorio.titulo(); });
        MessageCatcher erros;
        QVERIFY2(Acao::executar(relatorioClientes), qPrintable(erros.texts().join(QLatin1Char('|'))));
        Relatorio::setVisualizador({});
        for (const MessageRequest& m : erros.messages)
            QVERIFY2(m.icon != QMessageBox::Critical, qPrintable(m.text));
        QCOMPARE(vistos.size(), 1);
        QVERIFY2(!vistos.first().isEmpty(), "the client list template has a title");
    }

    // Tahoma 8 everywhere (the copy beside the executable), and Qt's own texts in Portuguese.
    void programLooksAndSpeaksAsTheSalonExpects()
    {
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(QApplication::font().pointSize(), 8);
        QMessageBox pergunta(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(pergunta.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
        QCOMPARE(pergunta.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
        QCOMPARE(pergunta.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    }

    // Docks group the windows under the menu entry the package installs, found by its file name.
    void windowsBelongToTheMenuEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velora-salao"));
        QVERIFY(QFile::exists(qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/packaging/")
                              + QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
    }

    // The program block and the main window fill every window the controller can ask for: none
    // is left to open nothing.
    void everyWindowHasItsFactory()
    {
        const ProgramaLogado logado;
        const JanelasModulos& janelas = janelasModulos();
        QStringList vazias;
#define VELORA_VAZIA(classe)                                                                                            \
    if (!janelas.classe)                                                                                                \
        vazias << QStringLiteral(#classe);
        VELORA_JANELAS_SIMPLES(VELORA_VAZIA)
        VELORA_JANELAS_PESQUISA(VELORA_VAZIA)
        VELORA_VAZIA(TformModuloClientesPesquisa)
        VELORA_VAZIA(TformModuloReceberCliente)
        VELORA_VAZIA(TformModuloPagarFornecedor)
        VELORA_VAZIA(TformModuloAtualizoes)
#undef VELORA_VAZIA
        QCOMPARE(vazias, QStringList());
    }

    // Every window the program registers, this one's and those added later alike, opens on a
    // salon's small screen with its frame and the least size its layout accepts inside 1280 x 720.
    void everyRegisteredWindowFitsTheScreen()
    {
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        MessageCatcher mensagens;
        const auto janelas = janelasModulos().todas();
        QVERIFY(std::any_of(janelas.begin(), janelas.end(), [](const auto& j) { return j.first == "TformModuloConfigBanco"; }));
        for (const auto& [classe, fabrica] : janelas) {
            std::unique_ptr<QDialog> janela = fabrica();
            QVERIFY2(janela, qPrintable(classe));
            janela->show();
            QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
            const QSize quadro = janela->frameGeometry().size().expandedTo(janela->minimumSizeHint());
            QVERIFY2(quadro.width() <= 1280 && quadro.height() <= 720,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(classe).arg(quadro.width()).arg(quadro.height())));
            janela->reject();
        }
    }

    // Every registered window names each of its inputs for a screen reader, one name per input,
    // shows no misspelt or cut text nor another product's name, and, untouched, closes with Esc
    // at once: no question, nothing else opens.
    void everyRegisteredWindowNamesItsInputsAndClosesWithEsc()
    {
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        QStringList falhas;
        for (const auto& [classe, fabrica] : janelasModulos().todas()) {
            MessageCatcher mensagens;
            std::unique_ptr<QDialog> janela = fabrica();
            QVERIFY2(janela, qPrintable(classe));
            janela->show();
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
            QCoreApplication::processEvents();
            for (const QString& falha : entradasSemNome(*janela))
                falhas << classe + QStringLiteral(": ") + falha;
            for (const QString& falha : textosCortados(*janela))
                falhas << classe + QStringLiteral(" cuts ") + falha;
            ParaVer::guardar(janela.get(), classe);
            for (const QString& texto : textosVisiveis(*janela))
                if (textosErrados.match(texto).hasMatch())
                    falhas << classe + QStringLiteral(" shows \"") + texto + QLatin1Char('"');
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && janela->isAncestorOf(foco) ? foco : janela.get(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            if (janela->isVisible())
                falhas << classe + QStringLiteral(" stays open after Esc");
            for (const MessageRequest& m : mensagens.messages)
                if (m.icon == QMessageBox::Question)
                    falhas << classe + QStringLiteral(" asks: ") + m.text;
            janela->hide();
        }
        for (const QString& falha : std::as_const(falhas))
            qWarning().noquote() << falha;  // the whole list, past the length of one message
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // The record editors open from the searches, not from the menus: each fits too, and names
    // its inputs.
    void everyRecordEditorFitsTheScreen()
    {
        struct Editor {
            const char* nome;
            Dataset* dados;
            std::function<void(Dataset&)> novo;
            std::function<std::unique_ptr<QDialog>()> criar;
        };
        const Editor editores[] = {
            {"TformModuloClientesCadastro", formBanco->qClientes, &TformModuloClientesCadastro::novoCliente,
             [] { return std::make_unique<TformModuloClientesCadastro>(); }},
            {"TformModuloFornecedoresCadastro", formBanco->qFornecedores, &TformModuloFornecedoresCadastro::novoFornecedor,
             [] { return std::make_unique<TformModuloFornecedoresCadastro>(); }},
            {"TformModuloFuncionariosCadastro", formBanco->qFuncionarios, &TformModuloFuncionariosCadastro::novoFuncionario,
             [] { return std::make_unique<TformModuloFuncionariosCadastro>(); }},
        };
        MessageCatcher mensagens;
        formBanco->qClientesGrupo->open();
        for (const Editor& e : editores) {
            e.dados->open();
            e.novo(*e.dados);
            std::unique_ptr<QDialog> janela = e.criar();
            janela->show();
            QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
            const QSize quadro = janela->frameGeometry().size().expandedTo(janela->minimumSizeHint());
            QVERIFY2(quadro.width() <= 1280 && quadro.height() <= 720,
                     qPrintable(QStringLiteral("%1: %2 x %3 (min %4)").arg(QLatin1String(e.nome)).arg(quadro.width()).arg(quadro.height()).arg(janela->minimumSizeHint().width())));
            const QStringList semNome = entradasSemNome(*janela);
            QVERIFY2(semNome.isEmpty(), qPrintable(QLatin1String(e.nome) + QStringLiteral(": ") + semNome.join(QLatin1Char('\n'))));
            janela->hide();
            janela.reset();
            e.dados->cancel();
        }
    }

    // The dialogs that windows open on their own (no menu names them): each names its inputs and
    // shows no misspelt text.
    void everyDialogOpenedFromAWindowNamesItsInputs()
    {
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        std::unique_ptr<QDialog> gerador = janelasModulos().TformProgramaGerador();
        const std::vector<Dialogo> dialogos = dialogosDasJanelas(gerador.get());
        QStringList falhas;
        for (const Dialogo& d : dialogos) {
            MessageCatcher mensagens;
            std::unique_ptr<QDialog> janela(d.criar());
            janela->show();
            if (!QTest::qWaitForWindowExposed(janela.get())) {
                falhas << QLatin1String(d.nome) + QStringLiteral(" did not open: ") + mensagens.texts().join(QLatin1Char('|'));
                continue;
            }
            for (const QString& falha : entradasSemNome(*janela))
                falhas << QLatin1String(d.nome) + QStringLiteral(": ") + falha;
            for (const QString& falha : textosCortados(*janela))
                falhas << QLatin1String(d.nome) + QStringLiteral(" cuts ") + falha;
            ParaVer::guardar(janela.get(), QLatin1String(d.nome));
            for (const QString& texto : textosVisiveis(*janela))
                if (textosErrados.match(texto).hasMatch())
                    falhas << QLatin1String(d.nome) + QStringLiteral(" shows \"") + texto + QLatin1Char('"');
            janela->hide();
        }
        for (Dataset* d : {formBanco->qCaixa, formBanco->qReceber, formBanco->qPagar, formBancoExclusivo->qServicos,
                           formBancoExclusivo->qProdutos})
            d->cancel();
        for (const QString& falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // Every money box of every window a receptionist can reach (found by its key filter, not
    // listed here) takes what is typed as typed and reads it as every other money box does: a
    // point is the keypad's decimal point or groups thousands, never dropped.
    void everyMoneyBoxReadsWhatIsTyped()
    {
        // The amount each kind of box reads after the text is typed ("" refused): a box of at
        // most two decimals and no sign refuses the third decimal and the sign as they are typed.
        struct Digitado {
            QString texto;
            QString comSinal;
            QString duasCasas;
        };
        const Digitado digitados[] = {
            {"12.5", "12.50", "12.50"},
            {"12,50", "12.50", "12.50"},
            {"1.500", "1500.00", "1500.00"},
            {"1.234,56", "1234.56", "1234.56"},
            {"35.50", "35.50", "35.50"},
            {"12,345", "", "12.34"},
            {"abc", "0.00", "0.00"},
            {"-5", "-5.00", "5.00"},
        };
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        QStringList falhas;
        const QSet<QString> comCaixas = cadaCaixaDeDinheiro([&](const QString& nome, QLineEdit* caixa,
                                                                const FiltroTeclasValor* filtro, MessageCatcher&) {
            const bool comSinal = filtro->modo() == FiltroTeclasValor::Modo::ComSinal;
            for (const Digitado& t : digitados) {
                digitar(caixa, t.texto);
                QString lido;
                try {
                    lido = FiltroTeclasValor::valor(caixa, QString()).toString();
                } catch (const DinheiroInvalido&) {
                }
                if (lido != (comSinal ? t.comSinal : t.duasCasas))
                    falhas << QStringLiteral("%1.%2: \"%3\" shows \"%4\" and reads \"%5\"")
                                  .arg(nome, caixa->objectName(), t.texto, caixa->text(), lido);
            }
        });
        for (const QString& falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // The walk reached the windows where money is typed.
        for (const char* janela : {"TformModuloCaixaEditar", "TformModuloReceberEditar", "TformModuloCaixaControleSaldosIniciais",
                                   "TformModuloCalcularTroco", "TformModuloConfig"})
            QVERIFY2(comCaixas.contains(QLatin1String(janela)), janela);
    }

    // Leaving any money box of any window with a text that is no amount opens no message box
    // (the keys the receptionist types next would go to it): the box keeps the text, marked
    // with the refusal naming it, until it is mended.
    void everyMoneyBoxLeftWithNoAmountIsMarked()
    {
        // A window that keeps the focus in its employee code until one is chosen gets employee 1.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [](QWidget*) {
            return std::optional<EscolhaCadastro::Escolhido>({1, QStringLiteral("FUNCIONARIO PADRAO")});
        });
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        QStringList falhas;
        const QSet<QString> comCaixas = cadaCaixaDeDinheiro([&](const QString& nome, QLineEdit* caixa,
                                                                const FiltroTeclasValor*, MessageCatcher& mensagens) {
            const QString onde = nome + QLatin1Char('.') + caixa->objectName();
            digitar(caixa, QString());
            // Entering the first box may run the window's own steps on leaving another (an
            // employee chosen), which place the focus; the box is then entered again.
            focar(caixa);
            // Pasted: the keys of some boxes stop a third decimal, a paste brings any text.
            QApplication::clipboard()->setText(QStringLiteral("12,345"));
            QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
            mensagens.messages.clear();
            caixa->clearFocus();
            QApplication::processEvents();
            const QString recusa = MarcaRecusa::recusa(caixa);
            if (!mensagens.texts().isEmpty())
                falhas << onde + QStringLiteral(" announced on leaving: ") + mensagens.texts().join(QLatin1Char('|'));
            if (caixa->text() != QLatin1String("12,345"))
                falhas << onde + QStringLiteral(" shows \"") + caixa->text() + QLatin1Char('"');
            if (!recusa.startsWith(QLatin1String("Campo \"")) || recusa.startsWith(QLatin1String("Campo \"\"")))
                falhas << onde + QStringLiteral(" marked \"") + recusa + QLatin1Char('"');
            digitar(caixa, QStringLiteral("1"));
            if (!MarcaRecusa::recusa(caixa).isEmpty())
                falhas << onde + QStringLiteral(" stays marked once mended");
        });
        for (const QString& falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        for (const char* janela : {"TformModuloReceberEditar", "TformModuloPagarEditar", "TformModuloCalcularTroco"})
            QVERIFY2(comCaixas.contains(QLatin1String(janela)), janela);
    }

    // Tab leaves every multi-line box of every window a receptionist can reach (the record
    // editors too) instead of typing a tab into the note; Ctrl+Tab still types one.
    void everyMemoLetsTabLeave()
    {
        const ProgramaLogado logado;
        VERIFICAR_OK(logado.salao.preparo);
        // A window that keeps the focus in its employee code until one is chosen gets employee 1.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [](QWidget*) {
            return std::optional<EscolhaCadastro::Escolhido>({1, QStringLiteral("FUNCIONARIO PADRAO")});
        });
        std::unique_ptr<QDialog> gerador = janelasModulos().TformProgramaGerador();
        std::vector<Dialogo> janelas = dialogosDasJanelas(gerador.get());
        for (const auto& [classe, fabrica] : janelasModulos().todas())
            janelas.push_back({nullptr, [fabrica] { return fabrica().release(); }});
        janelas.push_back({"TformModuloClientesCadastro", [] {
                               formBanco->qClientesGrupo->open();
                               formBanco->qClientes->open();
                               TformModuloClientesCadastro::novoCliente(*formBanco->qClientes);
                               return new TformModuloClientesCadastro;
                           }});
        janelas.push_back({"TformModuloFornecedoresCadastro", [] {
                               formBanco->qFornecedores->open();
                               TformModuloFornecedoresCadastro::novoFornecedor(*formBanco->qFornecedores);
                               return new TformModuloFornecedoresCadastro;
                           }});
        janelas.push_back({"TformModuloFuncionariosCadastro", [] {
                               formBanco->qFuncionarios->open();
                               TformModuloFuncionariosCadastro::novoFuncionario(*formBanco->qFuncionarios);
                               return new TformModuloFuncionariosCadastro;
                           }});
        QStringList falhas;
        int memos = 0;
        percorrer(janelas, Ativa, [&](QDialog& janela, const QString& nome, MessageCatcher&) {
            QList<QAbstractScrollArea*> caixas;
            for (QPlainTextEdit* m : janela.findChildren<QPlainTextEdit*>())
                if (!m->isReadOnly())
                    caixas << m;
            for (QTextEdit* m : janela.findChildren<QTextEdit*>())
                if (!m->isReadOnly())
                    caixas << m;
            for (QAbstractScrollArea* caixa : std::as_const(caixas)) {
                trazerAba(caixa);
                if (!caixa->isVisible() || !caixa->isEnabled())
                    continue;
                ++memos;
                const auto texto = [caixa] {
                    if (auto* p = qobject_cast<QPlainTextEdit*>(caixa))
                        return p->toPlainText();
                    return qobject_cast<QTextEdit*>(caixa)->toPlainText();
                };
                // Leaving the box that had the focus may have run its own action first (a search
                // that opened and was closed).
                caixa->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();  // what leaving it queued runs now
                if (QApplication::focusWidget() != caixa) {
                    janela.activateWindow();
                    if (!QTest::qWaitForWindowActive(&janela))
                        falhas << nome + QStringLiteral(" lost the focus");
                    caixa->setFocus(Qt::OtherFocusReason);
                }
                QTest::keyClick(caixa, Qt::Key_Tab, Qt::ControlModifier);
                const bool tabDigitado = texto().contains(QLatin1Char('\t'));
                QTest::keyClick(caixa, Qt::Key_Tab);
                QWidget* foco = QApplication::focusWidget();
                if (foco == caixa || (foco && caixa->isAncestorOf(foco)))
                    falhas << nome + QLatin1Char('.') + caixa->objectName() + QStringLiteral(" keeps the focus on Tab");
                if (!tabDigitado || texto().count(QLatin1Char('\t')) != 1)
                    falhas << nome + QLatin1Char('.') + caixa->objectName() + QStringLiteral(" holds \"") + texto() + QLatin1Char('"');
            }
        });
        for (const QString& falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
        // The walk met the notes of the editors and the cash entry.
        QVERIFY2(memos >= 5, qPrintable(QString::number(memos)));
    }

    // On a database no window has opened yet, the start-up's reading of the settings creates the
    // keys the main windows read as they open: their first opening writes no settings row (a
    // write costs a branch on a slow link several round trips).
    void firstOpeningWritesNoSetting_data()
    {
        QTest::addColumn<QString>("item");
        for (const char* item : {"MenuClientes", "MenuFornecedores", "Funcionarios1", "Servios1", "Produtos1", "MenuReceber",
                                 "MenuPagar", "ConfiguraesGerais1"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }

    void firstOpeningWritesNoSetting()
    {
        QFETCH(QString, item);
        programa->exec(QStringLiteral("DELETE FROM CONFIGURACOES"));
        formBanco->qConfiguracoes->close();
        ProgramaLogado logado;
        ChavesConfiguracao::abrir();
        const QString contar = QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES");
        const int criadas = programa->valor(contar).toInt();
        QVERIFY(criadas > 0);

        QAction* acao = logado.principal.item(item);
        QVERIFY(acao);
        QString aberta;
        AoAbrir<QDialog> fechar([&aberta](QDialog* janela) {
            aberta = janela->objectName();
            // What the window reads once shown runs first.
            QTimer::singleShot(200, janela, [janela] { rejeitar(janela); });
        });
        MessageCatcher mensagens;
        QVERIFY(Acao::executar([acao] { acao->trigger(); }));
        QVERIFY2(!aberta.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(programa->valor(contar).toInt(), criadas);
    }

private:
    // Runs `olhar` on every money box of every window a receptionist can reach (found by its key
    // filter, not listed by hand) that is shown and editable, each window opened anew with its
    // messages answered; the names of the windows that have one.
    QSet<QString> cadaCaixaDeDinheiro(
        const std::function<void(const QString& janela, QLineEdit* caixa, const FiltroTeclasValor* filtro,
                                 MessageCatcher& mensagens)>& olhar)
    {
        std::unique_ptr<QDialog> gerador = janelasModulos().TformProgramaGerador();
        std::vector<Dialogo> janelas = dialogosDasJanelas(gerador.get());
        for (const auto& [classe, fabrica] : janelasModulos().todas())
            janelas.push_back({nullptr, [fabrica] { return fabrica().release(); }});
        QSet<QString> comCaixas;
        percorrer(janelas, Exposta, [&](QDialog& janela, const QString& nome, MessageCatcher& mensagens) {
            for (QLineEdit* caixa : janela.findChildren<QLineEdit*>()) {
                const FiltroTeclasValor* filtro = FiltroTeclasValor::da(caixa);
                if (!filtro || !filtro->dinheiro())
                    continue;
                trazerAba(caixa);
                if (!caixa->isVisible() || !caixa->isEnabled() || caixa->isReadOnly())
                    continue;
                comCaixas.insert(nome);
                olhar(nome, caixa, filtro, mensagens);
            }
        });
        return comCaixas;
    }

    struct Dialogo {
        const char* nome;
        std::function<QDialog*()> criar;
    };

    enum Pronta { Exposta, Ativa };

    // Opens each window in turn (shown, and active when asked) with its messages caught and
    // any window it opens on its own closed unanswered, hands it to `visitar` with its name,
    // then closes it and drops what it left in edit on the shared datasets.
    static void percorrer(const std::vector<Dialogo>& janelas, Pronta pronta,
                          const std::function<void(QDialog&, const QString&, MessageCatcher&)>& visitar)
    {
        for (const Dialogo& d : janelas) {
            MessageCatcher mensagens;
            // A search a window opens when the focus leaves its first box is closed unanswered.
            std::unique_ptr<QDialog> janela;
            AoAbrir<QDialog> fechar([&janela](QDialog* outra) {
                if (outra != janela.get())
                    outra->reject();
            }, EnquantoAberta);
            janela.reset(d.criar());
            const QString nome = d.nome ? QLatin1String(d.nome) : QLatin1String(janela->metaObject()->className());
            janela->show();
            if (pronta == Ativa)
                janela->activateWindow();
            if (pronta == Ativa ? !QTest::qWaitForWindowActive(janela.get()) : !QTest::qWaitForWindowExposed(janela.get()))
                continue;
            visitar(*janela, nome, mensagens);
            janela->hide();
            janela.reset();
            for (Dataset* compartilhado : {formBanco->qCaixa, formBanco->qReceber, formBanco->qPagar, formBanco->qClientes,
                                           formBanco->qFornecedores, formBanco->qFuncionarios,
                                           formBancoExclusivo->qServicos, formBancoExclusivo->qProdutos})
                compartilhado->cancel();
        }
    }

    // The dialogs that windows open on their own (no menu names them), each made ready to open
    // as its window makes it; `gerador` is the document generator window.
    std::vector<Dialogo> dialogosDasJanelas(QDialog* gerador)
    {
        if (!contasCriadas) {
            contasCriadas = true;
            programa->exec(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                                          "REC_VR_TOTAL) VALUES ('VENDA', CURRENT_DATE, CURRENT_TIME, CURRENT_DATE, 80)"));
            programa->exec(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                                          "PAG_VR_TOTAL) VALUES ('LUZ', CURRENT_DATE, CURRENT_TIME, CURRENT_DATE, 90)"));
        }
        const auto naPrimeiraConta = [](Dataset* contas) {
            contas->close();
            contas->restoreDesignSql();
            contas->open();
            contas->first();
        };
        auto* doGerador = qobject_cast<TformProgramaGerador*>(gerador);
        if (!doGerador)
            qFatal("the document generator did not open");
        return {
            {"TformModuloLogin", [] { return new TformModuloLogin; }},
            {"TformModuloPedirSenha", [] { return new TformModuloPedirSenha; }},
            {"TformModuloPermissoes", [] { return new TformModuloPermissoes; }},
            {"TformModuloCaixaEditar",
             [] {
                 formBanco->qCaixa->open();
                 TformModuloCaixaEditar::novoLancamento(*formBanco->qCaixa);
                 return new TformModuloCaixaEditar;
             }},
            {"TformModuloCaixaControleSaldosIniciais",
             [this] {
                 // It proposes a box per payment form the cash book has seen.
                 programa->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_FPAGAMENTO) VALUES ('VENDA', 'PIX')"));
                 programa->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_FPAGAMENTO) VALUES ('VENDA', 'BOLETO')"));
                 return new TformModuloCaixaControleSaldosIniciais;
             }},
            {"TformModuloReceberEditar",
             [] {
                 JanelaContaEditar::novaConta(LadosConta::receber());
                 return new TformModuloReceberEditar;
             }},
            {"TformModuloPagarEditar",
             [] {
                 JanelaContaEditar::novaConta(LadosConta::pagar());
                 return new TformModuloPagarEditar;
             }},
            {"TformModuloReceberParcelas", [] { return new TformModuloReceberParcelas; }},
            {"TformModuloPagarParcelas", [] { return new TformModuloPagarParcelas; }},
            {"TformModuloReceberReceber",
             [this, naPrimeiraConta] {
                 naPrimeiraConta(formBanco->qReceber);
                 return new TformModuloReceberReceber;
             }},
            {"TformModuloPagarPagar",
             [this, naPrimeiraConta] {
                 naPrimeiraConta(formBanco->qPagar);
                 return new TformModuloPagarPagar;
             }},
            {"TformModuloFuncionariosPagarConfirmar",
             [] {
                 PedidoPagamentoFuncionario pedido;
                 pedido.funcionario = 1;
                 pedido.nomeFuncionario = QStringLiteral("FUNCIONARIO PADRAO");
                 return new TformModuloFuncionariosPagarConfirmar(pedido);
             }},
            {"TformServicosCadastro",
             [] {
                 formBancoExclusivo->qServicos->open();
                 TformServicosCadastro::novoServico(*formBancoExclusivo->qServicos);
                 return new TformServicosCadastro;
             }},
            {"TformProdutosCadastro",
             [] {
                 formBancoExclusivo->qProdutos->open();
                 TformProdutosCadastro::novoProduto(*formBancoExclusivo->qProdutos);
                 return new TformProdutosCadastro;
             }},
            {"TformEstoqueMinimo", [] { return new TformEstoqueMinimo; }},
            {"TformImpressaoTermica", [] { return new TformImpressaoTermica; }},
            {"TformGeradorEmpresa", [doGerador] { return new TformGeradorEmpresa(doGerador->qEmpresa); }},
            {"TformGeradorCarnes", [doGerador] { return new TformGeradorCarnes(doGerador); }},
            {"TformModuloRecibo", [doGerador] { return new TformModuloRecibo(doGerador); }},
        };
    }

    std::unique_ptr<ProgramaComLogin> programa;
    bool contasCriadas = false;
};

QTEST_MAIN(TestJanelasModulos)
#include "tst_janelas_modulos.moc"
