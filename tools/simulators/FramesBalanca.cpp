/*
 * Turns a weight and a stability flag into the bytes of a scale frame, checks layouts beforehand,
 * and plays scripted weight sequences. ValidaLayout is the gate for MontaFrame, whose positional
 * body indexing relies on its rules: positions from 1, and a stability position outside the weight
 * field. MontaFrame formats the weight with campoPeso, places it and the stability character
 * according to the model, then wraps the body in the optional start and stop characters. LeRoteiro
 * parses script text into steps, and Roteiro hands them out one frame at a time.
 */
#include "FramesBalanca.h"

#include <QRegularExpression>

#include <cmath>

namespace talvo {

namespace {

constexpr int TamanhoPesoToledo = 6;

int tamanhoPeso(const LayoutFrame& l)
{
    // Toledo's weight field is fixed at 6 characters, whatever TamanhoString holds.
    return l.Modelo == ModeloFrame::Toledo ? TamanhoPesoToledo : l.TamanhoString;
}

bool posicional(const LayoutFrame& l)
{
    // Only these two models place items at configured positions, so ValidaLayout checks positions
    // only for them.
    return l.Modelo == ModeloFrame::Generico || l.Modelo == ModeloFrame::Digitron;
}

QByteArray campoPeso(double peso, int tamanho, int decimais, char preenchimento)
{
    const double escalado = std::round(std::abs(peso) * std::pow(10.0, decimais));
    // The negated test also rejects NaN and infinite weights. The bound keeps the cast to qint64
    // in range.
    if (!(escalado < 1e18))
        return {};
    const QByteArray digitos = QByteArray::number(static_cast<qint64>(escalado));
    // A weight that rounds to zero, such as -0.0004 with 3 decimals, drops its sign, so no "-0"
    // field appears.
    const QByteArray sinal = peso < 0 && escalado > 0 ? "-" : "";
    const qsizetype folga = tamanho - sinal.size() - digitos.size();
    if (folga < 0)
        return {};
    const QByteArray enchimento(folga, preenchimento);
    // With -1.5, 3 decimals and size 6, the digits are "1500" and folga is 1. Filling '0' gives
    // "-01500", and filling ' ' gives " -1500".
    return preenchimento == '0' ? sinal + enchimento + digitos : enchimento + sinal + digitos;
}

} // namespace

QString ValidaLayout(const LayoutFrame& l)
{
    for (int codigo : {l.CaracterInicio, l.CaracterFim})
        if (codigo < 0 || codigo > 255)
            return QStringLiteral("character codes go from 0 to 255");
    if (l.NumeroDecimais < 0 || l.NumeroDecimais > 9)
        return QStringLiteral("decimals go from 0 to 9");
    if (l.TamanhoString < 1 || l.TamanhoString > 18)
        return QStringLiteral("the weight field is 1 to 18 characters long");
    // Otherwise stable and unstable frames would be byte-for-byte identical.
    if (l.CaracterEstab == l.CaracterInstavel)
        return QStringLiteral("the stable and unstable characters must differ");

    // A start or stop character inside the frame would cut it short.
    const QByteArray corpo = QByteArray("0123456789- ") + l.Preenchimento + l.CaracterEstab + l.CaracterInstavel;
    for (int codigo : {l.CaracterInicio, l.CaracterFim})
        if (codigo != 0 && corpo.contains(static_cast<char>(codigo)))
            return QStringLiteral("the start and stop characters must not occur inside the frame");

    if (l.Modelo != ModeloFrame::Generico && l.CaracterFim == 0)
        return QStringLiteral("this format needs a stop character");
    if ((l.Modelo == ModeloFrame::Toledo || l.Modelo == ModeloFrame::Lider) && l.CaracterInicio == 0)
        return QStringLiteral("this format needs a start character");
    if (l.Modelo == ModeloFrame::Lider) {
        const QByteArray peso = QByteArray("0123456789-") + l.Preenchimento;
        // In Lider the stability character directly follows the weight, with no separator, so it
        // must be distinguishable from weight characters.
        if (peso.contains(l.CaracterEstab) || peso.contains(l.CaracterInstavel))
            return QStringLiteral("the stability characters must not occur in the weight field");
    }
    if (!posicional(l))
        return {};

    if (l.PosicoesInicioPeso < 1 || l.PosicoesInicioEstab < 0)
        return QStringLiteral("positions start at 1");
    if (l.Modelo == ModeloFrame::Digitron && l.PosicoesInicioEstab == 0)
        return QStringLiteral("this format needs a stability character position");
    const int fimPeso = l.PosicoesInicioPeso + l.TamanhoString - 1;
    // With weight at 4 and length 6 the field spans 4 to 9, so a stability position from 4 to 9 is
    // rejected. Position 0 never matches because the weight starts at 1 or later.
    if (l.PosicoesInicioEstab >= l.PosicoesInicioPeso && l.PosicoesInicioEstab <= fimPeso)
        return QStringLiteral("the stability character lies inside the weight field");
    // MontaFrame drops the body's first byte when a start character exists, so nothing may be
    // placed at 1.
    if (l.CaracterInicio != 0 && (l.PosicoesInicioEstab == 1 || l.PosicoesInicioPeso == 1))
        return QStringLiteral("position 1 holds the start character");
    return {};
}

QByteArray MontaFrame(const LayoutFrame& l, double peso, bool estavel)
{
    const QByteArray campo = campoPeso(peso, tamanhoPeso(l), l.NumeroDecimais, l.Preenchimento);
    if (campo.isEmpty())
        return {};
    const char estab = estavel ? l.CaracterEstab : l.CaracterInstavel;

    QByteArray corpo;
    switch (l.Modelo) {
    case ModeloFrame::Toledo:
        corpo = QByteArray(1, ' ') + estab + ' ' + campo;
        break;
    case ModeloFrame::Lider:
        corpo = campo + estab;
        break;
    case ModeloFrame::Generico:
    case ModeloFrame::Digitron: {
        // Built at the item's positions, then the start character (if any)
        // is taken off the front: position 1 is reserved for it.
        corpo = QByteArray(std::max(l.PosicoesInicioEstab, l.PosicoesInicioPeso + l.TamanhoString - 1), ' ');
        if (l.PosicoesInicioEstab > 0)
            corpo[l.PosicoesInicioEstab - 1] = estab;
        corpo.replace(l.PosicoesInicioPeso - 1, campo.size(), campo);
        if (l.CaracterInicio != 0)
            corpo.remove(0, 1);
        break;
    }
    }

    QByteArray frame;
    if (l.CaracterInicio != 0)
        frame += static_cast<char>(l.CaracterInicio);
    frame += corpo;
    if (l.CaracterFim != 0)
        frame += static_cast<char>(l.CaracterFim);
    return frame;
}

std::optional<QList<PassoRoteiro>> LeRoteiro(const QString& texto, QString* erro)
{
    static const QRegularExpression passo(QStringLiteral(R"(^(-?\d+(?:\.\d+)?)(~?)(?:x(\d+))?$)"));
    QList<PassoRoteiro> passos;
    // Empty text or a trailing comma yields an empty item that fails the match, so a parsed script
    // always has at least one step.
    for (const QString& item : texto.split(u',')) {
        const QRegularExpressionMatch m = passo.match(item.trimmed());
        // An absent count means 1. "x0" and counts too large for toInt both give 0, which the next
        // test rejects.
        const int quantidade = m.hasMatch() && m.hasCaptured(3) ? m.captured(3).toInt() : 1;
        if (!m.hasMatch() || quantidade < 1) {
            *erro = QStringLiteral("bad script step \"%1\" (expected WEIGHT[~][xCOUNT], COUNT at least 1)").arg(item);
            return std::nullopt;
        }
        passos.append({m.captured(1).toDouble(), m.captured(2).isEmpty(), quantidade});
    }
    return passos;
}

Roteiro::Roteiro(QList<PassoRoteiro> passos, bool repete)
    : passos_(std::move(passos))
    , repete_(repete)
{
    Q_ASSERT(!passos_.isEmpty());
}

const PassoRoteiro& Roteiro::proximo()
{
    const PassoRoteiro& atual = passos_[passo_];
    // With steps "0x2,5" and no repetition, successive calls return 0, 0, 5, 5, 5…; on the last
    // step passo_ stays put while enviados_ keeps resetting.
    if (++enviados_ >= atual.Quantidade) {
        enviados_ = 0;
        if (passo_ + 1 < passos_.size())
            ++passo_;
        else if (repete_)
            passo_ = 0;
    }
    // The reference points into passos_ and stays valid for the Roteiro's lifetime, even though
    // passo_ may already have moved on.
    return atual;
}

} // namespace talvo
