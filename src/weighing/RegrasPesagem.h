#pragma once
// The arithmetic of a confirmed weighing, without widgets or database: how
// many pieces a weight is split into and what each weighs, the product's
// weight limits, and the movement date of a plant whose day starts late.

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace talvo {

// A weight in kilograms to the gram.
qint64 Gramas(double kg);

// Pieces on the scale: the hook counter while a hook is weighed; in the
// manual form with its quantity, the whole part of that quantity (1 when it is
// not positive); otherwise one.
int QuantidadePecas(bool gancheira, int contadorGancheira, bool quantidadeManual, double quantidade);

// The weight shared out in grams: every piece gets the weight divided by n,
// cut to the gram, and the last piece the grams that remain, so the pieces
// add up to the weight read.
std::vector<double> DividePecas(double peso, int pecas);

// A pallet weighed whole, shared out over its boxes by their label weights,
// in grams: each box gets its weight's part of the weight read, rounded to
// the gram (an exact half to the even gram), and the last box the grams that
// remain, so the boxes add up to the weight read. None when the boxes weigh
// nothing in all (there is nothing to share by).
std::optional<std::vector<double>> PartesPallet(const std::vector<double>& pesosCaixas, double peso);

// The product's accepted weights from its gross weight and the company's
// limits, both percentages: minimum = limite_minimo % of the gross weight,
// maximum = the gross weight plus limite_maximo % of it.
struct TLimitesPeso {
    double minimo = 0;
    double maximo = 0;
    // The piece is below the minimum / above the maximum, to the gram.
    bool abaixo(double peso) const;
    bool acima(double peso) const;
};
TLimitesPeso LimitesPeso(double pesoBruto, double limiteMinimo, double limiteMaximo);

// The day a weighing counts for: the server's date, the day before while the
// plant's day has not started (the time, as "HH:MM", sorts before horaInicioDia).
QDate DataMovimento(const QDateTime& servidor, const QString& horaInicioDia);

} // namespace talvo
