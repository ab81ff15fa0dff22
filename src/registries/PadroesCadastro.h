#pragma once

#include <QString>

// Where the record editors read and remember their settings: the settings table
// (CONFIGURACOES) and the local settings file. Errors never reach the user.
namespace PadroesCadastro {

// Value of a settings key (funcaoPegaConfig: a missing key is created empty).
QString ler(const QString& chave);

// Value of a key located directly in qConfiguracoes; a missing key is created with an empty
// value and DESCRICAO "DESCRICAO-FACILITA-PESQUISA".
QString lerDireto(const QString& chave);

// Stores valor under chave (funcaoAtualizaConfig).
void gravar(const QString& valor, const QString& chave);

// "sim" in Outras_Config / AceitarDuplicidadeDocFin of config-local.ini lets two rows share a
// CPF/CNPJ.
bool aceitaDocumentoDuplicado();

}  // namespace PadroesCadastro
