// Every template of the catalogue rendered from seeded data on a database restored from the
// empty backup, read back from the PDF: title, values, money and date formats, totals, pages;
// then with a blank company and blank addresses (no stray separators) and with long values
// (no caption cut by its box).
#include "Acao.h"
#include "AppFolder.h"
#include "ConnectionSettings.h"
#include "Dataset.h"
#include "FuncoesMoeda.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PastaPrograma.h"
#include "PdfTexto.h"
#include "PlanilhaLida.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString appConstruido() { return qEnvironmentVariable("VELORA_APP_DIR"); }

// Copies every file under origem into destino, recreating each file's subfolder path relative to
// origem and creating missing folders first. A copy that fails, for example because the target
// already exists, is not reported.
void copiarPasta(const QString& origem, const QString& destino)
{
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + QLatin1Char('/') + QDir(origem).relativeFilePath(arquivo);
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        QFile::copy(arquivo, alvo);
    }
}

// Runs one statement through the program's own query helper and turns a false return into a failed
// Resultado whose message carries the SQL, so REPASSAR_FALHA and VERIFICAR_OK can show which
// statement failed. Parameters are passed on unchanged, and an empty map runs the statement as it
// is.
Resultado executar(const QString& sql, const QVariantMap& params = {})
{
    if (!funcaoExecutaQuery(sql, params))
        return Resultado::falha(QStringLiteral("falhou: ") + sql);
    return {};
}

// The program's own font, so that texts measure as they do in the program.
void carregarFontesDoPrograma()
{
    // For each of the two font files, the built program's folder is tried first and the Wine font
    // folder second. The first file found is registered, and the inner loop stops so the font is
    // never added twice. When neither folder has the file, nothing is loaded and the report falls
    // back to the system's fonts.
    for (const char* nome : {"tahoma.ttf", "tahomabd.ttf"}) {
        for (const QString& pasta : {appConstruido(), QStringLiteral("/usr/share/wine/fonts")}) {
            const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(nome);
            if (QFile::exists(arquivo)) {
                QFontDatabase::addApplicationFont(arquivo);
                break;
            }
        }
    }
}

// A text column as the catalogue describes it: its name, its length in characters (200 for SQLite
// TEXT, which has no length) and whether it accepts NULL, which decides what a blanked value
// becomes.
struct ColunaDeTexto {
    QString nome;
    int tamanho = 0;
    bool anulavel = true;
};

// The text columns of a table, from the engine's own catalogue.
QList<ColunaDeTexto> colunasDeTexto(const QString& conexao, const QString& tabela)
{
    QList<ColunaDeTexto> colunas;
    QSqlQuery q(QSqlDatabase::database(conexao));
    if (QSqlDatabase::database(conexao).driverName() == QLatin1String("QSQLITE")) {
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
        while (q.next()) {
            const QString tipo = q.value(2).toString().toUpper();
            // The pattern is not anchored, so VARCHAR(40) also matches and yields 40. A declared
            // type of TEXT yields 200. Any other type, such as INTEGER, is not a text column and
            // is skipped.
            const QRegularExpression tamanho(QStringLiteral("CHAR\\((\\d+)\\)"));
            const auto m = tamanho.match(tipo);
            if (m.hasMatch() || tipo == QLatin1String("TEXT"))
                colunas.append({q.value(1).toString(), m.hasMatch() ? m.captured(1).toInt() : 200, q.value(3).toInt() == 0});
        }
        return colunas;
    }
    // The null flag can sit on the column or on its domain. COALESCE takes whichever is set and
    // treats both missing as 0, which means nullable. The length comes from the domain's character
    // length.
    q.prepare(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
                             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = :tabela AND F.RDB$FIELD_TYPE IN (14, 37)"));
    q.bindValue(QStringLiteral(":tabela"), tabela);
    q.exec();
    while (q.next())
        colunas.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt() == 0});
    return colunas;
}

// The amount columns (two decimals) of the program's database.
QList<QPair<QString, QString>> colunasDeDinheiro()
{
    QList<QPair<QString, QString>> colunas;
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    // Only user tables are kept: system relations are dropped by RDB$SYSTEM_FLAG, and views, which
    // have a view BLR, are dropped too. Each pair is (table, column), both trimmed because the
    // catalogue pads names with blanks.
    q.exec(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                          "WHERE F.RDB$FIELD_SCALE = -2 AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"));
    while (q.next())
        colunas.append({q.value(0).toString(), q.value(1).toString()});
    return colunas;
}

// The longest value a salon would type in a column: digits where digits are formatted.
QString valorLongo(const ColunaDeTexto& c)
{
    // Names are matched as substrings or suffixes. CLI_TELEFONE and FUN_CELULAR get eleven digits,
    // *_CEP gets eight digits and *_DOC_FIN gets a formatted CNPJ. Every other column gets a
    // 65-character name repeated 8 times, 520 characters in all.
    const QString n = c.nome;
    QString v;
    if (n.contains(QLatin1String("TELEFONE")) || n.contains(QLatin1String("CELULAR")) || n.contains(QLatin1String("FAX")))
        v = QStringLiteral("11987654321");
    else if (n.endsWith(QLatin1String("_CEP")))
        v = QStringLiteral("01310100");
    else if (n.endsWith(QLatin1String("_DOC_FIN")))
        v = QStringLiteral("12.345.678/0001-90");
    else
        v = QStringLiteral("Maria Aparecida Vasconcelos de Albuquerque Cavalcanti Figueiredo ").repeated(8);
    // The value is cut to the column's length, so the UPDATE never overflows the column. Example:
    // a CHAR(10) phone column stores "1198765432". A 60-character name column stores the first 60
    // characters, and trimming drops a trailing blank left at a word break.
    return v.left(c.tamanho).trimmed();
}

// Builds a 64×64 PNG of one solid colour in memory. Its bytes are stored in EMP_IMAGEM so the
// templates that draw the company logo have an image to decode.
QByteArray logotipo()
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(QColor(0x6B, 0x2D, 0x5C));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Prints the templates through the same objects the program uses: the shared data module, the
// salon's own data module, the two report forms and a standalone generator. The seeded database is
// shared by all tests, so test order matters, and the data-changing tests run last.
class TestModelosRelatorio : public QObject {
    Q_OBJECT

private:
    // Holds the PDFs, spreadsheets and CSV files the tests write and read back. It is removed when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<PastaPrograma> m_pasta;
    std::unique_ptr<TformBanco> m_banco;
    std::unique_ptr<TformBancoExclusivo> m_salao;
    std::unique_ptr<TformModuloRelatorios> m_modulo;
    std::unique_ptr<TformRelatorios> m_relatorios;
    std::unique_ptr<Relatorio> m_gerador;
    // Owns every dataset made by novoDataset. Report projects were given raw pointers to them, so
    // these must outlive the projects that use them.
    std::vector<std::unique_ptr<Dataset>> m_extras;
    // The path where the installed viewer callback exports the report. Each print sets it first,
    // so the file read back is the one just written.
    QString m_pdf;
    // Counts viewer calls, so a test can prove a print reached the viewer exactly once, or not at
    // all when it fails.
    int m_visualizacoes = 0;

    // The last tests change the seeded rows: blank company and addresses, then long values.
    enum class Dados { Semeados, EmBranco, Longos };
    // The state the seeded rows are in. mudarDados compares against it so the rows are rewritten
    // only when the state changes, not on every data row.
    Dados m_dados = Dados::Semeados;

    // Opens the dataset at once and hands ownership to m_extras. The returned pointer stays valid
    // until cleanupTestCase clears the vector. Each call adds a new dataset, even when one with
    // the same name already exists.
    Dataset* novoDataset(const QString& nome, const QString& conexao, const QString& sql, SchemaDatabase banco = SchemaDatabase::Main)
    {
        auto d = std::make_unique<Dataset>(nome);
        d->setConnectionName(conexao);
        d->setSchemaDatabase(banco);
        d->setSql(sql);
        d->open();
        m_extras.push_back(std::move(d));
        return m_extras.back().get();
    }

    // Closes before changing the SQL so the new statement takes effect on open. Reports keep
    // reading the same Dataset object, which now holds the new rows.
    static void reabrir(Dataset* d, const QString& sql)
    {
        d->close();
        d->setSql(sql);
        d->open();
    }

    // Seeds one row set covering every template. Each insert is wrapped in REPASSAR_FALHA, so the
    // first failing statement returns its error and nothing after it runs.
    Resultado semear()
    {
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_EMAIL, EMP_LOGADOURO, EMP_NUMERO, "
                                "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS, EMP_SLOGAN, EMP_IMAGEM) VALUES ('Studio Bella Donna Ltda', "
                                "'Bella Donna', '12.345.678/0001-90', '11987654321', 'contato@belladonna.com.br', 'Av. Paulista', '1000', "
                                "'Bela Vista', '01310100', 'São Paulo', 'SP', 'Brasil', 'Beleza que transforma', :logo)"),
                 {{"logo", logotipo()}}));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('Noivas')")));
        const QString cliente = QStringLiteral(
            "INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_DOC_ID, CLI_NASCIMENTO, CLI_TELEFONE, CLI_CELULAR, CLI_GRUPO, CLI_LOGADOURO, "
            "CLI_NUMERO, CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO) VALUES (:nome, :doc, :id, :nasc, :tel, :cel, :grupo, :rua, :num, "
            ":bairro, :cep, :cidade, 'SP')");
        REPASSAR_FALHA(executar(cliente, {{"nome", QStringLiteral("Ana Paula Souza")}, {"doc", QStringLiteral("123.456.789-09")}, {"id", QStringLiteral("12.345.678-9")},
                           {"nasc", QDate(1990, 3, 5)}, {"tel", QStringLiteral("1133334444")}, {"cel", QStringLiteral("11999998888")}, {"grupo", 1},
                           {"rua", QStringLiteral("Rua das Camélias")}, {"num", QStringLiteral("45")}, {"bairro", QStringLiteral("Jardins")},
                           {"cep", QStringLiteral("01415000")}, {"cidade", QStringLiteral("São Paulo")}}));
        REPASSAR_FALHA(executar(cliente, {{"nome", QStringLiteral("Beatriz D'Ávila")}, {"doc", QStringLiteral("987.654.321-00")}, {"id", QVariant()},
                           {"nasc", QDate(1985, 12, 31)}, {"tel", QVariant()}, {"cel", QStringLiteral("11955554444")}, {"grupo", 2},
                           {"rua", QStringLiteral("Alameda Santos")}, {"num", QStringLiteral("200")}, {"bairro", QStringLiteral("Cerqueira César")},
                           {"cep", QStringLiteral("01418000")}, {"cidade", QStringLiteral("São Paulo")}}));
        // Adds clients 3 to 130, so with Ana and Beatriz the list holds 130 rows. That is enough
        // for ClientesLista to run to four pages and to print "Cliente Exemplo 130" last.
        for (int i = 3; i <= 130; ++i)
            REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_GRUPO) VALUES (:n, 1)"), {{"n", QStringLiteral("Cliente Exemplo %1").arg(i)}}));

        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO, FOR_DOC_FIN, FOR_TELEFONE, FOR_CIDADE, FOR_ESTADO) VALUES "
                                "('Distribuidora Cosméticos Brasil Ltda', 'Cosméticos Brasil', '11.222.333/0001-44', '1140028922', 'Campinas', 'SP')")));
        // The sample staff takes codes 1 and 2, the built-in employee of the empty database aside.
        REPASSAR_FALHA(executar(QStringLiteral("DELETE FROM FUNCIONARIOS")));
        // Resetting the generator to 0 after the DELETE makes the next two inserts take codes 1
        // and 2. Cash rows, payments and appointments below refer to those codes.
        REPASSAR_FALHA(executar(QStringLiteral("SET GENERATOR GEN_FUNCIONARIOS_ID TO 0")));
        const QString funcionario = QStringLiteral(
            "INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_FUNCAO, FUN_DOC_FIN, FUN_CELULAR, FUN_ADMISSAO, FUN_SALARIO, FUN_CARTEIRA, FUN_PIS) "
            "VALUES (:nome, :funcao, :cpf, '11988887777', :adm, :sal, '1234567', '12345678901')");
        REPASSAR_FALHA(executar(funcionario, {{"nome", QStringLiteral("Mariana Lopes")}, {"funcao", QStringLiteral("Cabeleireira")}, {"cpf", QStringLiteral("111.222.333-96")},
                               {"adm", QDate(2021, 2, 1)}, {"sal", 2500.0}}));
        REPASSAR_FALHA(executar(funcionario, {{"nome", QStringLiteral("João Pedro Alves")}, {"funcao", QStringLiteral("Manicure")}, {"cpf", QStringLiteral("444.555.666-77")},
                               {"adm", QDate(2023, 7, 10)}, {"sal", 1800.0}}));
        // One payment for employee 1. Salary 2500 + commission 734.5 + cost 100 gives the R$
        // 3334,50 the payment list and receipt expect.
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, "
                                "FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO, FPAG_OBS) VALUES (1, '2026-11-30', '18:30:00', '2026-11-01', '2026-11-30', "
                                "2500, 734.5, 100, 'Pago em dinheiro')")));

        const QString caixa = QStringLiteral(
            "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
            "CAIXA_PJUROS, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_IDCONTROLE) VALUES (:conta, :doc, :data, '10:15:00', :custo, :ent, :sai, "
            ":rj, :pj, :forma, 1, 1)");
        struct Lancamento {
            const char* conta;
            const char* forma;
            double custo, entrada, saida, rjuros, pjuros;
        };
        // Totals the cash tests check: entries 150 + 320.5 + 200 = 670.5, exits 89.9 + 60 = 149.9,
        // interest received 5.5, interest paid 1.2. Balance: 670.5 − 149.9 + 5.5 − 1.2 = 524.9.
        const Lancamento lancamentos[] = {
            {"VENDA DE SERVIÇOS", "DINHEIRO", 0, 150, 0, 0, 0},
            {"VENDA DE SERVIÇOS", "PIX", 0, 320.5, 0, 0, 0},
            {"COMPRA DE PRODUTOS", "DINHEIRO", 89.9, 0, 89.9, 0, 0},
            {"RECEBIMENTO DE CONTAS", "CARTÃO DE CRÉDITO", 0, 200, 0, 5.5, 0},
            {"PAGAMENTO DE CONTAS", "PIX", 0, 0, 60, 0, 1.2},
        };
        for (const Lancamento& l : lancamentos)
            REPASSAR_FALHA(executar(caixa, {{"conta", QString::fromUtf8(l.conta)}, {"doc", QStringLiteral("NF-77")}, {"data", QDate(2026, 12, 1)}, {"custo", l.custo},
                             {"ent", l.entrada}, {"sai", l.saida}, {"rj", l.rjuros}, {"pj", l.pjuros}, {"forma", QString::fromUtf8(l.forma)}}));

        const QString receber = QStringLiteral(
            "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
            "REC_VR_TOTAL, REC_VR_RECEBIDO, REC_OBS) VALUES (:conta, :parc, 'NF-501', :cli, '2026-11-10', '09:00:00', :venc, :total, :rec, 'Pacote noiva')");
        // Open receivable: 2500 due, nothing received. It gives the R$ 2500,00 balance and the
        // amount in words on the promissory note and duplicate.
        REPASSAR_FALHA(executar(receber, {{"conta", QStringLiteral("VENDA PARCELADA")}, {"parc", QStringLiteral("1/2")}, {"cli", 1}, {"venc", QDate(2026, 12, 10)},
                           {"total", 2500.0}, {"rec", 0.0}}));
        // Fully received (120.75 of 120.75), so it prints as RECEBIDA and adds nothing to the
        // balance. The totals become 2620.75 due and 120.75 received.
        REPASSAR_FALHA(executar(receber, {{"conta", QStringLiteral("VENDA PARCELADA")}, {"parc", QStringLiteral("2/2")}, {"cli", 2}, {"venc", QDate(2027, 1, 10)},
                           {"total", 120.75}, {"rec", 120.75}}));
        // A due date far in the future keeps this bill "A VENCER" whatever the day the test runs.
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
                                "PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('COMPRA DE PRODUTOS', '1/1', 'NF-9', 1, '2026-11-20', "
                                "'14:00:00', '2099-12-20', 890, 0)")));

        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO SERVICOS_GRUPO (SER_GRUPO_NOME) VALUES ('Cabelo')")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO, SER_PRECO, SER_COMISSAO) VALUES ('Corte Feminino', 1, 80, 30)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_GRUPO, SER_PRECO, SER_COMISSAO) VALUES ('Escova Progressiva', 1, 250, 40)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO PRODUTOS (PRO_BARRAS, PRO_NOME, PRO_FORNECEDOR, PRO_QTD_ESTOQUE, PRO_MIN_ESTOQUE, PRO_P_VAREJO) "
                                "VALUES ('7891234567895', 'Shampoo Hidratante 300ml', 1, 12, 3, 39.9)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_PROFISSIONAL, ATE_SUBTOTAL, ATE_DESCONTO, ATE_ACRESCIMO, ATE_TOTAL, "
                                "ATE_INICIO, ATE_FIM, ATE_STATUS) VALUES ('ANA PAULA SOUZA', 1, 369.9, 10, 0, 359.9, '2026-12-01 09:00:00', "
                                "'2026-12-01 11:30:00', 1)")));
        // A second attendance with only a total and status 0, the one expected as EM ABERTO. 359.9
        // + 45 makes the R$ 404,90 grand total.
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_PROFISSIONAL, ATE_TOTAL, ATE_STATUS) VALUES ('BEATRIZ D''ÁVILA', 2, 45, 0)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, ASER_VR_UNITARIO, "
                                "ASER_VR_TOTAL) VALUES (1, 1, 'Corte Feminino', 1, 80, 80)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, ASER_VR_UNITARIO, "
                                "ASER_VR_TOTAL) VALUES (1, 2, 'Escova Progressiva', 1, 250, 250)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, ASER_VR_UNITARIO, "
                                "ASER_VR_TOTAL) VALUES (2, 1, 'Esmaltação Simples', 1, 45, 45)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, APROD_QUANTIDADE, "
                                "APROD_VR_UNITARIO, APROD_VR_TOTAL) VALUES (1, 1, 'Shampoo Hidratante 300ml', 1, 39.9, 39.9)")));
        REPASSAR_FALHA(executar(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, APAG_NOME) VALUES "
                                "(1, 359.9, 'PIX', 'ANA PAULA SOUZA')")));
        const QString agenda = QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, "
                                              "HAGE_STATUS) VALUES (:p, :d, :i, :f, :desc, :s)");
        // Dates relative to today: yesterday's row must be filtered out by the agenda query, while
        // today's and tomorrow's rows remain. That gives the two appointments and two day groups
        // the agenda tests expect.
        REPASSAR_FALHA(executar(agenda, {{"p", 1}, {"d", QDate::currentDate().addDays(-1)}, {"i", QTime(9, 0)}, {"f", QTime(10, 0)},
                          {"desc", QStringLiteral("CLIENTE DE ONTEM")}, {"s", 4}}));
        REPASSAR_FALHA(executar(agenda, {{"p", 1}, {"d", QDate::currentDate()}, {"i", QTime(9, 0)}, {"f", QTime(10, 30)},
                          {"desc", QStringLiteral("ANA PAULA SOUZA")}, {"s", 2}}));
        REPASSAR_FALHA(executar(agenda, {{"p", 2}, {"d", QDate::currentDate().addDays(1)}, {"i", QTime(14, 0)}, {"f", QTime(15, 0)},
                          {"desc", QStringLiteral("BEATRIZ D'ÁVILA")}, {"s", 1}}));
        return {};
    }

    // The document generator's datasets on a copy of gerador_dados.db3, with one receipt and a
    // booklet of three installments for one payer.
    void montarGerador()
    {
        // The generator works on its own SQLite file from the program folder, under a separate
        // connection name. cleanupTestCase drops that connection by the same name.
        const QString conexao = QStringLiteral("GeradorTeste");
        QSqlDatabase db = Connections::addSqlite(conexao, AppFolder::filePath(QStringLiteral("gerador_dados.db3")));
        Connections::open(db);
        // A QVERIFY failure here returns from this helper only, leaving the generator unbuilt for
        // the rest of initTestCase.
        QVERIFY(executaQueryEm(conexao, QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_CIDADE, "
                                                       "CLI_ESTADO, CLI_AV1) VALUES (7, 'CARLA MENDES', '529.982.247-25', 'RUA DAS ACÁCIAS', '12', "
                                                       "'CAMPINAS', 'SP', 'PAULO MENDES 111.444.777-35')")));
        // The stored amount in words comes from the same function the expectations use, so
        // Recibo01 compares equal text.
        QVERIFY(executaQueryEm(conexao, QStringLiteral("INSERT INTO RECIBOS (RECIBO_NUMERO, RECIBO_VALOR, RECIBO_CLIENTE, RECIBO_EXTENSO, RECIBO_DATA, "
                                                       "RECIBO_REFERENTE) VALUES (42, 350.0, 7, :ext, '2026-12-05', 'PACOTE DE HIDRATAÇÃO')"),
                               {{"ext", funcaoMoedaExtenso(350)}}));
        // Three installments of 133.35, due 10/12/2026, 10/01/2027 and 10/02/2027
        // (addMonths(i−1)). The third date is the one Carne02 checks.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(executaQueryEm(conexao, QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                                           "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('COMPRA "
                                                           "PARCELADA', :p, 'NF-88', 7, '2026-12-01', '10:00:00', :v, 133.35, 0)"),
                                   {{"p", QStringLiteral("%1/3").arg(i)}, {"v", QDate(2026, 12, 10).addMonths(i - 1)}}));
        // The Empresa binding reuses the shared data module's dataset, so company changes made on
        // the main database also show in generator documents.
        m_gerador = std::make_unique<Relatorio>();
        m_gerador->registrarDataset(QStringLiteral("Empresa"), m_banco->qEmpresa);
        m_gerador->registrarDataset(QStringLiteral("Clientes"), novoDataset(QStringLiteral("qClientes"), conexao, QStringLiteral("SELECT * FROM CLIENTES"), SchemaDatabase::Gerador));
        m_gerador->registrarDataset(QStringLiteral("Receber"), novoDataset(QStringLiteral("qReceber"), conexao, QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO ASC"), SchemaDatabase::Gerador));
        m_gerador->registrarDataset(QStringLiteral("Recibos"), novoDataset(QStringLiteral("qRecibos"), conexao, QStringLiteral("SELECT * FROM RECIBOS"), SchemaDatabase::Gerador));
    }

    // Maps a data row's owner to a report project. Any owner other than "salao" or "gerador",
    // including "modulo", falls through to the reports module's project.
    Relatorio& projeto(const QString& dono)
    {
        if (dono == QLatin1String("salao"))
            return *m_relatorios->FastProjeto;
        if (dono == QLatin1String("gerador"))
            return *m_gerador;
        return *m_modulo->FastProjeto;
    }

    // What each window prepares before it prints.
    void preparar(const QString& chave)
    {
        // Every call first restores the shared datasets to their plain queries. This undoes a
        // filtered or grouped query left by a previous row, and only then applies the query for
        // this key.
        TformBanco& b = *m_banco;
        reabrir(b.qClientesGrupo, QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        reabrir(b.qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        reabrir(b.qFuncionarios, QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
        reabrir(b.qFornecedores, QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"));
        reabrir(b.qEmpresa, QStringLiteral("SELECT * FROM EMPRESA"));
        reabrir(b.qCaixa, QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
        reabrir(b.qReceber, QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC, REC_CODIGO"));
        reabrir(b.qPagar, QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"));
        reabrir(b.qFuncionariosPagamentos, QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC"));
        if (chave == QLatin1String("clientesReceber")) {
            // Example: client 1 gets RECEBER 2500 − 0 = 2500 and client 2 gets 120.75 − 120.75 =
            // 0. Clients with no receivables get NULL from the sum. A new dataset is registered on
            // each call under the same name.
            const QString sql = b.qClientes->sql().replace(QRegularExpression(QStringLiteral("SELECT \\*"), QRegularExpression::CaseInsensitiveOption),
                                                           QStringLiteral("SELECT CLIENTES.*,(SELECT SUM(REC_VR_TOTAL-REC_VR_RECEBIDO) FROM RECEBER "
                                                                          "WHERE REC_CLIENTE = CLI_CODIGO) AS RECEBER"));
            m_modulo->FastProjeto->registrarDataset(QStringLiteral("fastClientesReceber"),
                                                    novoDataset(QStringLiteral("qClientesReceber"), ConnectionNames::Banco, sql));
        } else if (chave == QLatin1String("caixaConta") || chave == QLatin1String("caixaForma")) {
            const bool conta = chave == QLatin1String("caixaConta");
            // As the cash windows read it: one row per account and payment form, the first one's groups in order.
            const QString chaves = conta ? QStringLiteral("CAIXA_CONTA,CAIXA_FPAGAMENTO") : QStringLiteral("CAIXA_FPAGAMENTO,CAIXA_CONTA");
            // Grouping by the two keys in the chosen order gives one row per account and payment
            // form. Example: CaixaForma puts DINHEIRO's COMPRA DE PRODUTOS and VENDA DE SERVIÇOS
            // rows together, so its subtotal is 150 − 89.9 = 60.1.
            reabrir(b.qCaixa, QStringLiteral("SELECT %1,MAX(CAIXA_CODIGO) AS CAIXA_CODIGO,MAX(CAIXA_DOCUMENTO) AS CAIXA_DOCUMENTO,MAX(CAIXA_DATA) AS "
                                             "CAIXA_DATA,MAX(CAIXA_HORA) AS CAIXA_HORA,SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO,SUM(CAIXA_ENTRADA) AS "
                                             "CAIXA_ENTRADA,SUM(CAIXA_SAIDA) AS CAIXA_SAIDA,SUM(CAIXA_RJUROS) AS CAIXA_RJUROS,SUM(CAIXA_PJUROS) AS "
                                             "CAIXA_PJUROS,MAX(CAIXA_VATUAL) AS CAIXA_VATUAL,MAX(CAIXA_FUNCIONARIO) AS CAIXA_FUNCIONARIO,"
                                             "MAX(CAIXA_VCOMISSAO) AS CAIXA_VCOMISSAO,MAX(CAIXA_IDCONTROLE) AS CAIXA_IDCONTROLE FROM CAIXA WHERE "
                                             "CAIXA_IDCONTROLE = 1 GROUP BY %1 ORDER BY %1")
                                  .arg(chaves));
        } else if (chave == QLatin1String("receberAgrupado")) {
            // The receivables window's grouped query, tabs as it writes them.
            reabrir(b.qReceber, QStringLiteral(
                "SELECT MAX(\"REC_CODIGO\") AS REC_CODIGO\t,(SELECT MAX(CLI_NOME) AS CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = REC_CLIENTE) AS "
                "CLI_NOME\t,'TODAS AGRUPADO' AS REC_CONTA\t,'-' AS REC_PARCELA\t,'-' AS REC_DOCUMENTO\t,\"REC_CLIENTE\" AS REC_CLIENTE\t,"
                "CURRENT_DATE AS REC_DT_EMISSAO\t,CURRENT_TIME AS REC_HR_EMISSAO\t,MIN(REC_DT_VENCIMENTO) AS REC_DT_VENCIMENTO\t,CURRENT_DATE AS "
                "REC_DT_RECEBIMENTO\t,CURRENT_TIME AS REC_HR_RECEBIMENTO\t,SUM(\"REC_VR_CUSTO\") AS REC_VR_CUSTO\t,SUM(\"REC_VR_TOTAL\") AS "
                "REC_VR_TOTAL\t,SUM(\"REC_VR_RECEBIDO\") AS REC_VR_RECEBIDO\t,1 AS REC_FUNCIONARIO\t,SUM(\"REC_COMISSAO\") AS REC_COMISSAO\t,"
                "MAX(REC_OBS) AS REC_OBS FROM \"RECEBER\" GROUP BY REC_CLIENTE ORDER BY CLI_NOME"));
        } else if (chave == QLatin1String("agenda")) {
            // Keeps only today's and later appointments, sorted by day, then professional, then
            // start time. The day grouping of the agenda template follows this order.
            reabrir(m_salao->qHorariosAgendados, QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_DATA >= CURRENT_DATE ORDER BY "
                                                                "HAGE_DATA ASC, HAG_PROFISSIONAL ASC, HAGE_INICIO ASC"));
        } else if (chave == QLatin1String("umPagamento")) {
            // Narrows to payment 1, so the receipt prints one document only.
            reabrir(b.qFuncionariosPagamentos, QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = '1'"));
        } else if (chave == QLatin1String("umaConta")) {
            // Narrows to receivable 1 (Ana's 2500), so the duplicate prints one document only.
            reabrir(b.qReceber, QStringLiteral("SELECT * FROM RECEBER WHERE REC_CODIGO = '1'"));
        }
    }

    void mudarDados(Dados dados)
    {
        // The states are only ever stepped forward. Calling again with the current state leaves
        // the rows, including amounts changed by later tests, as they are.
        if (m_dados == dados)
            return;
        m_dados = dados;
        struct Tabela {
            const char* conexao;
            const char* nome;
        };
        const Tabela tabelas[] = {
            {"Banco", "EMPRESA"},   {"Banco", "CLIENTES"},  {"Banco", "CLIENTES_GRUPO"}, {"Banco", "FORNECEDORES"},
            {"Banco", "FUNCIONARIOS"}, {"Banco", "FUNCIONARIOS_PAGAMENTOS"}, {"Banco", "CAIXA"}, {"Banco", "RECEBER"},
            {"Banco", "PAGAR"}, {"Banco", "SERVICOS"}, {"Banco", "SERVICOS_GRUPO"}, {"Banco", "PRODUTOS"},
            {"Banco", "ATENDIMENTOS"}, {"Banco", "ATENDIMENTOS_SERVICOS"}, {"Banco", "ATENDIMENTOS_PRODUTOS"},
            {"Banco", "ATENDIMENTOS_PAGAMENTOS"}, {"Banco", "HORARIOS_AGENDADOS"},
            {"GeradorTeste", "CLIENTES"}, {"GeradorTeste", "RECEBER"}, {"GeradorTeste", "RECIBOS"},
        };
        // The company row is always removed. For EmBranco none is inserted again, so templates
        // must cope with a missing company. For Longos it is rebuilt below from text columns only.
        VERIFICAR_OK(executar(QStringLiteral("DELETE FROM EMPRESA")));
        if (dados == Dados::Longos) {
            QStringList colunas;
            QStringList parametros;
            QVariantMap valores;
            // Every text column of EMPRESA gets its longest plausible value. A named parameter per
            // column keeps the values out of the SQL text.
            for (const ColunaDeTexto& c : colunasDeTexto(ConnectionNames::Banco, QStringLiteral("EMPRESA"))) {
                colunas.append(c.nome);
                parametros.append(QLatin1Char(':') + c.nome);
                valores.insert(c.nome, valorLongo(c));
            }
            VERIFICAR_OK(executar(QStringLiteral("INSERT INTO EMPRESA (%1) VALUES (%2)").arg(colunas.join(QLatin1Char(',')), parametros.join(QLatin1Char(','))),
                     valores));
        }
        for (const Tabela& t : tabelas) {
            // "Banco" in the table list stands for the program's main connection name. Any other
            // entry is used as a connection name as written.
            const QString conexao = QLatin1String(t.conexao) == QLatin1String("Banco") ? ConnectionNames::Banco : QLatin1String(t.conexao);
            for (const ColunaDeTexto& c : colunasDeTexto(conexao, QLatin1String(t.nome))) {
                // Column names come from the catalogue, never from input.
                QVariant valor = valorLongo(c);
                // A blank value is NULL where the column allows it and an empty string where it is
                // NOT NULL, so the UPDATE does not violate a constraint.
                if (dados == Dados::EmBranco)
                    valor = c.anulavel ? QVariant() : QVariant(QString());
                QVERIFY2(executaQueryEm(conexao, QStringLiteral("UPDATE %1 SET \"%2\" = :v").arg(QLatin1String(t.nome), c.nome), {{"v", valor}}),
                         qPrintable(c.nome));
            }
        }
        // The extra datasets are refreshed so reports bound to them read the rewritten rows. The
        // shared datasets are reopened by preparar instead.
        for (auto& d : m_extras)
            d->refresh();
    }

    // The prepared report of the current catalogue row over `dados`, also kept as a PDF for
    // a person to look at (ParaVer).
    std::shared_ptr<const RelatorioDocumento> documentoDaLinha(Dados dados)
    {
        // QFETCH reads the current data row, so this helper may only be called from a data-driven
        // test function.
        QFETCH(QString, dono);
        QFETCH(QString, modelo);
        QFETCH(QString, preparo);
        mudarDados(dados);
        // The state is changed before preparing, so datasets reopened by preparar already see the
        // rewritten rows.
        preparar(preparo);
        Relatorio& relatorio = projeto(dono);
        std::shared_ptr<const RelatorioDocumento> d;
        try {
            relatorio.clear();
            relatorio.loadFromFile(caminhoModelo(modelo));
            // documento() returns the prepared pages without going through the viewer, so
            // m_visualizacoes is not touched here.
            d = relatorio.documento();
        } catch (const std::exception& erro) {
            // qFail records the failure. An empty document is returned so callers' page loops run
            // zero times instead of dereferencing null.
            QTest::qFail(erro.what(), __FILE__, __LINE__);
            return std::make_shared<RelatorioDocumento>();
        }
        const QString saida = ParaVer::caminho(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                                               + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                               + QStringLiteral(".pdf"));
        // ParaVer gives an empty path when no folder is set for keeping output, and then no PDF is
        // written.
        if (!saida.isEmpty())
            relatorio.exportarPdf(saida);
        return d;
    }

    // Prints through the engine steps the windows use and returns the PDF's text.
    QString imprimir(Relatorio& relatorio, const QString& modelo, const QString& nome)
    {
        // The old file is deleted first, so a print that never reaches the viewer cannot pass by
        // reading a PDF left by an earlier run.
        m_pdf = m_dir.filePath(nome + QStringLiteral(".pdf"));
        QFile::remove(m_pdf);
        try {
            // mostrarRelatorio ends in the viewer callback, which exports to m_pdf. The text is
            // therefore read from the file the program's own display path produced.
            mostrarRelatorio(relatorio, modelo);
        } catch (const std::exception& erro) {
            QTest::qFail(erro.what(), __FILE__, __LINE__);
            return {};
        }
        ParaVer::guardar(m_pdf, nome + QStringLiteral(".pdf"));
        return PdfTexto::texto(m_pdf);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        carregarFontesDoPrograma();
        // A fresh program folder holding only the three listed files. Templates and chart
        // templates are copied in next, and then the empty database is installed.
        m_pasta = std::make_unique<PastaPrograma>(
            QString(), QStringList{QStringLiteral("temp.db"), QStringLiteral("config-padrao.ini"),
                                   QStringLiteral("gerador_dados.db3")});
        copiarPasta(appConstruido() + QStringLiteral("/relatorios"), m_pasta->caminho(QStringLiteral("relatorios")));
        copiarPasta(appConstruido() + QStringLiteral("/graficos"), m_pasta->caminho(QStringLiteral("graficos")));
        VERIFICAR_OK(m_pasta->instalarBancoVazio(TestDatabase::Engine::Embedded));

        // The shared data module opens the restored database file. It must exist before semear,
        // since the global formBanco is pointed at it.
        m_banco = std::make_unique<TformBanco>(m_pasta->caminho(QStringLiteral("SALAO_DADOS.FDB")));
        m_banco->conectar();
        formBanco = m_banco.get();
        VERIFICAR_OK(semear());
        // Opened after seeding so the employee and supplier lists start with the seeded rows.
        m_banco->qFuncionarios->open();
        m_banco->qFornecedores->open();
        m_salao = std::make_unique<TformBancoExclusivo>(m_banco.get());
        formBancoExclusivo = m_salao.get();
        // The salon lists print what the shared datasets hold once opened (a detail after its master).
        for (Dataset* d : {m_salao->qServicosGrupos, m_salao->qAtendimentos, m_salao->qAtendimentosServicosDetalhe,
                           m_salao->qAtendimentosProdutosDetalhe, m_salao->qAtendimentosPagamentosDetalhe, m_salao->qProdutos,
                           m_salao->qServicos, m_salao->qHorariosAgendados})
            d->open();
        m_modulo = std::make_unique<TformModuloRelatorios>();
        m_relatorios = std::make_unique<TformRelatorios>();
        montarGerador();
        // Every displayed report is counted and exported to m_pdf. This replaces the interactive
        // viewer for the whole run.
        Relatorio::setVisualizador([this](Relatorio& r) {
            ++m_visualizacoes;
            r.exportarPdf(m_pdf);
        });
    }

    void cleanupTestCase()
    {
        // Clears the callback first, since it captures this. The generator goes before m_extras
        // because it was handed their pointers, and the datasets go before their connection is
        // dropped.
        Relatorio::setVisualizador({});
        m_gerador.reset();
        m_extras.clear();
        TestDatabase::drop(QStringLiteral("GeradorTeste"));
        m_relatorios.reset();
        m_modulo.reset();
        m_salao.reset();
        m_banco.reset();
        m_pasta.reset();
    }

    void projetosOferecemOsDatasetsDosModelos()
    {
        QCOMPARE(m_modulo->windowTitle(), QStringLiteral(".:: Formulário dos Relatórios ::."));
        QCOMPARE(m_modulo->FastProjeto->objectName(), QStringLiteral("FastProjeto"));
        // The list is compared whole and in this order, so adding or renaming a dataset in the
        // project fails here.
        QCOMPARE(m_modulo->FastProjeto->datasets(), (QStringList{"Caixa", "Clientes", "Empresa", "Fornecedores", "Funcionarios",
                                                                   "FuncionariosPagamentos", "Pagar", "Receber"}));
        QCOMPARE(m_modulo->FastProjeto->dataset(QStringLiteral("Funcionarios")), m_banco->qFuncionarios);
        QCOMPARE(m_relatorios->FastProjeto->dataset(QStringLiteral("Vendedores")), m_banco->qFuncionarios);
        QCOMPARE(m_relatorios->FastProjeto->dataset(QStringLiteral("VendedoresPagamentos")), m_banco->qFuncionariosPagamentos);
        QCOMPARE(m_relatorios->FastProjeto->dataset(QStringLiteral("AtendimentosServicos")), m_salao->qAtendimentosServicosDetalhe);
        QCOMPARE(m_relatorios->FastProjeto->dataset(QStringLiteral("HorariosAgendados")), m_salao->qHorariosAgendados);
        QVERIFY(m_relatorios->FastProjeto->datasets().contains(QStringLiteral("Movimentacoes")));
        // "Movimentacoes" is offered by name but bound to nothing while these modules are loaded.
        QCOMPARE(m_relatorios->FastProjeto->dataset(QStringLiteral("Movimentacoes")), nullptr);
        // The bindings follow the data modules the program has at print time.
        formBanco = nullptr;
        // With no shared module the lookup yields null. This shows that a binding is resolved at
        // lookup time, not captured when the project was built.
        QCOMPARE(m_modulo->FastProjeto->dataset(QStringLiteral("Clientes")), nullptr);
        formBanco = m_banco.get();
    }

    void modeloPreparadoMostraDadosDaLinha_data()
    {
        QTest::addColumn<QString>("dono");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<int>("paginas");

        const QString empresa = QStringLiteral("Bella Donna");
        // Two named clients plus 128 numbered ones give "Total de clientes listados: 130" on 4
        // pages. Phone "11987654321" is expected as "(11) 987654321" and the birth date as
        // 05/03/1990.
        QTest::newRow("ClientesLista") << "modulo" << "relatorios\\modulo\\ClientesLista.fr3" << ""
                                       << QStringList{empresa, "Beleza que transforma", "(11) 987654321", "Relação de Clientes", "00001",
                                                      "Ana Paula Souza", "(11) 999998888", "05/03/1990", "VIP", "Noivas", "Cliente Exemplo 130",
                                                      "Total de clientes listados: 130"}
                                       << 4;
        // A page count of 0 skips the page comparison, as in the other 0 rows below.
        QTest::newRow("ClientesListaEndereco") << "modulo" << "relatorios\\modulo\\ClientesListaEndereco.fr3" << ""
                                               << QStringList{"Relação de Clientes com Endereços", "Rua das Camélias, 45", "Jardins",
                                                              "São Paulo/SP", "01.415-000", "Total de clientes listados: 130"}
                                               << 0;
        // Totals 2500 + 0 + NULLs = R$ 2500,00. Client 2's settled account shows R$ 0,00.
        QTest::newRow("ClientesReceber") << "modulo" << "relatorios\\modulo\\ClientesReceber.fr3" << "clientesReceber"
                                         << QStringList{"RELATÓRIO DE CONTAS À RECEBER DOS CLIENTES", "Nome do Cliente", "CPF/CNPJ", "A Receber",
                                                        "123.456.789-09", "R$ 2500,00", "R$ 0,00", "Total: 130", "Total a receber: R$ 2500,00"}
                                         << 0;
        QTest::newRow("FornecedoresLista") << "modulo" << "relatorios\\modulo\\FornecedoresLista.fr3" << ""
                                           << QStringList{"Relação de Fornecedores", "Distribuidora Cosméticos Brasil Ltda", "11.222.333/0001-44",
                                                          "(11) 40028922", "Campinas/SP", "Total de fornecedores listados: 1"}
                                           << 1;
        // Salary sum 2500 + 1800 = 4300.
        QTest::newRow("FuncionariosLista") << "modulo" << "relatorios\\modulo\\FuncionariosLista.fr3" << ""
                                           << QStringList{"Relação de Funcionários", "Mariana Lopes", "Cabeleireira", "01/02/2021",
                                                          "R$ 2500,00", "Soma dos salários: R$ 4300,00", "Total de funcionários listados: 2"}
                                           << 1;
        QTest::newRow("FuncionariosPagamentos") << "modulo" << "relatorios\\modulo\\FuncionariosPagamentos.fr3" << ""
                                                << QStringList{"Pagamentos de Funcionários", "Mariana Lopes", "30/11/2026",
                                                               "01/11/2026 a 30/11/2026", "R$ 734,50", "R$ 3334,50", "Pagamentos: 1"}
                                                << 1;
        QTest::newRow("FuncionariosRecibo") << "modulo" << "relatorios\\modulo\\documentos\\FuncionariosRecibo.fr3" << "umPagamento"
                                            << QStringList{"COMPROVANTE DE PAGAMENTO", "Mariana Lopes", "111.222.333-96", "12345678901",
                                                           "R$ 3334,50", funcaoMoedaExtenso(3334.5), "30 de novembro de 2026"}
                                            << 1;
        // "Lançamentos: 5" counts all cash rows. 670,50 and 149,90 are the entry and exit sums,
        // and 524,90 is the balance with interest.
        QTest::newRow("CaixaLista") << "modulo" << "relatorios\\modulo\\CaixaLista.fr3" << ""
                                    << QStringList{"Movimentações do Caixa", "VENDA DE SERVIÇOS", "CARTÃO DE CRÉDITO", "01/12/2026", "10:15",
                                                   "Mariana Lopes", "R$ 320,50", "Lançamentos: 5", "R$ 670,50", "R$ 149,90",
                                                   "Saldo do período: R$ 524,90"}
                                    << 1;
        // Credits 670.5 + 5.5 = 676, debits 149.9 + 1.2 = 151.1, difference 524.9.
        QTest::newRow("CaixaLista2") << "modulo" << "relatorios\\modulo\\CaixaLista2.fr3" << ""
                                     << QStringList{"Caixa: Débito vs Crédito", "Total de créditos:", "R$ 676,00", "Total de débitos:",
                                                    "R$ 151,10", "R$ 524,90", "Crédito maior que o débito"}
                                     << 1;
        // VENDA DE SERVIÇOS subtotal: 150 + 320.5 = 470.5.
        QTest::newRow("CaixaConta") << "modulo" << "relatorios\\modulo\\CaixaConta.fr3" << "caixaConta"
                                    << QStringList{"Caixa por Conta", "VENDA DE SERVIÇOS", "Subtotal VENDA DE SERVIÇOS", "R$ 470,50",
                                                   "COMPRA DE PRODUTOS", "Totais (5 linhas)", "R$ 524,90"}
                                    << 1;
        // PIX subtotal: 320.5 − 60 − 1.2 = 259.3. DINHEIRO: 150 − 89.9 = 60.1.
        QTest::newRow("CaixaForma") << "modulo" << "relatorios\\modulo\\CaixaForma.fr3" << "caixaForma"
                                    << QStringList{"Caixa por Forma de Pagamento", "DINHEIRO", "PIX", "Subtotal PIX", "R$ 259,30",
                                                   "Subtotal DINHEIRO", "R$ 60,10", "Totais (5 linhas)"}
                                    << 1;
        QTest::newRow("CaixaGraficos") << "modulo" << "graficos\\CaixaGraficos.fr3" << ""
                                       << QStringList{"Gráficos do Caixa", "Entradas e saídas por forma de pagamento",
                                                      "Entradas e saídas por conta", "CARTÃO DE CRÉDITO", "Entradas", "Saídas", "Saldo:",
                                                      "R$ 524,90"}
                                       << 1;
        // Totals: 2500 + 120.75 = 2620.75 listed, and 2500 still to receive.
        QTest::newRow("ContasReceber") << "modulo" << "relatorios\\modulo\\ContasReceber.fr3" << ""
                                       << QStringList{"Contas a Receber", "Ana Paula Souza", "VENDA PARCELADA", "1/2", "10/12/2026",
                                                      "R$ 2500,00", "RECEBIDA", "Contas listadas: 2", "R$ 2620,75", "Saldo a receber: R$ 2500,00"}
                                       << 1;
        QTest::newRow("ContasReceber agrupado") << "modulo" << "relatorios\\modulo\\ContasReceber.fr3" << "receberAgrupado"
                                                << QStringList{"TODAS AGRUPADO", "Beatriz D'Ávila", "Contas listadas: 2"} << 1;
        QTest::newRow("ContasPagar") << "modulo" << "relatorios\\modulo\\ContasPagar.fr3" << ""
                                     << QStringList{"Contas a Pagar", "Distribuidora Cosméticos Brasil Ltda", "20/12/2099", "R$ 890,00", "A VENCER",
                                                    "Saldo a pagar: R$ 890,00"}
                                     << 1;
        // With no filter both receivables print, so both payers and installment 2/2 appear.
        QTest::newRow("Carnes") << "modulo" << "relatorios\\modulo\\documentos\\Carnes.fr3" << ""
                                << QStringList{"CARNÊ", "CANHOTO", "Ana Paula Souza", "Beatriz D'Ávila", "123.456.789-09", "R$ 2500,00",
                                               "10/12/2026", "2/2"}
                                << 1;
        QTest::newRow("Duplicata") << "modulo" << "relatorios\\modulo\\documentos\\Duplicata.fr3" << "umaConta"
                                   << QStringList{"DUPLICATA", "SACADO", "Ana Paula Souza", "12.345.678-9", "R$ 2500,00", funcaoMoedaExtenso(2500),
                                                  "Studio Bella Donna Ltda"}
                                   << 1;
        // Both due months, December and January, and both amounts in words must print, one note
        // per row.
        QTest::newRow("Promissoria") << "modulo" << "relatorios\\modulo\\documentos\\Promissoria.fr3" << ""
                                     << QStringList{"NOTA PROMISSÓRIA", "dezembro", "janeiro", funcaoMoedaExtenso(2500),
                                                    funcaoMoedaExtenso(120.75), "Ana Paula Souza", "EMITENTE"}
                                     << 1;
        QTest::newRow("ProdutosLista") << "salao" << "relatorios\\ProdutosLista.fr3" << ""
                                       << QStringList{"Relação de Produtos", "Shampoo Hidratante 300ml", "7891234567895", "Distribuidora Cosméticos", "Itens em estoque: 12",
                                                      "R$ 39,90", "Itens em estoque: 12"}
                                       << 1;
        QTest::newRow("ServicosLista") << "salao" << "relatorios\\ServicosLista.fr3" << ""
                                       << QStringList{"Relação de Serviços", "Escova Progressiva", "Cabelo", "R$ 250,00", "Total de serviços listados: 2"}
                                       << 1;
        QTest::newRow("AtendimentosLista") << "salao" << "relatorios\\AtendimentosLista.fr3" << ""
                                           << QStringList{"Relatório de Atendimentos", "Atendimento nº 0001", "ANA PAULA SOUZA", "FINALIZADO",
                                                          "Escova Progressiva", "R$ 250,00", "Shampoo Hidratante 300ml", "PIX", "R$ 359,90",
                                                          "Esmaltação Simples", "EM ABERTO", "Atendimentos: 2", "Total geral: R$ 404,90"}
                                           << 1;
        // Today's date, the 09:00–10:30 slot of today's appointment, and tomorrow's appointment
        // for employee 2.
        QTest::newRow("AgendamentosLista") << "salao" << "relatorios\\AgendamentosLista.fr3" << "agenda"
                                           << QStringList{"Agenda de Atendimentos", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                          "09:00", "10:30", "CONFIRMADO", "MARCADO", "João Pedro Alves", "BEATRIZ D'ÁVILA",
                                                          "Total de agendamentos: 2", "1 agendamento(s)"}
                                           << 1;
        QTest::newRow("Recibo01") << "gerador" << "relatorios\\gerador\\Recibo01.fr3" << ""
                                  << QStringList{"RECIBO", "Nº 42", "CARLA MENDES", "529.982.247-25", funcaoMoedaExtenso(350), "R$ 350,00",
                                                 "PACOTE DE HIDRATAÇÃO", "5 de dezembro de 2026", "2ª via"}
                                  << 1;
        QTest::newRow("Recibo02") << "gerador" << "relatorios\\gerador\\Recibo02.fr3" << ""
                                  << QStringList{"RECIBO", "CARLA MENDES", "R$ 350,00", "PACOTE DE HIDRATAÇÃO", "Bella Donna"} << 1;
        // Generator rows use its own SQLite data: three installments, the last due 10/02/2027.
        QTest::newRow("Carne02 gerador") << "gerador" << "relatorios\\modulo\\documentos\\Carne02.fr3" << ""
                                         << QStringList{"PARCELA 1/3", "PARCELA 3/3", "CARLA MENDES", "R$ 133,35", "10/02/2027",
                                                        funcaoMoedaExtenso(133.35)}
                                         << 1;
        QTest::newRow("Carne03 gerador") << "gerador" << "relatorios\\modulo\\documentos\\Carne03.fr3" << ""
                                         << QStringList{"Parcela 2/3", "CARLA MENDES", "R$ 133,35", "NF-88"} << 1;
        QTest::newRow("Promissoria gerador") << "gerador" << "relatorios\\modulo\\documentos\\Promissoria.fr3" << ""
                                             << QStringList{"NOTA PROMISSÓRIA", "CARLA MENDES", "PAULO MENDES 111.444.777-35", "fevereiro"} << 0;
    }
    void modeloPreparadoMostraDadosDaLinha()
    {
        QFETCH(QString, dono);
        QFETCH(QString, modelo);
        QFETCH(QString, preparo);
        QFETCH(QStringList, esperado);
        QFETCH(int, paginas);
        preparar(preparo);
        Relatorio& relatorio = projeto(dono);
        // The viewer count must rise by exactly one, so the print went through the display path
        // once.
        const int antes = m_visualizacoes;
        const QString texto = imprimir(relatorio, modelo, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QCOMPARE(m_visualizacoes, antes + 1);
        QVERIFY(!relatorio.titulo().isEmpty());
        // The PDF's Title metadata must equal the report's own title, which was checked above to
        // be non-empty.
        QCOMPARE(PdfTexto::info(m_pdf, QStringLiteral("Title")), relatorio.titulo());
        // Wrapped lines break long texts; compare with the white space folded.
        const QString corrido = texto.simplified();
        for (const QString& e : esperado)
            QVERIFY2(corrido.contains(e), qPrintable(QStringLiteral("\"%1\" não está em:\n%2").arg(e, texto.left(3000))));
        const int total = PdfTexto::paginas(m_pdf);
        // When the list numbers its pages, the last page must read "Página N de N". Example:
        // ClientesLista's 4 pages end in "Página 4 de 4".
        if (paginas > 0)
            QCOMPARE(total, paginas);
        // Lists number their pages out of the total.
        if (texto.contains(QStringLiteral("Página 1 de")))
            QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(total)));
    }

    void agendaSoDeHojeEmDiante()
    {
        preparar(QStringLiteral("agenda"));
        const QString texto = imprimir(*m_relatorios->FastProjeto, QStringLiteral("relatorios\\AgendamentosLista.fr3"), QStringLiteral("agenda"));
        // Yesterday's row is in the table but filtered out by the query, so it must be absent from
        // the printout and the dataset must hold 2 rows.
        QVERIFY(!texto.contains(QStringLiteral("CLIENTE DE ONTEM")));
        QCOMPARE(m_salao->qHorariosAgendados->recordCount(), 2);
    }

    void documentoComValorPorExtenso()
    {
        preparar(QStringLiteral("umaConta"));
        Relatorio& r = *m_modulo->FastProjeto;
        QString variavel;
        // A temporary viewer captures the report variable while still exporting. The counting
        // viewer is put back right after, because it is not counted here.
        Relatorio::setVisualizador([&](Relatorio& rel) {
            variavel = rel.variable(QStringLiteral("valorporextenso"));
            rel.exportarPdf(m_pdf);
        });
        m_pdf = m_dir.filePath(QStringLiteral("duplicata.pdf"));
        mostrarDocumento(r, QStringLiteral("relatorios\\modulo\\documentos\\Duplicata.fr3"), m_banco->qReceber->value("REC_VR_TOTAL").toDouble());
        Relatorio::setVisualizador([this](Relatorio& rel) {
            ++m_visualizacoes;
            rel.exportarPdf(m_pdf);
        });
        // The variable holds the words for 2500 wrapped in single quotes.
        QCOMPARE(variavel, QLatin1Char('\'') + funcaoMoedaExtenso(2500) + QLatin1Char('\''));
        QVERIFY(PdfTexto::texto(m_pdf).contains(funcaoMoedaExtenso(2500)));
    }

    void documentosParaTodosTrazemOValorDeCadaConta()
    {
        // "p/ Todos": the variable holds the current row's words; each document prints its own.
        preparar(QString());
        // Only the first row's total is passed, yet both accounts' amounts in words must appear.
        // Each document takes its value from its own row.
        m_banco->qReceber->first();
        m_pdf = m_dir.filePath(QStringLiteral("promissorias.pdf"));
        mostrarDocumento(*m_modulo->FastProjeto, QStringLiteral("relatorios\\modulo\\documentos\\Promissoria.fr3"),
                         m_banco->qReceber->value("REC_VR_TOTAL").toDouble());
        const QString texto = PdfTexto::texto(m_pdf).simplified();
        QVERIFY(texto.contains(funcaoMoedaExtenso(2500)));
        QVERIFY(texto.contains(funcaoMoedaExtenso(120.75)));
    }

    void modeloAusenteMostraOErroENadaMuda()
    {
        preparar(QString());
        // Row 7 and the current SQL are recorded so the test can show that a failed print leaves
        // the dataset exactly as it was.
        m_banco->qClientes->setRecNo(7);
        const QString sql = m_banco->qClientes->sql();
        const QString arquivo = caminhoModelo(QStringLiteral("relatorios\\modulo\\ClientesLista.fr3"));
        // The template is hidden by renaming, and it is renamed back after the message block.
        QVERIFY(QFile::rename(arquivo, arquivo + QStringLiteral(".bak")));
        const int antes = m_visualizacoes;
        {
            MessageCatcher mensagens;
            // Acao::executar reports false and shows exactly one critical message naming the
            // missing file.
            QVERIFY(!Acao::executar([this] { mostrarRelatorio(*m_modulo->FastProjeto, QStringLiteral("relatorios\\modulo\\ClientesLista.fr3")); }));
            QCOMPARE(mensagens.messages.size(), 1);
            QCOMPARE(mensagens.messages[0].icon, QMessageBox::Critical);
            QVERIFY2(mensagens.messages[0].text.contains(QStringLiteral("ClientesLista.fr3")), qPrintable(mensagens.messages[0].text));
            QVERIFY(mensagens.messages[0].text.contains(QStringLiteral("não foi encontrado")));
        }
        QVERIFY(QFile::rename(arquivo + QStringLiteral(".bak"), arquivo));
        // The viewer was never reached, and the dataset kept its query, position and 130 rows.
        QCOMPARE(m_visualizacoes, antes);
        QCOMPARE(m_banco->qClientes->sql(), sql);
        QCOMPARE(m_banco->qClientes->recNo(), 7);
        QCOMPARE(m_banco->qClientes->recordCount(), 130);
    }

    // The booklet of the receivables with the company's PIX key: each account's code holds its
    // own total, the key as the payment system writes it and the names without accents.
    void carneComPix()
    {
        // The PIX key is set only for this print and cleared right after, before any comparison,
        // so a failing check does not leave it set for later tests.
        VERIFICAR_OK(executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = '11.222.333/0001-81', EMP_PIX_CIDADE = 'SÃO PAULO'")));
        preparar(QString());
        const QString texto = imprimir(*m_modulo->FastProjeto, QStringLiteral("relatorios\\modulo\\documentos\\Carnes.fr3"), QStringLiteral("carne_pix"));
        VERIFICAR_OK(executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = NULL, EMP_PIX_CIDADE = NULL")));
        QCOMPARE(texto.count(QStringLiteral("Pague com PIX")), 2);
        // The two payloads are expected exactly, in print order. Each carries its own account's
        // amount.
        QCOMPARE(PdfTexto::codigosQr(m_pdf),
                 (QStringList{QStringLiteral("00020126360014br.gov.bcb.pix0114112223330001815204000053039865406120.755802BR5923Studio "
                                             "Bella Donna Ltda6009SAO PAULO62160512PARCELA000026304FAE6"),
                              QStringLiteral("00020126360014br.gov.bcb.pix01141122233300018152040000530398654072500.005802BR5923Studio "
                                             "Bella Donna Ltda6009SAO PAULO62160512PARCELA00001630445D0")}));
    }

    // The lists exported to a spreadsheet and read back from the sheet's XML as a spreadsheet
    // program reads it. Each expected cell: "reference|type|value|number format", plus
    // "|formula" (maybe empty) for a line in bold, a total or a group line. Whole numbers and times are numbers
    // with their formats, amounts are exactly their cents with the minus after "R$ " as printed,
    // codes and texts that only look numeric (CPF, barcode, "NF-77", "1/2") stay text; the
    // totals printed under the list follow it after a blank line.
    void planilhaExportadaComTiposDasCelulas_data()
    {
        QTest::addColumn<QString>("dono");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QStringList>("celulas");
        QTest::addColumn<int>("ultimaLinha");

        // A custom currency format: positives as "R$ 0.00" and negatives as "R$ -0.00". Example:
        // −89.9 shows as "R$ -89.90".
        const QString dinheiro = QStringLiteral("\"R$ \"0.00;\"R$ -\"0.00");
        // Expands $money in a cell spec to the currency format, so each spec stays short.
        const auto c = [&](const char* celula) { return QString::fromUtf8(celula).replace(QStringLiteral("$money"), dinheiro); };
        QTest::newRow("ProdutosLista") << "salao" << "relatorios\\ProdutosLista.fr3" << ""
                                       << QStringList{c("A1|s|Código|"), c("A2|s|00001|"), c("B2|s|7891234567895|"),
                                                      c("E2|n|12|0"), c("F2|n|3|0"), c("G2|n|39.9|$money"),
                                                      c("A4|s|Total de produtos listados:|"), c("B4|n|1|"),
                                                      c("D4|s|Itens em estoque:|"), c("E4|n|12|0|SUM(E2:E2)")}
                                       << 4;
        // Dates and times are spreadsheet serials. 46357 is 01/12/2026 counted in days from
        // 30/12/1899, and 0.4270833… is 10:15 as 10.25/24 of a day. The totals sit on row 8, after
        // a blank row 7.
        QTest::newRow("CaixaLista") << "modulo" << "relatorios\\modulo\\CaixaLista.fr3" << ""
                                    << QStringList{c("A2|s|00005|"), c("B2|n|46357|dd/mm/yyyy"), c("C2|n|0.4270833333333333|hh:mm"),
                                                   c("E2|s|NF-77|"), c("H2|n|60|$money"), c("J2|n|1.2|$money"), c("H4|n|89.9|$money"),
                                                   c("G6|n|150|$money"), c("A8|s|Lançamentos:|"), c("B8|n|5|"),
                                                   c("G8|n|670.5|$money|SUM(G2:G6)"), c("H8|n|149.9|$money|SUM(H2:H6)"),
                                                   c("I8|n|5.5|$money|SUM(I2:I6)"), c("J8|n|1.2|$money|SUM(J2:J6)"),
                                                   c("G9|s|Entradas (com juros recebidos):|"), c("K9|n|676|$money"),
                                                   c("A10|s|Saldo do período:|"), c("B10|n|524.9|$money"),
                                                   c("G11|s|Saídas (com juros pagos):|"), c("K11|n|151.1|$money")}
                                    << 11;
        // Sums of amounts come out to the cent: 150,00 - 89,90 is 60,10 and nothing else.
        QTest::newRow("CaixaForma") << "modulo" << "relatorios\\modulo\\CaixaForma.fr3" << "caixaForma"
                                    << QStringList{c("A4|s|DINHEIRO|"), c("B4|s|COMPRA DE PRODUTOS|"), c("G4|n|-89.9|$money"),
                                                   c("A5|s|DINHEIRO|"), c("B5|s|VENDA DE SERVIÇOS|"), c("G5|n|150|$money"),
                                                   c("A6|s|Subtotal DINHEIRO||"), c("G6|n|60.1|$money|SUBTOTAL(9,G4:G5)"),
                                                   c("G9|n|259.3|$money|SUBTOTAL(9,G7:G8)"),
                                                   c("A11|s|Totais (5 linhas)||"), c("C11|n|670.5|$money|SUBTOTAL(9,C2:C9)"),
                                                   c("G11|n|524.9|$money|SUBTOTAL(9,G2:G9)")}
                                    << 11;
        // PAGAMENTO DE CONTAS: −60 − 1.2 = −61.2. The grand total is the SUBTOTAL over rows 2–10,
        // and SUBTOTAL skips the nested subtotal rows.
        QTest::newRow("CaixaConta") << "modulo" << "relatorios\\modulo\\CaixaConta.fr3" << "caixaConta"
                                    << QStringList{c("A2|s|COMPRA DE PRODUTOS|"), c("G2|n|-89.9|$money"),
                                                   c("A3|s|Subtotal COMPRA DE PRODUTOS||"), c("G3|n|-89.9|$money|SUBTOTAL(9,G2:G2)"),
                                                   c("G4|n|-61.2|$money"), c("B8|s|DINHEIRO|"), c("B9|s|PIX|"), c("G9|n|320.5|$money"),
                                                   c("G10|n|470.5|$money|SUBTOTAL(9,G8:G9)"), c("G12|n|524.9|$money|SUBTOTAL(9,G2:G10)")}
                                    << 12;
        // Each day's group line comes before its appointments, in bold, as on the page.
        const auto dia = [](int dias) {
            // Day n's group line sits on row 2 + 2n (A2 today, A4 tomorrow), with its one
            // appointment on the row below. The weekday and date are in Brazilian Portuguese.
            return QStringLiteral("A%1|s|%2 - 1 agendamento(s)||")
                .arg(2 + 2 * dias)
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDate::currentDate().addDays(dias), QStringLiteral("dddd, dd/MM/yyyy")));
        };
        // And each appointment keeps its day at the end of its row, a date the spreadsheet can sort.
        const auto data = [](int dias, int linha) {
            // The same serial as the spreadsheet: days from 30/12/1899. Example: 01/12/2026 gives
            // 46357.
            return QStringLiteral("F%1|n|%2|dd/mm/yyyy").arg(linha).arg(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(dias)));
        };
        QTest::newRow("AgendamentosLista") << "salao" << "relatorios\\AgendamentosLista.fr3" << "agenda"
                                           << QStringList{c("A1|s|Início|"), dia(0), c("A3|n|0.375|hh:mm"), c("B3|n|0.4375|hh:mm"),
                                                          dia(1), c("A5|n|0.5833333333333334|hh:mm"), c("B5|n|0.625|hh:mm"),
                                                          c("A7|s|Total de agendamentos:|"), c("B7|n|2|"),
                                                          c("F1|s|Data|"), data(0, 3), data(1, 5)}
                                           << 7;
        QTest::newRow("ContasReceber") << "modulo" << "relatorios\\modulo\\ContasReceber.fr3" << ""
                                       << QStringList{c("A2|s|00001|"), c("D2|s|1/2|"), c("E2|s|NF-501|"), c("G2|n|46366|dd/mm/yyyy"),
                                                      c("I2|n|2500|$money"), c("J3|n|120.75|$money"),
                                                      c("A5|s|Contas listadas:|"), c("B5|n|2|"), c("I5|n|2620.75|$money|SUM(I2:I3)"), c("J5|n|120.75|$money|SUM(J2:J3)"),
                                                      c("A6|s|Saldo a receber:|"), c("B6|n|2500|$money")}
                                       << 6;
        QTest::newRow("ClientesListaEndereco") << "modulo" << "relatorios\\modulo\\ClientesListaEndereco.fr3" << ""
                                               << QStringList{c("F2|s|01.415-000|")} << 0;
        QTest::newRow("ClientesReceber") << "modulo" << "relatorios\\modulo\\ClientesReceber.fr3" << "clientesReceber"
                                         << QStringList{c("A2|s|00001|"), c("C2|s|123.456.789-09|"), c("D2|s|(11) 33334444|")} << 0;
    }
    void planilhaExportadaComTiposDasCelulas()
    {
        QFETCH(QString, dono);
        QFETCH(QString, modelo);
        QFETCH(QString, preparo);
        QFETCH(QStringList, celulas);
        QFETCH(int, ultimaLinha);
        preparar(preparo);
        Relatorio& relatorio = projeto(dono);
        const QString arquivo = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".xlsx"));
        relatorio.clear();
        relatorio.loadFromFile(caminhoModelo(modelo));
        relatorio.exportarXlsx(arquivo);
        const PlanilhaLida p = lerPlanilha(arquivo);
        for (const QString& celula : celulas) {
            // A spec splits into reference, type, value, format and, when present, formula. A
            // fifth field, even an empty one, also asks for bold.
            const QStringList e = celula.split(QLatin1Char('|'));
            const QString& ref = e[0];
            QVERIFY2(p.valores.contains(ref), qPrintable(ref));
            // The reference is appended on both sides, so a failing compare names the cell.
            QCOMPARE(p.tipos.value(ref) + QLatin1Char(' ') + ref, e[1] + QLatin1Char(' ') + ref);
            // Numbers compare exactly: 60.09999999999999 is not the amount 60,10.
            if (e[1] == QLatin1String("n"))
                QVERIFY2(p.valores.value(ref).toDouble() == e[2].toDouble(), qPrintable(ref + QLatin1Char(' ') + p.valores.value(ref)));
            else
                QCOMPARE(p.valores.value(ref), e[2]);
            QCOMPARE(p.formatos.value(ref) + QLatin1Char(' ') + ref, e[3] + QLatin1Char(' ') + ref);
            // value(4) yields an empty string when no formula is given, so such cells must have no
            // formula.
            QCOMPARE(p.formulas.value(ref) + QLatin1Char(' ') + ref, e.value(4) + QLatin1Char(' ') + ref);
            // Example: "A6|s|Subtotal DINHEIRO||" has five fields with an empty formula, so cell
            // A6 must be bold with no formula.
            if (e.size() > 4)
                QVERIFY2(p.negritos.contains(ref), qPrintable(ref));
        }
        if (ultimaLinha > 0) {
            // Nothing past the last total; the line between the list and its totals is blank.
            const QRegularExpression numero(QStringLiteral("\\d+$"));
            int maior = 0;
            // The largest row number among all filled cells must be the last total row. Example:
            // CaixaLista's last cell is K11. An ultimaLinha of 0 skips the check.
            for (auto it = p.valores.constBegin(); it != p.valores.constEnd(); ++it)
                maior = std::max(maior, numero.match(it.key()).captured().toInt());
            QCOMPARE(maior, ultimaLinha);
        }
    }

    // The same lists as CSV: plain fields for other programs, each as printed, read back field by field.
    void csvComoImpresso()
    {
        preparar(QString());
        Relatorio& relatorio = projeto(QStringLiteral("modulo"));
        relatorio.clear();
        relatorio.loadFromFile(caminhoModelo(QStringLiteral("relatorios\\modulo\\ContasReceber.fr3")));
        const QString arquivo = m_dir.filePath(QStringLiteral("ContasReceber.csv"));
        relatorio.exportarCsv(arquivo);
        // Reads the file afresh on each call, so each export below is checked against its own
        // content. A file that cannot be opened gives an empty list.
        const auto ler = [&arquivo] {
            QFile f(arquivo);
            return f.open(QIODevice::ReadOnly) ? lerCsv(f.readAll()) : QList<QStringList>();
        };
        const QList<QStringList> linhas = ler();
        QCOMPARE(linhas.size(), 3);  // the header and two accounts, no totals
        QCOMPARE(linhas[0].value(3), QStringLiteral("Parc."));
        QCOMPARE(linhas[1].mid(0, 5), (QStringList{"00001", "Ana Paula Souza", "VENDA PARCELADA", "1/2", "NF-501"}));
        QCOMPARE(linhas[1].value(6), QStringLiteral("10/12/2026"));
        QCOMPARE(linhas[1].value(8), QStringLiteral("2500,00"));  // a number for a spreadsheet, the currency in the title
        QCOMPARE(linhas[0].value(8), QStringLiteral("Vr. Total (R$)"));
        QCOMPARE(linhas[2].value(3), QStringLiteral("2/2"));

        // The project is cleared before the next template is loaded, so nothing from ContasReceber
        // carries over into CaixaConta.
        relatorio.clear();
        preparar(QStringLiteral("caixaConta"));
        relatorio.loadFromFile(caminhoModelo(QStringLiteral("relatorios\\modulo\\CaixaConta.fr3")));
        relatorio.exportarCsv(arquivo);
        const QList<QStringList> caixa = ler();
        QCOMPARE(caixa[1].value(0), QStringLiteral("COMPRA DE PRODUTOS"));
        // The CSV amount has a decimal comma and a minus sign but no currency; the currency is in
        // the header "Saldo (R$)".
        QCOMPARE(caixa[1].value(6), QStringLiteral("-89,90"));
        QCOMPARE(caixa[0].value(6), QStringLiteral("Saldo (R$)"));

        // The appointments keep the day their group header prints, one row each.
        Relatorio& salao = projeto(QStringLiteral("salao"));
        salao.clear();
        preparar(QStringLiteral("agenda"));
        salao.loadFromFile(caminhoModelo(QStringLiteral("relatorios\\AgendamentosLista.fr3")));
        salao.exportarCsv(arquivo);
        const QList<QStringList> agenda = ler();
        // A header plus today's and tomorrow's appointments. The day from each group header is
        // copied into column 5 of its row.
        QCOMPARE(agenda.size(), 3);
        QCOMPARE(agenda[0].value(5), QStringLiteral("Data"));
        QCOMPARE(agenda[1].value(0), QStringLiteral("09:00"));
        QCOMPARE(agenda[1].value(5), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(agenda[2].value(5), QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The attendance list prints each attendance as a card of labelled values; its spreadsheet and
    // CSV have one column per value, the label as the title and the value alone in the cell.
    void atendimentosEmPlanilhaECsv()
    {
        preparar(QString());
        Relatorio& relatorio = projeto(QStringLiteral("salao"));
        relatorio.clear();
        relatorio.loadFromFile(caminhoModelo(QStringLiteral("relatorios\\AtendimentosLista.fr3")));
        QVERIFY(relatorio.temLista());
        const QStringList titulos{"Atendimento", "Situação", "Cliente", "Profissional", "Início", "Fim", "Sub-Total (R$)",
                                  "Desconto (R$)", "Acréscimo (R$)", "Total (R$)"};
        const QString csv = m_dir.filePath(QStringLiteral("atendimentos.csv"));
        relatorio.exportarCsv(csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QStringList> linhas = lerCsv(f.readAll());
        // A header plus one row per attendance. Row order is not relied on: Ana's row is picked by
        // its client name.
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas[0], titulos);
        const QStringList ana = linhas[1].value(2) == QLatin1String("ANA PAULA SOUZA") ? linhas[1] : linhas[2];
        QCOMPARE(ana.value(1), QStringLiteral("FINALIZADO"));
        // Amount columns 6–9 hold subtotal, discount, addition and total as printed, without "R$".
        QCOMPARE(ana.mid(6), (QStringList{"369,90", "10,00", "0,00", "359,90"}));
        QVERIFY2(ana.value(4).startsWith(QLatin1String("01/12/2026")), qPrintable(ana.value(4)));

        const QString xlsx = m_dir.filePath(QStringLiteral("atendimentos.xlsx"));
        relatorio.exportarXlsx(xlsx);
        const PlanilhaLida p = lerPlanilha(xlsx);
        QCOMPARE(p.valores.value(QStringLiteral("A1")), QStringLiteral("Atendimento"));
        QCOMPARE(p.valores.value(QStringLiteral("J1")), QStringLiteral("Total"));
        const QString linha = p.valores.value(QStringLiteral("C2")) == QLatin1String("ANA PAULA SOUZA") ? QStringLiteral("2") : QStringLiteral("3");
        // In the spreadsheet Ana's total is a number (359.9), not text, while the attendance code
        // in column A stays text.
        QCOMPARE(p.tipos.value(QStringLiteral("J") + linha) + QLatin1Char('|') + p.valores.value(QStringLiteral("J") + linha),
                 QStringLiteral("n|359.9"));
        QCOMPARE(p.tipos.value(QStringLiteral("A") + linha), QStringLiteral("s"));
    }

    // The PIX codes of every document template read by a phone-grade reader from the PDF
    // rendered at only 100 dpi: vector modules with their quiet zone, at least 25 mm wide.
    void pixLidoA100Dpi_data()
    {
        QTest::addColumn<QString>("dono");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("codigos");
        QTest::newRow("Carnes") << "modulo" << "relatorios\\modulo\\documentos\\Carnes.fr3" << 2;
        QTest::newRow("Carne02") << "gerador" << "relatorios\\modulo\\documentos\\Carne02.fr3" << 3;
        QTest::newRow("Carne03") << "gerador" << "relatorios\\modulo\\documentos\\Carne03.fr3" << 3;
        // A receipt is of money received: no code to pay it again.
        QTest::newRow("Recibo01") << "gerador" << "relatorios\\gerador\\Recibo01.fr3" << 0;
        QTest::newRow("Recibo02") << "gerador" << "relatorios\\gerador\\Recibo02.fr3" << 0;
    }
    void pixLidoA100Dpi()
    {
        QFETCH(QString, dono);
        QFETCH(QString, modelo);
        QFETCH(int, codigos);
        // A phone-style key with spaces and punctuation. Every payload must carry it normalised as
        // "+5511987654321".
        VERIFICAR_OK(executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = '+55 (11) 98765-4321', EMP_PIX_CIDADE = 'SÃO PAULO'")));
        preparar(QString());
        Relatorio& relatorio = projeto(dono);
        imprimir(relatorio, modelo, QStringLiteral("pix_") + QString::fromLatin1(QTest::currentDataTag()));
        // The prepared pages of the print just made are inspected for image items marked sharp,
        // which are counted as codes.
        const auto documento = relatorio.documento();
        VERIFICAR_OK(executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = NULL, EMP_PIX_CIDADE = NULL")));
        int quadrados = 0;
        for (std::size_t p = 0; p < documento->paginas.size(); ++p) {
            for (const RelatorioItem& item : documento->paginas.pagina(p).itens) {
                // Only images marked sharp count as codes, so the company logo is not counted.
                if (item.tipo != RelatorioItem::Tipo::Imagem || !item.nitido)
                    continue;
                ++quadrados;
                // Each code must be at least 25 wide in the page's units, which the header comment
                // gives as millimetres.
                QVERIFY2(item.area.width() >= 25, qPrintable(QString::number(item.area.width())));
            }
        }
        QCOMPARE(quadrados, codigos);
        // The PDF is rendered at 100 dpi before decoding. The number of codes read must match the
        // number drawn, so every drawn code is readable.
        const QStringList lidos = PdfTexto::codigosQr(m_pdf, 100);
        QCOMPARE(lidos.size(), codigos);
        for (const QString& lido : lidos)
            QVERIFY2(lido.contains(QStringLiteral("0114+5511987654321")), qPrintable(lido));
    }

    // These two change the seeded rows, so they come last.
    void semSeparadoresSoltos_data() { modeloPreparadoMostraDadosDaLinha_data(); }
    void semSeparadoresSoltos()
    {
        auto d = documentoDaLinha(Dados::EmBranco);
        // What is left of "Rua, 45 - Bairro - Cidade/UF" or "Nome  -  CNPJ/CPF: x" when the parts are blank.
        static const QRegularExpression solto(QStringLiteral("^[,/-]|[,/-]$|[,/-]\\s*[,/-]|:$"));
        // Example: with street, district and city blank, "Rua, 45 - Bairro - Cidade/UF" leaves ",
        // 45 - - /". The pattern matches a separator at either end, two separators with only
        // blanks between, or a trailing colon.
        for (std::size_t p = 0; p < d->paginas.size(); ++p) {
            for (const RelatorioItem& item : d->paginas.pagina(p).itens) {
                // Only images and fixed captions are skipped here; every other text is checked.
                if (item.tipo != RelatorioItem::Tipo::Texto || item.objeto->texto.fixo())
                    continue;
                const auto& trechos = item.objeto->texto.trechos;
                // A field alone prints the value as it is stored.
                if (trechos.size() == 1 && trechos.front().expressao->tipo == RelatorioExpressao::Tipo::Campo)
                    continue;
                // Page-number placeholders are filled in with this page and the total before
                // checking, so texts like "Página 1 de 4" are judged as printed.
                const QString texto = RelatorioDocumento::numerar(item.texto, int(p), int(d->paginas.size())).trimmed();
                QVERIFY2(!solto.match(texto).hasMatch(),
                         qPrintable(QStringLiteral("linha %1: \"%2\"").arg(item.objeto->linhaArquivo).arg(texto)));
            }
        }
    }

    void legendasInteiras_data() { modeloPreparadoMostraDadosDaLinha_data(); }
    void legendasInteiras()
    {
        // Rows hold the longest values the columns accept. Only cuts of fixed captions fail; a
        // long data value may be cut.
        auto d = documentoDaLinha(Dados::Longos);
        QStringList cortadas;
        for (const RelatorioCorte& c : d->cortes) {
            if (c.fixo)
                cortadas.append(c.descricao());
        }
        QVERIFY2(cortadas.isEmpty(), qPrintable(cortadas.join(QLatin1Char('\n'))));
    }

    // Amounts in the millions print whole, the totals of the lists above all. Comes last: it
    // leaves every amount at R$ 999999,99, so the totals reach millions.
    void valoresGrandesInteiros_data()
    {
        QTest::addColumn<QString>("dono");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("preparo");
        for (const char* lista : {"CaixaLista", "CaixaLista2", "FuncionariosLista", "FuncionariosPagamentos",
                                  "ContasReceber", "ContasPagar"})
            QTest::newRow(lista) << "modulo" << QStringLiteral("relatorios\\modulo\\%1.fr3").arg(QLatin1String(lista)) << "";
        QTest::newRow("CaixaConta") << "modulo" << "relatorios\\modulo\\CaixaConta.fr3" << "caixaConta";
        QTest::newRow("CaixaForma") << "modulo" << "relatorios\\modulo\\CaixaForma.fr3" << "caixaForma";
        QTest::newRow("ContasReceber agrupado") << "modulo" << "relatorios\\modulo\\ContasReceber.fr3" << "receberAgrupado";
        QTest::newRow("ClientesReceber") << "modulo" << "relatorios\\modulo\\ClientesReceber.fr3" << "clientesReceber";
        for (const char* lista : {"ProdutosLista", "ServicosLista", "AtendimentosLista"})
            QTest::newRow(lista) << "salao" << QStringLiteral("relatorios\\%1.fr3").arg(QLatin1String(lista)) << "";
    }
    void valoresGrandesInteiros()
    {
        // Every two-decimal amount in every user table is set to 999999.99. This is done before
        // documentoDaLinha, which keeps the current state and so leaves the amounts in place.
        for (const auto& [tabela, coluna] : colunasDeDinheiro()) {
            // Names from the catalogue, never from input.
            QVERIFY2(executaQueryEm(ConnectionNames::Banco, QStringLiteral("UPDATE %1 SET \"%2\" = 999999.99").arg(tabela, coluna)),
                     qPrintable(tabela + QLatin1Char('.') + coluna));
        }
        // m_dados is passed so mudarDados returns at once and the long or blank text from the
        // earlier tests stays.
        const auto d = documentoDaLinha(m_dados);
        QStringList cortados;
        for (const RelatorioCorte& c : d->cortes) {
            // Only cut texts showing "R$" are reported, so a cut name does not fail this test.
            if (c.texto.contains(QStringLiteral("R$")))
                cortados.append(c.descricao());
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
        // For CaixaLista the whole PDF is also read. Five rows of 999999.99 make 4999999.95, and
        // entries plus interest received make 9999999.90. Entries − exits + interest received −
        // interest paid give 0.00.
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("CaixaLista")) {
            m_pdf = m_dir.filePath(QStringLiteral("grandes.pdf"));
            // The reports module's project still holds CaixaLista, loaded by documentoDaLinha, so
            // it can be exported directly.
            m_modulo->FastProjeto->exportarPdf(m_pdf);
            const QString texto = PdfTexto::texto(m_pdf).simplified();
            for (const QString& total : {QStringLiteral("R$ 4999999,95"), QStringLiteral("R$ 9999999,90"), QStringLiteral("Saldo do período: R$ 0,00")})
                QVERIFY2(texto.contains(total), qPrintable(total + QStringLiteral(" não está em:\n") + texto));
        }
    }
};

QTEST_MAIN(TestModelosRelatorio)
#include "tst_modelos_relatorio.moc"
