#pragma once

#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

// The values of one row by field index.
using LinhaValores = QList<QVariant>;

// The text a value is found by: numbers without their type, dates in ISO form, null empty.
QString textoChave(const QVariant& value);

// The rows a dataset holds, packed: a value becomes a QVariant only when read. A row may hold
// fewer values than the dataset has fields (a list row whose other columns are read when
// asked); values beyond its width read as null.
class LinhasDataset {
public:
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    void clear();

    QVariant value(int row, int field) const;
    int width(int row) const;
    LinhaValores row(int row) const;
    void setRow(int row, const LinhaValores& values);
    void setValue(int row, int field, const QVariant& value);
    void resizeRow(int row, int width);

    void append(const LinhaValores& values);
    void append(LinhasDataset&& more);
    void remove(int row);
    // Row i becomes the row that was at order[i].
    void reorder(const std::vector<int>& order);

private:
    // A row packed in one block of bytes, or its values as they are when one is of a kind a
    // packed row does not hold.
    struct Linha {
        std::unique_ptr<char[]> packed;
        std::unique_ptr<LinhaValores> plain;
    };
    Linha pack(const LinhaValores& values);
    static LinhaValores unpack(const Linha& row);

    std::vector<Linha> m_rows;
    std::vector<char> m_scratch;  // the bytes of the row being packed
};
