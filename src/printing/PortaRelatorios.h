#pragma once

#include <QWidget>

#include <initializer_list>
#include <utility>

class Dataset;
class Relatorio;
class TformBanco;
class TformBancoExclusivo;

// An invisible window holding the report component `FastProjeto` and the datasets it offers
// by name from the data modules.
class PortaRelatorios : public QWidget {
    Q_OBJECT
public:
    Relatorio* FastProjeto;

protected:
    PortaRelatorios(const QString& nome, const QString& titulo, QWidget* parent);

    void oferecer(std::initializer_list<std::pair<const char*, Dataset* TformBanco::*>> datasets);
    void oferecer(std::initializer_list<std::pair<const char*, Dataset* TformBancoExclusivo::*>> datasets);
};
