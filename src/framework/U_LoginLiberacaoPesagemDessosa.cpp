/*
 * A login dialog for releases. When shown, it puts the database user in Edit1 and focuses the
 * password field. Confirming tries a connection through Database_Login; on success it keeps the
 * username and looks up its USER_ID in ALL_USERS. Cancelling disconnects Database_Login. Both
 * actions then pass on to TCF_Login's own handlers. Enter and Esc pressed in any widget of this
 * window reach these handlers through the event filter.
 */
#include "U_LoginLiberacaoPesagemDessosa.h"

#include "Apresentador.h"
#include "Query.h"
#include "RotinasBanco.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace talvo {

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent) : TCF_Login(parent)
{
    setObjectName(QStringLiteral("TF_LoginLiberacaoPesagemDesossa"));
    setWindowTitle(QStringLiteral("Login para Liberação"));
}

void TF_LoginLiberacaoPesagemDesossa::showEvent(QShowEvent* event)
{
    TCF_Login::showEvent(event);
    Edit1->setText(UsuarioBanco());
    Edit2->setFocus();
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton2Click()
{
    // Conected is set on every attempt, so a failed attempt turns an earlier success back to
    // false.
    Conected = Database_Login->conecta(Edit1->text(), Edit2->text());
    if (Conected) {
        Username = Edit1->text();
        Query q;
        // The id is looked up by the exact text typed in Edit1.
        q.sql() << QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS ") << QStringLiteral("  WHERE USERNAME = :USUARIO ");
        q.paramByName(QStringLiteral("USUARIO")).setValue(Username);
        q.open();
        UserCode = q.fieldByName(QStringLiteral("ID")).asInteger();
    }
    TCF_Login::SpeedButton2Click();
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton1Click()
{
    Database_Login->desconecta();
    TCF_Login::SpeedButton1Click();
}

bool TF_LoginLiberacaoPesagemDesossa::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Only key presses on widgets of this window are handled; events for other windows go straight
    // to the base filter.
    if (event->type() == QEvent::KeyPress && w && w->window() == this) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ExecutaProtegido([this] { SpeedButton2Click(); });
            // Returning true consumes the key, so the focused widget does not also act on it.
            return true;
        case Qt::Key_Escape:
            ExecutaProtegido([this] { SpeedButton1Click(); });
            return true;
        default:
            break;
        }
    }
    return TCF_Login::eventFilter(watched, event);
}

} // namespace talvo
