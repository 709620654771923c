#pragma once
// What the fuzz targets share: a property that fails stops the run with the
// input that broke it (libFuzzer saves it as a crash file).

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace talvo::fuzz {

[[noreturn]] inline void Falha(const char* propriedade, const QString& detalhe = {})
{
    std::fprintf(stderr, "Property broken: %s %s\n", propriedade, qUtf8Printable(detalhe));
    std::abort();
}

inline void Verifica(bool condicao, const char* propriedade, const QString& detalhe = {})
{
    if (!condicao)
        Falha(propriedade, detalhe);
}

} // namespace talvo::fuzz
