// Codes read at the scale, by shape, and the box number a code carries.

#include "CodigoLido.h"
#include "Etiqueta.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvo {
namespace {

TEST(CodigoLido, KindsOfCodeInTheirOrder)
{
    struct Caso {
        const char* codigo;
        TTipoCodigo tipo;
    };
    // Prefixes are case-sensitive: "g12" is a box. "O12" lacks the "OP" of a grouped lot and is a
    // box. A lone "P" or "R" already counts as a pallet or traceability code, and an empty string
    // is Vazio.
    for (const Caso c : {Caso{"", TTipoCodigo::Vazio},
                         Caso{"G12", TTipoCodigo::Gancheira},
                         Caso{"GABC", TTipoCodigo::Gancheira},
                         Caso{"P", TTipoCodigo::Pallet},
                         Caso{"PR0001", TTipoCodigo::Pallet},
                         Caso{"OP00000100000004002", TTipoCodigo::AgrupadoLote},
                         Caso{"RP00000000100000301", TTipoCodigo::AgrupadoLote},
                         Caso{"R100000000000111", TTipoCodigo::Rastreabilidade},
                         Caso{"R", TTipoCodigo::Rastreabilidade},
                         Caso{"O12", TTipoCodigo::Caixa},
                         Caso{"00012001", TTipoCodigo::Caixa},
                         Caso{"g12", TTipoCodigo::Caixa}})
        EXPECT_EQ(TipoCodigo(QString::fromLatin1(c.codigo)), c.tipo) << c.codigo;
}

TEST(CodigoLido, NumbersInsideACodeAreDigitsOnly)
{
    struct Caso {
        const char* codigo;
        std::optional<qint64> gancheira;
        std::optional<qint64> registro;
    };
    // Spaces around the digits are dropped ("G 12 " gives 12), while letters, a sign or no digits
    // give nullopt. On long codes the hook id keeps the first 15 digits and the slaughter record
    // the first 13: R100000000000111 gives 100000000000111 and 1000000000001.
    for (const Caso& c : {Caso{"G1", 1, 1},
                          Caso{"G 12 ", 12, 12},
                          Caso{"GABC", std::nullopt, std::nullopt},
                          Caso{"G", std::nullopt, std::nullopt},
                          Caso{"G-5", std::nullopt, std::nullopt},
                          Caso{"G12345678901234599", 123456789012345, 1234567890123},
                          Caso{"R100000000000111", 100000000000111, 1000000000001},
                          Caso{"R10000000000X111", std::nullopt, std::nullopt},
                          Caso{"R12", 12, 12}})
    {
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(IdGancheira(codigo), c.gancheira) << c.codigo;
        EXPECT_EQ(RegistroAbateDoCodigo(codigo), c.registro) << c.codigo;
    }
    // Positions and lengths as a layout may hold them, however far off.
    struct Trecho {
        int inicio;
        int tamanho;
        std::optional<qint64> numero;
    };
    constexpr int menor = std::numeric_limits<int>::min();
    constexpr int maior = std::numeric_limits<int>::max();
    // Positions start at 1 in "12345": (2, 3) gives 234. A length past the end is cut there, (1,
    // INT_MAX) giving 12345, and (0, 2) gives 1. Zero or negative lengths and extreme starts give
    // nullopt rather than overflowing.
    for (const Trecho& t : {Trecho{2, 3, 234}, Trecho{1, maior, 12345}, Trecho{0, 2, 1}, Trecho{1, 0, std::nullopt},
                            Trecho{1, -1, std::nullopt}, Trecho{menor, 3, std::nullopt},
                            Trecho{menor, maior, std::nullopt}, Trecho{maior, maior, std::nullopt}})
        EXPECT_EQ(NumeroNoCodigo(QStringLiteral("12345"), t.inicio, t.tamanho), t.numero) << t.inicio << " " << t.tamanho;
    // Position 15 of the 16-character code is its '2'. A letter there, or a position past the end,
    // gives nullopt.
    EXPECT_EQ(DigitoNaPosicao(QStringLiteral("R100000000000121"), 15), 2);
    EXPECT_EQ(DigitoNaPosicao(QStringLiteral("R1000000000001A1"), 15), std::nullopt);
    EXPECT_EQ(DigitoNaPosicao(QStringLiteral("R10000000000012"), 16), std::nullopt);
    // "1", "A" and "a " map to band 1, "2" and "B" to band 2, and anything else, "3" and empty
    // included, to 0.
    for (const auto& [banda, numero] : {std::pair{"1", 1}, {"A", 1}, {"a ", 1}, {"2", 2}, {"B", 2}, {"3", 0}, {"", 0}})
        EXPECT_EQ(BandaNumerica(QString::fromLatin1(banda)), numero) << banda;
}

TEST(CodigoLido, TheBoxNumberIsCutByTheLayoutOfTheCodesLength)
{
    struct Caso {
        const char* codigo;
        TLayoutCaixa layout;
        bool comFabrica;
        std::optional<QString> numero;
    };
    // As the cases show, the layout holds a start position, the box-number length and the extra
    // factory length: oito cuts 8 characters from position 1, and onze expects 11.
    const TLayoutCaixa oito{1, 8, 0};
    const TLayoutCaixa onze{1, 8, 3};
    // Surrounding spaces are trimmed. An 11-character code keeps its factory part only with
    // comFabrica. Codes shorter than the layout give nullopt, and an empty layout gives an empty
    // string. An INT_MAX length fails, while an INT_MIN start still yields the eight digits.
    for (const Caso& c : {Caso{"00012001", oito, false, QStringLiteral("00012001")},
                          Caso{" 00012001 ", oito, false, QStringLiteral("00012001")},
                          Caso{"00012001001", onze, true, QStringLiteral("00012001001")},
                          Caso{"00012001001", onze, false, QStringLiteral("00012001")},
                          Caso{"0001200100", onze, true, std::nullopt},
                          Caso{"0001200", oito, false, std::nullopt},
                          Caso{"7890001200199", TLayoutCaixa{4, 8, 0}, false, QStringLiteral("00012001")},
                          Caso{"123", TLayoutCaixa{}, true, QString()},
                          Caso{"00012001001", TLayoutCaixa{1, std::numeric_limits<int>::max(), 3}, true, std::nullopt},
                          Caso{"00012001001", TLayoutCaixa{std::numeric_limits<int>::min(), 8, 0}, false,
                               QStringLiteral("00012001")}})
        EXPECT_EQ(NumeroCaixa(QString::fromLatin1(c.codigo), c.layout, c.comFabrica), c.numero) << c.codigo;
}

// A traceability label's side as a letter or a digit: one piece, two spellings.
TEST(CodigoLido, TheSideOfATraceabilityLabelAsADigitAndAsALetter)
{
    struct Caso {
        const char* codigo;
        const char* digito;
        const char* letra;
    };
    // "A1" becomes "11" in digit form and "B3" becomes "23"; a digit side "21" becomes "B1".
    // Characters after the side are dropped. A 0 side, a lower-case letter or a too-short code
    // leave the digit form unchanged.
    for (const Caso& c : {Caso{"R1000000000007A1", "R100000000000711", "R1000000000007A1"},
                          Caso{"R1000000000007B3", "R100000000000723", "R1000000000007B3"},
                          Caso{"R100000000000721", "R100000000000721", "R1000000000007B1"},
                          Caso{"R1000000000007A1XYZ", "R100000000000711", "R1000000000007A1"},
                          // Not a side: the code stays as it is, whatever follows.
                          Caso{"R100000000000701", "R100000000000701", "R100000000000701"},
                          Caso{"R1000000000007a1", "R1000000000007a1", "R1000000000007a1"},
                          Caso{"R10000000000071", "R10000000000071", "R1000000000007A"},
                          Caso{"R1", "R1", "R1"}}) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        const TFormasEtiqueta formas = FormasEtiquetaRastreabilidade(codigo);
        EXPECT_EQ(formas.digito, QString::fromLatin1(c.digito));
        EXPECT_EQ(formas.letra, QString::fromLatin1(c.letra));
        EXPECT_EQ(BandaComoDigito(codigo), formas.digito);
    }
    struct Campo {
        int banda;
        int peca;
        const char* campo;
    };
    // A field is a band letter and a piece number only for band 1 or 2 and piece 1 to 3; otherwise
    // it is empty.
    for (const Campo& c : {Campo{1, 1, "A1"}, Campo{1, 3, "A3"}, Campo{2, 2, "B2"}, Campo{0, 1, ""}, Campo{3, 1, ""},
                           Campo{1, 0, ""}, Campo{2, 4, ""}})
        EXPECT_EQ(CampoPecaLida(c.banda, c.peca), QString::fromLatin1(c.campo)) << c.banda << "/" << c.peca;
}

// Emptying the reversals' label keeps what is being reversed and the production date.
TEST(Etiqueta, LimparEtiquetaKeepsTheReversalKindAndTheProductionDate)
{
    pesagem::TEtiqueta e;
    e.tipoEstorno.Estono = TTipoEstorno::ULTIMA_PESAGEM;
    e.dataProducao = QDate(2026, 12, 14);
    e.CodigoBarras = QStringLiteral("R100000000000111");
    e.numeroCaixa = QStringLiteral("00012013");
    e.idLoteEntrada = 13;
    e.peso = 25.34;
    e.flagProdutoComposto = 1;
    e.ConfimadoEstorno = true;
    // After clearing, the reversal kind and production date survive, while code, box, lot, weight,
    // composite flag and confirmation go back to empty or zero.
    LimparEtiqueta(e);
    EXPECT_EQ(e.tipoEstorno.Estono, TTipoEstorno::ULTIMA_PESAGEM);
    EXPECT_EQ(e.dataProducao, QDate(2026, 12, 14));
    EXPECT_TRUE(e.CodigoBarras.isEmpty());
    EXPECT_TRUE(e.numeroCaixa.isEmpty());
    EXPECT_EQ(e.idLoteEntrada, 0);
    EXPECT_EQ(e.peso, 0);
    EXPECT_EQ(e.flagProdutoComposto, 0);
    EXPECT_FALSE(e.ConfimadoEstorno);
}

} // namespace
} // namespace talvo
