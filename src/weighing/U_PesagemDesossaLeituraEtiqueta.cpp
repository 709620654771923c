/*
 * A non-modal, always-on-top window that lists the labels read for a hook, shows three counters
 * and offers a manual code entry switched by F12 or a checkbox. The session drives it. mostra
 * repaints everything from a TResumoEtiquetas summary, and each operator action (the checkbox, the
 * entry losing focus, F12, OK, Cancel, Esc, closing) goes to the session, mostly through
 * ExecutaProtegido or ConectaProtegido. manual_ holds the last manual state shown, so focus and
 * clearing happen only when it changes. lendo_ blocks a nested submission of the manual entry
 * while one is in progress.
 */
#include "U_PesagemDesossaLeituraEtiqueta.h"

#include "Apresentador.h"
#include "ResumoEtiquetas.h"
#include "SessaoPesagem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace talvo {

namespace {

// A large bold counter of the summary strip.
QLabel* contador(QWidget* dono, const char* nome, const QColor& cor)
{
    // Starts with the text the summary gives for zero, so the strip reads correctly before the
    // first mostra.
    auto* l = new QLabel(TResumoEtiquetas::contador(0), dono);
    l->setObjectName(QLatin1String(nome));
    QFont fonte = l->font();
    fonte.setPointSize(28);
    fonte.setBold(true);
    l->setFont(fonte);
    QPalette paleta = l->palette();
    // The WindowText role colours a QLabel's text; only the remaining-labels counter gets red.
    paleta.setColor(QPalette::WindowText, cor);
    l->setPalette(paleta);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TF_PesagemDesossaLeituraEtiqueta::TF_PesagemDesossaLeituraEtiqueta(TSessaoPesagem& sessao, QWidget* parent)
    : TFilter5(parent), sessao_(sessao)
{
    setObjectName(QStringLiteral("F_PesagemDesossaLeituraEtiqueta"));
    setWindowTitle(tr("Etiquetas Lidas"));
    // No title-bar buttons: it closes through OK or Cancel only; always on top.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(478, 404);

    auto* layout = new QVBoxLayout(Conteudo);
    auto* manual = new QHBoxLayout;
    lblEtiquetaManual = new QLabel(tr("Etiqueta Manual"), Conteudo);
    edtCodBarManual = new QLineEdit(Conteudo);
    edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
    // Stays disabled until mostra sees the summary in manual mode.
    edtCodBarManual->setEnabled(false);
    // textEdited fires only on user edits, not on setText, so the upper-casing below does not
    // re-enter this handler. The cursor is saved and restored because setText moves it to the end.
    connect(edtCodBarManual, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Codes are read in upper case.
        if (texto != texto.toUpper()) {
            const int cursor = edtCodBarManual->cursorPosition();
            edtCodBarManual->setText(texto.toUpper());
            edtCodBarManual->setCursorPosition(cursor);
        }
    });
    cbCodBarManual = new QCheckBox(tr("F12 - Manual "), Conteudo);
    cbCodBarManual->setObjectName(QStringLiteral("cbCodBarManual"));
    // The click only goes to the session; the box's shown state and enabled state are set again
    // from the summary on each mostra.
    ConectaProtegido(cbCodBarManual, &QCheckBox::clicked, this, [this](bool marcada) { sessao_.MarcaManualResumo(marcada); });
    manual->addWidget(lblEtiquetaManual);
    manual->addWidget(edtCodBarManual, 1);
    manual->addWidget(cbCodBarManual);
    layout->addLayout(manual);

    // Starts with no rows; mostra sets the row count from the summary's list.
    grdEtq = new QTableWidget(0, 2, Conteudo);
    grdEtq->setObjectName(QStringLiteral("grdEtq"));
    grdEtq->setHorizontalHeaderLabels({tr("Ordem"), tr("Código de Barras")});
    grdEtq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEtq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEtq->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEtq->verticalHeader()->hide();
    grdEtq->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdEtq->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdEtq, 1);

    pnlResumo = new QWidget(Conteudo);
    pnlResumo->setObjectName(QStringLiteral("pnlResumo"));
    auto* resumo = new QGridLayout(pnlResumo);
    lblGancheira = contador(pnlResumo, "lblGancheira", Qt::black);
    lblLidas = contador(pnlResumo, "lblLidas", Qt::black);
    lblRestantes = contador(pnlResumo, "lblRestantes", Qt::red);
    int coluna = 0;
    // Each pair fills one column: the caption in grid row 0 and its counter in row 1, for columns
    // 0, 1 and 2.
    for (const auto& [titulo, valor] : {std::pair{tr("Gancheira"), lblGancheira}, std::pair{tr("Lidas"), lblLidas},
                                        std::pair{tr("Restantes"), lblRestantes}}) {
        auto* legenda = new QLabel(titulo, pnlResumo);
        legenda->setAlignment(Qt::AlignCenter);
        resumo->addWidget(legenda, 0, coluna);
        resumo->addWidget(valor, 1, coluna);
        ++coluna;
    }
    layout->addWidget(pnlResumo);

    // Subtracting the window's own centre (about 238,201 for 478×404) puts its middle on the
    // centre of the primary screen; with no screen it stays where it is.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TF_PesagemDesossaLeituraEtiqueta::mostra(const TResumoEtiquetas& resumo)
{
    const auto& etiquetas = resumo.qEtq();
    // The table is resized to the list, so rows from a longer earlier list are dropped, an empty
    // list leaves no rows, and setItem replaces the items of kept rows.
    grdEtq->setRowCount(static_cast<int>(etiquetas.size()));
    for (int i = 0; i < grdEtq->rowCount(); ++i) {
        grdEtq->setItem(i, 0, new QTableWidgetItem(QString::number(etiquetas[static_cast<size_t>(i)].ID_ETIQUETA)));
        grdEtq->setItem(i, 1, new QTableWidgetItem(etiquetas[static_cast<size_t>(i)].CODBAR_ETIQUETA));
    }
    // The hook's piece count comes from qtd_registros; read and remaining counts come from the
    // summary's own methods.
    lblGancheira->setText(TResumoEtiquetas::contador(resumo.qtd_registros));
    lblLidas->setText(TResumoEtiquetas::contador(resumo.lidas()));
    lblRestantes->setText(TResumoEtiquetas::contador(resumo.restantes()));

    cbCodBarManual->setChecked(resumo.manual());
    // The box can show manual mode while disabled, when the summary does not allow switching.
    cbCodBarManual->setEnabled(resumo.manualHabilitado());
    edtCodBarManual->setEnabled(resumo.manual());
    // Compared with the last state shown, so repeated repaints in manual mode do not keep pulling
    // focus or wiping what is being typed.
    if (resumo.manual() != manual_) {
        manual_ = resumo.manual();
        // Checking the box gives the entry the focus; unchecking clears it.
        if (manual_)
            edtCodBarManual->setFocus();
        else
            edtCodBarManual->clear();
    }
}

void TF_PesagemDesossaLeituraEtiqueta::edtCodBarManualExit()
{
    // A focus change during the session call would re-enter through eventFilter; the flag makes
    // that nested call return at once.
    if (lendo_)
        return;
    lendo_ = true;
    // Resets the flag on every exit path, including an exception from the session.
    const auto fim = qScopeGuard([this] { lendo_ = false; });
    const TSessaoPesagem::TEtiquetaDigitada r = sessao_.DigitaEtiquetaResumo(edtCodBarManual->text());
    // A refused label stays in the entry to be corrected.
    if (!r.aceita)
        return;
    // The entry regains focus only when the session asks for it and the entry is still enabled,
    // since a repaint during the call may have turned manual mode off.
    edtCodBarManual->clear();
    if (r.foco && edtCodBarManual->isEnabled())
        edtCodBarManual->setFocus();
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton2Click()
{
    sessao_.OkResumo();
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton1Click()
{
    sessao_.CancelaResumo();
}

void TF_PesagemDesossaLeituraEtiqueta::reject()
{
    // Neither this nor the Cancel handler calls the base reject, so whether the window closes is
    // left to the session.
    ExecutaProtegido([this] { SpeedButton1Click(); });
}

void TF_PesagemDesossaLeituraEtiqueta::closeEvent(QCloseEvent* event)
{
    // Stays true unless FechaResumo runs and returns false; only then is the close ignored.
    bool fecha = true;
    ExecutaProtegido([&] { fecha = sessao_.FechaResumo(); });
    if (fecha)
        event->accept();
    else
        event->ignore();
}

void TF_PesagemDesossaLeituraEtiqueta::keyPressEvent(QKeyEvent* event)
{
    // F12 is consumed here and never reaches the base handler.
    if (event->key() == Qt::Key_F12) {
        ExecutaProtegido([this] { sessao_.AlternaManualResumo(); });
        return;
    }
    TFilter5::keyPressEvent(event);
}

bool TF_PesagemDesossaLeituraEtiqueta::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the manual entry submits its code; the event is always passed on to the base filter
    // afterwards.
    if (watched == edtCodBarManual && event->type() == QEvent::FocusOut)
        ExecutaProtegido([this] { edtCodBarManualExit(); });
    return TFilter5::eventFilter(watched, event);
}

} // namespace talvo
