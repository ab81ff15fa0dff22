#include "Avisos.h"

#include "Aniversariantes.h"
#include "BarraStatusPaineis.h"
#include "CopiasBackup.h"
#include "FuncoesData.h"
#include "FuncoesMoeda.h"
#include "FuncoesTexto.h"
#include "Globais.h"
#include "LogInicial.h"
#include "PainelPrimeirosPassos.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformEstoqueMinimo.h"
#include "TformInicial.h"
#include "funcaoConfiguracoes.h"

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>

#include <stdexcept>

QString textoRelogio()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

void chamarBarraStatus()
{
    TformInicial* janela = formInicial;
    if (!janela)
        return;
    BarraStatusPaineis* barra = janela->BarraStatus;
    LogInicial::adicionar(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"));
    barra->setTexto(0, Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe());
    barra->setTexto(2, funcaoDataExtenso(QDate::currentDate()));
    barra->setTexto(3, textoRelogio());
    for (int painel : {0, 2, 3})
        funcaoAjustaStatusBar(barra, painel);

    try {
        if (!formBanco)
            throw std::runtime_error("sem módulo de dados");
        Dataset* empresa = formBanco->qExecuta;
        empresa->close();
        empresa->setSql(QStringLiteral("SELECT * FROM EMPRESA"));
        empresa->open();
        // No company typed in yet: the panel and the caption keep their texts. A company with no
        // trade name goes by its registered name.
        if (!empresa->isEmpty()) {
            empresa->first();
            QString apelido = empresa->text(QStringLiteral("EMP_APELIDO")).trimmed();
            if (apelido.isEmpty())
                apelido = empresa->text(QStringLiteral("EMP_NOME")).trimmed();
            barra->setTexto(1, QStringLiteral("Licenciado para: ") + apelido + QLatin1Char('.'));
            funcaoAjustaStatusBar(barra, 1);
            janela->setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: ") + apelido
                                   + QStringLiteral(" :: ")
                                   + funcaoFormatarTelefone(empresa->text(QStringLiteral("EMP_TELEFONE")))
                                   + QStringLiteral(" :: ") + Programa::enderecoWeb() + QStringLiteral(" ::."));
        }
    } catch (...) {
        LogInicial::adicionar(QStringLiteral("# OU UM ERRO AO TENTAR MUDAR STATUS!!).!"));
    }
    LogInicial::adicionar(QStringLiteral("# PRONTO! STATUS MUDADO!).!"));
}

QString montarAviso(const QString& label, const QString& sql, const QString& tipo, const QVariantMap& parametros)
{
    QSqlQuery consulta = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco, false), sql, parametros);
    SqlRunner::exec(consulta);
    if (!consulta.next())
        return {};
    const QVariant resultado = consulta.value(QStringLiteral("RESULTADO"));
    const QString kind = tipo.toLower();
    if (kind == QLatin1String("string"))
        return label + QStringLiteral(" [") + SqlRunner::toText(resultado) + QLatin1Char(']');
    if (kind == QLatin1String("moeda"))
        return label + QStringLiteral(" [") + funcaoMoeda(resultado.isNull() ? 0.0 : resultado.toDouble())
            + QLatin1Char(']');
    return {};
}

void chamarAvisos()
{
    TformInicial* janela = formInicial;
    if (!janela)
        return;
    try {
        LogInicial::adicionar(QStringLiteral("vamos chamar os avisos agora.!"));
        janela->panelAvisos->setVisible(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")) == QLatin1String("true"));

        const QDate hoje = QDate::currentDate();
        const Aniversariantes::Filtro aniversarioHoje = Aniversariantes::filtro(Aniversariantes::Periodo::Hoje, hoje);
        const Aniversariantes::Filtro aniversarioMes = Aniversariantes::filtro(Aniversariantes::Periodo::Mes, hoje);
        const QString anoMes = hoje.toString(QStringLiteral("yyyy-MM-"));
        const QString noMes = QStringLiteral("LIKE '%") + anoMes + QStringLiteral("%'");

        const struct {
            QLabel* rotulo;
            const char* texto;
            QString sql;
            const char* tipo;
            QVariantMap parametros = {};
        } avisos[] = {
            {janela->lbClientesAniversarioHoje, "Clientes Fazendo Aniversário Hoje",
             Aniversariantes::sqlContagem(aniversarioHoje), "string", aniversarioHoje.parametros},
            {janela->lbClientesAniversarioMes, "Clientes Fazendo Aniversário no Mês",
             Aniversariantes::sqlContagem(aniversarioMes), "string", aniversarioMes.parametros},
            {janela->lbContasReceberHoje, "Contas a Receber Hoje",
             QStringLiteral("SELECT SUM(REC_VR_TOTAL) AS RESULTADO FROM RECEBER WHERE (REC_VR_RECEBIDO < REC_VR_TOTAL "
                            "OR REC_VR_RECEBIDO IS NULL) AND REC_DT_VENCIMENTO = CURRENT_DATE"),
             "moeda"},
            {janela->lbContasReceberMes, "Contas a Receber Neste Mês",
             QStringLiteral("SELECT SUM(REC_VR_TOTAL) AS RESULTADO FROM RECEBER WHERE (REC_VR_RECEBIDO < REC_VR_TOTAL "
                            "OR REC_VR_RECEBIDO IS NULL) AND REC_DT_VENCIMENTO ") + noMes,
             "moeda"},
            {janela->lbContasPagarHoje, "Contas a Pagar Hoje",
             QStringLiteral("SELECT SUM(PAG_VR_TOTAL) AS RESULTADO FROM PAGAR WHERE (PAG_VR_PAGO < PAG_VR_TOTAL "
                            "OR PAG_VR_PAGO IS NULL) AND PAG_DT_VENCIMENTO = CURRENT_DATE"),
             "moeda"},
            {janela->lbContasPagarMes, "Contas a Pagar Neste Mês",
             QStringLiteral("SELECT SUM(PAG_VR_TOTAL) AS RESULTADO FROM PAGAR WHERE (PAG_VR_PAGO < PAG_VR_TOTAL "
                            "OR PAG_VR_PAGO IS NULL) AND PAG_DT_VENCIMENTO ") + noMes,
             "moeda"},
            {janela->lbEstoqueMinimo, "Produtos no Estoque Mínimo", TformEstoqueMinimo::sqlContagem(), "string"},
        };
        for (const auto& aviso : avisos)
            aviso.rotulo->setText(
                montarAviso(QString::fromUtf8(aviso.texto), aviso.sql, QLatin1String(aviso.tipo), aviso.parametros));
    } catch (...) {
        // The counters keep their last texts.
    }
    try {
        janela->painelPrimeirosPassos->atualizar();
    } catch (...) {
        // The steps keep their last state.
    }
    bool atrasada = false;
    janela->lbUltimaCopia->setText(CopiasBackup::textoIdade(
        CopiasBackup::ultimaVerificada(CopiasBackup::listar(CopiasBackup::pastaAutomatica(), CopiasBackup::pastaExtra())),
        QDateTime::currentDateTime(), &atrasada));
    janela->lbUltimaCopia->setStyleSheet(atrasada ? QStringLiteral("color: red;") : QString());
    const QString copiaExtra = CopiasBackup::avisoCopiaExtra(CopiasBackup::pastaAutomatica(), CopiasBackup::pastaExtra());
    janela->lbCopiaExtra->setText(copiaExtra);
    janela->lbCopiaExtra->setVisible(!copiaExtra.isEmpty());
    // The backup lines vary in length: the panel grows with them instead of cutting them.
    const QSize medida = janela->panelAvisos->sizeHint();
    janela->panelAvisos->resize(qMax(290, medida.width()), qMax(135, medida.height()));
}

void chamarMenuBotoes()
{
    TformInicial* janela = formInicial;
    if (!janela)
        return;
    try {
        LogInicial::adicionar(QStringLiteral("# Vende se é para mostrar ou não os botões :).!"));
        QGroupBox* botoes = janela->formPrincipal_MENU_BOTOES;
        if (funcaoPegaConfig(QStringLiteral("formPrincipal_MENU_BOTOES")) == QLatin1String("true")) {
            botoes->setVisible(true);
        } else {
            botoes->setVisible(false);
            if (funcaoPegaConfig(QStringLiteral("formInicial_MENU_BOTOES")) == QLatin1String("true"))
                botoes->setVisible(true);
        }
    } catch (...) {
        // The column keeps its last state.
    }
}
