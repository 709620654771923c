#pragma once
// The serial port's setup dialog: port name, baud rate, data and stop bits,
// parity and flow control of a TComPort.

#include "ComPort.h"

#include <QDialog>

class QComboBox;

namespace talvo {

class TF_ConfiguraPorta : public QDialog {
    Q_OBJECT
public:
    TF_ConfiguraPorta(TComPort& porta, QWidget* parent = nullptr);
    // Shows the dialog; true, with the port's settings changed, when the operator confirms.
    static bool Edita(TComPort& porta, QWidget* parent = nullptr);

    void accept() override;

private:
    TComPort& porta_;
    QComboBox* cbPorta = nullptr;
    QComboBox* cbVelocidade = nullptr;
    QComboBox* cbBitsDados = nullptr;
    QComboBox* cbBitsParada = nullptr;
    QComboBox* cbParidade = nullptr;
    QComboBox* cbControleFluxo = nullptr;
};

} // namespace talvo
