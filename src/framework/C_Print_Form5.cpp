/*
 * Builds the base screen for reports: a toolbar with view, print, hidden export and send buttons
 * and exit, a high-resolution printer made on first use and shared by preview, printing and the
 * printer dialog, and a key filter installed on the whole application. Clicks on view and print go
 * through executaFilho, which clears the focus inside this window, refuses to start while
 * BotaoClicado is set, and clears the flag when the handler returns or throws. Descendants fill
 * EventoVisualizaFilho and EventoImprimeFilho; an empty handler makes the click do nothing.
 */
#include "C_Print_Form5.h"

#include "Apresentador.h"
#include "Interacao.h"
#include "U_Preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

namespace talvo {

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    B_Visualiza = adicionaBotao(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Exportar = adicionaBotao(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QString());
    B_Envia = adicionaBotao(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QString());
    // A toolbar shows and hides its widgets through their actions.
    for (QAction* acao : ToolBar1->actions())
        if (QWidget* botao = ToolBar1->widgetForAction(acao); botao == B_Exportar || botao == B_Envia)
            acao->setVisible(false);
    adicionaDivisor();
    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));

    ConectaProtegido(B_Visualiza, &QToolButton::clicked, this, [this] { executaFilho(EventoVisualizaFilho, B_Visualiza); });
    ConectaProtegido(B_Imprime, &QToolButton::clicked, this, [this] { executaFilho(EventoImprimeFilho, B_Imprime); });
    connect(B_Sair, &QToolButton::clicked, this, &QWidget::close);
    // Installed on the application, so eventFilter sees key presses of every window and must pick
    // out those aimed at this one.
    qApp->installEventFilter(this);
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::executaFilho(const std::function<void(QObject*)>& evento, QObject* sender)
{
    // Moving the focus away makes a pending edit finish.
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window() == this)
        foco->clearFocus();
    // The focus is cleared before this check, so a pending edit still ends when a second click is
    // refused.
    if (BotaoClicado || !evento)
        return;
    BotaoClicado = true;
    // The destructor clears the flag, so a handler that throws does not leave both buttons dead
    // for the rest of the screen's life.
    struct Libera {
        bool& clicado;
        ~Libera() { clicado = false; }
    } libera{BotaoClicado};
    evento(sender);
}

QPrinter& TF_Print_Form5::Impressora()
{
    // Made once, so settings chosen in the printer dialog carry over to later previews and prints
    // of this screen.
    if (!impressora_)
        impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *impressora_;
}

void TF_Print_Form5::Preview(Relatorio& relatorio)
{
    const auto preview = std::make_unique<TF_Preview>();
    // The preview gets a pointer to the screen's own printer, which is a member and outlives the
    // preview.
    preview->setImpressora(&Impressora());
    preview->Execute(relatorio);
}

bool TF_Print_Form5::Imprime(Relatorio& relatorio)
{
    return ImprimeRelatorio(relatorio, Impressora(), this);
}

void TF_Print_Form5::B_ConfiguraClick()
{
    QPrintDialog dialogo(&Impressora(), this);
    dialogo.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    Interacao::atual().exibe(dialogo);
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only keys aimed at a widget of this window reach TrataEnter; a key it handles is
        // consumed, any other goes on to the base filter.
        if (w && w->window() == this && TrataEnter(this, static_cast<QKeyEvent*>(event), false))
            return true;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

} // namespace talvo
