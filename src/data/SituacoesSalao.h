#pragma once

// The codes the salon tables keep in their status columns, named as the schema describes them.

// ATENDIMENTOS.ATE_STATUS; null while the attendance was only saved from the editor.
namespace SituacaoAtendimento {
constexpr int Aberto = 0;  // confirmed, not yet finished
constexpr int Finalizado = 1;
}  // namespace SituacaoAtendimento

// HORARIOS_AGENDADOS.HAGE_STATUS.
namespace SituacaoAgendamento {
constexpr int Marcado = 1;
constexpr int Confirmado = 2;
constexpr int EmAtendimento = 3;  // an attendance was opened
constexpr int Finalizado = 4;
}  // namespace SituacaoAgendamento

// ATENDIMENTOS_PAGAMENTOS.APAG_DESTINO: where a payment taken in an attendance goes.
namespace DestinoPagamento {
constexpr int LivroCaixa = 1;
constexpr int ContasReceber = 2;
}  // namespace DestinoPagamento
