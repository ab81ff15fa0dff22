#pragma once

#include <QString>
#include <QStringView>

#include <span>

// One definition of every table and column the program uses: SQL types of the
// framework tables (what their creation statements execute) and the client-side
// field of every column (kind, size, label, display format, edit mask).
enum class FieldKind {
    Integer,   // 32-bit integer
    BigInt,    // 64-bit integer (SQLite codes)
    Text,      // text of at most `size` characters
    Memo,      // long text (BLOB SUB_TYPE 1 / SQLite text)
    Date,
    Time,
    DateTime,
    Decimal,   // plain decimal number (quantities, percentages)
    Money,     // two-decimal amount shown in the currency format
    Real,      // floating point
    Picture,   // raw picture bytes (BLOB SUB_TYPE 0), read only when asked
};

struct ColumnDef {
    const char* name;
    FieldKind kind;
    int size = 0;                   // text size; 0 for other kinds
    const char* label = "";         // grid title and caption; "" = none
    const char* displayFormat = ""; // "00000", "hh:mm"; "" = none
    const char* editMask = "";      // "99/99/9999;1;_" ...; "" = none
    bool required = false;
    const char* sqlType = "";       // framework tables: the exact type text of the creation statement
    bool fixedWidth = false;        // text field padded to its size on the client side
};

enum class SchemaDatabase {
    Main,     // the Firebird database
    Temp,     // temp.db (scratch tables)
    Gerador,  // gerador_dados.db3 (document generator)
};

struct TableDef {
    const char* name;
    const char* keyColumn;            // primary key ("" when none)
    std::span<const ColumnDef> columns;
    bool framework = false;           // created and repaired by the program itself

    const ColumnDef* column(QStringView columnName) const;
};

namespace SchemaCatalogue {

std::span<const TableDef> tables(SchemaDatabase database);
const TableDef* findTable(SchemaDatabase database, QStringView tableName);
// A column by its name alone (names are unique within one database).
const ColumnDef* findColumn(SchemaDatabase database, QStringView columnName);

// The framework tables in creation order (CAIXA ... RECEBER, RECIBOS_NUMEROS).
std::span<const TableDef* const> frameworkTables();

}  // namespace SchemaCatalogue
