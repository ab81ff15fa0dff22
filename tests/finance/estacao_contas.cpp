// A workstation that settles receivables on the private server, for the two-process tests
// (see EstacaoPrograma for the command line and the protocol).
//   estacao_contas <host> <port> <database file>
//   quitar\t<code>\t<owed cents>\t<amount cents>  -> "ok\t<cash entry>" | "recusado\t<message>"

#include "DatabaseError.h"
#include "Dinheiro.h"
#include "EstacaoPrograma.h"
#include "LadoConta.h"
#include "LiquidacaoContas.h"

using EstacaoPrograma::responder;

int main(int argc, char** argv)
{
    return EstacaoPrograma::executar(argc, argv, {}, 0, [](const QStringList&) {
        return [](const QStringList& partes, QTextStream&) {
            if (partes.value(0) != QLatin1String("quitar"))
                return;
            PedidoQuitacao p;
            p.codigo = partes.value(1).toInt();
            p.devidoVisto = Dinheiro::deCentavos(partes.value(2).toLongLong());
            p.valor = Dinheiro::deCentavos(partes.value(3).toLongLong());
            p.formaPagamento = QStringLiteral("DINHEIRO");
            p.usuario = 1;
            try {
                const int lancamento = LiquidacaoContas(LadosConta::receber(), EstacaoPrograma::Conexao).quitar(p);
                responder(QStringLiteral("ok\t%1").arg(lancamento));
            } catch (const DatabaseError& e) {
                responder(QStringLiteral("recusado\t") + e.message());
            }
        };
    });
}
