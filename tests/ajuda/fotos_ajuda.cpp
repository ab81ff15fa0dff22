// Build step: photographs the program's real windows for the help guide, on a scratch salon
// database with a little sample data, so the guide's pictures always show the windows as built.
//   velora_fotos_ajuda <pictures folder>
// Runs offscreen (QT_QPA_PLATFORM=offscreen) with VELORA_APP_DIR pointing at the built app folder.

#include "Aparencia.h"
#include "AppFolder.h"
#include "Avisos.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MessageService.h"
#include "SalaoTeste.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformInicial.h"
#include "TformModuloRecibo.h"
#include "TformProgramaGerador.h"
#include "uController.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTime>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Wide enough to read, narrow enough for the help window without scrolling sideways.
constexpr int larguraMaxima = 820;

void esperar(int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool fotografar(QWidget* janela, const QString& arquivo)
{
    janela->show();
    esperar(60);
    QPixmap foto = janela->grab();
    if (foto.width() > larguraMaxima)
        foto = foto.scaledToWidth(larguraMaxima, Qt::SmoothTransformation);
    if (foto.isNull() || !foto.save(arquivo, "PNG")) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(arquivo));
        return false;
    }
    return true;
}

void executar(SalaoTeste& salao, const char* sql)
{
    salao.exec(QString::fromUtf8(sql));
}

// A salon's first weeks: the company, two bookings today, accounts to receive and to pay.
void dadosDoSalao(SalaoTeste& salao)
{
    executar(salao, "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                    "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('Bela Vista Beleza Ltda', "
                    "'Salão Bela Vista', '11.222.333/0001-81', '(11) 98765-4321', 'Rua das Flores', '120', 'Centro', "
                    "'01000-000', 'São Paulo', 'SP', 'Brasil')");
    executar(salao, "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (4, 'BEATRIZ COSTA')");
    executar(salao, "INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
                    "HAGE_DESCRICAO, HAGE_STATUS) VALUES (7, CURRENT_DATE, '09:00', '09:30', 3, 'ANA SILVA', 1)");
    executar(salao, "INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
                    "HAGE_DESCRICAO, HAGE_STATUS) VALUES (7, CURRENT_DATE, '10:30', '11:00', 4, 'BEATRIZ COSTA', 1)");
    executar(salao, "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                    "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('ATENDIMENTO', '1/2', 3, CURRENT_DATE, "
                    "CURRENT_TIME, CURRENT_DATE + 30, 65, 0)");
    executar(salao, "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                    "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('ATENDIMENTO', '2/2', 3, CURRENT_DATE, "
                    "CURRENT_TIME, CURRENT_DATE + 60, 65, 0)");
    executar(salao, "INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, "
                    "PAG_VR_PAGO) VALUES ('ALUGUEL', CURRENT_DATE, CURRENT_TIME, CURRENT_DATE + 5, 1800, 0)");
    executar(salao, "INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, "
                    "PAG_VR_PAGO) VALUES ('ENERGIA ELÉTRICA', CURRENT_DATE, CURRENT_TIME, CURRENT_DATE + 10, 240.5, 0)");
}

struct Foto {
    const char* arquivo;
    const char* janela;                         // the registered window, or empty for `criar`
    std::function<void(QDialog*)> preparar = {};  // after it is shown
    std::function<std::unique_ptr<QDialog>()> criar = {};
};

// The module window `classe` as the menus open it; null when the program has none.
std::unique_ptr<QDialog> criarPorNome(const QString& classe)
{
    for (const auto& [nome, fabrica] : janelasModulos().todas())
        if (nome == classe)
            return fabrica();
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velora_fotos_ajuda <pictures folder>\n");
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(pasta)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The fonts and translations of the built app folder, as the program finds them beside itself.
    const QString construida = qEnvironmentVariable("VELORA_APP_DIR");
    AppFolder::redirect(construida);
    Aparencia::aplicar(app);
    // No one answers here: every question takes its default and is written to the build log.
    MessageService::setHandler([](const MessageRequest& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.defaultButton != QMessageBox::NoButton ? m.defaultButton : QMessageBox::Ok;
    });

    SalaoTeste salao;
    if (!salao.pronto()) {
        std::fprintf(stderr, "no scratch database: %s\n", qPrintable(salao.erro));
        return 1;
    }
    QFile::copy(QDir(construida).filePath(QStringLiteral("logo.jpg")), AppFolder::filePath(QStringLiteral("logo.jpg")));
    Globais::NomePrograma = QStringLiteral("Velora Salão de Beleza");
    Globais::NomeFuncionarioLogado = QStringLiteral("ADMINISTRADOR");
    bool ok = true;

    // The main window as a new salon first sees it: the first steps still to do. It lives to the
    // end, as in the program: it registers the connection settings window.
    TformInicial::Dependencias semInicio;
    semInicio.login = [] {};
    semInicio.terminar = [] {};
    semInicio.copiaDoDia = [] {};
    TformInicial principal(semInicio);
    principal.resize(1000, 620);
    principal.show();
    chamarBarraStatus();
    chamarAvisos();
    chamarMenuBotoes();
    ok &= fotografar(&principal, QDir(pasta).filePath(QStringLiteral("principal.png")));
    principal.hide();

    dadosDoSalao(salao);
    registrarJanelasModulos();
    const int atendimento = salao.exemplo();
    std::unique_ptr<QDialog> gerador;  // the receipt window's owner, alive while it is photographed

    const Foto fotos[] = {
        {"empresa.png", "TformModuloEmpresa"},
        {"horarios.png", "TformHorariosConfig"},
        {"funcionarios.png", "TformModuloFuncionariosPesquisa"},
        {"servicos.png", "TformServicosPesquisa"},
        {"agenda.png", "TformAgendaSalao",
         [](QDialog* agenda) {
             if (auto* profissional = agenda->findChild<QComboBox*>(QStringLiteral("ed_profissional")))
                 profissional->setCurrentIndex(profissional->findText(QStringLiteral("JOANA PRADO")));
         }},
        {"atendimento.png", "", {},
         [atendimento] {
             // The editor on a visit under way, as the agenda leaves it.
             Dataset* d = formBancoExclusivo->qAtendimentos;
             d->close();
             d->clearParams();
             d->setSql(QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CODIGO = :c"));
             d->setParam(QStringLiteral("c"), atendimento);
             d->open();
             d->edit();
             auto editor = std::make_unique<TformAtendimentoSalaoNovo>();
             editor->edicao = true;
             return std::unique_ptr<QDialog>(std::move(editor));
         }},
        {"atendimentos.png", "TformAtendimentoSalao"},
        {"caixa.png", "TformModuloCaixaControle"},
        {"receber.png", "TformModuloReceber"},
        {"pagar.png", "TformModuloPagar"},
        {"pagar-funcionarios.png", "TformModuloFuncionariosPagar"},
        {"extrato-comissoes.png", "TformExtratoComissoes"},
        {"painel-salao.png", "TformPainelSalao"},
        {"escolher-cliente.png", "", {},
         [] {
             // Opened to choose, as the booking and the visit open it.
             const auto& clientes = janelasModulos().TformModuloClientesPesquisa;
             return clientes ? clientes(true, {}, {}) : nullptr;
         }},
        {"recibo.png", "", {},
         [&gerador] {
             gerador = criarPorNome(QStringLiteral("TformProgramaGerador"));
             auto* dono = qobject_cast<TformProgramaGerador*>(gerador.get());
             return dono ? std::make_unique<TformModuloRecibo>(dono) : std::unique_ptr<TformModuloRecibo>();
         }},
        {"backup.png", "TformModuloBackup"},
        {"conexao.png", "", {},
         [] {
             // A workstation of a salon with a server, as the several-workstations page describes.
             QFile ini(AppFolder::filePath(QStringLiteral("config-local.ini")));
             if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 ini.write("[Banco_Dados]\nProtocol=firebird-3.0\nHostName=192.168.0.10\nPort=3050\n"
                           "Database=/var/lib/firebird/3.0/data/SALAO_DADOS.FDB\nUser=SYSDBA\n");
             ini.close();
             return criarPorNome(QStringLiteral("TformModuloConfigBanco"));
         }},
    };
    for (const Foto& f : fotos) {
        std::unique_ptr<QDialog> janela = f.criar ? f.criar() : criarPorNome(QLatin1String(f.janela));
        if (!janela) {
            std::fprintf(stderr, "no window for %s\n", f.arquivo);
            ok = false;
            continue;
        }
        janela->show();
        esperar(20);
        if (f.preparar)
            f.preparar(janela.get());
        ok &= fotografar(janela.get(), QDir(pasta).filePath(QLatin1String(f.arquivo)));
        janela->hide();
    }
    return ok ? 0 : 1;
}
