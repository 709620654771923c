#pragma once
// The weighing screen of the deboning floor ("Detalhes Entrada Produção"):
// the operator picks a production order and an entry form (scale, manual,
// reader, reader and scale), states the product and weighs. The session
// (TSessaoPesagem) holds the state and the rules; this screen shows them.

#include "C_DetailGrid5.h"
#include "SessaoPesagem.h"
#include "U_PesagemDesossaLeituraEtiqueta.h"

#include <QPointer>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace talvo {

class ContextoEntradaProducao;
class TF_PesagemQuarteioImpressora;
class TGradeDados;
class TNumEdit;

// The controls, laid out.
class TCF_PesagemDesossaDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TCF_PesagemDesossaDetalhe(QWidget* parent = nullptr);

    // Order, terminal, scale and entry form.
    QLabel* lblOrdemProducao = nullptr;
    QComboBox* cmbOrdemProducao = nullptr;
    QLabel* txtOrdemProducao = nullptr;
    QToolButton* btnOp = nullptr;
    QLabel* lblTerminal = nullptr;
    QLabel* lblAliasTerminal = nullptr;
    QLabel* lblBalanca = nullptr;
    QComboBox* cmbBalanca = nullptr;
    QLabel* lblFormaEntrada = nullptr;
    QGroupBox* cxRadioGroup1 = nullptr;
    QButtonGroup* grupoFormaEntrada = nullptr;
    QRadioButton* rbFormaEntrada[4];
    QCheckBox* CheckBox1 = nullptr;         // "&Pesagem Automática"
    QCheckBox* ChkPesagemManual = nullptr;  // "Pesagem Manual"
    QLabel* lblAguardando = nullptr;        // "Aguardando Pesagem ..."

    // Product, lot, carcass.
    QLabel* lblProduto = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* btnBuscaProduto = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* lblLote = nullptr;
    QLineEdit* Edit4 = nullptr;
    QToolButton* btnBuscaLote = nullptr;
    QLabel* lblDescricaoLote = nullptr;
    QWidget* pnlEspecie = nullptr;
    QComboBox* DBLookupComboBox1 = nullptr;  // species
    QComboBox* DBLookupComboBox2 = nullptr;  // typification
    QComboBox* DBLookupComboBox3 = nullptr;  // quality
    QLabel* lblNumero = nullptr;
    QLineEdit* edtNumero = nullptr;
    QWidget* pnlEnderecamento = nullptr;
    QComboBox* DBLookupComboBox4 = nullptr;  // storage address

    // Label reading.
    QWidget* pnlEtiqueta = nullptr;
    QCheckBox* CheckBox2 = nullptr;  // "F12 - Manual "
    QLineEdit* Edit6 = nullptr;
    QToolButton* B_ConfLeitor = nullptr;
    QWidget* pnlMensagem = nullptr;
    QLabel* lblMensagem = nullptr;
    QLabel* lblSemConexao = nullptr;

    // Weight.
    QWidget* pnlPeso = nullptr;
    QLabel* Label8 = nullptr;   // gross
    QLabel* Label19 = nullptr;  // total tare, "-0.000"
    QLabel* Label22 = nullptr;  // net
    QCheckBox* b_Liga = nullptr;
    TNumEdit* Edit2 = nullptr;  // the weight to confirm
    QLabel* Label28 = nullptr;  // "Peso Confirmado!"
    QTimer* Timer1 = nullptr;
    QWidget* pnlQtdManual = nullptr;
    TNumEdit* nEdtQtdManual = nullptr;

    // Tares.
    QWidget* pnlTara = nullptr;
    QLabel* lblTaraCarretilha = nullptr;
    TNumEdit* NumEdit1 = nullptr;  // trolley tare
    QWidget* pnlGancheira = nullptr;
    QCheckBox* cbGancheira = nullptr;
    QLabel* lblTaraGancheira = nullptr;
    TNumEdit* edtTaraGancheira = nullptr;
    QSpinBox* SpinGancheira = nullptr;
    QCheckBox* cbBalancim = nullptr;
    TNumEdit* edtTaraBalancim = nullptr;
    QWidget* pnlRecipiente = nullptr;
    QComboBox* cmbRecipiente = nullptr;
    QSpinBox* edtVaras = nullptr;
    QLabel* lblPesoRecipiente = nullptr;
    QLabel* lblTotalVaras = nullptr;
    QLabel* lblTaraRecipiente = nullptr;

    // Totals.
    QWidget* pnlTotalOP = nullptr;
    QLabel* lblQtdeRegistradaOP = nullptr;
    QLabel* lblPesoRegistradoOP = nullptr;
    QLabel* lblQtdeRestanteOP = nullptr;
    QLabel* lblPesoRestanteOP = nullptr;
    QLabel* lblUnidadeOP = nullptr;
    QWidget* pnlTotalDia = nullptr;
    QLabel* lblQtdeRegistradaDia = nullptr;
    QLabel* lblPesoRegistradoDia = nullptr;
    QLabel* lblQtdeRestanteDia = nullptr;
    QLabel* lblPesoRestanteDia = nullptr;
    QLabel* lblUnidadeDia = nullptr;
    QWidget* pnlTotalProduto = nullptr;
    QLabel* lblQtdeRegistradaProduto = nullptr;
    QLabel* lblPesoRegistradoProduto = nullptr;
    QLabel* lblQtdeRestanteProduto = nullptr;
    QLabel* lblPesoRestanteProduto = nullptr;
    QLabel* lblUnidadeProduto = nullptr;
    QLabel* lblUnidadeProduto2 = nullptr;

    TGradeDados* cxGrid1 = nullptr;
    QWidget* pnlProgresso = nullptr;
    QProgressBar* ProgressBarProgressoValidacao = nullptr;

    // Keys.
    QToolButton* SpeedButton10 = nullptr;  // F1 "F1-&Abrir" / "F1-E&ncerrar"
    QToolButton* btnF2 = nullptr;
    QToolButton* btnF3 = nullptr;
    QToolButton* btnF4 = nullptr;
    QToolButton* B_Confirma = nullptr;  // F5
    QToolButton* btnF6 = nullptr;
    QToolButton* btnF7 = nullptr;
    QToolButton* btnF8 = nullptr;
    QToolButton* btnF9 = nullptr;
    QToolButton* btnAltF10 = nullptr;
    QToolButton* btnF10 = nullptr;
    QToolButton* btnF11 = nullptr;
    QWidget* pnlParar = nullptr;
    QToolButton* b_parar = nullptr;  // Alt+F12
    QToolButton* btnRetornar = nullptr;
    QToolButton* btnImpressora = nullptr;
    QToolButton* btnCarregarGrf = nullptr;
};

// The screen over the weighing session: its controls show the session's
// state and the operator's actions go to the session's verbs. Every rule
// lives in TSessaoPesagem.
class TF_PesagemDesossaDetalhe : public TCF_PesagemDesossaDetalhe {
    Q_OBJECT
public:
    // contexto: the production-entry screen that opens this one (not owned).
    TF_PesagemDesossaDetalhe(ContextoEntradaProducao& contexto, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    TSessaoPesagem& sessao() { return *sessao_; }
    TDispositivosBalanca& dispositivos() { return sessao_->dispositivos(); }
    TF_PesagemQuarteioImpressora* impressora() const { return F_PesagemQuarteioImpressora; }
    // The window of the hook's labels while they are read; null otherwise.
    TF_PesagemDesossaLeituraEtiqueta* resumoEtiquetas() const { return F_PesagemDesossaLeituraEtiqueta; }
    // The return-weighing screen, shown modally by "&Retornar Matéria-Prima"
    // while this screen's devices are closed.
    void defineRetornoMateriaPrima(std::function<void(TF_PesagemDesossaDetalhe&)> retorno);

protected:
    void FormShow() override;
    bool podeFechar() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Apresentacao;
    void FormCreate();
    void montaGrade();
    // The operator's actions to the session's verbs, and its signals to the controls.
    void conecta();
    void conectaProduto();
    void conectaSessao();
    // The session's state on the controls.
    void mostra();
    void mostraPeso();
    void mostraLeitura();
    void mostraListas();
    void mostraPesagens();
    void mostraResumo();
    void focaliza(TCampo campo);
    // Whether a key's button is on the screen for its key.
    bool teclaNaTela(const QToolButton* botao) const;
    void pedeCodigoBarras();
    // Alt+F10: the reversal dialog on its own reader port (U_PesagemDesossaDetalhe_Estorno.cpp).
    void btnEstornarEtiquetasClick();
    void btnBuscaProdutoClick();
    void btnBuscaLoteClick();
    void btnOpClick();
    void btnRetornarClick();

    std::unique_ptr<Apresentacao> apresentacao_;
    std::unique_ptr<TSessaoPesagem> sessao_;
    TF_PesagemQuarteioImpressora* F_PesagemQuarteioImpressora = nullptr;
    QPointer<TF_PesagemDesossaLeituraEtiqueta> F_PesagemDesossaLeituraEtiqueta;
    // Whether the product's and the lot's exit ran since the focus entered them.
    struct {
        bool produto = true;
        bool lote = true;
    } saiu_;
    std::function<void(TF_PesagemDesossaDetalhe&)> retornoMateriaPrima_;
    QString corLiquido_;  // the net display's colour last painted
};

} // namespace talvo
