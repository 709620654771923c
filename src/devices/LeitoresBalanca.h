#pragma once
// Readers of the scale models with a fixed frame layout ("TOLEDO", "LIDER",
// "DIGITRON"), used when the scale item's routine is not "G". They take their
// settings from the terminal's scale parameter row, not from the scale item,
// and keep no history: the caller passes the reading it shows.

#include <QChar>
#include <QString>

namespace talvo {

// The columns of the terminal's row in TALVO_PCP.PARAMETRO_BALANCA that the
// readers use, and the production-entry screen's decimal count.
struct TParametroBalancaFixa {
    QString Balanca;            // BALANCA: the model, "TOLEDO", "LIDER" or "DIGITRON"
    qint32 InicioString = 0;    // INICIO_STRING: code of the character that starts a frame
    qint32 FimString = 0;       // FIM_STRING: code of the character that ends a frame
    qint32 PosicoesEstab = 0;   // POSICOES_ESTAB: stability character (DIGITRON)
    qint32 PosicoesPeso = 0;    // POSICOES_PESO: weight field (DIGITRON)
    qint32 TamanhoString = 0;   // TAMANHO_STRING: weight field length (DIGITRON)
    QString CaracterEstab;      // CARACTER_ESTAB: the stability character of a stable weight
    double NumeroDecimais = 2;  // implied decimals of the weight (2 when the row or column is missing)
};

// One frame read by its model.
struct TLeituraBalancaFixa {
    // The frame has its end character after its start character (a DIGITRON
    // frame may lack the start character). Nothing else is read otherwise.
    bool Considerada = false;
    QString CaracterEstabilizacao;  // the stability character the model's layout points at
    QString TextoPeso;              // the weight text the model's layout cuts
    bool PesoValido = false;        // the weight text is a number
    double Peso = 0;                // gross weight when PesoValido, else the previous reading
    bool PesoEstavel = false;       // CaracterEstabilizacao is CaracterEstab
};

// Reads one frame of a fixed-model scale; pesoAnterior is the gross weight
// shown so far, kept when the frame yields none. Any model other than the
// three yields no weight and no stability.
TLeituraBalancaFixa LeStringBalancaFixa(const QString& stringBalanca, double pesoAnterior,
                                        const TParametroBalancaFixa& parametro);

// The content of the last complete inicio...fim segment of texto; empty when
// there is none.
QString ExtraiUltimoSegmento(QChar inicio, QChar fim, QString texto);

} // namespace talvo
