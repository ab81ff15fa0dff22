/*
 * Drives the name and nickname boxes of a record editor over a LinhaCadastro. ligar stores the
 * widgets and hooks the "same name" check box, and lerMesmoNome restores that box's saved state.
 * saidaNome warns about a duplicate name and copies the name into the nickname while the box is
 * checked; entradaApelido fills an empty nickname from the name. Each toggle of the box saves its
 * state and sets the nickname's focus policy and colour. ligar must run first, because saidaNome
 * and entradaApelido use m_nome and m_apelido without checks.
 */
#include "NomeCadastro.h"

#include "CaixasCadastro.h"
#include "Dataset.h"
#include "InputStyle.h"
#include "LinhaCadastro.h"
#include "MessageService.h"
#include "PadroesCadastro.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

NomeCadastro::NomeCadastro(LinhaCadastro& linha, const QString& tituloMensagem) : m_linha(linha), m_titulo(tituloMensagem) {}

void NomeCadastro::ligar(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome)
{
    m_nome = nome;
    m_apelido = apelido;
    m_mesmoNome = mesmoNome;
    m_chaveMesmoNome = chaveMesmoNome;
    if (mesmoNome)
        QObject::connect(mesmoNome, &QCheckBox::toggled, mesmoNome, [this](bool marcado) { mesmoNomeAplicado(marcado); });
}

bool NomeCadastro::mesmoNomeMarcado() const
{
    return m_mesmoNome && m_mesmoNome->isChecked();
}

void NomeCadastro::lerMesmoNome()
{
    if (!m_mesmoNome || m_chaveMesmoNome.isEmpty())
        return;
    try {
        // Only "true" checks the box; any other value or a read error leaves it as it was.
        // Checking it fires toggled, which saves the value again and applies the focus policy and
        // colour.
        if (PadroesCadastro::ler(m_chaveMesmoNome) == QLatin1String("true"))
            m_mesmoNome->setChecked(true);
    } catch (...) {
    }
}

void NomeCadastro::saidaNome()
{
    const QString nome = m_nome->text();
    const TabelaCadastro& t = m_linha.tabela();
    // Only a row without a code, a new record, is checked for a duplicate; when one is found it
    // warns and returns without copying into the nickname.
    if (m_linha.dataset()->isNull(t.campoCodigo) && !nome.isEmpty()
        && m_linha.outraLinhaCom(*formBanco->qExecuta, t.campoNome, nome)) {
        MessageService::show(m_titulo, QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."),
                             QMessageBox::Warning);
        return;
    }
    if (!mesmoNomeMarcado())
        return;
    try {
        // The copy takes the dataset's stored name, not the box's text, and write errors are
        // ignored.
        m_linha.gravarValor(t.campoApelido, m_linha.dataset()->value(t.campoNome));
    } catch (...) {
    }
}

void NomeCadastro::entradaApelido()
{
    // Only an empty nickname is filled, so a typed one is kept.
    if (!m_apelido->text().isEmpty())
        return;
    const TabelaCadastro& t = m_linha.tabela();
    m_linha.gravarValor(t.campoApelido, funcaoApelidoDoNome(m_linha.dataset()->text(t.campoNome)));
    CaixasCadastro::selecionarTudo(m_apelido);
}

void NomeCadastro::mesmoNomeAplicado(bool marcado)
{
    try {
        PadroesCadastro::gravar(marcado ? QStringLiteral("true") : QStringLiteral("false"), m_chaveMesmoNome);
        if (m_apelido)
            m_apelido->setFocusPolicy(marcado ? Qt::ClickFocus : Qt::StrongFocus);
        pintarApelido();
    } catch (...) {
    }
}

void NomeCadastro::pintarApelido()
{
    // A focused nickname keeps its current colour.
    if (!m_apelido || m_apelido->hasFocus())
        return;
    const QColor cor = mesmoNomeMarcado() ? QApplication::palette().color(QPalette::Button) : InputStyle::corNormal();
    QPalette paleta = m_apelido->palette();
    // If the colour is already set, setPalette is not called.
    if (paleta.color(QPalette::Base) == cor)
        return;
    paleta.setColor(QPalette::Base, cor);
    m_apelido->setPalette(paleta);
}
