/*
 * Lets the user pick an image file and writes it, converted by funcaoFotoCadastro, into the column
 * set by ligar on the current row. ligar has to run before escolher.
 */
#include "FotoCadastro.h"

#include "FileDialogService.h"
#include "LinhaCadastro.h"
#include "RegrasCadastro.h"

#include <QFileInfo>
#include <QImage>

#include <stdexcept>

FotoCadastro::FotoCadastro(LinhaCadastro& linha) : m_linha(linha) {}

void FotoCadastro::ligar(const QString& campo, const QString& filtro)
{
    m_campo = campo;
    m_filtro = filtro;
}

void FotoCadastro::escolher(QWidget* janela)
{
    const QString arquivo = FileDialogService::abrirArquivo(janela, QStringLiteral("Abrir imagem"), {}, m_filtro);
    // A cancelled dialog or a file that no longer exists does nothing and raises no error.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QImage imagem;
    // Only a file that exists but cannot be decoded as an image throws, and the column is left
    // unchanged.
    if (!imagem.load(arquivo))
        throw std::runtime_error(QStringLiteral("O arquivo \"%1\" não é uma imagem válida.").arg(arquivo).toStdString());
    // The binder shows the stored JPEG as soon as the column changes.
    m_linha.gravarValor(m_campo, funcaoFotoCadastro(imagem));
}
