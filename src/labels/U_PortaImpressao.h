#pragma once
// The port the printer graphics are downloaded through, chosen per terminal:
// one of the device names of the list or any device or file path typed in.
// It is kept as the first-line record of ".\PORT.INI", beside the label
// printer port's section.

#include "C_Form5.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace talvo {

class TF_PortaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // &OK

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts the stored port into the combo box.
    void FormShow();
    // Stores the chosen port and closes; an empty choice is refused and the form stays open.
    void BitBtn1Click();
};

} // namespace talvo
