/*
 * Implements the weighing arithmetic in whole grams. Each weight is turned into an integer gram
 * count once, with Gramas, and shares and limits are worked out on those integers. Whatever is
 * left over always goes to the last piece or box, so the parts add back up to the weight read.
 * DataMovimento compares the time and the day's start as text.
 */
#include "RegrasPesagem.h"

#include <cmath>

namespace talvo {

qint64 Gramas(double kg)
{
    // Rounds to the nearest gram, with halves going away from zero, so every comparison and split
    // below works on exact integers instead of doubles.
    return std::llround(kg * 1000.0);
}

int QuantidadePecas(bool gancheira, int contadorGancheira, bool quantidadeManual, double quantidade)
{
    if (gancheira)
        return std::max(1, contadorGancheira);
    if (quantidadeManual)
        return quantidade <= 0 ? 1 : std::max(1, static_cast<int>(std::trunc(quantidade)));
    return 1;
}

std::vector<double> DividePecas(double peso, int pecas)
{
    pecas = std::max(1, pecas);
    const qint64 total = Gramas(peso);
    // Example: 10 kg over 3 pieces gives a total of 10000 g and cada = 3333 g. The pieces are
    // 3.333 and 3.333, and the last is 10000 − 6666 = 3334 g, or 3.334 kg.
    const qint64 cada = total / pecas;
    std::vector<double> r(static_cast<size_t>(pecas), double(cada) / 1000.0);
    r.back() = double(total - cada * (pecas - 1)) / 1000.0;
    return r;
}

std::optional<std::vector<double>> PartesPallet(const std::vector<double>& pesosCaixas, double peso)
{
    qint64 total = 0;
    for (double p : pesosCaixas)
        total += Gramas(p);
    // Checked before total is used as a divisor below; an empty list also sums to zero.
    if (total <= 0 || pesosCaixas.empty())
        return std::nullopt;
    const qint64 lido = Gramas(peso);
    std::vector<double> partes;
    qint64 soma = 0;
    // Every box except the last gets a rounded share. Example: boxes of 1000 g and 3000 g with
    // 4100 g read give 1000 × 4100 / 4000 = 1025 g with no remainder, and the last box gets 4100 −
    // 1025 = 3075 g.
    for (size_t i = 0; i + 1 < pesosCaixas.size(); ++i) {
        // Gramas(p) * lido / total, rounded to the gram, an exact half to the even gram.
        const __int128 produto = static_cast<__int128>(Gramas(pesosCaixas[i])) * lido;
        qint64 parte = static_cast<qint64>(produto / total);
        const __int128 resto = produto % total;
        // More than half rounds up. Exactly half rounds up only when the quotient is odd, so the
        // result lands on the even gram.
        if (resto * 2 > total || (resto * 2 == total && parte % 2 != 0))
            ++parte;
        soma += parte;
        partes.push_back(double(parte) / 1000.0);
    }
    partes.push_back(double(lido - soma) / 1000.0);
    return partes;
}

bool TLimitesPeso::abaixo(double peso) const
{
    // The minimum is raised to the next whole gram; the 1e-6 keeps a value like 1.5 kg at 1500 g
    // despite floating-point error.
    return Gramas(peso) < std::ceil(minimo * 1000.0 - 1e-6);
}

bool TLimitesPeso::acima(double peso) const
{
    // The maximum is lowered to a whole gram in the same way, so a piece exactly at the limit is
    // not above it.
    return Gramas(peso) > std::floor(maximo * 1000.0 + 1e-6);
}

TLimitesPeso LimitesPeso(double pesoBruto, double limiteMinimo, double limiteMaximo)
{
    // Example: a gross weight of 20 kg with limits 90 and 10 gives a minimum of 18 kg and a
    // maximum of 20 + 2 = 22 kg.
    return {limiteMinimo * pesoBruto / 100.0, pesoBruto + limiteMaximo * pesoBruto / 100.0};
}

QDate DataMovimento(const QDateTime& servidor, const QString& horaInicioDia)
{
    const QString agora = servidor.time().toString(QStringLiteral("HH:mm"));
    const QString inicio = horaInicioDia.trimmed();
    // The times are compared as text. An empty start never moves the date. At 03:10 with the day
    // starting at "05:00", the date is the day before.
    return !inicio.isEmpty() && agora < inicio ? servidor.date().addDays(-1) : servidor.date();
}

} // namespace talvo
