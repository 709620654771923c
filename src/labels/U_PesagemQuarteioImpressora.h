#pragma once
// The weighing screen's label printer port: one of the device names of the
// list or any device or file path typed in. It is kept per terminal in
// ".\PORT.INI" (section F_PesagemQuarteioImpressora, key PORT): read when the
// form is created, written back whenever it closes.

#include "C_Form5.h"

class QComboBox;
class QGroupBox;

namespace talvo {

class TF_PesagemQuarteioImpressora : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PesagemQuarteioImpressora(QWidget* parent = nullptr);

    // The port the labels go to: the combo box's text as it stands.
    QString porta() const;
    void definePorta(const QString& porta);
    // Back to the first port of the list ("PRN").
    void PrimeiraOpcao();

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

private:
    // Stores the port; raises when PORT.INI cannot be written.
    void FormClose();
};

} // namespace talvo
