#pragma once
// "Pesagem Retorno de Matéria-Prima": raw material that entered deboning and
// was not used goes back to stock. The operator reads the label of a box
// weighed into the order, weighs what goes back and confirms: a new box, the
// return's row and the new box's label. From here a return is reversed
// (Ctrl+F2) and a return's label printed again (F10).
//
// The weighing screen opens it modally with its own devices closed; this
// screen opens the same scale and reader while it shows.
//
// What the screen shows is a TEstadoRetorno: the handlers decide from it and
// change it, and mostra() writes it to the controls.

#include "AquisicaoPeso.h"
#include "C_Form5.h"
#include "ComPort.h"
#include "EstadoRetorno.h"
#include "Query.h"
#include "Rotinas.h"
#include "U_RotinaBalanca.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace talvo {

class ContextoEntradaProducao;
class TGradeDados;
class TNumEdit;

// What the weighing screen lends the return screen that it opens.
struct TBalancaRetorno {
    TParametrizacaoPeriferico parametroPeriferico;  // its scale and reader
    double tara = 0;                                // its current tare
    QString portaImpressora;                        // its label printer port
};

class TF_PesagemDesossaRetorno : public TF_Single_Form5 {
    Q_OBJECT
public:
    // contexto: the production-entry list (not owned); balanca: what the
    // weighing screen that opens this one lends it.
    TF_PesagemDesossaRetorno(ContextoEntradaProducao& contexto, const TBalancaRetorno& balanca,
                             QWidget* parent = nullptr);
    ~TF_PesagemDesossaRetorno() override;

    // For the reversal dialog: the order, the line's company, the terminal's
    // devices, the code completion of typed codes.
    QVariant idOrdemProducao() const;
    QVariant codigoEmpresa() const;
    const TParametrizacaoPeriferico& parametroPeriferico() const { return parametroPeriferico_; }
    QString CompletaCodigo(const QString& codigo, bool digitado);
    // A reversal is under way (no confirmation), and has ended (readings go on).
    void IniciaEstorno();
    void TerminaEstorno();
    // The order's returns read again.
    void Atualiza_Grids();

    // One scale frame read: whether it was shown (the weighing is open and
    // nothing confirmed it already).
    bool LeituraGenerica(const QString& frame);
    // A code from the reader.
    void DataPacketLeitorPacket(const QString& codigo);
    // The network scale (tests drive their scale simulator through it).
    TClientSocket& ssClientBalanca() { return ssClientBalanca_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* btnAbrirPesagem = nullptr;
    QToolButton* btnEstorno = nullptr;
    QToolButton* btnSegundaViaGarrao = nullptr;
    QToolButton* btnConfirma = nullptr;
    QLabel* LedConfirma = nullptr;
    QCheckBox* chkPesagemAuto = nullptr;
    QCheckBox* chkManual = nullptr;  // "<F6>Etiqueta:"
    QLineEdit* edtProduto = nullptr;
    QToolButton* btnProduto = nullptr;
    QLabel* lblDescricaoProduto = nullptr;
    QLineEdit* edtManualID = nullptr;
    QToolButton* btnCaixa = nullptr;
    TNumEdit* edtTara = nullptr;
    QLabel* lblPecas = nullptr;
    TNumEdit* edtPecas = nullptr;
    QLabel* lblPesoBruto = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblPesoLiquido = nullptr;
    QLabel* lblPesagemDesativada = nullptr;
    QLabel* lblAguardando = nullptr;
    QLabel* lblMensagem = nullptr;
    TGradeDados* cxGrid1 = nullptr;
    TComPort ComPortBalanca;
    TComDataPacket ComDataPacketBalanca;
    TClientSocket ssClientBalanca_;
    TComPort ComPortLeitor;
    TComDataPacket DataPacketLeitor;

    void FormShow();
    // A frame of the serial splitter (porPacote) or the socket, read after the configured pause.
    void recebeQuadro(const QString& frame, bool porPacote);
    void leQuadro(const QString& frame, bool porPacote);
    void montaTela();
    void conecta();
    void ConectaBalanca();
    void ConectaLeitor();
    void FechaLeitor();
    void ConfiguraBalanca();
    // The weighing closed, what it read dropped.
    void mostraFechada();
    void btnAbrirPesagemClick();
    // The serial reader follows "<F6>Etiqueta:" (closed while codes are typed).
    void chkManualClick();
    void edtManualIDExit();
    void edtProdutoExit();
    void btnProdutoClick();
    void btnCaixaClick();
    bool LocalizaEtiqueta(const QString& codigo);
    // F5, or the scale's answer under the request/response protocol (daBalanca).
    void btnConfirmaClick(bool daBalanca);
    // The checks before recording, in their order; false after the first refusal, shown.
    bool verifica();
    void grava();
    void ReiniciaLeitura();
    void btnSegundaViaGarraoClick();
    void btnEstornoClick();
    // The return screen's devices and open weighing put aside around a dialog, and back.
    template <typename Acao> void semLeitor(Acao acao);
    bool PermiteSegundaVia(const QString& usuario) const;
    bool prix() const { return parametroPeriferico_.protocoloBalancaPrix == 1; }
    void SomOK();
    // The state on the controls, their signals blocked.
    void mostra();

    ContextoEntradaProducao& contexto_;
    const TBalancaRetorno balanca_;
    TParametrizacaoPeriferico parametroPeriferico_;
    TBalanca objBalanca;
    TAquisicaoPeso aquisicao_;  // Pesando, Nova_Pesagem and the weight taken
    TEstadoRetorno estado_;
    bool erro_ = false;
    bool erro_codigo_barras_ = false;
    bool erroEtiqueta_ = false;
    QString CodBarra_;
    QString nomeTerminal_;
    bool mostrada_ = false;
    QTimer* timerAguardando_ = nullptr;
    Query Q_PesagemRetorno;
    Query Q_DadosEtiqueta;
    Query Q_ParametoCodigoBarras;
};

} // namespace talvo
