#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class DataBinder;
class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a record editor knows of its table (columns by their SQL names; empty when the table
// has no such column).
struct TabelaCadastro {
    QString tabela;          // "CLIENTES"
    QString campoCodigo;     // key assigned by the database on the first post
    QString campoNome;       // required name
    QString campoApelido;    // nickname / trade name
    QString campoDocumento;  // CPF/CNPJ, stored as digits only
    QString campoCadastro;   // date of registration
    QString campoAlteracao;  // date of the last change
};

// The texts an editor's save flow shows.
struct TextosCadastro {
    QString nomeObrigatorio;  // warning when the name is empty
    QString erroIncluirNovo;  // sentence of the error box when the next row cannot be started
};

// The record-editor pattern: a modal window of data-aware boxes over one row of a shared
// dataset that the opener has put into insert or edit state. It brings
// - the data-aware boxes (DataBinder), upper/lower case boxes, the input colours and Enter;
// - defaults on entry (a box entered empty receives a value, usually from the settings table);
// - the document box: digits while editing, CPF/CNPJ check and formatting when leaving, the
//   "CPF"/"CNPJ"/"DUPLICADO." label and the duplicate check at save (AceitarDuplicidadeDocFin);
// - the nickname derived from the name and the "same name" box;
// - the photo stored as a 200-pixel-wide JPEG;
// - Salvar, Salvar e Novo, Cancelar, Esc and closing (`fechar`; closing without it cancels
//   the pending row).
// Concrete editors build their controls, link them with the helpers below and fill in the hooks.
class EditorCadastro : public QDialog {
    Q_OBJECT
public:
    ~EditorCadastro() override;

    // Set when the window closes through a save or Esc; while false, closing cancels the row.
    bool fechar() const { return m_fechar; }
    Dataset* dataset() const { return m_dataset; }
    // "Salvar Cadastro e Cadastrar Novo [F6]" (hidden unless the opener shows it).
    void mostrarSalvarNovo(bool visivel);

    // The actions of the buttons and keys. Errors never escape.
    void salvar();
    void salvarENovo();
    void cancelar();
    void escape();

    // True when the row's document is stored by another row (errors count as not found);
    // throws DatabaseError when the query fails.
    bool documentoDuplicado() const;

protected:
    EditorCadastro(Dataset* dataset, const TabelaCadastro& tabela, const TextosCadastro& textos,
                   QWidget* parent = nullptr);

    const TabelaCadastro& tabela() const { return m_tabela; }
    DataBinder* binder() const { return m_binder; }

    // --- controls ------------------------------------------------------------------------
    enum class Caixa { Maiusculas, Minusculas, Livre };
    // A line edit named `nome` bound to `campo`.
    QLineEdit* caixaTexto(const QString& nome, const QString& campo, Caixa caixa = Caixa::Maiusculas);
    // A combo named `nome` bound to `campo`; an editable one turns typing to upper case.
    QComboBox* lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel);
    // The bottom buttons, created hidden-aware: bntCancelarEdicao, bntSalvarCadastro, bntSalvarNovo.
    QPushButton* bntCancelarEdicao = nullptr;
    QPushButton* bntSalvarCadastro = nullptr;
    QPushButton* bntSalvarNovo = nullptr;
    QWidget* barraDeBotoes(bool salvarNovoVisivel);

    // --- behaviours ----------------------------------------------------------------------
    // When `caixa` gets the focus while it shows nothing, `preencher` runs (errors ignored)
    // and a line edit gets its whole text selected.
    void padraoAoEntrar(QWidget* caixa, std::function<void()> preencher);
    // The same, storing the value of settings key `chave` (funcaoPegaConfig) as text.
    void padraoDaConfig(QWidget* caixa, const QString& campo, const QString& chave);

    // The document box and its label (null for none). Entering leaves the digits; leaving
    // checks and formats a CPF or CNPJ, and with `marcarDuplicado` shows "DUPLICADO." when
    // another row holds the document.
    void ligarDocumento(QLineEdit* caixa, QLabel* rotulo, bool marcarDuplicado);
    // Leaving the document box (also run once when shown).
    void saidaDocumento();

    // The name box warns about a new row with an existing name; the nickname box entered
    // empty takes the name without company-type forms; `mesmoNome` (remembered in settings
    // key `chaveMesmoNome`) keeps the nickname equal to the name.
    void ligarApelido(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome);
    bool mesmoNomeMarcado() const;

    // A click on `foto` or `rotulo` chooses a picture file; it is stored in `campo` as a JPEG
    // 200 pixels wide and shown scaled into `foto`.
    void ligarFoto(QLabel* foto, QLabel* rotulo, const QString& campo);

    // Puts `controle` back into focus (after a refused exit).
    void devolverFoco(QWidget* controle, bool selecionarTudo = false);

    // --- hooks of the save flow (run inside Acao; throw SilentAbort to stop) --------------
    // Checks before posting; default: the name is required.
    virtual void validar();
    // Default: the document becomes digits only, then the duplicate check.
    virtual void prepararGravacao();
    // Just before the post of Salvar e Novo.
    virtual void antesDeGravarENovo() {}
    // After a successful post (notification).
    virtual void aoGravar() = 0;
    // Starts the next row of Salvar e Novo (insert and its defaults).
    virtual void iniciarNovoRegistro() = 0;
    // The Cancelar button; default: closes (closing cancels the row).
    virtual void aoCancelar();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    QLineEdit* m_caixaNome = nullptr;

private:
    void verificarDuplicidade();
    void gravar(const QString& fraseErro);
    void cancelarPendente();
    void entradaDocumento();
    void saidaNome();
    void entradaApelido();
    void mesmoNomeClicado();
    void escolherFoto();

    QPointer<Dataset> m_dataset;
    TabelaCadastro m_tabela;
    TextosCadastro m_textos;
    DataBinder* m_binder = nullptr;
    bool m_fechar = false;
    bool m_mostrado = false;

    QLineEdit* m_caixaDocumento = nullptr;
    QLabel* m_rotuloDocumento = nullptr;
    bool m_marcarDuplicado = false;
    QLineEdit* m_caixaApelido = nullptr;
    QCheckBox* m_mesmoNome = nullptr;
    QString m_chaveMesmoNome;
    QLabel* m_foto = nullptr;
    QString m_campoFoto;
};
