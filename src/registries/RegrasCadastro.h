#pragma once

#include "Dinheiro.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the record editors that need no window.

// The 27 state codes of the address boxes, in list order.
const QStringList& siglasEstados();

// The company-type forms ("LTDA-ME.", "LTDA", "S/A", "SA"...) in the order they are removed.
const QStringList& formasTipoEmpresa();

// The nickname derived from a name: every company-type form standing as a word of its own is
// removed, ignoring case, in the order above; blanks at both ends are trimmed.
// "BELEZA PURA LTDA-ME" gives "BELEZA PURA"; "ROSANA" keeps its letters "SA".
QString funcaoApelidoDoNome(const QString& nome);

// The photo a record keeps: scaled to 200 pixels wide and trunc(H / (W / 200)) high (at least
// one pixel), as JPEG bytes of the default quality. Empty for a null picture.
QByteArray funcaoFotoCadastro(const QImage& imagem);

// Credit limit = salary / 100 x percentage, rounded to cents; the percentage is a text in the
// Brazilian format ("30", "12,5"); nothing when it is empty or not a number.
std::optional<double> funcaoLimiteCredito(double salario, const QString& percentual);

// Sale price of a cost with a markup: cost + cost / 100 x percentage, rounded half up to cents.
// The percentage is a text in the Brazilian format ("40", "12,5"); when it is empty or not a
// number the price is the cost.
Dinheiro funcaoPrecoComMargem(Dinheiro custo, const QString& percentual);

// An amount typed the Brazilian way ("1.234,56", "-3", "0,5"); nothing when it is not one.
std::optional<Dinheiro> funcaoDinheiroDoTexto(const QString& texto);
