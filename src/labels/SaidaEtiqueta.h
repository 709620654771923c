#pragma once
// Where the weighing screen's labels go: the port text of the label printer
// port form. "TSPRN" (exactly so) is the default printer as a text device;
// any other text is opened for writing, created or truncated: a DOS-style
// device name (PRN, LPT1, COM1) through the terminal's device map, anything
// else a file or device path. Lines are written in the Windows-1252 code page
// the label printers are set to, each ended by CR LF.

#include "ImpressoraTexto.h"

#include <QFile>
#include <QString>

#include <memory>

namespace talvo {

class SaidaEtiqueta {
public:
    // Opens the port; raises with the reason when it cannot be opened.
    explicit SaidaEtiqueta(const QString& porta);
    // Closes the output when Fecha did not, without raising.
    ~SaidaEtiqueta();
    SaidaEtiqueta(const SaidaEtiqueta&) = delete;
    SaidaEtiqueta& operator=(const SaidaEtiqueta&) = delete;

    void EscreveLinha(const QString& linha);
    // Closes the output (printing, for the text device); raises when that fails.
    void Fecha();

private:
    QString porta_;
    std::unique_ptr<ImpressoraTexto> impressora_;
    QFile arquivo_;
};

// The text in the Windows-1252 code page; characters it lacks become "?".
QByteArray TextoWindows1252(const QString& texto);

} // namespace talvo
