/*
 * Gives the cash windows' controls their fixed looks and builds their grid of cash entries.
 * Backgrounds are set by a style sheet rule on each box, so they outlast the palette the input
 * style repaints. Row colours come from a delegate that asks a callback for each row's 0x00BBGGRR
 * value. The two model-reset handlers of manterColunas share one saved header state, and
 * LeituraDasCaixas restores each line edit's read-only wish after every dataset signal the binder
 * also answers.
 */
#include "AparenciaCaixa.h"

#include "Dataset.h"
#include "DatasetModel.h"
#include "InputStyle.h"
#include "funcaoDBGridOrdenar.h"
#include "funcaoPosicoesDBGrid.h"
#include "VinculoGrade.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <memory>

namespace AparenciaCaixa {

namespace {

// A style sheet colour wins over the palette the input style repaints on every focus change.
void fundoFixo(QWidget* caixa, const QString& cor)
{
    // The rule is keyed to the box's class name, e.g. "QLineEdit { background-color: #c0c0c0; }";
    // an empty colour sets an empty style sheet, which drops the rule and lets the input style's
    // palette show again.
    caixa->setStyleSheet(cor.isEmpty() ? QString()
                                       : QStringLiteral("%1 { background-color: %2; }")
                                             .arg(QString::fromLatin1(caixa->metaObject()->className()), cor));
}

QString faceDeBotao()
{
    return QApplication::palette().color(QPalette::Button).name();
}

class CoresDasLinhas : public QStyledItemDelegate {
public:
    CoresDasLinhas(std::function<quint32(const Dataset&, int)> cor, QObject* pai)
        : QStyledItemDelegate(pai), m_cor(std::move(cor))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // Grids over any other model keep the default options only.
        const auto* modelo = qobject_cast<const DatasetModel*>(indice.model());
        if (!modelo || !modelo->dataset())
            return;
        // A zero from the callback leaves the background the base delegate chose.
        if (const quint32 cor = m_cor(*modelo->dataset(), indice.row()))
            opcao->backgroundBrush = corBGR(cor);
        opcao->palette.setColor(QPalette::Highlight, corBGR(0xFF8000));
        opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
    }

private:
    std::function<quint32(const Dataset&, int)> m_cor;
};

quint32 corDoLancamento(const Dataset& dados, int linha)
{
    const int entradaCampo = dados.fieldIndex(QStringLiteral("CAIXA_ENTRADA"));
    const int saidaCampo = dados.fieldIndex(QStringLiteral("CAIXA_SAIDA"));
    if (entradaCampo < 0 || saidaCampo < 0)
        return 0;
    const double entrada = dados.valueAt(linha, entradaCampo).toDouble();
    const double saida = dados.valueAt(linha, saidaCampo).toDouble();
    // Both sides are shifted by 1 because qFuzzyCompare cannot match a value against zero: entrada
    // 0 and saida 0 compare 1.0 with 1.0 and take the equal colour, while entrada 50 and saida 20
    // take the entrada > saida colour.
    return qFuzzyCompare(1.0 + entrada, 1.0 + saida) ? 0xB9E7FF : (entrada > saida ? 0xD5FFD5 : 0xBFBFFF);
}

}  // namespace

QColor corBGR(quint32 bgr)
{
    // Red is the low byte: 0x00332211 gives red 0x11, green 0x22, blue 0x33.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void pintarSomenteLeitura(QWidget* caixa, bool somenteLeitura)
{
    fundoFixo(caixa, somenteLeitura ? faceDeBotao() : QString());
}

void aparenciaDesligada(QWidget* caixa, bool desligada)
{
    fundoFixo(caixa, desligada ? faceDeBotao() : QString());
    caixa->setFocusPolicy(desligada ? Qt::ClickFocus : Qt::StrongFocus);
}

void pintarFundo(QWidget* caixa, const QColor& cor)
{
    fundoFixo(caixa, cor.name());
}

void colorirLinhas(QTableView* grade, std::function<quint32(const Dataset&, int)> cor)
{
    grade->setItemDelegate(new CoresDasLinhas(std::move(cor), grade));
}

QString colunasPadraoLancamentos()
{
    return QStringLiteral("CAIXA_CONTA CAIXA_VCUSTO CAIXA_ENTRADA CAIXA_SAIDA CAIXA_FPAGAMENTO");
}

QTableView* gradeLancamentos(QWidget* janela, Dataset* caixa, const QStringList& colunas)
{
    auto* grade = new QTableView(janela);
    grade->setObjectName(QStringLiteral("ExibeDados"));
    grade->setAccessibleName(QStringLiteral("Lançamentos do caixa"));
    auto* modelo = new DatasetModel(caixa, grade);
    modelo->setColumns(colunas);
    // The model must be set before manterColunas, which connects to grade->model() as it is at
    // that call.
    vincularGrade(grade, modelo);
    manterColunas(janela, grade);
    funcaoDBGridOrdenar::ligar(grade);
    colorirLinhas(grade, corDoLancamento);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(false);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setSectionsMovable(true);
    return grade;
}

void manterColunas(QWidget* janela, QTableView* grade)
{
    struct Colunas {
        bool prontas = false;  // the saved layout or the fitting has been applied
        QByteArray estado;
    };
    // Shared by both handlers and kept alive by their captures while the connections, whose
    // context is the grid, last.
    auto colunas = std::make_shared<Colunas>();
    QAbstractItemModel* modelo = grade->model();
    QObject::connect(modelo, &QAbstractItemModel::modelAboutToBeReset, grade, [grade, colunas] {
        // Nothing is saved before the first layout is applied, nor from a header with no columns.
        if (colunas->prontas && grade->horizontalHeader()->count() > 0)
            colunas->estado = grade->horizontalHeader()->saveState();
    });
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [janela, grade, colunas] {
        QHeaderView* titulos = grade->horizontalHeader();
        // A reset that leaves no columns changes nothing and does not count as the first showing.
        if (titulos->count() == 0)
            return;
        if (colunas->prontas) {
            titulos->restoreState(colunas->estado);
            return;
        }
        // Whether this window's saved layout file exists decides between loading the employee's
        // layout and fitting the columns.
        if (QFile::exists(funcaoPosicoesDBGrid::arquivo(janela, grade))) {
            funcaoPosicoesDBGrid::carregar(janela, grade);
        } else {
            // Fitting measures the contents of at most 200 rows per column.
            titulos->setResizeContentsPrecision(200);
            grade->resizeColumnsToContents();
        }
        colunas->prontas = true;
        // Recorded at once, so the next reset restores this layout even if nothing was changed in
        // between.
        colunas->estado = titulos->saveState();
    });
}

}  // namespace AparenciaCaixa

LeituraDasCaixas::LeituraDasCaixas(Dataset* dataset, QObject* parent) : QObject(parent)
{
    // These are the signals the DataBinder answers; connected after the binder's, these slots run
    // later and undo the setReadOnly its configure step applies.
    connect(dataset, &Dataset::currentRowChanged, this, &LeituraDasCaixas::reaplicar);
    connect(dataset, &Dataset::rowsReset, this, &LeituraDasCaixas::reaplicar);
    connect(dataset, &Dataset::stateChanged, this, &LeituraDasCaixas::reaplicar);
    connect(dataset, &Dataset::fieldChanged, this, &LeituraDasCaixas::reaplicar);
}

void LeituraDasCaixas::definir(QLineEdit* caixa, bool somenteLeitura)
{
    auto it = std::find_if(m_estados.begin(), m_estados.end(), [caixa](const auto& e) { return e.first == caixa; });
    if (it == m_estados.end())
        m_estados.append({caixa, somenteLeitura});
    else
        it->second = somenteLeitura;
    caixa->setReadOnly(somenteLeitura);
    AparenciaCaixa::pintarSomenteLeitura(caixa, somenteLeitura);
}

void LeituraDasCaixas::reaplicar()
{
    // Destroyed boxes have null QPointers and are skipped; only the flag is restored, since the
    // background set by definir lives in the style sheet.
    for (const auto& [caixa, somenteLeitura] : std::as_const(m_estados))
        if (caixa && caixa->isReadOnly() != somenteLeitura)
            caixa->setReadOnly(somenteLeitura);
}
