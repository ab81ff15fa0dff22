#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>

#include <functional>

// What the benchmarks share: the installed program, the seeded clients, the figures.

// Prepares the process: offscreen windows, the built app folder when VELORA_APP_DIR is unset,
// and any message box printed instead of shown.
void prepararMedicao();

// Adds 10 client groups and `quantidade` clients (varied names, dates, an observation on one in
// four and a 20 KB photo on one in ten) to the database of formBanco, in one transaction.
void semearClientes(int quantidade);

long picoMemoriaKb();

// Best of three runs of `passo`, in milliseconds.
double melhorDeTres(const std::function<void()>& passo);

// The plain loop the windows are measured against: execute `sql` through a forward-only
// QSqlQuery on Banco and read every value of every row; gives the row count.
int consultaSimples(const QString& sql, const QVariantMap& parametros = {});

// One line of figures: plain time, window time, their ratio and the rows.
void linhaMedida(const char* nome, double simples, double janela, int linhas);
double milissegundos(const QElapsedTimer& cronometro);
