/*
 * Gathers the pieces the finance windows share: which shared TformBanco datasets serve the
 * receiving or paying side, a window's own datasets, styled widgets, check boxes whose state is
 * kept in the settings table, Enter handling, message boxes, money text and tables. Every dataset
 * choice goes through banco(), so a call made before formBanco exists throws std::logic_error.
 * ligarOpcao and aplicarOpcaoSalva work as a pair through the check box's "aplicandoConfig"
 * property, and FiltroDinheiro is a money box's focus filter layered over the key filter of
 * FiltroTeclasValor.
 */
#include "ComponentesContas.h"

#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "FiltroTeclasValor.h"
#include "LeituraNomes.h"
#include "InputStyle.h"
#include "LancamentosCaixa.h"
#include "LadoConta.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "TformBanco.h"
#include "funcaoConfiguracoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace ComponentesContas {

namespace {
TformBanco& banco()
{
    if (!formBanco)
        throw std::logic_error("formBanco ainda não foi criado");
    return *formBanco;
}
}  // namespace

Dataset* contas(const LadoConta& lado)
{
    // The receiving side (entrada) uses qReceber, qClientes and qTempReceber; every other side
    // uses the paying datasets.
    return lado.entrada() ? banco().qReceber : banco().qPagar;
}

Dataset* contrapartes(const LadoConta& lado)
{
    return lado.entrada() ? banco().qClientes : banco().qFornecedores;
}

Dataset* parcelasPlanejadas(const LadoConta& lado)
{
    return lado.entrada() ? banco().qTempReceber : banco().qTempPagar;
}

DadosConta dadosOuCompartilhados(const LadoConta& lado, DadosConta dados)
{
    // Only the members left null are filled, so a window may bring its own accounts and still
    // share the counterparts, or the reverse.
    if (!dados.contas)
        dados.contas = contas(lado);
    if (!dados.contrapartes)
        dados.contrapartes = contrapartes(lado);
    return dados;
}

DadosConta novosDados(const LadoConta& lado, QObject* dono)
{
    const LadoConta::Contraparte& c = lado.contraparte;
    DadosConta d;
    // Both new datasets are parented to dono; the accounts dataset is built on these counterparts,
    // and on the receiving side also on the shared qFuncionarios.
    d.contrapartes = DefinicaoDataset::novo(c.nomeDataset, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(c.tabela, c.codigo), dono);
    d.contas = lado.entrada() ? DefinicaoDataset::receber(dono, d.contrapartes, banco().qFuncionarios)
                              : DefinicaoDataset::pagar(dono, d.contrapartes);
    return d;
}

void abrirContrapartes(const LadoConta& lado, Dataset& cps)
{
    const LadoConta::Contraparte& c = lado.contraparte;
    LeituraNomes::abrir(cps, LeituraNomes::Lista{c.tabela, {c.codigo, c.nome}, c.nome});
}

QGroupBox* grupo(const QString& titulo, QWidget* pai)
{
    return new QGroupBox(titulo, pai);
}

QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai)
{
    return novoBotao(nome, texto, pai);
}

QLabel* legenda(const QString& texto, const QColor& cor, QWidget* pai)
{
    auto* caixa = new QLabel(texto, pai);
    caixa->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid gray; padding: 2px; }")
                             .arg(cor.name()));
    return caixa;
}

void aparenciaEditavel(QWidget* caixa, bool editavel)
{
    // A style sheet, so the input colours of the window leave the button-face look alone.
    caixa->setStyleSheet(editavel ? QString() : QStringLiteral("background-color: palette(button);"));
    // ClickFocus keeps a read-only box reachable by mouse but out of the Tab order.
    caixa->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::ClickFocus);
}

void ligarOpcao(QCheckBox* check, QWidget* caixa, const QString& chave, std::function<void(bool)> aoMudar)
{
    check->setFocusPolicy(Qt::NoFocus);
    const auto aplicar = [check, caixa, aoMudar](bool marcada) {
        aparenciaEditavel(caixa, marcada);
        if (aoMudar)
            aoMudar(marcada);
    };
    // clicked comes only from the user, so only a user's click writes "true" or "false" to the
    // settings.
    QObject::connect(check, &QCheckBox::clicked, check, [check, chave, aplicar](bool marcada) {
        funcaoAtualizaConfig(marcada ? QStringLiteral("true") : QStringLiteral("false"), chave);
        aplicar(marcada);
    });
    // toggled also fires on setChecked; it applies the look and aoMudar only while
    // aplicarOpcaoSalva has set aplicandoConfig, so other programmatic changes do nothing here and
    // nothing is written back.
    QObject::connect(check, &QCheckBox::toggled, check, [check, aplicar](bool marcada) {
        if (check->property("aplicandoConfig").toBool())
            aplicar(marcada);
    });
}

void aplicarOpcaoSalva(QCheckBox* check, const QString& chave)
{
    // Only "false" unticks: an empty value, as for a key read the first time, or "true" leaves the
    // box as it is.
    if (funcaoPegaConfig(chave) != QLatin1String("false"))
        return;
    // If the box is already unticked, setChecked emits no toggled and nothing is applied.
    check->setProperty("aplicandoConfig", true);
    check->setChecked(false);
    check->setProperty("aplicandoConfig", false);
}

void aplicarOpcoesSalvas(const QString& prefixo, std::initializer_list<QCheckBox*> checks)
{
    for (QCheckBox* check : checks)
        if (check)
            aplicarOpcaoSalva(check, prefixo + check->objectName());
}

namespace {
// Enter moves to the next control; with `seVazio`, an empty box first takes that text.
class EnterAvanca : public QObject {
public:
    explicit EnterAvanca(QObject* pai, const QString& seVazio = {}) : QObject(pai), m_seVazio(seVazio) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // The empty box is filled before focus leaves it.
                if (!m_seVazio.isEmpty())
                    preencherVazio(objeto);
                // Both installers below attach this filter to widgets only.
                auto* memo = static_cast<QWidget*>(objeto);
                QWidget* proximo = memo->nextInFocusChain();
                // Walks the focus chain to the next control reachable by Tab that is enabled,
                // visible and not behind a focus proxy; if none is found the loop comes back to
                // the box itself and focus stays there.
                while (proximo != memo
                       && !((proximo->focusPolicy() & Qt::TabFocus) && !proximo->focusProxy() && proximo->isEnabled()
                            && proximo->isVisible()))
                    proximo = proximo->nextInFocusChain();
                proximo->setFocus(Qt::TabFocusReason);
                // Returning true swallows the Enter, so a memo inserts no line break.
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void preencherVazio(QObject* objeto) const
    {
        if (auto* combo = qobject_cast<QComboBox*>(objeto)) {
            if (combo->currentText().trimmed().isEmpty())
                combo->setEditText(m_seVazio);
        } else if (auto* linha = qobject_cast<QLineEdit*>(objeto)) {
            if (linha->text().trimmed().isEmpty())
                linha->setText(m_seVazio);
        }
    }

    QString m_seVazio;
};
}  // namespace

void enterAvanca(QPlainTextEdit* memo)
{
    memo->installEventFilter(new EnterAvanca(memo));
}

void enterPreenche(QWidget* caixa, const QString& seVazio)
{
    InputStyle::manterEnter(caixa);
    caixa->installEventFilter(new EnterAvanca(caixa, seVazio));
}

void mensagem(const QString& texto, QMessageBox::Icon icone, const QString& titulo)
{
    MessageService::show(titulo, texto, icone);
}

bool pergunta(const QString& texto, const QString& titulo)
{
    return MessageService::show(titulo, texto, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString textoValor(Dinheiro valor)
{
    // Drops the first three characters of Dinheiro::texto().
    return valor.texto().mid(3);
}

QString textoMilhar(Dinheiro valor)
{
    return QStringLiteral("R$ ") + valor.textoMilhares();
}

QStringList contasUsadas(const LadoConta& lado)
{
    QStringList contas;
    // Any error ends the read and returns the accounts gathered so far, possibly none.
    try {
        // The shared qExecuta is closed and its parameters cleared first, since other code leaves
        // its own query in it; it is closed again after reading.
        Dataset& q = *banco().qExecuta;
        q.close();
        q.clearParams();
        q.setSql(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(lado.coluna("CONTA"), lado.tabela));
        q.open();
        for (q.first(); !q.eof(); q.next())
            contas << q.text(lado.coluna("CONTA"));
        q.close();
    } catch (const std::exception&) {
    }
    return contas;
}

QStringList formasPagamento(bool comPix)
{
    QStringList formas = LancamentosCaixa::formasPagamento();
    if (!comPix)
        formas.removeAll(QStringLiteral("PIX"));
    return formas;
}

void pintarSelecao(QTableView* grade)
{
    QPalette p = grade->palette();
    // Setting both the Active and Inactive groups keeps the same selection colours after the grid
    // loses focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, QColor(0x00, 0x80, 0xFF));
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    grade->setPalette(p);
}

QTableWidget* grade(const char* nome, const QStringList& titulos, QWidget* pai)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(false);
    // Every title reads whole before any row comes.
    for (int c = 0; c < g->columnCount(); ++c)
        g->setColumnWidth(c, qMax(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)));
    return g;
}

}  // namespace ComponentesContas

// The filter is parented to the box, so it is deleted with it; FiltroTeclasValor handles the keys
// and this object handles focus.
FiltroDinheiro::FiltroDinheiro(QLineEdit* caixa, bool comPrefixo)
    : QObject(caixa), m_caixa(caixa), m_comPrefixo(comPrefixo)
{
    FiltroTeclasValor::instalar(caixa, FiltroTeclasValor::Modo::ComSinal, FiltroTeclasValor::Ponto::Aceito);
    caixa->installEventFilter(this);
}

Dinheiro FiltroDinheiro::valor(const QLineEdit* caixa, const QString& rotulo)
{
    return FiltroTeclasValor::valor(caixa, rotulo);
}

bool FiltroDinheiro::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only events of its own box are handled here.
    if (objeto != m_caixa)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn: {
        if (m_comPrefixo)
            m_caixa->setText(m_caixa->text().remove(QStringLiteral("R$ ")));
        // Select-all runs from the event loop, after the focus event and any click that caused it
        // are processed, so they do not undo the selection.
        QTimer::singleShot(0, m_caixa, [c = m_caixa] { c->selectAll(); });
        break;
    }
    case QEvent::FocusOut: {
        try {
            const Dinheiro d = valor(m_caixa, QString());
            const QString texto = ComponentesContas::textoValor(d);
            m_caixa->setText(m_comPrefixo ? QStringLiteral("R$ ") + texto : texto);
        } catch (const std::exception&) {
            // Kept as typed; the key filter marks the box.
        }
        break;
    }
    default:
        break;
    }
    // The base returns false, so focus events still reach the box.
    return QObject::eventFilter(objeto, evento);
}
