#pragma once
// A grid of tiles that shows part of a longer list, a whole row at a time:
// the list fills the tiles row by row from the first row scrolled to.

namespace talvo {

class JanelaGrade {
public:
    JanelaGrade(int linhas, int colunas) : linhas_(linhas), colunas_(colunas) {}

    int linhas() const { return linhas_; }
    int colunas() const { return colunas_; }
    // The last first row that still fills the grid as far as the list goes
    // (0 when the whole list fits).
    int rolagemMaxima(int total) const;
    // The items a scroll to that first row shows: from primeiro, quantos of them.
    int primeiro(int linhaInicial) const;
    int quantos(int linhaInicial, int total) const;

private:
    int linhas_;
    int colunas_;
};

} // namespace talvo
