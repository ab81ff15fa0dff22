#include "JanelaModal.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Shows `janela` modally; a window nobody answers is accepted after a while instead of
// hanging the test. True when it was answered (rejected).
bool respondida(QDialog& janela)
{
    QTimer::singleShot(2000, &janela, &QDialog::accept);
    return janela.exec() == QDialog::Rejected;
}

}  // namespace

class TestJanelaModal : public QObject {
    Q_OBJECT

private slots:
    // A window destroyed is forgotten: the next one, built where it stood, is answered too.
    void janelaNoLugarDeOutraDestruida()
    {
        AoAbrir<QDialog> responder(rejeitar);
        std::optional<QDialog> janela;
        for (int vez = 1; vez <= 2; ++vez) {
            janela.emplace();
            QVERIFY2(respondida(*janela), qPrintable(QString::number(vez)));
            janela.reset();
        }
        QCOMPARE(responder.vezes, 2);
    }

    // The same window shown twice: once per window answers it once; EnquantoAberta each time.
    void mesmaJanelaMostradaDuasVezes_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("segundaRespondida");
        QTest::newRow("uma vez por janela") << int(UmaVezPorJanela) << false;
        QTest::newRow("enquanto aberta") << int(EnquantoAberta) << true;
    }
    void mesmaJanelaMostradaDuasVezes()
    {
        QFETCH(int, modo);
        QFETCH(bool, segundaRespondida);
        QDialog janela;
        AoAbrir<QDialog> responder(rejeitar, ModoAoAbrir(modo));
        QVERIFY(respondida(janela));
        QCOMPARE(respondida(janela), segundaRespondida);
    }
};

QTEST_MAIN(TestJanelaModal)
#include "tst_janela_modal.moc"
