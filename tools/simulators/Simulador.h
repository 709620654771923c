#pragma once
// Pieces the simulator programs share: escaped texts on the command line and a
// clean stop on SIGINT and SIGTERM.

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

// The bytes of a text written with \r, \n, \t, \\ and \xHH (one or two hex
// digits); other characters as UTF-8. Empty when an escape is malformed,
// with the reason in *erro.
std::optional<QByteArray> DecodificaEscapes(const QString& texto, QString* erro);

// From now on SIGINT and SIGTERM end the application's event loop, so that
// what the program set up is undone on the way out. Call once, after the
// application object exists.
void EncerraComSinais();

} // namespace talvo
