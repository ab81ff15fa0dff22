#include "RotacaoBackups.h"

#include "ManifestoBackup.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace RotacaoBackups {

namespace {

// The newest copy of each of the first `quantas` periods (from newest) among `restantes`; what
// is chosen leaves `restantes`.
QList<Copia> porPeriodo(QList<Copia>& restantes, int quantas, qint64 (*periodo)(const QDate&))
{
    QList<Copia> escolhidas;
    QList<Copia> resto;
    QSet<qint64> vistos;
    for (const Copia& c : std::as_const(restantes)) {
        const qint64 p = periodo(c.dia);
        if (vistos.contains(p))
            continue;  // an older copy of a period already kept: surplus
        if (vistos.size() < quantas) {
            vistos.insert(p);
            escolhidas << c;
        } else {
            resto << c;
        }
    }
    restantes = resto;
    return escolhidas;
}

qint64 dia(const QDate& d)
{
    return d.toJulianDay();
}

qint64 semana(const QDate& d)
{
    int ano = 0;
    const int numero = d.weekNumber(&ano);
    return qint64(ano) * 100 + numero;
}

qint64 mes(const QDate& d)
{
    return qint64(d.year()) * 100 + d.month();
}

}  // namespace

QList<Copia> excedentes(QList<Copia> copias)
{
    QList<Copia> provadas;
    for (const Copia& c : std::as_const(copias)) {
        if (c.verificada && c.dia.isValid())
            provadas << c;
    }
    std::stable_sort(provadas.begin(), provadas.end(), [](const Copia& a, const Copia& b) { return a.dia > b.dia; });
    QList<Copia> restantes = provadas;
    QSet<QString> mantidas;
    for (const auto& [quantas, periodo] : {std::pair{Diarias, &dia}, std::pair{Semanais, &semana}, std::pair{Mensais, &mes}}) {
        for (const Copia& c : porPeriodo(restantes, quantas, periodo))
            mantidas.insert(c.arquivo);
    }
    QList<Copia> sobra;
    for (const Copia& c : std::as_const(provadas)) {
        if (!mantidas.contains(c.arquivo))
            sobra << c;
    }
    return sobra;
}

QList<Copia> copiasEm(const QString& pasta)
{
    static const QRegularExpression nome(QStringLiteral("_backup_(\\d{4})_(\\d{2})_(\\d{2})\\.fbk$"));
    QList<Copia> copias;
    QDirIterator it(pasta, {QStringLiteral("*.fbk")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (!m.hasMatch())
            continue;
        copias << Copia{arquivo, QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                        QFileInfo::exists(arquivo + ManifestoBackup::sufixoAoLado())};
    }
    return copias;
}

QStringList rodar(const QString& pasta)
{
    QStringList removidos;
    for (const Copia& c : excedentes(copiasEm(pasta))) {
        if (QFile::remove(c.arquivo)) {
            QFile::remove(c.arquivo + ManifestoBackup::sufixoAoLado());
            removidos << c.arquivo;
        }
    }
    return removidos;
}

}  // namespace RotacaoBackups
