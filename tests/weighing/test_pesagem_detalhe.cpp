// The weighing screen over the demo plant with the scale simulator behind
// the terminal's scales: how it opens, its entry forms, the scale list, the
// keys, the live weight and the tares.

#include "NumEdit.h"
#include "QtPrint.h"
#include "TelaPesagem.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <optional>

namespace talvo::test {
namespace {

// Exercises the weighing screen on the demo plant through TelaPesagemTest: how it opens and which
// entry form it picks, the scale list, a closed entry, the keys, the widths of its edits, refused
// configurations, the live weight and its tares, the GRF packages and screenshots of each form.
// Most tests open the screen with abre(), switch forms with formaEntrada() and read what dialogs
// showed through dialogos and textosVistos, clearing dialogos.vistos where only later dialogs
// should count. PesagemAquisicao scripts the network scale with balancaPorPedido so that each
// quadro() call delivers one scripted frame and the effect of that frame can be checked. The net
// weight's colour is compared against the three named colours here by name.
const QColor Verde(QStringLiteral("lime"));
const QColor Amarelo(QStringLiteral("yellow"));
const QColor Vermelho(QStringLiteral("red"));

// Polishing first applies the style and stylesheet, so the palette read reflects the colour
// actually shown.
QColor corTexto(QLabel* rotulo)
{
    rotulo->ensurePolished();
    return rotulo->palette().color(QPalette::WindowText);
}

// Comparing by name gives a readable #rrggbb in failure output, and ignores alpha.
std::string nomeCor(const QColor& c)
{
    return c.name().toStdString();
}

// ---------------------------------------------------------------- opening

class PesagemAbertura : public TelaPesagemTest {};
// With no arguments abre() opens on order 10011. The screen starts in the scale form with the
// network scale client connecting, the session closed, and its default tare shown as -3.300.
TEST_F(PesagemAbertura, OpensOnTheChosenOrderWithTheNetworkScaleConnected)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    EXPECT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), 10011);
    EXPECT_EQ(tela.txtOrdemProducao->text(), QStringLiteral("1001"));
    EXPECT_EQ(tela.sessao().forma(), feBalanca);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tela.dispositivos().ssClientBalanca.Active(); }, Prazo));
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
    EXPECT_TRUE(tela.SpeedButton10->isEnabled());
    EXPECT_FALSE(tela.sessao().aquisicao().Pesando());
    EXPECT_FALSE(tela.B_Confirma->isEnabled());
    EXPECT_EQ(tela.Label19->text(), QStringLiteral("-3.300"));
    // Any dialog shown while opening is a failure, reported with its form, title and text.
    for (const auto& v : dialogos.vistos)
        ADD_FAILURE() << v.objeto.toStdString() << ": " << v.titulo.toStdString() << " / " << v.texto.toStdString();
}

// The line's default form and the order's slaughter date choose the form the screen opens in.
class PesagemFormaInicial : public TelaPesagemTest {};
TEST_F(PesagemFormaInicial, DefaultFormOfTheLineAndSlaughterDate)
{
    struct Caso {
        const char* padrao;
        qint64 ordem;  // 10021 has a slaughter date, 10011 none
        int forma;
    };
    // The slaughter date matters only for 'M': 'M' on 10021 opens in the reader form, while 'M' on
    // 10011 opens in manual. 'A' opens reader-and-scale on both orders.
    for (const Caso& c : {
             Caso{"B", 10021, feLeitor},
             Caso{"M", 10021, feLeitor},
             Caso{"A", 10021, feLeitorBalanca},
             Caso{"L", 10011, feLeitor},
             Caso{"A", 10011, feLeitorBalanca},
             Caso{"M", 10011, feManual},
         }) {
        SCOPED_TRACE(std::string(c.padrao) + " order " + std::to_string(c.ordem));
        db().exec(std::string("UPDATE talvo_pcp.linha_producao SET forma_entrada_padrao = '") + c.padrao +
                  "' WHERE id_linha_producao = 1");
        TF_PesagemDesossaDetalhe& tela = abre(1, c.ordem);
        EXPECT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), c.ordem);
        EXPECT_EQ(tela.grupoFormaEntrada->checkedId(), c.forma);
        // The weight panel and the scale combo are visible only in the two forms that read a
        // scale.
        EXPECT_EQ(tela.pnlPeso->isVisible(), c.forma == feBalanca || c.forma == feLeitorBalanca);
        EXPECT_EQ(tela.cmbBalanca->isVisible(), c.forma == feBalanca || c.forma == feLeitorBalanca);
        EXPECT_EQ(textosVistos(), QStringList());
        // Dialogs accumulate across abre() calls, so each case starts clean.
        dialogos.vistos.clear();
    }
}

// Manual entry needs both of the employee's manual permissions.
class PesagemSemManual : public TelaPesagemTest {};
// Each permission is removed in turn for OPERADOR alone. With either one missing, the stored
// default 'M' opens in the scale form and the manual button stays disabled.
TEST_F(PesagemSemManual, ManualNeverEnabledAndStoredManualFallsBackToScale)
{
    db().exec("UPDATE talvo_pcp.linha_producao SET forma_entrada_padrao = 'M' WHERE id_linha_producao = 1");
    for (const char* permissao : {"permite_pesagem_desossa_manual", "pesagem_desossa_manual"}) {
        SCOPED_TRACE(permissao);
        // Both permissions are restored first, so each iteration removes exactly one of them.
        db().exec("UPDATE talvo_rh.funcionario SET permite_pesagem_desossa_manual = 1, pesagem_desossa_manual = 1");
        db().exec(std::string("UPDATE talvo_rh.funcionario SET ") + permissao + " = 0 WHERE username = 'OPERADOR'");
        TF_PesagemDesossaDetalhe& tela = abre();
        EXPECT_EQ(tela.sessao().forma(), feBalanca);
        EXPECT_FALSE(tela.rbFormaEntrada[feManual]->isEnabled());
        // Going through the other forms never gives it back.
        for (int forma : {feLeitor, feLeitorBalanca, feBalanca}) {
            formaEntrada(forma);
            EXPECT_EQ(tela.sessao().forma(), forma);
            EXPECT_FALSE(tela.rbFormaEntrada[feManual]->isEnabled()) << "after form " << forma;
        }
        EXPECT_EQ(textosVistos(), QStringList());
    }
}

class PesagemListaBalancas : public TelaPesagemTest {};
// Two items: item 1, the default, comes first and the combo is enabled. Deleting item 2 leaves one
// item and a disabled combo.
TEST_F(PesagemListaBalancas, OneScaleDisablesTheScaleComboTwoEnableIt)
{
    TF_PesagemDesossaDetalhe& duas = abre();
    EXPECT_EQ(duas.cmbBalanca->count(), 2);
    EXPECT_EQ(duas.cmbBalanca->currentData().toInt(), 1) << "the default item first";
    EXPECT_TRUE(duas.cmbBalanca->isEnabled());

    db().exec("DELETE FROM talvo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 2");
    TF_PesagemDesossaDetalhe& uma = abre();
    EXPECT_EQ(uma.cmbBalanca->count(), 1);
    EXPECT_FALSE(uma.cmbBalanca->isEnabled());
    // Still disabled after a change of form brings the combo back.
    formaEntrada(feLeitor);
    formaEntrada(feLeitorBalanca);
    EXPECT_TRUE(uma.cmbBalanca->isVisible());
    EXPECT_FALSE(uma.cmbBalanca->isEnabled());
}

// ---------------------------------------------------------------- a closed production entry

class PesagemEntradaEncerrada : public TelaPesagemTest {};
// Situation 'A' on order 10011 makes opening refuse once with this exact text, including its
// trailing space. Only B_Sair stays usable.
TEST_F(PesagemEntradaEncerrada, ClosedRawMaterialLotLeavesOnlyExitAndIgnoresKeys)
{
    const QString aviso = QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! ");
    db().exec("UPDATE talvo_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 10011");
    TF_PesagemDesossaDetalhe& tela = abre();
    // Confirms that the order list read the changed situation, so the refusal comes from it.
    ASSERT_EQ(lista_->ordem(QStringLiteral("SITUACAO")).toString(), QStringLiteral("A"));
    EXPECT_EQ(textosVistos().count(aviso), 1) << textosVistos().join(" | ").toStdString();
    EXPECT_TRUE(tela.B_Sair->isEnabled());
    // Also what the opening enables after the refusal (the last weighing's
    // reversal, the return of raw material, the look-ups, the tares).
    for (QAbstractButton* b : tela.findChildren<QAbstractButton*>()) {
        if (b == tela.B_Sair || !b->isVisibleTo(&tela))
            continue;
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    for (QComboBox* c : tela.findChildren<QComboBox*>())
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Visible edits must be read-only or disabled.
    for (QLineEdit* e : tela.findChildren<QLineEdit*>()) {
        // A combo's or a spin box's own edit follows its control.
        if (!e->isVisibleTo(&tela) || qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        EXPECT_TRUE(e->isReadOnly() || !e->isEnabled()) << e->objectName().toStdString();
    }

    // The keys do nothing: not the ones that act on their own, not F1.
    dialogos.vistos.clear();
    // F12 must leave CheckBox2 unchanged, and F1 must not open the session.
    const bool manual = tela.CheckBox2->isChecked();
    QTest::keyClick(tela.Edit3, Qt::Key_F12);
    EXPECT_EQ(tela.CheckBox2->isChecked(), manual);
    QTest::keyClick(tela.Edit3, Qt::Key_F1);
    EXPECT_FALSE(tela.sessao().aquisicao().Pesando());
    EXPECT_EQ(textosVistos(), QStringList());

    // With production control the closed lot is no reason to refuse; the keys still do nothing.
    db().exec("UPDATE talvo_pcp.parametros SET utiliza_controle_producao = 1");
    dialogos.vistos.clear();
    TF_PesagemDesossaDetalhe& controlada = abre();
    EXPECT_EQ(textosVistos(), QStringList());
    EXPECT_TRUE(controlada.btnF10->isEnabled());
    QTest::keyClick(controlada.Edit3, Qt::Key_F1);
    EXPECT_FALSE(controlada.sessao().aquisicao().Pesando());
    controlada.SpeedButton10->click();
    EXPECT_TRUE(controlada.sessao().aquisicao().Pesando());
}

// ---------------------------------------------------------------- keys and entry forms

class PesagemTeclas : public TelaPesagemTest {};
// F1 alternates the caption between "F1-&Abrir" and "F1-E&ncerrar", the session's Pesando state
// and b_Liga.
TEST_F(PesagemTeclas, F1OpensAndClosesTheSession)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    QTest::keyClick(tela.Edit3, Qt::Key_F1);
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-E&ncerrar"));
    EXPECT_TRUE(tela.sessao().aquisicao().Pesando());
    EXPECT_TRUE(tela.b_Liga->isChecked());
    QTest::keyClick(tela.Edit3, Qt::Key_F1);
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
    EXPECT_FALSE(tela.sessao().aquisicao().Pesando());
    EXPECT_FALSE(tela.b_Liga->isChecked());
    // F2 switches off without closing: the caption says open, the session stays.
    tela.SpeedButton10->click();
    QTest::keyClick(tela.Edit3, Qt::Key_F2);
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
    EXPECT_FALSE(tela.b_Liga->isChecked());
    EXPECT_TRUE(tela.sessao().aquisicao().Pesando());
    EXPECT_EQ(textosVistos(), QStringList());
}

// Checks Shift+Ctrl+E in each form, starting with the scale form, where it shows no dialog.
TEST_F(PesagemTeclas, ShiftCtrlEAsksForABarcodeOnlyInTheReaderForms)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    QSignalSpy codigos(&tela.dispositivos(), &TDispositivosBalanca::leituraLeitor);
    const auto shiftCtrlE = [&] { QTest::keyClick(tela.Edit3, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier); };

    shiftCtrlE();
    EXPECT_TRUE(dialogos.vistos.empty()) << textosVistos().join(" | ").toStdString();

    struct Caso {
        int forma;
        std::optional<QString> digitado;  // none: the operator cancels
        bool chega;
    };
    // Cases: a code typed in either reader form arrives. Only spaces and a cancelled box both send
    // nothing.
    for (const Caso& c : {Caso{feLeitor, QStringLiteral("78912345"), true},
                          Caso{feLeitorBalanca, QStringLiteral("4455"), true},
                          Caso{feLeitor, QStringLiteral("   "), false}, Caso{feLeitor, std::nullopt, false}}) {
        SCOPED_TRACE(c.forma);
        formaEntrada(c.forma);
        ASSERT_EQ(tela.sessao().forma(), c.forma);
        dialogos.vistos.clear();
        codigos.clear();
        QString rotulo;
        // The responder keeps the label shown. It cancels when the case has no text, and otherwise
        // fills the text and accepts.
        dialogos.responde([&](QDialog& d) {
            auto& caixa = static_cast<QInputDialog&>(d);
            rotulo = caixa.labelText();
            if (!c.digitado)
                return int(QDialog::Rejected);
            caixa.setTextValue(*c.digitado);
            return int(QDialog::Accepted);
        });
        shiftCtrlE();
        // A code typed is read as a reader's: this unknown box is refused with a message.
        ASSERT_EQ(dialogos.vistos.size(), c.chega ? 2u : 1u);
        if (c.chega) {
            EXPECT_EQ(dialogos.vistos[1].texto, QStringLiteral("Etiqueta não localizada no estoque!"));
        }
        EXPECT_EQ(dialogos.vistos[0].objeto, QStringLiteral("InputBox"));
        EXPECT_EQ(dialogos.vistos[0].titulo, QStringLiteral("Entrada da Desossa - Código de Barras"));
        EXPECT_EQ(rotulo, QStringLiteral("Código de Barras:"));
        // leituraLeitor is emitted once, with the text exactly as typed in its first argument.
        ASSERT_EQ(codigos.size(), c.chega ? 1 : 0);
        if (c.chega) {
            EXPECT_EQ(codigos[0][0].toString(), *c.digitado);
        }
    }

    // Back on the scale the keys ask nothing again.
    formaEntrada(feBalanca);
    dialogos.vistos.clear();
    shiftCtrlE();
    EXPECT_TRUE(dialogos.vistos.empty());
}

// Manual: the weight is typed in Edit2 and confirmed directly, with no weight panel, scale combo
// or F1.
TEST_F(PesagemTeclas, ManualFormTypesTheWeightAndScaleFormsReadIt)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    formaEntrada(feManual);
    EXPECT_EQ(tela.sessao().forma(), feManual);
    EXPECT_FALSE(tela.pnlPeso->isVisible());
    EXPECT_FALSE(tela.Edit2->isReadOnly());
    EXPECT_TRUE(tela.B_Confirma->isEnabled());
    EXPECT_FALSE(tela.SpeedButton10->isEnabled());
    EXPECT_TRUE(tela.pnlQtdManual->isVisible());
    EXPECT_FALSE(tela.sessao().aquisicao().Pesando());
    EXPECT_FALSE(tela.cmbBalanca->isVisible());

    // Both scale forms make the weight read-only and keep confirmation off until a weight is
    // taken, with the session closed.
    for (int forma : {feBalanca, feLeitorBalanca}) {
        SCOPED_TRACE(forma);
        formaEntrada(forma);
        EXPECT_TRUE(tela.pnlPeso->isVisible());
        EXPECT_TRUE(tela.Edit2->isReadOnly());
        EXPECT_FALSE(tela.B_Confirma->isEnabled());
        EXPECT_FALSE(tela.pnlQtdManual->isVisible());
        EXPECT_FALSE(tela.sessao().aquisicao().Pesando());
        EXPECT_FALSE(tela.b_Liga->isChecked());
        // Reader and scale opens its session when the piece's labels are read, not by F1.
        EXPECT_EQ(tela.SpeedButton10->isEnabled(), forma == feBalanca);
        if (forma == feBalanca) {
            EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
        }
        EXPECT_TRUE(tela.cmbBalanca->isVisible());
    }
    EXPECT_EQ(textosVistos(), QStringList());
}

// "F7-Pe&so" shows the letter of "&Sair": Alt+S still leaves the screen.
TEST_F(PesagemTeclas, AltSLeavesTheScreenThoughF7ShowsTheSameLetter)
{
    // The Alt shortcut reaches the screen only when it is the active window.
    TF_PesagemDesossaDetalhe& tela = abre();
    QApplication::setActiveWindow(&tela);
    tela.Edit3->setFocus();
    QTest::keyClick(tela.Edit3, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(textosVistos(), QStringList());
}

// Every edit of a code or a weight shows its longest value whole, at its own
// font, in every entry form at the usual window size.
class PesagemLarguras : public TelaPesagemTest {};
TEST_F(PesagemLarguras, CodeAndWeightEditsShowTheirLongestValuesInEveryForm)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    tela.showNormal();
    // Measured at 1280×800, the usual window size.
    tela.resize(1280, 800);
    // Room for text inside the frame, less the edit's own margin either side.
    const auto areaTexto = [](QLineEdit* e) {
        QStyleOptionFrame opcao;
        opcao.initFrom(e);
        opcao.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e);
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e).marginsRemoved(e->textMargins());
        return r.width() - 2 * 2;
    };
    // The longest value each edit must show whole, for example "-9999.999" in the weight edit.
    const std::pair<QLineEdit*, QString> maisLongos[] = {
        {tela.Edit3, "12345678"},        {tela.Edit4, "12345678"},     {tela.edtNumero, "9999"},
        {tela.Edit2, "-9999.999"},       {tela.nEdtQtdManual, "9999.999"}, {tela.NumEdit1, "-999.9"},
        {tela.edtTaraGancheira, "-999.9"},
    };
    for (const int forma : {feBalanca, feManual, feLeitor, feLeitorBalanca}) {
        formaEntrada(forma);
        // Processes pending layout requests so that the form change has resized the edits before
        // they are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Only edits visible in the current form are measured.
        for (const auto& [edit, texto] : maisLongos)
            if (edit->isVisible()) {
                EXPECT_GE(areaTexto(edit), edit->fontMetrics().horizontalAdvance(texto))
                    << edit->objectName().toStdString() << " in form " << forma;
            }
    }
}

// A form the terminal is not configured for is refused and the screen stays on the form it was on.
class PesagemConfiguracao : public TelaPesagemTest {};
TEST_F(PesagemConfiguracao, UnconfiguredPortsStopTheSwitch)
{
    // Every refusal message starts with the terminal's name.
    const QString terminal = QStringLiteral("Terminal: ") + TerminalPesagem + QStringLiteral(". ");
    struct Caso {
        const char* porque;
        int de;
        int para;
        std::string muda;
        std::string desfaz;
        QString mensagem;
    };
    // Each case breaks one setting with muda and restores it with desfaz. The switch is tried
    // between the two.
    const Caso casos[] = {
        {"serial scale without port", feLeitor, feBalanca,
         "UPDATE talvo_pcp.parametro_balanca_item SET comunicacao = 'S', porta = NULL"
         " WHERE id_parametro_balanca_item = 1",
         "UPDATE talvo_pcp.parametro_balanca_item SET comunicacao = 'I', porta = 'TCP1'"
         " WHERE id_parametro_balanca_item = 1",
         terminal + QStringLiteral("É necessário configurar a porta da Balança em Parâmetros de Produção!!")},
        {"network scale without address", feLeitor, feLeitorBalanca,
         "UPDATE talvo_pcp.parametro_balanca_item SET ip = NULL WHERE id_parametro_balanca_item = 1;"
         "UPDATE talvo_pcp.parametro_balanca SET ip = NULL WHERE id_parametro_balanca = 1",
         "UPDATE talvo_pcp.parametro_balanca_item SET ip = '127.0.0.1' WHERE id_parametro_balanca_item = 1;"
         "UPDATE talvo_pcp.parametro_balanca SET ip = '127.0.0.1' WHERE id_parametro_balanca = 1",
         terminal + QStringLiteral("É necessário configurar o IP da Balança em Parâmetros de Produção!!")},
        {"serial reader without port", feBalanca, feLeitorBalanca,
         "UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = NULL WHERE id_parametro_balanca = 1",
         "UPDATE talvo_pcp.parametro_balanca SET tipo_leitor = 'L' WHERE id_parametro_balanca = 1",
         terminal + QStringLiteral("É necessário configurar a porta do Leitor em Parâmetros de Produção!!")},
    };
    TF_PesagemDesossaDetalhe& tela = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        formaEntrada(c.de);
        ASSERT_EQ(tela.sessao().forma(), c.de);
        // The panels' visibility is recorded to show the refused switch leaves the screen as it
        // was.
        const bool peso = tela.pnlPeso->isVisible();
        const bool etiqueta = tela.pnlEtiqueta->isVisible();
        dialogos.vistos.clear();
        db().exec(c.muda);
        formaEntrada(c.para);
        EXPECT_EQ(tela.sessao().forma(), c.de);
        ASSERT_FALSE(dialogos.vistos.empty());
        // The refusal is the last dialog, titled "Erro".
        EXPECT_EQ(dialogos.vistos.back().titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos.vistos.back().texto, c.mensagem);
        EXPECT_EQ(tela.pnlPeso->isVisible(), peso);
        EXPECT_EQ(tela.pnlEtiqueta->isVisible(), etiqueta);
        // With the setting restored, the same switch succeeds and the message is not shown again.
        db().exec(c.desfaz);
        // Configured again, the same switch goes through.
        dialogos.vistos.clear();
        formaEntrada(c.para);
        EXPECT_EQ(tela.sessao().forma(), c.para);
        EXPECT_FALSE(textosVistos().contains(c.mensagem));
    }
}

// ---------------------------------------------------------------- live weight

// Every frame the screen reads is one step of the scale's script.
class PesagemAquisicao : public TelaPesagemTest {
protected:
    // limiteMinimo: the company's minimum, a percentage of the product's gross weight.
    TF_PesagemDesossaDetalhe& abreComTara(const QString& roteiro, bool automatica, double tara = 2.5, int limiteMinimo = 0)
    {
        // Each call sets the minimum limit as a percentage and the maximum to 100. Code 1001 is
        // typed without editingFinished, and the method waits for the network client. It sets
        // automatic weighing and the tare, then opens with F1. For example, a tare of 2.5 shows as
        // "-2.500".
        balancaPorPedido(roteiro);
        // Confirmations record the order's product; any weight is within its limits.
        db().exec("UPDATE talvo_pcp.parametros SET limite_peso_minimo = " + std::to_string(limiteMinimo) +
                  ", limite_peso_maximo = 100");
        TF_PesagemDesossaDetalhe& tela = abre();
        tela.Edit3->setText(QStringLiteral("1001"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tela.dispositivos().ssClientBalanca.Active(); }, Prazo));
        tela.CheckBox1->setChecked(automatica);
        tela.NumEdit1->setValue(tara);
        emit tela.NumEdit1->editingFinished();
        EXPECT_EQ(tela.Label19->text(), QStringLiteral("-") + QString::number(tara, 'f', 3));
        QTest::keyClick(tela.Edit3, Qt::Key_F1);
        EXPECT_TRUE(tela.sessao().aquisicao().Pesando());
        return tela;
    }
};

// Script, gross with tare 2.5: 25 stable (22.5 net), 30 twice, 3.6 moving (1.1), 30, 3.5 moving
// (1.0), 30. Net 1.0 counts as a return to zero and 1.1 does not.
TEST_F(PesagemAquisicao, StableWeightIsTakenOncePerReturnToZero)
{
    TF_PesagemDesossaDetalhe& tela = abreComTara(QStringLiteral("25,30x2,3.6~,30,3.5~,30"), false);
    struct Passo {
        const char* quadro;
        QString liquido;
        QColor cor;
        bool toma;        // the weight is taken: confirm enabled
        double pesoEdit;  // the weight edit afterwards
    };
    const Passo passos[] = {
        {"25 stable, armed by the form change", QStringLiteral("22.500"), Verde, true, 22.5},
        {"30 stable after the confirmation", QStringLiteral("27.500"), Verde, false, 22.5},
        {"30 stable again", QStringLiteral("27.500"), Verde, false, 22.5},
        {"moving, net 1.1", QStringLiteral("1.100"), Amarelo, false, 22.5},
        {"30 stable: 1.1 kg net is no return to zero", QStringLiteral("27.500"), Verde, false, 22.5},
        {"moving, net 1.0", QStringLiteral("1.000"), Amarelo, false, 22.5},
        {"30 stable after the return to zero", QStringLiteral("27.500"), Verde, true, 27.5},
    };
    // Each step reads one frame, then checks the net text, its colour, whether confirmation is
    // enabled and the weight edit. It confirms when the weight was taken.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.quadro);
        ASSERT_TRUE(quadro());
        EXPECT_EQ(tela.Label22->text(), p.liquido);
        EXPECT_EQ(nomeCor(corTexto(tela.Label22)), nomeCor(p.cor));
        EXPECT_EQ(tela.B_Confirma->isEnabled(), p.toma);
        EXPECT_DOUBLE_EQ(tela.Edit2->value(), p.pesoEdit);
        if (p.toma)
            tela.B_Confirma->click();
    }
    EXPECT_EQ(textosVistos(), QStringList());
}

// The script has 32 frames: 0 for frames 0–2, moving 25 for 3–5, stable 25 for 6–15, 0 for 16–18,
// moving 25 for 19–21 and stable 25 for 22–31.
TEST_F(PesagemAquisicao, AutomaticWeighingConfirmsOncePerReturnToZero)
{
    const QString roteiro = QStringLiteral("0x3,25~x3,25x10,0x3,25~x3,25x10");
    TF_PesagemDesossaDetalhe& tela = abreComTara(roteiro, true);
    ASSERT_TRUE(tela.CheckBox1->isChecked());
    // Each weighing recorded shows "Peso Confirmado!".
    QSignalSpy cliques(&tela.sessao(), &TSessaoPesagem::pesoConfirmado);
    std::vector<int> quadrosConfirmados;
    for (int i = 0; i < 32; ++i) {
        const auto antes = cliques.size();
        ASSERT_TRUE(quadro()) << "frame " << i;
        if (cliques.size() != antes)
            quadrosConfirmados.push_back(i);
        // No frame confirms more than once.
        EXPECT_LE(cliques.size() - antes, 1) << "frame " << i;
    }
    // The first stable 25 of each piece, and nothing while it stays on the scale.
    EXPECT_EQ(quadrosConfirmados, (std::vector<int>{6, 22}));
    // 25 − 2.5 tare = 22.5 net.
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 22.5);
}

TEST_F(PesagemAquisicao, NewWeighingCheckRefusesTheWeightOfTheSelectedRow)
{
    // ValidaProximaPesagem arms a check that refuses a weight equal to the selected row's weight.
    // The check is disarmed after one frame either way.
    TF_PesagemDesossaDetalhe& tela = abreComTara(QStringLiteral("30,0,30,0,30"), false);

    tela.sessao().ValidaProximaPesagem();
    ASSERT_TRUE(quadro());  // 30: not the selected row's weight
    EXPECT_TRUE(tela.B_Confirma->isEnabled());
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 27.5);
    EXPECT_FALSE(tela.sessao().aquisicao().ValidandoNovaPesagem());
    tela.B_Confirma->click();
    // After confirming, the new 27.5 row is the selected one, so the next armed check compares
    // against it.
    ASSERT_DOUBLE_EQ(tela.cxGrid1->valor(QStringLiteral("PESO")).toDouble(), 27.5) << "the recorded row is selected";
    ASSERT_TRUE(quadro());  // 0

    tela.sessao().ValidaProximaPesagem();
    ASSERT_TRUE(quadro());  // the selected row's weight again
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("27.500"));
    EXPECT_FALSE(tela.B_Confirma->isEnabled());
    EXPECT_FALSE(tela.sessao().aquisicao().ValidandoNovaPesagem());

    ASSERT_TRUE(quadro());  // 0
    // The same 30 gross is taken once the check is no longer armed.
    ASSERT_TRUE(quadro());  // the same weight, unchecked this time
    EXPECT_TRUE(tela.B_Confirma->isEnabled());
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 27.5);
}

// The typed 2.5 tare survives going to the reader form and back. Automatic weighing is turned off
// again because the scale form turns it on.
TEST_F(PesagemAquisicao, TheTrolleyTareStillNetsTheWeightAfterAChangeOfForm)
{
    TF_PesagemDesossaDetalhe& tela = abreComTara(QStringLiteral("25"), false);
    formaEntrada(feLeitor);
    formaEntrada(feBalanca);
    tela.CheckBox1->setChecked(false);  // a scale form turns automatic weighing back on
    EXPECT_EQ(tela.Label19->text(), QStringLiteral("-2.500"));
    tela.SpeedButton10->click();
    ASSERT_TRUE(quadro());
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("22.500"));
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 22.5);
}

// The minimum is 50% of the product's gross weight: 80 gives 40, 50 gives 25, 40 gives 20. A
// moving gross of 25 is red only below the minimum, so red for 80, and yellow for 50 (25 is not
// below 25) and for 40.
TEST_F(PesagemAquisicao, MovingGrossBelowTheProductMinimumIsRed)
{
    // Half of the product's gross weight: 40, 25 and 20 kg.
    TF_PesagemDesossaDetalhe& tela = abreComTara(QStringLiteral("25~"), false, 2.5, 50);
    for (auto [bruto, cor] : {std::pair{80, Vermelho}, std::pair{50, Amarelo}, std::pair{40, Amarelo}}) {
        SCOPED_TRACE(bruto);
        // The product's own trolley tare would replace the 2.5 kg typed.
        db().exec("UPDATE talvo_ven.produto SET tara_carretilha = 0, peso_bruto = " + std::to_string(bruto) +
                  " WHERE codigo_produto = '1001'");
        // Re-emitting editingFinished reloads the product, so the new gross and minimum apply.
        emit tela.Edit3->editingFinished();
        ASSERT_DOUBLE_EQ(tela.sessao().aquisicao().PesoMinimoBalanca(), bruto / 2.0);
        ASSERT_TRUE(quadro());
        EXPECT_EQ(tela.Label8->text(), QStringLiteral("25.000"));
        EXPECT_EQ(tela.Label22->text(), QStringLiteral("22.500"));
        EXPECT_EQ(nomeCor(corTexto(tela.Label22)), nomeCor(cor));
    }
}

// A negative trolley tare shows the large message form, sets v_erro and keeps the previous 2.5.
// The next frame of 25 still nets 22.5.
TEST_F(PesagemAquisicao, NegativeTrolleyTareIsRefused)
{
    TF_PesagemDesossaDetalhe& tela = abreComTara(QStringLiteral("25"), false);
    QString texto;
    dialogos.responde([&](QDialog& d) {
        if (auto* l = d.findChild<QLabel*>(QStringLiteral("Panel1")))
            texto = l->text();
        return int(QDialog::Accepted);
    });
    tela.NumEdit1->setValue(-1);
    emit tela.NumEdit1->editingFinished();
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, QStringLiteral("F_Mensagem")) << "the large message form";
    EXPECT_EQ(texto, QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"));
    EXPECT_TRUE(tela.sessao().marcas().v_erro);
    EXPECT_EQ(tela.Label19->text(), QStringLiteral("-2.500")) << "the refused tare is not used";
    ASSERT_TRUE(quadro());
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("22.500"));
}

// The industrial container replaces the trolley and hook tares.
class PesagemRecipiente : public TelaPesagemTest {};
// Tare = container 4.2 + 3 rods × 0.5 = 1.5, giving 5.7. The trolley and hook tares are zero. A
// gross of 30 nets 24.3.
TEST_F(PesagemRecipiente, ContainerAndRodsMakeTheTare)
{
    db().exec("INSERT INTO talvo_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) "
              "VALUES (90, 'ZZ90', 'Gaiola de teste', 4.2)");
    db().exec("UPDATE talvo_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.5"
              " WHERE codigo_produto = '1001'");
    balancaPorPedido(QStringLiteral("30"));
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.dispositivos().ssClientBalanca.Active(); }, Prazo));
    tela.CheckBox1->setChecked(false);
    EXPECT_FALSE(tela.pnlRecipiente->isVisible()) << "no product yet";

    // The product's exit shows its container and opens the weighing (F1).
    tela.Edit3->setText(QStringLiteral("1001"));
    emit tela.Edit3->editingFinished();
    ASSERT_TRUE(tela.pnlRecipiente->isVisible());
    EXPECT_FALSE(tela.pnlGancheira->isVisible());
    const int i = tela.cmbRecipiente->findData(QStringLiteral("90"));
    ASSERT_GE(i, 0);
    tela.cmbRecipiente->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as an operator's
    // choice would emit it.
    emit tela.cmbRecipiente->activated(i);
    tela.edtVaras->setValue(3);
    emit tela.edtVaras->editingFinished();

    EXPECT_EQ(tela.lblPesoRecipiente->text(), QStringLiteral("4.200"));
    EXPECT_EQ(tela.lblTotalVaras->text(), QStringLiteral("1.500"));
    EXPECT_EQ(tela.lblTaraRecipiente->text(), QStringLiteral("5.700"));
    EXPECT_EQ(tela.Label19->text(), QStringLiteral("-5.700"));
    EXPECT_DOUBLE_EQ(tela.sessao().taras().vTaraTotalRecipiente, 5.7);
    EXPECT_DOUBLE_EQ(tela.NumEdit1->value(), 0);
    EXPECT_DOUBLE_EQ(tela.edtTaraGancheira->value(), 0);

    ASSERT_TRUE(tela.sessao().aquisicao().Pesando());
    ASSERT_TRUE(quadro());
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("24.300"));
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 24.3);

    // The reader form weighs no container.
    formaEntrada(feLeitor);
    EXPECT_FALSE(tela.pnlRecipiente->isVisible());
    EXPECT_TRUE(tela.pnlGancheira->isVisibleTo(&tela));
    EXPECT_DOUBLE_EQ(tela.sessao().taras().vTaraTotalRecipiente, 0);
    EXPECT_EQ(textosVistos(), QStringList());
}

// The serial Toledo scale, on a pseudo-terminal, read by the fixed reader with the station's layout.
class PesagemSerial : public TelaPesagemTest {};
TEST_F(PesagemSerial, ToledoOnAPseudoTerminalIsWeighedAfterTwoEqualStableFrames)
{
    // The simulator loops the Toledo script at rate 20: 0 three times, 12.34 moving three times,
    // then 12.34 stable ten times.
    balancaSerial({QStringLiteral("--format"), QStringLiteral("toledo"), QStringLiteral("--script"),
                   QStringLiteral("0x3,12.34~x3,12.34x10"), QStringLiteral("--loop"), QStringLiteral("--rate"),
                   QStringLiteral("20")});
    TF_PesagemDesossaDetalhe& tela = abre();
    // Item 2 is the serial scale. Choosing it connects the serial port and leaves the network
    // client inactive.
    const int i = tela.cmbBalanca->findData(2);
    ASSERT_GE(i, 0);
    tela.cmbBalanca->setCurrentIndex(i);
    emit tela.cmbBalanca->activated(i);
    tela.CheckBox1->setChecked(false);  // choosing a scale turns automatic weighing on
    ASSERT_NE(tela.dispositivos().ComPortBalanca, nullptr);
    EXPECT_TRUE(tela.dispositivos().ComPortBalanca->Connected());
    EXPECT_FALSE(tela.dispositivos().ssClientBalanca.Active());
    EXPECT_NE(tela.sessao().parametroPeriferico().TipoRotinaBalanca, QStringLiteral("G"));

    tela.NumEdit1->setValue(2.5);
    emit tela.NumEdit1->editingFinished();
    QSignalSpy quadros(&tela.dispositivos(), &TDispositivosBalanca::leituraBalanca);
    QTest::keyClick(tela.Edit3, Qt::Key_F1);
    // Serial frames arrive asynchronously, so the test waits until a weight is taken. Net is 12.34
    // − 2.5 = 9.84.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.B_Confirma->isEnabled(); }, Prazo));
    EXPECT_NEAR(tela.Edit2->value(), 9.84, 0.0005);
    EXPECT_EQ(tela.Label8->text(), QStringLiteral("12.340"));
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("9.840"));
    EXPECT_EQ(nomeCor(corTexto(tela.Label22)), nomeCor(Verde));
    ASSERT_FALSE(quadros.isEmpty());
    // The second argument of the last leituraBalanca is true for frames that come through the
    // serial packet splitter.
    EXPECT_TRUE(quadros.last()[1].toBool()) << "frames come through the serial packet splitter";
    EXPECT_EQ(textosVistos(), QStringList());
}

// ---------------------------------------------------------------- screenshots

// "&Carregar GRF": the package form over the label layouts in use — the
// order's destination (2), the weighed product's material (3) and the line (1).
class PesagemGraficos : public TelaPesagemTest {};
TEST_F(PesagemGraficos, CarregarGrfOffersThePackagesOfTheLayoutsInUse)
{
    // Package 3 is used by no layout in use, so it must be listed unselected.
    db().exec("INSERT INTO talvo_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (3, 'Símbolos de conservação')");
    TF_PesagemDesossaDetalhe& tela = abre();
    QStringList layouts, pacotes;
    dialogos.responde([&](QDialog& d) {
        auto* form = qobject_cast<TF_ImpressaoEtiquetaInternaGRF*>(&d);
        // Any other dialog is rejected, so only the GRF form is read.
        if (!form)
            return int(QDialog::Rejected);
        form->show();
        for (int i = 0; i < form->cxGrid2->quantidadeLinhas(); ++i)
            layouts << form->cxGrid2->valor(i, QStringLiteral("ID_LAYOUT_EXP")).toString();
        for (int i = 0; i < form->cxGrid1->quantidadeLinhas(); ++i)
            pacotes << form->cxGrid1->valor(i, QStringLiteral("ID_PACOTE_GRF")).toString() + QLatin1Char('=') +
                           form->cxGrid1->valor(i, QStringLiteral("SELECIONADO")).toString();
        return int(QDialog::Accepted);
    });
    tela.btnCarregarGrf->click();
    // The layouts in use are offered in the order 1, 2, 3.
    EXPECT_EQ(layouts, (QStringList{"1", "2", "3"}));
    // Layout 1 needs the SIF stamp (2), layout 3 the logo (1); nothing needs package 3.
    EXPECT_EQ(pacotes, (QStringList{"1=1", "2=1", "3=0"}));
}

class PesagemTelas : public TelaPesagemTest {};
TEST_F(PesagemTelas, EachEntryFormWithALiveWeight)
{
    // A constant 25.35 from the TCP scale at rate 20. With the opening tare of 3.3 it nets 22.05.
    balancaTcp({QStringLiteral("--script"), QStringLiteral("25.35"), QStringLiteral("--rate"), QStringLiteral("20")});
    TF_PesagemDesossaDetalhe& tela = abre();
    tela.CheckBox1->setChecked(false);
    // The live weight arrives asynchronously, so each screenshot waits for 25.350 to show.
    const auto pesoNaTela = [&] {
        return QTest::qWaitFor([&] { return tela.Label8->text() == QStringLiteral("25.350"); }, Prazo);
    };

    QTest::keyClick(tela.Edit3, Qt::Key_F1);
    ASSERT_TRUE(pesoNaTela());
    EXPECT_EQ(tela.Label22->text(), QStringLiteral("22.050"));
    salva(QStringLiteral("pesagem_balanca.png"));

    formaEntrada(feManual);
    tela.Edit2->setValue(18.455);
    salva(QStringLiteral("pesagem_manual.png"));

    formaEntrada(feLeitor);
    salva(QStringLiteral("pesagem_leitor.png"));

    // Reader and scale: the scale is read while manual weighing is off again.
    formaEntrada(feLeitorBalanca);
    // In reader-and-scale, ChkPesagemManual hides the weight panel and clicking again brings it
    // back. The test waits for the weight again before the screenshot.
    ASSERT_TRUE(tela.ChkPesagemManual->isVisible());
    tela.ChkPesagemManual->click();
    EXPECT_FALSE(tela.pnlPeso->isVisible());
    tela.ChkPesagemManual->click();
    EXPECT_TRUE(tela.pnlPeso->isVisible());
    ASSERT_TRUE(pesoNaTela());
    salva(QStringLiteral("pesagem_leitor_balanca.png"));
    EXPECT_EQ(textosVistos(), QStringList());
}

} // namespace
} // namespace talvo::test
