#pragma once

#include <QString>

#include <optional>

// The settings rows the search windows read when shown (CONFIGURACOES through
// formBanco->qConfiguracoes). A key that is missing is created with an empty value and the
// description "DESCRICAO-FACILITA-PESQUISA"; it then reads as no value, and so does any error,
// so a window whose setting cannot be read keeps its designed choice.
std::optional<QString> lerConfigPesquisa(const QString& chave);
