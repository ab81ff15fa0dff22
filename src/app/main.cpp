#include "Aparencia.h"
#include "ConexaoBanco.h"
#include "CopiaDiaria.h"
#include "EncerramentoPorSinal.h"
#include "JanelasModulos.h"
#include "MessageService.h"
#include "ModoVerificacao.h"
#include "PastaDoUsuario.h"
#include "PlatformError.h"
#include "Programa.h"
#include "TformImpressaoTermica.h"
#include "TformInicial.h"
#include "TformModuloFirebirdStatus.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"
#include "TravasFirebird.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char* argv[])
{
    // Before the engine opens anything, in this process and in every tool it starts.
    TravasFirebird::definir();
    // The restore's check of a database runs without windows (and without a display).
    if (const auto codigo = ModoVerificacao::executarSePedido(argc, argv))
        return *codigo;
    Aparencia::idiomaDoSistema();
    QApplication app(argc, argv);
    // Numbers and dates follow the Brazilian conventions whatever the machine says.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Plain messages carry the application title.
    QApplication::setApplicationName(QStringLiteral(".:: Velora Salão de Beleza ::."));
    // Installed: the user's data folder is filled before anything reads it.
    try {
        PastaDoUsuario::prepararSeInstalado();
    } catch (const PlatformError& erro) {
        MessageService::show(Programa::tituloMensagem(), erro.message(), QMessageBox::Critical);
        return 1;
    }
    Aparencia::aplicar(app);
    EncerramentoPorSinal::instalar();
    // A logout or shutdown must not wait on a statement stuck in the engine.
    EncerramentoPorSinal::definirPrazo(2000);

    int codigo = 0;
    {
        // The long-lived windows, in the program's order; the data modules are created by the
        // start-up sequence.
        TformInicial janela;
        // Invisible holders: never children of the main window, which would show them.
        const auto modulo = std::make_unique<TformModuloRelatorios>();
        const auto salao = std::make_unique<TformRelatorios>();
        const auto status = std::make_unique<TformModuloFirebirdStatus>(AmbienteFirebird::doSistema(), solicitarTerminoPrograma);
        const auto termica = std::make_unique<TformImpressaoTermica>();
        formModuloRelatorios = modulo.get();
        formRelatorios = salao.get();
        formModuloFirebirdStatus = status.get();
        formImpressaoTermica = termica.get();
        registrarJanelasModulos();
        janela.showMaximized();
        codigo = app.exec();
    }
    // A day's copy still running finishes before its engine goes away.
    CopiaDiaria::aguardar();
    // The windows are gone; the connections close now, while the engine and the event
    // dispatcher still exist, never from QApplication's own teardown.
    fecharConexoes();
    return codigo;
}
