/*
 * Runs a Firebird backup through the services API: it attaches to the named service with user,
 * password and an optional role, starts a verbose backup of `banco` into `fbk`, then reads output
 * lines until the service sends none, and detaches. Each failed step throws std::runtime_error
 * holding that step's message and the interpreted status lines. The attach block and the action
 * block differ in their length prefixes, so each has its own item helper.
 */
#include "ServicoBackup.h"

#include "BackupTool.h"

#include <QByteArray>
#include <QStringList>

#include <ibase.h>

#include <stdexcept>

namespace ServicoBackup {

namespace {

// Walks the status vector with fb_interpret, which yields one message per call until it returns
// zero, and joins those messages after the step name.
[[noreturn]] void falhar(const ISC_STATUS* status, const char* etapa)
{
    QStringList linhas;
    char buffer[1024];
    const ISC_STATUS* vetor = status;
    while (fb_interpret(buffer, sizeof buffer, &vetor) > 0)
        linhas << QString::fromLocal8Bit(buffer);
    throw std::runtime_error((QString::fromLatin1(etapa) + QStringLiteral(": ") + linhas.join(QLatin1Char(' '))).toStdString());
}

// An error shows as 1 in the first cell and a nonzero code in the second.
bool falhou(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] > 0;
}

// One-byte length items of the attach block.
void item1(QByteArray& bloco, char codigo, const QByteArray& valor)
{
    bloco.append(codigo);
    // A value over 255 bytes is cut to 255, so the length byte always matches the bytes appended.
    bloco.append(char(qMin<qsizetype>(valor.size(), 255)));
    bloco.append(valor.left(255));
}

// Two-byte length items of the action block.
void item2(QByteArray& bloco, char codigo, const QByteArray& valor)
{
    bloco.append(codigo);
    // The length goes low byte first: 300 bytes gives 0x2C, then 0x01.
    bloco.append(char(valor.size() & 0xff));
    bloco.append(char((valor.size() >> 8) & 0xff));
    bloco.append(valor);
}

}  // namespace

void copiar(const QString& servico, const QString& usuario, const QString& senha, const QString& banco, const QString& fbk)
{
    ISC_STATUS_ARRAY status{};
    isc_svc_handle handle = 0;
    QByteArray anexo;
    anexo.append(char(isc_spb_version));
    anexo.append(char(isc_spb_current_version));
    item1(anexo, char(isc_spb_user_name), usuario.toUtf8());
    item1(anexo, char(isc_spb_password), senha.toUtf8());
    item1(anexo, char(isc_spb_utf8_filename), QByteArray());
    // The program's own user backs up its database as RDB$ADMIN there; the administrator needs no role.
    const QStringList papel = BackupTool::argumentosPapel(usuario);
    // A role is sent only when argumentosPapel returns anything; its last element is taken as the
    // role name.
    if (!papel.isEmpty())
        item1(anexo, char(isc_spb_sql_role_name), papel.last().toUtf8());
    const QByteArray nome = servico.toUtf8();
    if (isc_service_attach(status, ushort(nome.size()), nome.constData(), &handle, ushort(anexo.size()), anexo.constData()))
        falhar(status, "Serviço de backup indisponível");
    // Detaching uses its own status array, so detach errors are ignored.
    const auto desligar = [&handle] {
        ISC_STATUS_ARRAY s{};
        isc_service_detach(s, &handle);
    };

    QByteArray acao;
    acao.append(char(isc_action_svc_backup));
    item2(acao, char(isc_spb_dbname), banco.toUtf8());
    item2(acao, char(isc_spb_bkp_file), fbk.toUtf8());
    acao.append(char(isc_spb_verbose));
    if (isc_service_start(status, &handle, nullptr, ushort(acao.size()), acao.constData())) {
        ISC_STATUS_ARRAY copia;
        std::copy(std::begin(status), std::end(status), std::begin(copia));
        desligar();
        falhar(copia, "O backup não pôde começar");
    }

    // The verbose lines are read until the service has none left; its failure, if any, comes
    // with the last query.
    const char pedido[] = {char(isc_info_svc_line)};
    char resposta[4096];
    for (;;) {
        if (isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta)) {
            ISC_STATUS_ARRAY copia;
            std::copy(std::begin(status), std::end(status), std::begin(copia));
            desligar();
            falhar(copia, "O backup falhou");
        }
        // The output ends when the reply stops starting with a line item, or when a line has
        // length zero.
        if (resposta[0] != isc_info_svc_line)
            break;
        const int tamanho = isc_vax_integer(resposta + 1, 2);
        if (tamanho == 0)
            break;
    }
    desligar();
    if (falhou(status))
        falhar(status, "O backup falhou");
}

}  // namespace ServicoBackup
