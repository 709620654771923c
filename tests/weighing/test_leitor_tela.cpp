// Codes reaching the weighing screen the ways a plant's readers send them: a
// keyboard reader typing into the label entry and ending with Enter, and a
// serial reader on a pseudo-terminal (the reader simulator). Line 2 weighs
// trimmings boxes into order 20011 in "Leitor".

#include "TelaPesagem.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class TelaLeitor : public TelaPesagemTest {
protected:
    int pesagens() const
    {
        return std::stoi(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011"));
    }
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    TF_PesagemDesossaDetalhe& abreLinha2()
    {
        TF_PesagemDesossaDetalhe& tela = abre(2, 20011);
        tela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tela));
        EXPECT_TRUE(tela.rbFormaEntrada[feLeitor]->isChecked());
        return tela;
    }
};

TEST_F(TelaLeitor, AKeyboardReadersCodeIsReadOnceAndTheEntryWaitsForTheNext)
{
    TF_PesagemDesossaDetalhe& tela = abreLinha2();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo)) << "the label entry waits for a code";
    const int antes = pesagens();
    QTest::keyClicks(tela.Edit6, QStringLiteral("00012019"));
    QTest::keyClick(tela.Edit6, Qt::Key_Return);
    EXPECT_EQ(textosVistos(), QStringList());
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_EQ(valor("SELECT forma_entrada || ':' || id_lote_entrada FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 20011 ORDER BY numero DESC LIMIT 1"),
              "L:19");
    EXPECT_TRUE(tela.Edit6->text().isEmpty());
    EXPECT_TRUE(tela.Edit6->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo)) << "focused again for the next code";

    QTest::keyClicks(tela.Edit6, QStringLiteral("00012019"));
    QTest::keyClick(tela.Edit6, Qt::Key_Return);
    EXPECT_EQ(textosVistos(), QStringList{QStringLiteral("Etiqueta não localizada no estoque!")});
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_TRUE(tela.Edit6->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo));
}

// The terminal's reader on a serial port: the simulator sends each code
// between the configured start and stop strings.
TEST_F(TelaLeitor, ASerialReadersCodeIsRecordedAndTheSameCodeAgainIsRefused)
{
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("leitor0"));
    db().exec("UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '" + link.toStdString() +
              "', string_inicio_leitor = NULL, string_fim_leitor = E'\\r\\n' WHERE id_parametro_balanca = 1");
    QProcess leitor;
    leitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    leitor.start(QString::fromLocal8Bit(TALVO_READER_SIM),
                 {QStringLiteral("--pty"), link, QStringLiteral("--stop"), QStringLiteral("\\r\\n"), QStringLiteral("--delay"),
                  QStringLiteral("300"), QStringLiteral("--code"), QStringLiteral("00012016"), QStringLiteral("--code"),
                  QStringLiteral("00012016")});
    ASSERT_TRUE(leitor.waitForReadyRead(Prazo)) << "reader simulator did not start";
    const int antes = pesagens();
    TF_PesagemDesossaDetalhe& tela = abreLinha2();
    EXPECT_FALSE(tela.CheckBox2->isChecked()) << "a serial reader needs no typed entry";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pesagens() == antes + 1; }, Prazo)) << textosVistos().join(" | ").toStdString();
    EXPECT_EQ(valor("SELECT forma_entrada || ':' || id_lote_entrada || ':' || etiqueta_rastreabilidade"
                    " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011 ORDER BY numero DESC LIMIT 1"),
              "L:16:00012016");
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 16"), "1");
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c JOIN talvo_pec.pesagem_desossa p"
                    " ON c.sequencial_conta_corrente IN (p.sq_conta_corrente_entrada, p.sq_conta_corrente_saida)"
                    " WHERE p.id_lote_entrada = 16"),
              "2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return textosVistos().contains(QStringLiteral("Etiqueta não localizada no estoque!")); },
                                Prazo))
        << textosVistos().join(" | ").toStdString();
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_TRUE(leitor.waitForFinished(Prazo)) << "the reader sent both codes";
    EXPECT_EQ(leitor.exitCode(), 0);
}

} // namespace
} // namespace talvo::test
