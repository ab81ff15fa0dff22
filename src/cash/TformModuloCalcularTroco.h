#pragma once

#include "JanelaCaixa.h"

#include <optional>

class QLabel;
class QLineEdit;

// ".:: CALCULAR TROCO ::.": the change to give for a sale, as the amounts are typed.
class TformModuloCalcularTroco : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformModuloCalcularTroco(QWidget* parent = nullptr);

    // The sale's amount an opener already knows; the focus then starts in the received box.
    void definirVenda(const QString& texto);

    // The change line and the "received - sale" line for two typed amounts; empty change when
    // either is empty, "0" or not an amount.
    struct Linhas {
        QString troco;
        QString vendaRecebido;
    };
    static std::optional<Linhas> calcular(const QString& venda, const QString& recebido);

protected:
    void aoMostrar() override;

private:
    void entrou(QLineEdit* caixa);
    void saiu(QLineEdit* caixa);
    void mudou();

    QLineEdit* edVenda = nullptr;
    QLineEdit* edRecebido = nullptr;
    QLabel* lb_troco = nullptr;
    QLabel* lbVendaRecebido = nullptr;
};
