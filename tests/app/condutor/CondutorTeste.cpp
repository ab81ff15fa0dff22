// Loaded into the real executable by Qt's generic plugin mechanism (QT_PLUGIN_PATH +
// QT_QPA_GENERIC_PLUGINS), never linked into the program: reports what the program shows
// to the file named by VELORA_CONDUTOR_RELATORIO and answers its message boxes as
// VELORA_CONDUTOR_RESPOSTA says ("sim": Yes, else OK; "manter": leave every box open). A list
// ("sim,manter") gives the answer of each program started in the folder, the last one for
// every later start (programs the hand-over script starts inherit the list). With
// VELORA_CONDUTOR_SAIR_LOGADO set the program ends at once when the main window shows its button
// column, which it does once logged in: a timing of the whole process is then its start-up.
//
// Report lines, tab-separated: "inicio <pid>", "mensagem <pid> <title> <text>",
// "janela <pid> <objectName>", "principal <pid> <maximised 0/1> <buttons 0/1> <notices 0/1>".

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

void relatar(const QStringList& campos)
{
    QFile f(qEnvironmentVariable("VELORA_CONDUTOR_RELATORIO"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QStringList linha{campos.first(), QString::number(QCoreApplication::applicationPid())};
    for (QString campo : campos.mid(1))
        linha << campo.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    f.write((linha.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

class Condutor : public QObject {
public:
    Condutor()
    {
        // Which start this is: the report so far holds one "inicio" line per earlier start.
        int anteriores = 0;
        QFile f(qEnvironmentVariable("VELORA_CONDUTOR_RELATORIO"));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linha : f.readAll().split('\n'))
                anteriores += linha.startsWith("inicio\t");
        }
        const QStringList respostas = qEnvironmentVariable("VELORA_CONDUTOR_RESPOSTA").split(QLatin1Char(','));
        m_resposta = respostas.value(qMin(anteriores, int(respostas.size()) - 1));
        relatar({QStringLiteral("inicio")});
        qApp->installEventFilter(this);
        connect(&m_olhar, &QTimer::timeout, this, &Condutor::olharPrincipal);
        m_olhar.start(50);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && m_sairLogado && objeto->objectName() == QLatin1String("formPrincipal_MENU_BOTOES")) {
            relatar({QStringLiteral("logado")});
            std::_Exit(0);
        }
        if (evento->type() == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()) {
            if (auto* caixa = qobject_cast<QMessageBox*>(objeto)) {
                relatar({QStringLiteral("mensagem"), caixa->windowTitle(), caixa->text()});
                responder(caixa);
            } else if (!objeto->objectName().isEmpty()) {
                relatar({QStringLiteral("janela"), objeto->objectName()});
            }
        }
        return false;
    }

private:
    void responder(QMessageBox* caixa)
    {
        const QString resposta = m_resposta;
        if (resposta == QLatin1String("manter"))
            return;
        QPointer<QMessageBox> alvo(caixa);
        QTimer::singleShot(0, this, [alvo, resposta] {
            if (!alvo)
                return;
            QAbstractButton* botao = resposta == QLatin1String("sim") ? alvo->button(QMessageBox::Yes) : nullptr;
            if (!botao)
                botao = alvo->button(QMessageBox::Ok);
            if (!botao)
                botao = alvo->button(QMessageBox::No);
            if (botao)
                botao->click();
        });
    }

    void olharPrincipal()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("formInicial") || !w->isVisible())
                continue;
            const auto visivel = [w](const char* nome) {
                const QWidget* filho = w->findChild<QWidget*>(QLatin1String(nome));
                return filho && filho->isVisibleTo(w) ? QStringLiteral("1") : QStringLiteral("0");
            };
            const QStringList estado{QStringLiteral("principal"), w->isMaximized() ? QStringLiteral("1") : QStringLiteral("0"),
                                     visivel("formPrincipal_MENU_BOTOES"), visivel("panelAvisos")};
            if (estado != m_ultimo) {
                m_ultimo = estado;
                relatar(estado);
            }
        }
    }

    QTimer m_olhar;
    const bool m_sairLogado = qEnvironmentVariableIsSet("VELORA_CONDUTOR_SAIR_LOGADO");
    QStringList m_ultimo;
    QString m_resposta;
};

}  // namespace

class CondutorPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "condutor.json")
public:
    QObject* create(const QString&, const QString&) override { return new Condutor; }
};

#include "CondutorTeste.moc"
