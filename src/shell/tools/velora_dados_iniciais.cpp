// Build tool: writes the rows the empty database starts with: the built-in employee, whose
// password is the factory password of config-padrao.ini stored as a salted hash, then the
// rows of the given SQL file.
//   velora_dados_iniciais <output.sql> <config-padrao.ini> <rows .sql>

#include "IniFile.h"
#include "SenhaHash.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

bool falhar(const char* motivo, const char* arquivo)
{
    std::fprintf(stderr, "%s %s\n", motivo, arquivo);
    return false;
}

bool escrever(const char* destino, const QString& senha, const char* linhas)
{
    QFile origem(QString::fromLocal8Bit(linhas));
    if (!origem.open(QIODevice::ReadOnly))
        return falhar("cannot read", linhas);
    QFile saida(QString::fromLocal8Bit(destino));
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return falhar("cannot write", destino);
    QTextStream out(&saida);
    out.setEncoding(QStringConverter::Utf8);
    // Code 1 is taken by hand, so the generator starts after it.
    out << "INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SEXO, FUN_SENHA, FUN_STATUS) VALUES (1, "
           "'FUNCIONARIO PADRAO', '0', '"
        << SenhaHash::gerar(senha) << "', 1);\n"
        << "SET GENERATOR GEN_FUNCIONARIOS_ID TO 1;\n\n"
        << QString::fromUtf8(origem.readAll()) << "\nCOMMIT;\n";
    out.flush();
    return saida.error() == QFileDevice::NoError;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: velora_dados_iniciais <output.sql> <config-padrao.ini> <rows.sql>\n");
        return 2;
    }
    const QString senha = IniFile(QString::fromLocal8Bit(argv[2])).readString(QStringLiteral("Login"),
                                                                               QStringLiteral("SenhaFabrica"));
    if (senha.isEmpty())
        return falhar("no [Login] SenhaFabrica in", argv[2]) ? 0 : 1;
    return escrever(argv[1], senha, argv[3]) ? 0 : 1;
}
