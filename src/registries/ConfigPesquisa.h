#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The settings rows the search windows read when shown (CONFIGURACOES through
// formBanco->qConfiguracoes). A key that is missing is created with an empty value and the
// description "DESCRICAO-FACILITA-PESQUISA"; it then reads as no value, and so does any error,
// so a window whose setting cannot be read keeps its designed choice.
std::optional<QString> lerConfigPesquisa(const QString& chave);
// The same for the keys a window reads when shown, together: the missing ones are created by one
// statement. A key created now, or any error, reads as absent.
QHash<QString, QString> lerConfigsPesquisa(const QStringList& chaves);
// Makes the keys known to the start-up, which creates the missing ones with that description.
void conhecerConfigsPesquisa(const QStringList& chaves);
