#include "Aparencia.h"

#include "AppFolder.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QHash>
#include <QTranslator>

namespace Aparencia {

namespace {

// Beside the executable, else where Debian's fonts-wine keeps them, out of the system's font
// folders.
bool carregarFontes()
{
    for (const char* arquivo : {"tahoma.ttf", "tahomabd.ttf"}) {
        for (const QString& pasta : {AppFolder::path(), QStringLiteral("/usr/share/wine/fonts/")}) {
            const QString caminho = pasta + QLatin1String(arquivo);
            if (QFile::exists(caminho)) {
                QFontDatabase::addApplicationFont(caminho);
                break;
            }
        }
    }
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

// Texts Qt's Portuguese catalogue lacks: the kinds the file dialog lists.
class TraducoesQueFaltam : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const override
    {
        Q_UNUSED(desambiguacao);
        Q_UNUSED(n);
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> tipos{
            {"Folder", QStringLiteral("Pasta")},          {"Drive", QStringLiteral("Unidade")},
            {"File", QStringLiteral("Arquivo")},          {"%1 File", QStringLiteral("Arquivo %1")},
            {"File Folder", QStringLiteral("Pasta")},     {"Alias", QStringLiteral("Atalho")},
            {"Shortcut", QStringLiteral("Atalho")},       {"Unknown", QStringLiteral("Desconhecido")},
        };
        return tipos.value(QByteArray(texto));
    }
};

// Qt's catalogue where Qt keeps it, else a "translations" folder beside the executable.
bool carregarTraducoes(QApplication& app)
{
    QApplication::installTranslator(new TraducoesQueFaltam(&app));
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
    // The menu entry its windows belong to, so docks and task bars group them under its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velora-salao"));
    const bool fontes = carregarFontes();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    const bool traducoes = carregarTraducoes(app);
    return fontes && traducoes;
}

void idiomaDoSistema()
{
#ifdef Q_OS_UNIX
    // LC_ALL would override LC_TIME: its value becomes the general default instead.
    const QByteArray geral = qgetenv("LC_ALL");
    if (!geral.isEmpty() && !geral.startsWith("pt_BR")) {
        qputenv("LANG", geral);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "pt_BR.UTF-8");
    qputenv("LC_MESSAGES", "pt_BR.UTF-8");
#endif
}

}  // namespace Aparencia
