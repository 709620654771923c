/*
 * Builds and runs the weighing refusal message. TCF_MensagensPesagemDesossa builds only the look:
 * a big red label and two big buttons under it. TF_MensagensPesagemDesossa adds the behaviour,
 * with Cancelou cleared on each show and set when the window is closed or B_Cancelar is pressed.
 * B_Continuar opens the release login, and on success it logs the event and ends the dialog with
 * Accepted, bypassing the close step. GravaLog builds its row from IdPesagemDesossa,
 * IdOrdemProducao and Mensagem, so the caller fills these before either button can be used.
 */
#include "U_MensagensPesagemDesossa.h"

#include "Apresentador.h"
#include "Interacao.h"
#include "Query.h"
#include "U_LoginLiberacaoPesagemDessosa.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

// The font is 24 pixels and bold. The button is not auto-default, so taking focus does not make it
// the button that Enter presses.
QPushButton* botaoGrande(QWidget* dono, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setMinimumSize(220, 64);
    QFont fonte = b->font();
    fonte.setPixelSize(24);
    fonte.setBold(true);
    b->setFont(fonte);
    return b;
}

} // namespace

TCF_MensagensPesagemDesossa::TCF_MensagensPesagemDesossa(QWidget* parent) : TF_Single_Form5(parent)
{
    setWindowTitle(QStringLiteral("Mensagem"));
    Panel_ToolBar->hide();

    Label1 = new QLabel(Conteudo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(37);
    fonte.setBold(true);
    Label1->setFont(fonte);
    QPalette cores = Label1->palette();
    // The colour goes through the palette's WindowText, the role a label draws its text with.
    cores.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(cores);

    B_Continuar = botaoGrande(Conteudo, QStringLiteral("B_Continuar"), QStringLiteral("&Continuar"),
                              QStringLiteral("Liberação para Aceitar o Peso"));
    B_Cancelar = botaoGrande(Conteudo, QStringLiteral("B_Cancelar"), QStringLiteral("Cancela&r"),
                             QStringLiteral("Fecha a Janela"));

    // The gap goes with a hidden button, so the other one stays centred.
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(24);
    botoes->addStretch();
    botoes->addWidget(B_Continuar);
    botoes->addWidget(B_Cancelar);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Label1, 1);
    layout->addLayout(botoes);
    resize(760, 340);
}

TF_MensagensPesagemDesossa::TF_MensagensPesagemDesossa(QWidget* parent) : TCF_MensagensPesagemDesossa(parent)
{
    setObjectName(QStringLiteral("TF_MensagensPesagemDesossa"));
    ConectaProtegido(B_Continuar, &QPushButton::clicked, this, [this] { B_ContinuarClick(); });
    ConectaProtegido(B_Cancelar, &QPushButton::clicked, this, [this] { B_CancelarClick(); });
}

void TF_MensagensPesagemDesossa::showEvent(QShowEvent* event)
{
    TCF_MensagensPesagemDesossa::showEvent(event);
    // Reset on every show, so a dialog object reused for another message starts out not cancelled.
    Cancelou = false;
}

void TF_MensagensPesagemDesossa::closeEvent(QCloseEvent* event)
{
    TCF_MensagensPesagemDesossa::closeEvent(event);
    // Only a close that went through counts as cancelling; an ignored close event leaves the flag
    // unchanged.
    if (event->isAccepted())
        Cancelou = true;
}

void TF_MensagensPesagemDesossa::B_ContinuarClick()
{
    {
        // The login dialog lives only inside this block, so it is destroyed before the flag is
        // cleared below.
        TF_LoginLiberacaoPesagemDesossa login(this);
        Interacao::atual().exibe(login);
        if (login.Conected) {
            GravaLog();
            // Ends without the close step, which would cancel the weighing.
            done(Accepted);
        }
    }
    // Whatever the login's outcome, the flag ends false here; a refused login keeps the dialog
    // open and uncancelled.
    Cancelou = false;
}

void TF_MensagensPesagemDesossa::B_CancelarClick()
{
    // The flag is set before close(), and the log row is written only after the window has closed.
    Cancelou = true;
    close();
    GravaLog();
}

void TF_MensagensPesagemDesossa::GravaLog()
{
    Query q;
    q.sql() << QStringLiteral("INSERT INTO TALVO_PEC.PESAGEM_DESOSSA_LOG")
            << QStringLiteral("  (ID_PESAGEM_DESOSSA_LOG, ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO)")
            << QStringLiteral("VALUES")
            << QStringLiteral("  (nextval('talvo_pec.sq_pesagem_desossa_log'), :ID_PESAGEM_DESOSSA, localtimestamp(0), session_user,")
            << QStringLiteral("   :DESCRICAO, 1, :ID_ORDEM_PRODUCAO)");
    // Placeholders are filled by name. The key comes from the sequence, and the timestamp is the
    // server's local time with whole seconds.
    q.paramByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setValue(IdPesagemDesossa);
    q.paramByName(QStringLiteral("DESCRICAO")).setValue(Mensagem);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(IdOrdemProducao);
    q.execSql();
}

} // namespace talvo
