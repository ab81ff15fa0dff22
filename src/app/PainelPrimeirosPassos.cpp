/*
 * Shows a panel of the first setup steps and, once all of them are done, the day's next steps.
 * consultar reads every step's state in one SELECT built from colunas, situacao turns the values
 * into done flags, and mostrar draws them: each step gets a tick or a circle, or the list gives
 * way to the next-step buttons. A click runs the caller's callback, refreshes through
 * Acao::executar and emits mudou. The hide button stores the dismissal in the configuration, and
 * atualizar keeps the panel hidden from then on. colunas, passos and the Passo values share one
 * index order.
 */
#include "PainelPrimeirosPassos.h"

#include "Acao.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "SenhaFuncionario.h"
#include "SqlRunner.h"
#include "funcaoConfiguracoes.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Configuration key; the stored text "false" means the panel was dismissed.
const QString chaveDaDispensa = QStringLiteral("formPrincipal_PRIMEIROS_PASSOS");

struct DescricaoPasso {
    const char* nome;
    const char* titulo;
    const char* dica;
};

// In the order a salon needs them: a password of its own for the program that opened without
// one, the company on documents, the slots of the agenda, who attends, what is sold (with the
// professional's commission), and the day's cash.
constexpr DescricaoPasso passos[] = {
    {"btnPassoSenha", "Defina a sua senha",
     "Até lá, qualquer pessoa neste computador entra no programa com acesso total (o e-mail serve para recuperá-la)."},
    {"btnPassoEmpresa", "Dados da empresa", "Nome, documento, telefone e endereço que saem nos recibos e relatórios."},
    {"btnPassoHorarios", "Horários de atendimento", "Abertura, fechamento e intervalo dos horários da agenda."},
    {"btnPassoProfissionais", "Profissionais", "Quem atende no salão; cada um entra no programa com a sua senha."},
    {"btnPassoServicos", "Serviços e comissões", "Os serviços com o preço e a comissão (%) do profissional."},
    {"btnPassoCaixa", "Abrir o caixa", "Sem o caixa aberto a agenda e os atendimentos não podem ser usados."},
};

// Once set up, the day: book, attend and take the payment, close the cash; and where to read how.
constexpr DescricaoPasso seguintes[] = {
    {"btnSeguinteAgendar", "Agende os clientes na Agenda", "Um horário por cliente e profissional."},
    {"btnSeguinteAtender", "Atenda e receba no Atendimento",
     "Quando a cliente chega: os serviços, os produtos e o pagamento."},
    {"btnSeguinteFecharCaixa", "Feche o caixa no fim do dia", "Controle do Caixa: confira o saldo e feche."},
    {"btnSeguinteAjuda", "Ajuda: o dia a dia passo a passo", "O índice da ajuda do programa."},
};

// Whether the built-in employee left its factory password. The hash is slow on purpose: the
// answer is kept for the stored value it was worked out from.
bool senhaDefinida(const QVariant& armazenada)
{
    // A null value, meaning no row or a null column, counts as no password set.
    if (armazenada.isNull())
        return false;
    const QString fabrica = SenhaPadraoFuncionario();
    // With no factory password to compare against, any stored value counts as set.
    if (fabrica.isEmpty())
        return true;
    // The last stored text and its answer are kept, so the slow check runs again only when the
    // text changes. A null QString compares equal to an empty one, so the isNull test forces the
    // first call to check even an empty text.
    static QString conferida;
    static bool definida = false;
    const QString texto = armazenada.toString();
    if (texto != conferida || conferida.isNull()) {
        // The password counts as set when the stored value does not match the factory password.
        definida = !funcaoSenhaConfere(fabrica, texto);
        conferida = texto;
    }
    return definida;
}

}  // namespace

bool PainelPrimeirosPassos::Situacao::todos() const
{
    // True only when every step is done, so a default Situacao with nothing done gives false.
    for (bool f : feito)
        if (!f)
            return false;
    return true;
}

// Each column is non-null when its step is done: the first gives employee 1's stored password, and
// the others give 1 when a matching row exists, or null otherwise.
QStringList PainelPrimeirosPassos::colunas()
{
    // FIRST 1 stops at the first row instead of counting big tables.
    return {QStringLiteral("(SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = 1)"),
            QStringLiteral("(SELECT FIRST 1 1 FROM EMPRESA)"), QStringLiteral("(SELECT FIRST 1 1 FROM HORARIOS_CONFIG)"),
            QStringLiteral("(SELECT FIRST 1 1 FROM FUNCIONARIOS WHERE FUN_CODIGO <> 1)"),
            QStringLiteral("(SELECT FIRST 1 1 FROM SERVICOS)"), QStringLiteral("(SELECT FIRST 1 1 FROM CAIXA_CONTROLE)")};
}

PainelPrimeirosPassos::Situacao PainelPrimeirosPassos::situacao(const QVariantList& valores)
{
    Situacao situacao;
    // Steps beyond the end of valores keep their default flags. Only the password step needs the
    // slow check; the others are done when their value is not null.
    for (int i = 0; i < QuantidadeDePassos && i < valores.size(); ++i)
        situacao.feito[i] = i == Senha ? senhaDefinida(valores.at(i)) : !valores.at(i).isNull();
    // The cash opened at start-up counts even before its period row is read again.
    situacao.feito[Caixa] = situacao.feito[Caixa] || Globais::CaixaAberto;
    return situacao;
}

PainelPrimeirosPassos::Situacao PainelPrimeirosPassos::consultar()
{
    // One round trip.
    QSqlQuery consulta = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco, false),
                                            QStringLiteral("SELECT ") + colunas().join(QStringLiteral(", "))
                                                + QStringLiteral(" FROM RDB$DATABASE"),
                                            {});
    SqlRunner::exec(consulta);
    QVariantList valores;
    // When no row comes back, valores stays empty, and only the cash step can count as done,
    // through Globais::CaixaAberto.
    if (consulta.next())
        for (int i = 0; i < QuantidadeDePassos; ++i)
            valores << consulta.value(i);
    return situacao(valores);
}

QString PainelPrimeirosPassos::chaveDispensada()
{
    return chaveDaDispensa;
}

bool PainelPrimeirosPassos::dispensada()
{
    // Only the exact text "false" hides the panel; any other value or a missing key leaves it
    // shown.
    return funcaoPegaConfig(chaveDaDispensa) == QLatin1String("false");
}

PainelPrimeirosPassos::PainelPrimeirosPassos(std::function<void(Passo)> abrir, std::function<void(Seguinte)> seguir,
                                             QWidget* parent)
    : QFrame(parent), m_abrir(std::move(abrir)), m_seguir(std::move(seguir))
{
    setObjectName(QStringLiteral("painelPrimeirosPassos"));
    auto* pilha = new QVBoxLayout(this);
    pilha->setContentsMargins(0, 4, 0, 6);
    pilha->setSpacing(1);
    m_titulo = new QLabel(QStringLiteral("Primeiros passos"), this);
    m_titulo->setObjectName(QStringLiteral("lbPrimeirosPassos"));
    QFont titulo = m_titulo->font();
    titulo.setBold(true);
    titulo.setPointSize(10);
    m_titulo->setFont(titulo);
    pilha->addWidget(m_titulo);
    // Makes one flat button from a description. A click runs the button's action, refreshes the
    // panel through Acao::executar and then emits mudou.
    const auto botao = [this, pilha](const DescricaoPasso& d, std::function<void()> acao) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(d.nome));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        QFont fonte = b->font();
        fonte.setPointSize(10);  // as the counters below
        b->setFont(fonte);
        b->setToolTip(QString::fromUtf8(d.dica));
        connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao)] {
            acao();
            Acao::executar([this] { atualizar(); });
            emit mudou();
        });
        pilha->addWidget(b);
        return b;
    };
    // Button i is tied to passos[i] and Passo(i), so passos must follow the order of Passo.
    for (int i = 0; i < QuantidadeDePassos; ++i)
        m_botoes[i] = botao(passos[i], [this, i] {
            if (m_abrir)
                m_abrir(Passo(i));
        });
    for (int i = 0; i < QuantidadeDeSeguintes; ++i) {
        m_seguintes[i] = botao(seguintes[i], [this, i] {
            if (m_seguir)
                m_seguir(Seguinte(i));
        });
        // The next-step buttons get their text once, here; the step buttons get theirs in mostrar,
        // since it changes with their state.
        m_seguintes[i]->setText(QStringLiteral("→ ") + QString::fromUtf8(seguintes[i].titulo));
        m_seguintes[i]->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
    }
    // The help reads as a link.
    m_seguintes[Ajuda]->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px; color: #0645AD; "
                                                     "text-decoration: underline;"));
    btnDispensarPassos = new QPushButton(QStringLiteral("Ocultar os primeiros passos"), this);
    btnDispensarPassos->setObjectName(QStringLiteral("btnDispensarPassos"));
    btnDispensarPassos->setFlat(true);
    btnDispensarPassos->setCursor(Qt::PointingHandCursor);
    btnDispensarPassos->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px; color: gray;"));
    connect(btnDispensarPassos, &QPushButton::clicked, this, [this] {
        // The dismissal is stored and the panel hides at once. Later calls to atualizar keep it
        // hidden because dispensada now reads "false".
        Acao::executar([] { funcaoAtualizaConfig(QStringLiteral("false"), chaveDaDispensa); });
        hide();
        emit mudou();
    });
    pilha->addWidget(btnDispensarPassos);
    // Draws the state with nothing done, so every button has its text before the first refresh.
    // The panel stays hidden until atualizar decides.
    mostrar(Situacao{});
    hide();
}

void PainelPrimeirosPassos::mostrar(const Situacao& situacao)
{
    // When every step is done, the title changes, the step buttons hide and the next-step buttons
    // show; otherwise the reverse.
    const bool pronto = situacao.todos();
    m_titulo->setText(pronto ? QStringLiteral("Tudo pronto! E agora?") : QStringLiteral("Primeiros passos"));
    for (QPushButton* b : m_seguintes)
        b->setVisible(pronto);
    for (int i = 0; i < QuantidadeDePassos; ++i) {
        m_botoes[i]->setVisible(!pronto);
        const bool feito = situacao.feito[i];
        QPushButton* b = m_botoes[i];
        b->setText((feito ? QStringLiteral("✔ ") : QStringLiteral("○ ")) + QString::fromUtf8(passos[i].titulo));
        b->setAccessibleDescription(feito ? QStringLiteral("feito") : QStringLiteral("a fazer"));
        b->setProperty("feito", feito);
        // Done steps in green; the ones still to do in bold.
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px; ")
                         + (feito ? QStringLiteral("color: #008000;") : QStringLiteral("font-weight: bold;")));
    }
    // The notices panel measures this list at once: its size follows what is shown now.
    layout()->invalidate();
    updateGeometry();
}

PainelPrimeirosPassos::Situacao PainelPrimeirosPassos::atualizar()
{
    // Reads the state, draws it and returns it to the caller.
    const Situacao lida = consultar();
    atualizar(lida);
    return lida;
}

void PainelPrimeirosPassos::atualizar(const Situacao& situacao)
{
    mostrar(situacao);
    // Visibility follows the stored dismissal on each refresh, so a dismissed panel stays hidden.
    setVisible(!dispensada());
}
