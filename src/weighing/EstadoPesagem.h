#pragma once
// The weighing session's state in named parts: what the screen read when it
// showed, what the operator may do, the carcass or box read from a label, the
// refusal marks the reader flows test, the walks under way, the product and
// the tares, and what the screen shows. Resetting a part after a weighing is
// one assignment of a new value.

#include "AquisicaoPeso.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace talvo {

// Entry forms, in the order of the radio group; the code is what a weighing row records.
enum TFormaEntrada { feBalanca = 0, feManual = 1, feLeitor = 2, feLeitorBalanca = 3 };
QString CodigoFormaEntrada(int indice);
// The entry form a session starts in: the line's default code, a slaughter
// date sending scale and manual entries to the reader.
int FormaEntradaInicial(const QString& formaEntradaPadrao, bool temDataAbate);
inline bool FormaComBalanca(int forma) { return forma == feBalanca || forma == feLeitorBalanca; }
inline bool FormaComLeitor(int forma) { return forma == feLeitor || forma == feLeitorBalanca; }

// Configuration and company parameters read when the screen shows.
struct TParametrosSessao {
    int versaoControleEstoque = 1;
    int utiliza_rendimento = 0;
    int exigeMateriaPrimaOP = 0;
    int utiliza_controle_producao = 0;
    bool habilitadoUE = false;
    bool ProcessoEtiqueta = true;
    bool tara_fixa = false;
    QString arquivo_balanca;
    QString nomeTerminal;
    QString usuarioBanco;
    QString PastaTemp;
};

// The operator's weighing permissions (TALVO_RH.FUNCIONARIO).
struct TPermissoesPesagem {
    bool PERMITE_PESAGEM_DESOSSA_MANUAL = false;
    bool PERMITIR_PESAGEM_DESOSSA_AUT = false;
    bool PESAGEM_DESOSSA_MANUAL = false;
    bool PESAGEM_DESOSSA_LEITOR = false;
};

// The carcass or box read from a label, which the next weighing records.
struct TLeituraEtiqueta {
    QString CodBarra;
    double id_lote_entrada = 0;
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    double id_endereco_almoxarifado = 0;
    double id_tabela_pcp_tendal = 0;
    int tipo_peca = 0;
    QString banda;  // as read: "1", "2", "A" or "B"
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;
    bool LeuEtiquetaRastreabilidade = false;
    int flagProdutoComposto = 0;
};

// The marks a refusal leaves for the reader flows: a refusal since the last
// weighing, one the keyboard reader's flow must see, one met while a hook's
// labels are read.
struct TMarcasRecusa {
    bool v_erro = false;
    bool erroUSB = false;
    bool erroEtqGancheira = false;
};

// Walks of several labels under way (hooks, pallets) and the reader's mode.
struct TLeituraEmCurso {
    bool lendo_gancheira = false;
    bool lendo_pallet = false;
    bool ValidandoPallet = false;
    bool vLendoPallet = false;
    bool vLendoPalletTendal = false;
    bool vLendoPalletAgrupadoPorLote = false;
    bool leitor_usb = false;
    bool utiliza_rfid = false;
};

// The product typed and what it loaded.
struct TProdutoSessao {
    QString codigoProdutoOld;
    QString vFormaMovimentacao;
    double PesoMedioProduto = 0;
    double PesoMinimo = 0;
    double vTaraCarretilha = 0;  // the product's trolley tare
    double vTaraGancheira = 0;   // the product's own hook tare (0: none)
    double vTaraBalancim = 0;    // the product's balance-bar tare
};

// The tares as the operator sees and types them.
struct TTarasSessao {
    double carretilha = 0;  // "Tara Carretilha"
    double gancheira = 0;   // "Tara Gancheira"
    double balancim = 0;    // "Balancim"
    // The tares the weighing records as the product's.
    double tara_carretilha_produto = 0;
    double tara_gancheira_produto = 0;
    // The industrial container: its weight, the rods and their tare.
    QVariant idRecipiente;
    int varas = 0;
    double pesoRecipiente = 0;
    double vtaraVara = 0;
    double vTaraTotalVara = 0;
    double vTaraTotalRecipiente = 0;

    TTarasPesagem pesagem() const { return {carretilha, gancheira, vTaraTotalRecipiente, balancim}; }
};

// Controls the session may move the focus to.
enum class TCampo { Ordem, Produto, Lote, Peso, Etiqueta, TaraCarretilha, TaraGancheira, ContadorGancheira, Recipiente, Especie };

// A rule the operator broke: the message and what the session does about it.
struct TRecusa {
    QString texto;
    int tamanho = 20;
    // The large message of the floor; the large message form with its caption
    // panel and only its first button; or the weighing message form, without
    // its release (its Cancel writes the weighing log).
    enum class Forma { Grande, Formulario, Pesagem } forma = Forma::Grande;
    bool som = true;        // the error sound first
    bool gancheira = true;  // marks erroEtqGancheira while a hook's labels are read
    // Before the message: F1 closes the weighing; the focus goes to a field.
    bool fechaSessao = false;
    std::optional<TCampo> foco;
    // The label entry is cleared and takes the focus (keyboard reader).
    bool limpaEtiqueta = false;
};

// What the screen shows, control by control group. The session's rules read
// and write these, never the controls.
struct TTelaPesagem {
    // Order and terminal.
    bool terminalVisivel = false;
    QString aliasTerminal;
    QString tabelaOrdem;  // the order's table id
    QVariant ordem;       // the order chosen

    // Entry form and scale.
    int forma = -1;
    bool formasVisiveis = true;
    bool manualPermitido = true;
    bool balancaVisivel = true;
    bool balancaHabilitada = true;
    QVariant balanca;  // the scale item chosen
    bool automaticaVisivel = true;
    bool automaticaHabilitada = true;
    bool automatica = false;  // "&Pesagem Automática"
    bool pesagemManualVisivel = false;
    bool pesagemManual = false;  // "Pesagem Manual"
    bool aguardandoVisivel = false;

    // Product, lot, species, number, address.
    QString produto;
    bool produtoSomenteLeitura = false;
    bool produtoCinza = false;
    bool buscaProdutoHabilitada = true;
    QString descricaoProduto = QStringLiteral("-");
    QString lote;
    bool loteHabilitado = true;
    bool loteSomenteLeitura = false;
    bool buscaLoteHabilitada = true;
    QString descricaoLote;
    bool f11Habilitado = true;
    bool especieVisivel = true;
    bool especiesHabilitadas = true;
    QVariant especie;
    QVariant tipificacao;
    QVariant qualidade;
    bool enderecamentoVisivel = true;
    QVariant endereco;

    // Label reading.
    bool etiquetaVisivel = true;
    bool leituraManualVisivel = true;
    bool leituraManual = false;  // "F12 - Manual "
    QString etiqueta;
    bool etiquetaHabilitada = false;
    bool confLeitorVisivel = false;
    bool opVisivel = false;
    bool mensagemVisivel = true;
    QString mensagem;
    // The walk of a pallet's boxes.
    bool progressoVisivel = false;
    int progressoMaximo = 0;
    int progressoValor = 0;

    // Weight.
    bool pesoVisivel = true;
    QString bruto = QStringLiteral("0");
    QString tara;
    QString liquido;
    TCorPeso corLiquido = TCorPeso::Verde;
    bool ligaVisivel = true;
    bool ligaHabilitada = true;
    bool ligada = false;
    double peso = 0;  // the weight to confirm
    bool pesoSomenteLeitura = false;
    bool confirmadoVisivel = false;  // "Peso Confirmado!"
    bool balancaSilenciosa = false;  // no reading came for a while: the scale shows offline
    // The database session is lost: the screen says so until it is back, and
    // nothing is confirmed or read meanwhile.
    bool semConexao = false;
    bool quantidadeVisivel = true;
    double quantidade = 0;

    // Tares.
    bool tarasHabilitadas = true;
    bool rotuloCarretilhaHabilitado = true;
    bool carretilhaHabilitada = true;
    bool gancheiraHabilitada = true;
    bool gancheira = false;  // "Gancheira"
    bool contadorHabilitado = true;
    int pecasGancheira = 1;
    int pecasMaximo = 1;
    bool rotuloTaraGancheiraVisivel = true;
    bool taraGancheiraVisivel = true;
    bool taraGancheiraHabilitada = true;
    bool balancim = false;  // "Balancim"
    bool taraBalancimVisivel = false;
    bool recipienteVisivel = false;
    QString pesoRecipiente = QStringLiteral("0.000");
    QString totalVaras = QStringLiteral("0.000");
    QString taraRecipiente = QStringLiteral("0.000");

    // Keys.
    bool f1Habilitado = true;
    bool f1Encerra = false;  // "F1-E&ncerrar" (red) instead of "F1-&Abrir" (green)
    bool confirmaHabilitado = true;
    bool f10Habilitado = true;
    bool retornarVisivel = false;
    bool pararVisivel = false;
    QString tituloEtiqueta = QStringLiteral("Etiqueta Rastreabilidade");

    // A closed raw-material lot: every input disabled but "&Sair".
    bool bloqueada = false;
};

} // namespace talvo
