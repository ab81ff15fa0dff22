#pragma once

#include <QString>

// What a record editor knows of its table (columns by their SQL names; empty when the table
// has no such column).
struct TabelaCadastro {
    QString tabela;          // "CLIENTES"
    QString campoCodigo;     // key assigned by the database on the first post
    QString campoNome;       // required name
    QString campoApelido;    // nickname / trade name
    QString campoDocumento;  // CPF/CNPJ, stored as digits only
    QString campoAlteracao;  // date of the last change, set by every save
};

// The texts of an editor's save flow.
struct TextosCadastro {
    QString nomeObrigatorio;  // warning when the name is empty
    QString erroIncluirNovo;  // sentence of the error box when the next row cannot be started
    QString tituloMensagem = QStringLiteral("Mensagem");
};
