// The return weighing's rules without a database: the completion of typed
// box codes and the over-return check in whole grams.

#include "RegrasRetorno.h"

#include <gtest/gtest.h>

#include <map>

namespace talvo::test {
namespace {

TEST(RegrasRetorno, TypedCodesAreCompletedToSixteenCharacters)
{
    // The plant's layouts: 8 characters are a box number, 11 a box number and a factory.
    const std::map<int, int> layouts{{8, 8}, {11, 8}};
    const auto digitos = [&](int tamanho) -> std::optional<int> {
        const auto i = layouts.find(tamanho);
        return i == layouts.end() ? std::nullopt : std::optional<int>(i->second);
    };
    struct Caso {
        const char* codigo;
        bool digitado;
        const char* esperado;
    };
    const Caso casos[] = {
        {"R123", true, "R000000000000123"},
        {"123", true, "R000000000000123"},
        {"A45", true, "A000000000000045"},
        {"00012027", true, "00012027"},          // a box number's own length
        {"00012027001", true, "R000000012027001"},  // a layout of 11 whose number part is 8 long
        {"PA", true, "PA"},
        {"123", false, "123"},                   // read by the reader: as it comes
        {"R100000000000711", true, "R100000000000711"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString completo = CodigoCaixaRetorno(QString::fromLatin1(c.codigo), c.digitado, digitos);
        EXPECT_EQ(completo, QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(CodigoCaixaRetorno(QStringLiteral("R123"), true, digitos).size(), TamanhoCodigoCaixa);
}

TEST(RegrasRetorno, WhatIsReturnedNeverExceedsTheBoxInWholeGrams)
{
    struct Caso {
        double desossa, retornado, retorno;
        bool cabe;
    };
    const Caso casos[] = {
        {0.3, 0.1 + 0.1, 0.1, true},  // 0.1 + 0.1 + 0.1 > 0.3 in floating point
        {0.3, 0.1 + 0.1, 0.101, false},
        {10.0, 5.0, 5.0, true},
        {10.0, 5.0, 6.0, false},
        {10.0, 0.0, 10.0004, true},   // below the gram
        {10.0, 0.0, 10.001, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desossa << " " << c.retornado << " " << c.retorno);
        EXPECT_EQ(RetornoCabe(c.desossa, c.retornado, c.retorno), c.cabe);
    }
}

} // namespace
} // namespace talvo::test
