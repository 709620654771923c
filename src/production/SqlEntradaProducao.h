#pragma once
// Every statement of the production-entry list and its weighing report, in
// one place and one style: the text with :NAME parameters, values always bound.

#include "Instrucoes.h"

#include <QStringList>

#include <vector>

namespace talvo::sqlentrada {

// The lines the operator works on (Q_Linha).
extern const QStringList Linhas;
// The company's deboning line chosen at start.
extern const QStringList LinhaPadrao;
// The stages of a staged line (Q_Processo).
extern const QStringList Processos;
// Whether the company records production per place.
extern const QStringList ProducaoPorLocal;
// The operator's production place.
extern const QStringList LocalDoUsuario;
// The company's production parameters the list reads (Q_Parametros).
extern const QStringList Parametros;
// The day's production entries of a line (Q_PesagemDesossa).
extern const QStringList Entradas;
// This terminal's default scale row (Q_Parametro_Balanca).
extern const QStringList ParametroBalanca;
// An order table's situation as the server reports it now.
extern const QStringList SituacaoOrdem;
// Ends an order table's production entry.
extern const QStringList FinalizaOrdem;
// The log row of an order closed by hand.
extern const QStringList LogEncerramento;
// Closes an order by hand.
extern const QStringList Encerramento;
// The analytic report: one row per product, species and quality of the order.
extern const QStringList RelatorioAnalitico;
// The summary report: pieces and weight per product, species and quality.
extern const QStringList RelatorioSintetico;
// The weights of one product and species of the order, in number order.
extern const QStringList PesosDoProduto;
// The sums of one product and species, with the mean tare.
extern const QStringList SomaProduto;
// The sums of one species.
extern const QStringList SomaEspecie;
// The order's sums.
extern const QStringList SomaTotal;

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqlentrada
