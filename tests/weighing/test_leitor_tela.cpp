// Codes reaching the weighing screen the ways a plant's readers send them: a
// keyboard reader typing into the label entry and ending with Enter, and a
// serial reader on a pseudo-terminal (the reader simulator). Line 2 weighs
// trimmings boxes into order 20011 in "Leitor".

#include "../devices/Pty.h"
#include "Portas.h"
#include "TelaPesagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class TelaLeitor : public TelaPesagemTest {
protected:
    // count(*) always yields one row, so std::stoi gets a number and never the "<null>" text.
    int pesagens() const
    {
        return std::stoi(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011"));
    }
    // A NULL column or a query with no row both compare as the literal text "<null>", so
    // expectations never handle an empty optional.
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    // Uses EXPECT rather than ASSERT because the method returns a value. A failure here is
    // reported but the screen is still handed back.
    TF_PesagemDesossaDetalhe& abreLinha2()
    {
        TF_PesagemDesossaDetalhe& tela = abre(2, 20011);
        tela.activateWindow();
        // The later hasFocus waits depend on the window being active, so this wait comes before
        // any check of focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tela));
        EXPECT_TRUE(tela.rbFormaEntrada[feLeitor]->isChecked());
        return tela;
    }
};

TEST_F(TelaLeitor, AKeyboardReadersCodeIsReadOnceAndTheEntryWaitsForTheNext)
{
    TF_PesagemDesossaDetalhe& tela = abreLinha2();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo)) << "the label entry waits for a code";
    // The baseline is taken after the screen is open and waiting for input, so only the typed
    // codes change the count.
    const int antes = pesagens();
    QTest::keyClicks(tela.Edit6, QStringLiteral("00012019"));
    QTest::keyClick(tela.Edit6, Qt::Key_Return);
    EXPECT_EQ(textosVistos(), QStringList());
    EXPECT_EQ(pesagens(), antes + 1);
    // The newest row for the order, by numero, holds the form 'L' and lot 19 for code 00012019.
    EXPECT_EQ(valor("SELECT forma_entrada || ':' || id_lote_entrada FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 20011 ORDER BY numero DESC LIMIT 1"),
              "L:19");
    // After a successful read the entry is empty and enabled, ready for the next code.
    EXPECT_TRUE(tela.Edit6->text().isEmpty());
    EXPECT_TRUE(tela.Edit6->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo)) << "focused again for the next code";

    QTest::keyClicks(tela.Edit6, QStringLiteral("00012019"));
    QTest::keyClick(tela.Edit6, Qt::Key_Return);
    // The same label is now reported as not in stock, and no second weighing is written.
    EXPECT_EQ(textosVistos(), QStringList{QStringLiteral("Etiqueta não localizada no estoque!")});
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_TRUE(tela.Edit6->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.Edit6->hasFocus(); }, Prazo));
}

// The terminal's reader on a serial port: the simulator sends each code
// between the configured start and stop strings.
TEST_F(TelaLeitor, ASerialReadersCodeIsRecordedAndTheSameCodeAgainIsRefused)
{
    // The temporary folder holds the link that the simulator creates with --pty. The folder and
    // link are removed when pasta goes out of scope.
    QTemporaryDir pasta;
    const QString link = pasta.filePath(QStringLiteral("leitor0"));
    // Sets up a serial reader on the link with no start string and CR LF as the stop string.
    // E'\\r\\n' reaches PostgreSQL as an escape string, so the stored stop string is the two
    // control characters. It must match the --stop given to the simulator below.
    db().exec("UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '" + link.toStdString() +
              "', string_inicio_leitor = NULL, string_fim_leitor = E'\\r\\n' WHERE id_parametro_balanca = 1");
    QProcess leitor;
    leitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator sends the same code 00012016 twice, spaced by --delay. The second code
    // exercises the refusal of a repeat. Its stderr is forwarded so only stdout is read here.
    leitor.start(QString::fromLocal8Bit(TALVO_READER_SIM),
                 {QStringLiteral("--pty"), link, QStringLiteral("--stop"), QStringLiteral("\\r\\n"), QStringLiteral("--delay"),
                  QStringLiteral("300"), QStringLiteral("--code"), QStringLiteral("00012016"), QStringLiteral("--code"),
                  QStringLiteral("00012016")});
    // The simulator must be running, and the link must exist, before the screen opens the reader
    // port.
    ASSERT_TRUE(leitor.waitForReadyRead(Prazo)) << "reader simulator did not start";
    // The baseline is taken before opening, because the screen may record the first code as soon
    // as it opens the reader.
    const int antes = pesagens();
    TF_PesagemDesossaDetalhe& tela = abreLinha2();
    EXPECT_FALSE(tela.CheckBox2->isChecked()) << "a serial reader needs no typed entry";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pesagens() == antes + 1; }, Prazo)) << textosVistos().join(" | ").toStdString();
    // Lot 16 is taken from the code, and the full code is kept as the traceability label.
    EXPECT_EQ(valor("SELECT forma_entrada || ':' || id_lote_entrada || ':' || etiqueta_rastreabilidade"
                    " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011 ORDER BY numero DESC LIMIT 1"),
              "L:16:00012016");
    // The weighed lot is marked cancelado = 1.
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 16"), "1");
    // Exactly two stock account rows point at this lot's weighing, one through the entry sequence
    // and one through the exit sequence.
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c JOIN talvo_pec.pesagem_desossa p"
                    " ON c.sequencial_conta_corrente IN (p.sq_conta_corrente_entrada, p.sq_conta_corrente_saida)"
                    " WHERE p.id_lote_entrada = 16"),
              "2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return textosVistos().contains(QStringLiteral("Etiqueta não localizada no estoque!")); },
                                Prazo))
        << textosVistos().join(" | ").toStdString();
    // The refused repeat adds no row, so the count stays one above the baseline.
    EXPECT_EQ(pesagens(), antes + 1);
    // Exit code 0 after finishing shows that the simulator delivered both codes.
    EXPECT_TRUE(leitor.waitForFinished(Prazo)) << "the reader sent both codes";
    EXPECT_EQ(leitor.exitCode(), 0);
}

// "&Leitor" sets the serial reader up: it is closed while the port's dialog
// shows, the settings go to PORT.INI and it opens again afterwards. The
// button shows once a product whose order reads labels is chosen (stock
// control version 2, table 1001 reprocessing).
class TelaConfiguraLeitor : public TelaLeitor {
protected:
    // Runs once for the suite: the plant setup first, then stock control version 2 and operation
    // 'R' on table 1001 for every test of the suite.
    static void SetUpTestSuite()
    {
        PlantTest::SetUpTestSuite();
        db().exec("UPDATE talvo.config_talvo SET versao_controle_estoque = 2;"
                  "UPDATE talvo_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 1001");
    }
};

TEST_F(TelaConfiguraLeitor, TheReaderButtonSetsTheSerialReaderUpAndOpensItAgain)
{
    // The pty's slave path stands in for the reader's serial port. PortaSerialExiste on it is true
    // while the screen has the reader closed and false while it holds the port.
    const Pty leitor;
    db().exec("UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '" + leitor.slave().toStdString() +
              "', string_inicio_leitor = NULL, string_fim_leitor = E'\\r\\n' WHERE id_parametro_balanca = 1");
    TF_PesagemDesossaDetalhe& tela = abre();
    // Emitting editingFinished by hand runs the product lookup for 1002. That lookup is what makes
    // B_ConfLeitor visible.
    tela.Edit3->setText(QStringLiteral("1002"));
    emit tela.Edit3->editingFinished();
    ASSERT_TRUE(tela.B_ConfLeitor->isVisible()) << textosVistos().join(" | ").toStdString();
    bool livreNoDialogo = false;
    // Runs while the configure dialog is shown. It records whether the port was free at that
    // moment, checks the preselected port, sets 19200 and accepts.
    dialogos.responde([&](QDialog& d) {
        livreNoDialogo = PortaSerialExiste(leitor.slave());
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cbPorta"))->currentText(), leitor.slave());
        d.findChild<QComboBox*>(QStringLiteral("cbVelocidade"))->setCurrentText(QStringLiteral("19200"));
        d.accept();
        return int(QDialog::Accepted);
    });
    // Cleared so that the click's dialog is the only one counted.
    dialogos.vistos.clear();
    QTest::mouseClick(tela.B_ConfLeitor, Qt::LeftButton);
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, QStringLiteral("F_ConfiguraPorta"));
    EXPECT_TRUE(livreNoDialogo) << "the reader is closed while it is set up";
    // The accepted speed is written under ComPortLeitor/BaudRate in PORT.INI inside
    // PastaPortIni().
    EXPECT_EQ(QSettings(PastaPortIni() + QStringLiteral("PORT.INI"), QSettings::IniFormat)
                  .value(QStringLiteral("ComPortLeitor/BaudRate"))
                  .toInt(),
              19200);
    EXPECT_FALSE(PortaSerialExiste(leitor.slave())) << "opened again: the reader holds its port";
}

// The labels of a hook's pieces on the EU order 10021, typed by a keyboard
// reader: the window "Etiquetas Lidas" appears on top with its counters,
// takes the next labels in its own entry, refuses OK and its frame while
// labels are missing, and goes with Cancel.
class TelaResumoEtiquetas : public TelaPesagemTest {};
TEST_F(TelaResumoEtiquetas, TheWindowCollectsTheHooksLabelsUntilCancelled)
{
    TF_PesagemDesossaDetalhe& tela = abre(1, 10021);
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    // The reader-and-scale form and CheckBox2 are set only when not already on, because clicking
    // would toggle them off.
    if (!tela.rbFormaEntrada[feLeitorBalanca]->isChecked())
        formaEntrada(feLeitorBalanca);
    if (!tela.CheckBox2->isChecked())
        tela.CheckBox2->click();
    tela.cbGancheira->click();
    ASSERT_TRUE(tela.cbGancheira->isChecked());
    tela.SpinGancheira->setValue(3);
    const auto lidas = [&] {
        const TF_PesagemDesossaLeituraEtiqueta* r = tela.resumoEtiquetas();
        return r ? (r->lblGancheira->text() + QLatin1Char('/') + r->lblLidas->text() + QLatin1Char('/') +
                    r->lblRestantes->text())
                       .toStdString()
                 : std::string("<none>");
    };
    tela.Edit6->setFocus();
    QTest::keyClicks(tela.Edit6, QStringLiteral("R100000000000711"));
    QTest::keyClick(tela.Edit6, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.resumoEtiquetas() && tela.resumoEtiquetas()->isVisible(); }, Prazo))
        << textosVistos().join(QStringLiteral(" | ")).toStdString();
    TF_PesagemDesossaLeituraEtiqueta& resumo = *tela.resumoEtiquetas();
    EXPECT_EQ(resumo.windowTitle(), QStringLiteral("Etiquetas Lidas"));
    EXPECT_TRUE(resumo.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(resumo.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(resumo.isModal());
    // 3 pieces on the hook, 1 label read, 2 remaining.
    EXPECT_EQ(lidas(), "003/001/002");
    ASSERT_EQ(resumo.grdEtq->rowCount(), 1);
    EXPECT_EQ(resumo.grdEtq->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(resumo.grdEtq->item(0, 1)->text(), QStringLiteral("R100000000000711"));
    // The keyboard reader types into the window's own entry now.
    EXPECT_TRUE(resumo.cbCodBarManual->isChecked());
    EXPECT_FALSE(resumo.cbCodBarManual->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return resumo.edtCodBarManual->hasFocus(); }, Prazo));

    // Typed in lower case; the entry shows it in upper case.
    QTest::keyClicks(resumo.edtCodBarManual, QStringLiteral("r100000000000721"));
    EXPECT_EQ(resumo.edtCodBarManual->text(), QStringLiteral("R100000000000721")) << "codes in upper case";
    QTest::keyClick(resumo.edtCodBarManual, Qt::Key_Return);
    // The second label moves the counters to 3 pieces, 2 read, 1 remaining, and the entry is
    // emptied.
    EXPECT_EQ(lidas(), "003/002/001");
    EXPECT_TRUE(resumo.edtCodBarManual->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return resumo.edtCodBarManual->hasFocus(); }, Prazo)) << "ready for the next";

    // The hook's count raised on the screen shows at once.
    tela.SpinGancheira->setValue(4);
    EXPECT_EQ(lidas(), "004/002/002");
    tela.SpinGancheira->setValue(3);

    // A refused label stays in the entry to be corrected.
    QTest::keyClicks(resumo.edtCodBarManual, QStringLiteral("R100000000000721"));
    QTest::keyClick(resumo.edtCodBarManual, Qt::Key_Return);
    // Only the refusal is seen here, because the reads before it showed no message.
    EXPECT_EQ(textosVistos(), QStringList{QStringLiteral("Etiqueta já Lida!")});
    EXPECT_EQ(resumo.edtCodBarManual->text(), QStringLiteral("R100000000000721"));
    EXPECT_EQ(lidas(), "003/002/001");

    // Trying to leave while a label is missing shows two messages. The first entry of textosVistos
    // is the earlier "Etiqueta já Lida!", so mid(1) skips it.
    resumo.SpeedButton2->click();
    resumo.close();
    EXPECT_EQ(textosVistos().mid(1),
              (QStringList{QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\n"
                                          "Cancele a operação ou complete a leitura!"),
                           QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão "
                                          "\"Cancela\" para sair desse tela!")}));
    EXPECT_TRUE(resumo.isVisible()) << "the reading goes on";

    // SpeedButton1 cancels the reading. The window is destroyed, the session drops it, and the
    // hook checkbox can be used again.
    resumo.SpeedButton1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.resumoEtiquetas() == nullptr; }, Prazo));
    EXPECT_EQ(tela.sessao().resumo(), nullptr);
    EXPECT_TRUE(tela.cbGancheira->isEnabled());
}

} // namespace
} // namespace talvo::test
