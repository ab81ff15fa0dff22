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

void EstadoConexao::perdida(const QString& servidor)
{
    m_servidor = servidor;
    if (++m_perdidas == 1)
        emit mudou(true);
}

void EstadoConexao::restabelecida()
{
    if (m_perdidas == 0)
        return;
    if (--m_perdidas == 0)
        emit mudou(false);
}
