#pragma once

#include "PastaPrograma.h"
#include "TestDatabase.h"

#include <QString>

// An app folder holding a database restored from the empty backup (SALAO_DADOS_VAZIO.fbk) on
// the embedded engine (or through the private test server), with the global data module
// `formBanco` connected to it and its settings table open. Window tests create one per test program (in initTestCase).
struct ProgramaInstalado {
    explicit ProgramaInstalado(TestDatabase::Engine engine = TestDatabase::Engine::Embedded);
    ~ProgramaInstalado();
    ProgramaInstalado(const ProgramaInstalado&) = delete;
    ProgramaInstalado& operator=(const ProgramaInstalado&) = delete;

    // False (with the reason in `erro`) when the database could not be set up.
    bool pronto() const { return erro.isEmpty(); }

    QString arquivo(const QString& nome) const { return pasta.caminho(nome); }

    PastaPrograma pasta;
    QString banco;
    QString erro;
};
