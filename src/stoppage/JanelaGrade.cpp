/*
 * Maps a window of linhas_ rows by colunas_ columns onto a list's items.
 */
#include "JanelaGrade.h"

#include <algorithm>

namespace talvo {

int JanelaGrade::rolagemMaxima(int total) const
{
    // For example, 10 items in 3 columns need 4 rows, and 2 visible rows stop scrolling at 2.
    const int linhasDaLista = (std::max(total, 0) + colunas_ - 1) / colunas_;
    return std::max(linhasDaLista - linhas_, 0);
}

int JanelaGrade::primeiro(int linhaInicial) const
{
    return std::max(linhaInicial, 0) * colunas_;
}

int JanelaGrade::quantos(int linhaInicial, int total) const
{
    return std::clamp(total - primeiro(linhaInicial), 0, linhas_ * colunas_);
}

} // namespace talvo
