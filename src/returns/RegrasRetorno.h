#pragma once
// The return weighing's rules without widgets or database: how a typed box
// code is completed to the sixteen characters of a box label, and whether a
// return fits in what the box read still holds.

#include <QString>

#include <functional>
#include <optional>

namespace talvo {

// The length of a complete box code.
constexpr int TamanhoCodigoCaixa = 16;

// The box code to look up. A code typed by hand ("<F6>Etiqueta:" checked)
// shorter than sixteen characters is completed unless its length is one the
// plant's bar-code layouts give the box number (digitosDoTamanho answers the
// layout's QTD_DIGITOS for a length, nullopt when there is none): a leading
// "R" or "A" stays in front, otherwise "R" is put there, and zeros fill the
// gap. "PA" and codes read by the reader are taken as they come.
QString CodigoCaixaRetorno(const QString& codigo, bool digitado,
                           const std::function<std::optional<int>(int)>& digitosDoTamanho);

// Whether what was already returned from a box plus this return stays within
// the weight the box was weighed in with, compared in whole grams (so that
// 0.1 + 0.1 + 0.1 returned from 0.3 fits).
bool RetornoCabe(double pesoDesossa, double jaRetornado, double retorno);

} // namespace talvo
