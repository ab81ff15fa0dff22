/*
 * Issues a receipt across two databases: a number reserved in RECIBOS_NUMEROS of the main
 * database, when one is named, and the payer and receipt rows in the generator's file.
 * emitirRecibo opens the main transaction and inserts the number, then writes payer and receipt in
 * a generator transaction and commits it, leaving the main commit for last. When that last commit
 * throws, desfazerNoGerador deletes the receipt, plus the payer if it was inserted just now, so
 * the file does not keep a receipt whose number was never committed. Without a main database,
 * numbers come from the generator's RECIBOS table alone.
 */
#include "EmissaoRecibo.h"

#include "DatabaseError.h"
#include "FuncoesMoeda.h"
#include "PagadorGerador.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {

// Two workstations that read the same highest number both try it; the second is refused by
// the key and tries the next one.
constexpr int TentativasNumero = 50;

// COALESCE turns the MAX of an empty table into 0, so the first number is 1.
QString maiorNumeroSql(bool principal)
{
    return principal ? QStringLiteral("SELECT COALESCE(MAX(RNUM_NUMERO), 0) + 1 FROM RECIBOS_NUMEROS")
                     : QStringLiteral("SELECT COALESCE(MAX(RECIBO_NUMERO), 0) + 1 FROM RECIBOS");
}

void inserirNumero(const QSqlDatabase& db, qint64 numero, const PedidoRecibo& pedido)
{
    // The payer name is cut to 100 characters before it is stored beside the number.
    SqlRunner::execute(db,
                       QStringLiteral("INSERT INTO RECIBOS_NUMEROS (RNUM_NUMERO, RNUM_DATA, RNUM_VALOR, RNUM_PAGADOR) "
                                      "VALUES (:numero, :data, :valor, :pagador)"),
                       {{QStringLiteral("numero"), numero},
                        {QStringLiteral("data"), pedido.data},
                        {QStringLiteral("valor"), QVariant::fromValue(pedido.valor)},
                        {QStringLiteral("pagador"), pedido.pagador.value(QStringLiteral("CLI_NOME")).toString().left(100)}});
}

// The number, inserted into the main database's table inside `guarda`.
qint64 reservarNumero(TransactionGuard& guarda, const PedidoRecibo& pedido)
{
    const QSqlDatabase db = guarda.database();
    // A manual number is tried once; a unique-key refusal becomes NumeroReciboOcupado, and any
    // other database error passes through unchanged.
    if (pedido.numeroManual) {
        try {
            inserirNumero(db, *pedido.numeroManual, pedido);
        } catch (const DatabaseError& e) {
            if (e.kind() == DatabaseErrorKind::UniqueViolation)
                throw NumeroReciboOcupado(*pedido.numeroManual);
            throw;
        }
        return *pedido.numeroManual;
    }
    // The highest number is read again on every pass, so each retry takes the number after the one
    // the other workstation stored; after 50 refused tries, or on any other error, the error is
    // rethrown.
    for (int tentativa = 1;; ++tentativa) {
        const qint64 numero = SqlRunner::scalar(db, maiorNumeroSql(true)).toLongLong();
        try {
            inserirNumero(db, numero, pedido);
            return numero;
        } catch (const DatabaseError& e) {
            // Read committed: the next read sees the number the other workstation committed.
            const bool outraEstacao = e.kind() == DatabaseErrorKind::UniqueViolation || e.isConcurrency();
            if (!outraEstacao || tentativa >= TentativasNumero)
                throw;
        }
    }
}

// Without a main database the generator's file is the only one issuing numbers; its own
// transaction keeps them apart.
qint64 numeroNoGerador(const QSqlDatabase& db, const PedidoRecibo& pedido)
{
    // The automatic number is only read here; it is taken when the receipt row is inserted later
    // in the same transaction.
    if (!pedido.numeroManual)
        return SqlRunner::scalar(db, maiorNumeroSql(false)).toLongLong();
    // The scalar is null when no row matches, which means the number is free.
    const QVariant usado = SqlRunner::scalar(db, QStringLiteral("SELECT 1 FROM RECIBOS WHERE RECIBO_NUMERO = :n"),
                                             {{QStringLiteral("n"), *pedido.numeroManual}});
    if (!usado.isNull())
        throw NumeroReciboOcupado(*pedido.numeroManual);
    return *pedido.numeroManual;
}

void desfazerNoGerador(const QSqlDatabase& db, const ReciboEmitido& recibo, bool pagadorNovo)
{
    // The generator's own transaction has already been committed, so the undo needs a fresh one.
    TransactionGuard guarda(db.connectionName());
    SqlRunner::execute(db, QStringLiteral("DELETE FROM RECIBOS WHERE RECIBO_CODIGO = :c"),
                       {{QStringLiteral("c"), recibo.codigo}});
    // A reused payer row may belong to earlier receipts, so it is deleted only when this issue
    // inserted it.
    if (pagadorNovo)
        SqlRunner::execute(db, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO = :c"),
                           {{QStringLiteral("c"), recibo.pagador}});
    guarda.commit();
}

}  // namespace

NumeroReciboOcupado::NumeroReciboOcupado(qint64 numero)
    : std::runtime_error(QStringLiteral("Já existe um recibo com o número %1.").arg(numero).toStdString()),
      m_numero(numero)
{
}

QString NumeroReciboOcupado::mensagem() const
{
    return QString::fromUtf8(what());
}

qint64 proximoNumeroRecibo(const ConexoesRecibo& conexoes)
{
    // An empty connection name for the numbers means the generator runs on its own and its file's
    // RECIBOS is the source.
    const bool principal = !conexoes.numeros.isEmpty();
    return SqlRunner::scalar(QSqlDatabase::database(principal ? conexoes.numeros : conexoes.gerador, false),
                             maiorNumeroSql(principal))
        .toLongLong();
}

ReciboEmitido emitirRecibo(const PedidoRecibo& pedido, const ConexoesRecibo& conexoes)
{
    ReciboEmitido recibo;
    // Words of the value stored, whatever the box showed.
    recibo.extenso = funcaoMoedaExtenso(pedido.valor.toDouble());

    // The main transaction exists only when there is a main database, and it stays open until its
    // commit below.
    std::unique_ptr<TransactionGuard> principal;
    if (!conexoes.numeros.isEmpty()) {
        principal = std::make_unique<TransactionGuard>(conexoes.numeros);
        recibo.numero = reservarNumero(*principal, pedido);
    }

    TransactionGuard gerador(conexoes.gerador);
    const QSqlDatabase db = gerador.database();
    if (!principal)
        recibo.numero = numeroNoGerador(db, pedido);
    // The payer is written through the generator connection and so falls inside the generator
    // transaction opened above.
    const PagadorGravado pagador = gravarPagador(conexoes.gerador, pedido.pagador);
    recibo.pagador = pagador.codigo;
    // The value is bound as text and the payer as the code gravarPagador returned.
    QSqlQuery insercao = SqlRunner::prepare(
        db,
        QStringLiteral("INSERT INTO RECIBOS (RECIBO_NUMERO, RECIBO_VALOR, RECIBO_CLIENTE, RECIBO_EXTENSO, RECIBO_DATA, "
                       "RECIBO_REFERENTE) VALUES (:numero, :valor, :cliente, :extenso, :data, :referente)"),
        {{QStringLiteral("numero"), recibo.numero},
         {QStringLiteral("valor"), pedido.valor.toString()},
         {QStringLiteral("cliente"), recibo.pagador},
         {QStringLiteral("extenso"), recibo.extenso},
         {QStringLiteral("data"), pedido.data},
         {QStringLiteral("referente"), pedido.referente}});
    SqlRunner::exec(insercao);
    // The generated key is read before finish() releases the query.
    recibo.codigo = insercao.lastInsertId().toLongLong();
    insercao.finish();
    gerador.commit();

    // Committing the main transaction after the generator's means a failure here still leaves the
    // file's rows to take back.
    if (principal) {
        try {
            principal->commit();
        } catch (...) {
            try {
                desfazerNoGerador(db, recibo, pagador.novo);
            } catch (...) {
                // The commit's own failure is the one to report.
            }
            throw;
        }
    }
    return recibo;
}
