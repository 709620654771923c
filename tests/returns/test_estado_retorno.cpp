// The return screen's and the reversal dialog's states without widgets: what
// the keys may press in each state, "<F6>Etiqueta:", when a weight confirms
// (by hand, automatically, under requests, during a reversal), the code
// looked up once, and the dialog's entry forms.

#include "EstadoRetorno.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvo::test {
namespace {

// A return screen shown on a serial reader and a scale that sends frames, then these steps.
TEstadoRetorno Estado(const std::function<void(TEstadoRetorno&)>& passos, bool prix = false)
{
    // Each row gets a state of its own, so no row's steps leak into the next.
    TEstadoRetorno e;
    // The first argument false is the serial reader (the F6 test below passes true for a keyboard
    // one), so the code starts untyped; prix true gives the scale that answers requests.
    e.inicia(false, prix);
    passos(e);
    return e;
}

// Each row runs its steps on a fresh state and checks Confirma, the product pair and the code
// field; three further buttons are expected available in every row.
TEST(EstadoRetorno, TheKeysPressTheirButtonsOnlyWhereTheStateOffersThem)
{
    // produto is the expectation for the Produto button, the Caixa button and produtoEditavel
    // alike, since the loop checks all three against it.
    struct Caso {
        const char* descricao;
        bool prix;
        std::function<void(TEstadoRetorno&)> passos;
        bool confirma, produto, codigo;
    };
    const Caso casos[] = {
        {"closed", false, [](TEstadoRetorno&) {}, false, false, false},
        {"open, reader", false, [](TEstadoRetorno& e) { e.abre(QStringLiteral("101")); }, false, true, false},
        {"open, typed", false,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             // F6 after opening switches a serial reader's state to a typed code, and only that
             // makes codigoEditavel true; the same toggle while closed leaves it false.
             e.alternaManual();
         },
         false, true, true},
        {"typed while closed", false, [](TEstadoRetorno& e) { e.alternaManual(); }, false, false, false},
        {"weight taken", false,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             // On a frame-sending scale, taking a weight is what turns Confirma on; tomaPeso's
             // return value is not checked here.
             e.tomaPeso();
         },
         true, true, false},
        {"weight left without zero", false,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             e.tomaPeso();
             // The weight withdrawn without the scale reaching zero turns Confirma off again,
             // while the product fields stay open.
             e.restringeConfirma();
         },
         false, true, false},
        {"confirmed", false,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             e.tomaPeso();
             // Once confirmed, the same weight no longer offers Confirma.
             e.confirmado();
         },
         false, true, false},
        {"closed with a weight taken", false,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             e.tomaPeso();
             // Closing turns off Confirma and the product fields even though a weight was taken.
             e.fecha();
         },
         false, false, false},
        {"requests: reading restarted", true, [](TEstadoRetorno& e) { e.reinicia(); }, true, false, false},
        {"requests: weight left", true,
         [](TEstadoRetorno& e) {
             e.abre(QStringLiteral("101"));
             // On a request scale Confirma stays on after the weight is left, unlike the
             // frame-sending row above, because F5 there asks the scale.
             e.restringeConfirma();
         },
         true, true, false},
        {"requests: closed", true,
         [](TEstadoRetorno& e) {
             e.reinicia();
             e.abre(QStringLiteral("101"));
             // reinicia alone leaves a closed request scale with Confirma on, yet abre followed by
             // fecha turns it off.
             e.fecha();
         },
         false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const TEstadoRetorno e = Estado(c.passos, c.prix);
        EXPECT_EQ(e.disponivel(TBotaoRetorno::Confirma), c.confirma);
        EXPECT_EQ(e.disponivel(TBotaoRetorno::Produto), c.produto);
        EXPECT_EQ(e.disponivel(TBotaoRetorno::Caixa), c.produto);
        EXPECT_EQ(e.produtoEditavel(), c.produto);
        EXPECT_EQ(e.codigoEditavel(), c.codigo);
        // AbrirPesagem, Estorno and SegundaVia are checked in every row, open or closed, whatever
        // the scale.
        for (TBotaoRetorno sempre : {TBotaoRetorno::AbrirPesagem, TBotaoRetorno::Estorno, TBotaoRetorno::SegundaVia})
            EXPECT_TRUE(e.disponivel(sempre));
    }
}

TEST(EstadoRetorno, F6TogglesTheTypedCodeAndCheckingItEmptiesTheField)
{
    TEstadoRetorno e;
    e.inicia(true, false);  // a keyboard reader: the code is typed from the start
    EXPECT_TRUE(e.manual());
    e.abre(QStringLiteral("101"));
    // With a keyboard reader the code is editable as soon as the weighing opens, without any F6.
    EXPECT_TRUE(e.codigoEditavel());
    e.codigo().digita(QStringLiteral("12027"));

    // Unchecking makes the field read-only at once, though the weighing is still open.
    e.alternaManual();
    EXPECT_FALSE(e.manual());
    EXPECT_FALSE(e.codigoEditavel());
    EXPECT_EQ(e.codigo().texto(), QStringLiteral("12027")) << "unchecking keeps the code";

    // Checking again makes the field editable while the weighing is open.
    e.alternaManual();
    EXPECT_TRUE(e.manual());
    EXPECT_TRUE(e.codigoEditavel());
    EXPECT_TRUE(e.codigo().texto().isEmpty()) << "checking empties the field";

    // Opening and closing empty the field and the product goes with the weighing.
    e.codigo().digita(QStringLiteral("12027"));
    // fecha is called on an open weighing with a code typed in, so both of its effects can be
    // seen.
    e.fecha();
    EXPECT_TRUE(e.codigo().texto().isEmpty());
    EXPECT_TRUE(e.produto().isEmpty());
    EXPECT_TRUE(e.manual()) << "closing leaves the check";
    e.codigo().digita(QStringLiteral("12027"));
    // The code typed while closed does not survive abre, which sets the product to the code it is
    // given.
    e.abre(QStringLiteral("101"));
    EXPECT_TRUE(e.codigo().texto().isEmpty());
    EXPECT_EQ(e.produto(), QStringLiteral("101"));
}

// A weight taken confirms at once only under "Pesagem Automática", which a
// scale answering requests does not offer; F5 asks such a scale instead,
// once the weighing is open; a reversal under way records nothing.
TEST(EstadoRetorno, WhatAConfirmationDoesByProtocolAutomaticWeighingAndReversal)
{
    // f5 is what confirmacao(false) returns and balanca what confirmacao(true) returns.
    struct Caso {
        const char* descricao;
        bool prix, automatica, aberta, estorno;
        bool confirmaJa;                 // the weight taken confirms at once
        TConfirmacaoRetorno f5, balanca;  // F5, and the scale's answer
        bool grava;                      // the confirmation may record
    };
    using C = TConfirmacaoRetorno;
    // Only rows with a frame-sending scale and the automatic mark confirm at once; the mark set on
    // a request scale has no effect.
    const Caso casos[] = {
        {"by hand", false, false, true, false, false, C::Verifica, C::Verifica, true},
        {"automatic", false, true, true, false, true, C::Verifica, C::Verifica, true},
        {"automatic during a reversal", false, true, true, true, true, C::Verifica, C::Verifica, false},
        {"requests, open", true, false, true, false, false, C::PedeBalanca, C::Verifica, true},
        {"requests, automatic checked", true, true, true, false, false, C::PedeBalanca, C::Verifica, true},
        {"requests, closed", true, false, false, false, false, C::PedeAbertura, C::Verifica, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // marcaAutomatica runs before abre and iniciaEstorno after it in every row, whichever
        // flags the row sets.
        TEstadoRetorno e = Estado(
            [&](TEstadoRetorno& s) {
                s.marcaAutomatica(c.automatica);
                if (c.aberta)
                    s.abre(QStringLiteral("101"));
                if (c.estorno)
                    s.iniciaEstorno();
            },
            c.prix);
        // Automatic weighing is offered exactly when the scale does not answer requests.
        EXPECT_EQ(e.automaticaHabilitada(), !c.prix);
        // tomaPeso returns whether the weight confirms without F5: true in both automatic
        // frame-sending rows, reversal or not.
        EXPECT_EQ(e.tomaPeso(), c.confirmaJa);
        // F5 goes straight to the check on a frame-sending scale; a request scale asks for a
        // weight when open and for the opening when closed.
        EXPECT_EQ(e.confirmacao(false), c.f5);
        // The scale's answer leads to the check in every row.
        EXPECT_EQ(e.confirmacao(true), c.balanca);
        // Recording is blocked only in the row where a reversal is under way.
        EXPECT_EQ(e.confirmacaoGrava(), c.grava);
        // terminaEstorno runs on every row, including those with no reversal begun, and recording
        // must be allowed after it.
        e.terminaEstorno();
        EXPECT_TRUE(e.confirmacaoGrava()) << "the reversal ended";
    }

    // F5 off: nothing is recorded, whatever the scale says.
    TEstadoRetorno e = Estado([](TEstadoRetorno& s) { s.abre(QStringLiteral("101")); });
    // Unlike the table's rows, no weight was taken and confirmacao was never called before this
    // check.
    EXPECT_FALSE(e.confirmacaoGrava());
    // Closing the weighing drops a reversal mark left behind.
    e.tomaPeso();
    e.iniciaEstorno();
    e.fecha();
    EXPECT_FALSE(e.emEstorno());
}

TEST(EstadoRetorno, TheNetOfTheLastReadingIsRecordedAndTheDisplayZeroedWhenTheReadingRestarts)
{
    TEstadoRetorno e = Estado([](TEstadoRetorno& s) {
        s.abre(QStringLiteral("101"));
        // Gross 4.0 and tare 0.5 give a net of 4.0 - 0.5 = 3.5, kept both as the value to record
        // and on the display.
        s.leitura(4.0, 0.5);
    });
    EXPECT_DOUBLE_EQ(e.liquido(), 3.5);
    EXPECT_FALSE(e.visorZerado());
    EXPECT_DOUBLE_EQ(e.visorBruto(), 4.0);
    EXPECT_DOUBLE_EQ(e.visorTara(), 0.5);
    EXPECT_DOUBLE_EQ(e.visorLiquido(), 3.5);

    // Closing drops what a confirmation would record; the display is hidden as it was.
    e.fecha();
    EXPECT_DOUBLE_EQ(e.liquido(), 0);
    EXPECT_FALSE(e.visorZerado());

    // Waiting is shown before the restart so the check below can see reinicia clear it.
    e.mostraAguardando();
    e.reinicia();
    // liquido was already 0 after the close; reinicia keeps it so and now also zeroes the display.
    EXPECT_DOUBLE_EQ(e.liquido(), 0);
    EXPECT_TRUE(e.visorZerado());
    EXPECT_FALSE(e.aguardando());
}

// The code in a field is looked up once per reading.
TEST(EstadoRetorno, ACodeIsLookedUpOncePerReading)
{
    struct Caso {
        const char* descricao;
        std::function<void(TCodigoConsultado&)> passos;
        bool pendente;
    };
    // The code typed and then marked looked up under its completed sixteen-character form, the
    // starting point of the later rows.
    const auto consultado = [](TCodigoConsultado& c) {
        c.digita(QStringLiteral("12027"));
        c.consultado(QStringLiteral("R000000000012027"));
    };
    // pendente is true when the field holds a non-blank code not yet looked up for this reading.
    const Caso casos[] = {
        {"empty", [](TCodigoConsultado&) {}, false},
        {"blanks", [](TCodigoConsultado& c) { c.digita(QStringLiteral("  ")); }, false},
        {"typed", [](TCodigoConsultado& c) { c.digita(QStringLiteral("12027")); }, true},
        {"looked up", consultado, false},
        {"the same code typed again",
         [&](TCodigoConsultado& c) {
             consultado(c);
             // Typing even the very code already looked up counts as a new reading and makes it
             // pending again.
             c.digita(QStringLiteral("R000000000012027"));
         },
         true},
        {"the same code written by a search",
         [&](TCodigoConsultado& c) {
             consultado(c);
             // Written by a search, the same code counts as already looked up.
             c.escreve(QStringLiteral("R000000000012027"));
         },
         false},
        {"another code written by a search",
         [&](TCodigoConsultado& c) {
             consultado(c);
             c.escreve(QStringLiteral("00012026"));
         },
         true},
        {"a search asked for again",
         [&](TCodigoConsultado& c) {
             consultado(c);
             // esqueceConsulta makes the unchanged code pending again.
             c.esqueceConsulta();
         },
         true},
        {"emptied after the look-up",
         [&](TCodigoConsultado& c) {
             consultado(c);
             // limpa leaves an empty field, so nothing is pending.
             c.limpa();
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        TCodigoConsultado codigo;
        c.passos(codigo);
        EXPECT_EQ(codigo.pendente(), c.pendente);
    }
}

// ---------------------------------------------------------------- reversal dialog

TEST(EstadoEstornoRetorno, TheEntryFormsDecideWhatMayBeChosenTypedAndConfirmed)
{
    // escolhas is checked against escolhasHabilitadas, editavel against etiquetaEditavel and ok
    // against okHabilitado.
    struct Caso {
        const char* descricao;
        bool leitorTeclado;
        std::function<void(TEstadoEstornoRetorno&)> passos;
        TEntradaEstorno entrada;
        TEscolhaEstorno escolha;
        bool escolhas, editavel, ok;
    };
    using E = TEntradaEstorno;
    using S = TEscolhaEstorno;
    const Caso casos[] = {
        {"serial reader: the newest return found", false, [](TEstadoEstornoRetorno& e) { e.encontrado(true); },
         E::Leitor, S::UltimaPesagem, false, false, true},
        {"keyboard reader: manual only", true, [](TEstadoEstornoRetorno&) {}, E::Manual, S::UltimaPesagem, true, false,
         false},
        {"manual, a box named", false,
         [](TEstadoEstornoRetorno& e) {
             // A serial reader starts on reader entry, so manual entry is picked first here.
             e.escolheEntrada(E::Manual);
             e.encontrado(true);
             // Naming a box after something was found leaves OK off until the named box is found.
             e.escolheEtiqueta();
         },
         E::Manual, S::Etiqueta, true, true, false},
        {"manual, the box named found", true,
         [](TEstadoEstornoRetorno& e) {
             e.escolheEtiqueta();
             // Found after naming, the box enables OK and keeps the field editable.
             e.encontrado(true);
         },
         E::Manual, S::Etiqueta, true, true, true},
        {"back to the reader from a box named", false,
         [](TEstadoEstornoRetorno& e) {
             e.escolheEntrada(E::Manual);
             e.escolheEtiqueta();
             e.encontrado(true);
             // Going back to the reader resets the choice to the newest return and turns OK off
             // even though a box was found.
             e.escolheEntrada(E::Leitor);
         },
         E::Leitor, S::UltimaPesagem, false, false, false},
        {"manual, back to the newest return", true,
         [](TEstadoEstornoRetorno& e) {
             e.escolheEtiqueta();
             // Back on the newest return the field is no longer editable and OK stays off.
             e.escolheUltimaPesagem();
         },
         E::Manual, S::UltimaPesagem, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        TEstadoEstornoRetorno e;
        e.inicia(c.leitorTeclado);
        // The reader entry is enabled exactly when the reader is not a keyboard one.
        EXPECT_EQ(e.leitorHabilitado(), !c.leitorTeclado);
        c.passos(e);
        EXPECT_EQ(e.entrada(), c.entrada);
        EXPECT_EQ(e.escolha(), c.escolha);
        EXPECT_EQ(e.escolhasHabilitadas(), c.escolhas);
        EXPECT_EQ(e.etiquetaEditavel(), c.editavel);
        EXPECT_EQ(e.okHabilitado(), c.ok);
    }

    // Naming a box empties the field.
    TEstadoEstornoRetorno e;
    e.inicia(true);
    // The field is filled before the choice so the check can see escolheEtiqueta empty it.
    e.etiqueta().escreve(QStringLiteral("00099952"));
    e.escolheEtiqueta();
    EXPECT_TRUE(e.etiqueta().texto().isEmpty());
}

} // namespace
} // namespace talvo::test
