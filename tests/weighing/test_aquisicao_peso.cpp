// Weight acquisition without widgets: what a reading shows, when a weight is
// taken, and the zero-return interlock.

#include "AquisicaoPeso.h"
#include "LeitoresBalanca.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvo {
namespace {

struct Generica {
    double bruto;
    bool estavel;
};

class AquisicaoGenerica : public ::testing::Test {
protected:
    AquisicaoGenerica()
    {
        a.AbreSessao();
        taras.carretilha = 2.5;
    }
    // Feeds readings with the tare shown as the screen shows it ("-2.500").
    std::vector<TResultadoLeitura> le(const std::vector<Generica>& leituras, bool liberado = true)
    {
        std::vector<TResultadoLeitura> r;
        for (const auto& l : leituras)
            r.push_back(a.LeituraGenerica(l.bruto, l.estavel, -taras.total(), taras, linhaGrade, liberado));
        return r;
    }
    TAquisicaoPeso a;
    TTarasPesagem taras;
    std::optional<double> linhaGrade;
};

// With the fixture's 2.5 kg trolley tare, a stable 25.0 gross shows 22.5 net, and that is what
// PesoGravar returns even though the weight is not taken, because no return to zero was seen after
// AbreSessao.
TEST_F(AquisicaoGenerica, StableWeightShowsNetInGreenButNeedsAReturnToZero)
{
    const auto r = le({{25.0, true}});
    EXPECT_TRUE(r[0].exibe);
    EXPECT_DOUBLE_EQ(r[0].bruto, 25.0);
    EXPECT_DOUBLE_EQ(r[0].liquido, 22.5);
    EXPECT_EQ(r[0].cor, TCorPeso::Verde);
    EXPECT_FALSE(r[0].tomaPeso) << "no return to zero since the screen opened";
    EXPECT_TRUE(r[0].restringeConfirma);
    EXPECT_DOUBLE_EQ(a.PesoGravar(), 22.5);
}

TEST_F(AquisicaoGenerica, WhichReadingsCountAsAReturnToZero)
{
    struct Caso {
        const char* nome;
        std::vector<Generica> antes;
        double minimo;
        bool toma;
    };
    // Each case feeds its `antes` readings and then a stable 25.0, and `toma` says whether that
    // 25.0 is taken. With the 2.5 tare, 3.5 gross is 1.0 net and counts, while 3.51 (1.01 net)
    // does not. With a 7.5 minimum, 10.0 gross (7.5 net) counts and 10.1 (7.6 net) does not. A
    // stable empty scale counts, but stable 3.0 (0.5 net) does not.
    const std::vector<Caso> casos = {
        {"moving, net exactly 1 kg", {{3.5, false}}, 0, true},
        {"moving, net just above 1 kg", {{3.51, false}}, 0, false},
        {"moving, net at the product minimum", {{10.0, false}}, 7.5, true},
        {"moving, net above the product minimum", {{10.1, false}}, 7.5, false},
        {"empty scale at rest", {{0.0, true}}, 0, true},
        {"loaded and at rest", {{3.0, true}}, 0, false},
        {"moving heavy load only", {{20.0, false}, {24.0, false}}, 0, false},
    };
    for (const auto& c : casos) {
        // Assigning a default-constructed object clears the interlock history between cases;
        // `taras` is a fixture member and keeps its 2.5 kg trolley.
        TAquisicaoPeso novo;
        a = novo;
        a.AbreSessao();
        a.DefinePesoMinimo(c.minimo);
        le(c.antes);
        const auto r = le({{25.0, true}});
        EXPECT_EQ(r[0].tomaPeso, c.toma) << c.nome;
    }
}

TEST_F(AquisicaoGenerica, ConfirmingNeedsAnotherReturnToZero)
{
    // Automatic weighing: every taken weight is confirmed at once.
    int confirmacoes = 0;
    // Traced: the stable 0.0 arms, the first stable 25.0 is taken and confirmed, and the next two
    // are not. The moving 14.0 and 3.0 and the stable 0.0 come before the 25.0 is taken again on
    // its first stable reading. So two of the five stable 25.0 readings are taken.
    const std::vector<Generica> sequencia = {
        {0.0, true},   {12.0, false}, {25.0, true}, {25.0, true}, {25.0, true},
        {14.0, false}, {3.0, false},  {0.0, true},  {25.0, false}, {25.0, true}, {25.0, true},
    };
    for (const auto& l : sequencia) {
        // Calls LeituraGenerica directly with no selected grid row, so the new-weighing check in
        // ValidaProximaPesagem plays no part.
        const auto r = a.LeituraGenerica(l.bruto, l.estavel, -taras.total(), taras, std::nullopt, true);
        if (r.tomaPeso) {
            ++confirmacoes;
            a.Confirmado();
        }
    }
    EXPECT_EQ(confirmacoes, 2);
}

// A weight taken and lifted off: the indicator goes straight from a stable
// weight to a stable empty scale. What was taken is gone with the piece.
TEST_F(AquisicaoGenerica, AWeightLiftedOffIsNoLongerTheWeightToRecord)
{
    // The stable zero arms, 48.5 is taken, and the following stable zero drops it, so PesoGravar
    // falls back to 0.
    const auto r = le({{0, true}, {48.5, true}, {0, true}});
    ASSERT_TRUE(r[1].tomaPeso);
    EXPECT_DOUBLE_EQ(a.PesoGravar(), 0);
    EXPECT_TRUE(r[2].restringeConfirma) << "F5 waits for the next piece";
    EXPECT_TRUE(a.NovaPesagem());

    // The scale going silent does the same, and the next weight needs a return to zero.
    le({{48.5, true}});
    // Losing the scale after a stable 48.5 also clears the weight to record and, as the next two
    // reads show, calls for a new return to zero.
    a.PerdeBalanca();
    EXPECT_DOUBLE_EQ(a.PesoGravar(), 0);
    EXPECT_FALSE(le({{48.5, true}})[0].tomaPeso);
    EXPECT_TRUE(le({{0, true}, {48.5, true}})[1].tomaPeso);
}

TEST_F(AquisicaoGenerica, MovingWeightIsYellowAboveTheMinimumAndRedBelow)
{
    // With a 5 kg minimum and the 2.5 tare, moving 6.0 gross (3.5 net) is yellow and moving 4.0
    // gross (1.5 net) is red. Neither is taken while it is moving.
    a.DefinePesoMinimo(5);
    const auto r = le({{6.0, false}, {4.0, false}});
    EXPECT_EQ(r[0].cor, TCorPeso::Amarelo);
    EXPECT_EQ(r[1].cor, TCorPeso::Vermelho);
    EXPECT_DOUBLE_EQ(r[1].liquido, 1.5);
    EXPECT_TRUE(r[0].restringeConfirma);
    EXPECT_FALSE(r[0].tomaPeso);
}

TEST_F(AquisicaoGenerica, StableNetBelowZeroIsRedAndNeverTaken)
{
    // Even when armed, a stable 2.0 gross gives -0.5 net after the 2.5 tare, and it is shown red
    // rather than taken.
    a.Arma();
    const auto r = le({{2.0, true}});
    EXPECT_EQ(r[0].cor, TCorPeso::Vermelho);
    EXPECT_DOUBLE_EQ(r[0].liquido, -0.5);
    EXPECT_FALSE(r[0].tomaPeso);
}

TEST_F(AquisicaoGenerica, TheStableTareIsTheOneShownAndTheMovingTareTheEdits)
{
    a.Arma();
    taras.recipiente = 1.0;  // the edits say 3.5
    // The edits total 3.5 (2.5 trolley plus 1.0 container). A stable reading nets against the
    // shown tare of -2.0 (10 − 2 = 8.0), and a moving one against the edits (10 − 3.5 = 6.5).
    const auto estavel = a.LeituraGenerica(10.0, true, -2.0, taras, std::nullopt, true);
    const auto movendo = a.LeituraGenerica(10.0, false, -2.0, taras, std::nullopt, true);
    EXPECT_DOUBLE_EQ(estavel.liquido, 8.0);
    EXPECT_DOUBLE_EQ(movendo.liquido, 6.5);
}

TEST_F(AquisicaoGenerica, NewWeighingCheckRefusesTheWeightOfTheSelectedRow)
{
    struct Caso {
        double linha;
        bool toma;
    };
    // The net is 22.5 (25.0 − 2.5). A selected row of 22.5 or 22.504 counts as the same weight and
    // blocks the take, while 22.49 lets it through.
    for (const Caso c : {Caso{22.5, false}, Caso{22.504, false}, Caso{22.49, true}}) {
        TAquisicaoPeso novo;
        a = novo;
        a.AbreSessao();
        a.Arma();
        a.ValidaProximaPesagem();
        linhaGrade = c.linha;
        const auto r = le({{25.0, true}});
        EXPECT_EQ(r[0].tomaPeso, c.toma) << c.linha;
        EXPECT_FALSE(a.ValidandoNovaPesagem()) << "the check runs once";
    }
}

TEST_F(AquisicaoGenerica, VersionTwoWaitsForTheRawMaterialLabels)
{
    a.Arma();
    // With `liberado` false the armed, stable weight is held back. The same reading with it true
    // is taken, so the block does not disarm.
    EXPECT_FALSE(le({{25.0, true}}, false)[0].tomaPeso);
    EXPECT_TRUE(le({{25.0, true}}, true)[0].tomaPeso);
}

TEST_F(AquisicaoGenerica, ClosedSessionShowsNothingButSeesTheReturnToZero)
{
    a.FechaSessao();
    taras.recipiente = 5.0;  // not part of the closed-session net
    // 2.5 gross moving less only the trolley is 0 net. That registers as a return to zero even
    // while the session is closed, and that arming carries over to the reopened session.
    const auto r = le({{2.5, false}});
    EXPECT_FALSE(r[0].exibe);
    EXPECT_FALSE(r[0].tomaPeso);
    EXPECT_TRUE(a.NovaPesagem());
    a.AbreSessao();
    EXPECT_TRUE(le({{25.0, true}})[0].tomaPeso);
}

TEST_F(AquisicaoGenerica, SwitchingOffDisarmsTheInterlock)
{
    a.Arma();
    // Desliga after Arma leaves the interlock disarmed, so a stable 25.0 is not taken.
    a.Desliga();
    EXPECT_FALSE(le({{25.0, true}})[0].tomaPeso);
}

// Fixed-model frames as the model's reader reports them.
TLeituraBalancaFixa quadro(double peso, bool estavel)
{
    // Marks the frame as considered and its weight as valid, so the only variables are the weight
    // and the stable flag.
    TLeituraBalancaFixa l;
    l.Considerada = true;
    l.PesoValido = true;
    l.Peso = peso;
    l.PesoEstavel = estavel;
    return l;
}

TEST(AquisicaoFixa, TakesTheSecondOfTwoEqualStableFrames)
{
    struct Caso {
        const char* nome;
        std::vector<TLeituraBalancaFixa> quadros;
        std::vector<bool> tomados;
    };
    // A weight is taken only on the second of two consecutive equal stable frames. Motion in
    // between breaks the pair, and a 0.8 kg piece is never taken however often it repeats.
    const std::vector<Caso> casos = {
        {"equal pair", {quadro(12.34, true), quadro(12.34, true)}, {false, true}},
        {"different pair", {quadro(12.34, true), quadro(12.35, true)}, {false, false}},
        {"pair broken by motion", {quadro(12.34, true), quadro(12.34, false), quadro(12.34, true)}, {false, false, false}},
        {"light pieces never pair", {quadro(0.8, true), quadro(0.8, true), quadro(0.8, true)}, {false, false, false}},
    };
    for (const auto& c : casos) {
        // A fresh, opened and armed object per case, with zero shown tare and empty tares, so the
        // net equals the frame weight.
        TAquisicaoPeso a;
        a.AbreSessao();
        a.Arma();
        for (size_t i = 0; i < c.quadros.size(); ++i)
            EXPECT_EQ(a.LeituraFixa(c.quadros[i], 0, {}).tomaPeso, c.tomados[i]) << c.nome << " frame " << i;
    }
}

TEST(AquisicaoFixa, ColoursAndNet)
{
    TAquisicaoPeso a;
    a.AbreSessao();
    a.DefinePesoMinimo(5);
    TTarasPesagem taras;
    taras.gancheira = 1.0;
    taras.balancim = 0.25;
    // The shown tare is −(1.0 hook + 0.25 balance) = −1.25, so 10 becomes 8.75 net. With a minimum
    // of 5, a moving 10 is yellow and a stable 4.99 is red.
    const auto verde = a.LeituraFixa(quadro(10, true), -1.25, taras);
    EXPECT_EQ(verde.cor, TCorPeso::Verde);
    EXPECT_DOUBLE_EQ(verde.liquido, 8.75);
    EXPECT_EQ(a.LeituraFixa(quadro(10, false), -1.25, taras).cor, TCorPeso::Amarelo);
    EXPECT_EQ(a.LeituraFixa(quadro(4.99, true), -1.25, taras).cor, TCorPeso::Vermelho);
}

TEST(AquisicaoFixa, IgnoresFramesWhileClosedAndFramesThatAreNotFrames)
{
    TAquisicaoPeso a;
    a.Arma();
    // Before AbreSessao, frames are neither shown nor counted; afterwards, a frame with
    // Considerada false is also ignored and leaves Contador at 0.
    EXPECT_FALSE(a.LeituraFixa(quadro(12.34, true), 0, {}).exibe);
    EXPECT_EQ(a.Contador(), 0);
    a.AbreSessao();
    TLeituraBalancaFixa lixo = quadro(12.34, true);
    lixo.Considerada = false;
    EXPECT_FALSE(a.LeituraFixa(lixo, 0, {}).exibe);
    EXPECT_EQ(a.Contador(), 0);
}

TEST(AquisicaoFixa, MotionRearmsAfterAConfirmation)
{
    TAquisicaoPeso a;
    a.AbreSessao();
    a.Arma();
    // The first pair is taken. After Confirmado, a further equal stable pair is not taken until
    // the moving 3.0 frame; after it, a new stable pair at 9.0 is taken.
    a.LeituraFixa(quadro(12.34, true), 0, {});
    ASSERT_TRUE(a.LeituraFixa(quadro(12.34, true), 0, {}).tomaPeso);
    a.Confirmado();
    a.LeituraFixa(quadro(12.34, true), 0, {});
    EXPECT_FALSE(a.LeituraFixa(quadro(12.34, true), 0, {}).tomaPeso);
    a.LeituraFixa(quadro(3.0, false), 0, {});
    a.LeituraFixa(quadro(9.0, true), 0, {});
    EXPECT_TRUE(a.LeituraFixa(quadro(9.0, true), 0, {}).tomaPeso);
}

} // namespace
} // namespace talvo
