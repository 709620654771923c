#pragma once
// The statements of the labels read at the scale: the box a code names and
// what refuses it, the hanger a code names and its boxes, the order a label
// chooses, the origin an order accepts and the tendal order.

#include "Instrucoes.h"

#include <vector>

namespace talvo::sqlleitura {

// A product's automatic quartering (:CODIGO_PRODUTO); no row unless the
// company makes stock at slaughter.
extern const QStringList VerificaQuarteioAutomatico;
// The box's open block: the texts the quality view composes (:ID_LOTE_ENTRADA).
extern const QStringList HistoricoBloqueio;
// The hanger a box number belongs to (:NUMERO_CAIXA).
extern const QStringList VerificaEtqGancheira;
// A deboning weighing of a box (:ID_LOTE_ENTRADA).
extern const QStringList VerificaPesagem;
// The inspection number (SIF) of an order (:ID_ORDEM_PRODUCAO).
extern const QStringList SifDaOrdem;
// The quartering of a box number: its carcass weighing, side and leftover flag.
extern const QStringList QuarteioDaCaixa;
// The reception type of a box's reception (:ID_LOTE_ENTRADA).
extern const QStringList TipoRecepcao;
// The product and box of a quarter's traceability code (:ID_REGISTRO_ABATE,
// :BANDA, :TIPO_PECA, :NUMERO_CAIXA, :CODIGO_EMPRESA).
extern const QStringList BuscaProdutoQuarteio;
// A piece of a slaughter record already read: the record's flag named by
// :CAMPO ("A1" to "B3") is 1 (:ID_REGISTRO_ABATE).
extern const QStringList VerificaRegistroAbate;
// The other pieces that compose a product (:CODIGO_PRODUTO): the
// traceability reference of its component products' families other than
// the piece read (:REFERENCIA).
extern const QStringList VerificaComposicao;
// The slaughter record of a piece read (:ID_REGISTRO_ABATE) and its age class.
extern const QStringList RegistroAbatePeca;
// A weighing of this order that recorded the label, its side written either
// way (:ETIQUETA, :ETIQUETA_LETRA, :ID_ORDEM_PRODUCAO).
extern const QStringList EtiquetaPesadaNaOrdem;
// A hanger (:ID_GANCHEIRA) and the box numbers it holds.
extern const QStringList VerificaGancheira;
extern const QStringList EtiquetasGancheira;
// The slaughter date of a record (:ID_REGISTRO_ABATE), its slaughter lot's
// number and sequence, and the order of that lot for a product and day.
extern const QStringList DataAbateRegistro;
extern const QStringList LoteAbateRegistro;
extern const QStringList OrdemDoLoteAbate;
// Started orders of the line and day whose product is the box's.
extern const QStringList MateriaPrimaDesossa;
// The origins an order accepts.
extern const QStringList ValidaProcedenciaAtiva;
extern const QStringList ProcedenciaPermitida;
extern const QStringList ProcedenciasPermitidas;
extern const QStringList SiglaDestinoAbate;
// The active tendal order table of the company (:CODIGO_EMPRESA).
extern const QStringList OrdemTendal;
// An active order table of the line and day with an order of the product.
extern const QStringList MateriaPrimaOrdemAtiva;
// The box a weighing consumes, locked: whether it was cancelled or weighed meanwhile.
extern const QStringList TravaCaixa;
// The boxes of a pallet not weighed yet (:ID_PALLET), by product, with
// whether a yield plant's family (:ID_FAMILIA) takes each product, the
// pallet's highest block and its total weight.
extern const QStringList Pallet;
// How many of those boxes are products of tendal lines.
extern const QStringList ValidaPalletTendal;
// The weighings of a pallet read whole, written by the server.
extern const QStringList IncluiRegistrosPallet;
// The boxes a lot-grouped label stands for (:TIPO "OP" or "RP", :ID_CHAVE,
// :CODIGO_PRODUTO, :ID_RASTREIO_ORIGEM), oldest first, with each pallet's and
// the group's total weight; the same, locked, when the weighing takes them.
extern const QStringList PalletAgrupadoPorLote;
extern const QStringList TravaPalletAgrupadoPorLote;
// The started order of an order table (:ID_TABELA_PCP) for a product, day and terminal.
extern const QStringList OrdemDaTabela;
// An order table's boxes ("OP") or a reception's ("RP") replaced at the
// weighing (:IDS, :ID_NOVO, :NOVO_PESO).
extern const QStringList SubstituiCaixas;
extern const QStringList SubstituiItensRecepcao;
// The box a replacement made (:ID_NOVO, :TIPO).
extern const QStringList NovaLoteEntrada;
// A pallet dismantled (:ID_PALLET): its boxes in stock leave it.
extern const QStringList DesmontaPallet;

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqlleitura
