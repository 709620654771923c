#pragma once
// While it lives, the print system cannot be reached, so there is no default
// printer: CUPS_SERVER names a socket that does not exist.

#include <QByteArray>
#include <QTemporaryDir>

class SemImpressoraPadrao {
public:
    SemImpressoraPadrao() : anterior_(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", pasta_.filePath(QStringLiteral("sem-cups.sock")).toLocal8Bit());
    }
    ~SemImpressoraPadrao()
    {
        if (anterior_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", anterior_);
    }
    SemImpressoraPadrao(const SemImpressoraPadrao&) = delete;
    SemImpressoraPadrao& operator=(const SemImpressoraPadrao&) = delete;

private:
    const QByteArray anterior_;
    QTemporaryDir pasta_;
};
