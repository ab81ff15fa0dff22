/*
 * Creates the salon module on the global formBanco and publishes it as formBancoExclusivo. A
 * missing formBanco or a DatabaseError ends up in preparo instead.
 */
#include "ModuloSalaoTeste.h"

#include "DatabaseError.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

ModuloSalaoTeste::ModuloSalaoTeste(QObject* pai)
{
    if (!formBanco) {
        preparo = Resultado::falha(QStringLiteral("formBanco não foi criado"));
        return;
    }
    try {
        m_modulo = new TformBancoExclusivo(formBanco, pai);
    } catch (const DatabaseError& e) {
        preparo = Resultado::falha(e.message());
        return;
    }
    formBancoExclusivo = m_modulo;
}

ModuloSalaoTeste::~ModuloSalaoTeste()
{
    // The global is cleared only while it still points at this module. The QPointer is null if a
    // parent already deleted the module.
    if (formBancoExclusivo == m_modulo)
        formBancoExclusivo = nullptr;
    delete m_modulo.data();
}
