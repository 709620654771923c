#pragma once
// What a terminal reads from its scale: each frame turned into a gross weight
// and its stability by the reading the configuration selects (the
// configurable parser for routine "G", else the model's fixed reader), as one
// line a technician can check against the scale's display.

#include "LeitoresBalanca.h"
#include "Rotinas.h"
#include "U_RotinaBalanca.h"

#include <QString>

namespace talvo {

class DiagnosticoBalanca {
public:
    explicit DiagnosticoBalanca(const TParametrizacaoPeriferico& configuracao);

    // "12.345 estável", "12.345 instável", or "ignorado" for a frame that
    // yields no reading (the weight shown stays the previous one).
    QString le(const QString& frame);

private:
    TParametrizacaoPeriferico configuracao_;
    TBalanca balanca_;
    TParametroBalancaFixa fixa_;
    double pesoFixo_ = 0;
};

} // namespace talvo
