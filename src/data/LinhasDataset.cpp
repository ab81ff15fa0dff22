/*
 * Holds a dataset's rows in memory, most of them packed into one byte buffer each so a large
 * result takes little room. Escrita writes a row's values into the shared scratch vector, and pack
 * copies that into a buffer of exact size. Leitura walks a buffer back, either skipping values or
 * rebuilding them. A row with a value Escrita refuses keeps a plain copy of its values instead.
 * Reading one value skips the ones before it, while any change unpacks the whole row, edits it and
 * packs it again.
 */
#include "LinhasDataset.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>
#include <limits>

// A packed row: the count of values (2 bytes), then each value as a tag byte and its bytes.
// Texts of Latin-1 characters take one byte a character (the database's code page), other
// texts two; numbers, dates and times their binary form; lengths a variable-length number.
// A row holding a value of another kind keeps its QVariants instead.

namespace {

// Escrita::value, Leitura::skip and Leitura::value must agree on what follows each tag, so a new
// tag needs a case in all three.
enum Tag : quint8 {
    Null,       // no value (invalid QVariant)
    Int,        // 4 bytes
    LongLong,   // 8 bytes
    Double,     // 8 bytes
    False,
    True,
    Latin1,     // length, bytes
    Utf16,      // length, 2 bytes a character
    NullText,   // a null QString
    Bytes,      // length, bytes
    NullBytes,  // a null QByteArray
    Date,       // Julian day, 4 bytes
    Time,       // milliseconds of the day, 4 bytes
    DateTime,   // Julian day and milliseconds of the day (local time), 4 + 4 bytes
};

// Julian days outside this range would be cut short by the qint32 cast, so such dates leave the
// row plain instead.
bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// A code unit up to 0xff fits one byte and QString::fromLatin1 gives back the same code unit, so
// "ação" packs as 4 bytes, while a text holding "€" (0x20AC) goes as Utf16.
bool isLatin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

class Escrita {
public:
    // Clearing here lets each pack start empty while the vector keeps its capacity from earlier
    // rows.
    explicit Escrita(std::vector<char>& bytes) : m_bytes(bytes) { m_bytes.clear(); }
    void byte(quint8 b) { m_bytes.push_back(char(b)); }
    template <typename T>
    void fixed(T v)
    {
        // Copied in the machine's own byte order, which Leitura::fixed reads back the same way.
        const size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof v);
        std::memcpy(m_bytes.data() + at, &v, sizeof v);
    }
    // Seven bits a byte, lowest first, the high bit meaning more follow: 300 (0x12C) is written as
    // 0xAC then 0x02.
    void length(quint32 n)
    {
        while (n >= 0x80) {
            byte(quint8(n | 0x80));
            n >>= 7;
        }
        byte(quint8(n));
    }
    void raw(const void* data, size_t n)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + n);
        // The copy is skipped for zero bytes, where the source pointer may be null.
        if (n)
            std::memcpy(m_bytes.data() + at, data, n);
    }
    // False when the value is of a kind a packed row does not hold.
    bool value(const QVariant& v)
    {
        if (!v.isValid()) {
            byte(Null);
            return true;
        }
        // A valid variant that reports null makes pack keep the row plain, so its type comes back
        // as it was.
        if (v.isNull())
            return false;  // a typed null: kept as it is
        switch (v.typeId()) {
        case QMetaType::Int:
            byte(Int);
            fixed(qint32(v.toInt()));
            return true;
        case QMetaType::LongLong:
            byte(LongLong);
            fixed(qint64(v.toLongLong()));
            return true;
        case QMetaType::Double:
            byte(Double);
            fixed(v.toDouble());
            return true;
        case QMetaType::Bool:
            byte(v.toBool() ? True : False);
            return true;
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(v.constData());
            if (s.isNull()) {
                byte(NullText);
            } else if (isLatin1(s)) {
                byte(Latin1);
                // The length counts characters, which here are also the bytes that follow.
                length(quint32(s.size()));
                const size_t at = m_bytes.size();
                m_bytes.resize(at + size_t(s.size()));
                for (qsizetype i = 0; i < s.size(); ++i)
                    m_bytes[at + size_t(i)] = char(s.at(i).unicode());
            } else {
                byte(Utf16);
                length(quint32(s.size()));
                raw(s.utf16(), size_t(s.size()) * 2);
            }
            return true;
        }
        case QMetaType::QByteArray: {
            const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
            if (b.isNull()) {
                byte(NullBytes);
            } else {
                byte(Bytes);
                length(quint32(b.size()));
                raw(b.constData(), size_t(b.size()));
            }
            return true;
        }
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            // An invalid date has no Julian day to store, so it stays plain too.
            if (!d.isValid() || !fitsInt32(d.toJulianDay()))
                return false;
            byte(Date);
            fixed(qint32(d.toJulianDay()));
            return true;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            if (!t.isValid())
                return false;
            byte(Time);
            fixed(qint32(t.msecsSinceStartOfDay()));
            return true;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // Leitura rebuilds the value with QDateTime(date, time), which is local time, so a UTC
            // or offset date-time would come back different and is kept plain.
            if (!dt.isValid() || dt.timeSpec() != Qt::LocalTime || !fitsInt32(dt.date().toJulianDay()))
                return false;
            byte(DateTime);
            fixed(qint32(dt.date().toJulianDay()));
            fixed(qint32(dt.time().msecsSinceStartOfDay()));
            return true;
        }
        default:
            return false;
        }
    }
private:
    std::vector<char>& m_bytes;
};

class Leitura {
public:
    explicit Leitura(const char* at) : m_at(at) {}
    // The buffer has no end marker: the count at its start is what bounds the reads.
    quint8 byte() { return quint8(*m_at++); }
    template <typename T>
    T fixed()
    {
        T v;
        std::memcpy(&v, m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    quint32 length()
    {
        quint32 n = 0;
        for (int shift = 0;; shift += 7) {
            const quint8 b = byte();
            n |= quint32(b & 0x7f) << shift;
            if (!(b & 0x80))
                return n;
        }
    }
    // Tags with nothing after them (Null, False, True, NullText, NullBytes) fall to the default
    // and pass just their tag byte.
    void skip()
    {
        switch (byte()) {
        case Int:
        case Date:
        case Time: m_at += 4; break;
        case LongLong:
        case Double:
        case DateTime: m_at += 8; break;
        case Latin1:
        case Bytes: m_at += length(); break;
        case Utf16: m_at += size_t(length()) * 2; break;
        default: break;
        }
    }
    QVariant value()
    {
        switch (byte()) {
        case Int: return fixed<qint32>();
        case LongLong: return qlonglong(fixed<qint64>());
        case Double: return fixed<double>();
        case False: return false;
        case True: return true;
        case Latin1: {
            const quint32 n = length();
            const char* s = m_at;
            m_at += n;
            return QString::fromLatin1(s, qsizetype(n));
        }
        case Utf16: {
            const quint32 n = length();
            // The string is made at full size uninitialized and filled by the copy, so no
            // character is written twice.
            QString s(qsizetype(n), Qt::Uninitialized);
            std::memcpy(s.data(), m_at, size_t(n) * 2);
            m_at += size_t(n) * 2;
            return s;
        }
        case NullText: return QString();
        case Bytes: {
            const quint32 n = length();
            const char* b = m_at;
            m_at += n;
            return QByteArray(b, qsizetype(n));
        }
        case NullBytes: return QByteArray();
        case Date: return QDate::fromJulianDay(fixed<qint32>());
        case Time: return QTime::fromMSecsSinceStartOfDay(fixed<qint32>());
        case DateTime: {
            const QDate d = QDate::fromJulianDay(fixed<qint32>());
            return QDateTime(d, QTime::fromMSecsSinceStartOfDay(fixed<qint32>()));
        }
        // A buffer written by Escrita never reaches this.
        default: return {};
        }
    }

private:
    const char* m_at;
};

}  // namespace

// The text of a key value, empty for null or invalid ones: integers of every width as decimal,
// dates as yyyy-MM-dd, byte arrays read as UTF-8.
QString textoChave(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double d = value.toDouble();
        // A whole double prints as an integer, so 12.0 and 12 both give "12"; 12.5 takes the
        // 17-digit form, which gives "12.5".
        if (d == double(qlonglong(d)))
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

LinhasDataset::Linha LinhasDataset::pack(const LinhaValores& values)
{
    Linha row;
    Escrita out(m_scratch);
    out.fixed(quint16(values.size()));
    // The count is already written as 16 bits, cut short for larger rows; such a row is kept plain
    // and the scratch bytes are dropped.
    bool packable = values.size() <= std::numeric_limits<quint16>::max();
    // Stops at the first value Escrita refuses, leaving the rest of the scratch unwritten.
    for (qsizetype i = 0; packable && i < values.size(); ++i)
        packable = out.value(values.at(i));
    if (packable) {
        // The exact-size copy leaves the scratch vector free for the next row.
        row.packed.reset(new char[m_scratch.size()]);
        std::memcpy(row.packed.get(), m_scratch.data(), m_scratch.size());
    } else {
        row.plain = std::make_unique<LinhaValores>(values);
    }
    return row;
}

LinhaValores LinhasDataset::unpack(const Linha& row)
{
    if (row.plain)
        return *row.plain;
    Leitura in(row.packed.get());
    const int n = in.fixed<quint16>();
    LinhaValores values;
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values << in.value();
    return values;
}

void LinhasDataset::clear()
{
    m_rows.clear();
}

QVariant LinhasDataset::value(int row, int field) const
{
    // `row` must lie in 0 .. count-1; a field past the row's width gives an invalid QVariant,
    // packed or plain.
    const Linha& r = m_rows[size_t(row)];
    if (r.plain)
        return r.plain->value(field);
    Leitura in(r.packed.get());
    const int n = in.fixed<quint16>();
    if (field < 0 || field >= n)
        return {};
    // Each earlier value is passed without being built, so the cost grows with `field`.
    for (int i = 0; i < field; ++i)
        in.skip();
    return in.value();
}

int LinhasDataset::width(int row) const
{
    const Linha& r = m_rows[size_t(row)];
    if (r.plain)
        return int(r.plain->size());
    return Leitura(r.packed.get()).fixed<quint16>();
}

LinhaValores LinhasDataset::row(int row) const
{
    return unpack(m_rows[size_t(row)]);
}

void LinhasDataset::setRow(int row, const LinhaValores& values)
{
    m_rows[size_t(row)] = pack(values);
}

// `field` must be below the row's width; a value Escrita refuses turns the whole row plain.
void LinhasDataset::setValue(int row, int field, const QVariant& value)
{
    LinhaValores values = unpack(m_rows[size_t(row)]);
    values[field] = value;
    setRow(row, values);
}

void LinhasDataset::resizeRow(int row, int width)
{
    LinhaValores values = unpack(m_rows[size_t(row)]);
    // Added fields are invalid QVariants, packed as Null.
    values.resize(width);
    setRow(row, values);
}

void LinhasDataset::append(const LinhaValores& values)
{
    m_rows.push_back(pack(values));
}

// Rows move without repacking; `more` ends empty.
void LinhasDataset::append(LinhasDataset&& more)
{
    m_rows.reserve(m_rows.size() + more.m_rows.size());
    for (Linha& row : more.m_rows)
        m_rows.push_back(std::move(row));
    more.m_rows.clear();
}

void LinhasDataset::remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
}

// Row i becomes the row that was at order[i], as GravadorDataset::order returns; each index must
// appear once, since a moved-from row is left empty, and the result has order.size() rows.
void LinhasDataset::reorder(const std::vector<int>& order)
{
    std::vector<Linha> sorted;
    sorted.reserve(order.size());
    for (int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
}
