/*
 * Counts lost connections under a mutex so that connections on any thread share one down state.
 * mudou(true) is emitted only when the count goes from 0 to 1, and mudou(false) only when it
 * returns to 0, both after the lock is released.
 */
#include "EstadoConexao.h"

EstadoConexao& EstadoConexao::instancia()
{
    static EstadoConexao estado;
    return estado;
}

QString EstadoConexao::textoSemConexao()
{
    return QStringLiteral("Sem conexão com o servidor — tentando novamente…");
}

bool EstadoConexao::semConexao() const
{
    const QMutexLocker trava(&m_mutex);
    return m_perdidas > 0;
}

QString EstadoConexao::servidor() const
{
    const QMutexLocker trava(&m_mutex);
    return m_servidor;
}

void EstadoConexao::perdida(const QString& servidor)
{
    bool primeira = false;
    {
        const QMutexLocker trava(&m_mutex);
        m_servidor = servidor;
        primeira = ++m_perdidas == 1;
    }
    if (primeira)
        emit mudou(true);
}

void EstadoConexao::restabelecida()
{
    bool ultima = false;
    {
        const QMutexLocker trava(&m_mutex);
        // A restabelecida without a matching perdida is ignored, so the count never goes below
        // zero.
        if (m_perdidas == 0)
            return;
        ultima = --m_perdidas == 0;
    }
    if (ultima)
        emit mudou(false);
}
