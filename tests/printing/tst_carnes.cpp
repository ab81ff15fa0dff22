/*
 * Drives the booklet generator window, TformGeradorCarnes, through its widgets on an embedded test
 * database. It checks what a confirmation leaves behind: rows in RECEBER and CLIENTES, messages
 * shown, preview titles, and the text and QR codes of the printed PDF. Every test builds its own
 * AmbienteGerador and checks pronto() before opening a JanelaCarne, filling it from a Carne and
 * confirming. The Previas and MessageCatcher objects are created before the click whose output
 * they are later read for. Carne's defaults form a valid booklet, and the model and interval
 * choices round-trip through config.ini between openings.
 */
#include "AmbienteGerador.h"
#include "Controle.h"
#include "Dataset.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PdfTexto.h"
#include "Relatorio.h"
#include "TformGeradorCarnes.h"
#include "TformProgramaGerador.h"
#include "funcaoConfigINI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using Engine = TestDatabase::Engine;

namespace {

// Inputs for one booklet as typed into the window. The defaults describe a valid one, 100,00 in
// three monthly installments. Data rows go back to them with c = {} before changing the field they
// test.
struct Carne {
    QString nome = QStringLiteral("MARIA DA SILVA");
    QString parcelas = QStringLiteral("3");
    QString total = QStringLiteral("100,00");
    QDate primeiro = QDate(2024, 5, 10);
    int intervalo = 4;  // "Mensal"
    // Index set on ed_modelo. The list holds three entries (0, 1, 2); 3 and 4 are reached only by
    // storing them in config.ini before opening.
    int modelo = 0;
    QString documento = QStringLiteral("NF 123");
};

}  // namespace

// Lets QTest::addColumn<Carne> and QFETCH carry the struct through data rows.
Q_DECLARE_METATYPE(Carne)

namespace {




class JanelaCarne {
public:
    // The window takes the environment's program window as parent. A failed QVERIFY here returns
    // only from the constructor, so the failure is logged but the test body still runs on.
    explicit JanelaCarne(AmbienteGerador& ambiente)
        : janela(std::make_unique<TformGeradorCarnes>(ambiente.programa.get()))
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }

    // Finds a child of the window by object name, with QLineEdit as the default type.
    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }

    // Sets the fields in a fixed order: name, document, installment count, total, then first due
    // date, interval and model. Every Carne field is written, so a default Carne overwrites
    // whatever a previous booklet left in the window.
    void preencher(const Carne& d)
    {
        ::preencher(c<QComboBox>("ed_nome"), d.nome, c("ed_logradouro"));
        ::preencher(c("ed_documento"), d.documento, c("ed_parcelas"));
        ::preencher(c("ed_parcelas"), d.parcelas, c("ed_valor_total"));
        ::preencher(c("ed_valor_total"), d.total, c("ed_documento"));
        c<QDateEdit>("vencimento")->setDate(d.primeiro);
        // The radio button is looked up as "Intervalo" plus the number, so intervalo must name an
        // existing button. qPrintable's buffer lives until the end of this statement, which covers
        // the lookup.
        c<QRadioButton>(qPrintable(QStringLiteral("Intervalo%1").arg(d.intervalo)))->click();
        c<QComboBox>("ed_modelo")->setCurrentIndex(d.modelo);
    }

    // Returns the text of every message box raised by the click and by the events handled right
    // after it. An empty list means the confirmation showed nothing.
    QStringList confirmar()
    {
        MessageCatcher mensagens;
        c<QPushButton>("bntConfirmar")->click();
        QApplication::processEvents();
        return mensagens.texts();
    }

    // Owned here, so the window is destroyed when the JanelaCarne goes out of scope.
    std::unique_ptr<TformGeradorCarnes> janela;
};

// One row per installment, in insertion order: number as n/total, due date, value with two
// decimals, REC_OBS with the value in words, and the client's name. The expected lists show
// linhasGerador joining the columns with " | ".
const QString linhasSql = QStringLiteral(
    "SELECT R.REC_PARCELA, R.REC_DT_VENCIMENTO, printf('%.2f', R.REC_VR_TOTAL), R.REC_OBS, C.CLI_NOME "
    "FROM RECEBER R JOIN CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE ORDER BY R.REC_CODIGO");

}  // namespace

class TestCarnes : public QObject {
    Q_OBJECT

private slots:
    // Registers Dinheiro's type once, before the first test opens a window.
    void initTestCase() { Dinheiro::registrarTipo(); }

    // What a confirmation stores: one row per installment, the last one taking the difference,
    // due dates from the first one on, the words of each row's own value.
    void geracaoListaParcelasComValorPorExtenso_data()
    {
        // Worked through the first row: 100,00 / 3 = 33,333…, rounded up to the next multiple of
        // 0,05, gives 33,35 for the first two installments. The last takes 100,00 − 2 × 33,35 =
        // 33,30, with its own words.
        QTest::addColumn<Carne>("carne");
        QTest::addColumn<QStringList>("linhas");
        Carne c;
        QTest::newRow("100 em 3, mensal")
            << c
            << QStringList{"1/3 | 2024-05-10 | 33.35 | trinta e três reais e trinta e cinco centavos | MARIA DA SILVA",
                           "2/3 | 2024-06-10 | 33.35 | trinta e três reais e trinta e cinco centavos | MARIA DA SILVA",
                           "3/3 | 2024-07-10 | 33.30 | trinta e três reais e trinta centavos | MARIA DA SILVA"};
        // Starting on a month's last day, monthly due dates land on each later month's last day:
        // the 29th in the leap-year February, the 30th in April.
        c.parcelas = QStringLiteral("4");
        c.primeiro = QDate(2024, 1, 31);
        QTest::newRow("100 em 4, fins de mês")
            << c
            << QStringList{"1/4 | 2024-01-31 | 25.00 | vinte e cinco reais | MARIA DA SILVA",
                           "2/4 | 2024-02-29 | 25.00 | vinte e cinco reais | MARIA DA SILVA",
                           "3/4 | 2024-03-31 | 25.00 | vinte e cinco reais | MARIA DA SILVA",
                           "4/4 | 2024-04-30 | 25.00 | vinte e cinco reais | MARIA DA SILVA"};
        // Back to defaults, then 1,14 in two: 0,57 rounds up to 0,60 and the last gets 0,54.
        // Interval 5 puts the second due date 14 days after the first.
        c = {};
        c.parcelas = QStringLiteral("2");
        c.total = QStringLiteral("1,14");
        c.primeiro = QDate(2023, 3, 1);
        c.intervalo = 5;
        QTest::newRow("quinzenal")
            << c
            << QStringList{"1/2 | 2023-03-01 | 0.60 | sessenta centavos | MARIA DA SILVA",
                           "2/2 | 2023-03-15 | 0.54 | cinquenta e quatro centavos | MARIA DA SILVA"};
    }
    // Besides the rows, checks that the installments carry no received amount, that exactly one
    // preview opened, and the confirm button's label afterwards.
    void geracaoListaParcelasComValorPorExtenso()
    {
        QFETCH(Carne, carne);
        QFETCH(QStringList, linhas);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaCarne j(a);
        j.preencher(carne);
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(a.linhasGerador(linhasSql), linhas);
        // DISTINCT folds all installments into one row, so a single result proves they share the
        // account label, document, received value 0 and employee 1.
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT DISTINCT REC_CONTA, REC_DOCUMENTO, REC_VR_RECEBIDO, REC_FUNCIONARIO "
                                                "FROM RECEBER")),
                 QStringList{QStringLiteral("COMPRA PARCELADA | NF 123 | 0 | 1")});
        QCOMPARE(previas.titulos.size(), 1);
        QCOMPARE(j.c<QPushButton>("bntConfirmar")->text(), QStringLiteral("CONFIRMAR E IMPRIMIR"));
        ParaVer::guardar(j.janela.get(), QStringLiteral("carne"));
    }

    // Each row breaks one rule of an otherwise valid booklet and gives the single message
    // expected.
    void carneImpossivelRecusadoComMotivo_data()
    {
        QTest::addColumn<Carne>("carne");
        QTest::addColumn<QString>("mensagem");
        Carne c;
        c.nome.clear();
        QTest::newRow("sem nome") << c << "Informe o nome.";
        // An empty or zero installment count gets the same message; the row name shows the value
        // tried.
        for (const char* parcelas : {"", "0"}) {
            c = {};
            c.parcelas = QLatin1String(parcelas);
            QTest::newRow(qPrintable(QStringLiteral("parcelas '%1'").arg(QLatin1String(parcelas))))
                << c << "Informe a quantidade de parcelas!";
        }
        for (const char* total : {"", "0", "0,00", "-10"}) {
            c = {};
            c.total = QLatin1String(total);
            QTest::newRow(qPrintable(QStringLiteral("total '%1'").arg(QLatin1String(total)))) << c << "Informe o valor total!";
        }
        c = {};
        // One more than 120 installments, which centoEVinteParcelas shows is still accepted.
        c.parcelas = QStringLiteral("121");
        QTest::newRow("121 parcelas") << c
                                      << "Desculpe, mas 120 parcelas já dá 10 anos.\r\rTenho certeza que você não precisa "
                                         "mais que isso!";
        c = {};
        c.total = QStringLiteral("0,10");
        // 0,10 / 3 = 0,0333… rounds up to 0,05. Two installments take 0,10 and the last would get
        // 0,00, so the booklet is refused.
        QTest::newRow("última sem valor")
            << c
            << "Não é possível dividir R$ 0,10 em 3 parcelas de R$ 0,05: a última ficaria com R$ 0,00.\r\r"
               "Diminua a quantidade de parcelas ou aumente o valor total.";
    }
    // A refusal writes nothing: no installment, no client and no preview, only the message.
    void carneImpossivelRecusadoComMotivo()
    {
        QFETCH(Carne, carne);
        QFETCH(QString, mensagem);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaCarne j(a);
        j.preencher(carne);
        QCOMPARE(j.confirmar(), QStringList{mensagem});
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 0);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
        QVERIFY(previas.titulos.isEmpty());
    }

    // The largest booklet: 1000,00 / 120 = 8,333… rounds up to 8,35, and 119 × 8,35 = 993,65
    // leaves 6,35 for the last. The sum is compared in whole cents to keep floating point out of
    // the comparison, and the last due date falls 119 months after the first.
    void centoEVinteParcelas()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaCarne j(a);
        Carne c;
        c.parcelas = QStringLiteral("120");
        c.total = QStringLiteral("1000,00");
        j.preencher(c);
        QCOMPARE(j.c("ed_valor_parcela")->text(), QStringLiteral("R$ 8,35 (última 6,35)"));
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 120);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT CAST(ROUND(SUM(REC_VR_TOTAL) * 100) AS INTEGER) FROM RECEBER")).toInt(),
                 100000);
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT REC_PARCELA, REC_DT_VENCIMENTO FROM RECEBER WHERE REC_CODIGO = "
                                                "(SELECT MAX(REC_CODIGO) FROM RECEBER)")),
                 QStringList{QStringLiteral("120/120 | 2034-04-10")});
    }

    // A second booklet replaces the first; one that fails keeps the one before untouched.
    void substituicaoEFalha()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaCarne j(a);
        // An empty brace list passes a default Carne.
        j.preencher({});
        QCOMPARE(j.confirmar(), QStringList());
        Carne segundo;
        segundo.nome = QStringLiteral("ANA LIMA");
        segundo.parcelas = QStringLiteral("2");
        // Only two rows remain after this confirmation, so the first booklet's three rows were
        // replaced, client name included.
        j.preencher(segundo);
        QCOMPARE(j.confirmar(), QStringList());
        const QStringList antes = a.linhasGerador(linhasSql);
        QCOMPARE(antes, (QStringList{"1/2 | 2024-05-10 | 50.00 | cinquenta reais | ANA LIMA",
                                     "2/2 | 2024-06-10 | 50.00 | cinquenta reais | ANA LIMA"}));

        // The trigger aborts the insert of installment 3 of 4, so the failure comes after two rows
        // of the new booklet were attempted. The rows afterwards must still equal antes: no
        // partial rows are left, and the previous booklet is not lost.
        a.gerador(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON RECEBER WHEN NEW.REC_PARCELA = '3/4' BEGIN "
                                 "SELECT RAISE(ABORT, 'falha de teste na parcela'); END"));
        Carne terceiro;
        terceiro.parcelas = QStringLiteral("4");
        j.preencher(terceiro);
        // Clicked directly rather than through confirmar, which keeps only the texts, so the
        // message's title can be checked too.
        MessageCatcher mensagens;
        j.c<QPushButton>("bntConfirmar")->click();
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages.first().title, QStringLiteral("Mensagem"));
        QVERIFY2(mensagens.messages.first().text.startsWith(
                     QStringLiteral("Erro ao gerar parcelas, verifique suas informações.\r\rDados técnicos do erro: \" ")),
                 qPrintable(mensagens.messages.first().text));
        QVERIFY(mensagens.messages.first().text.contains(QLatin1String("falha de teste na parcela")));
        QCOMPARE(a.linhasGerador(linhasSql), antes);
        // Two previews, from the two successful confirmations; the failed one opened none.
        QCOMPARE(previas.titulos.size(), 2);
        QCOMPARE(j.c<QPushButton>("bntConfirmar")->text(), QStringLiteral("CONFIRMAR E IMPRIMIR"));
    }

    // Guarantors for promissory notes, the identification for trade bills; stored with the payer.
    void camposPorModelo_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<bool>("avalistas");
        QTest::addColumn<bool>("identificacao");
        QTest::newRow("Modelo 01") << 0 << false << false;
        QTest::newRow("Promissória") << 1 << true << false;
        QTest::newRow("Duplicata") << 2 << false << true;
    }
    // The window is not filled and only the model changes. Focus goes to the first field the model
    // adds, or stays on the client name when it adds none.
    void camposPorModelo()
    {
        QFETCH(int, modelo);
        QFETCH(bool, avalistas);
        QFETCH(bool, identificacao);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        JanelaCarne j(a);
        j.c<QComboBox>("ed_modelo")->setCurrentIndex(modelo);
        for (const char* nome : {"ed_av1", "ed_av2", "lb_av1", "lb_av2"})
            QCOMPARE(j.c<QWidget>(nome)->isVisible(), avalistas);
        for (const char* nome : {"ed_id", "lb_id"})
            QCOMPARE(j.c<QWidget>(nome)->isVisible(), identificacao);
        QCOMPARE(QApplication::focusWidget(),
                 avalistas ? j.c<QWidget>("ed_av1") : identificacao ? j.c<QWidget>("ed_id") : j.c<QComboBox>("ed_nome"));
    }

    // The model and interval chosen come back at the next opening; a stored index beyond the
    // list opens "Modelo 02" and "Modelo 03".
    void modeloEIntervaloVoltamNaProximaAbertura()
    {
        // First opening with nothing stored: monthly interval checked, first due date one month
        // from today, three models listed.
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        {
            JanelaCarne j(a);
            QCOMPARE(j.c<QComboBox>("ed_modelo")->count(), 3);
            QVERIFY(j.c<QRadioButton>("Intervalo4")->isChecked());
            QCOMPARE(j.c<QDateEdit>("vencimento")->date(), QDate::currentDate().addMonths(1));
            j.c<QRadioButton>("Intervalo6")->click();
            j.c<QComboBox>("ed_modelo")->setCurrentIndex(2);
            // Rejecting the window still writes the interval and model to config.ini, as the reads
            // below show.
            j.janela->reject();
        }
        QCOMPARE(LerConfigINI(QStringLiteral("Carnes"), QStringLiteral("Intervalo"), QStringLiteral("config.ini")),
                 QStringLiteral("6"));
        QCOMPARE(LerConfigINI(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), QStringLiteral("config.ini")),
                 QStringLiteral("2"));
        {
            JanelaCarne j(a);
            QCOMPARE(j.c<QComboBox>("ed_modelo")->currentText(), QStringLiteral("Duplicata"));
            QVERIFY(j.c<QRadioButton>("Intervalo6")->isChecked());
        }
        // Indices 3 and 4 can't be picked from the three entries, so each is written to config.ini
        // before opening. The model is read back from the opened window so that preencher keeps
        // it. The preview title names that model, and closing leaves the stored index unchanged.
        for (const auto& [indice, modelo, titulo] : {std::tuple{3, "Modelo 02", "Carnê de Pagamento - Modelo 02"},
                                                     std::tuple{4, "Modelo 03", "Carnê de Pagamento - Modelo 03"}}) {
            GravarConfigINI(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), QString::number(indice),
                            QStringLiteral("config.ini"));
            Previas previas;
            JanelaCarne j(a);
            QCOMPARE(j.c<QComboBox>("ed_modelo")->currentText(), QString::fromUtf8(modelo));
            Carne c;
            c.modelo = j.c<QComboBox>("ed_modelo")->currentIndex();
            j.preencher(c);
            QCOMPARE(j.confirmar(), QStringList());
            QCOMPARE(previas.titulos, QStringList{QString::fromUtf8(titulo)});
            j.janela->reject();
            QCOMPARE(LerConfigINI(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), QStringLiteral("config.ini")),
                     QString::number(indice));
        }
    }

    // Clicking the state label shows one message with one "UF=Name" line per state, 27 in all,
    // while the state combo holds 28 entries.
    void listaDeEstados()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        JanelaCarne j(a);
        MessageCatcher mensagens;
        QTest::mouseClick(j.c<QLabel>("lb_estado"), Qt::LeftButton);
        QCOMPARE(mensagens.texts().size(), 1);
        const QStringList linhas = mensagens.texts().first().split(QLatin1Char('\n'));
        QCOMPARE(linhas.size(), 27);
        QCOMPARE(linhas.first(), QStringLiteral("AC=Acre"));
        QVERIFY(linhas.contains(QStringLiteral("SP=São Paulo")));
        QCOMPARE(j.c<QComboBox>("ed_estado")->count(), 28);
    }

    // The installment editor: the words written are those of each stored value.
    void edicaoAntesDeImprimir()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaCarne j(a);
        j.preencher({});
        // With ck_editar checked, confirming opens the installment editor. AoAbrir's callback runs
        // for each QDialog that opens and acts only on the editor, recognised by its object name.
        j.c<QCheckBox>("ck_editar")->setChecked(true);
        MessageCatcher mensagens;
        QStringList avisosDoEditor;
        AoAbrir<QDialog> aoAbrir([&](QDialog* editor) {
            if (editor->objectName() != QLatin1String("formGeradorCarnesEditar"))
                return;
            auto* valor = controle<QLineEdit>(*editor, "ed_valor");
            auto* data = controle<QDateEdit>(*editor, "ed_vencimento");
            // First installment: edit, set 33,33, save, then move on to the second.
            controle<QPushButton>(*editor, "bntEditar")->click();
            preencher(valor, QStringLiteral("33,33"), data);
            controle<QPushButton>(*editor, "bntGravar")->click();
            controle<QPushButton>(*editor, "bntProximo")->click();
            // An installment of no value is refused, and so is finishing with it.
            controle<QPushButton>(*editor, "bntEditar")->click();
            // A 0 on the second installment is refused both when saved and when finishing, one
            // message each. The editor stays open until the valid 33,35 is entered.
            preencher(valor, QStringLiteral("0"), data);
            controle<QPushButton>(*editor, "bntGravar")->click();
            controle<QPushButton>(*editor, "bntFinalizar")->click();
            avisosDoEditor = mensagens.texts();
            QVERIFY(editor->isVisible());
            preencher(valor, QStringLiteral("33,35"), data);
            controle<QPushButton>(*editor, "bntFinalizar")->click();
        });
        j.c<QPushButton>("bntConfirmar")->click();
        // Every message raised during the confirmation came from the editor, none from the window
        // itself.
        QCOMPARE(mensagens.texts(), avisosDoEditor);
        QCOMPARE(avisosDoEditor.size(), 2);
        for (const QString& aviso : avisosDoEditor)
            QVERIFY2(aviso.contains(QLatin1String("Informe o valor da parcela.")), qPrintable(aviso));
        // Only the first installment changed, with words matching 33,33; the other two keep their
        // generated values.
        QCOMPARE(a.linhasGerador(linhasSql),
                 (QStringList{"1/3 | 2024-05-10 | 33.33 | trinta e três reais e trinta e três centavos | MARIA DA SILVA",
                              "2/3 | 2024-06-10 | 33.35 | trinta e três reais e trinta e cinco centavos | MARIA DA SILVA",
                              "3/3 | 2024-07-10 | 33.30 | trinta e três reais e trinta centavos | MARIA DA SILVA"}));
        // The preview receives only the edited installment's words, in quotes.
        QCOMPARE(previas.variaveis, QStringList{QStringLiteral("'trinta e três reais e trinta e três centavos'")});
    }

    // The three models of the list, printed with the salon's company and the payer.
    void impressaoMostraDadosDoCarne_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("Carnes") << 0 << QStringList{"BELEZA PURA", "1/3", "2/3", "3/3", "10/05/2024", "10/07/2024",
                                                    "R$ 33,35", "R$ 33,30", "MARIA DA SILVA", "529.982.247-25"};
        QTest::newRow("Promissória") << 1 << QStringList{"SALÃO BELEZA PURA LTDA", "3/3", "10/07/2024", "R$ 33,30",
                                                         "trinta e três reais e trinta centavos", "MARIA DA SILVA",
                                                         "JOSE AVALISTA 111.444.777-35", "PEDRO FIADOR"};
        QTest::newRow("Duplicata") << 2 << QStringList{"SALÃO BELEZA PURA LTDA", "1/3", "R$ 33,35", "10/06/2024",
                                                       "MARIA DA SILVA", "IE 123.456", "NF 123"};
    }
    // The company is inserted first so its name prints. The payer's document is typed as bare
    // digits and expected formatted in the PDF. Guarantors are filled for model 1, and the
    // identification for model 2.
    void impressaoMostraDadosDoCarne()
    {
        QFETCH(int, modelo);
        QFETCH(QStringList, esperado);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        const QString pdf = a.arquivo(QStringLiteral("carne.pdf"));
        Previas previas(pdf);
        JanelaCarne j(a);
        Carne c;
        c.modelo = modelo;
        j.preencher(c);
        preencher(j.c("ed_doc_fin"), QStringLiteral("52998224725"), j.c("ed_logradouro"));
        preencher(j.c("ed_logradouro"), QStringLiteral("RUA DAS PALMEIRAS"), j.c("ed_numero"));
        preencher(j.c("ed_cidade"), QStringLiteral("CAMPINAS"), j.c("ed_numero"));
        if (modelo == 1) {
            preencher(j.c("ed_av1"), QStringLiteral("JOSE AVALISTA 111.444.777-35"), j.c("ed_av2"));
            preencher(j.c("ed_av2"), QStringLiteral("PEDRO FIADOR"), j.c("ed_av1"));
        } else if (modelo == 2) {
            preencher(j.c("ed_id"), QStringLiteral("IE 123.456"), j.c("ed_numero"));
        }
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(previas.titulos.size(), 1);
        // simplified() turns line breaks and runs of blanks into single spaces, so each expected
        // value is found even where the PDF breaks a line.
        const QString texto = PdfTexto::texto(pdf).simplified();
        for (const QString& e : esperado)
            QVERIFY2(texto.contains(e), qPrintable(e + QLatin1Char('\n') + texto));
        // No PIX key: no code and no caption.
        QVERIFY(!texto.contains(QStringLiteral("Pague com PIX")));
        QCOMPARE(PdfTexto::codigosQr(pdf), QStringList());
        ParaVer::guardar(pdf, QStringLiteral("carne%1.pdf").arg(modelo));
    }

    // With the company's PIX key every installment of the booklet models carries the code of its
    // own amount and code, read back from the printed pages.
    void pixImpressoEmCadaModelo_data()
    {
        QTest::addColumn<int>("indice");  // config.ini Carnes/modelo_selecionado
        QTest::newRow("Modelo 01") << 0;
        QTest::newRow("Modelo 02") << 3;
        QTest::newRow("Modelo 03") << 4;
    }
    // The index is written to config.ini before opening, since 3 and 4 can't be chosen in the
    // combo. The model is then read back so that preencher keeps it.
    void pixImpressoEmCadaModelo()
    {
        QFETCH(int, indice);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        a.definirPix(QStringLiteral("+55 (19) 99876-5432"), QStringLiteral("CAMPINAS"));
        GravarConfigINI(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), QString::number(indice), QStringLiteral("config.ini"));
        const QString pdf = a.arquivo(QStringLiteral("carne.pdf"));
        Previas previas(pdf);
        JanelaCarne j(a);
        Carne c;
        c.modelo = j.c<QComboBox>("ed_modelo")->currentIndex();
        j.preencher(c);
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(previas.titulos.size(), 1);
        ParaVer::guardar(pdf, QStringLiteral("carne-pix%1.pdf").arg(indice));
        // All three expected codes share this opening part and the company part. They differ in
        // the amount (33.30 for the last installment, 33.35 for the others) and in what follows
        // the company part. They are compared in the order codigosQr reads them, which starts with
        // the third installment.
        const QString conta = QStringLiteral("00020126360014br.gov.bcb.pix0114+5519998765432520400005303986");
        const QString salao = QStringLiteral("5802BR5922SALAO BELEZA PURA LTDA6008CAMPINAS");
        QCOMPARE(PdfTexto::codigosQr(pdf), (QStringList{conta + "540533.30" + salao + "62160512PARCELA0000363047D6B",
                                                        conta + "540533.35" + salao + "62160512PARCELA000016304C9B4",
                                                        conta + "540533.35" + salao + "62160512PARCELA0000263042766"}));
        // One caption per printed code.
        QCOMPARE(PdfTexto::texto(pdf).count(QStringLiteral("Pague com PIX")), 3);
    }

    // The PIX reference of an installment never repeats one already printed: the next booklet's
    // installments go on from the previous booklet's codes, on the page and in its codes.
    void referenciasPixNaoSeRepetemEntreCarnes()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        a.definirPix(QStringLiteral("+55 (19) 99876-5432"), QStringLiteral("CAMPINAS"));
        const QString pdf = a.arquivo(QStringLiteral("carne.pdf"));
        Previas previas(pdf);
        JanelaCarne j(a);
        // Takes 12 characters starting at "PARCELA", the word plus five digits, and sorts them, so
        // the order in which the codes are read does not matter.
        const auto referencias = [&pdf] {
            QStringList r;
            for (const QString& qr : PdfTexto::codigosQr(pdf))
                r << qr.mid(qr.indexOf(QLatin1String("PARCELA")), 12);
            r.sort();
            return r;
        };
        Carne c;
        j.preencher(c);
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(referencias(), (QStringList{"PARCELA00001", "PARCELA00002", "PARCELA00003"}));
        c.parcelas = QStringLiteral("2");
        c.total = QStringLiteral("50,00");
        j.preencher(c);
        QCOMPARE(j.confirmar(), QStringList());
        QCOMPARE(previas.titulos.size(), 2);
        // The second booklet replaced the first one's rows, yet its references continue at 4 and
        // 5, matching REC_CODIGO.
        QCOMPARE(referencias(), (QStringList{"PARCELA00004", "PARCELA00005"}));
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT REC_CODIGO, REC_PARCELA FROM RECEBER ORDER BY REC_CODIGO")),
                 (QStringList{"4 | 1/2", "5 | 2/2"}));
        // The number printed on the page uses the same five-digit form.
        QVERIFY(PdfTexto::texto(pdf).contains(QStringLiteral("Nº 00005")));
    }
};

// QTEST_MAIN builds the application object and runs each private slot. The moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCarnes)
#include "tst_carnes.moc"
