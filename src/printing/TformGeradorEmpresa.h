#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>

class DataBinder;
class Dataset;

// ".:: Dados da Empresa ::.": the generator's own company row (EMPRESA of gerador_dados.db3),
// used when the generator runs as a program of its own.
class TformGeradorEmpresa : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    TformGeradorEmpresa(Dataset* empresa, QWidget* parent = nullptr);

    void bntSalvarClick();

protected:
    void aoMostrar() override;
    void done(int resultado) override;

private:
    Dataset* m_empresa;
    DataBinder* m_binder;
};
