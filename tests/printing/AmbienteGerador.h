#pragma once

#include "Digitar.h"
#include "ProgramaInstalado.h"
#include "TestDatabase.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <QMetaType>

#include <memory>

Q_DECLARE_METATYPE(TestDatabase::Engine)

class QWidget;
class TformProgramaGerador;

// An app folder for the document generator's windows: the salon database restored from the
// empty backup on `engine`, formBanco connected to it, the report templates, and a generator
// (not shown) whose show step ran, so gerador_dados.db3 was created from its script.
class AmbienteGerador {
public:
    explicit AmbienteGerador(TestDatabase::Engine engine);
    ~AmbienteGerador();
    AmbienteGerador(const AmbienteGerador&) = delete;
    AmbienteGerador& operator=(const AmbienteGerador&) = delete;

    bool pronto() const { return erro.isEmpty(); }
    QString arquivo(const QString& nome) const { return instalado->arquivo(nome); }

    // Statements and single values on the salon database ("Banco") and on the generator's file.
    void banco(const QString& sql, const QVariantMap& params = {});
    QVariant valorBanco(const QString& sql, const QVariantMap& params = {});
    void gerador(const QString& sql, const QVariantMap& params = {});
    QVariant valorGerador(const QString& sql, const QVariantMap& params = {});
    // Rows of a query on the generator's file, columns joined by " | ".
    QStringList linhasGerador(const QString& sql);
    QStringList linhasBanco(const QString& sql);

    // A salon company row for the documents.
    void inserirEmpresa();
    // The company's PIX key and city, for the QR codes of the documents.
    void definirPix(const QString& chave, const QString& cidade);

    TestDatabase::Engine engine;
    std::unique_ptr<ProgramaInstalado> instalado;
    QString arquivoBanco;
    QString erro;
    std::unique_ptr<TformProgramaGerador> programa;
};

// Previews go nowhere while it lives; each one leaves the report's title and its
// "valorporextenso" (and a PDF when asked).
struct Previas {
    explicit Previas(const QString& pdf = {});
    ~Previas();
    Previas(const Previas&) = delete;
    Previas& operator=(const Previas&) = delete;
    QStringList titulos;
    QStringList variaveis;
};

// Adds a row per Firebird engine available ("embedded", "server") to a data-driven test.
void linhasPorMotor();
