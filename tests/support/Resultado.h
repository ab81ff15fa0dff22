#pragma once

#include <QString>
#include <QTest>

#include <utility>

// What a fixture step reports: nothing when it worked, else why it did not. The caller checks it
// with VERIFICAR_OK, so the test stops at the step that failed instead of running on without it.
class [[nodiscard]] Resultado {
public:
    Resultado() = default;
    static Resultado falha(QString motivo)
    {
        Resultado r;
        r.m_erro = motivo.isEmpty() ? QStringLiteral("falhou sem motivo") : std::move(motivo);
        return r;
    }
    bool ok() const { return m_erro.isEmpty(); }
    const QString& erro() const { return m_erro; }

private:
    QString m_erro;
};

// Fails the current test with the step's reason and leaves the calling function.
#define VERIFICAR_OK(passo)                                                              \
    do {                                                                                 \
        const Resultado velora_resultado_ = (passo);                                     \
        QVERIFY2(velora_resultado_.ok(), qPrintable(velora_resultado_.erro()));          \
    } while (false)

// In a helper that returns a Resultado: hands a failed step on to its caller.
#define REPASSAR_FALHA(passo)                                                            \
    do {                                                                                 \
        Resultado velora_resultado_ = (passo);                                           \
        if (!velora_resultado_.ok())                                                     \
            return velora_resultado_;                                                    \
    } while (false)

// Runs a helper that checks with QVERIFY/QCOMPARE itself (those leave only the helper) and
// leaves the calling function too when it failed.
#define CONFERIR(chamada)                                                                \
    do {                                                                                 \
        chamada;                                                                         \
        if (QTest::currentTestFailed())                                                  \
            return;                                                                      \
    } while (false)
