/*
 * Keeps laid-out pages compact and gives them back on demand. guardar encodes each item as a flag
 * byte, a difference byte and base-128 numbers, and pagina reads the same fields back in the same
 * order. Texts go into a shared pool (Textos), and objects, styles, pictures and charts into
 * numbered tables (Tabela). This way a page's bytes hold only indices, and the pools in Dados grow
 * for the whole document as pages are added. An area is written as an offset from its template
 * object's area whenever that gives back the exact area, and the offset carries over from item to
 * item within a page.
 */
#include "RelatorioDocumento.h"

#include <QHash>
#include <QStringView>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Texts kept once each, side by side, numbered from 1 (0 is the empty text) and found again
// through an open-addressing table of their numbers: lists repeat dates, accounts and amounts
// row after row.
class Textos {
public:
    quint32 guardar(QStringView texto)
    {
        // Empty texts all share number 0 and never touch the table.
        if (texto.isEmpty())
            return 0;
        // Keeps the table less than half full, counting its one extra end entry. The first call
        // grows an empty table to 1024 slots, and sizes stay powers of two so the mask works.
        if (m_fim.size() * 2 >= m_tabela.size())
            crescer();
        const std::size_t mascara = m_tabela.size() - 1;
        // Linear probing from the hash. The loop always ends because at least half the slots are
        // empty.
        for (std::size_t i = qHash(texto) & mascara;; i = (i + 1) & mascara) {
            const quint32 id = m_tabela[i];
            if (id == 0) {
                const auto* inicio = reinterpret_cast<const char16_t*>(texto.utf16());
                // A new text is appended after the others, and its end offset is recorded. Its
                // number is its index in m_fim: the first text "abc" makes m_fim {0, 3} and gets
                // number 1.
                m_caracteres.insert(m_caracteres.end(), inicio, inicio + texto.size());
                m_fim.push_back(quint32(m_caracteres.size()));
                m_tabela[i] = quint32(m_fim.size() - 1);
                return m_tabela[i];
            }
            // Equal characters give back the number already given, so a text repeated on every row
            // is stored once.
            if (vista(id) == texto)
                return id;
        }
    }

    QString texto(quint32 id) const { return id == 0 ? QString() : vista(id).toString(); }

private:
    // A text runs from the previous text's end to its own. With m_fim {0, 3, 8}, text 2 starts at
    // 3 and is 5 characters long.
    QStringView vista(quint32 id) const { return QStringView(m_caracteres.data() + m_fim[id - 1], qsizetype(m_fim[id] - m_fim[id - 1])); }

    // The mask changes, so every number is placed again from scratch. Numbers themselves stay the
    // same, so pages already written remain valid.
    void crescer()
    {
        m_tabela.assign(std::max<std::size_t>(1024, m_tabela.size() * 2), 0);
        const std::size_t mascara = m_tabela.size() - 1;
        for (quint32 id = 1; id < m_fim.size(); ++id) {
            std::size_t i = qHash(vista(id)) & mascara;
            while (m_tabela[i] != 0)
                i = (i + 1) & mascara;
            m_tabela[i] = id;
        }
    }

    std::vector<char16_t> m_caracteres;
    std::vector<quint32> m_fim{0};  // where text n ends in m_caracteres; n - 1's end is where it starts
    // Slots hold text numbers, 0 for an empty slot; its size is 0 or a power of two.
    std::vector<quint32> m_tabela;
};

// The objects, styles, pictures and charts items point at, numbered in the order met.
template <typename T, typename Chave = T>
class Tabela {
public:
    // The first time a key is seen, the value gets the next number and is stored. Later calls give
    // the same number back without replacing the stored value.
    quint32 numero(const T& valor, const Chave& chave)
    {
        const auto [it, novo] = m_indices.try_emplace(chave, quint32(m_valores.size()));
        if (novo)
            m_valores.push_back(valor);
        return it->second;
    }
    // Takes only numbers that numero returned.
    const T& operator[](quint32 n) const { return m_valores[n]; }

private:
    std::vector<T> m_valores;
    std::unordered_map<Chave, quint32> m_indices;
};

// First byte of an item: its type in the low bits, then these.
enum Marca : quint8 {
    // The item type takes the three low bits (read back with & 0x7), so the flags start at bit 3.
    VariaveisDePagina = 1 << 3,
    Cortado = 1 << 4,
    CortadoNaAltura = 1 << 5,
    Nitido = 1 << 6,
};

// Second byte: what does not follow from the template object.
enum Diferenca : quint8 {
    AreaInteira = 1 << 0,     // not the object's area moved: the four numbers follow
    NovoDeslocamento = 1 << 1,  // the object's area moved by another offset than the item before
    EstiloProprio = 1 << 2,     // a zebra fill's, or another than the object's
    RaioProprio = 1 << 3,
};

class Escrita {
public:
    explicit Escrita(std::vector<quint8>& bytes) : m_bytes(bytes) {}

    void byte(quint8 b) { m_bytes.push_back(b); }
    // Base-128 numbers, low seven bits first, with the high bit set while more bytes follow. 300
    // is written as 0xAC then 0x02, and anything under 128 takes one byte.
    void numero(quint32 n)
    {
        while (n >= 0x80) {
            m_bytes.push_back(quint8(n | 0x80));
            n >>= 7;
        }
        m_bytes.push_back(quint8(n));
    }
    // The double's raw bytes in machine order; the bytes only live in memory and are read back by
    // Leitura.
    void real(qreal v)
    {
        quint8 b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        m_bytes.insert(m_bytes.end(), b, b + sizeof v);
    }

private:
    std::vector<quint8>& m_bytes;
};

class Leitura {
public:
    Leitura(const std::vector<quint8>& bytes) : m_bytes(bytes) {}

    bool fim() const { return m_pos >= m_bytes.size(); }
    quint8 byte() { return m_bytes[m_pos++]; }
    // Reverses Escrita::numero, joining seven bits per byte until a byte without the high bit.
    quint32 numero()
    {
        quint32 n = 0;
        for (int deslocamento = 0;; deslocamento += 7) {
            const quint8 b = m_bytes[m_pos++];
            n |= quint32(b & 0x7F) << deslocamento;
            if (!(b & 0x80))
                return n;
        }
    }
    qreal real()
    {
        qreal v;
        // memcpy reads the double at any byte offset, whatever its alignment.
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }

private:
    const std::vector<quint8>& m_bytes;
    std::size_t m_pos = 0;
};

QRectF deslocada(const QRectF& area, qreal dx, qreal dy)
{
    // With a NaN offset the result never equals a real area, which guardar relies on for the first
    // item of a page.
    return QRectF(area.x() + dx, area.y() + dy, area.width(), area.height());
}

}  // namespace

struct RelatorioPaginas::Dados {
    Textos textos;
    Tabela<const RelatorioObjeto*> objetos;
    Tabela<const RelatorioEstilo*> estilos;
    Tabela<QImage, qint64> imagens;
    Tabela<std::shared_ptr<const RelatorioGraficoDados>> graficos;
    std::vector<std::vector<quint8>> paginas;
    // A working buffer reused for every page; each page then gets a copy of exactly its own size.
    std::vector<quint8> montando;
};

RelatorioPaginas::RelatorioPaginas() : m(std::make_unique<Dados>()) {}

RelatorioPaginas::~RelatorioPaginas() = default;

std::size_t RelatorioPaginas::size() const
{
    return m->paginas.size();
}

void RelatorioPaginas::guardar(const RelatorioPagina& pagina)
{
    m->montando.clear();
    Escrita e(m->montando);
    // NaN makes the first item that follows its object write an offset, because no shared offset
    // exists yet on the page.
    qreal dx = qQNaN();
    qreal dy = qQNaN();
    for (const RelatorioItem& item : pagina.itens) {
        quint8 marcas = quint8(item.tipo);
        if (item.variaveisDePagina)
            marcas |= VariaveisDePagina;
        if (item.corte)
            marcas |= Cortado | (*item.corte == RelatorioCorte::Sentido::Altura ? CortadoNaAltura : 0);
        if (item.nitido)
            marcas |= Nitido;
        const RelatorioObjeto* o = item.objeto;
        quint8 diferencas = 0;
        // Bands place their objects' areas moved down the page: the offset is written once for
        // the items that share it, and only where it gives back the very same area.
        if (!o || item.area.size() != o->area.size()) {
            // No object (a zebra fill) or a changed size (a stretched text) leaves no template
            // area to move, so the four numbers are written.
            diferencas |= AreaInteira;
        } else if (deslocada(o->area, dx, dy) != item.area) {
            const qreal novoDx = item.area.x() - o->area.x();
            const qreal novoDy = item.area.y() - o->area.y();
            // Checks that adding the offset gives back exactly the same numbers. For example, an
            // object at (10, 5) placed at (10, 45) writes offset (0, 40), and the band's other
            // objects moved by (0, 40) write no area at all.
            if (deslocada(o->area, novoDx, novoDy) == item.area) {
                diferencas |= NovoDeslocamento;
                dx = novoDx;
                dy = novoDy;
            } else {
                diferencas |= AreaInteira;
            }
        }
        if (!o || item.estilo != &o->estilo)
            diferencas |= EstiloProprio;
        if (item.raio != (o ? o->raio : 0))
            diferencas |= RaioProprio;

        e.byte(marcas);
        e.byte(diferencas);
        // Object numbers are shifted by one so that 0 means no object.
        e.numero(o ? m->objetos.numero(o, o) + 1 : 0);
        if (diferencas & EstiloProprio)
            e.numero(m->estilos.numero(item.estilo, item.estilo));
        if (diferencas & AreaInteira) {
            for (const qreal v : {item.area.x(), item.area.y(), item.area.width(), item.area.height()})
                e.real(v);
        } else if (diferencas & NovoDeslocamento) {
            e.real(dx);
            e.real(dy);
        }
        if (diferencas & RaioProprio)
            e.real(item.raio);
        e.numero(m->textos.guardar(item.texto));
        // A cut text keeps its whole text as well, for the list of cuts.
        if (item.corte)
            e.numero(m->textos.guardar(item.textoInteiro));
        if (item.tipo == RelatorioItem::Tipo::Imagem)
            e.numero(m->imagens.numero(item.imagem, item.imagem.cacheKey()));
        if (item.tipo == RelatorioItem::Tipo::Grafico)
            e.numero(m->graficos.numero(item.grafico, item.grafico));
    }
    m->paginas.emplace_back(m->montando.begin(), m->montando.end());
}

RelatorioPagina RelatorioPaginas::pagina(std::size_t indice) const
{
    RelatorioPagina pagina;
    Leitura l(m->paginas.at(indice));
    // These starting values are never used: guardar always writes an offset for the first item
    // that follows its object.
    qreal dx = 0;
    qreal dy = 0;
    while (!l.fim()) {
        RelatorioItem& item = pagina.itens.emplace_back();
        const quint8 marcas = l.byte();
        const quint8 diferencas = l.byte();
        item.tipo = RelatorioItem::Tipo(marcas & 0x7);
        item.variaveisDePagina = marcas & VariaveisDePagina;
        if (marcas & Cortado)
            item.corte = (marcas & CortadoNaAltura) ? RelatorioCorte::Sentido::Altura : RelatorioCorte::Sentido::Largura;
        item.nitido = marcas & Nitido;
        const quint32 objeto = l.numero();
        item.objeto = objeto > 0 ? m->objetos[objeto - 1] : nullptr;
        // guardar sets EstiloProprio and AreaInteira whenever there is no object, so the object
        // read here is only used when one exists.
        item.estilo = (diferencas & EstiloProprio) ? m->estilos[l.numero()] : &item.objeto->estilo;
        if (diferencas & AreaInteira) {
            // The four numbers are read into separate variables because the order in which
            // function arguments are evaluated is unspecified.
            const qreal x = l.real();
            const qreal y = l.real();
            const qreal w = l.real();
            item.area = QRectF(x, y, w, l.real());
        } else {
            if (diferencas & NovoDeslocamento) {
                dx = l.real();
                dy = l.real();
            }
            item.area = deslocada(item.objeto->area, dx, dy);
        }
        item.raio = (diferencas & RaioProprio) ? l.real() : (item.objeto ? item.objeto->raio : 0);
        item.texto = m->textos.texto(l.numero());
        if (item.corte)
            item.textoInteiro = m->textos.texto(l.numero());
        if (item.tipo == RelatorioItem::Tipo::Imagem)
            item.imagem = m->imagens[l.numero()];
        if (item.tipo == RelatorioItem::Tipo::Grafico)
            item.grafico = m->graficos[l.numero()];
    }
    return pagina;
}
