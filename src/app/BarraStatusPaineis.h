#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

// A status bar made of side-by-side text panels of given widths; the last panel takes
// the rest of the width.
class BarraStatusPaineis : public QStatusBar {
    Q_OBJECT
public:
    BarraStatusPaineis(const QList<int>& larguras, QWidget* parent = nullptr);

    int paineis() const { return int(m_paineis.size()); }
    QLabel* painel(int indice) const;
    QString texto(int indice) const;
    void setTexto(int indice, const QString& texto);
    int largura(int indice) const;
    void setLargura(int indice, int largura);
    // Room a panel's frame takes on each side of its text.
    int bordaEntrePaineis() const;

private:
    QList<QLabel*> m_paineis;
};

// Widens panel `indice` to its text: text width in the bar's font + 2 x the panel border + 20.
// Nothing happens for a single-panel bar or for the last panel (it keeps the rest of the
// width); any error is ignored.
void funcaoAjustaStatusBar(BarraStatusPaineis* barra, int indice);
