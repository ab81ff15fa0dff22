#pragma once

// Finds the open cash-control period on `Banco` and keeps Globais::CaixaAberto and
// Globais::CodigoCaixaAberto in step with the database:
//   table CAIXA_CONTROLE missing -> CodigoCaixaAberto = 0, CaixaAberto unchanged;
//   an open period                -> CaixaAberto = true, CodigoCaixaAberto = its CAI_CODIGO;
//   no open period                -> CaixaAberto = false, CodigoCaixaAberto = -1.
// A database error leaves both globals as they were and gives false; the caller tells the user.
bool lerCaixaControleAberto();
