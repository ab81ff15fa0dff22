/*
 * Exports one client by running a parameterized query per table on the named connection and
 * turning each row into a JSON object keyed by column name. valorJson chooses each value's JSON
 * form from the schema catalogue's column kind and falls back to the driver's variant type. linhas
 * runs one query and collects its rows. itensPorAtendimento groups service and product lines by
 * attendance code, so json can attach them to each attendance. A missing client row aborts before
 * any other query runs.
 */
#include "ExportacaoCliente.h"

#include "DatabaseError.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One value by the catalogue's kind of its column (by the driver's type for a column the
// catalogue does not know).
QJsonValue valorJson(const QString& coluna, const QVariant& v)
{
    // SQL NULL stays JSON null, whatever the column kind.
    if (v.isNull())
        return QJsonValue::Null;
    // The lookup uses the bare column name in the main schema. A column the catalogue does not
    // know is treated as Text and reaches the driver-type switch below.
    const ColumnDef* def = SchemaCatalogue::findColumn(SchemaDatabase::Main, coluna);
    const FieldKind tipo = def ? def->kind : FieldKind::Text;
    switch (tipo) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
        return QJsonValue(v.toLongLong());
    case FieldKind::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldKind::Time:
        return v.toTime().toString(Qt::ISODate);
    case FieldKind::DateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case FieldKind::Picture:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldKind::Money:
    case FieldKind::Decimal:
        return v.toString();  // exact decimal text
    default:
        break;
    }
    // Reached for Text and for any kind the switch above does not return for.
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        // A byte array in a catalogued column is read as UTF-8 text; in an uncatalogued one it may
        // be binary, so it goes out as Base64.
        return def ? QString::fromUtf8(v.toByteArray()) : QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODate);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QJsonValue(v.toLongLong());
    default:
        return v.toString();
    }
}

// Every row of `sql` as JSON objects.
QList<QJsonObject> linhas(const QString& conexao, const QString& sql, int cliente)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false), sql, {{QStringLiteral("cliente"), cliente}});
    // High precision makes the driver return decimal columns as strings, not doubles, which the
    // Money and Decimal text above relies on.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    QList<QJsonObject> resultado;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QJsonObject o;
        for (int i = 0; i < r.count(); ++i)
            o.insert(r.fieldName(i), valorJson(r.fieldName(i), r.value(i)));
        resultado << o;
    }
    // next() returns false both at the end and on a fetch error, so the error is checked after the
    // loop and the rows already read are dropped by the throw.
    if (q.lastError().isValid())
        throw DatabaseError::fromSql(q.lastError());
    return resultado;
}

QJsonArray emArray(const QList<QJsonObject>& objetos)
{
    QJsonArray a;
    for (const QJsonObject& o : objetos)
        a.append(o);
    return a;
}

// The lines (services or products) of the client's attendances, by attendance code.
QHash<qint64, QJsonArray> itensPorAtendimento(const QString& conexao, const QString& tabela, const QString& prefixo,
                                              int cliente)
{
    // From the client's attendances to their lines, never the other way round (see ResumoCliente).
    const QString sql = QStringLiteral("SELECT I.* FROM %1 I JOIN ATENDIMENTOS A ON A.ATE_CODIGO + 0 = I.%2_ATENDIMENTO "
                                       "WHERE A.ATE_CLIENTE = :cliente ORDER BY I.%2_CODIGO")
                            .arg(tabela, prefixo);
    // Lines with the same attendance code go into one array in the SQL order of their own codes. A
    // missing or null attendance code converts to 0.
    QHash<qint64, QJsonArray> porAtendimento;
    for (const QJsonObject& o : linhas(conexao, sql, cliente))
        porAtendimento[o.value(prefixo + QStringLiteral("_ATENDIMENTO")).toInteger()].append(o);
    return porAtendimento;
}

}  // namespace

namespace ExportacaoCliente {

QByteArray json(int cliente, const QDateTime& geradoEm, const QString& conexao)
{
    const QList<QJsonObject> dados =
        linhas(conexao, QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :cliente"), cliente);
    // An empty result means no client has that code; it is reported as a DatabaseError with a
    // message for the user.
    if (dados.isEmpty())
        throw DatabaseError(QStringLiteral("Este cliente não existe mais; ele pode ter sido excluído em outra estação."));

    // Services and products in one query each, never one per attendance.
    const QHash<qint64, QJsonArray> servicos =
        itensPorAtendimento(conexao, QStringLiteral("ATENDIMENTOS_SERVICOS"), QStringLiteral("ASER"), cliente);
    const QHash<qint64, QJsonArray> produtos =
        itensPorAtendimento(conexao, QStringLiteral("ATENDIMENTOS_PRODUTOS"), QStringLiteral("APROD"), cliente);
    QJsonArray atendimentos;
    // Each attendance object is taken by value so that the two line arrays can be inserted into
    // the copy.
    for (QJsonObject a : linhas(conexao,
                                QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CLIENTE = :cliente "
                                               "ORDER BY ATE_INICIO, ATE_CODIGO"),
                                cliente)) {
        const qint64 codigo = a.value(QStringLiteral("ATE_CODIGO")).toInteger();
        // value() on an absent key gives an empty array, so an attendance without lines still gets
        // empty "servicos" and "produtos".
        a.insert(QStringLiteral("servicos"), servicos.value(codigo));
        a.insert(QStringLiteral("produtos"), produtos.value(codigo));
        atendimentos.append(a);
    }

    QJsonObject documento;
    documento.insert(QStringLiteral("gerado_em"), geradoEm.toString(Qt::ISODate));
    documento.insert(QStringLiteral("cliente"), dados.first());
    documento.insert(QStringLiteral("atendimentos"), atendimentos);
    // A payment is matched either directly by client or through one of the client's attendances; a
    // row matching both still appears once, since the OR filters one table.
    documento.insert(QStringLiteral("pagamentos"),
                     emArray(linhas(conexao,
                                    QStringLiteral("SELECT * FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_CLIENTE = :cliente "
                                                   "OR APAG_ATENDIMENTO IN (SELECT ATE_CODIGO FROM ATENDIMENTOS "
                                                   "WHERE ATE_CLIENTE = :cliente) ORDER BY APAG_CODIGO"),
                                    cliente)));
    documento.insert(QStringLiteral("contas_receber"),
                     emArray(linhas(conexao,
                                    QStringLiteral("SELECT * FROM RECEBER WHERE REC_CLIENTE = :cliente ORDER BY REC_CODIGO"),
                                    cliente)));
    documento.insert(QStringLiteral("agendamentos"),
                     emArray(linhas(conexao,
                                    QStringLiteral("SELECT * FROM HORARIOS_AGENDADOS WHERE HAGE_CLIENTE = :cliente "
                                                   "ORDER BY HAGE_DATA, HAGE_INICIO"),
                                    cliente)));
    // Indented JSON; QJsonDocument writes it as UTF-8.
    return QJsonDocument(documento).toJson(QJsonDocument::Indented);
}

QString nomeArquivo(int cliente)
{
    // The width of five is a minimum: 12 gives "Dados_Cliente_00012.json", and 123456 is written
    // in full.
    return QStringLiteral("Dados_Cliente_%1.json").arg(cliente, 5, 10, QLatin1Char('0'));
}

}  // namespace ExportacaoCliente
