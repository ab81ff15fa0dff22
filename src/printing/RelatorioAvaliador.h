#pragma once

#include "RelatorioModelo.h"
#include "SchemaCatalogue.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>

class Dataset;
struct FieldInfo;
struct RelatorioFontes;

// A value while an expression is worked out; `campo` keeps the field's own display format.
struct RelatorioValor {
    QVariant v;
    FieldKind tipo = FieldKind::Text;
    const FieldInfo* campo = nullptr;

    bool numerico() const
    {
        return tipo == FieldKind::Integer || tipo == FieldKind::BigInt || tipo == FieldKind::Decimal || tipo == FieldKind::Money
               || tipo == FieldKind::Real;
    }
    double numero() const { return v.isNull() ? 0.0 : v.toDouble(); }
};

// `valor` as printed with `formato` ("money", "0.00", "00000", a date pattern; empty: the field's own).
QString textoDoValor(const RelatorioValor& valor, const QString& formato);

// The report datasets as a template reads them and its expressions worked out on the row being
// printed. Datasets are read as they are; the ones moved to follow their details or read
// pictures go back to their current rows when the evaluator goes, also on error.
class RelatorioAvaliador {
public:
    struct Fonte {
        QString nome;
        Dataset* ds = nullptr;
        int linha = -1;                 // row being printed; -1: the dataset's current row
        bool moveu = false;
        int posicaoOriginal = -1;
        const RelatorioVinculo* vinculo = nullptr;
        Fonte* origem = nullptr;
    };

    // Rows [inicio, fim) of a group being printed: totals over `fonte` count only these.
    struct Faixa {
        const Fonte* fonte = nullptr;
        int inicio = 0;
        int fim = 0;
    };

    RelatorioAvaliador(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes);
    ~RelatorioAvaliador();
    RelatorioAvaliador(const RelatorioAvaliador&) = delete;
    RelatorioAvaliador& operator=(const RelatorioAvaliador&) = delete;

    const RelatorioModelo& modelo() const { return *m_modelo; }

    // Throws RelatorioErro for a name the template uses that is not a report dataset.
    Fonte& fonte(const QString& nome);
    static bool ativo(const Fonte& f);
    static int quantidade(const Fonte& f);
    // The row of `f` that fields read now, or -1.
    int linhaDe(const Fonte& f);
    // Puts the dataset itself on row `r` (details and pictures follow the current row).
    void mover(Fonte& f, int r);

    RelatorioValor avaliar(const RelatorioExpressao& e);
    // The text object's content with its expressions worked out.
    QString avaliarTexto(const RelatorioObjeto& o);
    QString chave(const RelatorioGrupo& g) { return textoDoValor(avaliar(*g.chave), {}); }
    // A picture field of the row being printed, or the object's file.
    QImage imagem(const RelatorioObjeto& o);

    std::optional<Faixa> faixa;  // the group whose band is being printed
    int numeroLinha = 0;         // [Line]

private:
    int indiceCampo(const Fonte& f, const QString& campo);
    RelatorioValor campo(const RelatorioExpressao& e);
    RelatorioValor variavel(const QString& nome);
    RelatorioValor funcao(const RelatorioExpressao& e);
    RelatorioValor agregado(const RelatorioExpressao& e);
    QString cobrancaPix(const RelatorioExpressao& e);
    FieldKind tipoDosCampos(const RelatorioExpressao& e);
    QString textoDoCampo(const RelatorioObjeto& o, const RelatorioValor& v);

    std::shared_ptr<const RelatorioModelo> m_modelo;
    QHash<QString, QString> m_variaveis;
    std::unordered_map<QString, Fonte> m_fontes;
    std::unordered_map<QString, std::shared_ptr<const RelatorioExpressao>> m_expressoesVariaveis;
    std::unordered_map<const RelatorioExpressao*, std::pair<Fonte*, int>> m_campos;
    std::unordered_map<QString, QImage> m_imagens;
    std::unordered_map<const RelatorioObjeto*, std::unordered_map<quint64, QString>> m_textosDosCampos;
    int m_opcional = 0;  // inside OPCIONAL(): missing fields read as blank
};
