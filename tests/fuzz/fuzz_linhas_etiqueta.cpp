// A label's lines assembled from a row of its layout's statement, its Unicode
// output, and a template filled from a row, on arbitrary column names and
// values.
//
// Properties: nothing crashes; one line per run of columns of one line key,
// none with blanks or control characters at either end; without Unicode
// columns the Unicode output is the values in order; a template without
// placeholders, or filled from no columns, is printed as written; the
// hexadecimal decoding makes one character of every four digits.

#include "RegrasEtiqueta.h"
#include "RegrasLayout.h"
#include "Textos.h"
#include "Verifica.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace talvo;
using talvo::fuzz::Verifica;

namespace {

QString Texto(FuzzedDataProvider& d, size_t maximo)
{
    const std::string s = d.ConsumeRandomLengthString(maximo);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool Aparado(const QString& linha)
{
    const auto branco = [](QChar c) { return c.unicode() <= 0x20; };
    return linha.isEmpty() || (!branco(linha.front()) && !branco(linha.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    QStringList nomes;
    QStringList valores;
    QList<ColunaModelo> colunas;
    const int quantas = d.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < quantas; ++i) {
        nomes << Texto(d, 12);
        valores << Texto(d, 24);
        colunas.append({nomes.last(), valores.last()});
    }
    const QString modelo = Texto(d, 256);

    const QStringList linhas = LinhasDaEtiqueta(nomes, valores);
    qsizetype trocas = 0;
    for (qsizetype i = 1; i < nomes.size(); ++i)
        trocas += ChaveLinha(nomes.at(i)) != ChaveLinha(nomes.at(i - 1));
    Verifica(linhas.size() == trocas + 1, "one line per run of one line key", linhas.join(u'|'));
    for (const QString& linha : linhas)
        Verifica(Aparado(linha), "a line has no blanks at its ends", linha);

    const QString unicode = TextoUnicodeDaLinha(nomes, valores);
    bool algumaUnicode = false;
    for (const QString& n : nomes)
        algumaUnicode = algumaUnicode || n.contains(QLatin1String("UNICODE"), Qt::CaseInsensitive);
    if (!algumaUnicode)
        Verifica(unicode == valores.join(QString()), "without Unicode columns the values in order", unicode);

    const QString preenchido = PreencheModelo(modelo, colunas);
    if (!modelo.contains(QLatin1String("<<")) || colunas.isEmpty())
        Verifica(preenchido == modelo, "a template without placeholders is printed as written", preenchido);

    const QByteArray hex = modelo.toLatin1();
    Verifica(HexParaTexto(hex).size() == hex.size() / 4, "one character of every four hexadecimal digits",
             QString::fromLatin1(hex));
    return 0;
}
