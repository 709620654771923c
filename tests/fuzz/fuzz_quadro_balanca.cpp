// The scale frame parsers on arbitrary bytes: the configurable parser with
// settings taken from the input (as a technician may type them in the scale
// item), its byte-stream framing, and the fixed-model readers.
//
// Properties: nothing crashes or overflows; every weight is finite; a frame
// the configurable parser cannot use leaves the weight on the screen as it
// was; a framed reading has exactly the frame size; a fixed reader that finds
// no weight keeps the previous one.

#include "LeitoresBalanca.h"
#include "U_RotinaBalanca.h"
#include "Verifica.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

using namespace talvo;
using talvo::fuzz::Verifica;

namespace {

QString TextoLatin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void Configura(TBalanca& b, FuzzedDataProvider& d)
{
    b.setPosicaoCaracterEstabilizacao(d.ConsumeIntegralInRange<qint16>(-2, 40));
    b.setCaracterPesoEstavel(TextoLatin1(d.ConsumeBytesAsString(d.ConsumeIntegralInRange<size_t>(0, 2))));
    b.setPosicaoInicioPeso(d.ConsumeIntegralInRange<qint16>(-2, 40));
    b.setTamanhoPeso(d.ConsumeIntegral<qint16>());
    b.setCasasDecimaisPeso(d.ConsumeIntegralInRange<qint16>(-400, 400));
    b.setUtilizaEstabilizacaoBalanca(d.ConsumeIntegralInRange<qint16>(-1, 2));
    b.setQuantidadeVerificacoesPeso(d.ConsumeIntegral<qint16>());
    b.setUtilizaProtocoloPrt1(d.ConsumeBool());
    b.setProtocoloCapturaPeso(d.ConsumeIntegralInRange<qint16>(0, 2));
    b.setCaracterInicioString(d.ConsumeIntegralInRange<qint32>(-1, 0x10000));
    b.setTamanhoBuffer(d.ConsumeIntegralInRange<qint16>(-1, 64));
    b.setFormaEnvioPeso(d.ConsumeIntegralInRange<qint16>(0, 1));
    b.setPosicaoInicioIndicadorPesagem(d.ConsumeIntegralInRange<qint16>(-2, 40));
}

void ProcessaQuadro(TBalanca& b, const QString& quadro)
{
    const double antes = b.Peso();
    b.processarString(quadro);
    Verifica(std::isfinite(b.Peso()), "finite weight", quadro);
    const bool generico = b.ProtocoloCapturaPeso() != 2 && b.FormaEnvioPeso() != 1;
    if (generico && !b.StringProcessada())
        Verifica(b.Peso() == antes, "an unused frame keeps the weight shown", quadro);
}

void LeitorFixo(FuzzedDataProvider& d)
{
    static const char* const modelos[] = {"TOLEDO", "LIDER", "DIGITRON", "OUTRA"};
    TParametroBalancaFixa p;
    p.Balanca = QString::fromLatin1(modelos[d.ConsumeIntegralInRange<int>(0, 3)]);
    p.InicioString = d.ConsumeIntegralInRange<qint32>(-1, 255);
    p.FimString = d.ConsumeIntegralInRange<qint32>(-1, 255);
    p.PosicoesEstab = d.ConsumeIntegral<qint32>();
    p.PosicoesPeso = d.ConsumeIntegral<qint32>();
    p.TamanhoString = d.ConsumeIntegral<qint32>();
    p.CaracterEstab = TextoLatin1(d.ConsumeBytesAsString(1));
    p.NumeroDecimais = d.ConsumeIntegralInRange<int>(0, 6);
    const double anterior = d.ConsumeIntegralInRange<int>(-99999, 99999) / 1000.0;
    const QString quadro = TextoLatin1(d.ConsumeRandomLengthString(96));

    const TLeituraBalancaFixa l = LeStringBalancaFixa(quadro, anterior, p);
    Verifica(std::isfinite(l.Peso), "finite fixed-model weight", quadro);
    if (!l.PesoValido)
        Verifica(l.Peso == anterior, "a fixed-model frame without a weight keeps the previous one", quadro);
    if (!l.Considerada)
        Verifica(!l.PesoValido && !l.PesoEstavel, "an unframed text yields nothing", quadro);

    const QString segmento = ExtraiUltimoSegmento(QChar(static_cast<char16_t>(p.InicioString & 0xFF)),
                                                  QChar(static_cast<char16_t>(p.FimString & 0xFF)), quadro);
    Verifica(segmento.size() <= quadro.size(), "a segment lies inside its text", quadro);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);

    TBalanca balanca;
    Configura(balanca, d);
    LeitorFixo(d);

    // The rest is the stream from the scale, in deliveries of the sizes the
    // input chooses; every frame cut from it is parsed, and each delivery is
    // parsed as a frame too (the socket and packet paths hand over whole
    // deliveries).
    while (d.remaining_bytes() > 0) {
        const QString entrega = TextoLatin1(d.ConsumeRandomLengthString(64));
        const QString quadro = balanca.geraStringLeitura(entrega);
        if (!quadro.isEmpty()) {
            const qsizetype esperado = balanca.TamanhoBuffer() > 0 ? balanca.TamanhoBuffer() : 25;
            Verifica(quadro.size() == esperado, "a framed reading has the frame's size", quadro);
            ProcessaQuadro(balanca, quadro);
        }
        ProcessaQuadro(balanca, entrega);
    }
    return 0;
}
