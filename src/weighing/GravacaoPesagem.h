#pragma once
// The recording of a confirmed weighing: one row of TALVO_PEC.PESAGEM_DESOSSA
// per piece, with the quartering and box an automatic-quartering product
// makes, the raw-material box it consumes and the stock account, then the
// box labels — all in one transaction that locks the order's row first, so
// two terminals on one order never share a number. It answers recorded,
// refused (the operator's rule broken, nothing written) or failed.

#include "EstadoPesagem.h"
#include "LayoutCampos.h"
#include "ResumoEtiquetas.h"

#include <QCoreApplication>
#include <QSet>
#include <QVariant>

#include <memory>
#include <vector>

namespace talvo {

class ContextoEntradaProducao;
class Query;

// What one weighing records, as the session holds it when F5 is pressed.
struct TEntradaGravacao {
    int forma = feBalanca;
    QString produto;
    QVariant idOrdemProducao;
    double peso = 0;       // the net weight read or typed, shared among the pieces
    int pecas = 1;
    double idPesagem = 0;  // the first piece's id, reserved by the checks
    TTarasSessao taras;
    double taraExibida = 0;  // the tare the display shows (a quartering's TARA)
    bool recipiente = false;  // the container panel is in use
    TLeituraEtiqueta leitura;
    QString etiqueta;        // the label entry's text
    bool especieVisivel = true;
    QVariant especie, tipificacao, qualidade, endereco;
    double idParametroLote = 0;
    QString usuario;
    QString nomeTerminal;
    bool leituraManual = false;  // "F12 - Manual ": a shipped box clears the label entry
    // false while a hook or pallet walk holds the transaction.
    bool transacaoPropria = true;
    // The label of each piece of a hook, in the order read: piece i is recorded with the i-th.
    std::vector<TEtiquetaLida> etiquetasGancheira;
    // A box of a pallet weighed whole: no quartering, no labels.
    bool caixaDePallet = false;
};

struct TResultadoGravacao {
    enum class Resultado { Gravada, Recusada, Falhou } resultado = Resultado::Falhou;
    TRecusa recusa;   // Recusada
    QString erro;     // Falhou: the failure's message
    // Falhou: the database session was lost while its commit was under way,
    // so only the database, once back, knows whether it was recorded.
    bool emDuvida = false;
    // Label layouts missing or inactive: told to the operator, the weighing stands.
    std::vector<TRecusa> avisos;
    // The carcass or box read as the recording left it (the box each piece came from).
    TLeituraEtiqueta leitura;
    // Inside a walk's transaction the labels are written here, to be sent
    // once the walk committed.
    std::vector<std::shared_ptr<const SaidaEtiqueta>> etiquetas;
};

class TGravacaoPesagem {
    Q_DECLARE_TR_FUNCTIONS(TGravacaoPesagem)

public:
    // The session's context and company parameters; the box read
    // (Q_LoteEntrada), the order's destination summary (opened here after
    // recording) and the slaughter record read (LOTE_ETIQUETA, DIA).
    TGravacaoPesagem(ContextoEntradaProducao& contexto, const TParametrosSessao& parametros, Query& qParametros,
                     Query& qParametroNumeroEtiqueta, Query& qLoteEntrada, Query& qVerificaDestino,
                     Query& qRegistroAbate);

    // portaEtiquetas: the label printer's port at the time of printing.
    TResultadoGravacao Grava(const TEntradaGravacao& entrada, const QString& portaEtiquetas);

private:
    struct Recusada {
        TRecusa recusa;
    };
    void gravaPecas(const TEntradaGravacao& e, TLeituraEtiqueta& l);
    void preparaQuarteio(const TEntradaGravacao& e, const TLeituraEtiqueta& l, QHash<QString, QVariant>& valores,
                         Query& produto, double peso);
    void verificaFamiliaRendimento(const TEntradaGravacao& e, const TLeituraEtiqueta& l, Query& produto);
    // A yield plant's lot must admit the species of each piece's label.
    void verificaLoteEspecie(const TEntradaGravacao& e, const QVariant& especie);
    void verificaCaixaExpedida(const TEntradaGravacao& e, const TLeituraEtiqueta& l);
    // The box the weighing consumes, locked until the transaction ends; a box
    // cancelled or weighed meanwhile (another terminal) refuses the weighing.
    // Each box once per recording: the pieces of a hook share it.
    void travaCaixa(const QVariant& idLoteEntrada, bool leituraManual, QSet<qint64>& travadas);
    void consomeCaixa(const QVariant& idLoteEntrada);
    // The labels of the recorded weighing: a layout missing or inactive is
    // told. adiadas: where they are kept instead of printed (a walk's).
    void imprimeEtiquetas(const QString& porta, std::vector<TRecusa>& avisos,
                          std::vector<std::shared_ptr<const SaidaEtiqueta>>* adiadas);
    void imprime(const QString& porta, const QVariant& idLayout, const TLayoutCampos::Parametros& parametros,
                 std::vector<std::shared_ptr<const SaidaEtiqueta>>* adiadas);
    int numeroCarcaca(const QVariant& idOrdemProducao);

    ContextoEntradaProducao& contexto_;
    const TParametrosSessao& parametros_;
    Query& Q_Parametros;
    Query& Q_ParametroNumeroEtiqueta;
    Query& Q_LoteEntrada;
    Query& Q_VerificaDestino;
    Query& Q_RegistroAbate;
    TLayoutCampos layoutCampos;
};

} // namespace talvo
