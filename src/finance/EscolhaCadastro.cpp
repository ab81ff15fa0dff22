/*
 * Keeps one chooser per record type in a function-local static table that is created on first use.
 * definir replaces any chooser set before for that type. disponivel and escolher treat an absent
 * or empty chooser as unavailable, so escolher then yields nothing.
 */
#include "EscolhaCadastro.h"

#include <QHash>

namespace EscolhaCadastro {

namespace {
QHash<int, Escolhedor>& escolhedores()
{
    static QHash<int, Escolhedor> todos;
    return todos;
}
}  // namespace

void definir(Tipo tipo, Escolhedor escolhedor)
{
    escolhedores().insert(int(tipo), std::move(escolhedor));
}

bool disponivel(Tipo tipo)
{
    return bool(escolhedores().value(int(tipo)));
}

std::optional<Escolhido> escolher(Tipo tipo, QWidget* pai)
{
    const Escolhedor e = escolhedores().value(int(tipo));
    if (!e)
        return std::nullopt;
    return e(pai);
}

}  // namespace EscolhaCadastro
