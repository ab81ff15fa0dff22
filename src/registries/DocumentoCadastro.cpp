/*
 * Checks and formats the document number box (CPF, or CPF or CNPJ) of a registry editor tied to a
 * LinhaCadastro. ligar wires the box, its label and rule. entrada strips punctuation; saida checks
 * the number, formats it, marks the label and flags a duplicate. verificar and prepararGravacao
 * guard a save: they re-check the stored value, write back digits only and, when duplicates are
 * controlled, stop with SilentAbort. The duplicate search goes through formBanco's qExecuta3 and
 * the row's outraLinhaCom.
 */
#include "DocumentoCadastro.h"

#include "Acao.h"
#include "CaixasCadastro.h"
#include "Dataset.h"
#include "FuncoesTexto.h"
#include "LinhaCadastro.h"
#include "MessageService.h"
#include "PadroesCadastro.h"
#include "TformBanco.h"
#include "funcaoCNPJCPF.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DocumentoCadastro::DocumentoCadastro(LinhaCadastro& linha, const QString& tituloMensagem)
    : m_linha(linha), m_titulo(tituloMensagem)
{
}

void DocumentoCadastro::ligar(QWidget* janela, QLineEdit* caixa, QLabel* rotulo, bool controlarDuplicidade, Regra regra)
{
    m_caixa = caixa;
    m_rotulo = rotulo;
    m_controlarDuplicidade = controlarDuplicidade;
    m_regra = regra;
    // A CNPJ shown with its punctuation fits.
    caixa->setMinimumWidth(caixa->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    if (controlarDuplicidade) {
        // The hidden button, reachable by its object name, runs the duplicate check under
        // Acao::executar when clicked.
        auto* botao = new QPushButton(janela);
        botao->setObjectName(QStringLiteral("btnVerificarDuplicidade"));
        botao->setVisible(false);
        QObject::connect(botao, &QPushButton::clicked, botao,
                         [this] { Acao::executar([this] { verificarDuplicidade(); }); });
    }
}

void DocumentoCadastro::aviso(const QString& texto) const
{
    MessageService::show(m_titulo, texto, QMessageBox::Warning);
}

void DocumentoCadastro::entrada()
{
    // Only the CPF-or-CNPJ rule strips, so the user edits bare digits; the SoCpf box keeps its
    // mask's punctuation.
    if (m_regra == Regra::CpfOuCnpj)
        m_caixa->setText(funcaoSoNumeros(m_caixa->text()));
}

void DocumentoCadastro::marcar(const QString& texto, const QColor& cor)
{
    // Without a label there is nothing to mark.
    if (!m_rotulo)
        return;
    m_rotulo->setText(texto);
    QPalette paleta = m_rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    m_rotulo->setPalette(paleta);
}

void DocumentoCadastro::limparMarca()
{
    marcar(QString(), Qt::darkGreen);
}

// An empty aviso means acceptable; selecionar is true only for the wrong-length message, so the
// whole text gets selected. Under SoCpf, anything other than eleven digits passes here.
DocumentoCadastro::Problema DocumentoCadastro::problema(const QString& texto) const
{
    if (m_regra == Regra::SoCpf) {
        // The box's mask keeps the punctuation; eleven digits must make a valid CPF.
        const QString digitos = funcaoSoNumeros(texto);
        if (digitos.size() == 11 && !funcaoCNPJCPF::validarCPF(digitos))
            return {QStringLiteral("CPF inválido. Favor verificar..."), false};
        return {};
    }
    if (texto.size() == 11 || texto.size() == 14) {
        const bool cnpj = texto.size() == 14;
        // The checks take digits only; any other character makes the number invalid.
        const bool soDigitos = funcaoSoNumeros(texto) == texto;
        if (soDigitos && (cnpj ? funcaoCNPJCPF::validarCNPJ(texto) : funcaoCNPJCPF::validarCPF(texto)))
            return {};
        return {(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF")) + QStringLiteral(" inválido. Favor verificar..."),
                false};
    }
    if (texto.isEmpty())
        return {};
    return {QStringLiteral("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
                           "Preencha todos os digitos usando apenas números ou deixe em branco!"),
            true};
}

void DocumentoCadastro::saida()
{
    const QString texto = m_caixa->text();
    const Problema p = problema(texto);
    // A refused number warns and takes the focus back; a valid non-empty one is shown formatted,
    // with the label naming its kind by its unformatted length.
    if (!p.aviso.isEmpty()) {
        aviso(p.aviso);
        CaixasCadastro::devolverFoco(m_caixa, p.selecionar);
    } else if (m_regra == Regra::CpfOuCnpj && !texto.isEmpty()) {
        m_caixa->setText(formatarCNPJCPF(texto));
        marcar(texto.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"), Qt::darkGreen);
    }
    if (!m_controlarDuplicidade)
        return;
    // The duplicate mark is tried even after a refused number, and any error leaves the label as
    // it was.
    try {
        if (duplicado())
            marcar(QStringLiteral("DUPLICADO."), Qt::red);
    } catch (...) {
        // Only a mark: the save enforces the rule.
    }
}

void DocumentoCadastro::verificar()
{
    // F5 or a click can come while the box still holds a refused number. When the exit has just
    // said so (the focus is back in the box), once is enough.
    const QString& campo = m_linha.tabela().campoDocumento;
    // No box, no document column, or a null value: nothing to check.
    if (!m_caixa || campo.isEmpty() || m_linha.dataset()->isNull(campo))
        return;
    const Problema p = problema(m_linha.dataset()->text(campo));
    if (p.aviso.isEmpty())
        return;
    // With the focus already in the box, saida has just warned, so only the abort remains.
    if (!m_caixa->hasFocus()) {
        aviso(p.aviso);
        CaixasCadastro::devolverFoco(m_caixa, p.selecionar);
    }
    throw SilentAbort{};
}

QString DocumentoCadastro::digitos() const
{
    const QString& campo = m_linha.tabela().campoDocumento;
    if (campo.isEmpty() || m_linha.dataset()->isNull(campo))
        return {};
    return funcaoSoNumeros(m_linha.dataset()->text(campo));
}

bool DocumentoCadastro::duplicado() const
{
    const QString documento = digitos();
    // An empty document or no database form never counts as a duplicate.
    if (documento.isEmpty() || !formBanco)
        return false;
    return m_linha.outraLinhaCom(*formBanco->qExecuta3, m_linha.tabela().campoDocumento, documento);
}

void DocumentoCadastro::prepararGravacao()
{
    const QString& campo = m_linha.tabela().campoDocumento;
    const QString numeros = digitos();
    // The column is written only when its stored text differs from its digits, i.e. when it still
    // holds punctuation.
    if (!campo.isEmpty() && !m_linha.dataset()->isNull(campo) && m_linha.dataset()->text(campo) != numeros)
        m_linha.gravarValor(campo, numeros);
    if (m_controlarDuplicidade)
        verificarDuplicidade();
}

void DocumentoCadastro::verificarDuplicidade()
{
    // When duplicates are allowed, no search is made at all.
    if (PadroesCadastro::aceitaDocumentoDuplicado())
        return;
    bool repetido = false;
    try {
        repetido = duplicado();
    } catch (...) {
        // A failed search also stops the save, but with no message.
        throw SilentAbort{};
    }
    if (!repetido)
        return;
    aviso(QStringLiteral("O CPF digitado já está cadastrado.\r\rVocê pode digitar outro CPF ou Cancelar o Cadastro!"));
    // Focus goes back without selecting the text, and the save is stopped.
    CaixasCadastro::devolverFoco(m_caixa);
    throw SilentAbort{};
}
