/*
 * Gives every routine one operator interaction: the implementation installed by instala if there
 * is one, otherwise a console fallback that prints messages to standard error and cancels every
 * dialog.
 */
#include "Interacao.h"

#include <cstdio>

namespace talvo {

namespace {

class InteracaoConsole : public Interacao {
public:
    void mensagem(const QString& titulo, const QString& texto, Icone) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
    }
    // Without a display nobody answers: a dialog is cancelled.
    int exibe(QDialog&) override { return 0; }
};

Interacao*& instalada()
{
    static Interacao* atual = nullptr;
    return atual;
}

} // namespace

Interacao& Interacao::atual()
{
    static InteracaoConsole console;
    // Checked on each call, so installing or clearing takes effect at once.
    return instalada() ? *instalada() : console;
}

void Interacao::instala(Interacao* interacao)
{
    instalada() = interacao;
}

} // namespace talvo
