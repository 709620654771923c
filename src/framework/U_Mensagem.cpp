/*
 * A message dialog with two modes stacked in one layout. One is a panel with a large caption, an
 * optional summary and Sim/Ok/Não buttons; the other is a panel of wrapped lines with a single Ok
 * button. FormShow runs on every show: it picks the caption panel when Panel1 has non-blank text,
 * otherwise the line panel, grows the window to fit the text and plays the error sound.
 * MostraMensagem fills the line panel, and MostraMensagemPainel fills the caption and hides Ok and
 * Não. Shared helpers set font sizes, normalise line breaks, style the message labels and centre
 * windows on the primary screen.
 */
#include "U_Mensagem.h"

#include "Interacao.h"
#include "Sons.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace talvo {

namespace {

QPushButton* botaoGrande(QWidget* dono, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QLatin1String(nome));
    // The big buttons never take focus or become the default, so Return does not press them; F5 is
    // handled in keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFixedSize(200, 44);
    QFont fonte = b->font();
    fonte.setBold(true);
    fonte.setPointSize(14);
    b->setFont(fonte);
    return b;
}

// The lowered panel both modes draw on.
void estiloPainel(QFrame* painel)
{
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setLineWidth(2);
    painel->setAutoFillBackground(true);
}

void tiraFoco(QWidget* janela)
{
    // Focus is cleared only when it lies in this window; other windows keep theirs.
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window() == janela)
        foco->clearFocus();
}

} // namespace

void DefineTamanhoFonte(QWidget* controle, int tamanhoFonte)
{
    QFont fonte = controle->font();
    fonte.setPointSize(tamanhoFonte);
    controle->setFont(fonte);
}

QString TextoMensagem(const QString& texto)
{
    QString t = texto;
    // "\r\n" must be replaced before a lone '\r', or each pair would become two line breaks:
    // "a\r\nb\rc" becomes "a\nb\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void EstiloMensagem(QLabel* rotulo)
{
    // Plain text, so characters such as < in a message are shown as typed.
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    QPalette cores = rotulo->palette();
    cores.setColor(QPalette::WindowText, QColor(191, 0, 0));
    rotulo->setPalette(cores);
}

void CentraNaTela(QWidget* janela)
{
    // rect() is in local coordinates, so centre minus centre gives the top-left corner that
    // centres the window. Without a primary screen the window is not moved.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
}

TF_Mensagem::TF_Mensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setWindowTitle(tr("Mensagem"));
    // The usual size. FormShow may raise the height when the text needs more lines.
    setFixedSize(760, 222);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The panel: its caption above the summary and the buttons.
    pnlPainel = new QFrame(this);
    pnlPainel->setObjectName(QStringLiteral("pnlPainel"));
    estiloPainel(pnlPainel);
    auto* painel = new QVBoxLayout(pnlPainel);
    painel->setContentsMargins(12, 10, 12, 10);
    Panel1 = new QLabel(pnlPainel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EstiloMensagem(Panel1);
    QFont fonte(QStringLiteral("Times New Roman"));
    fonte.setBold(true);
    fonte.setPixelSize(27);
    Panel1->setFont(fonte);
    // Ignored horizontally, so long text wraps to the panel's width instead of asking for a wider
    // fixed window.
    Panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    painel->addWidget(Panel1, 1);
    auto* resumo = new QGridLayout;
    const struct {
        QString titulo;
        const char* nome;
        QLabel** valor;
    } linhas[] = {
        {tr("Produto:"), "lblProduto", &lblProduto},       {tr("Número Caixa:"), "lblNumeroCaixa", &lblNumeroCaixa},
        {tr("Peso Bruto:"), "lblPesoBruto", &lblPesoBruto}, {tr("Tara:"), "lblTara", &lblTara},
        {tr("Peso Líquido:"), "lblPesoLiquido", &lblPesoLiquido},
    };
    for (const auto& l : linhas) {
        auto* titulo = new QLabel(l.titulo, pnlPainel);
        // The value label is created and stored in its member through the pointer in the table, so
        // the members are set inside the loop.
        auto* valor = *l.valor = new QLabel(pnlPainel);
        valor->setObjectName(QLatin1String(l.nome));
        const int linha = resumo->rowCount();
        resumo->addWidget(titulo, linha, 0, Qt::AlignRight);
        resumo->addWidget(valor, linha, 1);
        // Both the title and the value labels go into detalhes_. They start hidden, and FormShow
        // hides them again in caption mode.
        detalhes_ << titulo << valor;
    }
    for (QLabel* l : detalhes_)
        l->hide();
    painel->addLayout(resumo);
    auto* botoes = new QHBoxLayout;
    SpeedButton2 = botaoGrande(pnlPainel, "SpeedButton2", tr("&Sim"));
    SpeedButton1 = botaoGrande(pnlPainel, "SpeedButton1", tr("&Ok <F5>"));
    SpeedButton3 = botaoGrande(pnlPainel, "SpeedButton3", tr("&Não"));
    botoes->addStretch();
    for (QPushButton* b : {SpeedButton2, SpeedButton1, SpeedButton3})
        botoes->addWidget(b);
    botoes->addStretch();
    painel->addLayout(botoes);

    pnlMsgLinhas = new QFrame(this);
    pnlMsgLinhas->setObjectName(QStringLiteral("pnlMsgLinhas"));
    estiloPainel(pnlMsgLinhas);
    auto* linhasLayout = new QVBoxLayout(pnlMsgLinhas);
    // Thin margins: at the sizes the weighing screen uses, five lines fit the usual height.
    linhasLayout->setContentsMargins(12, 4, 12, 6);
    linhasLayout->setSpacing(2);
    lblPnlMsg = new QLabel(pnlMsgLinhas);
    lblPnlMsg->setObjectName(QStringLiteral("lblPnlMsg"));
    EstiloMensagem(lblPnlMsg);
    lblPnlMsg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    btnOkMsg = botaoGrande(pnlMsgLinhas, "btnOkMsg", tr("&Ok <F5>"));
    linhasLayout->addWidget(lblPnlMsg, 1);
    linhasLayout->addWidget(btnOkMsg, 0, Qt::AlignHCenter);

    layout->addWidget(pnlPainel);
    layout->addWidget(pnlMsgLinhas);

    // Ok accepts directly. Sim also accepts, after clearing focus, and Não rejects after clearing
    // focus.
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnOkMsg, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TF_Mensagem::definePainel(const QString& texto, int tamanhoFonte)
{
    Panel1->setText(TextoMensagem(texto));
    DefineTamanhoFonte(Panel1, tamanhoFonte);
}

void TF_Mensagem::SomErro()
{
    talvo::SomErro();
}

void TF_Mensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentraNaTela(this);
    FormShow();
}

void TF_Mensagem::FormShow()
{
    // The mode depends only on Panel1's text, which is why MostraMensagem clears Panel1.
    const bool painel = !Panel1->text().trimmed().isEmpty();
    if (painel)
        for (QLabel* l : detalhes_)
            l->hide();
    pnlPainel->setVisible(painel);
    pnlMsgLinhas->setVisible(!painel);
    // The layout is activated so the visible label has its real width before heightForWidth is
    // asked.
    layout()->activate();
    // A long text at a large size gets the lines it needs: the window grows
    // taller than its usual size instead of cutting lines off.
    QLabel* mensagem = painel ? Panel1 : lblPnlMsg;
    // If the label needs 180 pixels at its width but has 150, falta is 30 and the window becomes
    // 252 tall. The height only ever grows here.
    if (const int falta = mensagem->heightForWidth(mensagem->width()) - mensagem->height(); falta > 0) {
        setFixedHeight(height() + falta);
        layout()->activate();
        // The taller window is centred again so it stays in the middle of the screen.
        CentraNaTela(this);
    }
    // The error sound plays on every show, after sizing, in both modes.
    SomErro();
}

void TF_Mensagem::keyPressEvent(QKeyEvent* event)
{
    // F5 acts as the Ok button: it clicks SpeedButton1, which accepts the dialog.
    if (event->key() == Qt::Key_F5) {
        SpeedButton1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Mensagem::SpeedButton2Click()
{
    tiraFoco(this);
    accept();
}

void TF_Mensagem::SpeedButton3Click()
{
    tiraFoco(this);
    // Ends the dialog with Rejected, the result Não gives callers.
    QDialog::done(QDialog::Rejected);
}

void MostraMensagem(const QString& texto, int tamanhoFonte)
{
    TF_Mensagem f;
    f.Panel1->clear();
    // Panel1 is cleared so FormShow chooses the line panel for this text.
    f.lblPnlMsg->setText(TextoMensagem(texto));
    DefineTamanhoFonte(f.lblPnlMsg, tamanhoFonte);
    QCoreApplication::processEvents();
    Interacao::atual().exibe(f);
}

void MostraMensagemPainel(const QString& texto, int tamanhoFonte)
{
    TF_Mensagem f;
    f.definePainel(texto, tamanhoFonte);
    // With Ok and Não hidden, the caption panel offers only Sim.
    f.SpeedButton1->setVisible(false);
    f.SpeedButton3->setVisible(false);
    QCoreApplication::processEvents();
    Interacao::atual().exibe(f);
}

} // namespace talvo
