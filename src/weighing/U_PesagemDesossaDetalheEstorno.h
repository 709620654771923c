#pragma once
// "Informe o Número da Etiqueta....": the reversal dialog of the weighing
// screen (Alt+F10). The operator reads (its own reader port) or types a box,
// slaughter or hanger label of the order; the session finds it and decides
// OK and Cancel; the dialog shows the details and forwards the actions.

#include "C_Form5.h"
#include "ComPort.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace talvo {

class TSessaoPesagem;

class TF_PesagemDesossaDetalheEstorno : public TFilter5 {
    Q_OBJECT
public:
    TF_PesagemDesossaDetalheEstorno(TSessaoPesagem& sessao, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalheEstorno() override;

    QToolButton* SpeedButton3 = nullptr;  // "<F8> Configurar"
    QRadioButton* chkLeitor = nullptr;
    QRadioButton* chkManual = nullptr;
    QLineEdit* edtEtiqueta = nullptr;
    QLabel* ComLed3 = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblLote = nullptr;
    QLabel* lblDataProducao = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblNumeroSerie = nullptr;
    QLabel* lblPesoBruto = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblPesoLiquido = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblEtiqueta = nullptr;
    TComPort ComPort3;
    TComDataPacket ComDataPacket1;

    // A code from the reader or the label entry.
    void ComDataPacket1Packet(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The entry choice that has the focus shows its caption in red.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;

private:
    void chkLeitorClick();
    void chkManualClick();
    void edtEtiquetaExit();
    void mostra();
    void lampada();

    TSessaoPesagem& sessao_;
    bool serial_ = false;
};

} // namespace talvo
