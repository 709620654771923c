#pragma once
// The weighing session of the deboning floor without widgets: the order, the
// entry form, the product, the tares, the live weight and the confirmation,
// with every rule that decides them. The screen binds its controls to the
// state (tela(), taras(), ...) and forwards the operator's actions as the
// verbs below; the session answers through its signals and asks the operator
// through TApresentacaoPesagem.

#include "AquisicaoPeso.h"
#include "CodigoLido.h"
#include "DispositivosBalanca.h"
#include "EstadoPesagem.h"
#include "EstornoEtiqueta.h"
#include "Etiqueta.h"
#include "Interacao.h"
#include "LeitoresBalanca.h"
#include "Query.h"
#include "ResumoEtiquetas.h"
#include "Rotinas.h"
#include "U_RotinaBalanca.h"

#include <QHash>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace talvo {

class ContextoEntradaProducao;
class SaidaEtiqueta;
class TGravacaoPesagem;
struct TEntradaGravacao;
struct TResultadoGravacao;

// Where the session's messages and questions go: the screen's dialogs, or a
// test's recorder.
class TApresentacaoPesagem {
public:
    virtual ~TApresentacaoPesagem() = default;
    // The large message of the weighing floor (font size tamanho).
    virtual void mensagem(const QString& texto, int tamanho) = 0;
    // The same large form with its caption panel and only its first button.
    virtual void mensagemGrande(const QString& texto, int tamanho) = 0;
    // A message box with a title.
    virtual void aviso(const QString& titulo, const QString& texto, Interacao::Icone icone) = 0;
    // The weighing message form: a weight outside the product's limits, true
    // when a supervisor releases it; or a refusal (liberavel false), never released.
    struct PedidoLiberacao {
        QString texto;
        int tamanho = 16;
        QVariant idPesagem;    // the grid's selected weighing
        QVariant idOrdem;
        QString log;           // what the log records
        bool liberavel = true;
    };
    virtual bool liberaPeso(const PedidoLiberacao& pedido) = 0;
    // The label printer's port.
    virtual QString portaEtiquetas() = 0;
    // The OK (erro false) or error sound.
    virtual void som(bool erro) = 0;
    // A question answered Yes (true) or No.
    virtual bool pergunta(const QString& texto) = 0;
};

// The session's messages: straight to the operator, or held while a walk of
// several boxes keeps its transaction open and shown once it ended, so no
// message waits for the operator while rows are locked.
class TApresentacaoAdiavel : public TApresentacaoPesagem {
public:
    explicit TApresentacaoAdiavel(TApresentacaoPesagem& destino) : destino_(destino) {}
    void adia() { adiando_ = true; }
    // Shows what was held, in order, and shows the next ones at once.
    void libera();

    void mensagem(const QString& texto, int tamanho) override;
    void mensagemGrande(const QString& texto, int tamanho) override;
    void aviso(const QString& titulo, const QString& texto, Interacao::Icone icone) override;
    // A question cannot wait; a refusal in the weighing message form can.
    bool liberaPeso(const PedidoLiberacao& pedido) override;
    QString portaEtiquetas() override { return destino_.portaEtiquetas(); }
    void som(bool erro) override;
    bool pergunta(const QString& texto) override { return destino_.pergunta(texto); }

private:
    void mostra(std::function<void()> mensagem);

    TApresentacaoPesagem& destino_;
    bool adiando_ = false;
    std::vector<std::function<void()>> adiadas_;
};

// The totals of the order, the day and the product, as the panels show them.
struct TTotaisPesagem {
    QVariant qtdeRegistradoOP, pesoRegistradoOP, qtdeRestanteOP, pesoRestanteOP;
    QVariant qtdeRegistradoDia, pesoRegistradoDia, qtdeRestanteDia, pesoRestanteDia;
    QVariant qtdeRegistradoProduto, pesoRegistradoProduto, qtdeRestanteProduto, pesoRestanteProduto;
    bool opVisivel = true;
    bool diaVisivel = true;
    bool qtdeProdutoVisivel = true;
    QString unidadeProduto = QStringLiteral("KG");
};

class TSessaoPesagem : public QObject {
    Q_OBJECT
public:
    using TEtiqueta = pesagem::TEtiqueta;

    // contexto: the production-entry list the session reads (not owned);
    // apresentacao: where messages and questions go (not owned).
    TSessaoPesagem(ContextoEntradaProducao& contexto, TApresentacaoPesagem& apresentacao, QObject* parent = nullptr);
    ~TSessaoPesagem() override;

    // ---- state
    const TTelaPesagem& tela() const { return tela_; }
    const TTarasSessao& taras() const { return taras_; }
    const TTotaisPesagem& totais() const { return totais_; }
    const TParametrosSessao& parametros() const { return parametros_; }
    const TPermissoesPesagem& permissoes() const { return permissoes_; }
    const TLeituraEtiqueta& leitura() const { return leitura_; }
    const TMarcasRecusa& marcas() const { return marcas_; }
    const TLeituraEmCurso& emCurso() const { return emCurso_; }
    const TProdutoSessao& produto() const { return produto_; }
    const TAquisicaoPeso& aquisicao() const { return aquisicao_; }
    const TParametrizacaoPeriferico& parametroPeriferico() const { return parametroPeriferico_; }
    TDispositivosBalanca& dispositivos() { return dispositivos_; }
    int numeroCarcaca() const { return numero_carcaca_; }
    int forma() const { return tela_.forma; }
    double idParametroLote() const { return id_parametro_lote_; }
    // The last confirmation recorded the weighing.
    bool permiteGravar() const { return PermiteGravar_; }
    // The label layouts in use: the order's destination, the weighed materials and the line.
    const QList<QVariant>& layoutsEmUso() const { return layoutsEmUso_; }

    // Lists the screen shows, kept open here.
    Query& ordens() { return Q_OrdemProducao; }
    Query& balancas() { return dispositivos_.qryBalanca; }
    Query& especies() { return Q_Especie; }
    Query& tipificacoes() { return Q_SiglaTipificacao; }
    Query& qualidades() { return Q_QualidadeCarcaca; }
    Query& enderecos() { return Q_Enderecamento; }
    Query& recipientes() { return Q_Recipiente; }
    Query& pesagens() { return Q_Principal; }

    // ---- opening and closing
    // What showing the screen does: the lists, the devices, the parameters, the form.
    void Mostra();
    // The screen is about to close: no more readings are weighed.
    void SuspendeLeituras() { aquisicao_.FechaSessao(); }
    // The screen closed: the reader is let go (its settings saved).
    void Fecha();
    // The return screen takes the devices for itself while it is open.
    void LiberaDispositivos();
    void ReabreDispositivos();

    // ---- the operator's choices
    void EscolheOrdem(const QVariant& idOrdemProducao);
    void EscolheBalanca(const QVariant& item);
    void EscolheForma(int forma);
    // F1: opens or closes the weighing.
    void F1();
    // Any key that leaves the weight (F2, F3, F4, F6, F11, entering the product): switch off.
    void Desliga();
    // F5, or the scale's answer under the request/response protocol (porPacote).
    void Confirma(bool porPacote = false);
    void F8(bool porTecla);
    void F9(bool porTecla);
    // Alt+F12: the stoppage panel.
    void Parar();
    void LigaBalanca(bool ligada);
    void MarcaAutomatica(bool marcada);
    void MarcaPesagemManual(bool marcada);
    void MarcaLeituraManual(bool marcada);
    void MarcaGancheira(bool marcada);
    void MarcaBalancim(bool marcada);
    void DefinePecasGancheira(int pecas);

    // Values as the operator types them, and leaving their controls.
    void DigitaTaraCarretilha(double tara);
    void SaiTaraCarretilha();
    void DigitaTaraGancheira(double tara);
    void SaiTaraGancheira();
    void DigitaPeso(double peso);
    void SaiPeso();
    void DigitaQuantidade(double quantidade);
    void SaiQuantidade();
    void EscolheRecipiente(const QVariant& id);
    void DefineVaras(int varas);
    void DigitaProduto(const QString& codigo);
    void SaiProduto();
    // A product chosen in the search.
    void ProdutoEscolhido(const QVariant& codigo);
    void DigitaLote(const QString& numero);
    void SaiLote();
    void LoteEscolhido(const QVariant& numero);
    void EscolheEspecie(const QVariant& id);
    void FechaListaEspecie();
    // Leaving the species: false (with the message) when it has no weighing classes.
    bool SaiEspecie();
    void EscolheTipificacao(const QVariant& id);
    void EscolheQualidade(const QVariant& id);
    void EscolheEndereco(const QVariant& id);
    void DigitaEtiqueta(const QString& etiqueta);
    // A lot chosen through "OP" (products moved by lot).
    void EtiquetaEscolhida(const QString& etiqueta);
    // The weighings grid's current row.
    void SelecionaPesagem(int linha);
    // "Peso Confirmado!" has been shown long enough.
    void EscondeConfirmado();

    // ---- the database link
    // The connection's watcher found the session lost, or opened it again:
    // on its return the grids and totals are read again and a weighing whose
    // commit was cut is told recorded or not, as the database has it.
    void PerdeuConexao();
    void RecuperouConexao();

    // ---- the scale
    // One frame: from the serial packet splitter (porPacote) or the socket.
    void LeituraBalanca(const QString& frame, bool porPacote);

    // ---- codes read
    // A code from a reader: the serial reader's packet, the label entry, the
    // typed-code box. A code that arrives while another is read waits for it.
    void DataPacketLeitorPacket(const QString& codigo);
    // The label-reading summary's own entry.
    void LerCodigoBarraAcumulado(const QString& codigo) { DataPacketLeitorPacket(codigo); }
    // Leaving the label entry (Enter, as a keyboard reader ends its code, or Tab).
    void SaiEtiqueta();
    // The box label of the reversals.
    const TEtiqueta& etiqueta() const { return Etiqueta; }

    // ---- reversals (SessaoPesagem_Estorno.cpp)
    // F10: the open weighing closes and, when the operator confirms, the
    // order's last weighing of this location is reversed; a weighing of a
    // hanger's box, when confirmed again, with every box of its hanger.
    void EstornaUltimaPesagem();
    // Reverses the label's weighing (and every weighing of its box) when
    // the operator confirmed it (ConfimadoEstorno); nothing otherwise.
    void estornarEtiquetas(TEtiqueta Etiqueta);
    // The weighings of every box of a hanger in the current order; none,
    // with the message, when a box of it has no weighing in the order.
    std::optional<QList<double>> PesagensGancheira(const QVariant& idGancheira);
    // The weighings reversed together, in one transaction; false, with the
    // message, when the reversal failed (nothing of it is kept).
    bool EstornaPesagens(const QList<double>& ids);
    // The reversal dialog: opened, it forgets any earlier label; a code read
    // or typed in it finds the order's weighing of a box or slaughter label,
    // or a hanger, and shows it (or tells it was not found).
    void AbreEstorno();
    void LocalizaEtiquetaEstorno(const QString& codigo);
    const TDetalhesEstorno& estorno() const { return estorno_; }
    // OK: true when the dialog closes. A label is confirmed for the reversal
    // that follows the dialog; a hanger is reversed here, every box or none.
    bool ConfirmaEstorno();
    void CancelaEstorno();
    // The dialog closed: the label confirmed in it is reversed.
    void FechaEstorno();

    // ---- the labels of a hook's pieces ("Etiquetas Lidas")
    // The traceability labels read for the hook's pieces; null while none are read.
    const TResumoEtiquetas* resumo() const { return resumo_.get(); }
    // OK and the window's frame: false, with the message, while the reading
    // must go on. Cancel gives the reading up: its labels are dropped.
    bool OkResumo();
    bool FechaResumo();
    void CancelaResumo();
    // A label typed in the window. aceita: it joined the list (the entry is
    // cleared); foco: the entry takes the focus again (a keyboard reader).
    struct TEtiquetaDigitada {
        bool aceita = false;
        bool foco = false;
    };
    TEtiquetaDigitada DigitaEtiquetaResumo(const QString& texto);
    // Its "F12 - Manual " box, and F12.
    void MarcaManualResumo(bool marcada);
    void AlternaManualResumo();

    // ---- what the label reading flows and the tests use
    // A label read: the carcass or box the next weighing records.
    void RegistraLeitura(const TLeituraEtiqueta& leitura);
    // The box of the code read, checked and loaded without opening or
    // confirming anything (the pallet weighings); v_erro when refused.
    void validarEtiqueta();
    // The box number a code carries, by the bar-code layout of its length
    // (with the factory digits when the company prints them); none when the
    // code is too short for its layout.
    std::optional<QString> NumeroCaixaDoCodigo(const QString& codigo);
    // An order table of the line and day, active, with an order of the product typed.
    bool MateriaPrimaOrdemAtiva();
    // The company's active tendal order table (id_tabela_pcp_tendal); false, with the message, when none.
    bool LocalizaOrdemTendal();
    // The pallet's boxes in stock leave it; its label finds none afterwards.
    void DesmontaPallet(const QVariant& idPallet);
    // The box of a box number (Q_LoteEntrada) for the line's company.
    void AbreLoteEntrada(const QString& numeroCaixa);
    // The destination markets' demands on the carcass read; true when accepted.
    bool ValidaExigenciasDestino(const QString& banda);
    // The next stable weight is not taken when it equals the selected row's.
    void ValidaProximaPesagem() { aquisicao_.ValidaProximaPesagem(); }
    // A read label refused: the message (the large form, or the multi-line
    // one), the error sound and marks (erroEtqGancheira too while a hanger is
    // walked, unless gancheira is false), and with "F12 - Manual " the label
    // entry ready for the next.
    void RejeitaLeitura(const QString& texto, int tamanho, bool formularioGrande = true, bool gancheira = true,
                        bool som = true);
    // The product checks the confirmation runs first.
    bool ProdutoPertenceFamilia(const QString& codigoProduto);
    bool ExigeSobra();
    // Version 2: the order's flags for the product choose the entry form.
    void AjustaFormaEntrada();
    // A search's statement and the values bound to it.
    struct TPesquisa {
        QString sql;
        QVariantHash parametros;
    };
    // The candidate products of the current order (FiltroPesquisa: only code
    // and description, for the search).
    TPesquisa sqlBuscaProduto(bool FiltroPesquisa) const;
    // The lots the operator may use for the species chosen.
    TPesquisa sqlBuscaLote() const;
    // "OP": the open lots of the product typed, when there is one (else the
    // operator is told); the label entry takes the focus.
    std::optional<TPesquisa> PesquisaLotesProduto();
    // The order's destination, the weighed materials' and the line's label layouts, read again.
    void AtualizaLayouts();
    // The production entry's raw-material lot is closed: no key acts.
    bool entradaEncerrada() const;
    // A numeric column of the company's production parameters; 0 when absent.
    double ParametroProducao(const QString& coluna) const;
    // The bar-code layout's fields for codes of a length (all of them with an empty column name).
    void LocalizaParametros(const QString& coluna_relacionada, int campo_chave);
    void AtualizaGrids();
    void AtualizaNumeroCarcaca();

signals:
    // Anything of tela(), taras() or the lists changed.
    void telaMudou();
    // The live weight changed (gross, tare, net and their colour, the weight to confirm).
    void pesoMudou();
    // A list was reopened: the orders, scales, look-ups or containers.
    void listasMudaram();
    // The weighings and the totals were read again.
    void pesagensMudaram();
    void foco(TCampo campo);
    // "Peso Confirmado!" shows: the screen hides it after its time.
    void pesoConfirmado();
    // The hook's labels changed: the window appears, changes or goes.
    void resumoMudou();

private:
    // Opening.
    void abreOrdens();
    void leConfiguracao();
    void abreParametros();
    void abreEspecies();
    void abreGradePesagens();
    void abreDestino();
    void abreLayouts();
    void carregaBalanca(const QVariant& item);
    void AbreBalanca();
    void AbreLeitor();
    void AtualizaComboBalanca();
    bool verificaConfiguracao(int forma);
    void LeTaraFixa();
    void bloqueia();
    QVariant ordemAtual(const QString& campo) const;
    QVariant linha(const QString& campo) const;
    QVariant empresa() const;
    // Forms, F1.
    void mudaForma();
    // An enabled state as the rules see it: nothing is enabled on a closed raw-material lot.
    bool habilitado(bool estado) const { return estado && !tela_.bloqueada; }
    void abreSessao();
    void fechaSessao();
    void legendaF1(bool encerra);
    // Weight and tares.
    void LeituraGenerica(const QString& frame);
    void LeituraFixa(const QString& frame);
    void exibe(const TResultadoLeitura& r);
    void tomaPeso();
    bool confirmaLivre() const;
    void restringeConfirma();
    void atualizaTaras();
    double taraExibida() const { return taraExibida_; }
    double brutoExibido() const { return brutoExibido_; }
    // Gross and net as the weight display shows them, an empty scale included.
    static constexpr const char* MascaraPeso = "###0.000";
    void mostraBruto(double bruto, const char* mascara);
    void mostraLiquido(double liquido, const char* mascara);
    void aplicaPesagemManual();
    // A check box the rules also set: its rule runs on a change only, as on an operator's click.
    void alteraCaixa(bool& caixa, bool marcada, void (TSessaoPesagem::*regra)());
    void defineLeituraManual(bool marcada);
    void leituraManualMudou();
    void defineGancheira(bool marcada);
    void gancheiraMudou();
    void balancimMudou();
    // A column of the weighings grid's current row; null without one.
    QVariant valorPesagem(const QString& campo) const;
    // A negative tare typed: the message and the mark, the focus back on it.
    bool recusaTaraNegativa(double tara, const QString& texto, TCampo campo);
    void habilitaPaineisTara();
    void SugereRecipiente();
    void setTaraRecipiente();
    void ajustaTarasAoProduto();
    // Product and lot.
    void recusaProduto(const QString& texto, bool mostra);
    void AbreLote();
    bool loteValido();
    // The reset of a refused read.
    void descartaLeitura();
    // Confirmation.
    bool leitorTeclado() const;
    void marcaRecusa(bool som = true, bool gancheira = true);
    void recusa(const QString& texto, int tamanho, bool som = true, bool gancheira = true);
    // A refusal in the weighing message form, without its release.
    void recusaMensagemPesagem(const QString& texto, int tamanho);
    // A refusal the recording answered with: its marks, its actions and its message.
    void aplicaRecusa(const TRecusa& r);
    // A refusal's message, where its form says.
    void mostraRecusa(const TRecusa& r);
    // A recording that failed: the error box, the transaction undone; with
    // the database session lost, the operator is told it was not recorded.
    void avisaFalhaGravacao(const QString& erro);
    // The shared connection's session is lost: nothing may be read or recorded.
    bool semBanco() const;
    bool VerificaProdutoRecepcao(const QString& codigoProduto, const QVariant& idOrdemProducao,
                                 const QVariant& idTabelaPcp);
    bool ConfereDataAbateEtiqueta();
    // A label of another slaughter day than the order's raw material.
    void recusaDataAbate(const QVariant& dataLida);
    bool CaixaSemQuarteio(const QString& numeroCaixa);
    bool ExigeDataAbate();
    bool confirmaVerificacoes();
    // Codes read (SessaoPesagem_Leitor.cpp).
    // The read ends here, without further messages: what follows every read
    // (the reader woken, the code forgotten) still runs.
    struct LeituraAbandonada {};
    void leCodigo(const QString& texto);
    bool verificacoesIniciais();
    bool recusaSemMovimentacaoEtiqueta();
    void recusaInicial(const QString& texto, int tamanho);
    // The raw-material lot is closed: the screen is blocked.
    void recusaEntradaEncerrada();
    void ProcessaCodigoBarras();
    void leGancheira();
    void terminaGancheira(bool gravou);
    void LocalizaOrdemPorRegistroAbate(const QVariant& sequencialProduto, const QVariant& idRegistroAbate);
    void LocalizaMateriaPrimaDesossa();
    void selecionaOrdem(const QVariant& idOrdemProducao);
    bool ProcedenciaRecusada();
    bool ProcedenciaPermitida(const QVariant& idOrdemProducao, const QVariant& idDestinoAbate);
    QString ProcedenciasPermitidas(const QVariant& idOrdemProducao);
    QString SiglaDestinoAbate(const QVariant& idDestinoAbate);
    // A product's automatic quartering (Q_VerificaQuarteioAutomatico).
    void abreQuarteioAutomatico(const QString& codigoProduto);
    bool quarteioAutomatico() const;
    void recusaSimples(const QString& texto, int tamanho, bool marcaErro);
    void limpaEtiquetaLida();
    // A refused or used-up box is closed: no later weighing takes it for its own.
    void esqueceCaixa();
    // Traceability labels (SessaoPesagem_Rastreabilidade.cpp).
    void LeEtiquetaRastreabilidade();
    void leQuarteioRastreabilidade(const QString& codigo);
    void lePecaRastreabilidade(const QString& codigo);
    // A traceability label refused: the message (the large form, or the
    // floor's), the marks, and with "F12 - Manual " the entry ready again.
    void recusaPeca(const QString& texto, int tamanho, bool formularioGrande, bool som);
    void esqueceRastreabilidade();
    // The box's inspection service (SIF) differs from the order's: refused, with its message.
    bool recusaSif();
    // Every label of the piece, or of the hook's pieces, is read: the weighing opens or confirms.
    void pecaCompleta();
    // A label read in "Leitor e Balança": the weighing opens for the scale.
    void abrePesagemLida();
    void fechaResumo();
    // Pallets (SessaoPesagem_Pallet.cpp).
    void lePallet();
    bool alimentarPalletTendal();
    void lePalletGenerico(const QVariant& ordemLembrada);
    void PesaPalletTendal(double peso);
    // One box of a pallet weighed whole, inside the pallet's transaction:
    // true when recorded; a refusal is applied, a failure's text kept in falha.
    bool gravaCaixaDePallet(double peso, double idPesagem, const QString& numero, QString& falha);
    // What follows a pallet's or a lot-grouped label's weighing, recorded or not.
    void terminaPesagemPallet(bool gravou, const QString& falha);
    void abrePallet(Query& pallet, const QVariant& idPallet);
    void avancaProgresso();
    bool alimentarPalletAgrupadoPorLote();
    void PesaPalletAgrupadoPorLote(double peso);
    // Box labels (SessaoPesagem_Etiqueta.cpp).
    void verificacoesCaixa();
    void LeEtiquetaCaixa();
    void leCaixa(bool leitura);
    void carregaCaixa(bool leitura);
    bool carregaQuarteio();
    void terminaCarga(bool leitura);
    void produtoErrado();
    bool caixaEncontrada() const;
    QVariant caixa(const char* campo) const;
    TLayoutCaixa layoutCaixa(int comprimento);
    // Refusals of the box read shared by the entry's checks and the box's own: the text, or empty.
    QString recusaDevolucaoAberta() const;
    QString recusaRastreio() const;
    QString recusaVencida() const;
    QString recusaBloqueada();
    QString recusaAlmoxarifadoDevolucao() const;
    // The pieces of this weighing are those of the hook whose labels were read.
    bool etiquetasDaGancheira() const;
    // What a weighing records, as the screen stands.
    TEntradaGravacao entradaGravacao() const;
    bool recusaLimitesPeso(double peso, double idPesagem, bool liberavel);
    // No reading for TempoSemLeitura: the scale shows offline.
    void balancaSilenciosa();
    void grava();
    // What the session does with a recording's answer.
    void depoisDaGravacao(const TEntradaGravacao& e, const TResultadoGravacao& r);
    // What follows a recording, or a recording that failed: the label read
    // and the displays cleared, the grids and totals read again.
    void reiniciaLeitura();
    // What follows every confirmation that got past its checks: the session
    // waits for the next piece.
    void reiniciaPesagem();
    void depoisDaConfirmacao();
    void LimpaDados();
    void TestaNumeracaoPecas();
    void mudou() { emit telaMudou(); }

    ContextoEntradaProducao& contexto_;
    TApresentacaoAdiavel apresentacao_;
    TDispositivosBalanca dispositivos_;
    TParametrizacaoPeriferico parametroPeriferico_;
    TParametroBalancaFixa parametroFixo_;
    TBalanca objBalanca;
    TAquisicaoPeso aquisicao_;
    std::unique_ptr<TGravacaoPesagem> gravacao_;

    TTelaPesagem tela_;
    TTarasSessao taras_;
    TTotaisPesagem totais_;
    TParametrosSessao parametros_;
    TPermissoesPesagem permissoes_;
    TLeituraEtiqueta leitura_;
    TMarcasRecusa marcas_;
    TLeituraEmCurso emCurso_;
    TProdutoSessao produto_;

    Query Q_OrdemProducao;
    Query Q_Parametros;
    Query Q_ParametrosVendas;
    Query Q_ParametroNumeroEtiqueta;
    Query Q_Enderecamento;
    Query Q_Funcionario;
    Query Q_Especie;
    Query Q_SiglaTipificacao;
    Query Q_QualidadeCarcaca;
    Query Q_Principal;
    Query Q_Total;
    Query Q_Recipiente;
    Query Q_VerificaDestino;
    Query Q_ParametoCodigoBarras;
    Query Q_Produto;
    Query Q_Lote;
    Query Q_LoteEntrada;
    // The slaughter record of the carcass read (LOTE_ETIQUETA, DIA, ...), opened by label reading.
    Query Q_RegistroAbate;
    Query Q_VerificaQuarteioAutomatico;

    double brutoExibido_ = 0;  // the gross weight shown
    double taraExibida_ = 0;   // the tare shown (negative: "-2.500")
    int linhaPesagem_ = -1;    // the grid's current row
    bool verifica_forma_entrada = true;
    int indexFormaEntradaAntigo = -1;
    int numero_carcaca_ = 1;
    double id_parametro_lote_ = 0;
    bool PermiteGravar_ = false;
    QString vUltimoCodigoBarraConfirmado;
    QString formaMovimentacaoEntrada;
    QList<QVariant> layoutsEmUso_;
    QSet<QString> opsAtualizadas_;  // orders marked in production by this session
    int pecas_ = 1;                 // pieces of the weighing being confirmed
    double pesoPeca_ = 0;
    double idPesagem_ = 0;          // the weighing id reserved
    QString Mensagem;               // the log text of the weighing message
    QString recusaProduto_;         // the refusal of the product typed, while it stands
    bool emGancheira_ = false;      // the hook box's handler is running

    // Codes read.
    TEtiqueta Etiqueta;
    QQueue<QString> codigosPendentes_;  // codes that arrived while one was read
    bool lendoCodigo_ = false;
    QHash<int, TLayoutCaixa> layoutsCaixa_;  // the bar-code layouts by code length
    bool gravou_ = false;           // the last confirmation recorded its weighing
    bool caixaIgnorada_ = false;    // a box of a walk refused as expired or blocked: the walk goes on
    // The labels and "Peso Confirmado!" of the boxes a walk recorded, for its commit.
    std::vector<std::shared_ptr<const SaidaEtiqueta>> etiquetasDaLeitura_;
    bool confirmadoNaLeitura_ = false;
    std::unique_ptr<TResumoEtiquetas> resumo_;
    // Milliseconds without a reading before a continuously sending scale shows offline.
    static constexpr int TempoSemLeitura = 2000;
    QTimer vigiaBalanca_;
    // A weighing whose commit the lost session cut: the database tells,
    // once it is back, whether it was recorded.
    struct TPesagemEmDuvida {
        double idPesagem = 0;
        double peso = 0;
    };
    std::optional<TPesagemEmDuvida> emDuvida_;
    // The boxes of the tendal pallet waiting for the scale's weight.
    struct TCaixaPallet {
        QString numero;
        QVariant idLoteEntrada;
        double peso = 0;
        QVariant idPallet;
        double pesoTotalPallet = 0;
    };
    std::vector<TCaixaPallet> palletTendal_;
    // The boxes a lot-grouped label stands for, and its kind ("OP" or "RP").
    std::vector<TCaixaPallet> palletAgrupado_;
    QString tipoAgrupado_;
    TDetalhesEstorno estorno_;  // the reversal dialog's label
};

} // namespace talvo
