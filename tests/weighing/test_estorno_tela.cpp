// The reversals from the weighing screen: F10 on the last box weighed in
// "Leitor" (line 2, order 20011), asked and answered through the screen's
// own question box; Alt+F10 with the terminal's serial reader on a
// pseudo-terminal (the reader simulator), which the dialog takes over from
// the screen while it is open.

#include "Portas.h"
#include "TelaPesagem.h"

#include "U_PesagemDesossaDetalheEstorno.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>

#include <QComboBox>

#include <QSettings>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class TelaEstorno : public TelaPesagemTest {
protected:
    // The window must be active before typing so the key clicks reach Edit6; vistos is cleared so
    // each test counts only the texts its reversal shows.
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
        // "cancelled:weighings" for box 19, with a NULL cancellation read as 0: "1:1" while
        // weighed, "0:0" once reversed.
        return valor("SELECT coalesce(cancelado, 0) || ':' || (SELECT count(*) FROM talvo_pec.pesagem_desossa p"
                     " WHERE p.id_lote_entrada = 19) FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19");
    }
};

TEST_F(TelaEstorno, F10AnsweredYesReversesTheBoxAndNoKeepsIt)
{
    TF_PesagemDesossaDetalhe& tela = pesaCaixa19();
    // The F10 button must exist on the screen before the keys are pressed.
    ASSERT_NE(tela.findChild<QToolButton*>(QStringLiteral("SpeedButton11")), nullptr);

    // The question box is answered No before F10, so the box stays weighed; the Yes that follows
    // is the second text seen.
    dialogos.respondeBotao(QMessageBox::No);
    QTest::keyClick(&tela, Qt::Key_F10);
    EXPECT_EQ(textosVistos(), QStringList{QStringLiteral("Deseja estornar a ultima pesagem?")});
    EXPECT_EQ(caixa19(), "1:1");

    dialogos.respondeBotao(QMessageBox::Yes);
    QTest::keyClick(&tela, Qt::Key_F10);
    EXPECT_EQ(textosVistos().size(), 2);
    EXPECT_EQ(caixa19(), "0:0") << "the weighing is gone and the box is in stock again";
}

// Without a serial reader the dialog takes typed codes only; Cancel reverses nothing.
class TelaEstornoManual : public TelaEstorno {};
TEST_F(TelaEstornoManual, ATypedBoxLabelShowsItsDetailsAndCancelKeepsTheWeighing)
{
    TF_PesagemDesossaDetalhe& tela = pesaCaixa19();
    std::string detalhes = "<no dialog>";
    // Runs when the reversal dialog opens; the cast relies on Alt+F10 opening
    // TF_PesagemDesossaDetalheEstorno. With no serial reader, manual entry is checked, the reader
    // option is disabled, SpeedButton3 is hidden and SpeedButton2 stays disabled until a label is
    // found.
    dialogos.responde([&](QDialog& d) {
        auto& dialogo = static_cast<TF_PesagemDesossaDetalheEstorno&>(d);
        dialogo.show();
        EXPECT_TRUE(dialogo.chkManual->isChecked());
        EXPECT_FALSE(dialogo.chkLeitor->isEnabled());
        EXPECT_FALSE(dialogo.SpeedButton3->isVisible());
        EXPECT_FALSE(dialogo.SpeedButton2->isEnabled());
        dialogo.edtEtiqueta->setFocus();
        QTest::keyClicks(dialogo.edtEtiqueta, QStringLiteral("00012019"));
        QTest::keyClick(dialogo.edtEtiqueta, Qt::Key_Return);
        // Serial number, quantity, gross weight and label joined by '/'; F4 then closes the dialog
        // without reversing, and its result goes back to the modal call.
        detalhes = (dialogo.lblNumeroSerie->text() + QLatin1Char('/') + dialogo.lblQuantidade->text() + QLatin1Char('/') +
                    dialogo.lblPesoBruto->text() + QLatin1Char('/') + dialogo.lblEtiqueta->text())
                       .toStdString();
        EXPECT_TRUE(dialogo.SpeedButton2->isEnabled());
        QTest::keyClick(&dialogo, Qt::Key_F4);
        return dialogo.result();
    });
    QTest::keyClick(&tela, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(detalhes, "00012019/0001/25.800/00012019");
    EXPECT_EQ(caixa19(), "1:1");
    EXPECT_EQ(textosVistos().size(), 1) << textosVistos().join(QStringLiteral(" | ")).toStdString();
}

// The reader simulator takes its codes from its standard input, one a line,
// and sends each to whichever program holds the port.
class TelaEstornoLeitor : public TelaEstorno {
protected:
    // Points balance parameter 1 at a serial reader on link_, with no start string and "\r\n" as
    // the end string, then starts the simulator on a pseudo-terminal at that path; the first
    // output it prints is taken as its ready signal.
    void SetUp() override
    {
        TelaEstorno::SetUp();
        link_ = pastaLeitor_.filePath(QStringLiteral("leitor0"));
        db().exec("UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '" + link_.toStdString() +
                  "', string_inicio_leitor = NULL, string_fim_leitor = E'\\r\\n' WHERE id_parametro_balanca = 1");
        // The simulator's stderr goes to the test output, so its diagnostics appear in the test
        // log.
        leitor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        leitor_.start(QString::fromLocal8Bit(TALVO_READER_SIM),
                      {QStringLiteral("--pty"), link_, QStringLiteral("--stop"), QStringLiteral("\\r\\n"),
                       QStringLiteral("--delay"), QStringLiteral("200")});
        ASSERT_TRUE(leitor_.waitForReadyRead(Prazo)) << "reader simulator did not start";
    }
    // Closing stdin first lets the simulator see the end of its input before it is terminated; the
    // base TearDown runs only after the process has finished or Prazo has passed.
    void TearDown() override
    {
        leitor_.closeWriteChannel();
        leitor_.terminate();
        leitor_.waitForFinished(Prazo);
        TelaEstorno::TearDown();
    }
    void le(const char* codigo)
    {
        // One code per line, since the simulator reads its standard input a line at a time.
        leitor_.write(QByteArray(codigo) + '\n');
        leitor_.waitForBytesWritten(Prazo);
    }
    // The screen with box 19 weighed through the serial reader.
    TF_PesagemDesossaDetalhe& pesaPeloLeitor()
    {
        TF_PesagemDesossaDetalhe& tela = abre(2, 20011);
        // The code is sent only after the screen's port is connected, because the simulator sends
        // to whichever program holds the port.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tela.dispositivos().ComPortLeitor.Connected(); }, Prazo));
        le("00012019");
        EXPECT_TRUE(QTest::qWaitFor([&] { return caixa19() == "1:1"; }, Prazo))
            << textosVistos().join(QStringLiteral(" | ")).toStdString();
        dialogos.vistos.clear();
        return tela;
    }
    // Alt+F10; the dialog reads the code through its own port and the operator presses OK.
    // What the ports were while the dialog was open: "screen:dialog".
    std::string estornaPeloDialogo(TF_PesagemDesossaDetalhe& tela, const char* codigo)
    {
        // Stays "<no dialog>" if the handler never runs; std::to_string of a bool gives "0" or
        // "1", so "0:1" means the screen had released its port and the dialog held one.
        std::string portas = "<no dialog>";
        dialogos.responde([&](QDialog& d) {
            auto& dialogo = static_cast<TF_PesagemDesossaDetalheEstorno&>(d);
            dialogo.show();
            portas = std::to_string(tela.dispositivos().ComPortLeitor.Connected()) + ":" +
                     std::to_string(dialogo.ComPort3.Connected());
            le(codigo);
            // Waits until the read code has filled the serial number, then checks the net weight
            // and presses F5 to confirm.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogo.lblNumeroSerie->text().isEmpty(); }, Prazo));
            EXPECT_EQ(dialogo.lblPesoLiquido->text(), QStringLiteral("24.900"));
            EXPECT_TRUE(dialogo.SpeedButton2->isEnabled());
            QTest::keyClick(&dialogo, Qt::Key_F5);
            return dialogo.result();
        });
        QTest::keyClick(&tela, Qt::Key_F10, Qt::AltModifier);
        return portas;
    }
    // Holds the pseudo-terminal link; the folder is removed along with the fixture.
    QTemporaryDir pastaLeitor_;
    QString link_;
    QProcess leitor_;
};

TEST_F(TelaEstornoLeitor, TheDialogReadsTheBoxOnItsOwnPortAndOkReversesIt)
{
    TF_PesagemDesossaDetalhe& tela = pesaPeloLeitor();
    ASSERT_NE(tela.findChild<QToolButton*>(QStringLiteral("btnEstornarEtiquetas")), nullptr);
    // "0:1": while the dialog was open the screen's port was disconnected and the dialog's was
    // connected.
    EXPECT_EQ(estornaPeloDialogo(tela, "00012019"), "0:1") << "the screen's port let the device go to the dialog's";
    EXPECT_EQ(caixa19(), "0:0");
    EXPECT_TRUE(tela.dispositivos().ComPortLeitor.Connected()) << "the screen's port is back";
    EXPECT_EQ(textosVistos().size(), 1) << textosVistos().join(QStringLiteral(" | ")).toStdString();
}

// F8 sets the dialog's own reader port up; its settings are kept in PORT.INI
// under the dialog's port once the dialog closes.
class TelaEstornoConfiguraLeitor : public TelaEstornoLeitor {};
TEST_F(TelaEstornoConfiguraLeitor, F8SetsTheDialogsPortUpAndItsSettingsAreKept)
{
    TF_PesagemDesossaDetalhe& tela = pesaPeloLeitor();
    bool configurou = false;
    // The handlers are given in the order the dialogs open: the reversal dialog first, then the
    // port dialog that F8 opens from inside it; BaudRate is checked once F8 returns.
    dialogos.responde([&](QDialog& d) {
        auto& dialogo = static_cast<TF_PesagemDesossaDetalheEstorno&>(d);
        dialogo.show();
        EXPECT_TRUE(dialogo.SpeedButton3->isVisible()) << "a serial reader can be set up";
        QTest::keyClick(&dialogo, Qt::Key_F8);
        EXPECT_EQ(dialogo.ComPort3.BaudRate, 19200);
        QTest::keyClick(&dialogo, Qt::Key_F4);
        return dialogo.result();
    });
    // The port dialog, opened from inside the reversal dialog.
    dialogos.responde([&](QDialog& d) {
        // The port dialog offers link_, the path set in SetUp; choosing 19200 and accepting
        // applies it to ComPort3.
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cbPorta"))->currentText(), link_);
        d.findChild<QComboBox*>(QStringLiteral("cbVelocidade"))->setCurrentText(QStringLiteral("19200"));
        d.accept();
        configurou = true;
        return int(QDialog::Accepted);
    });
    QTest::keyClick(&tela, Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(configurou);
    // The setting is read back from PORT.INI under the ComPort3 section after the reversal dialog
    // has closed.
    EXPECT_EQ(QSettings(PastaPortIni() + QStringLiteral("PORT.INI"), QSettings::IniFormat)
                  .value(QStringLiteral("ComPort3/BaudRate"))
                  .toInt(),
              19200);
    EXPECT_EQ(caixa19(), "1:1") << "Cancel reverses nothing";
    EXPECT_TRUE(tela.dispositivos().ComPortLeitor.Connected()) << "the screen's port is back";
}

class TelaEstornoLeitorFalha : public TelaEstornoLeitor {};
TEST_F(TelaEstornoLeitorFalha, AFailedReversalKeepsTheWeighingAndTheScreensPortComesBack)
{
    TF_PesagemDesossaDetalhe& tela = pesaPeloLeitor();
    // A trigger that raises before each deletion from pesagem_desossa makes the reversal fail at
    // the database.
    db().exec("CREATE FUNCTION public.recusa_estorno() RETURNS trigger LANGUAGE plpgsql AS $$"
              " BEGIN RAISE EXCEPTION 'estorno recusado'; END $$");
    db().exec("CREATE TRIGGER recusa BEFORE DELETE ON talvo_pec.pesagem_desossa FOR EACH ROW"
              " EXECUTE FUNCTION public.recusa_estorno()");
    // The ports switch as in a successful reversal; after the failure the box keeps its weighing
    // and its cancellation, the error text is shown, and the screen gets its port back.
    EXPECT_EQ(estornaPeloDialogo(tela, "00012019"), "0:1");
    EXPECT_EQ(caixa19(), "1:1") << "nothing of the reversal is kept";
    EXPECT_TRUE(textosVistos().join(QStringLiteral(" | ")).contains(QStringLiteral("estorno recusado")))
        << textosVistos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(tela.dispositivos().ComPortLeitor.Connected()) << "the screen's port is back";
}

} // namespace
} // namespace talvo::test
