#pragma once

#include <QString>

#include <memory>
#include <vector>

// One expression of a report template:
//   Clientes."CLI_NOME"            a field of a report dataset
//   valorporextenso, Page          a variable
//   12.5, 'texto com ''aspas'''    constants
//   a + b, a - b, a * b, a / b, -a, (a)
//   a = b, a <> b, a < b, a <= b, a > b, a >= b
//   SUM(x), MIN(x), MAX(x), AVG(x), COUNT(Dataset)   totals over a dataset's rows
//   IIF(c, a, b), UPPER(x), EXTENSO(x) (amount in words), TELEFONE(x), CEP(x),
//   FORMATAR(x, 'd ''de'' MMMM ''de'' yyyy' | 'money' | '0.00' | '00000'),
//   OPCIONAL(x) (blank where a field of x does not exist in the dataset),
//   JUNTAR(separador, a, b...) (the parts that are not blank, joined by the separator),
//   ROTULO('Fone: ', x [, ')']) (the label, x and the closing text, or blank when x is blank),
//   PIX(chave, nome, cidade, valor [, referencia]) (the PIX payment text, blank when it cannot be made)
struct RelatorioExpressao {
    enum class Tipo { Numero, Texto, Campo, Variavel, Negativo, Binaria, Funcao };

    Tipo tipo = Tipo::Numero;
    double numero = 0;
    QString texto;     // constant text; variable name; operator; function name (upper case)
    QString dataset;   // Campo
    QString campo;     // Campo
    std::vector<std::unique_ptr<RelatorioExpressao>> filhos;

    // Parses `fonte`; throws RelatorioErro naming the position of a syntax error.
    static std::unique_ptr<RelatorioExpressao> analisar(const QString& fonte);

    // Dataset of the first field reference inside, or empty.
    QString primeiroDataset() const;
    bool usaVariavelDePagina() const;
};

// The content of a text object: literal pieces with [expressions] between them.
struct RelatorioTexto {
    struct Trecho {
        QString literal;
        std::shared_ptr<const RelatorioExpressao> expressao;  // null for a literal piece
    };
    std::vector<Trecho> trechos;

    // Throws RelatorioErro for an unclosed bracket or a bad expression.
    static RelatorioTexto analisar(const QString& conteudo);
    bool vazio() const { return trechos.empty(); }
    // Only literal pieces: a caption, the same on every row.
    bool fixo() const;
};
