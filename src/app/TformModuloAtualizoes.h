#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

// "Verificar Atualizações...": asks the maker's site whether there is a newer version and
// shows its answer. The request runs in the background; after 10 seconds it gives up.
class TformModuloAtualizoes : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    // `dataAntiga`: the date of the installed release ("20220718").
    explicit TformModuloAtualizoes(QWidget* parent = nullptr, QString dataAntiga = {});
    ~TformModuloAtualizoes() override;

    // Date of the installed release ("20220718").
    QString data_antiga;

    // The site asked; empty means the maker's own (tests point it at a local server).
    static inline QString enderecoBase;

    // The page asked, with nome, versao and data_antiga.
    QString enderecoConsulta() const;

protected:
    void aoMostrar() override;

private:
    void verificar();
    void respostaRecebida(QNetworkReply* resposta);

    QLabel* lb_resposta;
    QNetworkAccessManager* m_rede;
    QPointer<QNetworkReply> m_resposta;
};
