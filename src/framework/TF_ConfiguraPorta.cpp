/*
 * Builds a dialog of six combo boxes over a TComPort held by reference. The constructor selects
 * each box from the port's current settings, and accept copies the boxes' text or index back into
 * that same port before closing, so a cancelled dialog leaves the port untouched. Edita creates
 * the dialog on the stack, shows it through Interacao::atual() and reports whether it ended
 * accepted.
 */
#include "TF_ConfiguraPorta.h"

#include "Interacao.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>

namespace talvo {

namespace {

QComboBox* combo(QWidget* parent, const char* nome, const QStringList& itens, const QString& atual)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    // indexOf gives -1 when atual is not among the items, and max turns that into 0, so an
    // unlisted value selects the first item: a BaudRate of 1000 shows "110", and confirming then
    // writes 110.
    c->setCurrentIndex(std::max(0, static_cast<int>(itens.indexOf(atual))));
    return c;
}

} // namespace

TF_ConfiguraPorta::TF_ConfiguraPorta(TComPort& porta, QWidget* parent) : QDialog(parent), porta_(porta)
{
    setObjectName(QStringLiteral("F_ConfiguraPorta"));
    setWindowTitle(tr("Configuração da Porta"));

    QStringList portas;
    // COM1 to COM20 are always offered, whether or not such ports exist.
    for (int n = 1; n <= 20; ++n)
        portas << QStringLiteral("COM%1").arg(n);
    // QDir::System is needed because device nodes are neither regular files nor folders; without
    // it entryList would find no ttyUSB or ttyACM entries.
    for (const QString& d : QDir(QStringLiteral("/dev")).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                                                   QDir::System))
        portas << QStringLiteral("/dev/") + d;
    // The current name is put first when it is not listed, for example "COM25" or an empty name,
    // so the combo can select it instead of falling back to COM1.
    if (!portas.contains(porta.Port))
        portas.prepend(porta.Port);
    cbPorta = combo(this, "cbPorta", portas, porta.Port);
    // Editable so the operator can type a name that is not listed; accept trims the typed text.
    cbPorta->setEditable(true);
    cbVelocidade = combo(this, "cbVelocidade",
                         {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600",
                          "115200", "128000", "256000"},
                         QString::number(porta.BaudRate));
    cbBitsDados = combo(this, "cbBitsDados", {"5", "6", "7", "8"}, QString::number(porta.DataBits));
    // Any value other than sbUm or sbUmEMeio shows as "2".
    cbBitsParada = combo(this, "cbBitsParada", {"1", "1.5", "2"},
                         porta.StopBits == TStopBits::sbUm ? "1" : porta.StopBits == TStopBits::sbUmEMeio ? "1.5" : "2");
    cbParidade = combo(this, "cbParidade", {tr("Nenhuma"), tr("Par"), tr("Ímpar"), tr("Marca"), tr("Espaço")}, QString());
    // Parity and flow control are chosen by index, so the order of these items must match the
    // order of TParidadePeriferico and TControleFluxo.
    cbParidade->setCurrentIndex(static_cast<int>(porta.Parity));
    cbControleFluxo = combo(this, "cbControleFluxo", {tr("Nenhum"), tr("Hardware"), tr("Software")}, QString());
    cbControleFluxo->setCurrentIndex(static_cast<int>(porta.FlowControl));

    auto* form = new QFormLayout(this);
    form->addRow(tr("Porta"), cbPorta);
    form->addRow(tr("Velocidade"), cbVelocidade);
    form->addRow(tr("Bits de dados"), cbBitsDados);
    form->addRow(tr("Bits de parada"), cbBitsParada);
    form->addRow(tr("Paridade"), cbParidade);
    form->addRow(tr("Controle de fluxo"), cbControleFluxo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(botoes);
}

void TF_ConfiguraPorta::accept()
{
    porta_.Port = cbPorta->currentText().trimmed();
    // These combos are not editable, so the text is always one of the listed numbers and toInt
    // succeeds.
    porta_.BaudRate = cbVelocidade->currentText().toInt();
    porta_.DataBits = cbBitsDados->currentText().toInt();
    const QString parada = cbBitsParada->currentText();
    // Reverse of the constructor's mapping: any text other than "1" or "1.5" becomes sbDois.
    porta_.StopBits = parada == QLatin1String("1") ? TStopBits::sbUm : parada == QLatin1String("1.5") ? TStopBits::sbUmEMeio : TStopBits::sbDois;
    porta_.Parity = static_cast<TParidadePeriferico>(cbParidade->currentIndex());
    porta_.FlowControl = static_cast<TControleFluxo>(cbControleFluxo->currentIndex());
    QDialog::accept();
}

bool TF_ConfiguraPorta::Edita(TComPort& porta, QWidget* parent)
{
    TF_ConfiguraPorta dialogo(porta, parent);
    // The dialog is destroyed on return; the port has been changed only when accept ran.
    return Interacao::atual().exibe(dialogo) == QDialog::Accepted;
}

} // namespace talvo
