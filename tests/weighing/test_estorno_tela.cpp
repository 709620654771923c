// The reversals from the weighing screen: F10 on the last box weighed in
// "Leitor" (line 2, order 20011), asked and answered through the screen's
// own question box.

#include "TelaPesagem.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class TelaEstorno : public TelaPesagemTest {
protected:
    TF_PesagemDesossaDetalhe& pesaCaixa19()
    {
        TF_PesagemDesossaDetalhe& tela = abre(2, 20011);
        tela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tela));
        QTest::keyClicks(tela.Edit6, QStringLiteral("00012019"));
        QTest::keyClick(tela.Edit6, Qt::Key_Return);
        EXPECT_EQ(caixa19(), "1:1") << textosVistos().join(QStringLiteral(" | ")).toStdString();
        dialogos.vistos.clear();
        return tela;
    }
    // Box 19's cancellation and its weighings.
    std::string caixa19() const
    {
        return valor("SELECT coalesce(cancelado, 0) || ':' || (SELECT count(*) FROM talvo_pec.pesagem_desossa p"
                     " WHERE p.id_lote_entrada = 19) FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19");
    }
};

TEST_F(TelaEstorno, F10AnsweredYesReversesTheBoxAndNoKeepsIt)
{
    TF_PesagemDesossaDetalhe& tela = pesaCaixa19();
    ASSERT_NE(tela.findChild<QToolButton*>(QStringLiteral("SpeedButton11")), nullptr);

    dialogos.respondeBotao(QMessageBox::No);
    QTest::keyClick(&tela, Qt::Key_F10);
    EXPECT_EQ(textosVistos(), QStringList{QStringLiteral("Deseja estornar a ultima pesagem?")});
    EXPECT_EQ(caixa19(), "1:1");

    dialogos.respondeBotao(QMessageBox::Yes);
    QTest::keyClick(&tela, Qt::Key_F10);
    EXPECT_EQ(textosVistos().size(), 2);
    EXPECT_EQ(caixa19(), "0:0") << "the weighing is gone and the box is in stock again";
}

} // namespace
} // namespace talvo::test
