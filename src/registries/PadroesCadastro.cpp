/*
 * Thin wrappers that send the record editors' settings reads and writes to the shared
 * configuration helpers, plus one flag read from the local INI file.
 */
#include "PadroesCadastro.h"

#include "ConfigPesquisa.h"
#include "funcaoConfigINI.h"
#include "funcaoConfiguracoes.h"

namespace PadroesCadastro {

QString ler(const QString& chave)
{
    return funcaoPegaConfig(chave);
}

QString lerDireto(const QString& chave)
{
    return lerConfigPesquisa(chave).value_or(QString());
}

void gravar(const QString& valor, const QString& chave)
{
    funcaoAtualizaConfig(valor, chave);
}

bool aceitaDocumentoDuplicado()
{
    // The comparison is exact and case-sensitive, so "Sim" or "SIM" keep duplicates refused.
    return LerConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin"),
                        QStringLiteral("config-local.ini"))
           == QLatin1String("sim");
}

}  // namespace PadroesCadastro
