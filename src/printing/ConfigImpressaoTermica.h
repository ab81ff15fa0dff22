#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// The thermal printing settings of one kind of document (OrigemID) in config.ini beside the
// executable: [ImpressoraTermicaPadrao<origem>] and [ImpressoraTermicaFonte<origem>], plus the
// shared key `auto` of [ImpressoraTermicaPadrao]. Numbers are read from their digits only.
class ConfigImpressaoTermica {
public:
    explicit ConfigImpressaoTermica(QString origem);

    // The stored printer index, or nothing when the key holds no digit.
    std::optional<int> indiceImpressora() const;
    void gravarIndiceImpressora(int indice);

    // The stored column count when it is 20 to 99, else 42.
    int tamanhoColuna() const;
    bool gravarTamanhoColuna(int colunas);

    // The stored margin index when present (digits only; the caller checks the range).
    std::optional<int> margens() const;
    bool gravarMargens(int indice);

    // The stored font; every value missing from the file keeps the one of `atual`/`corAtual`.
    void lerFonte(QFont& atual, QColor& corAtual) const;
    void gravarFonte(const QFont& fonte, const QColor& cor);

    // [ImpressoraTermicaPadrao] auto = "true": print at once.
    bool impressaoAutomatica() const;

    QString secaoPadrao() const;
    QString secaoFonte() const;

    // Windows colour numbers are 0x00BBGGRR.
    static int corParaNumero(const QColor& cor);
    static QColor numeroParaCor(int numero);
    // The style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
    static int estiloDaFonte(const QFont& fonte);
    static void aplicarEstilo(QFont& fonte, int bits);

private:
    QString ler(const QString& secao, const QString& chave) const;
    std::optional<int> lerNumero(const QString& secao, const QString& chave) const;
    bool gravar(const QString& secao, const QString& chave, const QString& valor);

    QString m_origem;
};
