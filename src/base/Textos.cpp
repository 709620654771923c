/*
 * Small text helpers: literal substitution, decoding hex into UTF-16 text, SQL quoting, and
 * trimming characters up to the space.
 */
#include "Textos.h"

namespace talvo {

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    // An empty antigo would match at every position without advancing, so the text comes back
    // unchanged.
    if (antigo.isEmpty())
        return texto;
    QString result;
    qsizetype from = 0;
    // Searching resumes after the match, not after the inserted text; e.g. "a-b-c" with "-"
    // replaced by "+-" gives "a+-b+-c", never rescanning the new dashes.
    for (qsizetype at; (at = texto.indexOf(antigo, from, Qt::CaseSensitive)) >= 0; from = at + antigo.size())
        result += texto.mid(from, at - from) + novo;
    return result + texto.mid(from);
}

QString HexParaTexto(const QByteArray& hexadecimal)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return 0;
    };
    QByteArray bytes;
    // Each pair of hex digits becomes one byte; an odd trailing digit is dropped here, as is an
    // odd trailing byte below.
    for (qsizetype i = 0; i + 1 < hexadecimal.size(); i += 2)
        bytes += static_cast<char>(digit(hexadecimal[i]) * 16 + digit(hexadecimal[i + 1]));
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

QString LiteralSql(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString IdentificadorSql(const QString& nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Apara(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Anything at or below U+0020 counts as blank, so tabs, newlines and other control characters
    // are trimmed too.
    while (inicio < fim && texto[inicio] <= u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] <= u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace talvo
