#include "TformModuloAjuda.h"

#include "AppFolder.h"
#include "InputStyle.h"

#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TformModuloAjuda::TformModuloAjuda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloAjuda"));
    setWindowTitle(QStringLiteral(".:: Ajuda ::."));
    auto* corpo = new QVBoxLayout(this);
    const QString arquivo = AppFolder::filePath(QStringLiteral("ajuda.html"));
    if (QFileInfo::exists(arquivo)) {
        auto* navegador = new QTextBrowser(this);
        navegador->setObjectName(QStringLiteral("navegador"));
        navegador->setOpenExternalLinks(true);
        navegador->setSource(QUrl::fromLocalFile(arquivo));
        corpo->addWidget(navegador);
        resize(760, 560);
    } else {
        auto* aviso = new QLabel(QStringLiteral("O arquivo de ajuda não foi encontrado."), this);
        aviso->setObjectName(QStringLiteral("lb_mensagem"));
        aviso->setAlignment(Qt::AlignCenter);
        corpo->addWidget(aviso);
        resize(360, 120);
    }
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}
