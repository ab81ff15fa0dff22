#pragma once

#include <QDialog>

class QListWidget;

// A plain list of the employees to pick one from, standing in for the employee search in
// selection mode. On confirmation the shared dataset qFuncionarios stays on the chosen employee
// and ItemSelecionado is 1.
class TformSelecionarFuncionario : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int ModoPesquisa MEMBER ModoPesquisa)
    Q_PROPERTY(int ItemSelecionado MEMBER ItemSelecionado)
public:
    explicit TformSelecionarFuncionario(QWidget* parent = nullptr);

    int ModoPesquisa = 1;
    int ItemSelecionado = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carregar();
    void confirmar();

    QListWidget* m_lista;
};
