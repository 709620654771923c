/*
 * Builds the base screens every screen derives from, and the helpers they share.
 * TDialogoFechamento sends every close through podeFechar, inside ExecutaProtegido; that covers
 * "&Sair", Esc (reject becomes close) and the window's own button. TF_Global_Form5 puts a fixed
 * white toolbar strip above the Conteudo area and applies the screen conventions. TF_Single_Form5
 * adds "&Sair" with Esc, and TF_Consult_Form5 inserts its own buttons before it. TF_Single_Form5
 * and the separate OK/Cancela dialog TFilter5 filter the whole application's key presses and hand
 * Enter to TrataEnter only for their own window. CliqueTitulo sorts a query by rewriting its SQL
 * lines from a marker comment on and reopening it.
 */
#include "C_Form5.h"

#include "Apresentador.h"
#include "Query.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcutEvent>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace talvo {

QToolButton* BotaoTela(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QToolButton(dono);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(34);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

namespace {

// The button's parent is the screen, but it is placed in the toolbar. addWidget and insertWidget
// wrap it in a QWidgetAction, and that action is what mostraBotao later finds and shows or hides.
QToolButton* botao(QToolBar* barra, QWidget* dono, const QString& nome, const QString& texto, const QString& dica,
                   QAction* antes = nullptr)
{
    auto* b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedHeight(26);
    // Out of the tab order: Tab and Enter go from field to field, the buttons answer their keys and clicks.
    b->setFocusPolicy(Qt::NoFocus);
    // With antes the button goes just before that action, otherwise at the end of the toolbar.
    if (antes)
        barra->insertWidget(antes, b);
    else
        barra->addWidget(b);
    return b;
}

// The white background comes from the style sheet. AplicaConvencoesTela later appends to this
// sheet instead of replacing it, so the white survives.
QToolBar* barraBranca(QWidget* dono)
{
    auto* barra = new QToolBar(dono);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setMovable(false);
    barra->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    return barra;
}

// Whether the key event is for a control of this window.
bool daJanela(QWidget* janela, QObject* watched)
{
    // Any widget inside the window counts, not only the window itself. A watched object that is
    // not a widget, such as an action, never counts.
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->window() == janela;
}

// Sees the Alt+letter keys of one screen that several of its buttons show.
class AtalhosAmbiguos : public QObject {
public:
    // Its parent is the screen, so it is deleted with it, and deletion takes it off the
    // application's filters. It sees shortcut events sent to every object of the application.
    explicit AtalhosAmbiguos(QWidget* tela) : QObject(tela), tela_(tela) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto* atalho = static_cast<QShortcutEvent*>(event);
        auto* botao = qobject_cast<QAbstractButton*>(watched);
        // Only an ambiguous shortcut whose target is a button of this screen is handled. Every
        // other event goes on untouched.
        if (!atalho->isAmbiguous() || !botao || botao->window() != tela_)
            return false;
        // Qt would only move the focus between them; the first button made
        // (the toolbar's come first) is clicked, as the key promises.
        for (QAbstractButton* b : tela_->findChildren<QAbstractButton*>())
            if (b->shortcut() == atalho->key() && b->isVisible() && b->isEnabled()) {
                // A hidden or disabled button with the same key is skipped, so the key clicks the
                // first button the operator can actually use.
                b->click();
                return true;
            }
        // No usable button has the key, so Qt's own handling of the ambiguous shortcut goes on.
        return false;
    }

private:
    QWidget* tela_;
};

} // namespace

void ConectaSaida(QWidget* controle, const QObject* contexto, std::function<void()> tratador)
{
    // A widget inside the control counts as the control. Moving between the parts of a composite
    // control, such as a date box and its inner edit, is therefore no leaving.
    const auto dentro = [controle](const QWidget* w) { return w == controle || controle->isAncestorOf(w); };
    ConectaProtegido(qApp, &QApplication::focusChanged, contexto,
                     [controle, dentro, tratador = std::move(tratador)](QWidget* antigo, QWidget* novo) {
                         // Both ends must exist and the new focus must be in the control's window.
                         // Focus going to nothing, to a pop-up or to another window never runs the
                         // handler. Example: the focus goes from the box to the next field of the
                         // same screen, so tratador runs once.
                         if (antigo && novo && dentro(antigo) && !dentro(novo) && novo->window() == controle->window())
                             tratador();
                     });
}

// It only sees the toolbars that exist when it is called. A toolbar a descendant makes later does
// not get the grey in its style sheet.
void AplicaConvencoesTela(QWidget* tela)
{
    // The style's grey for disabled texts hardly shows on the light
    // backgrounds; this one still looks disabled and can be read (a fixed
    // tare in a disabled edit is a figure the operator needs).
    const QColor cinza(110, 110, 110);
    // Only the Disabled colour group changes; the active and inactive colours stay the style's.
    QPalette cores = tela->palette();
    for (const auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        cores.setColor(QPalette::Disabled, papel, cinza);
    tela->setPalette(cores);
    // The toolbars draw by their style sheets, which do not take the palette.
    for (QToolBar* barra : tela->findChildren<QToolBar*>())
        barra->setStyleSheet(barra->styleSheet() + QStringLiteral(" QToolButton:disabled { color: %1; }").arg(cinza.name()));
    new AtalhosAmbiguos(tela);
}

void TDialogoFechamento::closeEvent(QCloseEvent* event)
{
    // However the screen closes (the window's own button too), a failing
    // question or save is presented and the screen stays open.
    bool pode = false;
    // A throw inside podeFechar leaves pode false, so the screen stays open.
    ExecutaProtegido([&] { pode = podeFechar(); });
    if (!pode) {
        event->ignore();
        return;
    }
    event->accept();
    // done() hides the dialog and ends an exec() loop with the result already set, Accepted after
    // accept(), instead of forcing Rejected. The visibility check skips it when the close happens
    // on a screen already hidden.
    if (isVisible())
        QDialog::done(result());
}

void TDialogoFechamento::reject()
{
    // Esc and every other reject become a close, so they also pass through closeEvent and
    // podeFechar.
    close();
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : TDialogoFechamento(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    Panel_ToolBar->setStyleSheet(QStringLiteral("#Panel_ToolBar { background: white; }"));
    // The strip's fixed 37 pixels hold the 5-pixel top band, the toolbar (buttons 26 high) and the
    // sunken line.
    Panel_ToolBar->setFixedHeight(37);
    auto* barraLayout = new QVBoxLayout(Panel_ToolBar);
    barraLayout->setContentsMargins(0, 0, 0, 0);
    barraLayout->setSpacing(0);
    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = barraBranca(Panel_ToolBar);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    barraLayout->addWidget(Panel_TopToolBar);
    barraLayout->addWidget(ToolBar1);
    barraLayout->addWidget(Bevel_Panel);

    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));
    layout->addWidget(Panel_ToolBar);
    // Stretch 1 gives Conteudo all the height the fixed strip leaves.
    layout->addWidget(Conteudo, 1);
    // It is called last so that ToolBar1 already exists and gets the disabled-text colour in its
    // style sheet.
    AplicaConvencoesTela(this);
}

QToolButton* TF_Global_Form5::adicionaBotao(const QString& nome, const QString& texto, const QString& dica, QAction* antes)
{
    return botao(ToolBar1, this, nome, texto, dica, antes);
}

void TF_Global_Form5::mostraBotao(QToolButton* botao, bool visivel)
{
    // A toolbar shows its buttons through their actions.
    for (QAction* a : ToolBar1->actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget() == botao)
            w->setVisible(visivel);
}

void TF_Global_Form5::adicionaDivisor()
{
    ToolBar1->addSeparator();
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    TDialogoFechamento::showEvent(event);
    // The screen is centred once, on its first show, and only when it has no parent. Later shows
    // keep wherever the operator moved it. With no primary screen it is not moved.
    if (!centralizado_ && !parentWidget()) {
        centralizado_ = true;
        if (QScreen* tela = QGuiApplication::primaryScreen())
            move(tela->availableGeometry().center() - rect().center());
    }
}

bool TrataEnter(QWidget* janela, QKeyEvent* event, bool memosTambem)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* foco = QApplication::focusWidget();
    // The focused widget belongs to another window, so returning false lets the key through
    // unchanged.
    if (!foco || foco->window() != janela)
        return false;
    // The walk goes up from the focused widget, so an editor open inside a grid cell counts as the
    // grid.
    for (QWidget* w = foco; w && w != janela; w = w->parentWidget()) {
        if (auto* grade = qobject_cast<QAbstractItemView*>(w)) {
            const QModelIndex atual = grade->currentIndex();
            if (atual.isValid() && grade->model()) {
                const int colunas = grade->model()->columnCount(atual.parent());
                int coluna = atual.column();
                // Skip hidden columns of tables.
                for (int passo = 0; passo < colunas; ++passo) {
                    // With 4 columns, column 2 hidden and the current column 1, the loop goes to 2
                    // (hidden) and then 3. From column 3 it wraps to 0. At most one full turn is
                    // made.
                    coluna = (coluna + 1) % colunas;
                    auto* tabela = qobject_cast<QTableView*>(grade);
                    if (!tabela || !tabela->isColumnHidden(coluna))
                        break;
                }
                grade->setCurrentIndex(atual.sibling(atual.row(), coluna));
            }
            // Inside a grid the key is always taken, even with no current cell, so Enter never
            // moves the focus out of a grid.
            return true;
        }
    }
    if (!memosTambem && (qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco)))
        return false;
    // The next control in tab order that can take the focus; the inner edit
    // of a date or number box hands the focus back to its box, so it is no next.
    for (QWidget* w = foco->nextInFocusChain(); w && w != foco; w = w->nextInFocusChain())
        if (w->window() == janela && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !foco->isAncestorOf(w)) {
            // Tab is the focus reason, so the target reacts as on a Tab press; for example, a line
            // edit selects its text.
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    // Returned even when no next control was found, so the focused control never receives the
    // Enter.
    return true;
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setSizeGripEnabled(true);
    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    // The action just added for B_Sair is kept so descendants can insert their buttons before
    // "&Sair".
    acaoSair_ = ToolBar1->actions().last();
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    // Esc is a shortcut of an action of the screen, so it works whatever field has the focus. Like
    // the button, it ends in close() and therefore in podeFechar.
    addAction(Sair1);
    ConectaProtegido(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ConectaProtegido(Sair1, &QAction::triggered, this, [this] { B_SairClick(); });
    // Key presses go to the focused child, not to the dialog, so only an application-wide filter
    // sees them all. daJanela then keeps only this window's keys.
    qApp->installEventFilter(this);
}

void TF_Single_Form5::B_SairClick()
{
    // It calls close() rather than reject(), so the dialog's result is kept and closeEvent
    // decides.
    close();
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event)
{
    // Passing false leaves Enter to multi-line memos on these screens.
    if (event->type() == QEvent::KeyPress && daJanela(this, watched) &&
        TrataEnter(this, static_cast<QKeyEvent*>(event), false))
        return true;
    return TF_Global_Form5::eventFilter(watched, event);
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    // The consult buttons come before "&Sair", then a divider.
    B_Localiza = adicionaBotao(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"),
                               acaoSair_);
    b_detalhe = adicionaBotao(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"), acaoSair_);
    b_imprime = adicionaBotao(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir os dados da consulta"),
                              acaoSair_);
    b_grafico = adicionaBotao(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"), QStringLiteral("Exibir o gráfico da consulta"),
                              acaoSair_);
    // It is hidden through its action, so it takes no room in the toolbar. A descendant shows it
    // with mostraBotao(b_grafico, true).
    mostraBotao(b_grafico, false);
    ToolBar1->insertSeparator(acaoSair_);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    // Only Localizar is connected here. Detalhes, Imprime and Gráfico do nothing until a
    // descendant connects them.
    ConectaProtegido(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // Moving the focus away makes a pending edit finish.
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window() == this)
        foco->clearFocus();
}

// A plain QDialog, not a TDialogoFechamento, so its closing never goes through podeFechar.
TFilter5::TFilter5(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = barraBranca(this);
    // OK and Cancela sit directly in a white toolbar, without the strip and bevel of
    // TF_Global_Form5.
    SpeedButton2 = botao(ToolBar1, this, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), QString());
    SpeedButton1 = botao(ToolBar1, this, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), QString());
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));
    layout->addWidget(ToolBar1);
    layout->addWidget(Conteudo, 1);
    AplicaConvencoesTela(this);
    ConectaProtegido(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ConectaProtegido(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    qApp->installEventFilter(this);
}

void TFilter5::SpeedButton2Click()
{
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window() == this)
        foco->clearFocus();
    // The focused field is left first, so its pending edit ends before the caller reads the
    // values.
    accept();
}

void TFilter5::SpeedButton1Click()
{
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window() == this)
        foco->clearFocus();
    reject();
}

bool TFilter5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && daJanela(this, watched)) {
        // Enter moves on everywhere, memos included; a failure to move is ignored.
        try {
            if (TrataEnter(this, static_cast<QKeyEvent*>(event), true))
                return true;
        } catch (...) {
            // Even when an exception is thrown, the key counts as taken and Enter is not passed
            // on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CliqueTitulo(Query& query, const QString& campo)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaura {
        // The destructor restores the cursor on every exit, including an exception thrown by
        // open().
        ~Restaura() { QApplication::restoreOverrideCursor(); }
    } restaura;
    QStringList& linhas = query.sql();
    qsizetype marcador = -1;
    // The search stops at index 1, so the first line is never taken for the marker. Example: with
    // lines SELECT…, WHERE marker, ORDER BY marker and ORDER BY "A", clicking B erases from index
    // 2 on and appends the marker and ORDER BY "B".
    for (qsizetype i = linhas.size() - 1; i >= 1; --i)
        if (linhas[i].contains(QLatin1String("/* Clausula ORDER BY */"))) {
            marcador = i;
            break;
        }
    if (marcador >= 0)
        linhas.erase(linhas.begin() + marcador, linhas.end());
    else
        linhas << QStringLiteral("/* Clausula WHERE */");
    // The name is double-quoted, so in PostgreSQL its letter case counts.
    linhas << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY \"%1\"").arg(campo);
    query.open();
}

} // namespace talvo
