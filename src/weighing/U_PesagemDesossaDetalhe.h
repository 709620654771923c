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
    QLabel* lblOrdemProducao;
    QComboBox* cmbOrdemProducao;
    QLabel* txtOrdemProducao;
    QToolButton* btnOp;
    QLabel* lblTerminal;
    QLabel* lblAliasTerminal;
    QLabel* lblBalanca;
    QComboBox* cmbBalanca;
    QLabel* lblFormaEntrada;
    QGroupBox* cxRadioGroup1;
    QButtonGroup* grupoFormaEntrada;
    QRadioButton* rbFormaEntrada[4];
    QCheckBox* CheckBox1;         // "&Pesagem Automática"
    QCheckBox* ChkPesagemManual;  // "Pesagem Manual"
    QLabel* lblAguardando;        // "Aguardando Pesagem ..."

    // Product, lot, carcass.
    QLabel* lblProduto;
    QLineEdit* Edit3;
    QToolButton* btnBuscaProduto;
    QLabel* Label13;
    QLabel* lblLote;
    QLineEdit* Edit4;
    QToolButton* btnBuscaLote;
    QLabel* lblDescricaoLote;
    QWidget* pnlEspecie;
    QComboBox* DBLookupComboBox1;  // species
    QComboBox* DBLookupComboBox2;  // typification
    QComboBox* DBLookupComboBox3;  // quality
    QLabel* lblNumero;
    QLineEdit* edtNumero;
    QWidget* pnlEnderecamento;
    QComboBox* DBLookupComboBox4;  // storage address

    // Label reading.
    QWidget* pnlEtiqueta;
    QCheckBox* CheckBox2;  // "F12 - Manual "
    QLineEdit* Edit6;
    QToolButton* B_ConfLeitor;
    QWidget* pnlMensagem;
    QLabel* lblMensagem;
    QLabel* lblSemConexao;

    // Weight.
    QWidget* pnlPeso;
    QLabel* Label8;   // gross
    QLabel* Label19;  // total tare, "-0.000"
    QLabel* Label22;  // net
    QCheckBox* b_Liga;
    TNumEdit* Edit2;  // the weight to confirm
    QLabel* Label28;  // "Peso Confirmado!"
    QTimer* Timer1;
    QWidget* pnlQtdManual;
    TNumEdit* nEdtQtdManual;

    // Tares.
    QWidget* pnlTara;
    QLabel* lblTaraCarretilha;
    TNumEdit* NumEdit1;  // trolley tare
    QWidget* pnlGancheira;
    QCheckBox* cbGancheira;
    QLabel* lblTaraGancheira;
    TNumEdit* edtTaraGancheira;
    QSpinBox* SpinGancheira;
    QCheckBox* cbBalancim;
    TNumEdit* edtTaraBalancim;
    QWidget* pnlRecipiente;
    QComboBox* cmbRecipiente;
    QSpinBox* edtVaras;
    QLabel* lblPesoRecipiente;
    QLabel* lblTotalVaras;
    QLabel* lblTaraRecipiente;

    // Totals.
    QWidget* pnlTotalOP;
    QLabel* lblQtdeRegistradaOP;
    QLabel* lblPesoRegistradoOP;
    QLabel* lblQtdeRestanteOP;
    QLabel* lblPesoRestanteOP;
    QLabel* lblUnidadeOP;
    QWidget* pnlTotalDia;
    QLabel* lblQtdeRegistradaDia;
    QLabel* lblPesoRegistradoDia;
    QLabel* lblQtdeRestanteDia;
    QLabel* lblPesoRestanteDia;
    QLabel* lblUnidadeDia;
    QWidget* pnlTotalProduto;
    QLabel* lblQtdeRegistradaProduto;
    QLabel* lblPesoRegistradoProduto;
    QLabel* lblQtdeRestanteProduto;
    QLabel* lblPesoRestanteProduto;
    QLabel* lblUnidadeProduto;
    QLabel* lblUnidadeProduto2;

    TGradeDados* cxGrid1;
    QWidget* pnlProgresso;
    QProgressBar* ProgressBarProgressoValidacao;

    // Keys.
    QToolButton* SpeedButton10;  // F1 "F1-&Abrir" / "F1-E&ncerrar"
    QToolButton* btnF2;
    QToolButton* btnF3;
    QToolButton* btnF4;
    QToolButton* B_Confirma;  // F5
    QToolButton* btnF6;
    QToolButton* btnF7;
    QToolButton* btnF8;
    QToolButton* btnF9;
    QToolButton* btnAltF10;
    QToolButton* btnF10;
    QToolButton* btnF11;
    QWidget* pnlParar;
    QToolButton* b_parar;  // Alt+F12
    QToolButton* btnRetornar;
    QToolButton* btnImpressora;
    QToolButton* btnCarregarGrf;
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
