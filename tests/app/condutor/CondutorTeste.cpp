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
//
// VELORA_CONDUTOR_ROTEIRO names a file of steps the driver then takes in order, one a line,
// tab-separated, as a receptionist would: "janela <objectName>" waits for that window to show
// and works in it from then on; "visivel <objectName>" waits for any widget of that name to
// show (the main window's button column once logged in); "acionar <objectName>" triggers the
// menu item; "clicar <objectName>" clicks the button of the window; "digitar <objectName>
// <text>" types the text key by key into that box; "fechada <objectName>" waits until no window
// of that name shows; "esperar <file>" waits for the file to exist (the test's cue);
// "relatar <text>" writes the report line "passo <pid> <text>".

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QKeyEvent>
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

// The steps of VELORA_CONDUTOR_ROTEIRO, taken by a timer: a click or a menu item that opens a
// modal window is queued, so the steps go on inside the window's own event loop.
class Roteiro : public QObject {
public:
    Roteiro()
    {
        QFile f(qEnvironmentVariable("VELORA_CONDUTOR_ROTEIRO"));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            for (const QByteArray& linha : f.readAll().split('\n'))
                if (!linha.trimmed().isEmpty())
                    m_passos << QString::fromUtf8(linha).split(QLatin1Char('\t'));
        connect(&m_timer, &QTimer::timeout, this, &Roteiro::avancar);
        m_timer.start(50);
    }

private:
    static QWidget* janelaVisivel(const QString& nome)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nome && w->isVisible())
                return w;
        return nullptr;
    }

    // Takes the steps that can be taken now; false stops at one that waits.
    bool passo(const QStringList& p)
    {
        const QString tipo = p.value(0);
        if (tipo == QLatin1String("janela")) {
            m_janela = janelaVisivel(p.value(1));
            return m_janela != nullptr;
        }
        if (tipo == QLatin1String("visivel")) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const QWidget* alvo = w->objectName() == p.value(1) ? w : w->findChild<QWidget*>(p.value(1));
                if (alvo && alvo->isVisible())
                    return true;
            }
            return false;
        }
        if (tipo == QLatin1String("fechada"))
            return janelaVisivel(p.value(1)) == nullptr;
        if (tipo == QLatin1String("esperar"))
            return QFile::exists(p.value(1));
        if (tipo == QLatin1String("relatar")) {
            relatar({QStringLiteral("passo"), p.value(1)});
            return true;
        }
        if (tipo == QLatin1String("acionar")) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* acao = w->findChild<QAction*>(p.value(1))) {
                    QTimer::singleShot(0, acao, &QAction::trigger);
                    return true;
                }
            return false;
        }
        QWidget* controle = m_janela ? m_janela->findChild<QWidget*>(p.value(1)) : nullptr;
        if (!controle || !controle->isVisible() || !controle->isEnabled())
            return false;
        if (tipo == QLatin1String("clicar")) {
            if (auto* botao = qobject_cast<QAbstractButton*>(controle))
                QTimer::singleShot(0, botao, &QAbstractButton::click);
            return true;
        }
        if (tipo == QLatin1String("digitar")) {
            controle->setFocus(Qt::TabFocusReason);
            for (const QChar c : p.value(2)) {
                // Qt's key codes of the ASCII keys are their upper-case codes.
                const int tecla = c.unicode() < 128 ? c.toUpper().unicode() : 0;
                QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
                QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
                QApplication::sendEvent(controle, &aperta);
                QApplication::sendEvent(controle, &solta);
            }
            return true;
        }
        return true;
    }

    void avancar()
    {
        while (m_proximo < m_passos.size() && passo(m_passos.at(m_proximo)))
            ++m_proximo;
    }

    QList<QStringList> m_passos;
    int m_proximo = 0;
    QPointer<QWidget> m_janela;
    QTimer m_timer;
};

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
        if (qEnvironmentVariableIsSet("VELORA_CONDUTOR_ROTEIRO"))
            (new Roteiro)->setParent(this);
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
