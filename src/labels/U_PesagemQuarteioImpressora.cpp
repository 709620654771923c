#include "U_PesagemQuarteioImpressora.h"

#include "Apresentador.h"
#include "ArquivoIni.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace talvo {

namespace {

// The form's name is also its section of PORT.INI.
const QString Secao = QStringLiteral("F_PesagemQuarteioImpressora");
const QString Chave = QStringLiteral("PORT");

QString arquivoPortas()
{
    return ArquivoNaPastaAtual(QStringLiteral("PORT.INI"));
}

} // namespace

TF_PesagemQuarteioImpressora::TF_PesagemQuarteioImpressora(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(Secao);
    setWindowTitle(QStringLiteral("Impressora"));

    GroupBox1 = new QGroupBox(QStringLiteral("Porta Impressora"), Conteudo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // A typed path is used as it is, not added to the list of ports.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"),
                         QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                         QStringLiteral("COM2"), QStringLiteral("COM3")});
    auto* grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1);
    auto* conteudo = new QVBoxLayout(Conteudo);
    conteudo->setContentsMargins(8, 8, 8, 8);
    conteudo->addWidget(GroupBox1);
    conteudo->addStretch();
    resize(260, 130);

    PrimeiraOpcao();
    definePorta(LeIni(arquivoPortas(), Secao, Chave, porta()));

    // Every way of closing ("&Sair", Esc, the window's button, exec's end) finishes the dialog.
    ConectaProtegido(this, &QDialog::finished, this, [this] { FormClose(); });
}

QString TF_PesagemQuarteioImpressora::porta() const
{
    return ComboBox1->currentText();
}

void TF_PesagemQuarteioImpressora::definePorta(const QString& porta)
{
    ComboBox1->setCurrentText(porta);
}

void TF_PesagemQuarteioImpressora::PrimeiraOpcao()
{
    ComboBox1->setCurrentIndex(0);
}

void TF_PesagemQuarteioImpressora::FormClose()
{
    GravaIni(arquivoPortas(), Secao, Chave, porta());
}

} // namespace talvo
