#pragma once
// How the screens keep their statements: each one written once, as raw text
// with :NAME parameters, in its screen's statements file, and listed there by
// name so that a test can have the server prepare every one of them against
// the schema.

#include <QString>
#include <QStringList>

namespace talvo {

struct TInstrucao {
    QString nome;
    QString texto;
};

// A statement written as one raw text, kept as its lines (blank lines at
// either end dropped).
QStringList LinhasSql(const char* texto);

} // namespace talvo
