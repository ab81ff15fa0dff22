#include <QTest>
class TestAtendimentoEditor : public QObject { Q_OBJECT };
QTEST_MAIN(TestAtendimentoEditor)
#include "tst_atendimento_editor.moc"
