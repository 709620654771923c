#pragma once
// Text chores shared by every layer: replacing parts of a text, decoding
// hexadecimal text, trimming, and writing a text as an SQL literal or
// identifier where a statement is handed over as text.

#include <QByteArray>
#include <QString>

namespace talvo {

// Every occurrence of antigo replaced by novo, left to right, never rescanned.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// Text whose UTF-16 little-endian code units the hexadecimal digits spell
// ("4100" is "A"); a digit that is no hexadecimal digit counts as 0.
QString HexParaTexto(const QByteArray& hexadecimal);
// A text as an SQL string literal (quotes doubled), for statements handed
// over as text, such as the search dialog's.
QString LiteralSql(const QString& texto);
// A name as a quoted SQL identifier (double quotes doubled): its case kept.
QString IdentificadorSql(const QString& nome);
// The text without blanks or control characters at either end.
QString Apara(const QString& texto);

} // namespace talvo
