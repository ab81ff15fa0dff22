/*
 * Fills a private SQLite in-memory database with the dashboard figures and hands them to a report
 * template. The constructor creates four tables, RESUMO, PROFISSIONAIS, SERVICOS and MAPA, and
 * registers one read-only dataset per table in the report; each dataset selects its table ordered
 * by ORDEM. preparar first rewrites every row through gravar, then reopens each dataset, reloads
 * the template and sets the two period variables. The destructor releases the report and the
 * datasets before it closes and removes the connection.
 */
#include "RelatorioPainelSalao.h"

#include "Dataset.h"
#include "FieldInfo.h"
#include "Relatorio.h"
#include "SqlRunner.h"

#include <QAtomicInt>
#include <QLocale>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Relative template path; preparar resolves it through caminhoModelo on every call.
const QString modelo = QStringLiteral("relatorios\\PainelSalao.fr3");

// Index 0 is Sunday: gravar labels row d of mapaCalor with DiasSemana.at(d), so Domingo is index 0
// and Sábado is index 6.
const QStringList DiasSemana{QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                             QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                             QStringLiteral("Sábado")};

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Exact decimal text of an amount: the dataset reads it back to the cent.
QString decimal(Dinheiro d)
{
    return d.toString();
}

// Every dataset is a child of `dono` and reads the temporary schema of `conexao`. Only the listed
// fields are declared, each read-only, and Money fields get scale 2.
Dataset* novo(const char* nome, const QString& conexao, const QString& sql,
              std::initializer_list<std::pair<const char*, FieldKind>> campos, QObject* dono)
{
    auto* d = new Dataset(QLatin1String(nome), dono);
    d->setConnectionName(conexao);
    d->setSchemaDatabase(SchemaDatabase::Temp);
    d->setReadOnly(true);
    d->setSql(sql);
    for (const auto& [campo, tipo] : campos) {
        FieldInfo f;
        f.name = QLatin1String(campo);
        f.kind = tipo;
        f.readOnly = true;
        if (tipo == FieldKind::Money)
            f.scale = 2;
        d->setFieldInfo(f);
    }
    return d;
}

// With tipo " TEXT" this gives "H0 TEXT, H1 TEXT, …, H23 TEXT", one column for each hour from 0 to
// 23.
QString colunasHoras(const QString& tipo)
{
    QStringList c;
    for (int h = 0; h < 24; ++h)
        c << QStringLiteral("H%1%2").arg(h).arg(tipo);
    return c.join(QStringLiteral(", "));
}

}  // namespace

RelatorioPainelSalao::RelatorioPainelSalao()
    : m_dono(std::make_unique<QObject>()), m_relatorio(std::make_unique<Relatorio>())
{
    // The counter gives each instance its own connection name: the first is
    // "PainelSalaoRelatorio0", the next "PainelSalaoRelatorio1". Qt keys connections by name, so
    // two live reports never share a database.
    static QAtomicInt numero;
    m_conexao = QStringLiteral("PainelSalaoRelatorio%1").arg(numero.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
    // A ":memory:" SQLite database belongs to its own connection and lasts only while that
    // connection is open.
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    // Amounts are stored as TEXT so that the exact decimal text from decimal() reaches the
    // datasets unchanged; only ORDEM and ATENDIMENTOS are INTEGER.
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE RESUMO (ORDEM INTEGER, FIGURA TEXT, PERIODO TEXT, ANTERIOR TEXT, VARIACAO TEXT)"),
          QStringLiteral("CREATE TABLE PROFISSIONAIS (ORDEM INTEGER, PROFISSIONAL TEXT, ATENDIMENTOS INTEGER, FATURAMENTO TEXT, "
                         "COMISSAO TEXT)"),
          QStringLiteral("CREATE TABLE SERVICOS (ORDEM INTEGER, SERVICO TEXT, QUANTIDADE TEXT, FATURAMENTO TEXT)"),
          QStringLiteral("CREATE TABLE MAPA (ORDEM INTEGER, DIA TEXT, %1)").arg(colunasHoras(QStringLiteral(" TEXT")))})
        SqlRunner::execute(db, sql);

    Dataset* mapa = novo("qPainelMapa", m_conexao, QStringLiteral("SELECT * FROM MAPA ORDER BY ORDEM"),
                         {{"ORDEM", FieldKind::Integer}, {"DIA", FieldKind::Text}}, m_dono.get());
    // The 24 hour fields are declared by name and as read-only only, so they keep FieldInfo's
    // default kind.
    for (int h = 0; h < 24; ++h) {
        FieldInfo f;
        f.name = QStringLiteral("H%1").arg(h);
        f.readOnly = true;
        mapa->setFieldInfo(f);
    }
    m_relatorio->registrarDataset(
        QStringLiteral("Resumo"),
        novo("qPainelResumo", m_conexao, QStringLiteral("SELECT * FROM RESUMO ORDER BY ORDEM"),
             {{"ORDEM", FieldKind::Integer}, {"FIGURA", FieldKind::Text}, {"PERIODO", FieldKind::Text},
              {"ANTERIOR", FieldKind::Text}, {"VARIACAO", FieldKind::Text}},
             m_dono.get()));
    m_relatorio->registrarDataset(
        QStringLiteral("Profissionais"),
        novo("qPainelProfissionais", m_conexao, QStringLiteral("SELECT * FROM PROFISSIONAIS ORDER BY ORDEM"),
             {{"ORDEM", FieldKind::Integer}, {"PROFISSIONAL", FieldKind::Text}, {"ATENDIMENTOS", FieldKind::Integer},
              {"FATURAMENTO", FieldKind::Money}, {"COMISSAO", FieldKind::Money}},
             m_dono.get()));
    m_relatorio->registrarDataset(
        QStringLiteral("Servicos"),
        novo("qPainelServicos", m_conexao, QStringLiteral("SELECT * FROM SERVICOS ORDER BY ORDEM"),
             {{"ORDEM", FieldKind::Integer}, {"SERVICO", FieldKind::Text}, {"QUANTIDADE", FieldKind::Text},
              {"FATURAMENTO", FieldKind::Money}},
             m_dono.get()));
    m_relatorio->registrarDataset(QStringLiteral("MapaCalor"), mapa);
}

// Order matters here. The report and the datasets go first, so nothing still uses the connection.
// The QSqlDatabase handle lives inside the braces so that it is destroyed before removeDatabase,
// which Qt expects when no handle is still in use.
RelatorioPainelSalao::~RelatorioPainelSalao()
{
    m_relatorio.reset();
    m_dono.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_conexao);
}

// Empties all four tables and rewrites them. ORDEM counts from 1 in RESUMO, PROFISSIONAIS and
// SERVICOS, so the datasets' ORDER BY keeps the order of the input lists.
void RelatorioPainelSalao::gravar(const PainelSalao::Figuras& atual, const PainelSalao::Figuras& anterior)
{
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    for (const char* tabela : {"RESUMO", "PROFISSIONAIS", "SERVICOS", "MAPA"})
        SqlRunner::execute(db, QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    int ordem = 0;
    for (const PainelSalao::LinhaResumo& l : PainelSalao::resumo(atual, anterior))
        SqlRunner::execute(db, QStringLiteral("INSERT INTO RESUMO VALUES (:o, :f, :p, :a, :v)"),
                           {{QStringLiteral("o"), ++ordem}, {QStringLiteral("f"), l.rotulo}, {QStringLiteral("p"), l.agora},
                            {QStringLiteral("a"), l.antes}, {QStringLiteral("v"), l.variacao}});
    ordem = 0;
    for (const PainelSalao::Profissional& p : atual.profissionais)
        SqlRunner::execute(db, QStringLiteral("INSERT INTO PROFISSIONAIS VALUES (:o, :n, :q, :r, :c)"),
                           {{QStringLiteral("o"), ++ordem},
                            {QStringLiteral("n"), p.nome.isEmpty() ? QStringLiteral("(sem profissional)") : p.nome},
                            {QStringLiteral("q"), p.atendimentos},
                            {QStringLiteral("r"), decimal(p.receita)},
                            {QStringLiteral("c"), decimal(p.comissao)}});
    ordem = 0;
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    for (const PainelSalao::Servico& s : atual.servicosMaisRentaveis)
        SqlRunner::execute(db, QStringLiteral("INSERT INTO SERVICOS VALUES (:o, :n, :q, :r)"),
                           {{QStringLiteral("o"), ++ordem},
                            {QStringLiteral("n"), s.nome},
                            {QStringLiteral("q"), brasil.toString(s.quantidade, 'g', 6)},
                            {QStringLiteral("r"), decimal(s.receita)}});
    // Builds the markers :h0 … :h23; they match the keys "h0" … "h23" that each row's map gets
    // below.
    QStringList marcadores;
    for (int h = 0; h < 24; ++h)
        marcadores << QStringLiteral(":h%1").arg(h);
    const QString inserirMapa =
        QStringLiteral("INSERT INTO MAPA VALUES (:o, :d, %1)").arg(marcadores.join(QStringLiteral(", ")));
    // Unlike the other tables, MAPA's ORDEM is the day index itself, 0 to 6.
    for (int d = 0; d < 7; ++d) {
        QVariantMap valores{{QStringLiteral("o"), d}, {QStringLiteral("d"), DiasSemana.at(d)}};
        for (int h = 0; h < 24; ++h) {
            const int n = atual.mapaCalor[d][h];
            // A zero count is written as empty text, so that cell of the heat map stays blank.
            valores.insert(QStringLiteral("h%1").arg(h), n ? QString::number(n) : QString());
        }
        SqlRunner::execute(db, inserirMapa, valores);
    }
}

// Returns the report this instance owns, so the reference is valid only while the object lives.
// Each call replaces the data of the previous call.
Relatorio& RelatorioPainelSalao::preparar(const PainelSalao::Figuras& atual, const PainelSalao::Figuras& anterior)
{
    gravar(atual, anterior);
    // The report reads its datasets as they stand: opened again on the rows just written.
    for (const QString& nome : m_relatorio->datasets()) {
        Dataset* d = m_relatorio->dataset(nome);
        d->close();
        d->open();
    }
    m_relatorio->clear();
    m_relatorio->loadFromFile(caminhoModelo(modelo));
    // Both variables read "dd/MM/yyyy a dd/MM/yyyy", taken from the start and end dates of each
    // set of figures.
    m_relatorio->setVariable(QStringLiteral("periodo"),
                             textoRelatorio(textoData(atual.inicial) + QStringLiteral(" a ") + textoData(atual.final)));
    m_relatorio->setVariable(QStringLiteral("anterior"),
                             textoRelatorio(textoData(anterior.inicial) + QStringLiteral(" a ") + textoData(anterior.final)));
    return *m_relatorio;
}
