#pragma once
// The destination markets' demands on a carcass piece read at the scale.
// The sales orders an order serves name slaughter destinations; each may
// demand the order's slaughter date, a pH range or classification, a
// maturation time, an age range and freedom from the anomalies it lists,
// and may refuse carcasses of some origins or of disqualified slaughter lots.

#include "EstadoPesagem.h"

#include <QVariant>

namespace talvo {

class Query;

struct TEntradaDestino {
    QVariant idOrdemProducao;
    QVariant codigoEmpresa;
    QString operacao;            // the order's OPERACAO ("R": reprocessing)
    QVariant dataAbateOrdem;     // the production entry's slaughter date
    QString formaMovimentacao;   // the product's movement form ("S": by unit)
    bool habilitadoUE = false;
    // The box read is looked up again (every form but "Leitor" outside a hook
    // walk) by the box number its code carries.
    bool reabreCaixa = true;
    QString numeroCaixa;
    QString banda;               // as read: "1", "2", "A" or "B"
    TLeituraEtiqueta leitura;
};

struct TResultadoDestino {
    bool aceito = true;
    TRecusa recusa;
    // The carcass found for the box and its age class, when the check looked them up.
    TLeituraEtiqueta leitura;
};

// loteEntrada: the box read (reopened here when reabreCaixa); destino: the
// order's destination summary, opened here.
TResultadoDestino ValidaExigenciasDestino(const TEntradaDestino& entrada, Query& loteEntrada, Query& destino);

// The order's destination summary (VerificaDestino), opened for the order.
void AbreVerificaDestino(Query& destino, const QVariant& idOrdemProducao);
// The slaughter record of a carcass weighing, or of the quartering of a box
// (RegistroAbate), with the origin of the side read (banda as read).
void AbreRegistroAbate(Query& registro, double idCarcacaPesagem, double idLoteEntrada, const QString& banda);
// The box of a box number for a company (LoteEntrada).
void AbreLoteEntrada(Query& loteEntrada, const QString& numeroCaixa, const QVariant& codigoEmpresa);
// The stock box of a quartered piece (Q_RegistroQuarteio): of the open
// quartering of the slaughter record, piece and side, else of the box number
// for a quartering without piece; boxes neither shipped nor cancelled.
void AbreRegistroQuarteio(Query& quarteio, double idRegistroAbate, int tipoPeca, int banda, const QString& numeroCaixa);

} // namespace talvo
