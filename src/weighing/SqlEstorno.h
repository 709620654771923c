#pragma once
// The statements of the reversals: the last weighing of an order, the
// weighings of a hanger's boxes, and the reversal itself.

#include "Instrucoes.h"

#include <vector>

namespace talvo::sqlestorno {

// The weighing row(s) with the highest number among an order's weighings
// (:ID_ORDEM_PRODUCAO) of a production location (:ID_LOCAL_PRODUCAO, 0 for
// none), with the box each consumed and the hanger the box came on.
extern const QStringList UltimaPesagem;
// Every box of a hanger (:ID_GANCHEIRA) and its weighings in an order
// (:ID_ORDEM_PRODUCAO); a box without one (or shipped, or on an order's
// lot) comes with a null weighing.
extern const QStringList PesagensGancheira;
// A weighing of an order (:ID_ORDEM_PRODUCAO) and the box it consumed (not
// shipped, on no order's lot), with what the reversal dialog shows: with
// :TIPO_ETIQUETA 'R' by the weighing's traceability code, otherwise by the
// box number (:ETIQUETA). The latest weighing first.
extern const QStringList Etiqueta;
// A hanger (:ID_GANCHEIRA) with the totals of its boxes still in stock.
extern const QStringList EtiquetaGancheira;
// The reversal of the weighings named (:IDS, an array of ids).
extern const QStringList Estorna;

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqlestorno
