#pragma once

class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QString;
class QWidget;

// A date box "dd/MM/yyyy" named `nome`, with its calendar.
QDateEdit* caixaData(const QString& nome, QWidget* pai);

// The boxes of a period: `datainicial` ("Data inicial") and `datafinal` ("Data final").
struct ParDatas {
    QDateEdit* inicial = nullptr;
    QDateEdit* final = nullptr;
};
ParDatas parDatas(QWidget* pai);

// The period of a filter: a group titled `titulo` holding the boxes `datainicial` ("Data
// inicial") and `datafinal` ("Data final") in a row; callers add their buttons to `linha`.
struct FaixaDatas {
    QGroupBox* grupo = nullptr;
    QHBoxLayout* linha = nullptr;
    QDateEdit* inicial = nullptr;
    QDateEdit* final = nullptr;
};
FaixaDatas faixaDatas(const QString& titulo, QWidget* pai);
