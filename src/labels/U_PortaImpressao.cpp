/*
 * Builds the form that chooses the graphic-download port. The combo box starts with no port; every
 * non-spontaneous show puts in the port stored in PORT.INI in the current folder. "&OK" stores the
 * trimmed text through GravaPortaGrf and accepts the dialog. An empty choice only brings up an
 * error message, so the form stays open until a port is given.
 */
#include "U_PortaImpressao.h"

#include "Apresentador.h"
#include "ArquivoIni.h"
#include "Interacao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace talvo {

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    GroupBox1 = new QGroupBox(QStringLiteral("Porta"), Conteudo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // A typed path is used as it is, not added to the list of ports.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"),
                         QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                         QStringLiteral("LPT4"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                         QStringLiteral("COM3"), QStringLiteral("COM4")});
    // No port is chosen until the terminal's file names one.
    ComboBox1->setCurrentIndex(-1);
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Confirma a Porta de Impressão"));
    auto* grupo = new QHBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1, 1);
    grupo->addWidget(BitBtn1);
    auto* conteudo = new QVBoxLayout(Conteudo);
    conteudo->setContentsMargins(8, 8, 8, 8);
    conteudo->addWidget(GroupBox1);
    conteudo->addStretch();
    resize(300, 130);

    ConectaProtegido(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TF_PortaImpressao::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // A window coming back from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

void TF_PortaImpressao::FormShow()
{
    // An empty stored port leaves the combo box as it stands: empty on the first show, or the last
    // text on a later one.
    if (const QString porta = LePortaGrf(ArquivoNaPastaAtual(QStringLiteral("PORT.INI"))); !porta.isEmpty())
        ComboBox1->setCurrentText(porta);
}

void TF_PortaImpressao::BitBtn1Click()
{
    // Trimming means text made only of spaces counts as empty and is refused. A typed port is
    // stored without its surrounding spaces.
    const QString porta = ComboBox1->currentText().trimmed();
    if (porta.isEmpty()) {
        Interacao::atual().mensagem(QStringLiteral("Erro"), QStringLiteral("A porta de impressão não foi selecionada!"),
                                    Interacao::Icone::Erro);
        return;
    }
    GravaPortaGrf(ArquivoNaPastaAtual(QStringLiteral("PORT.INI")), porta);
    // Accept is reached only after the port is written, so a caller that sees Accepted finds the
    // new port in PORT.INI.
    accept();
}

} // namespace talvo
