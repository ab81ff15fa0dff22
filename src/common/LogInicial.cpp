/*
 * Keeps one process-wide log whose lines build up in memory; adicionar stores each line, then
 * signals it.
 */
#include "LogInicial.h"

LogInicial* LogInicial::instancia()
{
    static LogInicial log;
    return &log;
}

void LogInicial::adicionar(const QString& linha)
{
    instancia()->m_linhas << linha;
    emit instancia()->linhaAdicionada(linha);
}

QStringList LogInicial::linhas()
{
    return instancia()->m_linhas;
}

void LogInicial::limpar()
{
    instancia()->m_linhas.clear();
}
