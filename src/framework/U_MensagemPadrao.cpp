/*
 * Builds and shows the standard message dialog. The constructor lays out a sunken panel holding
 * the styled text and three buttons, and each button ends the dialog with its own QMessageBox
 * code. Showing the form centres it and, when DisparaSomErro is set, plays the error sound.
 * MostraMensagemPadrao fills in the text and font size, keeps only "Ok" visible and shows the
 * dialog through Interacao.
 */
#include "U_MensagemPadrao.h"

#include "Interacao.h"
#include "Sons.h"
#include "U_Mensagem.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

// Customising the window hints while keeping only the title hint gives a title bar without close,
// minimise or maximise buttons.
TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(tr("Mensagem"));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* painel = new QVBoxLayout(Panel1);
    painel->setContentsMargins(16, 16, 16, 12);
    painel->setSpacing(14);
    lblMsg = new QLabel(Panel1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    EstiloMensagem(lblMsg);
    lblMsg->setMinimumHeight(80);
    painel->addWidget(lblMsg, 1);

    auto* botoes = new QHBoxLayout;
    // Each button ends the dialog with a QMessageBox code rather than QDialog::Accepted, so
    // showing it returns QMessageBox::Ok, Yes or No.
    const auto botao = [&](const char* nome, const QString& texto, QMessageBox::StandardButton resultado) {
        auto* b = new QPushButton(texto, Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setMinimumSize(120, 36);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    // The stretches on both sides keep whichever buttons are visible centred in the row.
    botoes->addStretch();
    btnOk = botao("btnOk", tr("Ok"), QMessageBox::Ok);
    btnSim = botao("btnSim", tr("&Sim"), QMessageBox::Yes);
    btnNao = botao("btnNao", tr("&Não"), QMessageBox::No);
    botoes->addStretch();
    // As the default button, "Ok" is the one Enter presses.
    btnOk->setDefault(true);
    painel->addLayout(botoes);
    layout->addWidget(Panel1);
}

void TF_MensagemPadrao::SomErro()
{
    talvo::SomErro();
}

void TF_MensagemPadrao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentraNaTela(this);
    // Runs after centring, so the sound plays once the form is in place.
    FormShow();
}

void TF_MensagemPadrao::FormShow()
{
    if (DisparaSomErro)
        SomErro();
    // Handles pending events before showEvent returns.
    QCoreApplication::processEvents();
}

void MostraMensagemPadrao(const QString& texto, int tamanhoFonte, bool tocaSom)
{
    TF_MensagemPadrao f;
    // Blanks are trimmed before carriage returns become line breaks, so leading or trailing
    // returns add no empty lines.
    f.lblMsg->setText(TextoMensagem(texto.trimmed()));
    DefineTamanhoFonte(f.lblMsg, tamanhoFonte);
    f.DisparaSomErro = tocaSom;
    f.btnSim->hide();
    f.btnNao->hide();
    Interacao::atual().exibe(f);
}

} // namespace talvo
