#include "AmbienteGerador.h"

#include "AppFolder.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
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
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, {});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << SqlRunner::toText(q.value(i));
        resultado << colunas.join(QStringLiteral(" | "));
    }
    return resultado;
}

}  // namespace

void guardarParaVer(QWidget* janela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("VELORA_GUARDAR_DOCUMENTOS");
    if (!pasta.isEmpty())
        janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

void guardarParaVer(const QString& arquivo, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("VELORA_GUARDAR_DOCUMENTOS");
    if (pasta.isEmpty())
        return;
    QFile::remove(pasta + QLatin1Char('/') + nome);
    QFile::copy(arquivo, pasta + QLatin1Char('/') + nome);
}

void focar(QWidget* caixa)
{
    caixa->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void digitar(QWidget* caixa, const QString& texto, QWidget* proxima)
{
    focar(caixa);
    if (auto* linha = qobject_cast<QLineEdit*>(caixa))
        linha->selectAll();
    else if (auto* lista = qobject_cast<QComboBox*>(caixa))
        lista->lineEdit()->selectAll();
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClicks(caixa, texto);
    focar(proxima);
}

Previas::Previas(const QString& pdf)
{
    Relatorio::setVisualizador([this, pdf](Relatorio& r) {
        titulos << r.titulo();
        variaveis << r.variable(QStringLiteral("valorporextenso"));
        if (!pdf.isEmpty())
            r.exportarPdf(pdf);
    });
}

Previas::~Previas()
{
    Relatorio::setVisualizador({});
}

void linhasPorMotor()
{
    QTest::addColumn<TestDatabase::Engine>("motor");
    for (TestDatabase::Engine e : TestDatabase::firebirdEngines())
        QTest::newRow(qPrintable(TestDatabase::engineName(e))) << e;
}

AmbienteGerador::AmbienteGerador(TestDatabase::Engine motor) : engine(motor)
{
    AppFolder::redirect(dir.path());
    Globais::NomePrograma = QStringLiteral("Velora Salão de Beleza");
    const QString origem = qEnvironmentVariable("VELORA_APP_DIR");
    QFile::copy(origem + QStringLiteral("/temp.db"), dir.filePath(QStringLiteral("temp.db")));
    for (QDirIterator it(origem + QStringLiteral("/relatorios"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString modelo = it.next();
        const QString destino = dir.filePath(QDir(origem).relativeFilePath(modelo));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile::copy(modelo, destino);
    }

    arquivoBanco = dir.filePath(QStringLiteral("SALAO_DADOS.FDB"));
    if (!TestDatabase::restoreEmptyDatabase(engine, arquivoBanco, &erro))
        return;
    QString ini = QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(arquivoBanco);
    if (engine == TestDatabase::Engine::Server) {
        const QStringList servidor = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
        ini += QStringLiteral("Protocol=firebird-3.0\nHostName=%1\nPort=%2\nPassword=%3\n")
                   .arg(servidor.value(0), servidor.value(1), qEnvironmentVariable("VELORA_TEST_FB_PASSWORD"));
    } else {
        ini += QStringLiteral("Protocol=firebird-embedded\n");
    }
    QFile arquivo(dir.filePath(QStringLiteral("config-local.ini")));
    if (!arquivo.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("config-local.ini");
        return;
    }
    arquivo.write(ini.toUtf8());
    arquivo.close();
    try {
        formBanco = new TformBanco(arquivoBanco);
        formBanco->conectar();
        programa = std::make_unique<TformProgramaGerador>();
        programa->FormShow();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
}

AmbienteGerador::~AmbienteGerador()
{
    programa.reset();
    delete formBanco;
    formBanco = nullptr;
    AppFolder::redirect({});
}

void AmbienteGerador::banco(const QString& sql, const QVariantMap& params)
{
    SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco, false), sql, params);
}

QVariant AmbienteGerador::valorBanco(const QString& sql, const QVariantMap& params)
{
    return SqlRunner::scalar(QSqlDatabase::database(ConnectionNames::Banco, false), sql, params);
}

void AmbienteGerador::gerador(const QString& sql, const QVariantMap& params)
{
    SqlRunner::execute(QSqlDatabase::database(programa->Conexao, false), sql, params);
}

QVariant AmbienteGerador::valorGerador(const QString& sql, const QVariantMap& params)
{
    return SqlRunner::scalar(QSqlDatabase::database(programa->Conexao, false), sql, params);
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
    formBanco->qEmpresa->close();
    formBanco->qEmpresa->open();
}

void AmbienteGerador::definirPix(const QString& chave, const QString& cidade)
{
    banco(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = :chave, EMP_PIX_CIDADE = :cidade"),
          {{QStringLiteral("chave"), chave}, {QStringLiteral("cidade"), cidade}});
    formBanco->qEmpresa->close();
    formBanco->qEmpresa->open();
}
