#pragma once

#include <QString>

// Program-wide values every window reads: set at start-up, by the login and by the
// cash-period check.
namespace Globais {

inline QString NomePrograma = QStringLiteral("Velora Salão de Beleza");
inline QString VersaoPrograma = QStringLiteral("1.0");
inline QString NomeExecutavel = QStringLiteral("Velora_Salao_de_Beleza");
inline QString CaminhoBancoPadrao;  // app folder + "SALAO_DADOS.FDB"

inline int CodigoFuncionarioLogado = 0;
inline QString NomeFuncionarioLogado;

inline bool CaixaAberto = false;
inline int CodigoCaixaAberto = 0;

}  // namespace Globais
