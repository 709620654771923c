// Product, lot and species entry on the weighing screen over the demo plant:
// order 10011 of table 1001 (family "Quartos Bovinos", lot 1) consumes
// product 1001; the same table's other orders consume 1002 and 1003.

#include "C_PesquisaGlobal5.h"
#include "NumEdit.h"
#include "SqlPesagem.h"
#include "TelaPesagem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <set>

namespace talvo::test {
namespace {

// Fixture for the product, lot and species exits of the weighing screen. Its helpers queue answers
// for the next dialog through dialogos.responde, and they drive an edit by setting its text and
// emitting editingFinished. What the dialogs showed is collected in the members below. Only
// escolhe clears its own lists before use. mensagens and tamanhos build up across calls, so a test
// that calls registraMensagem more than once clears them itself.
class ProdutoTest : public TelaPesagemTest {
protected:
    // The next large message is answered; its text and font size are kept.
    void registraMensagem()
    {
        // The lambda runs on the next dialog that opens and accepts it either way. A dialog
        // without a label named lblPnlMsg is accepted but adds nothing to mensagens or tamanhos,
        // so a size check on them then fails.
        dialogos.responde([this](QDialog& d) {
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblPnlMsg"))) {
                mensagens << l->text();
                // The point size tells message kinds apart: the refusals below are checked at 20
                // and the family message at 27.
                tamanhos.push_back(l->font().pointSize());
            }
            return int(QDialog::Accepted);
        });
    }
    // The next search dialog confirms the row whose first column is valor;
    // its column titles are kept.
    void escolhe(const QString& valor)
    {
        dialogos.responde([this, valor](QDialog& d) {
            // The static_cast relies on the next dialog being the search form, since the grid is
            // read straight from it.
            auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(d);
            QAbstractItemModel* m = pesquisa.DBGrid1->model();
            // Cleared here so the lists describe only the latest search, even when one test
            // searches twice.
            titulosPesquisa.clear();
            linhasPesquisa.clear();
            for (int c = 0; c < m->columnCount(); ++c)
                titulosPesquisa << m->headerData(c, Qt::Horizontal).toString();
            // Every row's first column is recorded, whether or not it matches. When valor occurs
            // twice, the later row ends up current. When it never occurs, the current row is left
            // as the grid set it and the dialog is still accepted.
            for (int r = 0; r < m->rowCount(); ++r) {
                linhasPesquisa << m->index(r, 0).data().toString();
                if (linhasPesquisa.back() == valor)
                    pesquisa.DBGrid1->setCurrentIndex(m->index(r, 0));
            }
            return int(QDialog::Accepted);
        });
    }
    // setText alone does not emit editingFinished in Qt. Emitting it runs the screen's product
    // exit handler as if the operator had left the edit.
    void produto(const QString& codigo)
    {
        tela_->Edit3->setText(codigo);
        emit tela_->Edit3->editingFinished();
    }
    // Same as produto, for the lot edit, so the lot exit handler runs.
    void lote(const QString& numero)
    {
        tela_->Edit4->setText(numero);
        emit tela_->Edit4->editingFinished();
    }
    // A refusal stands: the trolley tare was refused (its message answered).
    void refusaTara()
    {
        // The tare is saved so it can be put back after the refusal, without a second exit.
        const double tara = tela_->NumEdit1->value();
        // A negative tare is refused by the tare edit's exit, which sets the session's v_erro
        // mark.
        tela_->NumEdit1->setValue(-1);
        emit tela_->NumEdit1->editingFinished();
        // setValue emits no editingFinished, so the old tare shows again while the error mark
        // stays. Tests then check whether a later product exit clears or keeps that mark.
        tela_->NumEdit1->setValue(tara);
        ASSERT_TRUE(tela_->sessao().marcas().v_erro);
        // The refusal's message is dropped from the seen dialogs, so a later textosVistos() check
        // sees only what the product exit showed.
        dialogos.vistos.clear();
    }
    const TSessaoPesagem& sessao() const { return tela_->sessao(); }

    // Texts of the large messages answered by registraMensagem, in the order shown.
    QStringList mensagens;
    // Point sizes of the same messages, index for index with mensagens.
    std::vector<int> tamanhos;
    // Column titles of the latest search grid.
    QStringList titulosPesquisa;
    // First-column values of the latest search grid, duplicates kept.
    QStringList linhasPesquisa;
};

// ---------------------------------------------------------------- product exit

class ProdutoZero : public ProdutoTest {};
// Zero and empty codes take the same path. Each pass first leaves a refused tare, then sets the
// tare to 4.4 and exits the product edit. The exit copies the tare into the session and refreshes
// the registered total. It does not clear the error mark, load a product, open the scale session
// or copy the lot.
TEST_F(ProdutoZero, ZeroOrEmptyOnlyKeepsTheTaresAndRefreshesTheTotals)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    const QString registradoAntes = tela.lblPesoRegistradoOP->text();
    // A 100 kg weighing is added to order 10011 after the screen opened. Only a fresh reload of
    // the totals can change lblPesoRegistradoOP from the text read at opening.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, sequencial_produto,"
              " codigo_material, peso, data_movimento, forma_entrada, usuario)"
              " VALUES (900, 10011, 6, 101, 101, 100, localtimestamp(0), 'B', 'OPERADOR')");
    for (const char* texto : {"0", ""}) {
        SCOPED_TRACE(texto);
        // Each pass starts from a refusal, so v_erro is already set and the test can show that the
        // zero exit leaves it set.
        refusaTara();
        tela.NumEdit1->setValue(4.4);
        produto(QLatin1String(texto));
        EXPECT_DOUBLE_EQ(sessao().taras().tara_carretilha_produto, 4.4);
        EXPECT_NE(tela.lblPesoRegistradoOP->text(), registradoAntes) << "totals not refreshed";
        EXPECT_TRUE(tela.lblPesoRegistradoOP->text().startsWith(QStringLiteral("701")))
            << tela.lblPesoRegistradoOP->text().toStdString();
        EXPECT_TRUE(sessao().marcas().v_erro) << "the refusal's mark stays";
        EXPECT_EQ(tela.Label13->text(), QStringLiteral("-"));
        EXPECT_EQ(sessao().produto().PesoMinimo, 0);
        EXPECT_TRUE(sessao().produto().vFormaMovimentacao.isEmpty());
        EXPECT_FALSE(sessao().aquisicao().Pesando());
        EXPECT_TRUE(sessao().produto().codigoProdutoOld.isEmpty()) << "the lot is not copied";
        // The label is put back, so the second pass's inequality check can only pass by a new
        // refresh.
        tela.lblPesoRegistradoOP->setText(registradoAntes);
    }
    // Neither pass showed any dialog.
    EXPECT_TRUE(textosVistos().isEmpty()) << textosVistos().join(QLatin1Char('|')).toStdString();
}

// Product 1001 with tares of its own.
class ProdutoAceito : public ProdutoTest {
protected:
    // Runs once for the suite, after the plant is loaded by PlantTest. It gives product sequence
    // 101 its own carriage, hook and balance-bar tares.
    static void SetUpTestSuite()
    {
        PlantTest::SetUpTestSuite();
        db().exec("UPDATE talvo_ven.produto SET tara_carretilha = 4.1, tara_gancheira = 2.5, tara_balancim = 0.8"
                  " WHERE sequencial_produto = 101");
    }
};

// The hook box is checked before the product exit and the balance-bar box after it. A refusal
// follows, then the product is typed again. The second exit must clear v_erro and reload
// everything. The net label shows -7.400, which is minus the sum of the three tares, 4.1 + 2.5 +
// 0.8 = 7.4.
TEST_F(ProdutoAceito, ProductOfTheOrderLoadsDescriptionMinimumTaresAndLot)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_EQ(sessao().forma(), feBalanca);
    tela.cbGancheira->setChecked(true);
    // The balance bar checked for the product, which is then typed again.
    produto(QStringLiteral("1001"));
    // click() is used instead of setChecked so the box's click handler runs. The edtTaraBalancim
    // check below depends on that handler having filled the tare.
    tela.cbBalancim->click();
    ASSERT_TRUE(tela.cbBalancim->isChecked());
    refusaTara();
    produto(QStringLiteral("1001"));

    EXPECT_FALSE(sessao().marcas().v_erro);
    EXPECT_EQ(tela.Label13->text(), QStringLiteral("Traseiro Bovino Especial"));
    EXPECT_EQ(sessao().produto().vFormaMovimentacao, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(sessao().produto().PesoMedioProduto, 80);
    EXPECT_DOUBLE_EQ(sessao().produto().PesoMinimo, 40) << "limite_peso_minimo 50% of the gross 80 kg";
    EXPECT_DOUBLE_EQ(sessao().aquisicao().PesoMinimoBalanca(), 40);
    EXPECT_DOUBLE_EQ(tela.NumEdit1->value(), 4.1);
    EXPECT_DOUBLE_EQ(sessao().produto().vTaraCarretilha, 4.1);
    EXPECT_DOUBLE_EQ(tela.edtTaraGancheira->value(), 2.5);
    EXPECT_DOUBLE_EQ(sessao().produto().vTaraBalancim, 0.8);
    EXPECT_DOUBLE_EQ(tela.edtTaraBalancim->value(), 0.8) << "the balance-bar handler ran with its box checked";
    EXPECT_EQ(tela.Label19->text(), QStringLiteral("-7.400"));
    EXPECT_NEAR(tela.Edit2->value(), -7.4, 1e-9) << "the weight edit takes the displayed net";
    EXPECT_DOUBLE_EQ(sessao().taras().tara_carretilha_produto, 4.1);
    EXPECT_DOUBLE_EQ(sessao().taras().tara_gancheira_produto, 2.5);
    EXPECT_EQ(tela.Edit4->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.lblDescricaoLote->text(), QStringLiteral("Desossa de bovinos"));
    EXPECT_EQ(sessao().produto().codigoProdutoOld, QStringLiteral("1001"));
    // Once a product of the order is accepted, the order button is hidden.
    EXPECT_FALSE(tela.btnOp->isVisibleTo(&tela));
    EXPECT_TRUE(sessao().aquisicao().Pesando()) << "F1 opened the session";
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-E&ncerrar"));
    EXPECT_TRUE(textosVistos().isEmpty()) << textosVistos().join(QLatin1Char('|')).toStdString();
}

// For each entry form, the product exit does something different. With the scale it presses F1 and
// opens the session. With the manual form it opens the weight edit for typing. With the reader it
// does neither, and only the scale form leaves F1 enabled.
TEST_F(ProdutoAceito, F1IsPressedForScaleAndManualForms)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_DOUBLE_EQ(sessao().idParametroLote(), 1) << "the order's lot";
    struct Caso {
        int forma;
        bool f1;       // F1 enabled afterwards
        bool pesando;  // scale session open
        bool digita;   // the weight edit typed (the manual form's F1)
    };
    // The scale case runs first. The ASSERT on Pesando in the next pass therefore shows that
    // switching to the manual form closed the session the scale pass opened.
    for (const Caso& c : {
             Caso{feBalanca, true, true, false},
             Caso{feManual, false, false, true},
             Caso{feLeitor, false, false, false},
         }) {
        SCOPED_TRACE("form " + std::to_string(c.forma));
        formaEntrada(c.forma);
        ASSERT_EQ(sessao().forma(), c.forma);
        ASSERT_FALSE(sessao().aquisicao().Pesando());
        produto(QStringLiteral("1001"));
        EXPECT_EQ(tela.SpeedButton10->isEnabled(), c.f1);
        EXPECT_EQ(sessao().aquisicao().Pesando(), c.pesando);
        // A writable weight edit together with an enabled confirm button is what the manual form's
        // F1 leaves behind.
        EXPECT_EQ(!tela.Edit2->isReadOnly() && tela.B_Confirma->isEnabled(), c.digita);
    }
}

// ---------------------------------------------------------------- refusals

// A yield plant whose table 1001 is of the offal family: the order's product is no candidate.
class ProdutoRecusaVersao1 : public ProdutoTest {
protected:
    static void SetUpTestSuite()
    {
        // Yield is switched on and table 1001 is moved to family 5. Product 1001 then fails the
        // candidate check, because no product of the order qualifies.
        PlantTest::SetUpTestSuite();
        db().exec("UPDATE talvo.config_talvo SET utiliza_rendimento = 1;"
                  "UPDATE talvo_pcp.tabela_pcp SET id_familia = 5 WHERE id_tabela_pcp = 1001");
    }
};

// Focus is put in the product edit and F1 is checked enabled beforehand, so the test shows that
// the refusal disables F1. The refused exit loads no description, minimum, movement form or tare:
// NumEdit1 keeps the value it had at opening.
TEST_F(ProdutoRecusaVersao1, NoCandidateRefusesWithTheFamilyMessage)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    const double carretilha = tela.NumEdit1->value();
    // The operator types in the product edit, F1 enabled for the lot of the family.
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.Edit3->setFocus();
    ASSERT_TRUE(tela.SpeedButton10->isEnabled());
    registraMensagem();
    produto(QStringLiteral("1001"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], QStringLiteral("Este Produto não pertence à Família Miúdos Bovinos ou não é o produto "
                                           "selecionado na Ordem de Produção!"));
    EXPECT_EQ(tamanhos[0], 20);
    EXPECT_TRUE(sessao().marcas().v_erro);
    EXPECT_FALSE(tela.SpeedButton10->isEnabled());
    EXPECT_FALSE(sessao().aquisicao().Pesando());
    EXPECT_EQ(tela.Label13->text(), QStringLiteral("-"));
    EXPECT_EQ(sessao().produto().PesoMinimo, 0);
    EXPECT_TRUE(sessao().produto().vFormaMovimentacao.isEmpty());
    EXPECT_DOUBLE_EQ(tela.NumEdit1->value(), carretilha);
    EXPECT_EQ(tela.Edit3->text(), QStringLiteral("1001")) << "a writable product edit keeps the code";
}

// Version 2: table 1001 reprocesses (its products are chosen by the
// operator); table 1004's only order names no product.
class ProdutoVersao2 : public ProdutoTest {
protected:
    static void SetUpTestSuite()
    {
        // Version 2 of stock control is set, and table 1001 is marked as reprocessing ('R'). Table
        // 1004 is added with an active-hours entry and a single order, 10041. That order's
        // sequencial_produto is NULL, so it names no raw material.
        PlantTest::SetUpTestSuite();
        db().exec("UPDATE talvo.config_talvo SET versao_controle_estoque = 2;"
                  "UPDATE talvo_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 1001;"
                  "INSERT INTO talvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao,"
                  "  descricao, prioridade, id_familia, origem, operacao, situacao, codigo_unidade_medida)"
                  " VALUES (1004, 1, 1, current_date::timestamp, 'Reprocesso sem produto', 4, 4, 'P', 'C', 'A', 'KG');"
                  "INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)"
                  " VALUES (1004, 'A', current_date::timestamp, 'SUPERVISOR');"
                  "INSERT INTO talvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data,"
                  "  sequencial_produto, codigo_unidade_medida, quantidade, situacao, id_processo, id_procedencia,"
                  "  id_parametro_lote, sobra, ignora_leitura_etiqueta, ignora_pesagem_conferencia)"
                  " VALUES (10041, 1004, 1, current_date::timestamp, NULL, 'KG', 100, 'P', 1, 1, 1, 0, 0, 0)");
    }
};

// With version 2, the product search lists the products of table 1001's orders. Picking 1002 moves
// the screen to order 10012, which consumes it: the combo, the list's current order, the next
// carcass number and the entry form all follow that order.
TEST_F(ProdutoVersao2, ChoosingAProductSelectsTheOrderOfTheTableThatCarriesIt)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), 10011);
    ASSERT_TRUE(tela.btnBuscaProduto->isEnabled());
    escolhe(QStringLiteral("1002"));
    QTest::mouseClick(tela.btnBuscaProduto, Qt::LeftButton);
    EXPECT_EQ(titulosPesquisa, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}));
    // The rows are compared as a set because their order is not fixed. The size check that follows
    // shows that no code came back twice.
    EXPECT_EQ(std::set<QString>(linhasPesquisa.begin(), linhasPesquisa.end()),
              (std::set<QString>{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}))
        << "the products of table 1001's orders, each once";
    EXPECT_EQ(linhasPesquisa.size(), 3);

    EXPECT_EQ(tela.Edit3->text(), QStringLiteral("1002"));
    EXPECT_EQ(tela.Label13->text(), QStringLiteral("Dianteiro Bovino"));
    EXPECT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), 10012);
    EXPECT_EQ(lista_->ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toLongLong(), 10012);
    EXPECT_EQ(tela.edtNumero->text(), QStringLiteral("4")) << "the next carcass of order 10012";
    EXPECT_FALSE(sessao().marcas().v_erro);
    // The order reads labels and weighs them.
    EXPECT_EQ(sessao().forma(), feLeitorBalanca);
    EXPECT_TRUE(tela.B_ConfLeitor->isVisibleTo(&tela));
    EXPECT_EQ(tela.lblMensagem->text(), QStringLiteral("Aguardando Pesagem"));
}

// Each pass opens the screen anew with abre, on order 10041, or on 10011 for the error pass. The
// error pass first sets erroUSB through an early F5 and then moves to order 10041 through the
// combo. In both passes, a label read followed by the product exit is refused, and the label, the
// reading and the read-only product edit are cleared.
TEST_F(ProdutoVersao2, OrderWithoutRawMaterialRefusesAndClearsTheEntry)
{
    for (bool erroLeitor : {false, true}) {
        SCOPED_TRACE(erroLeitor ? "keyboard-reader error pending" : "no error pending");
        mensagens.clear();
        dialogos.vistos.clear();
        TF_PesagemDesossaDetalhe& tela = abre(1, erroLeitor ? 10011 : 10041);
        if (erroLeitor) {
            // Order 10011 reads and weighs its product; F5 before any label is
            // refused with the keyboard reader on, which its flow is told.
            produto(QStringLiteral("1001"));
            ASSERT_EQ(sessao().forma(), feLeitorBalanca);
            // Confirma stands for F5. No label has been read at this point, so the keyboard-reader
            // error is set.
            tela.sessao().Confirma();
            ASSERT_TRUE(sessao().marcas().erroUSB);
            const int i = tela.cmbOrdemProducao->findData(QStringLiteral("10041"));
            ASSERT_GE(i, 0);
            tela.cmbOrdemProducao->setCurrentIndex(i);
            // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to
            // run the screen's order change.
            emit tela.cmbOrdemProducao->activated(i);
            dialogos.vistos.clear();
        }
        ASSERT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), 10041);
        ASSERT_TRUE(tela.Edit3->isReadOnly());
        if (!erroLeitor) {
            ASSERT_TRUE(tela.SpeedButton10->isEnabled());
        }
        // A box label read.
        TLeituraEtiqueta leitura;
        // The code is stored in both the session and Edit6, so the test can show that the refusal
        // clears each of them.
        leitura.CodBarra = QStringLiteral("00012026");
        tela.sessao().RegistraLeitura(leitura);
        tela.Edit6->setText(leitura.CodBarra);
        if (!erroLeitor)
            registraMensagem();
        produto(QStringLiteral("1001"));
        if (erroLeitor) {
            EXPECT_TRUE(mensagens.isEmpty()) << "the reader's error was already shown";
        } else {
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_EQ(mensagens[0], QStringLiteral("Este Produto não está cadastrado como Matéria-Prima na OP 1004! Verifique!"));
            EXPECT_EQ(tamanhos[0], 20);
        }
        // Only the pass without a pending reader error shows a dialog: the refusal message,
        // counted once.
        EXPECT_EQ(textosVistos().size(), erroLeitor ? 0 : 1);
        EXPECT_TRUE(sessao().marcas().v_erro);
        EXPECT_FALSE(tela.SpeedButton10->isEnabled());
        EXPECT_TRUE(tela.Edit6->text().isEmpty());
        EXPECT_TRUE(tela.Edit6->isEnabled());
        EXPECT_TRUE(sessao().leitura().CodBarra.isEmpty());
        EXPECT_TRUE(tela.Edit3->text().isEmpty()) << "the read-only product edit is cleared";
        if (!erroLeitor) {
            EXPECT_EQ(tela.Label13->text(), QStringLiteral("-"));
            EXPECT_EQ(sessao().produto().PesoMinimo, 0);
        }
    }
}

// The flags of order 10013 and the movement form of product 1003 choose the entry form, and all
// cases reuse one open screen. Reading kept and weighing ignored gives the reader form, with the
// automatic box disabled. Both kept gives reader plus scale, showing "Aguardando Pesagem". Reading
// ignored, or movement 'S' even with both flags 0, gives the scale form.
TEST_F(ProdutoVersao2, TheOrderFlagsOfTheProductChooseTheEntryForm)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_TRUE(tela.CheckBox1->isVisibleTo(&tela));
    ASSERT_TRUE(tela.CheckBox1->isEnabled());
    struct Caso {
        int ignoraLeitura;
        int ignoraPesagem;
        const char* movimentacao;
        int forma;
        bool leitor;  // B_ConfLeitor shown
        const char* mensagem;
        bool automaticaLivre;  // CheckBox1 enabled
    };
    // Each case from the state the one before left: the automatic box changes both ways.
    for (const Caso& c : {
             // The table order matters: the third case returns from reader plus scale to reader
             // alone, so the box is seen going from enabled to disabled again.
             Caso{0, 1, "N", feLeitor, true, "", false},
             Caso{0, 0, "N", feLeitorBalanca, true, "Aguardando Pesagem", true},
             Caso{0, 1, "N", feLeitor, true, "", false},
             Caso{1, 0, "N", feBalanca, false, "", true},
             Caso{0, 0, "S", feBalanca, false, "", true},
         }) {
        SCOPED_TRACE(std::to_string(c.ignoraLeitura) + std::to_string(c.ignoraPesagem) + c.movimentacao);
        // The database is changed while the screen stays open, so each product exit must read the
        // order and the product again for its case to pass.
        db().exec("UPDATE talvo_pcp.ordem_producao SET ignora_leitura_etiqueta = " + std::to_string(c.ignoraLeitura) +
                  ", ignora_pesagem_conferencia = " + std::to_string(c.ignoraPesagem) +
                  " WHERE id_ordem_producao = 10013");
        db().exec(std::string("UPDATE talvo_ven.produto SET forma_movimentacao = '") + c.movimentacao +
                  "' WHERE codigo_produto = '1003'");
        // The box is unchecked first when it can be, so the isChecked check below shows that the
        // exit checked it. click() does nothing on a disabled button, hence the isEnabled test.
        if (tela.CheckBox1->isEnabled() && tela.CheckBox1->isChecked())
            tela.CheckBox1->click();
        produto(QStringLiteral("1003"));
        EXPECT_EQ(sessao().forma(), c.forma);
        EXPECT_EQ(tela.B_ConfLeitor->isVisibleTo(&tela), c.leitor);
        EXPECT_EQ(tela.lblMensagem->text(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(tela.CheckBox1->isEnabled(), c.automaticaLivre);
        // Every form except reader plus scale leaves the automatic box checked.
        if (c.forma != feLeitorBalanca) {
            EXPECT_TRUE(tela.CheckBox1->isChecked());
        }
    }
}

// The demo plant as loaded.
class ProdutoDemo : public ProdutoTest {};
// F1 switches the scale on and F2 switches it off, and after F2 NovaPesagem is false. A product
// outside order 1001's raw materials is then refused with a size-20 message. The refusal sets
// NovaPesagem, clears the label read, keeps the typed code and leaves the scale off.
TEST_F(ProdutoDemo, ProductOutsideTheOrderIsRefusedAndTheInterlockArmed)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    tela.SpeedButton10->click();  // F1: the scale switched on
    ASSERT_TRUE(tela.b_Liga->isChecked());
    tela.btnF2->click();  // switched off: the interlock waits for the scale to empty
    ASSERT_FALSE(sessao().aquisicao().NovaPesagem());
    TLeituraEtiqueta leitura;
    leitura.CodBarra = QStringLiteral("00012026");
    tela.sessao().RegistraLeitura(leitura);
    tela.Edit6->setText(leitura.CodBarra);
    registraMensagem();
    produto(QStringLiteral("1002"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0], QStringLiteral("O Produto 1002 não está cadastrado como Matéria-Prima na OP 1001! Verifique!"));
    EXPECT_EQ(tamanhos[0], 20);
    EXPECT_TRUE(sessao().marcas().v_erro);
    EXPECT_TRUE(sessao().aquisicao().NovaPesagem());
    EXPECT_TRUE(tela.Edit6->text().isEmpty());
    EXPECT_TRUE(sessao().leitura().CodBarra.isEmpty());
    EXPECT_EQ(tela.Edit3->text(), QStringLiteral("1002")) << "a writable product edit keeps the code";
    EXPECT_EQ(sessao().produto().PesoMinimo, 0);
    EXPECT_FALSE(tela.b_Liga->isChecked());
}

// ---------------------------------------------------------------- lot

TEST_F(ProdutoDemo, LotExitWithoutYieldTakesTheCompanysLot)
{
    // Without yield, the lot exit finds the number among the lots (2 and 1 both resolve) and shows
    // the description. An unknown number such as 99, or text that is not a number such as 1a,
    // leaves the lot parameter at 0 and the description empty. No case shows a dialog. Each case
    // starts from the lot the one before left, so 99 also shows that an earlier valid lot is
    // dropped.
    TF_PesagemDesossaDetalhe& tela = abre();
    struct Caso {
        const char* numero;
        double id;
        const char* descricao;
    };
    for (const Caso& c : {
             Caso{"2", 2, "Sobra de produção"},
             Caso{"1", 1, "Desossa de bovinos"},
             Caso{"99", 0, ""},
             Caso{"1a", 0, ""},
         }) {
        SCOPED_TRACE(c.numero);
        lote(QLatin1String(c.numero));
        EXPECT_DOUBLE_EQ(sessao().idParametroLote(), c.id);
        EXPECT_EQ(tela.lblDescricaoLote->text(), QString::fromUtf8(c.descricao));
    }
    EXPECT_TRUE(textosVistos().isEmpty()) << textosVistos().join(QLatin1Char('|')).toStdString();
}

class ProdutoRendimento : public ProdutoTest {
protected:
    // Once for the suite, the plant is loaded and yield is switched on.
    static void SetUpTestSuite()
    {
        PlantTest::SetUpTestSuite();
        db().exec("UPDATE talvo.config_talvo SET utiliza_rendimento = 1");
    }
};

// With yield on, a lot outside the entry's family is refused with an "Erro" dialog. The lot
// parameter drops to 0 and F1 is disabled. While no lot is set, a product exit leaves F1 off and
// opens no session. Entering lot 1 then enables F1, and the same product exit opens the session.
TEST_F(ProdutoRendimento, LotExitWithYieldNeedsTheLotOfTheFamily)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    ASSERT_EQ(sessao().forma(), feBalanca);
    ASSERT_TRUE(tela.SpeedButton10->isEnabled());
    // Lot 2 is only of the industrialised raw-material family.
    lote(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(sessao().idParametroLote(), 0);
    EXPECT_FALSE(tela.SpeedButton10->isEnabled());
    EXPECT_EQ(tela.lblDescricaoLote->text(), QString());
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos.vistos[0].texto, QStringLiteral("Este Lote não pertence à Família Quartos Bovinos!"));

    // Without a lot a product does not open the weighing.
    produto(QStringLiteral("1001"));
    EXPECT_FALSE(tela.SpeedButton10->isEnabled());
    EXPECT_FALSE(sessao().aquisicao().Pesando());

    dialogos.vistos.clear();
    lote(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(sessao().idParametroLote(), 1);
    EXPECT_TRUE(tela.SpeedButton10->isEnabled());
    EXPECT_EQ(tela.lblDescricaoLote->text(), QStringLiteral("Desossa de bovinos"));
    EXPECT_TRUE(dialogos.vistos.empty());
    produto(QStringLiteral("1001"));
    EXPECT_TRUE(sessao().aquisicao().Pesando()) << "F1 pressed with the lot";
}

// Lot 2 is entered first so that no lot is set, and then the edit is emptied. The search lists
// only lot 1, under five column titles. Choosing it writes the number into the edit and runs the
// lot exit, which sets the lot parameter to 1.
TEST_F(ProdutoRendimento, LotSearchOffersTheOperatorsLotsOfTheSpeciesAndFamily)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    lote(QStringLiteral("2"));  // not of the family: no lot
    ASSERT_DOUBLE_EQ(sessao().idParametroLote(), 0);
    tela.Edit4->clear();
    escolhe(QStringLiteral("1"));
    QTest::mouseClick(tela.btnBuscaLote, Qt::LeftButton);
    EXPECT_EQ(titulosPesquisa, (QStringList{QStringLiteral("Número Lote"), QStringLiteral("Descrição"),
                                            QStringLiteral("Empresa"), QStringLiteral("Origem"),
                                            QStringLiteral("Operação")}));
    EXPECT_EQ(linhasPesquisa, QStringList{QStringLiteral("1")}) << "lot 2 is not the operator's";
    EXPECT_EQ(tela.Edit4->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(sessao().idParametroLote(), 1) << "the lot's exit ran";
}

TEST_F(ProdutoRendimento, ClosingTheSpeciesListFillsTheLotOfTheSpecies)
{
    // Lot 2 of the entry's family, which the operator may not use.
    db().exec("INSERT INTO talvo_pcp.familia_lote (id_familia, id_parametro_lote) VALUES (4, 2)");
    TF_PesagemDesossaDetalhe& tela = abre();
    struct Caso {
        const char* nome;
        std::function<void()> antes;
        const char* depois;  // the lot edit afterwards
        double loteDepois;   // and the lot parameter
        const char* descricao;
    };
    // The cases run in order on one screen, and each depends on the state the one before left. The
    // first ends with lot 1, so the second starts with lot 1 and a different number typed but
    // never exited.
    const Caso casos[] = {
        {"no lot, empty edit",
         [&] {
             lote(QStringLiteral("99"));
             tela.Edit4->clear();
         },
         "1", 1, "Desossa de bovinos"},
        {"lot 1, another number typed", [&] { tela.Edit4->setText(QStringLiteral("7")); }, "1", 1, "Desossa de bovinos"},
        // Lot 2 is not the operator's: nothing to offer.
        {"lot 2", [&] { lote(QStringLiteral("2")); }, "", 2, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.antes();
        dialogos.vistos.clear();
        // The species whose item data is "1" is chosen, and the test only goes on if the list
        // holds it.
        const int boi = tela.DBLookupComboBox1->findData(QStringLiteral("1"));
        ASSERT_GE(boi, 0);
        tela.DBLookupComboBox1->setCurrentIndex(boi);
        // activated is emitted by hand because setCurrentIndex does not emit it. This is the
        // screen's signal for the list being closed.
        emit tela.DBLookupComboBox1->activated(boi);
        EXPECT_EQ(tela.Edit4->text(), QLatin1String(c.depois));
        EXPECT_DOUBLE_EQ(sessao().idParametroLote(), c.loteDepois);
        EXPECT_EQ(tela.lblDescricaoLote->text(), QString::fromUtf8(c.descricao));
        // None of the three cases shows a dialog.
        EXPECT_TRUE(dialogos.vistos.empty());
    }
}

// ---------------------------------------------------------------- species

// Species 5 has lots but no weighing classes.
class ProdutoEspecie : public ProdutoTest {
protected:
    static void SetUpTestSuite()
    {
        // Buffalo is added as species 5 and linked to lot 1. It has lots, but no weighing classes
        // are inserted for it.
        PlantTest::SetUpTestSuite();
        db().exec("INSERT INTO talvo_pec.especie_gado (id_especie_gado, descricao, id_especie) VALUES (5, 'Búfalo', 1);"
                  "INSERT INTO talvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES (1, 5)");
    }
};

// Species 1 and then species 5 are chosen, and focus is moved from the species list to the product
// edit. Species 1 lets the focus move with no dialog. Species 5 shows the missing-class message
// and keeps focus on the species list.
TEST_F(ProdutoEspecie, SpeciesWithoutWeighingClassesCannotBeLeft)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    // Focus only moves in an active window, which the species exit relies on.
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    QComboBox* especie = tela.DBLookupComboBox1;
    for (const char* id : {"1", "5"}) {
        SCOPED_TRACE(id);
        const bool semFaixa = QLatin1String(id) == QLatin1String("5");
        dialogos.vistos.clear();
        const int i = especie->findData(QLatin1String(id));
        ASSERT_GE(i, 0);
        especie->setCurrentIndex(i);
        especie->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), especie);
        tela.Edit3->setFocus();
        if (semFaixa) {
            ASSERT_EQ(dialogos.vistos.size(), 1u);
            EXPECT_EQ(dialogos.vistos[0].texto, QStringLiteral("Não existe faixa cadastrada para a espécie selecionada! "
                                                               "Cadastre antes de dar continuidade ao processo!"));
            EXPECT_EQ(QApplication::focusWidget(), especie);
        } else {
            EXPECT_TRUE(dialogos.vistos.empty());
            EXPECT_EQ(QApplication::focusWidget(), tela.Edit3);
        }
    }
}

TEST_F(ProdutoEspecie, EnteringTheProductEditSwitchesTheScaleOff)
{
    // F1 pressed on the number edit switches the scale on. Moving focus into the product edit
    // switches it off again, and the F1 caption goes back from "Encerrar" to "Abrir".
    TF_PesagemDesossaDetalhe& tela = abre();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.edtNumero->setFocus();
    QTest::keyClick(tela.edtNumero, Qt::Key_F1);
    ASSERT_TRUE(tela.b_Liga->isChecked());
    ASSERT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-E&ncerrar"));
    tela.Edit3->setFocus();
    EXPECT_FALSE(tela.b_Liga->isChecked());
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir"));
}

// ---------------------------------------------------------------- family check

class ProdutoFamilia : public ProdutoTest {};
TEST_F(ProdutoFamilia, ProductMustBeOfTheEntrysFamilyUnlessTheOrderTakesLeftovers)
{
    // The family check for product codes. The order's leftover flag lets a product of another
    // family through, but only without yield. Version 2 accepts any product. An unknown code is
    // refused like a product of another family.
    struct Caso {
        const char* nome;
        int versao;
        int rendimento;
        int sobra;            // the order 10011's leftover flag
        const char* produto;  // the product checked; product 1001 is typed
        bool pertence;
    };
    for (const Caso& c : {
             Caso{"material of the family", 1, 0, 0, "1001", true},
             Caso{"material of another family", 1, 0, 0, "3001", false},
             Caso{"unknown product", 1, 0, 0, "9999", false},
             Caso{"order takes leftovers", 1, 0, 1, "3001", true},
             Caso{"yield plant even with leftovers", 1, 1, 1, "3001", false},
             Caso{"version 2", 2, 0, 0, "3001", true},
         }) {
        SCOPED_TRACE(c.nome);
        // The order and the configuration are rewritten before abre, so each screen starts from
        // its case's values.
        db().exec("UPDATE talvo_pcp.ordem_producao SET sobra = " + std::to_string(c.sobra) +
                  " WHERE id_ordem_producao = 10011");
        db().exec("UPDATE talvo.config_talvo SET versao_controle_estoque = " + std::to_string(c.versao) +
                  ", utiliza_rendimento = " + std::to_string(c.rendimento));
        TF_PesagemDesossaDetalhe& tela = abre();
        // The code is set without an exit, so no product is loaded before ProdutoPertenceFamilia
        // is called directly.
        tela.Edit3->setText(QStringLiteral("1001"));
        // ExigeSobra follows the order's sobra flag even when yield makes the family check ignore
        // it.
        EXPECT_EQ(tela.sessao().ExigeSobra(), c.sobra == 1);
        mensagens.clear();
        tamanhos.clear();
        if (!c.pertence)
            registraMensagem();
        EXPECT_EQ(tela.sessao().ProdutoPertenceFamilia(QLatin1String(c.produto)), c.pertence);
        if (c.pertence) {
            EXPECT_TRUE(mensagens.isEmpty());
        } else {
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_EQ(mensagens[0], QStringLiteral("O Produto ") + QLatin1String(c.produto) +
                                        QStringLiteral(" não pertence à Família Quartos Bovinos"));
            // The family message is shown at 27 points, unlike the size-20 refusals on the product
            // exit.
            EXPECT_EQ(tamanhos[0], 27);
        }
    }
}

// ---------------------------------------------------------------- candidates

// Beside table 1001's products: 1004 made of 1001 alone; 1005 made of two;
// 1006 listed by composition; 1007 made of an offal product; 1008 and 1010
// substitutes of the material 101 in 1001's technical sheet, 1008 of the
// family; 1009 a substitute of a sheet item production may not change.
class ProdutoCandidatos : public ProdutoTest {
protected:
    static void SetUpTestSuite()
    {
        // Materials 104 to 110 are added, each with its product. 1005 is made of 101 and 102, and
        // 1006 has romaneio_composicao 1. Materials 108 and 109 are put in family 4. Material 101
        // gets two sheet items under product 101. Item 1 allows production changes and has
        // substitutes 108 and 110. Item 2 does not, and has substitute 109.
        PlantTest::SetUpTestSuite();
        db().exec(
            "INSERT INTO talvo_mat.material (codigo_material, codigo_almoxarifado, id_layout_exp)"
            " SELECT m, 1, 3 FROM generate_series(104, 110) AS m;"
            "INSERT INTO talvo_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida,"
            "  sequencial_linha, codigo_material, codigo_almoxarifado, peso_bruto, forma_movimentacao, romaneio_composicao)"
            " VALUES (104, '1004', 'Traseiro reclassificado', 'KG', 1, 104, 1, 80, 'N', 0),"
            "        (105, '1005', 'Quartos em par', 'KG', 1, 105, 1, 140, 'N', 0),"
            "        (106, '1006', 'Traseiro em romaneio', 'KG', 1, 106, 1, 80, 'N', 1),"
            "        (107, '1007', 'Língua reclassificada', 'UN', 2, 107, 1, 2, 'N', 0),"
            "        (108, '1008', 'Traseiro substituto', 'KG', 1, 108, 1, 80, 'N', 0),"
            "        (109, '1009', 'Substituto sem alteração', 'KG', 1, 109, 1, 80, 'N', 0),"
            "        (110, '1010', 'Substituto fora da família', 'KG', 1, 110, 1, 80, 'N', 0);"
            "INSERT INTO talvo_ven.composicao (sequencial_produto, sequencial_produto_filho)"
            " VALUES (104, 101), (105, 101), (105, 102), (106, 101), (107, 201);"
            "INSERT INTO talvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (4, 108), (4, 109);"
            "INSERT INTO talvo_pcp.ficha_tecnica_item (id_ficha_tecnica_item, alteracao_producao, codigo_material,"
            "  sequencial_produto) VALUES (1, 1, 101, 101), (2, 0, 101, 101);"
            "INSERT INTO talvo_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item_sub, codigo_material, id_ficha_tecnica_item)"
            " VALUES (1, 108, 1), (2, 110, 1), (3, 109, 2)");
    }

    // The codes the candidate statement of order 10011 (table 1001, product
    // 101, family 4) gives, in order; a code twice is kept twice.
    static QStringList candidatos(sqlpesagem::TOpcoesProduto opcoes, bool pesquisa)
    {
        // opcoes arrives as a copy, so setting pesquisa here does not reach the caller's cases.
        opcoes.pesquisa = pesquisa;
        Query q;
        q.sql() << sqlpesagem::BuscaProduto(opcoes);
        q.bindParams({{QStringLiteral("ID_TABELA_PCP"), 1001},
                      {QStringLiteral("SEQUENCIAL_PRODUTO"), 101},
                      {QStringLiteral("ID_FAMILIA"), 4}});
        // Only the three named parameters are bound, fixing the order at table 1001, product 101
        // and family 4.
        q.open();
        // The search shows only the code and the description, under their titles.
        EXPECT_EQ(q.fieldCount(), pesquisa ? 2 : 8);
        // The search statement names its code column by its title, and the full statement by its
        // field name.
        const QString coluna = pesquisa ? QStringLiteral("Código") : QStringLiteral("CODIGO_PRODUTO");
        QStringList codigos;
        for (q.first(); !q.eof(); q.next())
            codigos << q.fieldByName(coluna).asString();
        // Sorting makes the joined string independent of the statement's row order. A code that
        // comes back twice still shows up twice.
        codigos.sort();
        return codigos;
    }
};

// Each line of the table is one set of options. The same codes must come from the full statement
// and from the search statement. Take unions with version 1, yield on and demand on. The result is
// 1001, plus 1004 (made of 1001 alone), plus 1008 and 1010 (substitutes under the sheet item that
// allows changes). Left out are 1009, whose item does not allow changes, and 1005, which has two
// components. 1006 and 1007 appear in no case.
TEST_F(ProdutoCandidatos, StatementByVersionYieldAndOrderDemand)
{
    struct Caso {
        bool unioes;  // RECLAS_PRODUTOS_ENTR_DESOSSA and the line's PERMITIR_SUBST_MP_ENT_PROD
        int versao;
        int rendimento;
        int exige;  // EXIGE_PRODUTO_MATERIA_PRIMA_OP
        const char* esperado;
    };
    const Caso casos[] = {
        {true, 2, 0, 1, "1001 1002 1003 1004"},
        {true, 1, 1, 1, "1001 1004 1008 1010"},
        {true, 1, 1, 0, "1001 1002 1003 1004 1008 1009"},
        {true, 1, 0, 1, "1001 1004 1008"},
        {true, 1, 0, 0, "1001"},
        {false, 2, 0, 1, "1001 1002 1003"},
        {false, 1, 1, 1, "1001"},
        {false, 1, 1, 0, "1001 1002 1003 1008 1009"},
        {false, 1, 0, 1, "1001"},
        {false, 1, 0, 0, "1001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.unioes ? "unions" : "no unions") + " version " + std::to_string(c.versao) +
                     " yield " + std::to_string(c.rendimento) + " demand " + std::to_string(c.exige));
        sqlpesagem::TOpcoesProduto opcoes;
        opcoes.versaoControleEstoque = c.versao;
        opcoes.rendimentoComFamilia = c.rendimento == 1;
        // The demand flag is only passed for version 1. The version-2 rows therefore give the same
        // result whatever their exige value.
        opcoes.exigeMateriaPrimaOP = c.versao == 1 && c.exige == 1;
        opcoes.reclassifica = c.unioes;
        opcoes.substitui = c.unioes;
        EXPECT_EQ(candidatos(opcoes, false).join(QLatin1Char(' ')), QLatin1String(c.esperado));
        EXPECT_EQ(candidatos(opcoes, true).join(QLatin1Char(' ')), QLatin1String(c.esperado));
    }
}

TEST_F(ProdutoCandidatos, AProductOfAUnionIsAccepted)
{
    // Reclassification is switched on in the parameters and substitution on the production lines.
    // Both unions then reach the screen's own candidate check.
    db().exec("UPDATE talvo_pcp.parametros SET reclas_produtos_entr_desossa = 1;"
              "UPDATE talvo_pcp.linha_producao SET permitir_subst_mp_ent_prod = 1");
    TF_PesagemDesossaDetalhe& tela = abre();
    // 1004 comes through reclassification and 1008 through substitution. Each is accepted with its
    // 80 kg gross as the average weight.
    for (const char* codigo : {"1004", "1008"}) {
        SCOPED_TRACE(codigo);
        produto(QLatin1String(codigo));
        EXPECT_FALSE(sessao().marcas().v_erro);
        EXPECT_DOUBLE_EQ(sessao().produto().PesoMedioProduto, 80);
    }
    // The description is the one left by the last code accepted, 1008.
    EXPECT_EQ(tela.Label13->text(), QStringLiteral("Traseiro substituto"));
    EXPECT_TRUE(textosVistos().isEmpty()) << textosVistos().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace talvo::test
