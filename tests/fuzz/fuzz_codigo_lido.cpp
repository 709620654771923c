// The decoding of the codes the readers deliver, on arbitrary text and
// arbitrary bar-code layout numbers (they come from the plant's tables).
//
// Properties: nothing crashes or overflows; a number read from a code is
// never negative; a box number has exactly the layout's digits; writing a
// side as its digit is done once and for all, and both ways a traceability
// label writes a piece come back to the same code.

#include "CodigoLido.h"
#include "Verifica.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace talvo;
using talvo::fuzz::Verifica;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    const int inicio = d.ConsumeIntegral<int>();
    const int quantos = d.ConsumeIntegral<int>();
    TLayoutCaixa layout;
    layout.posicao = d.ConsumeIntegral<int>();
    layout.digitos = d.ConsumeIntegral<int>();
    layout.digitosFabrica = d.ConsumeIntegral<int>();
    const bool comFabrica = d.ConsumeBool();
    const std::string bytes = d.ConsumeRemainingBytesAsString();
    const QString codigo = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));

    (void)TipoCodigo(codigo);
    for (const std::optional<qint64> numero :
         {NumeroNoCodigo(codigo, inicio, quantos), IdGancheira(codigo), RegistroAbateDoCodigo(codigo)})
        Verifica(!numero || *numero >= 0, "a number in a code is not negative", codigo);

    if (const std::optional<int> digito = DigitoNaPosicao(codigo, inicio))
        Verifica(*digito >= 0 && *digito <= 9, "a digit is a digit", codigo);
    const int banda = BandaNumerica(codigo);
    Verifica(banda >= 0 && banda <= 2, "a side is 0, 1 or 2", codigo);
    const QString campo = CampoPecaLida(inicio, quantos);
    Verifica(campo.isEmpty() || campo.size() == 2, "a piece flag is two characters", campo);

    const QString digito = BandaComoDigito(codigo);
    Verifica(BandaComoDigito(digito) == digito, "a side written as a digit stays so", codigo);
    const TFormasEtiqueta formas = FormasEtiquetaRastreabilidade(codigo);
    Verifica(formas.digito == digito, "the digit form is the code with its side as a digit", codigo);
    // A traceability label has 16 characters; the conversion drops what a
    // longer code carries after them.
    if (codigo.size() <= 16)
        Verifica(BandaComoDigito(formas.letra) == formas.digito, "the letter form comes back to the digit form", codigo);

    if (const std::optional<QString> caixa = NumeroCaixa(codigo, layout, comFabrica)) {
        const qint64 digitos = qint64(layout.digitos) + (comFabrica ? layout.digitosFabrica : 0);
        Verifica(digitos <= 0 ? caixa->isEmpty() : caixa->size() == digitos, "a box number has the layout's digits",
                 *caixa);
    }
    return 0;
}
