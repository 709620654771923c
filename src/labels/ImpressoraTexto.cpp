/*
 * Collects written text in memory and prints it when closed, by painting the lines with a QPainter
 * onto the default printer. The printer's name is fixed at construction.
 */
#include "ImpressoraTexto.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace talvo {

ImpressoraTexto::ImpressoraTexto()
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        throw std::runtime_error(QStringLiteral("Nenhuma impressora instalada.").toStdString());
    nomeImpressora_ = padrao.printerName();
}

void ImpressoraTexto::Escreve(const QString& texto)
{
    texto_ += texto;
}

void ImpressoraTexto::Fecha()
{
    // With nothing written, no print job is started, so no blank page comes out.
    if (texto_.isEmpty())
        return;
    static const QRegularExpression quebra(QStringLiteral("\r?\n"));
    QStringList linhas = texto_.split(quebra);
    // A final line break would leave an empty last piece, which is dropped. A text of just "\n"
    // still prints one empty line.
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast();
    // The buffer is cleared before printing, so if ImprimeLinhas throws, a later Fecha does not
    // print the same text again.
    texto_.clear();
    QPrinter impressora(QPrinterInfo::printerInfo(nomeImpressora_));
    impressora.setDocName(QStringLiteral("Etiqueta"));
    ImprimeLinhas(impressora, linhas);
}

void ImprimeLinhas(QPrinter& impressora, const QStringList& linhas)
{
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw std::runtime_error(
            QStringLiteral("Não foi possível imprimir em \"%1\".").arg(impressora.printerName()).toStdString());
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(10);
    pintor.setFont(fonte);
    const QFontMetrics medidas(fonte, &impressora);
    const int altura = impressora.pageLayout().paintRectPixels(impressora.resolution()).height();
    int y = 0;
    for (const QString& linha : linhas) {
        // A new page starts only before a line that would not fit, and never before the first
        // line.
        if (y > 0 && y + medidas.height() > altura) {
            impressora.newPage();
            y = 0;
        }
        pintor.drawText(0, y + medidas.ascent(), linha);
        y += medidas.lineSpacing();
    }
    pintor.end();
}

} // namespace talvo
