#pragma once
// The weighing session of the deboning floor ("Detalhes Entrada Produção"):
// the operator picks a production order and an entry form (scale, manual,
// reader, reader and scale), states the product and weighs. The screen opens
// the terminal's scale and reader, shows the live weight with its tares, and
// takes a weight once per return of the scale to zero (TAquisicaoPeso).

#include "AquisicaoPeso.h"
#include "C_DetailGrid5.h"
#include "DispositivosBalanca.h"
#include "LayoutCampos.h"
#include "LeitoresBalanca.h"
#include "Query.h"
#include "Rotinas.h"
#include "U_RotinaBalanca.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace talvo {

class ContextoEntradaProducao;
class TF_PesagemQuarteioImpressora;
class TGradeDados;
class TNumEdit;

// Entry forms, in the order of the radio group; the code is what a weighing row records.
enum TFormaEntrada { feBalanca = 0, feManual = 1, feLeitor = 2, feLeitorBalanca = 3 };
QString CodigoFormaEntrada(int indice);
// The entry form a session starts in: the line's default code, a slaughter
// date sending scale and manual entries to the reader.
int FormaEntradaInicial(const QString& formaEntradaPadrao, bool temDataAbate);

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

class TF_PesagemDesossaDetalhe : public TCF_PesagemDesossaDetalhe {
    Q_OBJECT
public:
    // contexto: the production-entry screen that opens this one (not owned).
    TF_PesagemDesossaDetalhe(ContextoEntradaProducao& contexto, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    // Used by the other parts of the weighing screen.
    void AtualizaGrids();
    void AtualizaNumeroCarcaca();
    void AbreBalanca();
    void AbreLeitor();
    // A numeric column of the company's production parameters; 0 when absent.
    double ParametroProducao(const QString& coluna);
    void LocalizaParametros(const QString& coluna_relacionada, const QString& campo_chave);

    // Handlers, by the names of their controls.
    void cmbBalancaClick();
    void cxRadioGroup1Click();
    void SpeedButton10Click();
    void cmbOrdemProducaoClick();
    void b_LigaClick();
    void ChkPesagemManualClick();
    void CheckBox2Click();
    void cbGancheiraClick();
    void cbBalancimClick();
    // F8 and F9; porTecla is false when the program, not the operator, runs them.
    void btnF8Click(bool porTecla);
    void btnF9Click(bool porTecla);
    void NumEdit1Exit();
    void edtTaraGancheiraExit();
    void Edit2Exit();
    void nEdtQtdManualExit();
    void b_pararClick();
    void btnRetornarClick();
    void btnOpClick();
    void setTaraRecipiente();
    void SugereRecipiente();
    void habilitaPaineisTara();
    // Switch off: the scale switch off and F1 back to "F1-&Abrir".
    void Desliga();
    // The confirmation of a weighing (F5); porPacote when the scale's answer
    // under the request/response protocol presses it.
    void B_ConfirmaClick(bool porPacote = false);
    void TocarSom(int tipo);

    // Product, lot and species entry.
    // The candidate products of the current order: the statement's text.
    QString sqlBuscaProduto(bool FiltroPesquisa);
    void btnBuscaProdutoClick();
    void Edit3Exit();
    void Edit4Exit();
    void btnBuscaLoteClick();
    void DBLookupComboBox1CloseUp();
    void DBLookupComboBox1Exit();
    bool ProdutoPertenceFamilia(const QString& codigoProduto);
    void AjustaFormaEntrada();
    bool ExigeSobra();

    // Confirmation.
    bool VerificaProdutoRecepcao(const QString& codigoProduto, const QVariant& idOrdemProducao,
                                 const QVariant& idTabelaPcp);
    void LimpaDados();
    void TestaNumeracaoPecas();
    QString DesclassificacaoLote(const QVariant& idLoteAbate, const QVariant& idOrdemProducao);
    // The destination markets' demands on the carcass read; banda as read ("1", "2", "A", "B").
    bool ValidaExigenciasDestino(const QString& banda);
    // The box of a box number (Q_LoteEntrada) for the line's company.
    void AbreLoteEntrada(const QString& numeroCaixa);
    // Label checks at confirmation.
    bool ConfereDataAbateEtiqueta();
    bool CaixaSemQuarteio(const QString& numeroCaixa);
    bool ExigeDataAbate();
    // A read label refused: the message, and the label edit ready for the next.
    void RejeitaLeitura(const QString& texto, int tamanho);

    // The labels of a recorded weighing, on the label printer's port: the
    // order's destination-market layout and the production line's layout. A
    // layout missing or inactive is told to the operator and marked as a
    // refusal; any other failure is raised with its message, the output closed.
    void GeraEtiquetaDestinoAbate();
    void GeraEtiquetaLinhaProducao();

    // One scale frame: from the serial packet splitter (porPacote) or a socket.
    void LeituraBalanca(const QString& frame, bool porPacote);
    void LeituraGenerica(const QString& frame);
    void LeituraFixa(const QString& frame);

    int FormaEntrada() const;
    void DefineFormaEntrada(int indice);
    const TParametrizacaoPeriferico& parametroPeriferico() const { return parametroPeriferico_; }
    TDispositivosBalanca& dispositivos() { return dispositivos_; }
    TAquisicaoPeso& aquisicao() { return aquisicao_; }
    TF_PesagemQuarteioImpressora* impressora() const { return F_PesagemQuarteioImpressora; }
    // The return-weighing screen, shown modally by "&Retornar Matéria-Prima"
    // while this screen's devices are closed.
    std::function<void(TF_PesagemDesossaDetalhe&)> retornoMateriaPrima;

    Query Q_OrdemProducao;
    Query Q_Parametros;
    Query Q_ParametrosVendas;
    Query Q_ParametroNumeroEtiqueta;
    Query Q_ParametroConfigTalvo;
    Query Q_Enderecamento;
    Query Q_Funcionario;
    Query Q_Especie;
    Query Q_SiglaTipificacao;
    Query Q_QualidadeCarcaca;
    Query Q_Principal;
    Query Q_Total;
    Query Q_Recipiente;
    Query Q_VerificaDestino;
    Query Q_EtiquetasMaterial;
    Query Q_ParametoCodigoBarras;
    Query Q_Produto;        // candidate products (sqlBuscaProduto)
    Query Q_PesoBruto;
    Query Q_Lote;
    Query Q_LoteEntrada;    // the box read
    // The slaughter record of the carcass read (LOTE_ETIQUETA, DIA, ...), opened by label reading.
    Query Q_RegistroAbate;
    // The label renderer with its data-statement and field queries.
    TLayoutCampos layoutCampos;

    // Screen state.
    bool verifica_forma_entrada = true;
    bool tara_fixa = false;
    int versaoControleEstoque = 1;
    int utiliza_rendimento = 0;
    int exigeMateriaPrimaOP = 0;
    int utiliza_controle_producao = 0;
    bool habilitadoUE = false;
    bool ProcessoEtiqueta = true;
    QString arquivo_balanca;
    QString nomeTerminal;
    QString PastaTemp;
    QString usuarioBanco;
    int indexFormaEntradaAntigo = -1;
    int numero_carcaca = 1;
    double id_parametro_lote = 0;
    QList<QVariant> layoutsEmUso;  // label layouts of the order, the weighed products and the line (abreLayouts)
    bool leitor_usb = false;
    bool utiliza_rfid = false;
    bool ValidandoPallet = false;
    bool vLendoPallet = false;
    QString vFormaMovimentacao;
    QString formaMovimentacaoEntrada;
    QString vUltimoCodigoBarraConfirmado;
    double vTaraCarretilha = 0;
    double vTaraBalancim = 0;
    double tara_carretilha_produto = 0;
    double tara_gancheira_produto = 0;
    double vtaraVara = 0;
    double vTaraTotalVara = 0;
    double vTaraTotalRecipiente = 0;
    bool v_erro = false;         // a refusal since the last weighing
    bool PermiteGravar = false;  // the last confirmation recorded the weighing
    bool erroUSB = false;        // a refusal the keyboard reader's flow must see
    bool erroEtqGancheira = false;
    bool lendo_gancheira = false;
    bool vLendoPalletTendal = false;
    bool vLendoPalletAgrupadoPorLote = false;
    bool LeuEtiquetaRastreabilidade = false;
    int flagProdutoComposto = 0;
    QString codigoProdutoOld;
    double PesoMedioProduto = 0;
    double PesoMinimo = 0;
    QString Mensagem;            // the log text of the weighing message form
    QString CodBarra;            // the barcode being read
    // The carcass read from its label.
    double id_lote_entrada = 0;
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    double id_endereco_almoxarifado = 0;
    double id_tabela_pcp_tendal = 0;
    int tipo_peca = 0;
    QString banda;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;

protected:
    void FormShow() override;
    bool podeFechar() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pieces of FormShow and of the handlers, in the files named after them.
    void FormCreate();
    void montaGrade();
    void conecta();
    // The product, lot and species controls' handlers.
    void conectaProduto();
    void abreOrdens();
    void abreParametros();
    void abreEspecies();
    void abreGradePesagens();
    // The order's destination summary (Q_VerificaDestino).
    void abreDestino();
    // The destination summary and the label layouts in use (layoutsEmUso, IN-list key 33).
    void abreLayouts();
    void leConfiguracao();
    void carregaBalanca(const QVariant& item);
    void AtualizaComboBalanca();
    void AtualizaPainelEnderecamento();
    bool verificaConfiguracao(int forma);
    void LeTaraFixa();
    // Tare and net displays from the tare edits; net shown as minus the total.
    void atualizaTaras();
    TTarasPesagem taras() const;
    double taraExibida() const;
    double brutoExibido() const;
    void exibeResultado(const TResultadoLeitura& r);
    void tomaPeso();
    // Confirm enabled exactly when manual weighing or the request/response protocol is on.
    void restringeConfirma();
    bool confirmaLivre() const;
    void ligaBalanca(bool ligada);
    // A closed raw-material lot: every input disabled but "&Sair".
    void bloqueia();
    // Confirmation, in U_PesagemDesossaDetalhe_Confirma.cpp.
    // A refusal that ends a recording under way; its message was shown.
    struct Recusada : std::exception {};
    // The marks of a refusal: the error sound (som), v_erro, erroUSB for the
    // keyboard reader's flow and, during a hook's labels (gancheira), erroEtqGancheira.
    void marcaRecusa(bool som = true, bool gancheira = true);
    void recusa(const QString& texto, int tamanho, bool som = true, bool gancheira = true);  // the large message
    void recusaFormulario(const QString& texto, int tamanho);  // the message form
    // Prints a layout's labels on the label port; failures raised as plain errors.
    void imprimeEtiqueta(const QVariant& idLayout, const TLayoutCampos::Parametros& parametros);
    // A label layout missing or inactive: the message and the refusal marks, no sound.
    void recusaEtiqueta(const QString& texto);
    // The lots the operator may use for the species chosen and the entry's
    // family (Q_Lote): the one of id_parametro_lote, or all when it is 0.
    void AbreLote();
    bool loteValido();
    bool confirmaVerificacoes();
    void grava();
    void gravaPecas();
    int bandaNumerica() const;
    void preparaQuarteio(QHash<QString, QVariant>& valores, Query& produto, double peso);
    void verificaFamiliaRendimento(int forma, Query& produto);
    void verificaCaixaExpedida(bool leitura);
    void consomeCaixa(const QVariant& idLoteEntrada);
    // What follows a confirmation: gravou when it recorded.
    void reinicia(bool gravou);
    void depoisDaConfirmacao();
    void abreSessao();
    // F1's caption and colour: red "F1-E&ncerrar" while the weighing is open, green "F1-&Abrir" when not.
    void legendaF1(bool aberta);
    void fechaSessao();
    void pedeCodigoBarras();
    void desconectaPacote();
    QVariant campoFuncionario(const QString& campo) const;
    bool permite(const QString& campo) const;
    QVariant ordemAtual(const QString& campo) const;
    bool entradaEncerrada() const;

    ContextoEntradaProducao& contexto_;
    TDispositivosBalanca dispositivos_;
    TParametrizacaoPeriferico parametroPeriferico_;
    TParametroBalancaFixa parametroFixo_;
    std::unique_ptr<TBalanca> objBalanca;
    TAquisicaoPeso aquisicao_;
    TF_PesagemQuarteioImpressora* F_PesagemQuarteioImpressora = nullptr;
    bool emGancheira_ = false;
    bool bloqueada_ = false;  // refused for a closed raw-material lot
    QSet<QString> opsAtualizadas_;  // orders marked in production by this screen
    int pecas_ = 1;                 // pieces of the weighing being confirmed
    double pesoPeca_ = 0;
    double idPesagem_ = 0;          // the weighing id reserved
};

} // namespace talvo
