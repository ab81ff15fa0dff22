#pragma once

#include "Dinheiro.h"
#include "ProgramaInstalado.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

struct LadoConta;

// The installed program for the finance windows (on the embedded engine, or through the private
// server): its database with an open cash period of 1000,00, employee 1 (the user) and 7,
// client 3 "ANA SILVA" and supplier 3 "DISTRIBUIDORA BELA", all the data module needs open,
// and employee 1 logged in.
class JanelasFixture {
public:
    explicit JanelasFixture(TestDatabase::Engine engine = TestDatabase::Engine::Embedded);
    ~JanelasFixture();

    bool pronto() const { return erro().isEmpty(); }
    QString erro() const;

    // Empties the accounts and the cash, opens a new period of 1000,00.
    Resultado limpar();
    Resultado exec(const QString& sql, const QVariantMap& params = {});
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    Dinheiro dinheiro(const QString& sql, const QVariantMap& params = {});
    Dinheiro saldo();
    int conta(const LadoConta& lado, const QString& nome, qint64 total, const QVariant& quitado, const QDate& vencimento,
              const QString& documento = QStringLiteral("D1"), const QString& conta = QStringLiteral("VENDAS"), int codigo = 0);


    std::unique_ptr<ProgramaInstalado> programa;
    int periodo = 0;

private:
    Resultado criar();
    Resultado m_preparo;
};

// A test program on the finance windows: the installed program set up once for the run.
class TesteJanelasContas : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<JanelasFixture> fx;

private slots:
    void initTestCase();
    void cleanupTestCase();
};
