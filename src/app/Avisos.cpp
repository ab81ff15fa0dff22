/*
 * Fills the main window's status bar and notice panel. chamarBarraStatus writes the program name,
 * date, clock and the company's name into the bar panels and the window title. chamarAvisos joins
 * the birthday, receivable, payable and minimum-stock counts and the first-steps columns into one
 * select, writes each label from its column and gives the remaining columns to the first-steps
 * panel, then shows the backup age and stored-password notices. chamarMenuBotoes shows or hides
 * the button column from the configuration. Each of the three returns at once when there is no
 * main window.
 */
#include "Avisos.h"

#include "SenhaGuardada.h"

#include "Aniversariantes.h"
#include "AvisosContas.h"
#include "BarraStatusPaineis.h"
#include "CopiasBackup.h"
#include "Dinheiro.h"
#include "FuncoesData.h"
#include "FuncoesTexto.h"
#include "Globais.h"
#include "LogInicial.h"
#include "PainelPrimeirosPassos.h"
#include "Programa.h"
#include "QueryFunctions.h"
#include "SenhaGuardada.h"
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
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>

#include <stdexcept>

// 24-hour clock text such as "14:05:09".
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
    // Panels 0, 2 and 3 are sized to their new texts here; panel 1 is sized only once the company
    // has been read.
    for (int painel : {0, 2, 3})
        funcaoAjustaStatusBar(barra, painel);

    // Any failure, a missing data module or a query error, is only logged; panel 1 and the title
    // keep their texts.
    try {
        if (!formBanco)
            throw std::runtime_error("sem módulo de dados");
        // Reuses the shared qExecuta dataset, closed first since it may still hold another
        // statement.
        Dataset* empresa = formBanco->qExecuta;
        empresa->close();
        empresa->setSql(QStringLiteral("SELECT * FROM EMPRESA"));
        empresa->open();
        // No company typed in yet: the panel and the caption keep their texts. A company with no
        // trade name goes by its registered name.
        if (!empresa->isEmpty()) {
            empresa->first();
            // Trimming makes a trade name of only spaces count as empty.
            QString apelido = empresa->text(QStringLiteral("EMP_APELIDO")).trimmed();
            if (apelido.isEmpty())
                apelido = empresa->text(QStringLiteral("EMP_NOME")).trimmed();
            barra->setTexto(1, QStringLiteral("Licenciado para: ") + apelido + QLatin1Char('.'));
            funcaoAjustaStatusBar(barra, 1);
            // The title reads ".:: program :: name :: phone :: web address ::.".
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

namespace {

const QString chaveAvisos = QStringLiteral("formPrincipal_AVISOS");
const QString chaveMenuBotoes = QStringLiteral("formPrincipal_MENU_BOTOES");
// The older key still shows the button column when the new one is not "true".
const QString chaveMenuBotoesAntiga = QStringLiteral("formInicial_MENU_BOTOES");

// label + " [" + value + "]" as montarAviso gives it.
QString textoAviso(const QString& label, const QVariant& resultado, const QString& tipo)
{
    // The kind is compared case-insensitively; any kind other than "string" or "moeda" gives empty
    // text, so the label is cleared.
    const QString kind = tipo.toLower();
    if (kind == QLatin1String("string"))
        return label + QStringLiteral(" [") + SqlRunner::toText(resultado) + QLatin1Char(']');
    if (kind == QLatin1String("moeda"))
        return label + QStringLiteral(" [") + Dinheiro::deVariant(resultado).texto() + QLatin1Char(']');
    return {};
}

}  // namespace

QString montarAviso(const QString& label, const QString& sql, const QString& tipo, const QVariantMap& parametros)
{
    // The connection is fetched without being opened, so it must already be open; only the
    // RESULTADO column of the first row is used, and no row gives empty text.
    QSqlQuery consulta = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco, false), sql, parametros);
    SqlRunner::exec(consulta);
    if (!consulta.next())
        return {};
    return textoAviso(label, consulta.value(QStringLiteral("RESULTADO")), tipo);
}

void chamarAvisos()
{
    TformInicial* janela = formInicial;
    if (!janela)
        return;
    bool passosLidos = false;
    try {
        LogInicial::adicionar(QStringLiteral("vamos chamar os avisos agora.!"));
        // The panel is shown only when the setting is exactly "true".
        janela->panelAvisos->setVisible(funcaoPegaConfig(chaveAvisos) == QLatin1String("true"));

        const QDate hoje = QDate::currentDate();
        const Aniversariantes::Filtro aniversarioHoje = Aniversariantes::filtro(Aniversariantes::Periodo::Hoje, hoje);
        const Aniversariantes::Filtro aniversarioMes = Aniversariantes::filtro(Aniversariantes::Periodo::Mes, hoje);
        // The reports these counters open read the same conditions.
        const LadoConta& receber = LadosConta::receber();
        const LadoConta& pagar = LadosConta::pagar();
        const AvisosContas::Filtro receberHoje = AvisosContas::filtro(receber, AvisosContas::Periodo::Hoje, hoje);
        const AvisosContas::Filtro receberMes = AvisosContas::filtro(receber, AvisosContas::Periodo::Mes, hoje);
        const AvisosContas::Filtro pagarHoje = AvisosContas::filtro(pagar, AvisosContas::Periodo::Hoje, hoje);
        const AvisosContas::Filtro pagarMes = AvisosContas::filtro(pagar, AvisosContas::Periodo::Mes, hoje);

        // The minimum-stock count has no parameters and takes the empty default map.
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
            {janela->lbContasReceberHoje, "Contas a Receber Hoje", AvisosContas::sqlSoma(receber, receberHoje), "moeda",
             receberHoje.parametros},
            {janela->lbContasReceberMes, "Contas a Receber Neste Mês", AvisosContas::sqlSoma(receber, receberMes), "moeda",
             receberMes.parametros},
            {janela->lbContasPagarHoje, "Contas a Pagar Hoje", AvisosContas::sqlSoma(pagar, pagarHoje), "moeda",
             pagarHoje.parametros},
            {janela->lbContasPagarMes, "Contas a Pagar Neste Mês", AvisosContas::sqlSoma(pagar, pagarMes), "moeda",
             pagarMes.parametros},
            {janela->lbEstoqueMinimo, "Produtos no Estoque Mínimo", TformEstoqueMinimo::sqlContagem(), "string"},
        };
        // Every counter and the first steps in one statement, one answer from the server: each
        // count is a sub-select of its own, its parameters renamed apart ("mes" of the first is
        // "a0_mes").
        QStringList colunas;
        // All renamed parameters of all counters are gathered into this one map for the single
        // statement.
        QVariantMap parametros;
        for (const auto& aviso : avisos) {
            // colunas holds one entry per counter so far, so its size is the counter's index: the
            // third counter's ":inicio" becomes ":a2_inicio".
            const QString prefixo = QStringLiteral("a%1_").arg(colunas.size());
            QString sql = aviso.sql;
            for (auto it = aviso.parametros.cbegin(); it != aviso.parametros.cend(); ++it) {
                // The word boundary keeps ":mes" from matching the start of a longer name such as
                // ":mesFim", and the escape keeps any regex characters in the key literal.
                sql.replace(QRegularExpression(QLatin1Char(':') + QRegularExpression::escape(it.key()) + QStringLiteral("\\b")),
                            QLatin1Char(':') + prefixo + it.key());
                parametros.insert(prefixo + it.key(), it.value());
            }
            // The parentheses make each count a scalar sub-select inside the one select list.
            colunas << QLatin1Char('(') + sql + QLatin1Char(')');
        }
        // The first-steps columns come after the seven counters; the reading below relies on this
        // order.
        colunas << PainelPrimeirosPassos::colunas();
        QSqlQuery consulta = SqlRunner::prepare(
            QSqlDatabase::database(ConnectionNames::Banco, false),
            QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM RDB$DATABASE"), parametros);
        SqlRunner::exec(consulta);
        // With no row every label is cleared and the first-steps list stays empty.
        const bool linha = consulta.next();
        int coluna = 0;
        for (const auto& aviso : avisos) {
            // Columns are read by position, so the avisos array order must match the order they
            // were joined.
            aviso.rotulo->setText(linha ? textoAviso(QString::fromUtf8(aviso.texto), consulta.value(coluna), QLatin1String(aviso.tipo))
                                        : QString());
            ++coluna;
        }
        QVariantList passos;
        // Every column left after the counters belongs to the first steps.
        for (; linha && coluna < colunas.size(); ++coluna)
            passos << consulta.value(coluna);
        const PainelPrimeirosPassos::Situacao situacao = PainelPrimeirosPassos::situacao(passos);
        janela->painelPrimeirosPassos->atualizar(situacao);
        // The no-password notice shows while the password step is not done.
        janela->lbSemSenha->setVisible(!situacao.feito[PainelPrimeirosPassos::Senha]);
        // Set only when everything above succeeded; otherwise the fallback below runs.
        passosLidos = true;
    } catch (...) {
        // The counters keep their last texts.
    }
    try {
        // When the joined select failed, the panel's own atualizar() reads the steps itself and
        // the notice follows its result.
        if (!passosLidos)
            janela->lbSemSenha->setVisible(!janela->painelPrimeirosPassos->atualizar().feito[PainelPrimeirosPassos::Senha]);
    } catch (...) {
        // The steps keep their last state.
    }
    bool atrasada = false;
    // The age of the newest verified backup across both folders; atrasada comes back true when it
    // is late and turns the text red.
    janela->lbUltimaCopia->setText(CopiasBackup::textoIdade(
        CopiasBackup::ultimaVerificada(CopiasBackup::listar(CopiasBackup::pastaAutomatica(), CopiasBackup::pastaExtra())),
        QDateTime::currentDateTime(), &atrasada));
    janela->lbUltimaCopia->setStyleSheet(atrasada ? QStringLiteral("color: red;") : QString());
    const QString copiaExtra = CopiasBackup::avisoCopiaExtra(CopiasBackup::pastaAutomatica(), CopiasBackup::pastaExtra());
    janela->lbCopiaExtra->setText(copiaExtra);
    janela->lbCopiaExtra->setVisible(!copiaExtra.isEmpty());
    // The stored-password warning applies only to a non-embedded configuration; otherwise the
    // label is emptied and hidden.
    const QString senhaNoArquivo =
        formBanco && !formBanco->configuracao().isEmbedded() ? SenhaGuardada::avisoPainel(formBanco->configuracao().chaveSenha) : QString();
    janela->lbSenhaNoArquivo->setText(senhaNoArquivo);
    janela->lbSenhaNoArquivo->setVisible(!senhaNoArquivo.isEmpty());
    // The backup lines vary in length: the panel grows with them instead of cutting them.
    const QSize medida = janela->panelAvisos->sizeHint();
    // The panel never shrinks below 290 by 135 pixels.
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
        // The new key set to "true" shows the column; otherwise it is hidden unless the older key
        // is "true".
        if (funcaoPegaConfig(chaveMenuBotoes) == QLatin1String("true")) {
            botoes->setVisible(true);
        } else {
            botoes->setVisible(false);
            if (funcaoPegaConfig(chaveMenuBotoesAntiga) == QLatin1String("true"))
                botoes->setVisible(true);
        }
    } catch (...) {
        // The column keeps its last state.
    }
}

// The three configuration keys read in this file, new ones first.
QStringList chavesAvisos()
{
    return {chaveAvisos, chaveMenuBotoes, chaveMenuBotoesAntiga};
}
