#pragma once
// Recording a return and reversing one, without widgets: each is one
// transaction on the connection named, with the rows two terminals could both
// touch locked and checked again under the lock.

#include "Connection.h"
#include "DatabaseError.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace talvo {

// What a return records: the box read, what goes back, and where to.
struct TEntradaRetorno {
    QVariant idOrdemProducao;
    QVariant idLoteEntradaLido;  // the box read
    double pesoDesossa = 0;      // what its weighing in the order recorded
    double liquido = 0;          // the net weight returned
    int pecas = 0;
    double tara = 0;
    QString nomeTerminal;
    // The box read's data the new box keeps.
    QVariant dataProducao, dataValidade, sequencialProduto, tipoEmbalagem, dataImpressa, codigoSif, origem,
        idTabelaPcp, idItemRecepcaoProduto;
    // The production line's.
    QVariant idLinhaProducao, codigoFabrica, tipoMovimento, especieMovimento, codigoAlmoxarifado,
        idEnderecoAlmoxarifado;
};

struct TRetornoGravado {
    QVariant idLoteEntrada;  // the new box
    QString numeroCaixa;
    QVariant idRetorno;
};

// A return or a reversal refused: its message; nothing was written.
class RecusaRetorno : public std::runtime_error {
public:
    explicit RecusaRetorno(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// The server session went while the return's COMMIT was under way: the
// return may or may not be stored. Lost before the COMMIT, a recording raises
// the plain ConexaoPerdida: nothing was stored.
class RetornoEmDuvida : public ConexaoPerdida {
public:
    using ConexaoPerdida::ConexaoPerdida;
};

enum class TResultadoEstorno { Estornado, NaoEncontrado, Expedido, Cancelado };

class TGravacaoRetorno {
    Q_DECLARE_TR_FUNCTIONS(TGravacaoRetorno)
public:
    // The refusal's text when what was returned from the box read plus
    // liquido is more than the box was weighed in with; nullopt when it fits.
    static std::optional<QString> ExcedePeso(const QVariant& idLoteEntradaLido, double pesoDesossa, double liquido,
                                             const QString& alias = QString::fromLatin1(Connection::SharedAlias));

    // The new box (numbered for the line) and the return's row, in one
    // transaction (the caller's when one is open): the box read is locked and
    // what it still holds is checked again under the lock. Raises
    // RecusaRetorno when the weight no longer fits or no box number can be
    // made, any other failure as it comes; either way nothing stays written,
    // except when the session was lost during the COMMIT (RetornoEmDuvida).
    static TRetornoGravado Grava(const TEntradaRetorno& e,
                                 const QString& alias = QString::fromLatin1(Connection::SharedAlias));

    // What the operator is told of a recording that raised: a refusal's own
    // text; for a lost session whether the return was stored, or that it
    // must be checked in the list; any other failure's text.
    static QString TextoFalha(const std::exception& falha);

    // Removes a return and the box it made, in one transaction: both only
    // while the box is neither shipped nor cancelled, checked under the lock,
    // and exactly one row each, or nothing is removed. A return no longer
    // there (reversed meanwhile) is NaoEncontrado. A failed deletion (the box
    // referenced elsewhere) raises the database's error with nothing removed.
    static TResultadoEstorno Estorna(const QVariant& idRetorno, const QVariant& codigoEmpresa,
                                     const QString& alias = QString::fromLatin1(Connection::SharedAlias));
};

} // namespace talvo
