#include "PainelPrimeirosPassos.h"

#include "Acao.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "funcaoConfiguracoes.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const QString chaveDispensada = QStringLiteral("formPrincipal_PRIMEIROS_PASSOS");

struct DescricaoPasso {
    const char* nome;
    const char* titulo;
    const char* dica;
};

// In the order a salon needs them: the company on documents, the slots of the agenda, who
// attends, what is sold (with the professional's commission), and the day's cash.
constexpr DescricaoPasso passos[] = {
    {"btnPassoEmpresa", "Dados da empresa", "Nome, documento, telefone e endereço que saem nos recibos e relatórios."},
    {"btnPassoHorarios", "Horários de atendimento", "Abertura, fechamento e intervalo dos horários da agenda."},
    {"btnPassoProfissionais", "Profissionais", "Quem atende no salão; cada um entra no programa com a sua senha."},
    {"btnPassoServicos", "Serviços e comissões", "Os serviços com o preço e a comissão (%) do profissional."},
    {"btnPassoCaixa", "Abrir o caixa", "Sem o caixa aberto a agenda e os atendimentos não podem ser usados."},
};

}  // namespace

bool PainelPrimeirosPassos::Situacao::todos() const
{
    for (bool f : feito)
        if (!f)
            return false;
    return true;
}

QStringList PainelPrimeirosPassos::colunas()
{
    // FIRST 1 stops at the first row instead of counting big tables.
    return {QStringLiteral("(SELECT FIRST 1 1 FROM EMPRESA)"), QStringLiteral("(SELECT FIRST 1 1 FROM HORARIOS_CONFIG)"),
            QStringLiteral("(SELECT FIRST 1 1 FROM FUNCIONARIOS WHERE FUN_CODIGO <> 1)"),
            QStringLiteral("(SELECT FIRST 1 1 FROM SERVICOS)"), QStringLiteral("(SELECT FIRST 1 1 FROM CAIXA_CONTROLE)")};
}

PainelPrimeirosPassos::Situacao PainelPrimeirosPassos::situacao(const QVariantList& valores)
{
    Situacao situacao;
    for (int i = 0; i < QuantidadeDePassos && i < valores.size(); ++i)
        situacao.feito[i] = !valores.at(i).isNull();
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
    if (consulta.next())
        for (int i = 0; i < QuantidadeDePassos; ++i)
            valores << consulta.value(i);
    return situacao(valores);
}

bool PainelPrimeirosPassos::dispensada()
{
    return funcaoPegaConfig(chaveDispensada) == QLatin1String("false");
}

PainelPrimeirosPassos::PainelPrimeirosPassos(std::function<void(Passo)> abrir, QWidget* parent)
    : QFrame(parent), m_abrir(std::move(abrir))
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
    for (int i = 0; i < QuantidadeDePassos; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(passos[i].nome));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        QFont fonte = b->font();
        fonte.setPointSize(10);  // as the counters below
        b->setFont(fonte);
        b->setToolTip(QString::fromUtf8(passos[i].dica));
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (m_abrir)
                m_abrir(Passo(i));
            Acao::executar([this] { atualizar(); });
            emit mudou();
        });
        pilha->addWidget(b);
        m_botoes[i] = b;
    }
    btnDispensarPassos = new QPushButton(QStringLiteral("Ocultar os primeiros passos"), this);
    btnDispensarPassos->setObjectName(QStringLiteral("btnDispensarPassos"));
    btnDispensarPassos->setFlat(true);
    btnDispensarPassos->setCursor(Qt::PointingHandCursor);
    btnDispensarPassos->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px; color: gray;"));
    connect(btnDispensarPassos, &QPushButton::clicked, this, [this] {
        Acao::executar([] { funcaoAtualizaConfig(QStringLiteral("false"), chaveDispensada); });
        hide();
        emit mudou();
    });
    pilha->addWidget(btnDispensarPassos);
    mostrar(Situacao{});
    hide();
}

void PainelPrimeirosPassos::mostrar(const Situacao& situacao)
{
    for (int i = 0; i < QuantidadeDePassos; ++i) {
        const bool feito = situacao.feito[i];
        QPushButton* b = m_botoes[i];
        b->setText((feito ? QStringLiteral("✔ ") : QStringLiteral("○ ")) + QString::fromUtf8(passos[i].titulo));
        b->setAccessibleDescription(feito ? QStringLiteral("feito") : QStringLiteral("a fazer"));
        b->setProperty("feito", feito);
        // Done steps in green; the ones still to do in bold.
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px; ")
                         + (feito ? QStringLiteral("color: #008000;") : QStringLiteral("font-weight: bold;")));
    }
}

void PainelPrimeirosPassos::atualizar()
{
    atualizar(consultar());
}

void PainelPrimeirosPassos::atualizar(const Situacao& situacao)
{
    mostrar(situacao);
    setVisible(!situacao.todos() && !dispensada());
}
