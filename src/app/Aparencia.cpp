#include "Aparencia.h"

#include "AppFolder.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Aparencia {

namespace {

bool carregarFontes()
{
    for (const char* arquivo : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString caminho = AppFolder::filePath(QLatin1String(arquivo));
        if (QFile::exists(caminho))
            QFontDatabase::addApplicationFont(caminho);
    }
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

// Qt's catalogue where Qt keeps it, else a "translations" folder beside the executable.
bool carregarTraducoes(QApplication& app)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 AppFolder::filePath(QStringLiteral("translations"))}) {
        auto* traducao = new QTranslator(&app);
        if (traducao->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
            QApplication::installTranslator(traducao);
            return true;
        }
        delete traducao;
    }
    return false;
}

}  // namespace

bool aplicar(QApplication& app)
{
    const bool fontes = carregarFontes();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    const bool traducoes = carregarTraducoes(app);
    return fontes && traducoes;
}

}  // namespace Aparencia
