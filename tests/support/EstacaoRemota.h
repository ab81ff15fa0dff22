#pragma once

#include "Resultado.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// A second-workstation program (tests/estacao_*, built on EstacaoPrograma) started on a database
// of the private server: iniciar() waits for its "pronta"; then one command a line, one answer
// a line.
class EstacaoRemota {
public:
    EstacaoRemota(const QString& programa, const QString& arquivo, const QStringList& argumentos = {});
    ~EstacaoRemota();
    EstacaoRemota(const EstacaoRemota&) = delete;
    EstacaoRemota& operator=(const EstacaoRemota&) = delete;

    Resultado iniciar();
    void enviar(const QString& comando);
    // The next answer line; empty when the program died or went silent.
    QString resposta();

private:
    QProcess m_processo;
};
