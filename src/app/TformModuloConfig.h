#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// General settings: defaults of the search windows and record editors (settings table, written
// together on confirm), this workstation's options in config-local.ini (written at once) and the
// main window's background picture. Each control of a settings-table key is named after the key.
class TformModuloConfig : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloConfig(QWidget* parent = nullptr);
    // The settings-table keys the window reads when shown, made known to the start-up.
    static QStringList chavesLidas();

    QTabWidget* PageControlPadroes;
    QCheckBox* formPrincipal_MENU_BOTOES;
    QCheckBox* formPrincipal_AVISOS;
    QCheckBox* ChecaSomBemVindo;
    QCheckBox* ChecaSomConexao;
    QCheckBox* ChecaPeguntarBackup;
    QCheckBox* ChecaAutoLogin;
    QComboBox* ed_funcionario_nome;
    QLineEdit* ed_funcionario_senha;
    QPushButton* bntTrocarImagem;
    QLabel* ImagemFundoWeb;
    QLineEdit* formClientesCadastro_GRUPO_TEXTO;
    QCheckBox* checkAceitarDuplicidadeDocFin;
    QLineEdit* formAgendaSalao_LEMBRETE_WHATSAPP;  // WhatsApp reminder template
    QLineEdit* formAniversariantes_PARABENS_WHATSAPP;  // WhatsApp birthday greeting template
    QLineEdit* edCopiaExtra;  // Backup/CaminhoAutomatico of config-local.ini, written on confirm
    QPushButton* btnEscolherCopiaExtra;
    QPushButton* bntOK;
    QPushButton* bntCancelar;

    // The settings-table controls, in the order confirm writes them.
    QList<QWidget*> controlesDeChave() const { return m_chaves; }

    void bntOKClick();
    void bntTrocarImagemClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* criarPrincipais();
    QWidget* criarPesquisas();
    QWidget* criarCadastros();
    QGroupBox* criarCopiaExtra(QWidget* aba);
    void carregar();
    void mostrarLogo();
    void validarValores();
    void gravarTabela();
    void autoLoginMarcado(bool marcado);
    void funcionarioMudou(const QString& nome);
    void senhaDigitada();
    void grupoMudou(const QString& texto);

    QList<QWidget*> m_chaves;
    bool m_carregando = false;
};
