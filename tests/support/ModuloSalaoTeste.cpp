#include "ModuloSalaoTeste.h"

#include "DatabaseError.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

ModuloSalaoTeste::ModuloSalaoTeste(TformBanco* banco)
{
    if (!banco)
        banco = formBanco;
    if (!banco) {
        preparo = Resultado::falha(QStringLiteral("formBanco não foi criado"));
        return;
    }
    try {
        m_modulo = std::make_unique<TformBancoExclusivo>(banco);
    } catch (const DatabaseError& e) {
        preparo = Resultado::falha(e.message());
        return;
    }
    formBancoExclusivo = m_modulo.get();
}

ModuloSalaoTeste::~ModuloSalaoTeste()
{
    if (formBancoExclusivo == m_modulo.get())
        formBancoExclusivo = nullptr;
}
