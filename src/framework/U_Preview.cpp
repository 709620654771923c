/*
 * Shows a report on screen and prints it. TVisualizadorRelatorio is a scroll area around one Folha
 * widget. Its size is the paper's size in points times escala_, and it asks the report to paint
 * the current page. TF_Preview wraps the viewer in a toolbar with print, page buttons, a
 * page-number edit and a zoom list. Execute attaches the report and shows the form maximised, and
 * each show resets the zoom to the first option. The pages are generated only when the page edit
 * first gets focus, and that edit's keys drive navigation through eventFilter.
 */
#include "U_Preview.h"

#include "Apresentador.h"
#include "Interacao.h"
#include "NumEdit.h"
#include "Relatorio.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace talvo {

namespace {

// Ten pixels on each side, so a fitted page never touches the view's edges.
constexpr int Margem = 10;  // grey around the page when it is fitted to the view
// Scroll-bar single steps moved by Page Up and Page Down inside a page.
constexpr int PassosPagina = 10;

struct OpcaoZoom {
    const char* texto;
    TVisualizadorRelatorio::Zoom zoom;
    int percentual;
};

// The index matches the combo box's rows, with row 0 as the zoom applied on show. The percentage
// counts only for Percentual entries, and "Tamanho Normal" is the same as "100%".
constexpr OpcaoZoom Zooms[] = {
    {"Largura da Página", TVisualizadorRelatorio::Zoom::LarguraPagina, 0},
    {"Página Inteira", TVisualizadorRelatorio::Zoom::PaginaInteira, 0},
    {"Tamanho Normal", TVisualizadorRelatorio::Zoom::Percentual, 100},
    {"10%", TVisualizadorRelatorio::Zoom::Percentual, 10},
    {"25%", TVisualizadorRelatorio::Zoom::Percentual, 25},
    {"50%", TVisualizadorRelatorio::Zoom::Percentual, 50},
    {"75%", TVisualizadorRelatorio::Zoom::Percentual, 75},
    {"100%", TVisualizadorRelatorio::Zoom::Percentual, 100},
    {"150%", TVisualizadorRelatorio::Zoom::Percentual, 150},
};

} // namespace

bool ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora, QWidget* pai)
{
    // Limits the dialog's page range to 1..paginas.
    const int paginas = relatorio.paginas();
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setObjectName(QStringLiteral("PrintDialog1"));
    dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize);
    dialogo.setMinMax(1, paginas);
    if (Interacao::atual().exibe(dialogo) != QDialog::Accepted)
        return false;
    // With a page range chosen, only fromPage..toPage are printed; otherwise the whole report is.
    if (impressora.printRange() == QPrinter::PageRange)
        return relatorio.imprime(impressora, impressora.fromPage(), impressora.toPage());
    return relatorio.imprime(impressora);
}

// The paper of the page shown, painted at the view's scale.
class TVisualizadorRelatorio::Folha : public QWidget {
public:
    explicit Folha(TVisualizadorRelatorio* visualizador) : QWidget(visualizador), v_(visualizador) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Before the pages are generated pagina_ is 0, so only the blank white sheet shows.
        if (!v_->relatorio_ || v_->pagina_ < 1)
            return;
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // The scale comes first, so the translation below is in page points. The printable area's
        // top-left is then the origin the report paints from.
        painter.scale(v_->escala_, v_->escala_);
        painter.translate(v_->relatorio_->layoutPagina().paintRect(QPageLayout::Point).topLeft());
        v_->relatorio_->pintaPagina(painter, v_->pagina_);
    }

private:
    TVisualizadorRelatorio* v_;
};

TVisualizadorRelatorio::TVisualizadorRelatorio(QWidget* parent) : QScrollArea(parent), folha_(new Folha(this))
{
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    setWidget(folha_);
    folha_->hide();
}

void TVisualizadorRelatorio::setRelatorio(Relatorio* relatorio)
{
    // Resets the page state and hides the sheet until geraPaginas runs; the status sent out is the
    // empty string.
    relatorio_ = relatorio;
    paginas_ = 0;
    pagina_ = 0;
    folha_->hide();
    ajustaEscala();
    emit statusMudou(status());
}

void TVisualizadorRelatorio::geraPaginas()
{
    if (!relatorio_)
        return;
    paginas_ = relatorio_->paginas();
    // pagina_ is cleared so irPara(1) always sees a change and emits paginaMudou and statusMudou,
    // even when the last page shown was 1.
    pagina_ = 0;
    folha_->show();
    irPara(1);
}

void TVisualizadorRelatorio::irPara(int pagina, bool noFim)
{
    // Without generated pages nothing moves. For example, with 12 pages, irPara(0) shows page 1
    // and irPara(57) shows page 12.
    if (paginas_ == 0)
        return;
    const int nova = std::clamp(pagina, 1, paginas_);
    const bool mudou = nova != pagina_;
    pagina_ = nova;
    // Repaints and scrolls even when the page is the same; the signals go out only on a real
    // change.
    folha_->update();
    if (noFim)
        rolaFim();
    else
        rolaTopo();
    if (mudou) {
        emit paginaMudou(pagina_);
        emit statusMudou(status());
    }
}

void TVisualizadorRelatorio::setZoom(Zoom zoom, int percentual)
{
    zoom_ = zoom;
    percentual_ = percentual;
    ajustaEscala();
}

void TVisualizadorRelatorio::ajustaEscala()
{
    if (!relatorio_)
        return;
    // The paper is in points, and maximumViewportSize is the view's size without scroll bars.
    const QSizeF papel = relatorio_->layoutPagina().fullRect(QPageLayout::Point).size();
    const QSize area = maximumViewportSize();
    const double largura = area.width() - 2 * Margem;
    const double altura = area.height() - 2 * Margem;
    switch (zoom_) {
    case Zoom::LarguraPagina:
        // For example, with a view 1000 pixels wide and an A4 page of 595 points, the scale is 980
        // / 595 = 1.647. The page's height is then 842 × 1.647 = 1387 pixels, so with a 17-pixel
        // bar the scale becomes 963 / 595 = 1.618.
        escala_ = largura / papel.width();
        // Taller than the view: the vertical scroll bar takes its share.
        if (papel.height() * escala_ > altura)
            escala_ = (largura - verticalScrollBar()->sizeHint().width()) / papel.width();
        break;
    case Zoom::PaginaInteira:
        escala_ = std::min(largura / papel.width(), altura / papel.height());
        break;
    case Zoom::Percentual:
        // Points to pixels at the screen's DPI. At 96 DPI and 100%, the scale is 96 / 72 = 1.333,
        // so an A4 width of 595 points takes 793 pixels.
        escala_ = percentual_ / 100.0 * logicalDpiX() / 72.0;
        break;
    }
    // The floor keeps the sheet's size positive when the view is tiny or not yet laid out.
    escala_ = std::max(escala_, 0.01);
    folha_->resize((papel * escala_).toSize());
    folha_->update();
}

void TVisualizadorRelatorio::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The fitted zooms depend on the view's size; a percentage does not.
    if (zoom_ != Zoom::Percentual)
        ajustaEscala();
}

void TVisualizadorRelatorio::rola(int passos)
{
    QScrollBar* barra = verticalScrollBar();
    barra->setValue(barra->value() + passos * barra->singleStep());
}

void TVisualizadorRelatorio::rolaLado(int passos)
{
    QScrollBar* barra = horizontalScrollBar();
    barra->setValue(barra->value() + passos * barra->singleStep());
}

void TVisualizadorRelatorio::rolaTopo()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void TVisualizadorRelatorio::rolaFim()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TVisualizadorRelatorio::paginaAcima()
{
    // Not yet at the top: scroll ten steps up. At the top, go to the previous page and land on its
    // bottom, so reading continues upward.
    if (verticalScrollBar()->value() > verticalScrollBar()->minimum())
        rola(-PassosPagina);
    else if (pagina_ > 1)
        irPara(pagina_ - 1, true);
}

void TVisualizadorRelatorio::paginaAbaixo()
{
    if (verticalScrollBar()->value() < verticalScrollBar()->maximum())
        rola(PassosPagina);
    else if (pagina_ < paginas_)
        irPara(pagina_ + 1);
}

QString TVisualizadorRelatorio::status() const
{
    // For example, "Página 3 de 12"; empty while no pages are generated.
    return paginas_ == 0 ? QString() : QStringLiteral("Página %1 de %2").arg(pagina_).arg(paginas_);
}

TF_Preview::TF_Preview(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    adicionaDivisor();
    L_Paginacao = new QLabel(QStringLiteral("Paginação"), this);
    L_Paginacao->setObjectName(QStringLiteral("L_Paginacao"));
    ToolBar1->addWidget(L_Paginacao);
    // Each page button uses its hint both as text and as tooltip, but shows only the icon. It
    // takes no focus, so clicking it leaves focus in the page edit.
    auto botaoPagina = [this](const QString& nome, const QString& dica, QStyle::StandardPixmap icone) {
        QToolButton* b = adicionaBotao(nome, dica, dica);
        b->setIcon(style()->standardIcon(icone));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_Primeira = botaoPagina(QStringLiteral("B_Primeira"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    B_Anterior = botaoPagina(QStringLiteral("B_Anterior"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    B_Proxima = botaoPagina(QStringLiteral("B_Proxima"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    B_Ultima = botaoPagina(QStringLiteral("B_Ultima"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    NumEdit1 = new TNumEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(false);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(60);
    ToolBar1->addWidget(NumEdit1);
    adicionaDivisor();
    CB_Zoom = new QComboBox(this);
    CB_Zoom->setObjectName(QStringLiteral("CB_Zoom"));
    for (const OpcaoZoom& z : Zooms)
        CB_Zoom->addItem(QString::fromUtf8(z.texto));
    ToolBar1->addWidget(CB_Zoom);

    Visualizador = new TVisualizadorRelatorio(Conteudo);
    Visualizador->setObjectName(QStringLiteral("Visualizador"));
    L_Status = new QLabel(Conteudo);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setContentsMargins(4, 2, 4, 2);
    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Visualizador, 1);
    layout->addWidget(L_Status);
    resize(900, 700);

    ConectaProtegido(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    connect(B_Primeira, &QToolButton::clicked, this, [this] { Visualizador->irPara(1); });
    // irPara clamps, so at page 1 "Página anterior" stays put, and before generation all four
    // buttons do nothing.
    connect(B_Anterior, &QToolButton::clicked, this, [this] { Visualizador->irPara(Visualizador->pagina() - 1); });
    connect(B_Proxima, &QToolButton::clicked, this, [this] { Visualizador->irPara(Visualizador->pagina() + 1); });
    connect(B_Ultima, &QToolButton::clicked, this, [this] { Visualizador->irPara(Visualizador->paginas()); });
    connect(CB_Zoom, &QComboBox::currentIndexChanged, this, [this](int i) { CB_ZoomChange(i); });
    // Keeps the edit showing the page actually reached.
    connect(Visualizador, &TVisualizadorRelatorio::paginaMudou, this, [this](int p) { NumEdit1->setValue(p); });
    connect(Visualizador, &TVisualizadorRelatorio::statusMudou, L_Status, &QLabel::setText);
}

TF_Preview::~TF_Preview() = default;

int TF_Preview::Execute(Relatorio& relatorio)
{
    Visualizador->setRelatorio(&relatorio);
    // The report is attached before showing, so showEvent's zoom step already has the paper size.
    setWindowState(windowState() | Qt::WindowMaximized);
    return Interacao::atual().exibe(*this);
}

void TF_Preview::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // Clearing the flag makes the next focus in the page edit generate the pages again.
    Executed = false;
    {
        // Blocking the signal avoids a second call. CB_ZoomChange(0) is called directly because
        // setting an index the box already has emits nothing.
        const QSignalBlocker bloqueio(CB_Zoom);
        CB_Zoom->setCurrentIndex(0);
    }
    CB_ZoomChange(0);
}

void TF_Preview::CB_ZoomChange(int indice)
{
    // A combo box with no current row gives -1.
    if (indice < 0 || indice >= static_cast<int>(std::size(Zooms)))
        return;
    Visualizador->setZoom(Zooms[indice].zoom, Zooms[indice].percentual);
    // While the page edit's events reach eventFilter, this focus is what generates the pages the
    // first time after a show.
    NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick()
{
    if (!Visualizador->relatorio())
        return;
    // The preview's own high-resolution printer is created on first use and then kept. A printer
    // given through setImpressora takes its place.
    if (!impressora_) {
        impressoraPropria_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora_ = impressoraPropria_.get();
    }
    ImprimeRelatorio(*Visualizador->relatorio(), *impressora_, this);
}

void TF_Preview::VaiParaPagina()
{
    if (Visualizador->paginas() == 0)
        return;
    // The whole number typed; far out of range means the nearest page.
    const double pagina = std::clamp(NumEdit1->value(), 0.0, static_cast<double>(Visualizador->paginas()));
    Visualizador->irPara(static_cast<int>(pagina));
    // Writes back the page reached, so an out-of-range entry is replaced in the edit.
    NumEdit1->setValue(Visualizador->pagina());
}

bool TF_Preview::TeclaPagina(const QKeyEvent& tecla)
{
    const bool ctrl = tecla.modifiers() & Qt::ControlModifier;
    switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        VaiParaPagina();
        return true;
    case Qt::Key_PageUp:
        Visualizador->paginaAcima();
        return true;
    case Qt::Key_PageDown:
        Visualizador->paginaAbaixo();
        return true;
    case Qt::Key_Home:
        // Ctrl+Home and Ctrl+End go to the first and last page; alone they scroll within the
        // current page.
        ctrl ? Visualizador->irPara(1) : Visualizador->rolaTopo();
        return true;
    case Qt::Key_End:
        ctrl ? Visualizador->irPara(Visualizador->paginas()) : Visualizador->rolaFim();
        return true;
    case Qt::Key_Up:
        Visualizador->rola(-1);
        return true;
    case Qt::Key_Down:
        Visualizador->rola(1);
        return true;
    case Qt::Key_Left:
        Visualizador->rolaLado(-1);
        return true;
    case Qt::Key_Right:
        Visualizador->rolaLado(1);
        return true;
    // The handled keys return true so the event filter consumes them; other keys reach the edit.
    default:
        return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NumEdit1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The pages are generated the first time the page edit is entered.
            if (!Executed) {
                // Set before generating, so later focus-ins during the same showing do not
                // generate again.
                Executed = true;
                ExecutaProtegido([this] { Visualizador->geraPaginas(); });
            }
            break;
        case QEvent::FocusOut:
            // Leaving the edit also applies the typed page.
            VaiParaPagina();
            break;
        case QEvent::KeyPress:
            if (TeclaPagina(*static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

} // namespace talvo
