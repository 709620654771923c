/*
 * Parses a fixed-format scale frame from TOLEDO, LIDER or DIGITRON indicators into a weight and a
 * stability flag, and extracts the last complete segment between two marker characters.
 * LeStringBalancaFixa locates the frame's markers, cuts the stability character and the weight
 * text by model, and scales the number by the configured decimals. When nothing valid is read, the
 * previous weight is kept.
 */
#include "LeitoresBalanca.h"

#include "Textos.h"
#include "U_RotinaBalanca.h"

#include <cmath>

namespace talvo {

namespace {

QChar CaracterDoCodigo(qint32 codigo)
{
    return QChar(static_cast<char16_t>(codigo));
}

} // namespace

TLeituraBalancaFixa LeStringBalancaFixa(const QString& stringBalanca, double pesoAnterior,
                                        const TParametroBalancaFixa& parametro)
{
    TLeituraBalancaFixa leitura;
    // An ignored or unreadable frame keeps the previous weight.
    leitura.Peso = pesoAnterior;
    const qsizetype inicio = PosicaoCaracter(stringBalanca, parametro.InicioString);
    const qsizetype fim = PosicaoCaracter(stringBalanca, parametro.FimString);
    // The start must come before the end; only DIGITRON accepts a start position of 0.
    leitura.Considerada = inicio < fim && (inicio > 0 || parametro.Balanca == QLatin1String("DIGITRON"));
    if (!leitura.Considerada)
        return leitura;

    if (parametro.Balanca == QLatin1String("TOLEDO")) {
        leitura.CaracterEstabilizacao = Copia(stringBalanca, inicio + 2, 1);
        leitura.TextoPeso = Copia(Copia(stringBalanca, inicio + 4, fim - inicio - 2), 1, 6);
    } else if (parametro.Balanca == QLatin1String("LIDER")) {
        const QString segmento = ExtraiUltimoSegmento(CaracterDoCodigo(parametro.InicioString),
                                                      CaracterDoCodigo(parametro.FimString), stringBalanca);
        if (!segmento.isEmpty()) {
            leitura.CaracterEstabilizacao = segmento.right(1);
            // The stability character is the segment's last; the weight is the text before its
            // first occurrence.
            QString peso = segmento.left(segmento.indexOf(leitura.CaracterEstabilizacao));
            leitura.TextoPeso = Apara(peso.replace(u',', u'.'));
        }
    } else if (parametro.Balanca == QLatin1String("DIGITRON")) {
        // Positions count from the frame's start, with or without its start character.
        leitura.CaracterEstabilizacao = Copia(stringBalanca, parametro.PosicoesEstab, 1);
        const QString quadro = Copia(stringBalanca, inicio, fim - 1);
        leitura.TextoPeso = SomenteNumeros(Apara(Copia(quadro, parametro.PosicoesPeso, parametro.TamanhoString)));
    }

    if (const std::optional<double> numero = NumeroBalanca(Apara(leitura.TextoPeso))) {
        // 12345 with NumeroDecimais 2 gives 123.45; a non-finite result is discarded and the
        // previous weight stays.
        const double peso = *numero / std::pow(10.0, parametro.NumeroDecimais);
        if (std::isfinite(peso)) {
            leitura.PesoValido = true;
            leitura.Peso = peso;
        }
    }
    // Stability is judged even when the weight is not valid.
    leitura.PesoEstavel = CaracterEstavel(leitura.CaracterEstabilizacao, parametro.CaracterEstab);
    return leitura;
}

QString ExtraiUltimoSegmento(QChar inicio, QChar fim, QString texto)
{
    QString segmento;
    for (;;) {
        const qsizetype posicaoFim = texto.indexOf(fim);
        const qsizetype posicaoInicio = texto.indexOf(inicio);
        // The last segment found so far is returned once either character is missing.
        if (posicaoFim < 0 || posicaoInicio < 0)
            return segmento;
        // With [ and ], ]a[12][34 first drops the leading ], then takes 12 and drops up to its ],
        // then finds no ] and returns 12.
        if (posicaoFim > posicaoInicio)
            segmento = texto.mid(posicaoInicio + 1, posicaoFim - posicaoInicio - 1);
        // Whether it closed a segment or came before any start, everything up to the end character is done.
        texto.remove(0, posicaoFim + 1);
    }
}

} // namespace talvo
