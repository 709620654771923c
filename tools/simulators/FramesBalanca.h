#pragma once
// Scale frames as the terminal reads them: the configurable layout (positions,
// lengths and characters of a scale item) and the fixed layouts of the three
// scale models; and the scripted weight sequences the scale simulator plays.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace talvo {

enum class ModeloFrame { Generico, Toledo, Lider, Digitron };

// Positions are 1-based and count the start character, as the scale item's
// positions do. Character codes are 0-255, 0 = none.
//
//   Generico, Digitron  the start character at position 1, the stability
//                       character at PosicoesInicioEstab (0 = none), the
//                       weight at PosicoesInicioPeso, spaces elsewhere, then
//                       the stop character. Digitron is read at the same
//                       positions and may come without a start character.
//   Toledo              start, ' ', stability, ' ', 6-character weight, stop.
//   Lider               start, TamanhoString-character weight, stability, stop.
//
// The weight is written with NumeroDecimais implied decimals, right-aligned
// and filled with Preenchimento; a negative weight carries a '-' before its
// digits ('0' filling goes between the sign and the digits).
struct LayoutFrame {
    ModeloFrame Modelo = ModeloFrame::Generico;
    int CaracterInicio = 0x02;
    int CaracterFim = 0x03;
    int PosicoesInicioEstab = 2;
    char CaracterEstab = 'S';
    char CaracterInstavel = 'M';
    int PosicoesInicioPeso = 4;
    int TamanhoString = 6;
    int NumeroDecimais = 3;
    char Preenchimento = '0';
};

// Why the layout cannot be built or read back; empty when it is sound.
QString ValidaLayout(const LayoutFrame& layout);

// One frame for a weight in kilograms; empty when the weight does not fit the
// weight field. The layout must pass ValidaLayout.
QByteArray MontaFrame(const LayoutFrame& layout, double peso, bool estavel);

struct PassoRoteiro {
    double Peso = 0;
    bool Estavel = true;
    int Quantidade = 1;
};

// Steps separated by commas, each a weight in kilograms, "~" when unstable and
// "xN" for N frames (1 when absent): "0x5,12.345~x10,12.345x20,0x5".
// Empty when the text is malformed, with the reason in *erro.
std::optional<QList<PassoRoteiro>> LeRoteiro(const QString& texto, QString* erro);

// Plays the steps frame by frame: from the first again when repete, else the
// last step repeats for ever, as a scale keeps showing its last load.
class Roteiro {
public:
    Roteiro(QList<PassoRoteiro> passos, bool repete);
    // Weight and stability of the next frame.
    const PassoRoteiro& proximo();

private:
    QList<PassoRoteiro> passos_;
    bool repete_;
    qsizetype passo_ = 0;
    int enviados_ = 0;
};

} // namespace talvo
