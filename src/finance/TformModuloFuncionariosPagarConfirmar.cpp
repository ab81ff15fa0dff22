/*
 * Runs the last step of an employee payment. The constructor keeps the request and shows one large
 * button, which runs finalizar through Acao::executar. finalizar hands the request to
 * PagamentoFuncionario::pagar, tells the balance, opens the payments history modally and then
 * accepts. On failure it reports the error and rejects. Escape and the window's close are ignored
 * until pode_fechar is set, so the dialog only ends through finalizar.
 */
#include "TformModuloFuncionariosPagarConfirmar.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformModuloFuncionariosPagamentos.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace ComponentesContas;

TformModuloFuncionariosPagarConfirmar::TformModuloFuncionariosPagarConfirmar(const PedidoPagamentoFuncionario& pedido,
                                                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pedido(pedido)
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagarConfirmar"));
    setWindowTitle(QStringLiteral(".:: Funcionários ::."));
    valor_pagamento = pedido.valor();
    st_funcionario_nome = pedido.nomeFuncionario;
    auto* raiz = new QVBoxLayout(this);
    bntFinalizar = botao(QStringLiteral("Button1"), QStringLiteral("FINALIZAR PAGAMENTO"), this);
    QFont f = bntFinalizar->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    bntFinalizar->setFont(f);
    bntFinalizar->setMinimumSize(380, 80);
    raiz->addWidget(bntFinalizar);
    connect(bntFinalizar, &QPushButton::clicked, this, [this] { Acao::executar([this] { finalizar(); }); });
}

void TformModuloFuncionariosPagarConfirmar::finalizar()
{
    PagamentoFeito feito;
    try {
        feito = PagamentoFuncionario::pagar(ConnectionNames::Banco, m_pedido);
    } catch (const std::exception& erro) {
        // Nothing was written: the payment window stays open to try again.
        mensagem(Acao::textoErroTecnico(QStringLiteral("Erro ao contabilizar este valor no caixa"), Acao::textoDoErro(erro)),
                 QMessageBox::Critical);
        pode_fechar = true;
        QDialog::reject();
        return;
    }
    pago = true;
    codigo_pagamento = feito.codigo;
    const auto texto = [](Dinheiro d) { return SqlRunner::toText(d.toDouble()); };
    // The balance told is the one before the debit, saldoDepois plus the amount: 900 left after
    // paying 100 shows R$ 1000, then 100 debited.
    mensagem(QStringLiteral("Seu saldo é de: R$ ") + texto(feito.saldoDepois + feito.valor) + QStringLiteral(" Débitaremos: R$ ")
                 + texto(feito.valor),
             QMessageBox::Information);
    {
        // Scoped, so the history window is destroyed before this dialog accepts.
        TformModuloFuncionariosPagamentos historico(this);
        historico.exec();
    }
    pode_fechar = true;
    accept();
}

void TformModuloFuncionariosPagarConfirmar::reject()
{
    if (pode_fechar)
        QDialog::reject();
}
