#pragma once

#include <QElapsedTimer>

// What the benchmarks share: the installed program, the seeded clients, the figures.

// Prepares the process: offscreen windows, the built app folder when VELORA_APP_DIR is unset,
// and any message box printed instead of shown.
void prepararMedicao();

// Adds 10 client groups and `quantidade` clients (varied names, dates, an observation on one in
// four and a 20 KB photo on one in ten) to the database of formBanco, in one transaction.
void semearClientes(int quantidade);

long picoMemoriaKb();
double milissegundos(const QElapsedTimer& cronometro);
