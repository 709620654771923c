// The labels of a hook's pieces, without a window: numbering, counters, what
// OK, Cancel and the frame may do, and the manual entry's switch.

#include "ResumoEtiquetas.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEtiquetaLida Etiqueta(const char* codigo)
{
    TEtiquetaLida e;
    e.CODBAR_ETIQUETA = QString::fromLatin1(codigo);
    return e;
}

TEST(ResumoEtiquetas, CountersHaveAtLeastThreeDigits)
{
    struct Caso {
        int valor;
        const char* texto;
    };
    for (const Caso& c : {Caso{0, "000"}, Caso{3, "003"}, Caso{12, "012"}, Caso{250, "250"}, Caso{1234, "1234"},
                          Caso{-1, "-001"}})
        EXPECT_EQ(TResumoEtiquetas::contador(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

TEST(ResumoEtiquetas, LabelsAreNumberedInTheOrderRead)
{
    TResumoEtiquetas r;
    r.qtd_registros = 3;
    r.adiciona(Etiqueta("R100000000000711"));
    r.adiciona(Etiqueta("R100000000000721"));
    EXPECT_EQ(r.lidas(), 2);
    EXPECT_EQ(r.restantes(), 1);
    EXPECT_FALSE(r.completa());
    ASSERT_NE(r.etiqueta(2), nullptr);
    EXPECT_EQ(r.etiqueta(2)->CODBAR_ETIQUETA, QStringLiteral("R100000000000721"));
    EXPECT_EQ(r.etiqueta(1)->ID_ETIQUETA, 1);
    EXPECT_EQ(r.etiqueta(3), nullptr);
    EXPECT_TRUE(r.contem(QStringLiteral("R100000000000711")));
    EXPECT_FALSE(r.contem(QStringLiteral("R100000000000811")));
    r.adiciona(Etiqueta("R100000000000811"));
    EXPECT_TRUE(r.completa());
    EXPECT_EQ(r.restantes(), 0);
}

// OK closes a complete reading only; the frame closes nothing while labels
// are read; Cancel closes and drops the labels.
TEST(ResumoEtiquetas, OkCancelAndTheFrame)
{
    const QString fechar = QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" "
                                          "para sair desse tela!");
    TResumoEtiquetas r;
    r.qtd_registros = 3;
    r.mostra();
    r.adiciona(Etiqueta("R100000000000711"));
    r.adiciona(Etiqueta("R100000000000721"));
    EXPECT_EQ(r.ok(), QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\r"
                                     "Cancele a operação ou complete a leitura!"));
    EXPECT_EQ(r.resultado(), TResumoEtiquetas::Resultado::Lendo);
    EXPECT_TRUE(r.visivel());
    EXPECT_EQ(r.recusaFechar(), fechar);

    r.qtd_registros = 2;
    EXPECT_EQ(r.ok(), QString());
    EXPECT_EQ(r.resultado(), TResumoEtiquetas::Resultado::Ok);
    EXPECT_FALSE(r.visivel());
    EXPECT_EQ(r.recusaFechar(), QString());
    EXPECT_EQ(r.lidas(), 2) << "OK keeps the labels for the weighing";

    TResumoEtiquetas c;
    c.qtd_registros = 3;
    c.mostra();
    c.adiciona(Etiqueta("R100000000000711"));
    c.cancela();
    EXPECT_EQ(c.resultado(), TResumoEtiquetas::Resultado::Cancelado);
    EXPECT_FALSE(c.visivel());
    EXPECT_EQ(c.lidas(), 0);
    EXPECT_EQ(c.recusaFechar(), QString());
}

// Opening with a keyboard reader typing on the weighing screen: the window's
// own entry takes the codes and its switch is locked on; otherwise the
// switch is free and keeps its state. F12 toggles it either way.
TEST(ResumoEtiquetas, TheManualSwitch)
{
    struct Caso {
        bool leitorTeclado;
        bool antes;
        bool manual;
        bool habilitado;
    };
    for (const Caso& c : {Caso{true, false, true, false}, Caso{true, true, true, false}, Caso{false, false, false, true},
                          Caso{false, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.leitorTeclado << c.antes);
        TResumoEtiquetas r;
        r.marcaManual(c.antes);
        r.abre(c.leitorTeclado);
        EXPECT_EQ(r.manual(), c.manual);
        EXPECT_EQ(r.manualHabilitado(), c.habilitado);
        r.alternaManual();
        EXPECT_EQ(r.manual(), !c.manual);
    }
}

} // namespace
} // namespace talvo
