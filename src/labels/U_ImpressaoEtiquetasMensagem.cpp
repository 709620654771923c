/*
 * Builds and runs a modal message box with a text label, up to three answer buttons and a context
 * menu offering "&Não". Mostra picks which buttons are visible, clears the stored answer and shows
 * the dialog through Interacao. Each button and the menu action goes through responde, which
 * stores the answer code before done() closes the dialog, so resultado() can be read after Mostra
 * returns.
 */
#include "U_ImpressaoEtiquetasMensagem.h"

#include "Interacao.h"
#include "Sons.h"
#include "U_Mensagem.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setWindowTitle(tr("Mensagem"));
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EstiloMensagem(Panel1);
    Panel1->setMinimumHeight(90);
    layout->addWidget(Panel1, 1);
    auto* botoes = new QHBoxLayout;
    // Each button closes the dialog through responde with its own pair: the answer that Mostra
    // returns and the QDialog result code.
    const auto botao = [&](const char* nome, const QString& texto, int resultado, int codigo) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setMinimumSize(110, 34);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, resultado, codigo] { responde(resultado, codigo); });
        return b;
    };
    botoes->addStretch();
    SpeedButton2 = botao("SpeedButton2", tr("&Sim"), 6, QDialog::Accepted);
    SpeedButton3 = botao("SpeedButton3", tr("&Não"), 7, QDialog::Rejected);
    // "&OK" ends with Accepted, like "&Sim", so only the answer code (1 or 6) tells them apart.
    SpeedButton1 = botao("SpeedButton1", tr("&OK"), 1, QDialog::Accepted);
    botoes->addStretch();
    layout->addLayout(botoes);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* nao = PopupMenu1->addAction(tr("&Não"));
    connect(nao, &QAction::triggered, this, [this] { responde(7, QDialog::Rejected); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(mapToGlobal(ponto)); });
}

int TF_ImpressaoEtiquetasMensagem::Mostra(const QString& texto, bool sim, bool nao, bool ok)
{
    Panel1->setText(TextoMensagem(texto));
    SpeedButton2->setVisible(sim);
    SpeedButton3->setVisible(nao);
    SpeedButton1->setVisible(ok);
    // Cleared before every showing. Esc runs QDialog::reject without going through responde, so
    // Mostra then returns 0.
    resultado_ = 0;
    Interacao::atual().exibe(*this);
    return resultado_;
}

void TF_ImpressaoEtiquetasMensagem::responde(int resultado, int codigo)
{
    resultado_ = resultado;
    done(codigo);
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on each show event after the base handling, so the sound plays as the dialog appears.
    SomErro();
}

} // namespace talvo
