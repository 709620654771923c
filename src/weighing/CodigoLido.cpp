/*
 * Recognises scanned codes by their first characters and cuts numbers, carcass sides and box
 * numbers out of fixed positions, converting the 1-based positions of its interface to QString's
 * 0-based indexes. No function keeps any state.
 */
#include "CodigoLido.h"

namespace talvo {

TTipoCodigo TipoCodigo(const QString& codigo)
{
    if (codigo.isEmpty())
        return TTipoCodigo::Vazio;
    if (codigo.startsWith(QLatin1Char('G')))
        return TTipoCodigo::Gancheira;
    if (codigo.startsWith(QLatin1Char('P')))
        return TTipoCodigo::Pallet;
    // OP and RP must be tested before the lone R, or an RP label would be read as a traceability
    // label.
    if (codigo.startsWith(QLatin1String("OP")) || codigo.startsWith(QLatin1String("RP")))
        return TTipoCodigo::AgrupadoLote;
    if (codigo.startsWith(QLatin1Char('R')))
        return TTipoCodigo::Rastreabilidade;
    return TTipoCodigo::Caixa;
}

std::optional<qint64> NumeroNoCodigo(const QString& codigo, int inicio, int tamanho)
{
    if (tamanho <= 0)
        return std::nullopt;
    const QString parte = codigo.mid(qsizetype(inicio) - 1, tamanho).trimmed();
    // Eighteen digits always fit a qint64; e.g. IdGancheira on a code of ten characters reads
    // characters 2 to 10 only.
    if (parte.isEmpty() || parte.size() > 18)
        return std::nullopt;
    for (const QChar c : parte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return parte.toLongLong();
}

std::optional<qint64> IdGancheira(const QString& codigo)
{
    return NumeroNoCodigo(codigo, 2, 15);
}

std::optional<qint64> RegistroAbateDoCodigo(const QString& codigo)
{
    return NumeroNoCodigo(codigo, 2, 13);
}

std::optional<int> DigitoNaPosicao(const QString& codigo, int posicao)
{
    if (posicao < 1 || posicao > codigo.size())
        return std::nullopt;
    const QChar c = codigo.at(posicao - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    return c.digitValue();
}

int BandaNumerica(const QString& banda)
{
    const QString b = banda.trimmed().toUpper();
    if (b == QLatin1String("A") || b == QLatin1String("1"))
        return 1;
    if (b == QLatin1String("B") || b == QLatin1String("2"))
        return 2;
    return 0;
}

QString BandaComoDigito(const QString& codigo)
{
    // Index 14 is character 15; only character 16 is kept after the replaced side.
    const QString banda = codigo.mid(14, 1);
    if (banda != QLatin1String("A") && banda != QLatin1String("B"))
        return codigo;
    return codigo.left(14) + QString::number(BandaNumerica(banda)) + codigo.mid(15, 1);
}

TFormasEtiqueta FormasEtiquetaRastreabilidade(const QString& codigo)
{
    const QString digito = BandaComoDigito(codigo);
    const std::optional<int> banda = DigitoNaPosicao(digito, 15);
    if (!banda || (*banda != 1 && *banda != 2))
        return {digito, digito};
    // E.g. a code with 1 in character 15 yields itself and the same code with A in that place.
    return {digito, digito.left(14) + QLatin1Char(*banda == 1 ? 'A' : 'B') + digito.mid(15)};
}

QString CampoPecaLida(int banda, int peca)
{
    if ((banda != 1 && banda != 2) || peca < 1 || peca > 3)
        return {};
    return QLatin1Char(banda == 1 ? 'A' : 'B') + QString::number(peca);
}

std::optional<QString> NumeroCaixa(const QString& codigo, const TLayoutCaixa& layout, bool comFabrica)
{
    const qsizetype digitos = qsizetype(layout.digitos) + (comFabrica ? layout.digitosFabrica : 0);
    // Zero digits means a length without a layout: an empty box number, not none.
    if (digitos <= 0)
        return QString();
    // A start below 1 counts as 1, and the cut is taken from the trimmed code.
    const QString numero = codigo.trimmed().mid(std::max(layout.posicao, 1) - 1, digitos);
    if (numero.size() != digitos)
        return std::nullopt;
    return numero;
}

} // namespace talvo
