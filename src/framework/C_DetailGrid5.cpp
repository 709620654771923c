/*
 * A modal dialog that adds, changes, shows or deletes one record of a caller's Query.
 * NovoRegistro, AlteraRegistro, ConsultaRegistro and ExcluiRegistro point MainTable at that Query
 * and open the dialog, and the Novo, Grava and Sair buttons and their menu shortcuts drive Novo,
 * Grava and close. Grava and ExcluiRegistro write through the Query's cached updates inside a
 * database transaction and rethrow failures, which the protected button handlers present. When the
 * database denies updates, showEvent disables the named buttons, actions and grids, keeping their
 * states in SavedObjects until desfazSomenteLeitura restores them.
 */
#include "C_DetailGrid5.h"

#include "Apresentador.h"
#include "C_Form5.h"
#include "Connection.h"
#include "InteracaoDialogos.h"
#include "Query.h"
#include "RotinasBanco.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace talvo {

namespace {

QToolButton* botao(QToolBar* barra, QWidget* dono, const char* nome, const QString& texto, const QString& dica)
{
    // The dialog owns the button. The object name lets aplicaSomenteLeitura find it, since that
    // pass skips unnamed objects.
    auto* b = new QToolButton(dono);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // Tab and Enter go from field to field
    barra->addWidget(b);
    return b;
}

QAction* item(QMenu* menu, QWidget* dono, const char* nome, const QString& texto, const QKeySequence& tecla)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    a->setShortcut(tecla);
    // The action is added to the dialog as well, so its shortcut works while the menu is closed.
    dono->addAction(a);
    return a;
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : TDialogoFechamento(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    B_Novo = botao(ToolBar1, this, "B_Novo", QStringLiteral("&Novo"), QStringLiteral("Gravar e inserir um registro"));
    B_Grava = botao(ToolBar1, this, "B_Grava", QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"));
    ToolBar1->addSeparator();
    B_Sair = botao(ToolBar1, this, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    Conteudo = new QWidget(this);
    Conteudo->setObjectName(QStringLiteral("Conteudo"));
    layout->addWidget(ToolBar1);
    layout->addWidget(Conteudo, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = item(PopupMenu1, this, "Novo1", QStringLiteral("&Novo"), Qt::Key_Insert);
    Grava1 = item(PopupMenu1, this, "Grava1", QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator();
    Sair1 = item(PopupMenu1, this, "Sair1", QStringLiteral("&Sair"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // These actions get no object name, so the read-only pass leaves them enabled.
    PopupMenu2->addAction(QStringLiteral("&Adiciona"))->setShortcut(Qt::Key_Insert);
    PopupMenu2->addAction(QStringLiteral("&Modifica"))->setShortcut(Qt::Key_Return);
    PopupMenu2->addAction(QStringLiteral("&Exclui"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // A failing save is presented and the screen stays open for a correction.
    ConectaProtegido(B_Novo, &QToolButton::clicked, this, [this] {
        // ExecutaOnExit moves focus out of the field being edited, so its value reaches the record
        // before Grava posts it. If Grava throws, no new record is started.
        ExecutaOnExit();
        Grava();
        Novo();
        FormShow();
    });
    ConectaProtegido(B_Grava, &QToolButton::clicked, this, [this] {
        ExecutaOnExit();
        Grava();
        close();
    });
    ConectaProtegido(B_Sair, &QToolButton::clicked, this, [this] { close(); });
    // The shortcuts click the buttons, so they share the buttons' handlers, and a disabled button
    // ignores its shortcut as well.
    connect(Novo1, &QAction::triggered, B_Novo, &QToolButton::click);
    connect(Grava1, &QAction::triggered, B_Grava, &QToolButton::click);
    connect(Sair1, &QAction::triggered, B_Sair, &QToolButton::click);
    AplicaConvencoesTela(this);
    // Filtering the whole application sees key presses before the focused field does; eventFilter
    // acts only on those aimed at this window.
    qApp->installEventFilter(this);
}

QString TF_DetailGrid5::IDS_0()
{
    return tr("Deseja excluir registro?");
}

QString TF_DetailGrid5::IDS_1()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

int TF_DetailGrid5::exibeModal()
{
    // This is taken only on the first show, and showEvent ignores it unless it belongs to this
    // dialog.
    if (!FirstTabField)
        FirstTabField = QApplication::focusWidget();
    return Interacao::atual().exibe(*this);
}

void TF_DetailGrid5::leiaPermissoes()
{
    Query q;
    // NVL turns a missing value into 0, and each flag is set only when its value is exactly 1.
    q.sql() << QStringLiteral("SELECT NVL(talvo.pkg_talvo_get_no_insert(),0) NO_INSERT, NVL(talvo.pkg_talvo_get_no_update(),0)"
                              " NO_UPDATE, NVL(talvo.pkg_talvo_get_no_delete(),0) NO_DELETE from DUAL");
    q.open();
    NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
}

void TF_DetailGrid5::NovoRegistro(Query& dados)
{
    leiaPermissoes();
    // This undoes any read-only state left by an earlier AlteraRegistro on the same dialog before
    // the new record is shown.
    desfazSomenteLeitura();
    MainTable = &dados;
    Novo();
    exibeModal();
    // An edit or insert still open when the dialog closes is discarded, which puts the caller's
    // Query back in browse state.
    if (dados.state() == Query::State::Edit || dados.state() == Query::State::Insert)
        dados.cancel();
}

void TF_DetailGrid5::AlteraRegistro(Query& dados)
{
    leiaPermissoes();
    showHandlerRemovido_ = false;
    // NO_Update decides whether showEvent makes the screen read-only.
    SaveObjectsNow = NO_Update;
    MainTable = &dados;
    Altera();
    exibeModal();
    if (dados.state() == Query::State::Edit || dados.state() == Query::State::Insert)
        dados.cancel();
}

int TF_DetailGrid5::ExcluiRegistro(Query& dados, bool pergunta)
{
    MainTable = &dados;
    // The operator's answer is returned, and any answer but Yes deletes nothing.
    const int retorno = pergunta ? Pergunta(windowTitle(), IDS_0(), QMessageBox::Yes | QMessageBox::No) : QMessageBox::Yes;
    if (retorno != QMessageBox::Yes)
        return retorno;
    Connection& c = connectionByAlias(dados.databaseName());
    // A transaction is started only when none is open.
    if (!c.inTransaction())
        c.startTransaction();
    try {
        dados.remove();
        if (dados.cachedUpdates())
            dados.applyUpdates();
        OnCommit(true);
        if (c.inTransaction())
            c.commit();
    } catch (...) {
        // On any failure the transaction is rolled back and the Query's cached changes are
        // discarded before the exception goes on to the caller.
        if (c.inTransaction())
            c.rollback();
        Cancela();
        throw;
    }
    // The cached changes are cleared only after the commit has succeeded.
    dados.commitUpdates();
    return retorno;
}

void TF_DetailGrid5::ConsultaRegistro(Query& dados)
{
    MainTable = &dados;
    const bool novo = B_Novo->isEnabled(), grava = B_Grava->isEnabled();
    const bool novo1 = Novo1->isEnabled(), grava1 = Grava1->isEnabled();
    // Viewing a record disables saving, and setProperty serves buttons and actions alike. Each
    // earlier state is restored once the dialog closes.
    for (QObject* o : std::initializer_list<QObject*>{B_Novo, B_Grava, Novo1, Grava1})
        o->setProperty("enabled", false);
    exibeModal();
    B_Novo->setEnabled(novo);
    B_Grava->setEnabled(grava);
    Novo1->setEnabled(novo1);
    Grava1->setEnabled(grava1);
}

void TF_DetailGrid5::Novo()
{
    if (MainTable)
        MainTable->append();
}

void TF_DetailGrid5::Altera()
{
    if (MainTable)
        MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    if (!MainTable)
        return;
    Connection& c = connectionByAlias(MainTable->databaseName());
    if (!c.inTransaction())
        c.startTransaction();
    try {
        // Posting happens only from edit or insert, and applyUpdates then sends the cached changes
        // inside the transaction.
        if (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert)
            MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (c.inTransaction())
            c.commit();
    } catch (...) {
        // The rollback runs only while the transaction is open, since the failure may come from
        // the commit itself.
        if (c.inTransaction())
            c.rollback();
        // The operator corrects the record and saves again.
        if (MainTable->state() == Query::State::Browse && MainTable->recordCount() > 0)
            MainTable->edit();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable)
        MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget* foco = QApplication::focusWidget();
    // Only focus inside this dialog is touched. Clearing it sends the focus-out that makes an
    // editor hand over its value, and the focus is then put back.
    if (!foco || foco->window() != this)
        return;
    foco->clearFocus();
    if (foco->isEnabled() && foco->isVisible() && foco->focusPolicy() != Qt::NoFocus)
        foco->setFocus();
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    TDialogoFechamento::showEvent(event);
    // A window coming back from the task bar is not shown anew.
    if (event->spontaneous())
        return;
    // Applying read-only first sets showHandlerRemovido_, so a locked screen skips FormShow.
    if (SaveObjectsNow)
        aplicaSomenteLeitura();
    if (!showHandlerRemovido_)
        FormShow();
    if (FirstTabField && FirstTabField->window() == this && FirstTabField->isEnabled())
        FirstTabField->setFocus();
}

void TF_DetailGrid5::aplicaSomenteLeitura()
{
    showHandlerRemovido_ = true;
    SavedObjects.clear();
    for (QObject* o : findChildren<QObject*>()) {
        // Only the screen's own components: not the toolbar's parts nor the
        // actions that carry its buttons.
        if (o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QWidgetAction*>(o))
            continue;
        // Sair and its action stay enabled, so a read-only screen can still be closed.
        if (auto* b = qobject_cast<QToolButton*>(o); b && b != B_Sair) {
            SavedObjects.push_back({b, QStringLiteral("TSpeedButton"), b->isEnabled(), 0});
            b->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o); a && a != Sair1 && !a->isSeparator()) {
            SavedObjects.push_back({a, QStringLiteral("TMenuItem"), a->isEnabled(), 0});
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<QAbstractItemView*>(o)) {
            // Grids stay enabled; only their edit triggers are saved, as an int, and then switched
            // off.
            SavedObjects.push_back({g, QStringLiteral("TDBGrid"), true, static_cast<int>(g->editTriggers())});
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::desfazSomenteLeitura()
{
    showHandlerRemovido_ = false;
    for (const TSavedObject& s : SavedObjects) {
        // SavedClass decides how to restore: grids get their edit triggers back, and everything
        // else gets its enabled state back.
        if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<QAbstractItemView*>(s.SavedObject)->setEditTriggers(QAbstractItemView::EditTriggers(s.EditTriggers));
        else
            s.SavedObject->setProperty("enabled", s.Enabled);
    }
    SavedObjects.clear();
    SaveObjectsNow = false;
}

bool TF_DetailGrid5::podeFechar()
{
    // A screen that cannot update asks nothing and always closes.
    if (!MainTable || NO_Update)
        return true;
    if (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert)
        ExecutaOnExit();
    // Only Queries with cached updates are checked, and one with no pending updates and no changed
    // record closes at once.
    if (!MainTable->cachedUpdates() || (!MainTable->updatesPending() && !RegistroAlterado(MainTable)))
        return true;
    switch (Pergunta(windowTitle(), IDS_1(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // If Grava fails it throws out of here, so the dialog does not close.
        Grava();
        return true;
    case QMessageBox::No:
        Cancela();
        return true;
    // Cancel, or the question closed any other way, keeps the dialog open.
    default:
        return false;
    }
}

bool TF_DetailGrid5::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Key presses in other windows pass on untouched.
    if (event->type() == QEvent::KeyPress && w && w->window() == this &&
        TrataEnter(this, static_cast<QKeyEvent*>(event), false))
        return true;
    return TDialogoFechamento::eventFilter(watched, event);
}

} // namespace talvo
