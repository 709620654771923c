/*
 * Completes a box code typed by hand and checks whether a return fits in a box, comparing whole
 * grams.
 */
#include "RegrasRetorno.h"

#include "RegrasPesagem.h"

namespace talvo {

QString CodigoCaixaRetorno(const QString& codigo, bool digitado,
                           const std::function<std::optional<int>(int)>& digitosDoTamanho)
{
    if (codigo == QLatin1String("PA") || !digitado || codigo.size() >= TamanhoCodigoCaixa)
        return codigo;
    if (digitosDoTamanho(static_cast<int>(codigo.size())) == static_cast<int>(codigo.size()))
        return codigo;
    const bool comLetra = codigo.startsWith(QLatin1Char('R')) || codigo.startsWith(QLatin1Char('A'));
    const QString letra = comLetra ? codigo.left(1) : QStringLiteral("R");
    const QString resto = comLetra ? codigo.mid(1) : codigo;
    // With no matching layout length, "12345" becomes "R" plus ten zeros plus "12345", and "A123"
    // becomes "A" plus twelve zeros plus "123": always sixteen characters.
    return letra + QString(TamanhoCodigoCaixa - 1 - resto.size(), QLatin1Char('0')) + resto;
}

bool RetornoCabe(double pesoDesossa, double jaRetornado, double retorno)
{
    return Gramas(jaRetornado) + Gramas(retorno) <= Gramas(pesoDesossa);
}

} // namespace talvo
