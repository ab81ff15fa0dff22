#pragma once

#include "Controle.h"
#include "JanelaModal.h"
#include "TformModuloCaixaEditar.h"
#include "UltimaNotificacao.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QLineEdit>

#include <functional>
#include <memory>

class Dataset;
class QDialog;
class QWidget;

// What the cash window tests share: a clean set of cash tables on the installed program's
// database, employees, exact money read back, and answers to the modal windows a window opens.
namespace CaixaTeste {

// Empties the cash tables and the employees, then adds employees 1 "MASTER" and 2 "ANA"
// (password "123" for both) and logs employee `logado` in.
void limpar(int logado = 1);

// Opens a period as the cash control does; refreshes the open-period globals.
int abrirPeriodo(const QString& saldoInicial = QStringLiteral("250,00"));

// A cash entry of `periodo`, booked through the shared routine.
int lancar(int periodo, qint64 entrada, qint64 saida = 0, const QString& forma = QStringLiteral("DINHEIRO"),
           const QString& conta = QStringLiteral("VENDA"), const QString& obs = QStringLiteral("TESTE"));

// First column of the first row, decimals as exact text ("350.00"); "sem linha" when none.
QString exato(const QString& sql, const QVariantMap& params = {});
QString saldo(int periodo);
int contar(const QString& sql, const QVariantMap& params = {});

// Types the password into the confirmation window that opens next and confirms; a refused one
// is then cancelled.
void confirmarSenha(const QString& senha = QStringLiteral("123"));

// While alive, every registry search opened in selection mode picks the row of `dados` whose
// `campo` is `valor` (0: the search is cancelled).
struct PesquisaFalsa {
    PesquisaFalsa(Dataset* dados, const QString& campo, int valor);
    ~PesquisaFalsa();
};


// The entry editor as the cash control opens it: a new row of the period's entries, or the
// entry `codigo` in edit state.
struct EditorLancamento {
    explicit EditorLancamento(int periodo, int codigo = 0);

    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }

    // Enters the box, replaces its text as typed and leaves it for the remark.
    void digitar(const char* nome, const QString& texto);
    // Account, payment form and remark of an ordinary entry.
    void preencherTextos();

    void tecla(Qt::Key k);
    void confirmar() { tecla(Qt::Key_F4); }

    std::unique_ptr<TformModuloCaixaEditar> janela;
};

// Copies the cash report templates the build laid out into the test's app folder.
void copiarModelosCaixa(const QString& pastaPrograma);

}  // namespace CaixaTeste
