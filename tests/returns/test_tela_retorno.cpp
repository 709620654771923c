// The return screen on the real plant database and the scale simulator: the
// weighing of a return, its refusals, the zero-return interlock, the reversal
// dialog and the second copy of a return's label.

#include "TelaRetorno.h"

#include "C_PesquisaGlobal5.h"
#include "U_Impressao2Via.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "U_PesagemDesossaRetornoEstorno.h"
#include "U_VerificaSenha.h"

#include <QRadioButton>
#include <QTableView>

#include <algorithm>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

// A text matches when the fragment appears in it after its line feeds are turned into carriage
// returns.
bool algumContem(const QStringList& textos, const QString& trecho)
{
    for (const QString& t : textos)
        if (QString(t).replace(QLatin1Char('\n'), QLatin1Char('\r')).contains(trecho))
            return true;
    return false;
}

// A return already recorded from box 27: its new box and its row, into order 20011.
void RetornoAnterior(PgConnection& banco, int id, double peso, const std::string& caixa)
{
    // The new box takes the same id as the return row below, so one id finds both; it expires five
    // days after now.
    banco.exec("INSERT INTO talvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, sequencial_produto, expedido,"
               " cancelado, quantidade, data_producao, data_validade)"
               " VALUES ($1::numeric, $3, $2::numeric, 301, 0, 0, 1, localtimestamp(0), localtimestamp(0) + interval '5 days')",
               {std::to_string(id), std::to_string(peso), caixa});
    // id_lote_entrada_retorno is the new box's id and peso_retorno the weight passed in.
    banco.exec("INSERT INTO talvo_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao,"
               " id_lote_entrada_lido, id_lote_entrada_retorno, peso_retorno, qtde_pecas_retorno)"
               " VALUES ($1::numeric, 20011, 27, $1::numeric, $2::numeric, 1)",
               {std::to_string(id), std::to_string(peso)});
}

class TelaRetornoConfirma : public TelaRetornoTest {};
TEST_F(TelaRetornoConfirma, AStableWeightBecomesANewBoxWithItsLabelAndTheNextNeedsTheScaleEmptied)
{
    // Each quadroRetorno call below sends the next weight of this list in turn.
    naTelaRetorno(QStringLiteral("4,4,0,4"), [&](TF_PesagemDesossaRetorno& tela) {
        auto* confirma = controle<QToolButton>(tela, "btnConfirma");
        // The tare is set before the box is read, so the first frame already shows the net.
        controle<TNumEdit>(tela, "edtTara")->setValue(0.5);
        abrePesagem(tela);
        tela.DataPacketLeitorPacket(QStringLiteral("00012027"));
        ASSERT_TRUE(quadroRetorno());
        // Gross 4, tare shown as -0.5 and net 4 - 0.5 = 3.5.
        EXPECT_EQ(controle<QLabel>(tela, "lblPesoBruto")->text(), QStringLiteral("4.000"));
        EXPECT_EQ(controle<QLabel>(tela, "lblTara")->text(), QStringLiteral("-0.500"));
        EXPECT_EQ(controle<QLabel>(tela, "lblPesoLiquido")->text(), QStringLiteral("3.500"));
        ASSERT_TRUE(confirma->isEnabled());
        fotografa(tela, QStringLiteral("TF_PesagemDesossaRetorno.png"));
        // F5 confirms the stable weight, storing the return and creating the box whose number is
        // read below.
        QTest::keyClick(&tela, Qt::Key_F5);
        EXPECT_EQ(retornos27(), (std::vector<std::string>{"3.500:3.500"}));
        const std::string numero = valor(
            "SELECT le.numero_caixa FROM talvo_pec.entrada_desossa_retorno r JOIN talvo_pcp.lote_entrada le"
            " ON le.id_lote_entrada = r.id_lote_entrada_retorno WHERE r.id_lote_entrada_lido = 27");
        EXPECT_NE(numero, "<null>");
        EXPECT_EQ(controle<QLabel>(tela, "lblMensagem")->text(),
                  QStringLiteral("Etiqueta : 00012027. Peso Liquido: 3.50, Gravada com Sucesso"));
        // After the recording Confirma is off.
        EXPECT_FALSE(confirma->isEnabled());
        EXPECT_TRUE(etiquetaCom(QByteArray::fromStdString(numero))) << "the new box's label";
        // No dialog was raised by the whole confirmation.
        EXPECT_EQ(textosVistos(), QStringList());

        // The box taken off and put back without the scale passing through
        // zero is no new weighing, not even automatically.
        controle<QCheckBox>(tela, "chkPesagemAuto")->setChecked(true);
        tela.DataPacketLeitorPacket(QStringLiteral("00012027"));
        ASSERT_TRUE(quadroRetorno());  // 4, still the same box
        EXPECT_FALSE(confirma->isEnabled());
        ASSERT_TRUE(quadroRetorno());  // 0
        // The zero frame records nothing by itself.
        EXPECT_EQ(retornos27().size(), 1u);
        ASSERT_TRUE(quadroRetorno());  // 4 after the return to zero: confirmed at once
        EXPECT_EQ(retornos27(), (std::vector<std::string>{"3.500:3.500", "3.500:3.500"}));
    });
}

class TelaRetornoExcedente : public TelaRetornoTest {};
TEST_F(TelaRetornoExcedente, MoreThanTheBoxStillHoldsIsRefusedAndWhatRemainsAccepted)
{
    // A 5 kg return already stored leaves 5 of the box's 10 kg.
    RetornoAnterior(db(), 950, 5.0, "00099950");
    // 6 is refused, 0 re-arms the weighing and 5 is accepted.
    naTelaRetorno(QStringLiteral("6,0,5"), [&](TF_PesagemDesossaRetorno& tela) {
        auto* confirma = controle<QToolButton>(tela, "btnConfirma");
        controle<TNumEdit>(tela, "edtTara")->setValue(0);
        abrePesagem(tela);
        tela.DataPacketLeitorPacket(QStringLiteral("00012027"));
        ASSERT_TRUE(quadroRetorno());
        // 5 + 6 = 11 kg over the 10 kg box: one refusal message and no new return.
        confirma->click();
        EXPECT_EQ(textosVistos(),
                  QStringList{QStringLiteral("Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: 11.000 !")});
        EXPECT_EQ(retornos27().size(), 1u);

        // Cleared so the later check sees only what the second attempt shows.
        dialogos.vistos.clear();
        // The box is read again after the refusal and the scale goes through zero before the 5 kg.
        tela.DataPacketLeitorPacket(QStringLiteral("00012027"));
        ASSERT_TRUE(quadroRetorno());  // 0
        ASSERT_TRUE(quadroRetorno());  // 5
        ASSERT_TRUE(confirma->isEnabled());
        confirma->click();
        EXPECT_EQ(textosVistos(), QStringList());
        // Both the earlier return and this one are 5 kg, filling the box.
        EXPECT_EQ(retornos27(), (std::vector<std::string>{"5.000:5.000", "5.000:5.000"}));
    });
}

// A box that cannot be returned leaves the scale unread: no weight, no confirmation.
class TelaRetornoEtiqueta : public TelaRetornoTest {};
TEST_F(TelaRetornoEtiqueta, AnUnknownBoxOrAPlanNotRunningIsRefused)
{
    struct Caso {
        const char* descricao;
        const char* preparo;
        const char* codigo;
        int mensagens;
        QStringList trechos;
    };
    // The unknown box shows two messages, the stopped plan one; "SELECT 1" leaves the database as
    // it is.
    const Caso casos[] = {
        {"unknown box", "SELECT 1", "99999999", 2,
         {QStringLiteral("Etiqueta inválida, ou não Efetuada a Entrada na Desossa!"),
          QStringLiteral("Não foi encontrada a Ordem de Produção para a Etiqueta Lida!")}},
        {"plan stopped", "UPDATE talvo_pcp.historico_horas_tabela_pcp SET data_fim = localtimestamp(0) WHERE id_tabela_pcp = 2001",
         "00012027", 1,
         {QStringLiteral("A Ordem de Produção 2001 Linha: Industrializados Data: "),
          QStringLiteral(" , não esta ativa no Controle de Produção!")}},
    };
    // One frame of 4 for each case, neither of which may be shown.
    naTelaRetorno(QStringLiteral("4,4"), [&](TF_PesagemDesossaRetorno& tela) {
        auto* confirma = controle<QToolButton>(tela, "btnConfirma");
        abrePesagem(tela);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.descricao);
            // The plan is stopped only before the second case, after the unknown box was tried.
            db().exec(c.preparo);
            dialogos.vistos.clear();
            // Reading the code checks box and plan at once; the texts are matched by fragment
            // since the plan's message carries a date.
            tela.DataPacketLeitorPacket(QString::fromLatin1(c.codigo));
            EXPECT_EQ(textosVistos().size(), c.mensagens) << textosVistos().join(QStringLiteral(" | ")).toStdString();
            for (const QString& trecho : c.trechos)
                EXPECT_TRUE(algumContem(textosVistos(), trecho)) << trecho.toStdString();
            // The frame is consumed, yet the net stays at zero and Confirma off.
            ASSERT_TRUE(quadroRetorno());
            EXPECT_EQ(controle<QLabel>(tela, "lblPesoLiquido")->text(), QStringLiteral("0.000")) << "no weight shown";
            EXPECT_FALSE(confirma->isEnabled());
        }
        EXPECT_EQ(retornos27().size(), 0u);
    });
}

// The searches: the plan's weighed products, then the order's boxes of the
// product chosen with what was already returned of each; a box chosen is
// looked up as if read.
class TelaRetornoPesquisa : public TelaRetornoTest {};
TEST_F(TelaRetornoPesquisa, TheSearchesOfferThePlansProductsAndTheOrdersBoxesOfIt)
{
    // Box 27's product code, the row the product search must offer and the test chooses.
    const QString produto = QString::fromStdString(valor(
        "SELECT p.codigo_produto FROM talvo_pcp.lote_entrada le JOIN talvo_ven.produto p USING (sequencial_produto)"
        " WHERE le.id_lote_entrada = 27"));
    const QString caixa = QString::fromStdString(valor("SELECT numero_caixa FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 27"));
    // The next search lists its rows' first column, its titles, and takes the row whose first column is escolha.
    QStringList linhas, titulos;
    // Installs the answer for the next dialog: it records the rows' first column and the titles,
    // selects the row matching escolha if any, and accepts.
    const auto escolhe = [&](const QString& escolha) {
        dialogos.responde([&, escolha](QDialog& d) {
            auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(d);
            QAbstractItemModel* m = pesquisa.DBGrid1->model();
            linhas.clear();
            titulos.clear();
            for (int c = 0; c < m->columnCount(); ++c)
                titulos << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(); ++r) {
                linhas << m->index(r, 0).data().toString();
                if (linhas.back() == escolha)
                    pesquisa.DBGrid1->setCurrentIndex(m->index(r, 0));
            }
            return int(QDialog::Accepted);
        });
    };
    naTelaRetorno(QStringLiteral("4,4"), [&](TF_PesagemDesossaRetorno& tela) {
        auto* edtProduto = controle<QLineEdit>(tela, "edtProduto");
        auto* btnCaixa = controle<QToolButton>(tela, "btnCaixa");
        abrePesagem(tela);
        controle<TNumEdit>(tela, "edtTara")->setValue(0.5);
        // With the product field empty the box search only warns.
        edtProduto->clear();
        btnCaixa->click();
        EXPECT_TRUE(algumContem(textosVistos(), QStringLiteral("É Necessário Informar o Produto!")));

        escolhe(produto);
        controle<QToolButton>(tela, "btnProduto")->click();
        EXPECT_TRUE(linhas.contains(produto)) << linhas.join(QLatin1Char(',')).toStdString();
        // removeDuplicates returns how many it removed, so 0 means no product was listed twice.
        EXPECT_EQ(linhas.removeDuplicates(), 0) << "each product once";
        EXPECT_EQ(edtProduto->text(), produto);
        // Choosing a product also fills its description.
        EXPECT_FALSE(controle<QLabel>(tela, "lblDescricaoProduto")->text().isEmpty());

        escolhe(caixa);
        btnCaixa->click();
        // The box search lists the box with its dates, its weight and what was already returned
        // from it.
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Serial"), QStringLiteral("Data Produção"),
                                        QStringLiteral("Data Validade"), QStringLiteral("Peso"),
                                        QStringLiteral("Peso Retornado")}));
        EXPECT_TRUE(linhas.contains(caixa)) << linhas.join(QLatin1Char(',')).toStdString();
        // The box chosen was looked up: the weighing waits for the scale.
        ASSERT_TRUE(quadroRetorno());
        // Frame 4 less the 0.5 tare set above: 3.5.
        EXPECT_EQ(controle<QLabel>(tela, "lblPesoLiquido")->text(), QStringLiteral("3.500"));
    });
}

// The keys through the screen: F6 flips "<F6>Etiqueta:" and the code field
// is typed into only while the weighing is open; F3 in the field searches the
// order's boxes only then.
class TelaRetornoTeclas : public TelaRetornoTest {};
TEST_F(TelaRetornoTeclas, F6TogglesTheTypedCodeAndF3SearchesBoxesOnlyWhileTheWeighingIsOpen)
{
    // A single zero frame; nothing here is weighed.
    naTelaRetorno(QStringLiteral("0"), [&](TF_PesagemDesossaRetorno& tela) {
        auto* manual = controle<QCheckBox>(tela, "chkManual");
        auto* codigo = controle<QLineEdit>(tela, "edtManualID");
        // Counts the search dialogs shown so far, found by their object name.
        const auto pesquisas = [&] {
            return std::count_if(dialogos.vistos.begin(), dialogos.vistos.end(),
                                 [](const auto& v) { return v.objeto == QLatin1String("F_PesquisaGlobal"); });
        };
        // The starting check is not assumed, so the test toggles twice and then makes sure it is
        // checked.
        const bool inicial = manual->isChecked();
        QTest::keyClick(codigo, Qt::Key_F6);
        EXPECT_EQ(manual->isChecked(), !inicial);
        QTest::keyClick(codigo, Qt::Key_F6);
        EXPECT_EQ(manual->isChecked(), inicial);
        // Leaves the field checked, so read-only can only come from the closed weighing.
        if (!manual->isChecked())
            QTest::keyClick(codigo, Qt::Key_F6);
        EXPECT_TRUE(codigo->isReadOnly()) << "the weighing is closed";
        QTest::keyClick(codigo, Qt::Key_F3);
        // F3 in a closed weighing opens no search.
        EXPECT_EQ(pesquisas(), 0);

        abrePesagem(tela);
        // Opening keeps the check.
        EXPECT_TRUE(manual->isChecked());
        EXPECT_FALSE(codigo->isReadOnly());
        QTest::keyClick(codigo, Qt::Key_F3);  // cancelled
        EXPECT_EQ(pesquisas(), 1);
        QTest::keyClick(codigo, Qt::Key_F6);
        EXPECT_FALSE(manual->isChecked());
        EXPECT_TRUE(codigo->isReadOnly()) << "the reader's code is not typed";
    });
}

// ---------------------------------------------------------------- reversal

class TelaRetornoEstorno : public TelaRetornoTest {
protected:
    // Returns "return rows:box rows" for one id, which works because RetornoAnterior gives the box
    // and its return the same id.
    std::string existe(int id) const
    {
        return valor("SELECT (SELECT count(*) FROM talvo_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = " +
                     std::to_string(id) + ") || ':' || (SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = " +
                     std::to_string(id) + ")");
    }
};
TEST_F(TelaRetornoEstorno, TheNewestReturnGoesAndAChangedOrForeignBoxIsRefused)
{
    // 952 is recorded after 951 and is the return the dialog offers first.
    RetornoAnterior(db(), 951, 1.0, "00099951");
    RetornoAnterior(db(), 952, 2.0, "00099952");
    // One frame, used only by the confirmation at the end.
    naTelaRetorno(QStringLiteral("4"), [&](TF_PesagemDesossaRetorno& tela) {
        // The newest return, as the dialog opens.
        dialogos.responde([&](QDialog& d) {
            auto& e = static_cast<TF_PesagemDesossaRetornoEstorno&>(d);
            e.show();
            EXPECT_TRUE(controle<QRadioButton>(e, "rdbUltimaPesagem")->isChecked());
            EXPECT_EQ(controle<QLineEdit>(e, "edtEtiqueta")->text(), QStringLiteral("00099952"));
            EXPECT_EQ(controle<QLabel>(e, "lblPeso")->text(), QStringLiteral("2.000"));
            EXPECT_TRUE(e.SpeedButton2->isEnabled());
            fotografa(e, QStringLiteral("TF_PesagemDesossaRetornoEstorno.png"));
            QTest::keyClick(&e, Qt::Key_F5);
            return e.result();
        });
        // Ctrl+F2 opens the reversal dialog answered above.
        QTest::keyClick(&tela, Qt::Key_F2, Qt::ControlModifier);
        EXPECT_TRUE(algumContem(textosVistos(), QStringLiteral("Estorno realizado com sucesso!")));
        EXPECT_EQ(existe(952), "0:0");
        EXPECT_EQ(existe(951), "1:1");
        // A row with id 1, not made by this test, stays.
        EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = 1"), "1");
        // The reversed box is gone from the screen's list as well.
        EXPECT_FALSE(
            controle<TGradeDados>(tela, "cxGrid1")->localiza(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("00099952")));

        // Typed: a box no return of the order made, then a box shipped after the dialog found it.
        dialogos.vistos.clear();
        dialogos.responde([&](QDialog& d) {
            auto& e = static_cast<TF_PesagemDesossaRetornoEstorno&>(d);
            e.show();
            auto* manual = controle<QRadioButton>(e, "rdbEntradaManual");
            auto* edtEtiqueta = controle<QLineEdit>(e, "edtEtiqueta");
            auto* btnPesquisar = controle<QToolButton>(e, "btnPesquisar");
            // Clicked only when manual entry can be chosen and is not chosen yet, since a keyboard
            // reader starts on it.
            if (manual->isEnabled() && !manual->isChecked())
                manual->click();
            controle<QRadioButton>(e, "rdbEtiqueta")->click();
            // Box 00012026 has no return in this order, so the search finds nothing and OK stays
            // off.
            edtEtiqueta->setText(QStringLiteral("00012026"));
            btnPesquisar->click();
            EXPECT_FALSE(e.SpeedButton2->isEnabled());
            // 951 is found and enables OK.
            edtEtiqueta->setText(QStringLiteral("00099951"));
            btnPesquisar->click();
            EXPECT_TRUE(e.SpeedButton2->isEnabled());
            // Shipped after being found, the box is refused only when OK is pressed.
            db().exec("UPDATE talvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 951");
            e.SpeedButton2->click();
            return e.result();
        });
        QTest::keyClick(&tela, Qt::Key_F2, Qt::ControlModifier);
        const QStringList vistos = textosVistos();
        EXPECT_TRUE(algumContem(vistos, QStringLiteral("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !")));
        EXPECT_TRUE(algumContem(vistos, QStringLiteral("Operação não permitida! Esta Etiqueta já foi baixada no estoque!")));
        EXPECT_FALSE(algumContem(vistos, QStringLiteral("Estorno realizado com sucesso!")));
        // 951 keeps its return and its box.
        EXPECT_EQ(existe(951), "1:1");

        // However the reversal ended, the screen confirms again.
        dialogos.vistos.clear();
        auto* confirma = controle<QToolButton>(tela, "btnConfirma");
        abrePesagem(tela);
        tela.DataPacketLeitorPacket(QStringLiteral("00012027"));
        ASSERT_TRUE(quadroRetorno());
        ASSERT_TRUE(confirma->isEnabled());
        confirma->click();
        EXPECT_EQ(textosVistos(), QStringList());
        // 951's return and the one just made.
        EXPECT_EQ(retornos27().size(), 2u);
    });
}

// ---------------------------------------------------------------- second copy

class TelaSegundaViaTest : public TelaRetornoTest {
protected:
    // The next dialog is the password check, answered with this account.
    void login(const char* usuario)
    {
        // The responder fills the user and the shared demo password, presses OK through its slot
        // and reports the dialog's result.
        dialogos.responde([usuario](QDialog& d) {
            auto& v = static_cast<TF_VerificaSenha&>(d);
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_VerificaSenha"));
            v.show();
            v.Usuario->setText(QString::fromLatin1(usuario));
            v.Senha->setText(QString::fromStdString(demoPassword()));
            v.B_OKClick();
            return v.result();
        });
    }
    // Each copy of box 31 as "motive:user:station" in the order recorded.
    std::vector<std::string> copias() const
    {
        return db()
            .exec("SELECT id_motivo_segunda_via || ':' || usuario || ':' || estacao FROM talvo_pcp.segunda_via"
                  " WHERE id_lote_entrada = 31 ORDER BY id_segunda_via")
            .column(0);
    }
    // True once the second-copy dialog has been shown.
    bool dialogoMostrado() const
    {
        for (const auto& v : dialogos.vistos)
            if (v.objeto == QLatin1String("F_Impressao2Via"))
                return true;
        return false;
    }
    // The demo's copy of box 31, made on the demo's own terminal.
    const std::string copiaDemo = "1:SUPERVISOR:" + valor("SELECT estacao FROM talvo_pcp.segunda_via WHERE id_lote_entrada = 31");
};

class TelaSegundaViaRecusada : public TelaSegundaViaTest {};
TEST_F(TelaSegundaViaRecusada, AnOperatorWithoutThePermissionAndAShippedBoxPrintNothing)
{
    naTelaRetorno(QStringLiteral("0"), [&](TF_PesagemDesossaRetorno& tela) {
        // OPERADOR is refused on the permission before the second-copy dialog opens.
        login("OPERADOR");
        QTest::keyClick(&tela, Qt::Key_F10);
        EXPECT_TRUE(algumContem(textosVistos(), QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta! "
                                                               "Verifique as permissões no cadastro de funcionário!")));
        EXPECT_FALSE(dialogoMostrado());

        dialogos.vistos.clear();
        // With box 31 shipped even the supervisor gets no dialog.
        db().exec("UPDATE talvo_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 31");
        login("SUPERVISOR");
        QTest::keyClick(&tela, Qt::Key_F10);
        EXPECT_TRUE(algumContem(textosVistos(), QStringLiteral("Número de Etiqueta inexistente ou já expedida!")));
        EXPECT_FALSE(dialogoMostrado());
    });
    // Both refusals leave only the copy already in the data.
    EXPECT_EQ(copias(), std::vector<std::string>{copiaDemo}) << "no copy recorded";
    EXPECT_TRUE(bytesEtiquetas().isEmpty()) << "nothing printed";
}

class TelaSegundaViaImpressa : public TelaSegundaViaTest {};
TEST_F(TelaSegundaViaImpressa, ASupervisorPrintsTheCopyOnceWithAMotiveThatExists)
{
    naTelaRetorno(QStringLiteral("0"), [&](TF_PesagemDesossaRetorno& tela) {
        login("SUPERVISOR");
        QStringList recusas;
        dialogos.responde([&](QDialog& d) {
            auto& s = static_cast<TF_Impressao2Via&>(d);
            s.show();
            // The dialog opens on box 31 with its 6.2 kg net.
            EXPECT_EQ(s.lblNumeroCaixa->text(), QStringLiteral("00012031"));
            EXPECT_EQ(s.lblPesoLiquido->text(), QStringLiteral("6.200"));
            struct Caso {
                const char* motivo;
                const char* mensagem;
            };
            // Empty and 0 count as no motive; a non-number and a motive absent from the table are
            // not found.
            const Caso casos[] = {
                {"", "É obrigatório informar o motivo da 2ª Via da Etiqueta!"},
                {"0", "É obrigatório informar o motivo da 2ª Via da Etiqueta!"},
                {"abc", "Motivo Impressão 2ª Via não Localizado!"},
                {"99", "Motivo Impressão 2ª Via não Localizado!"},
            };
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.motivo);
                dialogos.vistos.clear();
                s.edtMotivo->setText(QString::fromUtf8(c.motivo));
                // Each motive is tried with OK, after the earlier messages are cleared.
                s.SpeedButton2->click();
                EXPECT_EQ(textosVistos(), QStringList{QString::fromUtf8(c.mensagem)});
                // The dialog must not have closed accepted after a refused motive.
                EXPECT_FALSE(s.isHidden() && s.result() == QDialog::Accepted);
                // The motive's description stays "-" while none is valid.
                EXPECT_EQ(s.txtMotivo->text(), QStringLiteral("-"));
            }
            dialogos.vistos.clear();
            // The blanks around 1 do not stop the motive from being found.
            s.edtMotivo->setText(QStringLiteral(" 1 "));
            s.SpeedButton2->click();
            EXPECT_EQ(s.txtMotivo->text(), QStringLiteral("Etiqueta danificada"));
            fotografa(s, QStringLiteral("TF_Impressao2Via.png"));
            EXPECT_EQ(textosVistos(), QStringList());
            return s.result();
        });
        QTest::keyClick(&tela, Qt::Key_F10);
        EXPECT_TRUE(etiquetaCom(QStringLiteral("2ª VIA").toUtf8()));
    });
    std::vector<std::string> esperadas{copiaDemo};
    // The new copy is recorded under the supervisor who logged in and the weighing terminal's
    // station.
    esperadas.push_back("1:SUPERVISOR:" + std::string(TerminalPesagem));
    EXPECT_EQ(copias(), esperadas) << "one copy more, recorded under the login that allowed it";
    // The box is marked as having had a second copy.
    EXPECT_EQ(valor("SELECT segunda_via FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 31"), "1");
    const QByteArray etiqueta = bytesEtiquetas();
    // "^XA" is counted as the start of each label, so exactly one was printed.
    EXPECT_EQ(etiqueta.count("^XA"), 1) << "one label";
    EXPECT_TRUE(etiqueta.contains("00012031"));
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("2ª VIA").toUtf8()));
}

} // namespace
} // namespace talvo::test
