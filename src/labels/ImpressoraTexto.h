#pragma once
// The print system's default printer used as a text device: what is written
// to it is printed when it closes, one printed line per text line, in a
// fixed-pitch font, a new page whenever one is full.

#include <QString>
#include <QStringList>

class QPrinter;

namespace talvo {

class ImpressoraTexto {
public:
    // Raises when the print system has no default printer.
    ImpressoraTexto();

    // Text to print; line breaks (LF or CR LF) start new lines.
    void Escreve(const QString& texto);
    // Prints what was written (nothing when nothing was); raises when the printer refuses the job.
    void Fecha();

private:
    QString nomeImpressora_;
    QString texto_;
};

// The lines on the printer, one printed line each.
void ImprimeLinhas(QPrinter& impressora, const QStringList& linhas);

} // namespace talvo
