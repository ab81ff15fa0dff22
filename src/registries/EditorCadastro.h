#pragma once

#include "CaixasCadastro.h"
#include "DocumentoCadastro.h"
#include "EntradasPadrao.h"
#include "FormularioCadastro.h"
#include "FotoCadastro.h"
#include "LinhaCadastro.h"
#include "NomeCadastro.h"
#include "ObrigatoriosCadastro.h"
#include "PrimeiraExibicao.h"
#include "TabelaCadastro.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DataBinder;
class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The record-editor pattern: a modal window of data-aware boxes over one row of a shared
// dataset that the opener has put into insert or edit state. It brings
// - data-aware boxes (DataBinder) in upper or lower case, the input colours and Enter;
// - defaults on entry (a box entered while its column is empty receives a value);
// - the document box: digits while editing, CPF/CNPJ check and formatting when leaving, the
//   "CPF"/"CNPJ"/"DUPLICADO." label and the duplicate check at save (AceitarDuplicidadeDocFin);
// - the name exit, the nickname derived from the name and the "same name" box;
// - the photo stored as a 200-pixel-wide JPEG;
// - required boxes: a save with empty ones names them all in one warning, marks them and puts
//   the focus on the first;
// - Salvar, Salvar e Novo, Cancelar, Esc (F5, F6) and closing: closing without a save cancels
//   the pending row, asking first only when something was typed.
// The window, its keys and the save flow are this class; the rest are components it composes
// (the form grid, the bound boxes, defaults on entry, the document, the name, the photo, the
// required boxes), reached through the helpers below. A concrete editor builds its controls
// with them, links the behaviours it has, calls concluirMontagem() at the end of its
// constructor and fills in the hooks.
class EditorCadastro : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    ~EditorCadastro() override;

    // Set when the window closes through a save; while false, closing cancels the row.
    bool fechar() const { return m_fechar; }
    Dataset* dataset() const { return m_linha.dataset(); }
    // "Salvar Cadastro e Cadastrar Novo [F6]" is hidden unless the opener shows it.
    void mostrarSalvarNovo(bool visivel);

    // The actions of the buttons and keys. Errors never escape.
    void salvar();
    void salvarENovo();
    void cancelar();
    void escape();
    // Every close ends here: without `fechar` the pending row is cancelled; when something was
    // typed, only after "Tem certeza que deseja cancelar?..." is answered Yes.
    void reject() override;

    // When `campo` is empty, stores the code that settings key `chave` holds (a default group or
    // supplier); anything that is not a number, or an error, leaves it empty.
    static void codigoPadrao(Dataset& dataset, const QString& campo, const QString& chave);

    // Writes the current date (and time, for a timestamp column) into `campo`.
    static void gravarAgora(Dataset& dataset, const QString& campo);
    // The opener's first step for a new row: appended, dated now in both columns.
    static void incluirDatado(Dataset& dataset, const QString& campoCadastro, const QString& campoAlteracao);
    // The opener's first step for an existing row: edit state, the change dated now.
    static void editarDatado(Dataset& dataset, const QString& campoAlteracao);

protected:
    EditorCadastro(Dataset* dataset, const TabelaCadastro& tabela, const TextosCadastro& textos,
                   QWidget* parent = nullptr);

    const TabelaCadastro& tabela() const { return m_linha.tabela(); }
    DataBinder* binder() const { return m_binder; }

    // --- controls ------------------------------------------------------------------------
    using Caixa = CaixasCadastro::Caixa;
    using Formulario = FormularioCadastro;
    // A line edit named `nome` bound to `campo`.
    QLineEdit* caixaTexto(const QString& nome, const QString& campo, Caixa caixa = Caixa::Maiusculas);
    // A combo named `nome` bound to `campo`; typing into an editable one turns to upper case.
    QComboBox* lista(const QString& nome, const QString& campo, const QStringList& itens, bool editavel);
    // A memo bound to `campo`, at most `limite` characters (0: no limit); Enter moves to the next control.
    QPlainTextEdit* memo(const QString& nome, const QString& campo, int limite);
    // The address boxes ed_logadouro ... ed_pais bound to prefixo + "LOGADOURO" ... "PAIS",
    // with the defaults on entry of settings prefixoConfig + "_BAIRRO", "_CEP", "_CIDADE",
    // "_ESTADO" and "_PAIS" (the country "BRASIL" when its setting cannot be stored).
    struct CaixasEndereco {
        QLineEdit* logadouro;
        QLineEdit* numero;
        QLineEdit* complemento;
        QLineEdit* bairro;
        QLineEdit* cep;
        QLineEdit* cidade;
        QComboBox* estado;
        QLineEdit* pais;
    };
    CaixasEndereco caixasEndereco(const QString& prefixo, const QString& prefixoConfig);
    // The read-only key box ed_codigo ("Código") on `f`; a click still selects its text.
    QLineEdit* caixaCodigo(Formulario& f);
    // The row's two read-only dates, ed_dt_cadastro and ed_dt_alteracao, on `f`.
    void datasDoRegistro(Formulario& f, const QString& campoCadastro, const QString& rotuloCadastro);
    // The observations memo (no length limit) on a row of its own, `largura` columns wide.
    QPlainTextEdit* observacoes(Formulario& f, const QString& campo, int largura);
    // The list icon named `nome` beside a lookup box on `f`; a click runs `acao`.
    QLabel* iconeDeLista(Formulario& f, const QString& nome, const QString& dica, std::function<void()> acao);
    // The bottom bar: "Cancelar" (skipped by Tab), "Salvar Cadastro [F5]" and the hidden
    // "Salvar Cadastro e Cadastrar Novo [F6]".
    QWidget* barraDeBotoes();
    QPushButton* bntCancelarEdicao = nullptr;
    QPushButton* bntSalvarCadastro = nullptr;
    QPushButton* bntSalvarNovo = nullptr;

    // The usual frame: one tab "Principal" holding `principal`, the bottom bar with "Salvar
    // Cadastro e Cadastrar Novo [F6]" shown.
    void montarJanela(const QString& nomeObjeto, const QString& legenda, QWidget* principal);
    // Captions of the save buttons for editors that name no keys on them.
    void setLegendasBotoes(const QString& salvar, const QString& salvarENovo);
    // Colours, Enter and the window keys (Esc, F5, F6); call at the end of the derived constructor.
    void concluirMontagem();
    // A window key, seen before the focused control.
    void adicionarTecla(int tecla, std::function<void()> acao);

    // --- behaviours ----------------------------------------------------------------------
    // When `caixa` gets the focus while `campo` is empty, `preencher` runs (errors ignored)
    // and a line edit gets its whole text selected.
    void padraoAoEntrar(QWidget* caixa, const QString& campo, std::function<void()> preencher);
    // The same, storing the value of settings key `chave` as the column's text.
    void padraoDaConfig(QWidget* caixa, const QString& campo, const QString& chave);
    // The column's money value in cents (0 when empty).
    Dinheiro dinheiro(const QString& campo) const;
    void gravarDinheiro(const QString& campo, Dinheiro valor);
    // Stores a text into a column of any kind (money and dates in the Brazilian format); the
    // row goes into edit state when needed. Throws DatabaseError when the text does not fit.
    void gravarTexto(const QString& campo, const QString& texto);
    void gravarValor(const QString& campo, const QVariant& valor);

    // The document box and its label. Entering leaves the digits; leaving checks and formats a
    // CPF or CNPJ; with `controlarDuplicidade` the label shows "DUPLICADO." when another row
    // holds the document, and both saves refuse it (hidden button btnVerificarDuplicidade)
    // unless the local settings accept duplicates.
    // RegraDocumento::SoCpf: a masked CPF box; only eleven digits are checked, nothing is
    // formatted or labelled.
    using RegraDocumento = DocumentoCadastro::Regra;
    void ligarDocumento(QLineEdit* caixa, QLabel* rotulo, bool controlarDuplicidade,
                        RegraDocumento regra = RegraDocumento::CpfOuCnpj);

    // The name box (required; leaving it warns about a new row with an existing name), the
    // nickname box (entered empty, it takes the name without company-type forms) and the
    // "same name" box remembered in settings key `chaveMesmoNome` (null when none).
    void ligarNome(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome);
    bool mesmoNomeMarcado() const;

    // A click on `foto` or `rotulo` chooses a picture file; it is stored in `campo` as a JPEG
    // 200 pixels wide and shown scaled into `foto`.
    void ligarFoto(QLabel* foto, QLabel* rotulo, const QString& campo,
                   const QString& filtro = QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png *.gif);;Todos os arquivos (*.*)"));

    // A click on `controle` (a picture or a label) runs `acao` inside Acao.
    void aoClicar(QWidget* controle, std::function<void()> acao);

    // Ends the window as a save does (nothing pending is cancelled).
    void fecharJanela();
    // Puts the focus back into `controle` (after a refused exit or save).
    void devolverFoco(QWidget* controle, bool selecionarTudo = false);
    // Warning box titled "Mensagem".
    void aviso(const QString& texto) const;
    // Information box with the editor's title.
    void informacao(const QString& texto) const;
    // A box that must be filled besides the required columns (and the name): `falta` tells
    // whether it still is not; `nome` is what the warning calls it (default: its label).
    void exigir(QWidget* caixa, std::function<bool()> falta, const QString& nome = {});
    // Has anything changed since the window was shown? Default: a value of the row.
    virtual bool temAlteracoes() const;
    // Drops the pending row, asking first when something was typed; false when the user keeps it.
    bool descartarAlteracoes();
    // Boxes that keep one colour, focused or not; call after concluirMontagem().
    void coresFixas(const QList<QPair<QWidget*, QColor>>& cores);
    // Cancels a pending insert or edit of the dataset.
    void cancelarPendente();

    // --- hooks of the save flow (run inside Acao; throw SilentAbort to stop) --------------
    // True while Salvar e Novo runs (its checks may differ from Salvar's).
    bool salvandoENovo() const { return m_salvandoENovo; }
    // Checks before posting; default: the required boxes (editable boxes of required columns,
    // the name and those given to exigir) are all filled. Several empty ones are named in one
    // warning; the name alone gets the editor's own text.
    virtual void validar();
    // Default: the document becomes digits only, then the duplicate check. (The document's
    // check as on leaving its box runs before validar.)
    virtual void prepararGravacao();
    // Just before the post of Salvar e Novo.
    virtual void antesDeGravarENovo() {}
    // After a successful post (the notification).
    virtual void aoGravar() = 0;
    // The corner notice of a save, the one way a save confirms: one text for a row just
    // registered, another for an existing one updated.
    void notificarGravacao(const QString& titulo, const QString& cadastrado, const QString& atualizado);
    // Starts the next row of Salvar e Novo (insert and its defaults).
    virtual void iniciarNovoRegistro() = 0;
    // After the error box of a next row that could not be started.
    virtual void novoRegistroFalhou() {}
    // The Cancelar button; default: closes (closing cancels the row).
    virtual void aoCancelar();
    // Extra steps when the window is first shown, after the name got the focus.
    virtual void aoMostrarCadastro() {}

    void aoMostrar() final;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool gravar(const QString& fraseErro);

    TextosCadastro m_textos;
    DataBinder* m_binder;
    LinhaCadastro m_linha;
    CaixasCadastro m_caixas;
    EntradasPadrao m_entradas;
    DocumentoCadastro m_documento;
    NomeCadastro m_nome;
    FotoCadastro m_foto;
    ObrigatoriosCadastro m_obrigatorios;
    bool m_fechar = false;
    bool m_saindo = false;
    bool m_salvandoENovo = false;
    bool m_gravouNovo = false;
    QList<QVariant> m_valoresIniciais;  // the row as shown, for temAlteracoes
    QHash<QWidget*, std::function<void()>> m_cliques;
};
