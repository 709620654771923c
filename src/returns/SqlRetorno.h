#pragma once
// The statements of the return weighing and its reversal.

#include "Instrucoes.h"

#include <vector>

namespace talvo::sqlretorno {

// The returns of an order (:ID_ORDEM_PRODUCAO) with the box each made, its
// product, label layout and language; the newest first.
extern const QStringList PesagemRetorno;
// The box read (:NUMERO_CAIXA) as weighed into an order (:ID_ORDEM_PRODUCAO),
// with its weighing's weight, the order's production plan and line; the
// newest box first.
extern const QStringList DadosEtiqueta;
// Whether production control runs a plan (:ID_TABELA_PCP) now.
extern const QStringList PlanoEmProducao;
// The box read (:ID_LOTE_ENTRADA), locked until the return is recorded.
extern const QStringList TravaCaixaLida;
// What was returned so far from a box (:ID_LOTE_ENTRADA).
extern const QStringList PesoRetornado;
// The new box of a return.
extern const QStringList GravaCaixa;
// The return's own row.
extern const QStringList GravaRetorno;
// A product (:CODIGO_PRODUTO) among the weighings of a plan (:ID_TABELA_PCP):
// the order of its newest weighing and its description.
extern const QStringList ProdutoPlano;
// Searches: the products weighed in a plan (:ID_TABELA_PCP), and the boxes
// of a product (:CODIGO_PRODUTO) weighed in an order (:ID_ORDEM_PRODUCAO)
// with what was returned from each.
extern const QStringList BuscaProduto;
extern const QStringList BuscaCaixa;

// The reversal: the returns of an order (:ID_ORDEM_PRODUCAO) with their
// boxes, the newest first; one return's box locked (:ID_ENTRADA_DESOSSA_RETORNO);
// the company of the session; the return and its box removed, each only
// while its box is neither shipped nor cancelled.
extern const QStringList RetornosOrdem;
extern const QStringList TravaRetorno;
extern const QStringList DefineEmpresa;
extern const QStringList ExcluiRetorno;
extern const QStringList ExcluiCaixa;

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqlretorno
