#include "PadroesCadastro.h"

#include "Dataset.h"
#include "TformBanco.h"
#include "funcaoConfigINI.h"
#include "funcaoConfiguracoes.h"

namespace PadroesCadastro {

QString ler(const QString& chave)
{
    return funcaoPegaConfig(chave);
}

QString lerDireto(const QString& chave)
{
    if (!formBanco || !formBanco->qConfiguracoes)
        return {};
    Dataset& q = *formBanco->qConfiguracoes;
    try {
        if (!q.isActive())
            q.open();
        if (q.locate(QStringLiteral("CHAVE"), chave, Dataset::CaseInsensitive))
            return q.text(QStringLiteral("VALOR"));
        q.append();
        q.setValue(QStringLiteral("CHAVE"), chave);
        q.setValue(QStringLiteral("VALOR"), QString());
        q.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
        q.post();
    } catch (const std::exception&) {
        // The shared dataset must not stay half-edited for the next reader.
        try {
            if (q.state() == Dataset::State::Insert || q.state() == Dataset::State::Edit)
                q.cancel();
        } catch (...) {
        }
    }
    return {};
}

void gravar(const QString& valor, const QString& chave)
{
    funcaoAtualizaConfig(valor, chave);
}

bool aceitaDocumentoDuplicado()
{
    return LerConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin"),
                        QStringLiteral("config-local.ini"))
           == QLatin1String("sim");
}

}  // namespace PadroesCadastro
