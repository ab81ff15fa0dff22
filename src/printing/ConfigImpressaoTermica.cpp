/*
 * Reads and writes the thermal printing settings of one document origin in the config.ini that
 * AppFolder resolves. Section names are a base name with the origin appended; the `auto` key is
 * the one value read from the bare base section, so every origin shares it. Numeric keys go
 * through lerNumero, which returns std::optional and leaves each caller to pick its own default or
 * range check. Colour and style are stored as plain numbers and converted by the static helpers,
 * so a file written on Windows reads the same.
 */
#include "ConfigImpressaoTermica.h"

#include "AppFolder.h"
#include "FuncoesTexto.h"
#include "IniFile.h"

namespace {

const QString secaoPadraoBase = QStringLiteral("ImpressoraTermicaPadrao");
const QString secaoFonteBase = QStringLiteral("ImpressoraTermicaFonte");

// No IniFile is kept between calls; each read and each write builds its own.
IniFile arquivoConfig()
{
    return IniFile(AppFolder::filePath(QStringLiteral("config.ini")));
}

// The charset is kept only so a file written on Windows keeps its value.
constexpr int charsetPadrao = 1;

}  // namespace

ConfigImpressaoTermica::ConfigImpressaoTermica(QString origem) : m_origem(std::move(origem)) {}

// With origem "3" the sections are ImpressoraTermicaPadrao3 and ImpressoraTermicaFonte3; an empty
// origin gives the bare base names.
QString ConfigImpressaoTermica::secaoPadrao() const { return secaoPadraoBase + m_origem; }
QString ConfigImpressaoTermica::secaoFonte() const { return secaoFonteBase + m_origem; }

QString ConfigImpressaoTermica::ler(const QString& secao, const QString& chave) const
{
    return arquivoConfig().readString(secao, chave);
}

std::optional<int> ConfigImpressaoTermica::lerNumero(const QString& secao, const QString& chave) const
{
    // Only the first digits that fit an int count; a longer run is as good as no number.
    bool ok = false;
    // A missing key gives no digits, which toInt refuses, so the result is nullopt rather than 0.
    const int valor = funcaoSoNumeros(ler(secao, chave)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

bool ConfigImpressaoTermica::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    IniFile ini = arquivoConfig();
    return ini.writeString(secao, chave, valor);
}

std::optional<int> ConfigImpressaoTermica::indiceImpressora() const
{
    return lerNumero(secaoPadrao(), QStringLiteral("PrinterIndex"));
}

void ConfigImpressaoTermica::gravarIndiceImpressora(int indice)
{
    gravar(secaoPadrao(), QStringLiteral("PrinterIndex"), QString::number(indice));
}

int ConfigImpressaoTermica::tamanhoColuna() const
{
    const std::optional<int> colunas = lerNumero(secaoPadrao(), QStringLiteral("TamanhoColuna"));
    // A number outside 20..99 is treated like a missing one: 10 gives 42, 48 stays 48, and no key
    // at all gives 42.
    return colunas && *colunas >= 20 && *colunas <= 99 ? *colunas : 42;
}

bool ConfigImpressaoTermica::gravarTamanhoColuna(int colunas)
{
    return gravar(secaoPadrao(), QStringLiteral("TamanhoColuna"), QString::number(colunas));
}

std::optional<int> ConfigImpressaoTermica::margens() const
{
    return lerNumero(secaoPadrao(), QStringLiteral("Margens"));
}

bool ConfigImpressaoTermica::gravarMargens(int indice)
{
    return gravar(secaoPadrao(), QStringLiteral("Margens"), QString::number(indice));
}

bool ConfigImpressaoTermica::impressaoAutomatica() const
{
    // Only the exact lower-case text counts, so "True" or "1" leave printing manual.
    return ler(secaoPadraoBase, QStringLiteral("auto")) == QLatin1String("true");
}

void ConfigImpressaoTermica::lerFonte(QFont& atual, QColor& corAtual) const
{
    const QString secao = secaoFonte();
    const QString nome = ler(secao, QStringLiteral("Name"));
    // Each value is applied only when present, so a section with only Size changes the size and
    // keeps the caller's family, colour and style.
    if (!nome.isEmpty())
        atual.setFamily(nome);
    // A size of 0 is skipped, since a point size must be positive.
    if (const auto tamanho = lerNumero(secao, QStringLiteral("Size")); tamanho && *tamanho > 0)
        atual.setPointSize(*tamanho);
    if (const auto cor = lerNumero(secao, QStringLiteral("Color")))
        corAtual = numeroParaCor(*cor);
    if (const auto estilo = lerNumero(secao, QStringLiteral("Style")))
        aplicarEstilo(atual, *estilo);
}

void ConfigImpressaoTermica::gravarFonte(const QFont& fonte, const QColor& cor)
{
    const QString secao = secaoFonte();
    // CharSet is read before anything is written so that a stored value survives the rewrite; it
    // falls back to 1 only when the key is absent.
    const QString charset = ler(secao, QStringLiteral("CharSet"));
    gravar(secao, QStringLiteral("Name"), fonte.family());
    gravar(secao, QStringLiteral("CharSet"), charset.isEmpty() ? QString::number(charsetPadrao) : charset);
    gravar(secao, QStringLiteral("Color"), QString::number(corParaNumero(cor)));
    gravar(secao, QStringLiteral("Size"), QString::number(fonte.pointSize()));
    gravar(secao, QStringLiteral("Style"), QString::number(estiloDaFonte(fonte)));
}

int ConfigImpressaoTermica::corParaNumero(const QColor& cor)
{
    // Red in the low byte: QColor(255, 128, 0) gives 255 | 128 << 8 = 33023 (0x0080FF).
    return cor.red() | (cor.green() << 8) | (cor.blue() << 16);
}

QColor ConfigImpressaoTermica::numeroParaCor(int numero)
{
    // Each channel is masked to one byte, so anything above the blue byte is ignored.
    return QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF);
}

int ConfigImpressaoTermica::estiloDaFonte(const QFont& fonte)
{
    // Bold and italic give 1 | 2 = 3; bold and strike-out give 9.
    return (fonte.bold() ? 1 : 0) | (fonte.italic() ? 2 : 0) | (fonte.underline() ? 4 : 0) | (fonte.strikeOut() ? 8 : 0);
}

void ConfigImpressaoTermica::aplicarEstilo(QFont& fonte, int bits)
{
    // Every flag is set to true or false, so bits 0 also clears any style `fonte` already had.
    fonte.setBold(bits & 1);
    fonte.setItalic(bits & 2);
    fonte.setUnderline(bits & 4);
    fonte.setStrikeOut(bits & 8);
}
