/*
 * Helpers shared by the cash windows: window-wide shortcuts that run through Acao, a warning box,
 * buttons added to a bar, and reopening a dataset with a new select.
 */
#include "JanelaCaixa.h"

#include "Acao.h"
#include "Dataset.h"
#include "LinhaBotoes.h"
#include "MessageService.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>

void JanelaCaixa::adicionarTecla(int tecla, std::function<void()> acao)
{
    auto* atalho = new QShortcut(QKeySequence(tecla), this);
    // WindowShortcut fires anywhere in this window, whatever child holds the focus.
    atalho->setContext(Qt::WindowShortcut);
    connect(atalho, &QShortcut::activated, this, [acao = std::move(acao)] { Acao::executar(acao); });
}

void JanelaCaixa::avisar(const QString& texto)
{
    MessageService::show(QStringLiteral("Mensagem"), texto, QMessageBox::Warning);
}

QPushButton* JanelaCaixa::botao(QBoxLayout* barra, const char* nome, const QString& texto)
{
    QPushButton* b = novoBotao(QLatin1String(nome), texto, this);
    barra->addWidget(b);
    return b;
}

void reabrirConsulta(Dataset& dados, const QString& sql, const QVariantMap& parametros)
{
    // The dataset is closed before the new SQL is set; old parameters are cleared so none carry
    // over from the previous query, and open applies the new ones.
    dados.close();
    dados.setSql(sql);
    dados.clearParams();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        dados.setParam(it.key(), it.value());
    dados.open();
}
