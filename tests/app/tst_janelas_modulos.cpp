#include "Acao.h"
#include "Aparencia.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "ProgramaComLogin.h"
#include "Relatorio.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformInicial.h"
#include "TformModuloClientesGrupos.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloFornecedoresCadastro.h"
#include "TformModuloFuncionariosCadastro.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"
#include "uController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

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

// Misspellings and other products' names once shown by the windows.
const QRegularExpression textosErrados(QStringLiteral(
    "Tavirel|Quinterra|Controle Financiero|Cadastar|Gurpo|precisar informar|infomar|foram atualizado\\b"
    "|Informe ao campo|Contas À (Pagar|Receber)|\\bcopia\\b|\\bPagina\\b|Sevidor|Horários\\.\\.(?!\\.)"));

}  // namespace

// The program's own wiring: the controller opens the real module windows and previews the
// real templates through the report holders.
class TestJanelasModulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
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
        ModuleWindows::registrar(QStringLiteral("TformModuloClientesPesquisa"), {});
        ControllerHooks::mostrarRelatorio = {};
        programa.reset();
    }

    void controllerOpensTheRealWindows()
    {
        QString titulo;
        AoAbrir<TformModuloClientesPesquisa> pesquisa([&](TformModuloClientesPesquisa* janela) {
            titulo = janela->property("TituloTabela").toString();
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

    // Every window the program registers, this one's and those added later alike, opens on a
    // salon's small screen with its frame and the least size its layout accepts inside 1280 x 720.
    void everyRegisteredWindowFitsTheScreen()
    {
        TformInicial::Dependencias semInicio;
        semInicio.login = [] {};
        semInicio.terminar = [] {};
        TformInicial principal(semInicio);  // registers its own windows
        auto salao = std::make_unique<TformBancoExclusivo>(formBanco);
        formBancoExclusivo = salao.get();
        MessageCatcher mensagens;
        const QStringList janelas = ModuleWindows::registradas();
        QVERIFY(janelas.contains(QStringLiteral("TformModuloConfigBanco")));
        for (const QString& classe : janelas) {
            std::unique_ptr<QDialog> janela = ModuleWindows::criar(classe);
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
    // shows no misspelt text nor another product's name, and, untouched, closes with Esc at
    // once: no question, nothing else opens.
    void everyRegisteredWindowNamesItsInputsAndClosesWithEsc()
    {
        TformInicial::Dependencias semInicio;
        semInicio.login = [] {};
        semInicio.terminar = [] {};
        TformInicial principal(semInicio);
        auto salao = std::make_unique<TformBancoExclusivo>(formBanco);
        formBancoExclusivo = salao.get();
        Globais::CodigoFuncionarioLogado = 1;
        QStringList falhas;
        for (const QString& classe : ModuleWindows::registradas()) {
            MessageCatcher mensagens;
            std::unique_ptr<QDialog> janela = ModuleWindows::criar(classe);
            QVERIFY2(janela, qPrintable(classe));
            janela->show();
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
            QCoreApplication::processEvents();
            for (const QString& falha : entradasSemNome(*janela))
                falhas << classe + QStringLiteral(": ") + falha;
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

private:
    std::unique_ptr<ProgramaComLogin> programa;
};

QTEST_MAIN(TestJanelasModulos)
#include "tst_janelas_modulos.moc"
