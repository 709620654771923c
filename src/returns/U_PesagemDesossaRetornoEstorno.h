#pragma once
// "Estorno Pesagem": a return recorded in error is undone. The operator takes
// the order's newest return or names the box it made (read with this
// dialog's own reader, or typed); OK removes the return and its box while the
// box is still in stock and not cancelled.
// What the dialog shows is a TEstadoEstornoRetorno, written by mostra().

#include "C_Form5.h"
#include "ComPort.h"
#include "EstadoRetorno.h"
#include "Query.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace talvo {

class TF_ImpressaoEtiquetasMensagem;
class TF_PesagemDesossaRetorno;

class TF_PesagemDesossaRetornoEstorno : public TFilter5 {
    Q_OBJECT
public:
    TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& retorno, QWidget* parent = nullptr);
    ~TF_PesagemDesossaRetornoEstorno() override;

    // A code from the reader.
    void DataPacketLeitorPacket(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The entry choice that has the focus shows its caption in red.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SpeedButton2Click() override;

private:
    QToolButton* SpeedButton3 = nullptr;  // "<F8> Con&figurar"
    QRadioButton* rdbEntradaLeitor = nullptr;
    QRadioButton* rdbEntradaManual = nullptr;
    QRadioButton* rdbUltimaPesagem = nullptr;
    QRadioButton* rdbEtiqueta = nullptr;
    QLineEdit* edtEtiqueta = nullptr;
    QToolButton* btnPesquisar = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblDataProducao = nullptr;
    QLabel* lblDataValidade = nullptr;
    QLabel* lblPecas = nullptr;
    QLabel* lblPeso = nullptr;
    TF_ImpressaoEtiquetasMensagem* F_Mensagem = nullptr;
    TComPort ComPortLeitor;
    TComDataPacket DataPacketLeitor;

    // An entry form chosen, then the newest return taken.
    void escolheEntrada(TEntradaEstorno entrada);
    void rdbUltimaPesagemClick();
    void rdbEtiquetaClick();
    void edtEtiquetaExit();
    // Positions on the order's newest return (no box number) or on the
    // return that made the box; the box number of the return found, empty
    // when none (told).
    QString LocalizaRetorno(const QString& numeroCaixa = {});
    // The state and the return found on the controls, their signals blocked.
    void mostra();
    void ConectaLeitor();
    bool serial() const;

    TF_PesagemDesossaRetorno& retorno_;
    Query Q_DadosEtiqueta;
    TEstadoEstornoRetorno estado_;
    bool mostrado_ = false;
};

} // namespace talvo
