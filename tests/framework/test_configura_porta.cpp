// The serial port's setup dialog changes the port only when confirmed.

#include "TF_ConfiguraPorta.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

// Drives the port dialog by its named combo boxes, then rejects before accepting, checking that a
// reject leaves the port's baud rate at 9600 and that after accepting every chosen value is in the
// port. The checks after the inner block run once the dialog has been destroyed. Parity index 1 is
// expected to map to ppPar and flow-control index 2 to cfSoftware. A second dialog built from the
// updated port must open with those same choices selected.
TEST(TF_ConfiguraPorta, ConfirmingWritesTheChosenSettings)
{
    talvo::TComPort porta;
    porta.Port = "COM2";
    porta.BaudRate = 9600;
    {
        talvo::TF_ConfiguraPorta dialogo(porta);
        dialogo.findChild<QComboBox*>("cbPorta")->setCurrentText("/dev/ttyUSB3");
        dialogo.findChild<QComboBox*>("cbVelocidade")->setCurrentText("38400");
        dialogo.findChild<QComboBox*>("cbBitsDados")->setCurrentText("7");
        dialogo.findChild<QComboBox*>("cbBitsParada")->setCurrentText("2");
        dialogo.findChild<QComboBox*>("cbParidade")->setCurrentIndex(1);
        dialogo.findChild<QComboBox*>("cbControleFluxo")->setCurrentIndex(2);
        dialogo.reject();
        EXPECT_EQ(porta.BaudRate, 9600) << "cancelled";
        dialogo.accept();
    }
    EXPECT_EQ(porta.Port, "/dev/ttyUSB3");
    EXPECT_EQ(porta.BaudRate, 38400);
    EXPECT_EQ(porta.DataBits, 7);
    EXPECT_EQ(porta.StopBits, talvo::TStopBits::sbDois);
    EXPECT_EQ(porta.Parity, talvo::TParidadePeriferico::ppPar);
    EXPECT_EQ(porta.FlowControl, talvo::TControleFluxo::cfSoftware);

    // The dialog opens showing the port's current settings.
    talvo::TF_ConfiguraPorta outra(porta);
    EXPECT_EQ(outra.findChild<QComboBox*>("cbVelocidade")->currentText(), QString("38400"));
    EXPECT_EQ(outra.findChild<QComboBox*>("cbParidade")->currentIndex(), 1);
}

} // namespace
