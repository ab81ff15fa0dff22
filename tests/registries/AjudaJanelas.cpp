/*
 * Helpers for the registry window tests: they pick list items, run SQL on the test database and
 * read integer keys back from queries and datasets. conferirPesquisa chains these: it chooses a
 * field, enters a date or text, clicks search, and checks the window's dataset against a direct
 * query using the same condition. prepararLinha reopens a dataset before handing it to a new-row
 * or edit callback, and teclaEm sends keys to whatever holds focus.
 */
#include "AjudaJanelas.h"

#include "Dataset.h"
#include "QueryFunctions.h"

#include "MessageCatcher.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace AjudaJanelas {

void escolher(QComboBox* lista, const QString& texto)
{
    // findText matches exactly by default, so a missing item aborts the run rather than leaving
    // the old choice.
    const int indice = lista->findText(texto);
    if (indice < 0)
        qFatal("item %s not found in %s", qPrintable(texto), qPrintable(lista->objectName()));
    lista->setCurrentIndex(indice);
    // setCurrentIndex alone does not emit activated, which is what slots listening for a user
    // choice need.
    emit lista->activated(indice);
}

bool executar(const QString& sql, const QVariantMap& parametros)
{
    const bool ok = funcaoExecutaQuery(sql, parametros);
    if (!ok)
        qWarning("failed: %s", qPrintable(sql));
    return ok;
}

QString valor(const QString& sql, const QVariantMap& parametros)
{
    return funcaoValorQuery(sql, parametros);
}

bool inserir(const QString& tabela, const QVariantMap& colunas)
{
    QStringList nomes;
    QStringList marcas;
    // Each key is both a column name and a :key placeholder, bound from the same map;
    // {"nome":"A","idade":3} gives "INSERT INTO t (idade,nome) VALUES (:idade,:nome)", keys in map
    // order.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    return executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), marcas.join(u',')),
                    colunas);
}

QList<int> inteiros(const QString& sql)
{
    QList<int> lista;
    // A failing query aborts the whole run.
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    while (q.next())
        lista << q.value(0).toInt();
    return lista;
}

QList<int> inteirosDe(const Dataset& dados, const QString& campo)
{
    QList<int> lista;
    const int indice = dados.fieldIndex(campo);
    for (int linha = 0; linha < dados.recordCount(); ++linha)
        lista << dados.valueAt(linha, indice).toInt();
    return lista;
}

Dataset& dadosDaPesquisa(Dataset& compartilhado)
{
    Dataset* escondido = nullptr;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    // A visible window's dataset wins at once; failing that, the last hidden one found; failing
    // that, the shared one.
    for (QWidget* janela : janelas)
        if (auto* proprio = janela->findChild<Dataset*>(compartilhado.objectName(), Qt::FindDirectChildrenOnly)) {
            if (janela->isVisible())
                return *proprio;
            escondido = proprio;
        }
    return escondido ? *escondido : compartilhado;
}

int codigoDe(const QString& tabela, const QString& chave, const QString& coluna, const QVariant& v)
{
    return valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :v").arg(chave, tabela, coluna), {{QStringLiteral("v"), v}})
        .toInt();
}

QList<int> ordenados(QList<int> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores;
}

void conferirPesquisa(QWidget* janela, const Dataset& dados, const QString& tabela, const QString& chave,
                      const QString& campo, const QString& digitado, const QDate& data, const QString& condicao,
                      int linhas)
{
    // Created before any action so every message raised during the search is caught for the final
    // check.
    MessageCatcher mensagens;
    escolher(controle<QComboBox>(*janela, "ComboCampo"), campo);
    auto* texto = controle<QComboBox>(*janela, "TextoPesquisa");
    if (data.isValid()) {
        // A date field swaps the text box for the calendar box, which writes the date into it.
        QVERIFY(controle(*janela, "PesquisaData")->isVisible());
        QVERIFY(!texto->isVisible());
        controle<QDateEdit>(*janela, "PesquisaData")->setDate(data);
        QCOMPARE(texto->currentText(), data.toString(Qt::ISODate));
    } else {
        QVERIFY(!controle(*janela, "PesquisaData")->isVisible());
        texto->setFocus();
        digitar(texto, digitado);
    }
    controle<QPushButton>(*janela, "bntPesquisar")->click();
    // The expected keys come straight from the database with the same condition; both lists are
    // sorted, so row order does not matter.
    const QList<int> esperado = inteiros(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(chave, tabela, condicao));
    QCOMPARE(esperado.size(), linhas);
    QCOMPARE(ordenados(inteirosDe(dados, chave)), ordenados(esperado));
    // An empty result must produce exactly this one message, and any other result none.
    if (linhas == 0)
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!")});
    else
        QVERIFY(mensagens.messages.isEmpty());
}

void prepararLinha(Dataset& dados, const QString& chave, int codigo, void (*novo)(Dataset&), void (*editar)(Dataset&))
{
    // Reopening from the design SQL drops an earlier search's filter, so locate can reach any row.
    dados.close();
    dados.restoreDesignSql();
    dados.open();
    if (codigo == 0) {
        novo(dados);
        return;
    }
    // On a failed locate QVERIFY returns here, so editar is never called.
    QVERIFY(dados.locate(chave, codigo));
    editar(dados);
}

void teclaEm(QWidget* janela, int k, Qt::KeyboardModifiers m)
{
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela;
    QTest::keyClick(alvo, Qt::Key(k), m);
}

}  // namespace AjudaJanelas
