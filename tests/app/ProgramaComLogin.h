#pragma once

#include "JanelaModal.h"
#include "JanelasModulos.h"
#include "PastaPrograma.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class TformBanco;

// The installed program on a real embedded database for the login, permission and controller
// tests: the empty database restored in a temporary app folder, formBanco connected to it, the
// password column widened as start-up does, and restarts counted instead of run. The test checks
// VERIFICAR_OK(programa->preparo) first.
class ProgramaComLogin {
public:
    ProgramaComLogin();
    ~ProgramaComLogin();

    // Empties FUNCIONARIOS and PERMISSOES, rewrites config-local.ini, logs everybody out.
    void limpar(const QString& configLocal = {});

    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    // An employee row with exactly this stored password (hash or clear text).
    void inserirFuncionario(int codigo, const QString& nome, const QString& senhaArmazenada, int status = 1);
    QString senhaArmazenada(int codigo);
    QString configLocal() const;

    PastaPrograma pasta;
    std::unique_ptr<TformBanco> banco;
    int reinicios = 0;
    Resultado preparo;

private:
    Resultado criar();
};

// A module window of another part of the program: records the fields the controller gave it
// and closes as soon as it is shown, after `aoMostrar` when set.
class JanelaFalsa : public QDialog {
public:
    JanelaFalsa(const QString& classe, QStringList* mostradas, std::function<void(JanelaFalsa*)> aoMostrar = {});
    int exec() override;

private:
    QString m_classe;
    QStringList* m_mostradas;
    std::function<void(JanelaFalsa*)> m_aoMostrar;
};

// The member of janelasModulos() for a window that opens with nothing to be told; an unknown
// name ends the test program.
JanelasModulos::Fabrica& janelaSimples(const QString& classe);

// Puts JanelaFalsa in the member of each class while alive, with what its factory was told as
// properties (ModoPesquisa, TituloTabela, TituloTabelaPlural, Escolha, data_antiga); `mostradas`
// lists the windows shown.
class JanelasFalsas {
public:
    explicit JanelasFalsas(const QStringList& classes,
                           std::function<void(JanelaFalsa*)> aoMostrar = {});
    ~JanelasFalsas();

    QStringList mostradas;
    QList<QVariantMap> campos;  // the properties of each shown window

private:
    QStringList m_classes;
};
