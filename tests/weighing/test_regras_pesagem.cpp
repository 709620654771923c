// The arithmetic of a confirmed weighing.

#include "RegrasPesagem.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// QuantidadePecas is checked case by case. With the hook flag, the counter is the count even when
// manual is also set (true, 2, true, 7 gives 2). Otherwise a manual quantity is cut to its whole
// part (2.7 gives 2) and never falls below one (0, -4 and 0.4 give 1). With neither flag the
// result is 1, whatever the counter or quantity.
TEST(RegrasPesagem, PiecesOfAWeighing)
{
    struct Caso {
        bool gancheira;
        int contador;
        bool manual;
        double quantidade;
        int pecas;
    };
    for (const Caso c : {Caso{true, 3, false, 0, 3}, Caso{false, 3, true, 2.7, 2}, Caso{false, 0, true, 0, 1},
                         Caso{false, 0, true, -4, 1}, Caso{false, 0, true, 0.4, 1}, Caso{false, 5, false, 9, 1},
                         Caso{true, 2, true, 7, 2}})
        EXPECT_EQ(QuantidadePecas(c.gancheira, c.contador, c.manual, c.quantidade), c.pecas)
            << c.gancheira << " " << c.contador << " " << c.manual << " " << c.quantidade;
}

// DividePecas gives each piece the weight over the count, cut to the gram, and gives the last
// piece the rest: 12.345 over 4 is 3.086 three times, then 12.345 - 9.258 = 3.087. A count of zero
// keeps the whole weight as one part.
TEST(RegrasPesagem, PiecesShareTheWeightToTheGram)
{
    struct Caso {
        double peso;
        int pecas;
        std::vector<double> partes;
    };
    const std::vector<Caso> casos = {
        {10.0, 3, {3.333, 3.333, 3.334}},
        {25.0, 1, {25.0}},
        {0.005, 2, {0.002, 0.003}},
        {12.345, 4, {3.086, 3.086, 3.086, 3.087}},
        {7.1, 0, {7.1}},
    };
    for (const auto& c : casos) {
        const auto partes = DividePecas(c.peso, c.pecas);
        ASSERT_EQ(partes.size(), c.partes.size()) << c.peso;
        double soma = 0;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_DOUBLE_EQ(partes[i], c.partes[i]) << c.peso << " piece " << i;
            soma += partes[i];
        }
        // The tolerance only absorbs the binary error of adding decimal grams, so this checks that
        // the rest lands on the last piece and is not dropped.
        EXPECT_NEAR(soma, c.peso, 1e-9) << "nothing lost or gained";
    }
}

// A pallet weighed whole: each box its label weight's part, to the gram, half
// to the even gram, the last box what remains; boxes that weigh nothing in
// all share nothing.
TEST(RegrasPesagem, APalletsWeightSharedByItsBoxesLabelWeights)
{
    struct Caso {
        std::vector<double> caixas;
        double peso;
        std::optional<std::vector<double>> partes;
    };
    // Worked case: the labels sum to 74.57, so the first box gets 24.85 * 75 / 74.57 = 24.9933,
    // kept as 24.993, the second gets 25.2447, kept as 25.245, and the last gets 75 - 50.238 =
    // 24.762.
    const std::vector<Caso> casos = {
        {{10.0, 10.0, 10.0}, 29.999, std::vector<double>{10.0, 10.0, 9.999}},
        {{10.0, 10.0, 10.0}, 30.0, std::vector<double>{10.0, 10.0, 10.0}},
        // Half grams go to the even gram: 2.5 g to 2 g (here), 3.5 g to 4 g (next).
        {{1.0, 1.0, 2.0}, 0.01, std::vector<double>{0.002, 0.002, 0.006}},
        {{1.0, 3.0}, 0.014, std::vector<double>{0.004, 0.01}},
        {{0.001, 0.003}, 0.006, std::vector<double>{0.002, 0.004}},
        {{24.85, 25.1, 24.62}, 75.0, std::vector<double>{24.993, 25.245, 24.762}},
        {{80.0}, 79.4, std::vector<double>{79.4}},
        {{0.0, 0.0}, 20.0, std::nullopt},
        {{}, 20.0, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.caixas.size() << " boxes, " << c.peso);
        const auto partes = PartesPallet(c.caixas, c.peso);
        // Presence is compared before the parts are dereferenced, so a nullopt result ends the
        // case instead of reading an empty optional.
        ASSERT_EQ(partes.has_value(), c.partes.has_value());
        if (!partes)
            continue;
        ASSERT_EQ(partes->size(), c.partes->size());
        double soma = 0;
        for (size_t i = 0; i < partes->size(); ++i) {
            EXPECT_DOUBLE_EQ((*partes)[i], (*c.partes)[i]) << "box " << i;
            soma += (*partes)[i];
        }
        EXPECT_NEAR(soma, c.peso, 1e-9) << "nothing lost or gained";
    }
}

// Both limits are percentages of the gross weight: 80 * 10 % = 8 and 80 * (100 + 25) % = 100. A
// weight equal to either limit is neither below nor above it.
TEST(RegrasPesagem, WeightLimitsToTheGram)
{
    // Gross weight 80 kg, minimum 10 %, maximum 25 % above.
    const TLimitesPeso l = LimitesPeso(80.0, 10.0, 25.0);
    EXPECT_DOUBLE_EQ(l.minimo, 8.0);
    EXPECT_DOUBLE_EQ(l.maximo, 100.0);
    EXPECT_FALSE(l.abaixo(8.0));
    EXPECT_TRUE(l.abaixo(7.999));
    EXPECT_FALSE(l.acima(100.0));
    EXPECT_TRUE(l.acima(100.001));
    // A minimum that is not a whole gram: the first whole gram above it passes.
    const TLimitesPeso fracao = LimitesPeso(0.0333, 100.0, 0.0);
    EXPECT_TRUE(fracao.abaixo(0.033));
    EXPECT_FALSE(fracao.abaixo(0.034));
}

// DataMovimento moves a time earlier than the plant's start of day to the day before: 05:59 and
// 00:01 belong to the previous day, 06:00 and 23:00 to today. An empty start never moves the date,
// and spaces around the start are ignored.
TEST(RegrasPesagem, MovementDateBeforeThePlantsDayStarts)
{
    const QDate hoje(2026, 12, 15);
    struct Caso {
        QTime hora;
        const char* inicio;
        QDate dia;
    };
    for (const Caso c : {Caso{QTime(5, 59), "06:00", hoje.addDays(-1)}, Caso{QTime(6, 0), "06:00", hoje},
                         Caso{QTime(0, 1), "06:00", hoje.addDays(-1)}, Caso{QTime(23, 0), "06:00", hoje},
                         Caso{QTime(5, 59), "", hoje}, Caso{QTime(5, 59), " 06:00 ", hoje.addDays(-1)}})
        EXPECT_EQ(DataMovimento(QDateTime(hoje, c.hora), QString::fromLatin1(c.inicio)), c.dia)
            << c.hora.toString().toStdString() << " " << c.inicio;
}

} // namespace
} // namespace talvo
