/*
 * Builds a dialog that, once it is first shown, sends one GET request to the update page and shows
 * the server's reply text in a label. The query carries the program's name, its version and the
 * installed release date. The network manager's finished signal routes every reply to
 * respostaRecebida. The destructor disconnects that signal and aborts a pending request, so a
 * reply that arrives late never writes to a label that is gone.
 */
#include "TformModuloAtualizoes.h"

#include "Globais.h"
#include "InputStyle.h"
#include "Programa.h"
#include "ProgramVersion.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

const QString Falha = QStringLiteral("Não foi possível verificar atualizações agora. Tente mais tarde.");
// Passed to setTransferTimeout: when no data moves for 10 000 ms the request is aborted, the reply
// ends with an error, and Falha is shown.
constexpr int LimiteMs = 10000;

}  // namespace

TformModuloAtualizoes::TformModuloAtualizoes(QWidget* parent, QString dataAntiga)
    : PrimeiraExibicao(parent), data_antiga(std::move(dataAntiga)), m_rede(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("formModuloAtualizoes"));
    setWindowTitle(QStringLiteral(".:: Verificar Atualizações ::."));
    lb_resposta = new QLabel(QStringLiteral("Verificando atualizações, aguarde..."), this);
    lb_resposta->setObjectName(QStringLiteral("lb_resposta"));
    lb_resposta->setWordWrap(true);
    lb_resposta->setTextFormat(Qt::PlainText);
    lb_resposta->setMinimumHeight(80);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("bntFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(lb_resposta, 1);
    corpo->addWidget(fechar, 0, Qt::AlignRight);
    connect(m_rede, &QNetworkAccessManager::finished, this, &TformModuloAtualizoes::respostaRecebida);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    setMinimumWidth(440);
}

TformModuloAtualizoes::~TformModuloAtualizoes()
{
    // A window closed before the answer shows nothing more.
    disconnect(m_rede, nullptr, this, nullptr);
    if (m_resposta)
        m_resposta->abort();
}

QString TformModuloAtualizoes::enderecoConsulta() const
{
    QUrl endereco((enderecoBase.isEmpty() ? QStringLiteral("https://") + Programa::enderecoWeb() : enderecoBase)
                  + QStringLiteral("/softwares/verificar_atualizacao.php"));
    // funcaoVersaoExe is called here, and called again only when its first result is not empty;
    // when it returns nothing, Globais::VersaoPrograma is sent instead.
    const QString versao = funcaoVersaoExe().isEmpty() ? Globais::VersaoPrograma : funcaoVersaoExe();
    QUrlQuery consulta;
    // Each value is percent-encoded before it is added, so characters such as & or = inside a name
    // or version cannot split the query into extra items.
    for (const auto& [chave, valor] : {std::pair{QStringLiteral("nome"), Globais::NomePrograma},
                                       std::pair{QStringLiteral("versao"), versao},
                                       std::pair{QStringLiteral("data_antiga"), data_antiga}})
        consulta.addQueryItem(chave, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    endereco.setQuery(consulta);
    return endereco.toString(QUrl::FullyEncoded);
}

void TformModuloAtualizoes::aoMostrar()
{
    verificar();
}

void TformModuloAtualizoes::verificar()
{
    QNetworkRequest pedido{QUrl(enderecoConsulta())};
    pedido.setTransferTimeout(LimiteMs);
    m_resposta = m_rede->get(pedido);
}

void TformModuloAtualizoes::respostaRecebida(QNetworkReply* resposta)
{
    // deleteLater rather than delete, because this runs inside the manager's finished signal; the
    // QPointer m_resposta becomes null once the reply is freed.
    resposta->deleteLater();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString texto = QString::fromUtf8(resposta->readAll()).trimmed();
    // Three cases fail: a network error (a timeout included), an HTTP status of 400 or more, or an
    // empty trimmed body. A missing status attribute gives 0 and passes the status test, and a 404
    // with a body still fails.
    if (resposta->error() != QNetworkReply::NoError || status >= 400 || texto.isEmpty()) {
        lb_resposta->setText(Falha);
        return;
    }
    // The label was set to plain text, so the server's answer is shown literally and never read as
    // markup.
    lb_resposta->setText(texto);
}
