#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class ProgramaInstalado;

// What the benchmarks share: the installed program, the seeded clients, the figures.

// Prepares the process: offscreen windows, the built app folder when VELORA_APP_DIR is unset,
// and any message box printed instead of shown.
void prepararMedicao();

// Ends the process with the reason when the installed program could not be set up.
void exigirPronto(const ProgramaInstalado& programa);

// The installed program a bench measures, built after the QApplication: the process prepared
// and the program ready, or the process ended with the reason.
struct ProgramaMedido {
    ProgramaMedido();
    ~ProgramaMedido();
    std::unique_ptr<ProgramaInstalado> programa;
};

// Adds 10 client groups and `quantidade` clients (varied names, dates, an observation on one in
// four and a 20 KB photo on one in ten) to the database of formBanco, in one transaction.
void semearClientes(int quantidade);

// The size named by argument `posicao` of the command line: "1x", "4x" or "16x" is that many
// times the bench's 1x size (a quarter of `padrao`, its default, so "4x" is the default); a
// plain number is that count; no argument gives `padrao`.
int tamanhoPedido(int argc, char* argv[], int posicao, int padrao);

// Prints the engine's plan of `sql` on Banco, as a list prepares it.
void imprimirPlano(const char* nome, const QString& sql, const QVariantMap& parametros = {});

long picoMemoriaKb();
double milissegundos(const QElapsedTimer& cronometro);

// Adds `fornecedores` suppliers and `quantidade` products (barcodes "789" + the number, one in
// ten with a 20 KB photo) to the database of formBanco, in one transaction.
void semearProdutos(int quantidade, int fornecedores);

// Runs `sql` (an EXECUTE BLOCK that generates rows inside the engine) on Banco; ends the
// process with the engine's message, naming `oque`, when it fails.
void executarSemeadura(const QString& sql, const char* oque);

// Adds `quantidade` rows to `tabela` in one transaction, generated inside the engine: codes
// from `primeiro` in `colunaCodigo`, and in `colunaNome` one of `palavras` in turn followed by
// the code ("CORTE 12"), so that a "contains" search for a word finds one row in that many.
void semearNomes(const char* tabela, const char* colunaCodigo, const char* colunaNome, int primeiro, int quantidade,
                 const QStringList& palavras);

// Fresh statistics of the list indexes (IndicesListas) of `tabela`, so that the optimizer weighs
// them as on a database in use.
void atualizarEstatisticas(const char* tabela);

// CPU time of this process (every thread) so far, in milliseconds.
double cpuMs();
// Best of three runs of `passo`, in milliseconds.
double medirMelhorDeTres(const std::function<void()>& passo);
// The least CPU time (this process, every thread) of the last medirMelhorDeTres's runs, in
// milliseconds: less shaken than the wall time by the other work of a shared machine.
double menorCpuDaUltimaMedida();
// The plain loop a window is compared with: execute `sql` on Banco and read every value of
// every row; returns the rows. Exits the process when the statement fails.
int consultaSimples(const QString& sql, const QVariantMap& parametros = {});
// One line of figures: the plain loop, the window, their ratio and the rows.
void imprimirComparacao(const char* nome, double simples, double janela, int linhas);
// Every column of `tabela` but its pictures, comma separated (what "SELECT *" reads at once);
// with `lista`, only those columns and the key (what a list reads).
QString colunasSemFoto(const QString& tabela, const QStringList& lista = {});
