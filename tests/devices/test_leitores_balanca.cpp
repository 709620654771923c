// The fixed-model scale readers: where each model's frame is cut, when a
// frame is read at all, and damaged frames.

#include "FormatSettings.h"
#include "LeitoresBalanca.h"
#include "QtPrint.h"
#include "QuadrosAleatorios.h"
#include "U_RotinaBalanca.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

constexpr double kAnterior = 777;  // the reading shown before the frame

// One frame and what its model's reader makes of it.
struct Caso {
    const char* quadro;
    bool considerada;
    const char* caracter;
    const char* textoPeso;
    bool valido;
    double peso;
    bool estavel;
};

class LeitoresBalancaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        salvo_ = FormatSettings::current();
        AjustaSeparadores();
    }
    void TearDown() override { FormatSettings::current() = salvo_; }

    static void Confere(const TParametroBalancaFixa& parametro, std::initializer_list<Caso> casos)
    {
        for (const Caso& c : casos) {
            const QString quadro = QString::fromLatin1(c.quadro);
            const TLeituraBalancaFixa leitura = LeStringBalancaFixa(quadro, kAnterior, parametro);
            EXPECT_EQ(leitura.Considerada, c.considerada) << Visivel(quadro);
            EXPECT_EQ(leitura.CaracterEstabilizacao, QString::fromLatin1(c.caracter)) << Visivel(quadro);
            EXPECT_EQ(leitura.TextoPeso, QString::fromLatin1(c.textoPeso)) << Visivel(quadro);
            EXPECT_EQ(leitura.PesoValido, c.valido) << Visivel(quadro);
            EXPECT_DOUBLE_EQ(leitura.Peso, c.peso) << Visivel(quadro);
            EXPECT_EQ(leitura.PesoEstavel, c.estavel) << Visivel(quadro);
        }
    }

private:
    FormatSettings salvo_;
};

TEST_F(LeitoresBalancaTest, UltimoSegmentoCompleto)
{
    const std::pair<const char*, const char*> casos[] = {
        {"x[a]y[bc]z", "bc"}, {"[a][b", "a"}, {"]x[a]", "a"}, {"]][a]]", "a"}, {"[]", ""},
        {"[a", ""},           {"a]", ""},     {"", ""},          {"[a[b]", "a[b"}};
    for (const auto& [texto, segmento] : casos)
        EXPECT_EQ(ExtraiUltimoSegmento(u'[', u']', QString::fromLatin1(texto)), QString::fromLatin1(segmento))
            << texto;
    // The same character for start and end never closes a segment.
    EXPECT_EQ(ExtraiUltimoSegmento(u'|', u'|', QStringLiteral("|1|2|")), "");
}

TEST_F(LeitoresBalancaTest, Toledo)
{
    const TParametroBalancaFixa toledo{.Balanca = "TOLEDO", .InicioString = 0x02, .FimString = 0x0D,
                                       .CaracterEstab = "S"};
    Confere(toledo, {
                        // Start at 1: stability at 3, weight at 5..10, two decimals.
                        {"\x02" "0S0001234000000\r", true, "S", "001234", true, 12.34, true},
                        {"AB\x02" "0M0012345000000\r", true, "M", "012345", true, 123.45, false},
                        // A short frame: the weight text runs into the end character.
                        {"\x02" "0S012\r", true, "S", "12\r", true, 0.12, true},
                        {"\x02" "0S000A234000000\r", true, "S", "00A234", false, kAnterior, true},
                        {"\x02" "0S0-01234000000\r", true, "S", "-01234", true, -12.34, true},
                        {"0S0001234000000\r", false, "", "", false, kAnterior, false},      // no start
                        {"\r\x02" "0S0001234000000", false, "", "", false, kAnterior, false},  // end first
                        {"\x02" "0S0001234000000", false, "", "", false, kAnterior, false},    // no end
                    });
}

TEST_F(LeitoresBalancaTest, Lider)
{
    const TParametroBalancaFixa lider{.Balanca = "LIDER", .InicioString = 0x02, .FimString = 0x03,
                                      .CaracterEstab = "E", .NumeroDecimais = 0};
    Confere(lider, {
                       {"\x02" " 12,50E\x03", true, "E", "12.50", true, 12.5, true},
                       // The last complete segment counts; an unfinished one after it does not.
                       {"\x02" " 1,0E\x03\x02" " 2,5I\x03\x02" " 9", true, "I", "2.5", true, 2.5, false},
                       // The weight stops at the first occurrence of the stability character.
                       {"\x02" "1E5E\x03", true, "E", "1", true, 1, true},
                       {"\x02" "abcE\x03", true, "E", "abc", false, kAnterior, true},
                       {"\x02\x03", true, "", "", false, kAnterior, false},
                       {"\x03\x02" " 1,0E", false, "", "", false, kAnterior, false},
                   });
    // Decimals apply to every model: 2 when the terminal's row has none.
    TParametroBalancaFixa semDecimais = lider;
    semDecimais.NumeroDecimais = 2;
    Confere(semDecimais, {{"\x02" "1250E\x03", true, "E", "1250", true, 12.5, true}});
}

TEST_F(LeitoresBalancaTest, Digitron)
{
    const TParametroBalancaFixa digitron{.Balanca = "DIGITRON", .InicioString = 0x02, .FimString = 0x0D,
                                         .PosicoesEstab = 2, .PosicoesPeso = 3, .TamanhoString = 6,
                                         .CaracterEstab = "E", .NumeroDecimais = 3};
    Confere(digitron, {
                          {"\x02" "E001234\r", true, "E", "001234", true, 1.234, true},
                          // Without the start character it is still read, at the same positions.
                          {" I001234\r", true, "I", "001234", true, 1.234, false},
                          // Only the digits of the field count: no sign, no blanks.
                          {"\x02" "E -1 23\r", true, "E", "123", true, 0.123, true},
                          {"\x02" "E ABC  \r", true, "E", "", false, kAnterior, true},
                          {"\x02" "E001234", false, "", "", false, kAnterior, false},  // no end
                      });
}

TEST_F(LeitoresBalancaTest, OutroModeloNaoLePesoNemEstabilidade)
{
    const TParametroBalancaFixa outro{.Balanca = "OUTRA", .InicioString = 0x02, .FimString = 0x0D,
                                      .CaracterEstab = "S"};
    Confere(outro, {{"\x02" "0S0001234000000\r", true, "", "", false, kAnterior, false}});
}

// Many random and damaged frames: the weight is the previous reading unless
// the frame yields one, and then the frame carries its digits.
TEST_F(LeitoresBalancaTest, QuadrosDanificadosSoMostramOAnteriorOuOQueOQuadroSoletra)
{
    QuadrosAleatorios gerador(20240612);
    auto digitos = [&gerador](int n) {
        QString texto;
        for (int i = 0; i < n; ++i)
            texto += QChar(u'0' + gerador.ate(9));
        return texto;
    };
    struct Modelo {
        TParametroBalancaFixa parametro;
        std::function<QString()> bom;
    };
    const Modelo modelos[] = {
        {{.Balanca = "TOLEDO", .InicioString = 0x02, .FimString = 0x0D, .CaracterEstab = "S"},
         [&] { return "\x02" "0" + QString(gerador.chance(0.5) ? "S" : "M") + "0" + digitos(6) + "000000\r"; }},
        {{.Balanca = "LIDER", .InicioString = 0x02, .FimString = 0x03, .CaracterEstab = "E", .NumeroDecimais = 1},
         [&] { return "\x02 " + digitos(3) + "," + digitos(1) + (gerador.chance(0.5) ? "E" : "I") + "\x03"; }},
        {{.Balanca = "DIGITRON", .InicioString = 0x02, .FimString = 0x0D, .PosicoesEstab = 2, .PosicoesPeso = 3,
          .TamanhoString = 6, .CaracterEstab = "E", .NumeroDecimais = 3},
         [&] {
             return QString(gerador.chance(0.8) ? "\x02" : " ") + (gerador.chance(0.5) ? "E" : "I") + digitos(6) + "\r";
         }},
    };
    for (const Modelo& modelo : modelos) {
        SCOPED_TRACE(modelo.parametro.Balanca.toStdString());
        double peso = 1;
        int lidos = 0;
        int ignorados = 0;
        for (int i = 0; i < 100000; ++i) {
            const QString bom = modelo.bom();
            const QString quadro = gerador.chance(0.3) ? bom : gerador.estraga(bom);
            const TLeituraBalancaFixa leitura = LeStringBalancaFixa(quadro, peso, modelo.parametro);
            if (!leitura.PesoValido) {
                ASSERT_EQ(leitura.Peso, peso) << Visivel(quadro);
                ++ignorados;
            } else {
                ASSERT_TRUE(leitura.Considerada) << Visivel(quadro);
                ASSERT_TRUE(DigitosNoQuadro(quadro, leitura.Peso, modelo.parametro.NumeroDecimais))
                    << Visivel(quadro) << " gave " << leitura.Peso;
                ASSERT_TRUE(leitura.Peso >= 0 || quadro.contains(u'-')) << Visivel(quadro) << " gave " << leitura.Peso;
                ++lidos;
            }
            peso = leitura.Peso;
        }
        EXPECT_GT(lidos, 30000);
        EXPECT_GT(ignorados, 5000);
    }
}

} // namespace
} // namespace talvo::test
