/*
 * Reads and writes the key/value rows of the settings table through the one shared dataset
 * formBanco->qConfiguracoes, finding keys ignoring case. Each failure is caught here and any
 * pending edit or insert is cancelled, so the shared dataset is left browsing for the next caller.
 */
#include "funcaoConfiguracoes.h"

#include "DatabaseError.h"
#include "LogInicial.h"
#include "TextoErro.h"
#include "TformBanco.h"

namespace {

const QString campoChave = QStringLiteral("CHAVE");
const QString campoValor = QStringLiteral("VALOR");

// Throwing here lets both callers' catch blocks handle a missing data module like any database
// error.
Dataset& configuracoes()
{
    if (!formBanco || !formBanco->qConfiguracoes)
        throw DatabaseError(QStringLiteral("O módulo de dados não foi criado."));
    return *formBanco->qConfiguracoes;
}

void acrescentar(Dataset& q, const QString& chave, const QString& valor)
{
    q.append();
    q.setValue(campoChave, chave);
    q.setValue(campoValor, valor);
    q.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Configuracoes da Chave: ") + chave);
    q.post();
}

// A failed post must not leave the shared dataset half-edited for the next caller.
void desfazerPendente()
{
    // Everything is swallowed so this cleanup cannot throw out of a caller's catch handler.
    try {
        if (formBanco && formBanco->qConfiguracoes) {
            Dataset& q = *formBanco->qConfiguracoes;
            if (q.state() == Dataset::State::Edit || q.state() == Dataset::State::Insert)
                q.cancel();
        }
    } catch (...) {
    }
}

}  // namespace

QString funcaoPegaConfig(const QString& chave)
{
    try {
        Dataset& q = configuracoes();
        // The reader opens the dataset itself; funcaoAtualizaConfig instead returns false when it
        // is closed.
        if (!q.isActive())
            q.open();
        if (q.locate(campoChave, chave, Dataset::CaseInsensitive))
            return q.text(campoValor);
        acrescentar(q, chave, QString());
    } catch (const std::exception& erro) {
        desfazerPendente();
        LogInicial::adicionar(Acao::textoErroTecnico(
            QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!"), Acao::textoDoErro(erro)));
    }
    return {};
}

bool funcaoAtualizaConfig(const QString& valor, const QString& chave)
{
    try {
        Dataset& q = configuracoes();
        if (!q.isActive())
            return false;
        if (!q.locate(campoChave, chave, Dataset::CaseInsensitive)) {
            acrescentar(q, chave, valor);
        } else if (q.text(campoValor) != valor) {
            q.edit();
            q.setValue(campoValor, valor);
            q.post();
        }
        return true;
    } catch (const std::exception&) {
        desfazerPendente();
        return false;
    }
}
