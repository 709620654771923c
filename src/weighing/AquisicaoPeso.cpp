/*
 * Turns each scale reading into what the weighing screen shows and whether it takes the weight,
 * guarding a once-per-piece interlock in Nova_Pesagem_. LeituraGenerica handles parser readings
 * that carry their own stable flag. LeituraFixa handles fixed-model frames and takes a weight only
 * after two stable frames in a row agree, tracked by contador_, nPeso1_ and nPeso2_. Both readers
 * end in Toma and leave the last stable net in Peso_Gravar_ for the screen to record.
 */
#include "AquisicaoPeso.h"

#include "LeitoresBalanca.h"

#include <cmath>

namespace talvo {

namespace {

double arredonda2(double v)
{
    // Rounds to cents so a reading and the grid's stored weight compare as shown; e.g. 12.3449
    // becomes 1234.49, then 1234, then 12.34.
    return std::round(v * 100.0) / 100.0;
}

} // namespace

void TAquisicaoPeso::ReiniciaPar()
{
    // The two stored weights start unequal, so the pair check fails until two real stable frames
    // have been stored.
    contador_ = 0;
    nPeso1_ = 1.0;
    nPeso2_ = 2.0;
}

void TAquisicaoPeso::Liga()
{
    ReiniciaPar();
}

void TAquisicaoPeso::Desliga()
{
    Nova_Pesagem_ = false;
}

void TAquisicaoPeso::Toma(TResultadoLeitura& r, double liquido, bool condicao)
{
    // A weight is taken only while the interlock is armed and the net is above zero; any other
    // case restricts confirm instead.
    if (Nova_Pesagem_ && liquido > 0 && condicao)
        r.tomaPeso = true;
    else
        r.restringeConfirma = true;
}

TResultadoLeitura TAquisicaoPeso::LeituraGenerica(double bruto, bool estavel, double taraExibida,
                                                  const TTarasPesagem& taras, std::optional<double> pesoLinhaGrade,
                                                  bool liberado)
{
    TResultadoLeitura r;
    r.bruto = bruto;
    if (!Pesando_) {
        // Nothing shows, but the interlock still sees the scale go back to zero.
        const double liquido = bruto - (taras.carretilha + taras.gancheira + taras.balancim);
        // The container tare is left out here, unlike taras.total() used elsewhere.
        if (!Nova_Pesagem_ && liquido <= PesoMinimoBalanca_)
            Nova_Pesagem_ = true;
        r.liquido = liquido;
        return r;
    }
    r.exibe = true;
    if (estavel) {
        r.liquido = bruto - std::fabs(taraExibida);
        r.cor = r.liquido < 0 ? TCorPeso::Vermelho : TCorPeso::Verde;
        if (bruto <= 0) {
            // An empty scale at rest is the plainest return to zero there is;
            // a weight taken before is no longer on the scale.
            Nova_Pesagem_ = true;
            Peso_Gravar_ = 0;
            r.restringeConfirma = true;
            return r;
        }
        Peso_Gravar_ = r.liquido;
        if (v_validar_nova_pesagem_) {
            // A stable net equal to the grid row's after rounding leaves the interlock off, so a
            // repeat of the recorded weight is not taken; the check runs on one stable reading
            // only.
            Nova_Pesagem_ = !(pesoLinhaGrade && arredonda2(r.liquido) == arredonda2(*pesoLinhaGrade));
            v_validar_nova_pesagem_ = false;
        }
        Toma(r, r.liquido, liberado);
        return r;
    }
    r.liquido = bruto - taras.total();
    r.cor = bruto >= PesoMinimoBalanca_ ? TCorPeso::Amarelo : TCorPeso::Vermelho;
    // Rearms on a net of 1.0 or less after a weighing, or at or below the product minimum; e.g. a
    // minimum of 5 and a net of 3 rearm.
    if ((!Nova_Pesagem_ && r.liquido <= 1.0) || r.liquido <= PesoMinimoBalanca_)
        Nova_Pesagem_ = true;
    r.restringeConfirma = true;
    return r;
}

TResultadoLeitura TAquisicaoPeso::LeituraFixa(const TLeituraBalancaFixa& leitura, double taraExibida,
                                              const TTarasPesagem& taras)
{
    TResultadoLeitura r;
    if (!Pesando_ || !leitura.Considerada)
        return r;
    if (leitura.PesoValido) {
        r.exibe = true;
        r.bruto = leitura.Peso;
        r.liquido = leitura.Peso - taras.total();
        r.cor = leitura.Peso < PesoMinimoBalanca_ ? TCorPeso::Vermelho
                : leitura.PesoEstavel             ? TCorPeso::Verde
                                                  : TCorPeso::Amarelo;
    }
    // A moving frame restarts the pair, so the two equal frames must both come after the weight
    // settles.
    if (!leitura.PesoEstavel) {
        r.restringeConfirma = true;
        ReiniciaPar();
        Nova_Pesagem_ = true;
        return r;
    }
    if (!leitura.PesoValido)
        return r;
    const double estavel = leitura.Peso;
    if (estavel < 1.0) {
        ReiniciaPar();
        Nova_Pesagem_ = true;
        r.restringeConfirma = true;
    }
    if (estavel <= 0) {
        Peso_Gravar_ = 0;
        return r;
    }
    const double liquido = estavel - std::fabs(taraExibida);
    Peso_Gravar_ = liquido;
    // Stable frames fill nPeso1_ and nPeso2_ in turn; frames of 10.2 and 10.2 make the pair equal,
    // and a third frame of 10.4 replaces nPeso1_ and breaks it.
    if (++contador_ == 1) {
        nPeso1_ = estavel;
    } else {
        nPeso2_ = estavel;
        contador_ = 0;
    }
    // Clears the restriction set just above for weights under 1, leaving Toma alone to decide.
    r.restringeConfirma = false;
    Toma(r, liquido, nPeso1_ > 0 && nPeso1_ == nPeso2_);
    return r;
}

} // namespace talvo
