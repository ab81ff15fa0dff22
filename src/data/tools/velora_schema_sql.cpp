// Build tool: writes the isql script of the empty database: the framework tables from
// the program's own creation statements, the salon tables' file, a generator and an insert
// trigger for the code of every salon table, then the indexes the lists read by.
//   velora_schema_sql <output.sql> <salon tables .sql>

#include "FrameworkSchema.h"
#include "IndicesListas.h"
#include "SchemaCatalogue.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velora_schema_sql <output.sql> <salon.sql>\n");
        return 2;
    }
    QFile salon(QString::fromLocal8Bit(argv[2]));
    if (!salon.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    QTextStream out(&output);
    out.setEncoding(QStringConverter::Utf8);
    // Triggers and procedures hold ';' in their bodies: every statement ends in '^' here.
    const auto write = [&out](const FrameworkSchema::Step& step) {
        QString sql = step.sql;
        if (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        out << sql << "^\n\n";
    };

    out << "SET TERM ^ ;\n\n";
    for (const TableDef* table : SchemaCatalogue::frameworkTables()) {
        for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(*table))
            write(step);
    }
    write({FrameworkSchema::widenPasswordSql(), {}});
    out << "SET TERM ; ^\n\n" << QString::fromUtf8(salon.readAll()) << "\nSET TERM ^ ;\n\n";
    for (const TableDef& table : SchemaCatalogue::tables(SchemaDatabase::Main)) {
        if (table.framework || !FrameworkSchema::hasCodeGenerator(table))
            continue;
        write(FrameworkSchema::generatorStep(table));
        write(FrameworkSchema::triggerStep(table));
    }
    for (const IndiceLista& indice : IndicesListas::todos())
        write({IndicesListas::sqlCriacao(indice), {}});
    out << "SET TERM ; ^\n\nCOMMIT;\n";
    out.flush();
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
