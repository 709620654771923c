#pragma once
// The framework screens every screen of the system derives from: the white
// toolbar strip, the keyboard conventions (Enter moves to the next field,
// Esc closes through "&Sair") and the sort by a clicked grid column.

#include <QDialog>

#include <functional>

class QFrame;
class QKeyEvent;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace talvo {

class Query;

// A button of a floor screen's own panels: text only, tall enough for a
// gloved finger, and out of the tab order (Tab and Enter go from field to
// field; the buttons answer their keys and clicks).
QToolButton* BotaoTela(QWidget* dono, const char* nome, const QString& texto);

// A screen that decides whether it may close: "&Sair", Esc and the window's
// own close button all go through podeFechar.
class TDialogoFechamento : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // Whether the screen may close now (a record screen may ask first).
    virtual bool podeFechar() { return true; }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// Root of the screens: the toolbar strip on top of the screen's own area.
class TF_Global_Form5 : public TDialogoFechamento {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    // The descendant's controls go here, below the toolbar.
    QWidget* Conteudo = nullptr;

protected:
    // A toolbar button with the component name, caption (with & for its key)
    // and hint, at the end of the toolbar or before the given action.
    QToolButton* adicionaBotao(const QString& nome, const QString& texto, const QString& dica, QAction* antes = nullptr);
    void adicionaDivisor();
    void mostraBotao(QToolButton* botao, bool visivel);

    void showEvent(QShowEvent* event) override;

private:
    bool centralizado_ = false;
};

// Enter moves the focus to the next control in tab order, except in a grid
// (its selected column moves right, from the last back to the first) and,
// when memosTambem is false, in a multi-line memo (a new line). Returns
// whether the key was taken.
bool TrataEnter(QWidget* janela, QKeyEvent* event, bool memosTambem);

// Runs the handler (protected) each time the focus leaves the control for
// another control of its window. A dialog, a pop-up or another window taking
// the focus is no leaving: the control stays its window's focused one, and
// the window's own messages do not run the handler again.
void ConectaSaida(QWidget* controle, const QObject* contexto, std::function<void()> tratador);

// What every screen shares beyond its toolbar: disabled texts in a grey that
// can be read, and an Alt+letter that several of its buttons show clicks the
// first of them instead of only moving the focus.
void AplicaConvencoesTela(QWidget* tela);

// A single-purpose screen: "&Sair" closes it, Esc too.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    // B_Sair's place in the toolbar.
    QAction* acaoSair_ = nullptr;
    virtual void B_SairClick();
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A consult screen: "&Localizar", "&Detalhes", "&Imprime" and a hidden "&Gráfico".
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

    // Ends a pending edit (its exit handler runs); descendants then refresh.
    virtual void B_LocalizaClick();
};

// A modal dialog with "&OK" and "&Cancela".
class TFilter5 : public QDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;  // &OK
    QToolButton* SpeedButton1 = nullptr;  // &Cancela
    QWidget* Conteudo = nullptr;

protected:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sorts a sortable query by a field: the lines from the last
// "/* Clausula ORDER BY */" marker on are replaced by the marker and
// ORDER BY "field" (a query without the marker gets "/* Clausula WHERE */"
// first), and the query is reopened.
void CliqueTitulo(Query& query, const QString& campo);

} // namespace talvo
