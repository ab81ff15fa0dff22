/*
 * Builds and tears down the environment for the document generator's windows and provides query
 * helpers on its two databases. The constructor copies the report templates into the installed
 * program's folder and takes over its error. Only when there is no error does it create the
 * generator and run its show step, turning any exception into erro. The salon helpers use the
 * Banco connection, while the generator ones use the generator's own connection, so they need
 * programa, which is set only when pronto() held. Previas captures previews through the Relatorio
 * viewer callback for as long as it lives.
 */
#include "AmbienteGerador.h"

#include "AppFolder.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformProgramaGerador.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QWidget>

namespace {

QStringList linhas(const QString& conexao, const QString& sql)
{
    // Prepares the statement with no parameters on a connection fetched without opening it.
    // HighPrecision keeps numeric columns as exact text instead of rounding them through double
    // before SqlRunner::toText.
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, {});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << SqlRunner::toText(q.value(i));
        // Each row becomes one string; for example, the columns 1, ANA and 10.50 give "1 | ANA |
        // 10.50".
        resultado << colunas.join(QStringLiteral(" | "));
    }
    return resultado;
}

}  // namespace

Previas::Previas(const QString& pdf)
{
    // The callback captures this, so the object must outlive every report shown while the callback
    // is set. Each preview appends one title and one valorporextenso value in step, and writes the
    // PDF when a name was given.
    Relatorio::setVisualizador([this, pdf](Relatorio& r) {
        titulos << r.titulo();
        variaveis << r.variable(QStringLiteral("valorporextenso"));
        if (!pdf.isEmpty())
            r.exportarPdf(pdf);
    });
}

Previas::~Previas()
{
    // Replaces the callback, so no later preview writes into this destroyed object.
    Relatorio::setVisualizador({});
}

void linhasPorMotor()
{
    // Adds the data column named motor and one row per engine through TestDatabase.
    TestDatabase::addEngineRows("motor");
}

AmbienteGerador::AmbienteGerador(TestDatabase::Engine motor)
    : engine(motor), instalado(std::make_unique<ProgramaInstalado>(motor)), arquivoBanco(instalado->banco)
{
    Globais::NomePrograma = QStringLiteral("Velora Salão de Beleza");
    const QString origem = qEnvironmentVariable("VELORA_APP_DIR");
    // Copies every file under relatorios in the source app folder to the same relative path in the
    // installed folder, creating subfolders as needed. QFile::copy leaves an existing target file
    // untouched.
    for (QDirIterator it(origem + QStringLiteral("/relatorios"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString modelo = it.next();
        const QString destino = arquivo(QDir(origem).relativeFilePath(modelo));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile::copy(modelo, destino);
    }
    erro = instalado->erro;
    // When the installed program reported an error, the generator is not created and programa
    // stays null.
    if (!pronto())
        return;
    try {
        programa = std::make_unique<TformProgramaGerador>();
        programa->FormShow();
    } catch (const std::exception& e) {
        // An exception from creating or showing the generator becomes erro, so pronto() reports
        // false.
        erro = QString::fromUtf8(e.what());
    }
}

AmbienteGerador::~AmbienteGerador()
{
    // Releases the generator before the installed program, the same order that reverse declaration
    // would give.
    programa.reset();
    instalado.reset();
}

void AmbienteGerador::banco(const QString& sql, const QVariantMap& params)
{
    SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco, false), sql, params);
}

QVariant AmbienteGerador::valorBanco(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(QSqlDatabase::database(ConnectionNames::Banco, false), sql, params);
}

void AmbienteGerador::gerador(const QString& sql, const QVariantMap& params)
{
    // Uses the generator's connection, so programa must exist; that holds only when pronto() was
    // true after construction.
    SqlRunner::execute(QSqlDatabase::database(programa->Conexao, false), sql, params);
}

QVariant AmbienteGerador::valorGerador(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(QSqlDatabase::database(programa->Conexao, false), sql, params);
}

QStringList AmbienteGerador::linhasGerador(const QString& sql)
{
    return linhas(programa->Conexao, sql);
}

QStringList AmbienteGerador::linhasBanco(const QString& sql)
{
    return linhas(ConnectionNames::Banco, sql);
}

void AmbienteGerador::inserirEmpresa()
{
    banco(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                         "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('SALÃO BELEZA PURA LTDA', "
                         "'BELEZA PURA', '11.222.333/0001-81', '1133334444', 'RUA DAS FLORES', '120', 'CENTRO', "
                         "'13010000', 'CAMPINAS', 'SP', 'BRASIL')"));
    // Closing and reopening qEmpresa makes formBanco's dataset read the row that was just
    // inserted.
    formBanco->qEmpresa->close();
    formBanco->qEmpresa->open();
}

void AmbienteGerador::definirPix(const QString& chave, const QString& cidade)
{
    // There is no WHERE clause, so every company row gets the key and the city.
    banco(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = :chave, EMP_PIX_CIDADE = :cidade"),
          {{QStringLiteral("chave"), chave}, {QStringLiteral("cidade"), cidade}});
    formBanco->qEmpresa->close();
    formBanco->qEmpresa->open();
}
