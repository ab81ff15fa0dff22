#include "TformInicial.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Numbers and dates follow the Brazilian conventions whatever the machine says.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Plain messages carry the application title.
    QApplication::setApplicationName(QStringLiteral(".:: Velora Salão de Beleza ::."));

    // The data modules are created by the start-up sequence, not here.
    TformInicial janela;
    janela.showMaximized();
    return app.exec();
}
