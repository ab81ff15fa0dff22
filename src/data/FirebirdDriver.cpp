/*
 * Implements a Qt SQL driver on the Firebird client C API. FirebirdDriver attaches one database
 * and owns a FirebirdAttachment, which it shares through a shared_ptr with every FirebirdResult it
 * creates. A result prepares a statement, or takes back one kept under the same text, and binds
 * QVariants into XSQLDA buffers. Each execution picks one transaction: the guard's explicit one, a
 * shared read-only one, a private read-only one for monitoring tables, or a private read-write one
 * committed right after. Fetched columns are converted back to QVariants. A generation counter
 * lets results tell that the attachment they prepared on was closed or lost; after a drop, handles
 * are let go, a timer tries to attach again, and statements outside a guard are prepared and run
 * once more.
 */
#include "FirebirdDriver.h"

#include "DatabaseError.h"
#include "EstadoConexao.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------------------
// The attachment and its transactions, shared by the driver and its results

namespace {

// An XSQLDA with room for `n` variables.
class Descriptor {
public:
    explicit Descriptor(int n = 1) { resize(n); }
    // n is raised to at least 1, so a statement with no columns or parameters still gets a valid
    // descriptor to hand to the API. Resizing zeroes everything, including the sqld the engine
    // filled in and any sqldata or sqlind pointers, so a resized descriptor must be described and
    // have its buffers set again.
    void resize(int n)
    {
        n = std::max(n, 1);
        m_memory.assign(XSQLDA_LENGTH(n), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = static_cast<ISC_SHORT>(n);
    }
    // The XSQLDA lives inside m_memory, so a pointer from da() taken before resize does not hold
    // after it.
    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(m_memory.data()); }
    const XSQLDA* da() const { return reinterpret_cast<const XSQLDA*>(m_memory.data()); }
    // sqld is what the engine described, and it may exceed sqln, the room allocated. Callers
    // compare the two and resize before relying on var(i) for every column.
    int count() const { return da()->sqld; }
    XSQLVAR& var(int i) { return da()->sqlvar[i]; }
    const XSQLVAR& var(int i) const { return da()->sqlvar[i]; }

private:
    // Copying a Descriptor copies these bytes as they are, including sqldata and sqlind pointers
    // into the source's buffers. That is why a kept description gets prepareBuffers again before
    // it is used.
    std::vector<char> m_memory;
};

// A statement a result let go of, still prepared, with what its preparation described.
struct PreparadoGuardado {
    QString sql;
    // A handle still allocated on the server. Whoever holds this entry owns it, and largar is what
    // frees it.
    isc_stmt_handle statement = 0;
    int type = 0;
    Descriptor out;
    // The parameter description exactly as the engine gave it, before bindParameters coerces a
    // copy of it for an execution.
    Descriptor inDescribed;
};

}  // namespace

struct FirebirdAttachment {
    // Zero while closed or lost; a nonzero value is the live attachment every handle below belongs
    // to.
    isc_db_handle db = 0;
    isc_tr_handle explicitTransaction = 0; // between beginTransaction and commit/rollback
    // Statements are prepared, and cursors outside a guard read, in one shared READ ONLY READ
    // COMMITTED transaction: no start and commit of its own for every SELECT, each a round trip
    // to a server. It keeps what it used until it ends (a table it saw cannot be dropped by this
    // attachment), so it is renewed every few seconds and before DDL; one renewed while cursors
    // still read in it ends when the last of them closes.
    isc_tr_handle prepareTransaction = 0;
    // Started when the shared transaction starts; ensurePrepareTransaction compares it with
    // PrepareTransactionRenewalMs.
    QElapsedTimer prepareAge;
    // The cursors still open in each read-only transaction: the shared one, one renewed since,
    // or a cursor's own.
    QHash<isc_tr_handle, int> cursorsOf;
    // Seconds to wait on a locked row, reset to 5 by every open and overridable with LOCK_TIMEOUT.
    // Zero or less leaves the lock timeout item out of the read-write TPB.
    int lockTimeout = 5;
    // It is also bumped when the connection is marked lost; a result whose saved generation
    // differs treats its statement handle as belonging to a dead attachment.
    quint64 generation = 0;                // changes when the attachment closes

    // A connection that dropped (server restarted, network gone) is attached again with what
    // opened it: at the next statement, and every few seconds by `retry` meanwhile.
    QByteArray path;
    // The open parameters, plus a connect timeout that only attaching again uses.
    QByteArray dpb;
    QString server;                        // "host/port" in messages; empty when embedded
    // Set by markLost, cleared by reattach or close; while set, db is zero.
    bool lost = false;
    // A guard's transaction is open (beginTransaction until commit/rollback); when the
    // connection dropped under it, its statements fail until the guard ends.
    bool inGuard = false;
    // Owned by the driver as a QObject child; started on a loss, stopped on reattach, and nulled
    // by the driver's destructor so no one starts a deleted timer.
    QTimer* retry = nullptr;
    // Statements kept prepared by their text, newest first: the same text prepared again (a
    // window opened again, a list read again, a check repeated) pays no prepare round trip to a
    // server. Let go before this attachment runs DDL and with the attachment.
    std::list<PreparadoGuardado> guardados;
};

namespace {

// SQL dialect 3, used both for preparing statements and in the DPB.
constexpr int Dialect = 3;
constexpr int CharsetOctets = 1;
constexpr int CharsetUnicodeFss = 3;
// These ids are matched against the low byte of a text column's sqlsubtype, which carries its
// character set.
constexpr int CharsetUtf8 = 4;  // the connection's character set

// A text column's sqllen counts bytes, so dividing by this gives characters. For example, a
// CHAR(10) in UTF8 has sqllen 40, and 40 / 4 = 10; unrecognised character sets count one byte per
// character.
int bytesPerChar(const XSQLVAR& var)
{
    const int charset = var.sqlsubtype & 0xff;
    return charset == CharsetUtf8 ? 4 : charset == CharsetUnicodeFss ? 3 : 1;
}

// operator& is overloaded so that `&status` yields the ISC_STATUS array the API expects. failed()
// needs both an isc_arg_gds first entry and a nonzero code.
struct Status {
    ISC_STATUS_ARRAY v{};
    ISC_STATUS* operator&() { return v; }
    bool failed() const { return v[0] == 1 && v[1] > 0; }
};

// Collects only the isc_arg_gds codes as a comma list. For example, {isc_arg_gds, A,
// isc_arg_string, ptr, isc_arg_gds, B, isc_arg_end} gives "A,B". A cstring argument spans two
// slots (length and pointer); every other kind spans one.
QString codesOf(const ISC_STATUS* status)
{
    // The vector is a run of (argument kind, value) pairs ending with isc_arg_end.
    QStringList codes;
    const ISC_STATUS* p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS kind = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes << QString::number(*p++);
            break;
        case isc_arg_cstring:
            p += 2;
            break;
        default:
            ++p;
            break;
        }
    }
    return codes.join(QLatin1Char(','));
}

// fb_interpret advances `vector` past each message it formats, so the loop yields one line per
// message. The lines are joined by spaces, and the code list becomes the native error code that
// DatabaseError classifies.
QSqlError errorOf(const ISC_STATUS* status, QSqlError::ErrorType type)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        lines << QString::fromLocal8Bit(buffer);
    return QSqlError(QString(), lines.join(QLatin1Char(' ')), type, codesOf(status));
}

// Whether a failure means the connection is gone is left to DatabaseError's classification of the
// code list.
bool connectionLost(const ISC_STATUS* status)
{
    return DatabaseError::kindOfCodes(codesOf(status)) == DatabaseErrorKind::ConnectionLost;
}

// The error of a statement that met a dropped connection: the lost-connection code, the
// server in the driver text, and the engine's words when it gave any.
QSqlError lostError(const FirebirdAttachment& a, const QString& engineText, bool commitUncertain = false)
{
    // isc_network_error stands for the lost connection whatever the engine reported. With
    // commitUncertain, CommitUncertainCode is appended so callers can tell work that may already
    // be stored.
    QString codes = QString::number(isc_network_error);
    if (commitUncertain)
        codes += QLatin1Char(',') + QLatin1String(DatabaseError::CommitUncertainCode);
    return QSqlError(a.server, engineText.isEmpty() ? QStringLiteral("Sem conexão com o banco de dados.") : engineText,
                     QSqlError::ConnectionError, codes);
}

// Only the engine's text is kept; the error type passed is irrelevant here.
QString textOf(const ISC_STATUS* status)
{
    return errorOf(status, QSqlError::ConnectionError).databaseText();
}

// The server went away: every handle of the attachment is dead. They are let go without
// waiting on the server, and the attachment is taken again at the next use.
void markLost(FirebirdAttachment& a)
{
    // Already lost or never attached: there is nothing to let go, and the generation is not bumped
    // a second time.
    if (a.lost || !a.db)
        return;
    Status ignored;
    // The shared transaction is skipped here because it is rolled back once below. On a dead
    // connection these calls are expected to fail, so their status is ignored.
    for (auto it = a.cursorsOf.keyBegin(); it != a.cursorsOf.keyEnd(); ++it) {
        if (*it == a.prepareTransaction)
            continue;
        isc_tr_handle tr = *it;
        isc_rollback_transaction(&ignored, &tr);
    }
    a.cursorsOf.clear();
    if (a.prepareTransaction)
        isc_rollback_transaction(&ignored, &a.prepareTransaction);
    if (a.explicitTransaction)
        isc_rollback_transaction(&ignored, &a.explicitTransaction);
    a.prepareTransaction = 0;
    a.explicitTransaction = 0;
    // Kept statement handles are dropped from the list without a free call, since the attachment
    // they belonged to is gone.
    a.guardados.clear();
    isc_detach_database(&ignored, &a.db);
    a.db = 0;
    a.lost = true;
    // Every result prepared before this point now fails alive(), so it prepares again instead of
    // using a dead handle.
    ++a.generation;
    if (a.retry)
        a.retry->start();
    EstadoConexao::instancia().perdida(a.server);
}

// Attaches again after a drop; true when the attachment is usable. Inside a guard whose
// transaction died with the connection nothing is attached: the guard's work is gone.
bool reattach(FirebirdAttachment& a, Status& status)
{
    // When nothing was lost, this only reports whether an attachment exists.
    if (!a.lost)
        return a.db != 0;
    // Staying lost keeps every statement of the guard failing until commitTransaction or
    // rollbackTransaction clears inGuard.
    if (a.inGuard)
        return false;
    isc_db_handle db = 0;
    // Uses the saved path and DPB, which carry the short connect timeout. On failure, lost stays
    // set and the retry timer keeps running.
    if (isc_attach_database(&status, short(a.path.size()), a.path.constData(), &db, short(a.dpb.size()), a.dpb.constData()))
        return false;
    a.db = db;
    a.lost = false;
    if (a.retry)
        a.retry->stop();
    EstadoConexao::instancia().restabelecida();
    return true;
}

// Read committed with record versions, waiting on locked rows. The timeout follows as a 4-byte
// little-endian value; for example, 5 becomes the bytes 5, 0, 0, 0.
QByteArray readWriteTpb(int lockTimeout)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    tpb.append(char(isc_tpb_wait));
    if (lockTimeout > 0) {
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(4));
        for (int i = 0; i < 4; ++i)
            tpb.append(char((lockTimeout >> (8 * i)) & 0xff));
    }
    return tpb;
}

// Read-only and no-wait: used for the shared transaction, for a monitoring query's own
// transaction, and for preparing statements.
QByteArray readOnlyTpb()
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_read));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    tpb.append(char(isc_tpb_nowait));
    return tpb;
}

// The handle is zeroed first because the API starts a transaction only into a zero handle; one
// database is attached to it.
bool startTransaction(FirebirdAttachment& a, isc_tr_handle& tr, const QByteArray& tpb, Status& status)
{
    tr = 0;
    isc_start_transaction(&status, &tr, 1, &a.db, static_cast<unsigned short>(tpb.size()), tpb.constData());
    return !status.failed();
}

// Age in milliseconds after which the shared read-only transaction is renewed at its next use.
constexpr qint64 PrepareTransactionRenewalMs = 2000;
constexpr int RetryIntervalMs = 3000;
constexpr int ReattachTimeoutSeconds = 5;

// Commits, and rolls back when the commit fails, so the handle is not left open; it is zero
// afterwards in either case.
void endTransaction(isc_tr_handle& tr)
{
    if (!tr)
        return;
    Status status;
    if (isc_commit_transaction(&status, &tr)) {
        Status ignored;
        isc_rollback_transaction(&ignored, &tr);
    }
    tr = 0;
}

// The shared transaction is ended, or left to the cursors still reading in it.
void renewPrepareTransaction(FirebirdAttachment& a)
{
    // Cursors still read in it: the handle is only forgotten, and the last cursor's closeCursor
    // ends it, since by then it is no longer the shared one.
    if (a.cursorsOf.value(a.prepareTransaction) > 0)
        a.prepareTransaction = 0;
    else
        endTransaction(a.prepareTransaction);
}

bool ensurePrepareTransaction(FirebirdAttachment& a, Status& status)
{
    // For example, a transaction started at t=0 and used at t=2500 ms is renewed and a new one
    // started. prepareAge restarts only when a transaction really starts.
    if (a.prepareTransaction && a.prepareAge.elapsed() > PrepareTransactionRenewalMs)
        renewPrepareTransaction(a);
    if (a.prepareTransaction)
        return true;
    if (!startTransaction(a, a.prepareTransaction, readOnlyTpb(), status))
        return false;
    a.prepareAge.start();
    return true;
}

// The most statements kept prepared per attachment; the oldest goes first.
constexpr std::size_t PreparadosGuardados = 64;

void largar(isc_stmt_handle& statement)
{
    Status ignored;
    // DSQL_drop frees the handle on the server, unlike DSQL_close, which only closes its cursor.
    isc_dsql_free_statement(&ignored, &statement, DSQL_drop);
    statement = 0;
}

// Before DDL: a kept statement would hold on to what the DDL changes.
void largarGuardados(FirebirdAttachment& a)
{
    for (PreparadoGuardado& g : a.guardados)
        largar(g.statement);
    a.guardados.clear();
}

// Newest at the front; pushing a 65th entry frees and removes the oldest at the back.
void guardar(FirebirdAttachment& a, PreparadoGuardado guardado)
{
    a.guardados.push_front(std::move(guardado));
    if (a.guardados.size() > PreparadosGuardados) {
        largar(a.guardados.back().statement);
        a.guardados.pop_back();
    }
}

// Matching is on the exact text. The entry leaves the list, so a kept handle is owned by one
// result at a time.
std::optional<PreparadoGuardado> tomarGuardado(FirebirdAttachment& a, const QString& sql)
{
    const auto it = std::find_if(a.guardados.begin(), a.guardados.end(), [&sql](const PreparadoGuardado& g) { return g.sql == sql; });
    if (it == a.guardados.end())
        return std::nullopt;
    PreparadoGuardado g = std::move(*it);
    a.guardados.erase(it);
    return g;
}

// Days from the engine's date origin (17 November 1858) and 1/10000 s within a day.
const qint64 DateOrigin = QDate(1858, 11, 17).toJulianDay();

// For example, 17 November 1858 becomes 0 and 18 November 1858 becomes 1.
ISC_DATE toIscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - DateOrigin); }
QDate fromIscDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + DateOrigin); }
// The engine counts tenths of a millisecond, so 12:00:00, which is 43,200,000 ms, becomes
// 432,000,000. Reading back divides by 10 and drops the sub-millisecond digit.
ISC_TIME toIscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QTime fromIscTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// The exponent is a column scale; 10^18 is the largest power that fits a qint64.
qint64 pow10(int exponent)
{
    qint64 r = 1;
    for (int i = 0; i < exponent; ++i)
        r *= 10;
    return r;
}

// Exact decimal text with `scale` fraction digits.
QString scaledText(qint64 value, int scale)
{
    // Scale zero or negative means a plain integer; no decimal point is written.
    if (scale <= 0)
        return QString::number(value);
    const bool negative = value < 0;
    // The magnitude is negated as unsigned so that the minimum qint64 does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    // Padding to scale+1 digits keeps a digit before the point. For example, value 5 at scale 2
    // gives "005", then "0.05"; -1234 at scale 2 gives "-12.34".
    QString digits = QString::number(magnitude).rightJustified(scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() - scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Parses decimal text ("-1234.5", "12,50", "1e3" refused) into an integer scaled by 10^scale,
// rounding half away from zero beyond the scale. False on anything that is not a number or
// does not fit.
bool parseScaled(QString text, int scale, qint64& out)
{
    text = text.trimmed();
    bool negative = false;
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qint64 limit = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    int digits = 0;
    // `digits` counts both the integer and the fraction digits, so "." alone is refused while ".5"
    // is accepted.
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        const int d = text[i].digitValue();
        // Checks before multiplying, so overflow is refused instead of wrapping.
        if (whole > (limit - d) / 10)
            return false;
        whole = whole * 10 + d;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            const int d = text[i].digitValue();
            // Only the first digit beyond the scale decides rounding; later ones are ignored. For
            // example, "1.235" at scale 2 gives fraction 23 and rounds up to 124, which is 1.24.
            if (fractionDigits < scale) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == scale) {
                roundUp = d >= 5;
                ++fractionDigits;
            }
        }
    }
    // Leftover characters, such as "e3" or a second separator, or no digits at all, refuse the
    // text.
    if (i != text.size() || digits == 0)
        return false;
    // Short fractions are padded. For example, "1.5" at scale 2 gives fraction 5, then 50, then a
    // value of 150.
    for (int k = std::min(fractionDigits, scale); k < scale; ++k)
        fraction *= 10;
    const qint64 factor = pow10(scale);
    // The room for the +1 of rounding is left in the overflow check.
    if (whole > (limit - fraction - 1) / factor)
        return false;
    qint64 value = whole * factor + fraction + (roundUp ? 1 : 0);
    out = negative ? -value : value;
    return true;
}

bool scaledFromVariant(const QVariant& v, int scale, qint64& out)
{
    const qint64 factor = pow10(scale);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Doubles are scaled and rounded, so 2.5 at scale 2 gives 250. The 9.2e18 bound keeps the
        // cast within qint64 range.
        const double d = v.toDouble();
        const double scaled = std::round(d * double(factor));
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
            return false;
        out = qint64(scaled);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: {
        const qint64 i = v.toLongLong();
        // Both bounds are checked, so i * factor cannot overflow. For example, 7 at scale 2 gives
        // 700.
        if (i > std::numeric_limits<qint64>::max() / factor || i < std::numeric_limits<qint64>::min() / factor)
            return false;
        out = i * factor;
        return true;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const quint64 u = v.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max() / factor))
            return false;
        out = qint64(u) * factor;
        return true;
    }
    case QMetaType::Bool:
        // true is the scaled 1; for example, at scale 2 it becomes 100.
        out = v.toBool() ? factor : 0;
        return true;
    default:
        // Anything else goes through its text. For example, a QString "12,50" at scale 2 gives
        // 1250.
        return parseScaled(v.toString(), scale, out);
    }
}

// The low bit of sqltype only marks a nullable column; masking it leaves the type.
int baseType(const XSQLVAR& var) { return var.sqltype & ~1; }

// Decides the QVariant type of a column. Scaled integers (NUMERIC/DECIMAL) are QString under
// HighPrecision and otherwise Double, OCTETS text is QByteArray, and an unknown type gets an
// invalid QMetaType.
QMetaType metaTypeOf(const XSQLVAR& var, QSql::NumericalPrecisionPolicy policy)
{
    switch (baseType(var)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType((var.sqlsubtype & 0xff) == CharsetOctets ? QMetaType::QByteArray : QMetaType::QString);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (var.sqlscale < 0)
            return QMetaType(policy == QSql::HighPrecision ? QMetaType::QString : QMetaType::Double);
        return QMetaType(baseType(var) == SQL_INT64 ? QMetaType::LongLong : QMetaType::Int);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQL_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    case SQL_TYPE_DATE:
        return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case SQL_BLOB:
        return QMetaType(QMetaType::QByteArray);
    case SQL_BOOLEAN:
        return QMetaType(QMetaType::Bool);
    default:
        return QMetaType();
    }
}


}  // namespace

// ---------------------------------------------------------------------------------------
// Result

class FirebirdResult : public QSqlResult {
public:
    // Holding the attachment by shared_ptr keeps the struct valid even after the driver is gone;
    // its db is then zero, so alive() is false.
    FirebirdResult(const FirebirdDriver* driver, std::shared_ptr<FirebirdAttachment> attachment)
        : QSqlResult(driver), m_attachment(std::move(attachment))
    {
    }
    // Releasing may keep the statement prepared for its text instead of freeing it.
    ~FirebirdResult() override { releaseStatement(); }

protected:
    // An index out of range gives an invalid QVariant rather than failing.
    QVariant data(int i) override { return i >= 0 && i < m_row.size() ? m_row.at(i) : QVariant(); }
    bool isNull(int i) override { return data(i).isNull(); }
    // prepare and exec each carry their own single retry after a drop.
    bool reset(const QString& sql) override { return prepare(sql) && exec(); }
    // After a dropped connection, a statement that had not reached a commit is prepared and
    // run once more on the attachment taken again (outside a guard, whose work died with it).
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchPrevious() override { return fetch(at() - 1); }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override;
    // The row count is unknown without reading every row.
    int size() override { return -1; }
    int numRowsAffected() override { return m_rowsAffected; }
    QSqlRecord record() const override;
    void detachFromResultSet() override { closeCursor(); }
    // The raw statement handle as a number; FirebirdDriver::plan reads it back.
    QVariant handle() const override { return QVariant::fromValue<quint64>(quint64(m_statement)); }

private:
    // Both checks are needed: db is zero after a close or a loss, and after a reattach db is
    // nonzero again but the generation differs, so a handle from before is dead.
    bool alive() const { return m_attachment->db != 0 && m_generation == m_attachment->generation; }
    bool fail(const Status& status, QSqlError::ErrorType type);
    bool failLost(const Status& status);
    bool prepareOnce(const QString& sql);
    bool execOnce();
    void markLockTimeout(qint64 waitedMs);
    bool failText(const QString& text, QSqlError::ErrorType type);
    void releaseStatement();
    void closeCursor();
    void prepareBuffers(Descriptor& d, std::vector<QByteArray>& buffers, std::vector<short>& nulls);
    bool bindParameters(isc_tr_handle& tr);
    bool readRow(isc_tr_handle& tr, QList<QVariant>& row);
    QVariant readBlob(isc_tr_handle& tr, const ISC_QUAD& id, bool& ok);
    bool writeBlob(isc_tr_handle& tr, const QByteArray& bytes, ISC_QUAD& id);
    bool fetchOne();
    int rowsAffected();

    std::shared_ptr<FirebirdAttachment> m_attachment;
    // Copied from the attachment at each prepare.
    quint64 m_generation = 0;
    QString m_sql;             // the text prepared, to prepare again on a new attachment
    bool m_lostNow = false;    // the last failure was a dropped connection
    bool m_committing = false; // ... met while committing: the work may be stored
    isc_stmt_handle m_statement = 0;
    // An isc_info_sql_stmt_* value reported by the engine, or 0 when its answer did not carry one.
    int m_type = 0;
    bool m_isCursor = false;
    bool m_preparado = false;  // prepared whole: may be kept for its text when let go
    QString m_sqlPreparado;    // the text m_statement was prepared from
    Descriptor m_in;
    Descriptor m_inDescribed;  // what the engine asked for; m_in is coerced per execution
    Descriptor m_out;
    // These own the memory that m_in's and m_out's sqldata and sqlind point into; reassigning them
    // invalidates those pointers until they are set again.
    std::vector<QByteArray> m_inBuffers;
    std::vector<short> m_inNulls;
    std::vector<QByteArray> m_outBuffers;
    std::vector<short> m_outNulls;

    bool m_cursorOpen = false;
    // The transaction the open cursor reads in; it is the key of its count in cursorsOf when
    // m_cursorCounted is set.
    isc_tr_handle m_cursorTransaction = 0;
    bool m_cursorCounted = false;  // in the attachment's cursorsOf
    // The monitoring tables are a snapshot taken once per transaction: a statement reading them
    // reads in a transaction of its own, so it sees the workstations as they are now.
    bool m_ownReadTransaction = false;
    QList<QVariant> m_row;
    std::vector<QList<QVariant>> m_cache;  // rows already read, for scrollable results
    bool m_exhausted = false;
    QList<QVariant> m_singleton;           // the RETURNING / procedure output row
    bool m_hasSingleton = false;
    // -1 until a non-select statement has run; rowsAffected() may also leave it at -1.
    int m_rowsAffected = -1;
};

// A dropped connection marks the attachment lost first, which bumps the generation, and then
// reports the lost code, flagged as uncertain while committing. It returns false, so callers can
// return it directly.
bool FirebirdResult::fail(const Status& status, QSqlError::ErrorType type)
{
    if (connectionLost(status.v)) {
        m_lostNow = true;
        const QString text = textOf(status.v);
        markLost(*m_attachment);
        setLastError(lostError(*m_attachment, text, m_committing));
        return false;
    }
    setLastError(errorOf(status.v, type));
    return false;
}

// Used when the attachment was already lost or could not be attached again, so it is not marked a
// second time. An empty Status gives the generic text.
bool FirebirdResult::failLost(const Status& status)
{
    m_lostNow = true;
    setLastError(lostError(*m_attachment, status.failed() ? textOf(status.v) : QString()));
    return false;
}

void FirebirdResult::markLockTimeout(qint64 waitedMs)
{
    // The engine reports a lock wait that ran out exactly like a conflict with a committed
    // change; only the time spent waiting tells them apart (its timer ticks in whole seconds,
    // so the wait may end up to a second early). Callers retry a conflict, but should not wait
    // another full timeout for a row someone keeps holding.
    const int timeoutMs = m_attachment->lockTimeout * 1000;
    const QSqlError e = lastError();
    // For example, with lockTimeout 5 the threshold is max(4000, 500) = 4000 ms: a conflict after
    // 4300 ms gains isc_lock_timeout in front of its codes, while one after 100 ms stays a
    // conflict. With lockTimeout 1 the threshold is 500 ms.
    if (timeoutMs <= 0 || waitedMs < std::max(timeoutMs - 1000, 500) || !e.nativeErrorCode().contains(QString::number(isc_update_conflict)))
        return;
    setLastError(QSqlError(e.driverText(), e.databaseText(), e.type(),
                           QString::number(isc_lock_timeout) + QLatin1Char(',') + e.nativeErrorCode()));
}

bool FirebirdResult::failText(const QString& text, QSqlError::ErrorType type)
{
    // No native code is set, so DatabaseError has no codes to classify for these messages.
    setLastError(QSqlError(QString(), text, type));
    return false;
}

void FirebirdResult::closeCursor()
{
    // On a dead attachment the handle is gone, and markLost or close has already cleared the
    // counts, so only the local flags are reset.
    if (m_cursorOpen && alive()) {
        Status status;
        // DSQL_close ends the cursor but keeps the statement prepared for the next exec.
        isc_dsql_free_statement(&status, &m_statement, DSQL_close);
        if (m_cursorCounted) {
            FirebirdAttachment& a = *m_attachment;
            // When the last cursor leaves a transaction that is no longer the shared one (a
            // renewed-away shared one, or a monitoring query's own), it is ended here. The current
            // shared one waits for its renewal.
            if (--a.cursorsOf[m_cursorTransaction] <= 0) {
                a.cursorsOf.remove(m_cursorTransaction);
                if (m_cursorTransaction != a.prepareTransaction)
                    endTransaction(m_cursorTransaction);
            }
        }
    }
    m_cursorOpen = false;
    m_cursorCounted = false;
    m_cursorTransaction = 0;
}

void FirebirdResult::releaseStatement()
{
    closeCursor();
    // On a dead attachment the handle is just forgotten, since it cannot be used again.
    if (m_statement && alive()) {
        // Reads and writes are kept for the same text; DDL, transaction control and the
        // monitoring snapshot are not.
        const bool guardavel = m_preparado && !m_ownReadTransaction
            && (m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_insert || m_type == isc_info_sql_stmt_update
                || m_type == isc_info_sql_stmt_delete || m_type == isc_info_sql_stmt_exec_procedure);
        if (guardavel)
            guardar(*m_attachment, {m_sqlPreparado, m_statement, m_type, m_out, m_inDescribed});
        else
            largar(m_statement);
    }
    m_statement = 0;
    m_preparado = false;
}

// Gives each column a buffer of sqllen, plus 2 for a VARYING's length prefix, plus 8, with at
// least 1. For example, a UTF8 VARCHAR(10) has sqllen 40 and gets 50 bytes. It must run again
// whenever the descriptor or the vectors change.
void FirebirdResult::prepareBuffers(Descriptor& d, std::vector<QByteArray>& buffers, std::vector<short>& nulls)
{
    const int n = d.count();
    buffers.assign(size_t(n), QByteArray());
    nulls.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& var = d.var(i);
        int length = var.sqllen;
        if (baseType(var) == SQL_VARYING)
            length += 2;
        buffers[size_t(i)] = QByteArray(std::max(length, 1) + 8, '\0');
        var.sqldata = buffers[size_t(i)].data();
        var.sqlind = &nulls[size_t(i)];
    }
}

bool FirebirdResult::prepare(const QString& sql)
{
    // Kept so that execOnce can prepare the same text again on a new attachment.
    m_sql = sql;
    for (int attempt = 0;; ++attempt) {
        m_lostNow = false;
        if (prepareOnce(sql))
            return true;
        // A second attempt happens only after a first one failed on a dropped connection outside a
        // guard. prepareOnce then attaches again at its start.
        if (!m_lostNow || attempt > 0 || m_attachment->inGuard)
            return false;
    }
}

bool FirebirdResult::prepareOnce(const QString& sql)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    // The previous statement is let go first, and may be kept for its text.
    releaseStatement();
    m_cache.clear();
    m_row.clear();
    m_rowsAffected = -1;
    FirebirdAttachment& a = *m_attachment;
    Status status;
    // A lost attachment is taken again before anything else; inside a guard reattach refuses, and
    // the lost error is returned.
    if (a.lost && !reattach(a, status))
        return failLost(status);
    if (!a.db)
        return failText(QStringLiteral("Sem conexão com o banco de dados."), QSqlError::ConnectionError);
    m_generation = a.generation;

    // Any text containing MON$, in any case and anywhere in it, is read in a transaction of its
    // own.
    m_ownReadTransaction = sql.contains(QLatin1String("MON$"), Qt::CaseInsensitive);
    // A kept statement costs no round trip. Its out buffers are rebuilt because the kept
    // descriptor still points into the buffers of the result that let it go.
    if (std::optional<PreparadoGuardado> g = tomarGuardado(a, sql)) {
        m_statement = g->statement;
        m_type = g->type;
        m_out = std::move(g->out);
        m_inDescribed = std::move(g->inDescribed);
        prepareBuffers(m_out, m_outBuffers, m_outNulls);
        m_isCursor = m_type == isc_info_sql_stmt_select;
        setSelect(m_isCursor || m_out.count() > 0);
        m_preparado = true;
        m_sqlPreparado = sql;
        return true;
    }

    // Preparing uses the guard's transaction when one is open, and otherwise the shared read-only
    // one.
    isc_tr_handle tr = a.explicitTransaction;
    if (!tr) {
        if (!ensurePrepareTransaction(a, status))
            return fail(status, QSqlError::TransactionError);
        tr = a.prepareTransaction;
    }
    if (isc_dsql_allocate_statement(&status, &a.db, &m_statement))
        return fail(status, QSqlError::StatementError);

    // Room for 16 columns first; a statement with more is described again into a descriptor of the
    // size the engine reported.
    m_out.resize(16);
    const QByteArray text = sql.toUtf8();
    // The text goes as UTF-8, which matches the UTF8 connection character set the DPB asks for.
    if (isc_dsql_prepare(&status, &tr, &m_statement, 0, text.constData(), Dialect, m_out.da())) {
        fail(status, QSqlError::StatementError);
        // m_preparado is still false here, so releaseStatement drops the handle instead of keeping
        // it.
        releaseStatement();
        return false;
    }
    if (m_out.da()->sqld > m_out.da()->sqln) {
        m_out.resize(m_out.da()->sqld);
        if (isc_dsql_describe(&status, &m_statement, SQLDA_VERSION1, m_out.da()))
            return fail(status, QSqlError::StatementError);
    }
    prepareBuffers(m_out, m_outBuffers, m_outNulls);

    // Parameters get the same two-step sizing as the output columns.
    m_inDescribed.resize(16);
    if (isc_dsql_describe_bind(&status, &m_statement, SQLDA_VERSION1, m_inDescribed.da()))
        return fail(status, QSqlError::StatementError);
    if (m_inDescribed.da()->sqld > m_inDescribed.da()->sqln) {
        m_inDescribed.resize(m_inDescribed.da()->sqld);
        if (isc_dsql_describe_bind(&status, &m_statement, SQLDA_VERSION1, m_inDescribed.da()))
            return fail(status, QSqlError::StatementError);
    }

    const char item = isc_info_sql_stmt_type;
    char answer[16] = {};
    if (isc_dsql_sql_info(&status, &m_statement, 1, &item, sizeof answer, answer))
        return fail(status, QSqlError::StatementError);
    // The answer is the item byte, a 2-byte little-endian length, then the value in that many
    // bytes, which isc_vax_integer reads.
    m_type = answer[0] == isc_info_sql_stmt_type ? int(isc_vax_integer(answer + 3, short(isc_vax_integer(answer + 1, 2)))) : 0;
    m_isCursor = m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
    // Rows to read: a cursor, or the one row of RETURNING or a procedure's outputs.
    setSelect(m_isCursor || m_out.count() > 0);
    m_preparado = true;
    m_sqlPreparado = sql;
    return true;
}

// Each execution copies the described descriptor into m_in, because setData overwrites types,
// lengths and scales. The described types must stay intact for the next execution.
bool FirebirdResult::bindParameters(isc_tr_handle& tr)
{
    const int n = m_inDescribed.count();
    m_in.resize(n);
    std::memcpy(m_in.da(), m_inDescribed.da(), XSQLDA_LENGTH(std::max(n, 1)));
    // sqln is restored to the room m_in actually has, since the copy carries m_inDescribed's
    // value.
    m_in.da()->sqln = static_cast<ISC_SHORT>(std::max(n, 1));
    const QList<QVariant>& values = boundValues();
    m_inBuffers.assign(size_t(n), QByteArray());
    m_inNulls.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& var = m_in.var(i);
        // Parameters with no bound value are sent as NULL.
        const QVariant v = i < values.size() ? values.at(i) : QVariant();
        QByteArray& buffer = m_inBuffers[size_t(i)];
        short& null = m_inNulls[size_t(i)];
        var.sqlind = &null;
        // Every coerced value is marked nullable so the engine reads its sqlind, and its bytes are
        // owned by this parameter's buffer.
        const auto setData = [&](int type, const void* data, int length, int scale = 0, int subtype = 0) {
            buffer = QByteArray(static_cast<const char*>(data), length);
            var.sqltype = short(type | 1);
            var.sqllen = short(length);
            var.sqlscale = short(scale);
            var.sqlsubtype = short(subtype);
            var.sqldata = buffer.data();
        };
        const QString position = QStringLiteral("parâmetro %1").arg(i + 1);
        if (v.isNull() || !v.isValid()) {
            null = -1;
            var.sqltype |= 1;
            // The engine still sees the described type, so the buffer is sized from the described
            // length.
            buffer = QByteArray(std::max<int>(var.sqllen, 1) + 8, '\0');
            var.sqldata = buffer.data();
            continue;
        }
        const int type = baseType(m_inDescribed.var(i));
        const int scale = -m_inDescribed.var(i).sqlscale;
        // Scaled integer columns are converted exactly and sent as INT64 with the column's scale.
        // For example, a NUMERIC(9,2) given "12.345" gets 1235 at scale -2.
        if ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && scale > 0) {
            qint64 scaled = 0;
            if (!scaledFromVariant(v, scale, scaled))
                return failText(QStringLiteral("O valor \"%1\" do %2 não é um número válido para a coluna.")
                                    .arg(v.toString(), position),
                                QSqlError::StatementError);
            setData(SQL_INT64, &scaled, sizeof scaled, -scale);
            continue;
        }
        if (type == SQL_BLOB) {
            // The blob is written in the statement's own transaction before it runs, and only its
            // id is sent. Non-byte values go as UTF-8 text.
            const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            ISC_QUAD id{};
            if (!writeBlob(tr, bytes, id))
                return false;
            setData(SQL_BLOB, &id, sizeof id, 0, m_inDescribed.var(i).sqlsubtype);
            continue;
        }
        // Other values are sent in a type the engine converts to the parameter's type; every
        // integer type goes as INT64.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: {
            const qint64 i64 = v.toLongLong();
            setData(SQL_INT64, &i64, sizeof i64);
            break;
        }
        case QMetaType::ULongLong: {
            // Values above the qint64 maximum cannot be sent as INT64 and are refused here.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return failText(QStringLiteral("Valor grande demais no %1.").arg(position), QSqlError::StatementError);
            const qint64 i64 = qint64(v.toULongLong());
            setData(SQL_INT64, &i64, sizeof i64);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // NaN and infinities are refused before reaching the engine.
            if (!std::isfinite(d))
                return failText(QStringLiteral("Valor numérico inválido no %1.").arg(position), QSqlError::StatementError);
            setData(SQL_DOUBLE, &d, sizeof d);
            break;
        }
        case QMetaType::Bool: {
            // A native boolean column gets FB_TRUE or FB_FALSE; any other column gets 0 or 1 as
            // INT64.
            if (type == SQL_BOOLEAN) {
                const FB_BOOLEAN b = v.toBool() ? FB_TRUE : FB_FALSE;
                setData(SQL_BOOLEAN, &b, sizeof b);
            } else {
                const qint64 i64 = v.toBool() ? 1 : 0;
                setData(SQL_INT64, &i64, sizeof i64);
            }
            break;
        }
        case QMetaType::QDate: {
            if (!v.toDate().isValid())
                return failText(QStringLiteral("Data inválida no %1.").arg(position), QSqlError::StatementError);
            const ISC_DATE d = toIscDate(v.toDate());
            setData(SQL_TYPE_DATE, &d, sizeof d);
            break;
        }
        case QMetaType::QTime: {
            const ISC_TIME t = toIscTime(v.toTime());
            setData(SQL_TYPE_TIME, &t, sizeof t);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return failText(QStringLiteral("Data inválida no %1.").arg(position), QSqlError::StatementError);
            ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time())};
            setData(SQL_TIMESTAMP, &ts, sizeof ts);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // Bytes go as OCTETS only to an OCTETS column; otherwise they are sent as UTF8 text.
            const int subtype = (m_inDescribed.var(i).sqlsubtype & 0xff) == CharsetOctets ? CharsetOctets : 0;
            // Longer values are refused here, before any server call.
            if (bytes.size() > 32765)
                return failText(QStringLiteral("Texto longo demais no %1.").arg(position), QSqlError::StatementError);
            setData(SQL_TEXT, bytes.constData(), int(bytes.size()), 0, subtype == CharsetOctets ? CharsetOctets : CharsetUtf8);
            break;
        }
        default: {
            // Text, and any type that converts to text (the money type among them): the engine
            // converts it to the parameter's type and refuses what does not fit.
            const QByteArray bytes = v.toString().toUtf8();
            if (bytes.size() > 32765)
                return failText(QStringLiteral("Texto longo demais no %1.").arg(position), QSqlError::StatementError);
            setData(SQL_TEXT, bytes.constData(), int(bytes.size()), 0, CharsetUtf8);
            break;
        }
        }
    }
    return true;
}

// Creates the blob in `tr` and writes it in segments of at most 32000 bytes, because a segment
// length is an unsigned short. For example, 70000 bytes go as 32000, 32000 and 6000; an empty
// value makes a blob with no segments.
bool FirebirdResult::writeBlob(isc_tr_handle& tr, const QByteArray& bytes, ISC_QUAD& id)
{
    Status status;
    isc_blob_handle blob = 0;
    if (isc_create_blob2(&status, &m_attachment->db, &tr, &blob, &id, 0, nullptr))
        return fail(status, QSqlError::StatementError);
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const unsigned short chunk = static_cast<unsigned short>(std::min<qsizetype>(bytes.size() - offset, 32000));
        // A failed segment cancels the blob so it is not left half written.
        if (isc_put_segment(&status, &blob, chunk, bytes.constData() + offset)) {
            Status ignored;
            isc_cancel_blob(&ignored, &blob);
            return fail(status, QSqlError::StatementError);
        }
        offset += chunk;
    }
    if (isc_close_blob(&status, &blob))
        return fail(status, QSqlError::StatementError);
    return true;
}

QVariant FirebirdResult::readBlob(isc_tr_handle& tr, const ISC_QUAD& id, bool& ok)
{
    Status status;
    isc_blob_handle blob = 0;
    // A copy is needed because isc_open_blob2 takes the id by non-const pointer.
    ISC_QUAD blobId = id;
    // `ok` lets the caller tell a failure from a blob that is empty.
    ok = false;
    if (isc_open_blob2(&status, &m_attachment->db, &tr, &blob, &blobId, 0, nullptr)) {
        fail(status, QSqlError::StatementError);
        return {};
    }
    QByteArray bytes;
    char segment[32000];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS rc = isc_get_segment(&status, &blob, &length, sizeof segment, segment);
        // isc_segment means the segment did not fit the buffer; the rest comes in the next call,
        // so both cases append and continue.
        if (rc == 0 || rc == isc_segment) {
            bytes.append(segment, length);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        Status ignored;
        isc_close_blob(&ignored, &blob);
        fail(status, QSqlError::StatementError);
        return {};
    }
    isc_close_blob(&status, &blob);
    ok = true;
    return bytes;
}

// Decodes each column of the current row from its buffer. A NULL gives a null QVariant of the
// column's metaTypeOf type, and a failed blob read fails the whole row.
bool FirebirdResult::readRow(isc_tr_handle& tr, QList<QVariant>& row)
{
    const int n = m_out.count();
    row = QList<QVariant>(n);
    const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& var = m_out.var(i);
        const QMetaType type = metaTypeOf(var, policy);
        if ((var.sqltype & 1) && *var.sqlind < 0) {
            row[i] = QVariant(type);
            continue;
        }
        const char* data = var.sqldata;
        switch (baseType(var)) {
        case SQL_TEXT:
            // For example, a UTF8 CHAR(3) holding "ção" has sqllen 12: 5 bytes plus 7 spaces
            // decode to 10 characters, and left(3) gives "ção".
            if ((var.sqlsubtype & 0xff) == CharsetOctets)
                row[i] = QByteArray(data, var.sqllen);
            else  // padded to the byte length; keep the declared number of characters
                row[i] = QString::fromUtf8(data, var.sqllen).left(std::max(1, var.sqllen / bytesPerChar(var)));
            break;
        case SQL_VARYING: {
            short length = 0;
            // A VARYING starts with a 2-byte length in native order, and the text follows it.
            std::memcpy(&length, data, sizeof length);
            if ((var.sqlsubtype & 0xff) == CharsetOctets)
                row[i] = QByteArray(data + 2, length);
            else
                row[i] = QString::fromUtf8(data + 2, length);
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            qint64 value = 0;
            if (baseType(var) == SQL_SHORT) {
                ISC_SHORT s;
                std::memcpy(&s, data, sizeof s);
                value = s;
            } else if (baseType(var) == SQL_LONG) {
                ISC_LONG l;
                std::memcpy(&l, data, sizeof l);
                value = l;
            } else {
                std::memcpy(&value, data, sizeof value);
            }
            // For example, 12345 at scale 2 gives "123.45" under HighPrecision, and 123 under the
            // LowPrecisionInt policies because (12345+50)/100 = 123. -12350 gives (-12350-50)/100
            // = -124, rounding half away from zero.
            const int scale = -var.sqlscale;
            if (scale <= 0) {
                row[i] = baseType(var) == SQL_INT64 ? QVariant(qlonglong(value)) : QVariant(int(value));
            } else if (policy == QSql::HighPrecision) {
                row[i] = scaledText(value, scale);
            } else if (policy == QSql::LowPrecisionInt64 || policy == QSql::LowPrecisionInt32) {
                const qint64 factor = pow10(scale);
                const qint64 whole = (value >= 0 ? value + factor / 2 : value - factor / 2) / factor;
                row[i] = policy == QSql::LowPrecisionInt32 ? QVariant(int(whole)) : QVariant(qlonglong(whole));
            } else {
                // The double nearest to the exact value: read back through its decimal text.
                row[i] = scaledText(value, scale).toDouble();
            }
            break;
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, data, sizeof f);
            row[i] = double(f);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, data, sizeof d);
            row[i] = d;
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            row[i] = QDateTime(fromIscDate(ts.timestamp_date), fromIscTime(ts.timestamp_time));
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            row[i] = fromIscDate(d);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            row[i] = fromIscTime(t);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            bool ok = false;
            // Blobs are read in the transaction of the cursor or statement, which must still be
            // open.
            row[i] = readBlob(tr, id, ok);
            if (!ok)
                return false;
            break;
        }
        case SQL_BOOLEAN:
            row[i] = *reinterpret_cast<const FB_BOOLEAN*>(data) != FB_FALSE;
            break;
        default:
            row[i] = QVariant(type);
            break;
        }
    }
    return true;
}

// Reads the engine's record counts. The answer is the item, a 2-byte length, then runs of kind,
// 2-byte length and count, ending at isc_info_end. Only insert, update and delete counts are
// summed, so an UPDATE of 3 rows gives 3, and a failed request gives -1.
int FirebirdResult::rowsAffected()
{
    const char item = isc_info_sql_records;
    char answer[64] = {};
    Status status;
    if (isc_dsql_sql_info(&status, &m_statement, 1, &item, sizeof answer, answer) || answer[0] != isc_info_sql_records)
        return -1;
    int total = 0;
    const char* p = answer + 3;
    // Stops at isc_info_end or before a run could read past the buffer.
    while (*p != isc_info_end && p < answer + sizeof answer - 7) {
        const char kind = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const int count = int(isc_vax_integer(p, length));
        p += length;
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

bool FirebirdResult::exec()
{
    for (int attempt = 0;; ++attempt) {
        m_lostNow = false;
        m_committing = false;
        if (execOnce())
            return true;
        // A loss met while committing may have stored the work, so the statement is not run again;
        // neither is one inside a guard, whose work died with the connection.
        if (!m_lostNow || m_committing || attempt > 0 || m_attachment->inGuard)
            return false;
    }
}

bool FirebirdResult::execOnce()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_cache.clear();
    m_row.clear();
    m_exhausted = false;
    m_hasSingleton = false;
    m_rowsAffected = -1;
    closeCursor();
    // The bound values are copied first and bound again after the text is prepared on the new
    // attachment.
    if (!alive() && !m_sql.isEmpty()) {
        // Prepared on an attachment that has dropped since: prepared again on the new one.
        const QList<QVariant> values = boundValues();
        if (!prepare(m_sql))
            return false;
        for (int i = 0; i < values.size(); ++i)
            bindValue(i, values.at(i), QSql::In);
    }
    if (!m_statement || !alive())
        return failText(QStringLiteral("Comando não preparado ou conexão encerrada."), QSqlError::StatementError);

    FirebirdAttachment& a = *m_attachment;
    Status status;
    const bool select = m_isCursor;
    if (m_type == isc_info_sql_stmt_ddl)
        largarGuardados(a);
    // Which transaction: the caller's, the shared read-only one, or one of its own.
    isc_tr_handle ownTransaction = 0;
    isc_tr_handle* tr = nullptr;
    // A guard whose transaction handle is gone lost its connection; its statements fail until the
    // guard ends.
    if (a.inGuard) {
        if (!a.explicitTransaction)
            return failLost(status);
        tr = &a.explicitTransaction;
    } else if (select && m_ownReadTransaction) {
        if (!startTransaction(a, ownTransaction, readOnlyTpb(), status))
            return fail(status, QSqlError::TransactionError);
        tr = &ownTransaction;
    } else if (select) {
        if (!ensurePrepareTransaction(a, status))
            return fail(status, QSqlError::TransactionError);
        tr = &a.prepareTransaction;
    } else {
        // DDL ends the shared transaction, or leaves it to its cursors, so that it no longer holds
        // the objects being changed.
        if (m_type == isc_info_sql_stmt_ddl)
            renewPrepareTransaction(a);
        if (!startTransaction(a, ownTransaction, readWriteTpb(a.lockTimeout), status))
            return fail(status, QSqlError::TransactionError);
        tr = &ownTransaction;
    }
    // Only a transaction started here is rolled back; the shared one and the guard's one are left
    // as they are.
    const auto abandon = [&]() {
        if (ownTransaction) {
            Status ignored;
            isc_rollback_transaction(&ignored, &ownTransaction);
        }
        return false;
    };

    // Parameters are bound in the execution's transaction because blob parameters are created in
    // it.
    if (!bindParameters(*tr))
        return abandon();

    if (select) {
        if (isc_dsql_execute(&status, tr, &m_statement, SQLDA_VERSION1, m_in.da())) {
            fail(status, QSqlError::StatementError);
            return abandon();
        }
        m_cursorOpen = true;
        m_cursorTransaction = *tr;
        // Cursors inside a guard are not counted, since the guard's transaction ends with
        // commitTransaction or rollbackTransaction instead. A monitoring query's own transaction
        // is counted, so closeCursor ends it.
        m_cursorCounted = !a.explicitTransaction;
        if (m_cursorCounted)
            ++a.cursorsOf[m_cursorTransaction];
    } else {
        XSQLDA* out = m_out.count() > 0 ? m_out.da() : nullptr;
        // Timed so that markLockTimeout can tell a lock wait that ran out from a plain conflict.
        QElapsedTimer waited;
        waited.start();
        if (isc_dsql_execute2(&status, tr, &m_statement, SQLDA_VERSION1, m_in.da(), out)) {
            fail(status, QSqlError::StatementError);
            markLockTimeout(waited.elapsed());
            return abandon();
        }
        if (out) {
            // RETURNING and procedure outputs: read before the commit, blobs included.
            if (!readRow(*tr, m_singleton))
                return abandon();
            m_hasSingleton = true;
        }
        // Read before the commit, while the statement's counts still describe this execution.
        m_rowsAffected = rowsAffected();
        // From here on, a dropped connection may mean the work was stored, and exec will not run
        // it again.
        m_committing = true;
        // Only a transaction started here is committed; the guard's waits for commitTransaction.
        if (ownTransaction && isc_commit_transaction(&status, &ownTransaction)) {
            fail(status, QSqlError::TransactionError);
            return abandon();
        }
    }
    setActive(true);
    return true;
}

bool FirebirdResult::fetchOne()
{
    // The RETURNING or procedure output row is handed out once, as the only row.
    if (m_hasSingleton) {
        m_hasSingleton = false;
        m_row = m_singleton;
        return true;
    }
    if (!m_cursorOpen || m_exhausted)
        return false;
    // The attachment was closed or lost under an open cursor; the two cases give different errors.
    if (!alive()) {
        m_exhausted = true;
        if (m_attachment->lost)
            return failLost(Status());
        return failText(QStringLiteral("A conexão com o banco de dados foi encerrada."), QSqlError::ConnectionError);
    }

    Status status;
    const ISC_STATUS rc = isc_dsql_fetch(&status, &m_statement, SQLDA_VERSION1, m_out.da());
    // 100 is the end of the cursor; closing it releases the cursor's count on its transaction.
    if (rc == 100) {
        m_exhausted = true;
        closeCursor();
        return false;
    }
    if (rc != 0) {
        m_exhausted = true;
        closeCursor();
        return fail(status, QSqlError::StatementError);
    }
    // readBlob takes the handle by reference, so a local copy is passed.
    isc_tr_handle tr = m_cursorTransaction;
    if (!readRow(tr, m_row)) {
        m_exhausted = true;
        return false;
    }
    return true;
}

bool FirebirdResult::fetchNext()
{
    // Scrollable results serve rows already read from the cache.
    if (!isForwardOnly() && at() + 1 < int(m_cache.size()))
        return fetch(at() + 1);
    if (!fetchOne()) {
        if (!isForwardOnly())
            setAt(QSql::AfterLastRow);
        return false;
    }
    if (!isForwardOnly())
        m_cache.push_back(m_row);
    // A position before the first row becomes 0; otherwise it moves by one.
    setAt(at() < 0 ? 0 : at() + 1);
    return true;
}

bool FirebirdResult::fetch(int i)
{
    if (i < 0)
        return false;
    // Forward-only results cannot go back; moving ahead reads and discards rows.
    if (isForwardOnly()) {
        if (i < at())
            return false;
        while (at() < i)
            if (!fetchNext())
                return false;
        return true;
    }
    // Scrollable results read ahead into the cache up to index i; for example, fetch(2) on a new
    // result reads three rows.
    while (int(m_cache.size()) <= i) {
        if (!fetchOne())
            return false;
        m_cache.push_back(m_row);
    }
    m_row = m_cache[size_t(i)];
    setAt(i);
    return true;
}

bool FirebirdResult::fetchLast()
{
    if (isForwardOnly()) {
        bool any = false;
        // fetchOne leaves m_row alone when the cursor ends, so the last row read stays current and
        // at() points to it.
        while (fetchOne()) {
            any = true;
            setAt(at() < 0 ? 0 : at() + 1);
        }
        return any;
    }
    while (fetchOne())
        m_cache.push_back(m_row);
    if (m_cache.empty())
        return false;
    return fetch(int(m_cache.size()) - 1);
}

// Built from the output descriptor, so it is available right after prepare without executing. Text
// lengths are in characters, precision is the scale, and the nullable bit becomes the required
// status.
QSqlRecord FirebirdResult::record() const
{
    QSqlRecord rec;
    if (!m_statement)
        return rec;
    for (int i = 0; i < m_out.count(); ++i) {
        const XSQLVAR& var = m_out.var(i);
        // The column's type; under high precision only its values travel as exact text.
        QSqlField f(QString::fromUtf8(var.aliasname, var.aliasname_length).trimmed(), metaTypeOf(var, QSql::LowPrecisionDouble),
                    QString::fromUtf8(var.relname, var.relname_length).trimmed());
        const int base = baseType(var);
        f.setLength(base == SQL_TEXT || base == SQL_VARYING ? var.sqllen / bytesPerChar(var) : var.sqllen);
        f.setPrecision(-var.sqlscale);
        f.setRequiredStatus((var.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
        f.setSqlType(var.sqltype & ~1);
        rec.append(f);
    }
    return rec;
}

// ---------------------------------------------------------------------------------------
// Driver

void FirebirdDriver::registrar()
{
    // The static local runs the registration once per process, however often registrar is called.
    static const bool done = [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(Name), new QSqlDriverCreator<FirebirdDriver>);
        return true;
    }();
    Q_UNUSED(done);
}

FirebirdDriver::FirebirdDriver(QObject* parent)
    : QSqlDriver(parent), m_attachment(std::make_shared<FirebirdAttachment>())
{
    // While the connection is down, a light attempt every few seconds brings it back before
    // the user's next action needs it (and the status bar stops saying it is down).
    auto* retry = new QTimer(this);
    retry->setInterval(RetryIntervalMs);
    // The attempt's errors are ignored; a success stops the timer inside reattach.
    connect(retry, &QTimer::timeout, this, [this] {
        Status ignored;
        reattach(*m_attachment, ignored);
    });
    m_attachment->retry = retry;
}

FirebirdDriver::~FirebirdDriver()
{
    // close runs before the timer, a QObject child, is destroyed, and the pointer is nulled so
    // results that outlive the driver never start a deleted timer.
    close();
    m_attachment->retry = nullptr;
}

bool FirebirdDriver::hasFeature(DriverFeature feature) const
{
    // Only positional placeholders are listed, matching bindParameters, which binds by index.
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case BLOB:
    case Unicode:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

bool FirebirdDriver::open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
                          const QString& connOpts)
{
    if (isOpen())
        close();
    FirebirdAttachment& a = *m_attachment;
    a.lockTimeout = 5;
    QString role;
    // Options are "KEY=value" pairs split on ';'; for example, "LOCK_TIMEOUT=10;ROLE=R" gives 10
    // and R. Unknown keys are ignored, and a timeout that is not a number reads as 0.
    for (const QString& option : connOpts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = option.section(QLatin1Char('='), 0, 0).trimmed();
        if (key.compare(QLatin1String("LOCK_TIMEOUT"), Qt::CaseInsensitive) == 0)
            a.lockTimeout = option.section(QLatin1Char('='), 1).trimmed().toInt();
        else if (key.compare(QLatin1String("ROLE"), Qt::CaseInsensitive) == 0)
            role = option.section(QLatin1Char('='), 1).trimmed();
    }

    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // Each item is its tag, a 1-byte length, and at most 255 bytes of value.
    const auto add = [&dpb](char item, const QByteArray& value) {
        dpb.append(item);
        dpb.append(char(std::min<qsizetype>(value.size(), 255)));
        dpb.append(value.left(255));
    };
    // An empty UTF-8 filename item makes the path below be read as UTF-8.
    add(char(isc_dpb_utf8_filename), QByteArray());
    if (!user.isEmpty())
        add(char(isc_dpb_user_name), user.toUtf8());
    if (!password.isEmpty())
        add(char(isc_dpb_password), password.toUtf8());
    if (!role.isEmpty())
        add(char(isc_dpb_sql_role_name), role.toUtf8());
    // UTF8 is the connection character set that the text decoding and CharsetUtf8 rely on.
    add(char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(4));
    const int dialect = Dialect;
    for (int i = 0; i < 4; ++i)
        dpb.append(char((dialect >> (8 * i)) & 0xff));

    QString target = db;
    // For example, host "srv" and port 3050 give "srv/3050" and the target "srv/3050:" followed by
    // db; with no host, db is used as it is, embedded.
    const QString server = host.isEmpty() ? QString() : port > 0 ? host + QLatin1Char('/') + QString::number(port) : host;
    if (!host.isEmpty())
        target = server + QLatin1Char(':') + db;
    const QByteArray path = target.toUtf8();

    Status status;
    a.db = 0;
    // short(...) truncates a path or DPB of more than 32767 bytes.
    if (isc_attach_database(&status, short(path.size()), path.constData(), &a.db, short(dpb.size()), dpb.constData())) {
        a.db = 0;
        setLastError(errorOf(status.v, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // Attaching again after a drop gives up on an unreachable host after a few seconds
    // rather than the client library's minutes.
    a.path = path;
    a.dpb = dpb;
    a.dpb.append(char(isc_dpb_connect_timeout));
    a.dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        a.dpb.append(char((ReattachTimeoutSeconds >> (8 * i)) & 0xff));
    a.server = server;
    a.lost = false;
    a.inGuard = false;
    setOpen(true);
    setOpenError(false);
    return true;
}

void FirebirdDriver::close()
{
    FirebirdAttachment& a = *m_attachment;
    a.inGuard = false;
    // A deliberate close ends the lost state, and the connection status is reported as restored.
    if (a.lost) {
        a.lost = false;
        if (a.retry)
            a.retry->stop();
        EstadoConexao::instancia().restabelecida();
    }
    // Nothing attached: only the open flag changes; a loss has already bumped the generation.
    if (!a.db) {
        setOpen(false);
        return;
    }
    Status status;
    if (a.explicitTransaction)
        isc_rollback_transaction(&status, &a.explicitTransaction);
    // Transactions kept open for cursors are ended; those results' closeCursor then sees alive()
    // false and does not touch them.
    for (auto it = a.cursorsOf.keyBegin(); it != a.cursorsOf.keyEnd(); ++it)
        if (*it != a.prepareTransaction) {
            isc_tr_handle tr = *it;
            endTransaction(tr);
        }
    a.cursorsOf.clear();
    endTransaction(a.prepareTransaction);
    a.explicitTransaction = 0;
    // Kept statements are freed before detaching, while their handles are still valid.
    largarGuardados(a);
    isc_detach_database(&status, &a.db);
    a.db = 0;
    ++a.generation;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* FirebirdDriver::createResult() const
{
    // Every result shares the one attachment and its transactions.
    return new FirebirdResult(this, m_attachment);
}

bool FirebirdDriver::beginTransaction()
{
    FirebirdAttachment& a = *m_attachment;
    // This refuses both a second guard and a driver that was never opened or has been closed.
    if (a.inGuard || (!a.db && !a.lost)) {
        setLastError(QSqlError(QString(), QStringLiteral("Já existe uma transação aberta nesta conexão."),
                               QSqlError::TransactionError));
        return false;
    }
    // Nothing is done yet: a connection found dropped is taken again and the start tried once more.
    for (int attempt = 0;; ++attempt) {
        Status status;
        if (a.lost && !reattach(a, status)) {
            setLastError(lostError(a, status.failed() ? textOf(status.v) : QString()));
            return false;
        }
        if (startTransaction(a, a.explicitTransaction, readWriteTpb(a.lockTimeout), status)) {
            // inGuard is set only once a transaction really started, so a failed start leaves no
            // guard open.
            a.inGuard = true;
            return true;
        }
        a.explicitTransaction = 0;
        if (!connectionLost(status.v)) {
            setLastError(errorOf(status.v, QSqlError::TransactionError));
            return false;
        }
        const QString text = textOf(status.v);
        markLost(a);
        if (attempt > 0) {
            setLastError(lostError(a, text));
            return false;
        }
    }
}

bool FirebirdDriver::commitTransaction()
{
    FirebirdAttachment& a = *m_attachment;
    if (!a.inGuard)
        return false;
    // A zero handle inside a guard means markLost rolled the transaction back.
    if (!a.explicitTransaction) {
        // The connection dropped before the commit: the server dropped the work with it.
        a.inGuard = false;
        setLastError(lostError(a, {}));
        return false;
    }
    Status status;
    if (isc_commit_transaction(&status, &a.explicitTransaction)) {
        if (!connectionLost(status.v)) {
            setLastError(errorOf(status.v, QSqlError::TransactionError));
            return false;
        }
        // The commit may have reached the server before its answer was lost.
        const QString text = textOf(status.v);
        // The guard ends before markLost so that later statements may attach again.
        a.inGuard = false;
        markLost(a);
        setLastError(lostError(a, text, true));
        return false;
    }
    a.explicitTransaction = 0;
    a.inGuard = false;
    return true;
}

bool FirebirdDriver::rollbackTransaction()
{
    FirebirdAttachment& a = *m_attachment;
    if (!a.inGuard)
        return false;
    // The guard ends whatever the outcome of the rollback.
    a.inGuard = false;
    if (!a.explicitTransaction)
        return true;  // gone with the connection, and the server dropped it too
    Status status;
    const bool ok = !isc_rollback_transaction(&status, &a.explicitTransaction);
    a.explicitTransaction = 0;
    // A connection lost during rollback counts as success, since the server drops uncommitted work
    // with it.
    if (!ok && connectionLost(status.v)) {
        markLost(a);
        return true;
    }
    if (!ok)
        setLastError(errorOf(status.v, QSqlError::TransactionError));
    return ok;
}

QStringList FirebirdDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!isOpen())
        return names;
    QString where;
    if (type == QSql::Tables)
        where = QStringLiteral("RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL");
    else if (type == QSql::Views)
        where = QStringLiteral("RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NOT NULL");
    else if (type == QSql::SystemTables)
        where = QStringLiteral("RDB$SYSTEM_FLAG <> 0");
    else
        where = QStringLiteral("1 = 1");
    // A fresh result runs the query outside any guard, in the shared read-only transaction, and
    // reads it once forward.
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    // Relation names are fixed-length and padded, hence TRIM.
    if (q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE ") + where))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

QSqlRecord FirebirdDriver::record(const QString& tableName) const
{
    if (!isOpen())
        return {};
    QSqlQuery q(createResult());
    // The statement is only prepared, never executed, which is enough for the engine to describe
    // every column.
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(escapeIdentifier(tableName, TableName))))
        return {};
    return q.record();
}

QVariant FirebirdDriver::handle() const
{
    return QVariant::fromValue<quint64>(quint64(m_attachment->db));
}

QString FirebirdDriver::plan(const QSqlQuery& prepared)
{
    // Only a result of this driver carries a statement handle this can read.
    if (!qobject_cast<const FirebirdDriver*>(prepared.driver()) || !prepared.result())
        return {};
    auto statement = isc_stmt_handle(prepared.result()->handle().value<quint64>());
    if (!statement)
        return {};
    const char item = isc_info_sql_get_plan;
    QByteArray answer(32000, '\0');
    Status status;
    // The answer is the item, a 2-byte little-endian length, then the plan text; one byte of the
    // buffer is left unused.
    if (isc_dsql_sql_info(&status, &statement, 1, &item, short(answer.size() - 1), answer.data())
        || answer.at(0) != isc_info_sql_get_plan)
        return {};
    const int length = int(isc_vax_integer(answer.constData() + 1, 2));
    return QString::fromLatin1(answer.constData() + 3, length).trimmed();
}
