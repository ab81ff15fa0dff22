#pragma once

#include "CaixaData.h"
#include "ComRotulo.h"
#include "Dinheiro.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;
struct LadoConta;

// Pieces every finance window is built from.
namespace ComponentesContas {

// The shared datasets of a side: its accounts, its counterparts, its planned installments.
Dataset* contas(const LadoConta& lado);
Dataset* contrapartes(const LadoConta& lado);
Dataset* parcelasPlanejadas(const LadoConta& lado);

// The accounts and counterpart names a window works on; a window opened without them works on
// the side's shared datasets.
struct DadosConta {
    Dataset* contas = nullptr;
    Dataset* contrapartes = nullptr;
};
DadosConta dadosOuCompartilhados(const LadoConta& lado, DadosConta dados);
// A register's own: the counterpart names (opened with abrirContrapartes) and the accounts,
// whose names come from that list while it holds the key.
DadosConta novosDados(const LadoConta& lado, QObject* dono);
// Opens `cps` on the key and name of every counterpart, in name order.
void abrirContrapartes(const LadoConta& lado, Dataset& cps);

QGroupBox* grupo(const QString& titulo, QWidget* pai);
QPushButton* botao(const QString& nome, const QString& texto, QWidget* pai);
// A box of one colour: the legends of the registers.
QLabel* legenda(const QString& texto, const QColor& cor, QWidget* pai);
// The look of a box the user does not type into (button-face colour, out of the tab order),
// or back to an editable one.
void aparenciaEditavel(QWidget* caixa, bool editavel);

// A check box that gives its box the editable or the button-face look and remembers its state
// in settings key `chave` ("true"/"false"); `aoMudar` runs after each click. At show,
// aplicarOpcaoSalva unticks it when the key holds "false", with the same effects.
void ligarOpcao(QCheckBox* check, QWidget* caixa, const QString& chave, std::function<void(bool)> aoMudar = {});
void aplicarOpcaoSalva(QCheckBox* check, const QString& chave);
// The same for several boxes whose keys are `prefixo` + their objectName (null boxes skipped).
void aplicarOpcoesSalvas(const QString& prefixo, std::initializer_list<QCheckBox*> checks);

// A remark memo in which Enter moves to the next control, as in every other box.
void enterAvanca(QPlainTextEdit* memo);
// Enter in the empty box (a line edit or an editable combo) puts `seVazio` into it, then moves on.
void enterPreenche(QWidget* caixa, const QString& seVazio);

// Message boxes titled "Mensagem" unless told.
void mensagem(const QString& texto, QMessageBox::Icon icone, const QString& titulo = QStringLiteral("Mensagem"));
bool pergunta(const QString& texto, const QString& titulo = QStringLiteral("Mensagem"));

// "1234,50"; "R$ 1.234,50" with thousands points.
QString textoValor(Dinheiro valor);
QString textoMilhar(Dinheiro valor);

// Every account of the side already used (errors ignored).
QStringList contasUsadas(const LadoConta& lado);
// The payment forms of a list, in list order; without "PIX" where a window leaves it out.
QStringList formasPagamento(bool comPix);

// The selected row of a register grid: black text on 0xFF8000.
void pintarSelecao(QTableView* grade);

// A read-only table of whole rows with these column titles.
QTableWidget* grade(const char* nome, const QStringList& titulos, QWidget* pai);
// Fills `g` with one row per item of `linhas`; `celulas` gives the texts of a row, and the
// columns from `primeiraValor` on are amounts, aligned right.
template <typename Linha, typename Celulas>
inline void preencher(QTableWidget* g, const QList<Linha>& linhas, Celulas celulas, int primeiraValor)
{
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList textos = celulas(linhas.at(i));
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            if (c >= primeiraValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, c, item);
        }
    }
    g->resizeColumnsToContents();
}

}  // namespace ComponentesContas

// A money box of the accounts windows: its keys are those of every money box
// (FiltroTeclasValor); leaving it rewrites the text as "1234,50" (or "R$ 1234,50" when
// `comPrefixo`), or leaves a text that is no amount as typed and marked; entering selects it
// (and drops "R$ ").
class FiltroDinheiro : public QObject {
    Q_OBJECT
public:
    FiltroDinheiro(QLineEdit* caixa, bool comPrefixo);

    // The box's amount; throws DinheiroInvalido naming `rotulo`.
    static Dinheiro valor(const QLineEdit* caixa, const QString& rotulo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* m_caixa;
    bool m_comPrefixo;
};
