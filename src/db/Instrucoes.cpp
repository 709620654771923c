/*
 * Splits a raw statement into lines, dropping only wholly blank lines at its start and end; inner
 * blank lines stay.
 */
#include "Instrucoes.h"

namespace talvo {

QStringList LinhasSql(const char* texto)
{
    QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.front().trimmed().isEmpty())
        linhas.removeFirst();
    while (!linhas.isEmpty() && linhas.back().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace talvo
