// The production-entry list against the demo plant: the order list's
// filters and columns, the refresh refusals and the order actions.

#include "DataAccessTest.h"
#include "Dialogos.h"
#include "GradeDados.h"
#include "PgTest.h"
#include "U_LoginLiberacaoPesagemDessosa.h"
#include "U_PesagemDesossa.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace talvo::test {
namespace {

// Terminal name the operator logs in under. The scale test compares the ESTACAO parameter against
// it, and the stop test stores it as a weighing's nome_terminal, so both depend on demo rows keyed
// to this same name.
const char* const Terminal = "TERMTESTE";

// The shared connection logged in as the operator, on this terminal.
class PesagemDesossaTest : public DataAccessTest {
protected:
    // Each test starts logged in as the operator on Terminal before any screen is opened.
    void SetUp() override { entraComoOperador(Terminal); }
    void TearDown() override
    {
        // The screen is destroyed first, while everything the base fixture set up is still in
        // place.
        tela_.reset();
        DataAccessTest::TearDown();
    }

    TF_PesagemDesossa& abre()
    {
        // Assigning a new screen destroys the previous one. Tests that call abre() twice get a
        // fresh screen that re-reads the database, and a reference kept from the earlier call must
        // not be used afterwards.
        tela_ = std::make_unique<TF_PesagemDesossa>();
        tela_->show();
        return *tela_;
    }
    void escolheLinha(qint64 linha)
    {
        QComboBox* combo = tela_->DBLookupComboBox2;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toLongLong() == linha) {
                combo->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, because Qt raises that signal only for
                // user choices. It is emitted by hand so the screen reacts as it would to the
                // operator.
                emit combo->activated(i);
                return;
            }
        // FAIL() returns only from this helper, so the calling test carries on with whatever line
        // was selected before.
        FAIL() << "line " << linha << " not offered";
    }
    // Order ids of the list, in the order shown.
    std::vector<qint64> ordens() const
    {
        std::vector<qint64> ids;
        // One id per grid row, in the order shown; an order listed twice appears twice.
        for (int i = 0; i < tela_->cxGrid1->quantidadeLinhas(); ++i)
            ids.push_back(tela_->cxGrid1->valor(i, QStringLiteral("ID_ORDEM_PRODUCAO")).toLongLong());
        return ids;
    }
    std::vector<qint64> tabelas() const
    {
        std::vector<qint64> ids;
        for (int i = 0; i < tela_->cxGrid1->quantidadeLinhas(); ++i) {
            const qint64 id = tela_->cxGrid1->valor(i, QStringLiteral("ID_TABELA_PCP")).toLongLong();
            // Only consecutive repeats are collapsed. Rows of tables 1001, 1001, 1002 give {1001,
            // 1002}, but a table that came back after another would be listed again.
            if (ids.empty() || ids.back() != id)
                ids.push_back(id);
        }
        return ids;
    }
    int linhaDaOrdem(qint64 ordem) const
    {
        const auto ids = ordens();
        const auto it = std::find(ids.begin(), ids.end(), ordem);
        // -1 means the order is not listed; tests compare against -1 to prove an order was
        // filtered out.
        return it == ids.end() ? -1 : int(it - ids.begin());
    }
    QString texto(qint64 ordem, const char* coluna) const
    {
        const int linha = linhaDaOrdem(ordem);
        EXPECT_GE(linha, 0) << "order " << ordem << " not listed";
        // The grid's column names carry the view's prefix, so "PESADAS" looks up
        // "cxGrid1DBBandedTableView1PESADAS".
        return tela_->cxGrid1->texto(
            linha, *tela_->cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1") + QLatin1String(coluna)));
    }
    void seleciona(qint64 ordem)
    {
        // A failed ASSERT here ends only this helper; the test continues.
        ASSERT_TRUE(tela_->cxGrid1->localiza(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem));
    }
    // Toolbar buttons are shown and hidden through their actions.
    bool botaoVisivel(QWidget* botao) const
    {
        // A widget placed on a QToolBar is wrapped in a QWidgetAction whose visibility decides
        // whether it shows. A button never added to the toolbar also reads as not visible.
        for (QAction* a : tela_->ToolBar1->actions())
            if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget() == botao)
                return a->isVisible();
        return false;
    }
    // A NULL result becomes "<null>", so a test comparing with a string tells NULL apart from an
    // empty value.
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    void salva(const QString& nome)
    {
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        // A fixed size keeps the screenshots comparable between runs.
        tela_->resize(1100, 600);
        tela_->grab().save(pasta + QLatin1Char('/') + nome);
    }

    // Records every dialog the screen shows (text, object name, title) and answers it with the
    // scripted response queued by responde or respondeBotao.
    DialogosRoteirizados dialogos;
    std::unique_ptr<TF_PesagemDesossa> tela_;
};

using Ids = std::vector<qint64>;

// A deboning line in stages: the first process, its orders and their totals.
class PesagemDesossaLinhaD : public PesagemDesossaTest {};
TEST_F(PesagemDesossaLinhaD, DeboningLineListsTheFirstProcessWithWeightOrCountDone)
{
    // Two new orders of table 1001 with the same two weighings, one in KG, one in UN.
    db().exec("INSERT INTO talvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data,"
              " sequencial_produto, codigo_unidade_medida, quantidade, situacao, id_processo, id_procedencia,"
              " id_parametro_lote) SELECT v.id, 1001, 1, t.data_programacao, 102, v.und, 10, 'P', 1, 1, 1"
              " FROM talvo_pcp.tabela_pcp t, (VALUES (10014, 'KG'), (10015, 'UN')) v(id, und)"
              " WHERE t.id_tabela_pcp = 1001");
    // Both orders get 10.5 and 4.5. The KG order's total is their sum, 15; the UN order counts its
    // weighings, 2.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso) VALUES"
              " (900001, 10014, 10.5), (900002, 10014, 4.5), (900003, 10015, 10.5), (900004, 10015, 4.5)");
    TF_PesagemDesossa& tela = abre();

    EXPECT_EQ(tela.DBLookupComboBox2->currentData().toLongLong(), 1);
    EXPECT_FALSE(tela.cmbProcessos->isHidden());
    EXPECT_EQ(tela.cmbProcessos->currentText(), QStringLiteral("Desossa"));
    EXPECT_EQ(texto(10014, "PESADAS"), QStringLiteral("15"));
    EXPECT_EQ(texto(10015, "PESADAS"), QStringLiteral("2"));
    // 10013 belongs to the second process, so the first process leaves it out.
    EXPECT_EQ(linhaDaOrdem(10013), -1) << "order of the second process listed";
    EXPECT_EQ(tabelas(), (Ids{1001, 1002, 1003}));
    // The screen's current order is the list's first row.
    EXPECT_EQ(tela.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toLongLong(), ordens().front());
    EXPECT_TRUE(tela.btnIniciar->isEnabled());
    EXPECT_TRUE(tela.cxGrid1->campoAgrupamento().isEmpty());
    EXPECT_TRUE(tela.cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1PLACA"))->visivel());
    EXPECT_FALSE(tela.cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1SITUACAOOP"))->visivel());
    EXPECT_FALSE(botaoVisivel(tela.B_EncerrarOP));
    EXPECT_TRUE(tela.pnlFiltraSituacao->isHidden());
    EXPECT_TRUE(tela.parametroBalancaExiste());
    salva(QStringLiteral("pesagem_desossa_linha_d.png"));

    // Index 1 is the second process; activated refilters the list down to its only order, 10013.
    tela.cmbProcessos->setCurrentIndex(1);
    emit tela.cmbProcessos->activated(1);
    EXPECT_EQ(ordens(), (Ids{10013}));
    EXPECT_EQ(tela.idProcesso(), 2);
}

// The industrialised line groups by order table and filters by situation;
// its tables are 2001 active, 2002 never started, 2003 deactivated.
class PesagemDesossaLinhaI : public PesagemDesossaTest {};
TEST_F(PesagemDesossaLinhaI, IndustrialisedLineFiltersBySituation)
{
    TF_PesagemDesossa& tela = abre();
    escolheLinha(2);
    EXPECT_FALSE(tela.pnlFiltraSituacao->isHidden());
    EXPECT_EQ(tela.cxGrid1->campoAgrupamento(), QStringLiteral("DESC_QUEBRA"));
    EXPECT_TRUE(botaoVisivel(tela.B_EncerrarOP));
    EXPECT_EQ(tabelas(), (Ids{2001, 2003}));
    EXPECT_EQ(texto(20031, "SITUACAOOP"), QStringLiteral("Desativada"));
    salva(QStringLiteral("pesagem_desossa_linha_i.png"));

    struct Caso {
        bool programada, ativa, desativada;
        Ids tabelas;
    };
    // The three boxes map to programmed→2002, started→2001 and closed→2003. With all three ticked,
    // all three tables are listed.
    for (const Caso& c : {Caso{false, true, false, {2001}}, Caso{true, false, false, {2002}},
                          Caso{false, false, true, {2003}}, Caso{true, true, true, {2001, 2002, 2003}}}) {
        tela.chkProgramada->setChecked(c.programada);
        tela.chkIniciado->setChecked(c.ativa);
        tela.chkEncerrada->setChecked(c.desativada);
        // Ticking the boxes alone does not refilter; the refresh is what applies them.
        tela.B_LocalizaClick();
        EXPECT_EQ(tabelas(), c.tabelas) << c.programada << c.ativa << c.desativada;
    }
}

// Enter (and Tab) go through the filters from top to bottom and end in the
// list, on a line in stages and on an industrialised line alike.
class PesagemDesossaTeclado : public PesagemDesossaTest {};
TEST_F(PesagemDesossaTeclado, EnterFollowsTheFiltersDownToTheList)
{
    TF_PesagemDesossa& tela = abre();
    // QApplication::focusWidget() reports focus only for the active window, so the window is
    // activated before keys are sent.
    QApplication::setActiveWindow(&tela);
    struct Caso {
        qint64 linha;
        std::vector<QWidget*> ordem;
    };
    const Caso casos[] = {
        {1, {tela.cmbProcessos, tela.AdrockDateTimeEdit1, tela.cxGrid1->tabela()}},
        {2, {tela.AdrockDateTimeEdit1, tela.chkProgramada, tela.chkIniciado, tela.chkEncerrada, tela.cxGrid1->tabela()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        escolheLinha(c.linha);
        // Each path starts at the line combo, at the top of the filters.
        tela.DBLookupComboBox2->setFocus();
        for (QWidget* esperado : c.ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* foco = QApplication::focusWidget();
            // A child of the expected widget also counts, since the table view or date edit may
            // hand focus to an inner widget.
            ASSERT_TRUE(foco == esperado || esperado->isAncestorOf(foco))
                << (foco ? foco->objectName().toStdString() : "nothing") << " instead of "
                << esperado->objectName().toStdString();
        }
    }
}

// With no open history row, the server's situation text reaches both columns.
class PesagemDesossaHistoricoNulo : public PesagemDesossaTest {};
TEST_F(PesagemDesossaHistoricoNulo, NullHistoryLetterPassesTheServerSituationThrough)
{
    // Closing the open history rows of 1001 and 2001 leaves those tables with no open row. The
    // situation then comes only from the server's text.
    db().exec("UPDATE talvo_pcp.historico_horas_tabela_pcp SET data_fim = localtimestamp(0)"
              " WHERE id_tabela_pcp IN (1001, 2001) AND data_fim IS NULL");
    TF_PesagemDesossa& tela = abre();
    EXPECT_EQ(texto(10011, "SITUACAO_TABELA_PCP"), QStringLiteral("Iniciada"));
    seleciona(10011);
    EXPECT_EQ(tela.ordem(QStringLiteral("SITUACAO_OP")).toString(), QStringLiteral("Iniciada"));
    escolheLinha(2);
    tela.chkProgramada->setChecked(true);
    tela.B_LocalizaClick();
    // With programmed ticked as well, 2001's 'Iniciada' matches none of the boxes, so only 2002
    // and 2003 remain.
    EXPECT_EQ(tabelas(), (Ids{2002, 2003})) << "an 'Iniciada' situation matches none of the boxes";
}

// Lines of type 'T' list only tables of operation 'R'; 'M' lists all.
class PesagemDesossaTipoLinha : public PesagemDesossaTest {};
TEST_F(PesagemDesossaTipoLinha, LineTypeSelectsTheOperations)
{
    // 1002 becomes the only table of operation 'R'.
    db().exec("UPDATE talvo_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 1002");
    for (const auto& [tipo, esperadas] : {std::pair{"T", Ids{1002}}, std::pair{"M", Ids{1001, 1002, 1003}}}) {
        db().exec(std::string("UPDATE talvo_pcp.linha_producao SET tipo_processo = '") + tipo +
                  "' WHERE id_linha_producao = 1");
        // The line type is read when the screen opens, so each case opens a fresh one.
        abre();
        EXPECT_EQ(tabelas(), esperadas) << tipo;
        // The PLACA column is hidden for both of these types.
        EXPECT_FALSE(tela_->cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1PLACA"))->visivel());
    }
}

// CONTROLA_PRODUCAO_TERMINAL: 1 only this terminal's orders, 0 all, other none.
class PesagemDesossaTerminal : public PesagemDesossaTest {};
TEST_F(PesagemDesossaTerminal, TerminalControl)
{
    // Without its terminal link, 10011 is listed only when the terminal is not checked.
    db().exec("DELETE FROM talvo_pcp.ordem_producao_terminal WHERE id_ordem_producao = 10011");
    struct Caso {
        int controla;
        bool listada, algumaListada, terminalVisivel;
    };
    // controla 1 lists other orders but not 10011; 0 lists everything and hides the terminal
    // label; 2 lists nothing and so disables start.
    for (const Caso& c : {Caso{1, false, true, true}, Caso{0, true, true, false}, Caso{2, false, false, true}}) {
        db().exec("UPDATE talvo_pcp.parametros SET controla_producao_terminal = " + std::to_string(c.controla));
        TF_PesagemDesossa& tela = abre();
        EXPECT_EQ(linhaDaOrdem(10011) >= 0, c.listada) << c.controla;
        EXPECT_EQ(tela.cxGrid1->quantidadeLinhas() > 0, c.algumaListada) << c.controla;
        EXPECT_EQ(tela.btnIniciar->isEnabled(), c.algumaListada) << c.controla;
        EXPECT_EQ(!tela.lblTerminal->isHidden(), c.terminalVisivel) << c.controla;
    }
}

// This terminal's scale parameters: decimals of its row, 2 without a row.
class PesagemDesossaBalanca : public PesagemDesossaTest {};
TEST_F(PesagemDesossaBalanca, ScaleParametersOfThisTerminal)
{
    db().exec("UPDATE talvo_pcp.parametro_balanca SET numero_decimais = 3, nome_alias = 'BALANÇA 1'"
              " WHERE id_parametro_balanca = 1");
    TF_PesagemDesossa& tela = abre();
    EXPECT_TRUE(tela.parametroBalancaExiste());
    EXPECT_EQ(tela.numeroDecimais(), 3);
    EXPECT_EQ(tela.aliasTerminal(), QStringLiteral("BALANÇA 1"));
    EXPECT_EQ(tela.parametroBalanca(QStringLiteral("ESTACAO")).toString(), QLatin1String(Terminal));

    // A NULL decimal count falls back to 2.
    db().exec("UPDATE talvo_pcp.parametro_balanca SET numero_decimais = NULL WHERE id_parametro_balanca = 1");
    EXPECT_EQ(abre().numeroDecimais(), 2);

    // The screen takes its terminal name from ClientName, and this name has no scale parameter
    // row.
    qputenv("ClientName", "SEMBALANCA");
    TF_PesagemDesossa& outra = abre();
    EXPECT_EQ(outra.nomeTerminal(), QStringLiteral("SEMBALANCA"));
    EXPECT_FALSE(outra.parametroBalancaExiste());
    EXPECT_EQ(outra.numeroDecimais(), 2);
    EXPECT_FALSE(outra.parametroBalanca(QStringLiteral("ESTACAO")).isValid());
}

// Production by location: the location's text, other locations' weighings
// ignored, and a user without a location refused.
class PesagemDesossaLocal : public PesagemDesossaTest {};
TEST_F(PesagemDesossaLocal, ProductionByLocation)
{
    db().exec("UPDATE talvo_pcp.parametros SET producao_por_local = 1");
    db().exec("INSERT INTO talvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data,"
              " sequencial_produto, codigo_unidade_medida, quantidade, situacao, id_processo, id_procedencia,"
              " id_parametro_lote) SELECT 10014, 1001, 1, t.data_programacao, 102, 'KG', 10, 'P', 1, 1, 1"
              " FROM talvo_pcp.tabela_pcp t WHERE t.id_tabela_pcp = 1001");
    // Weighings of 7 at location 1, 5 at location 2 and 1 with no location. The total 8 is 7 + 1:
    // the operator's location and the NULL one count, location 2 does not.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, id_local_producao)"
              " VALUES (900001, 10014, 7, 1), (900002, 10014, 5, 2), (900003, 10014, 1, NULL)");
    TF_PesagemDesossa& tela = abre();
    EXPECT_TRUE(tela.usandoLocalProducao());
    EXPECT_EQ(tela.localProducao(), 1);
    EXPECT_EQ(texto(10014, "DESCRICAO_LOCAL"), QStringLiteral("1 - Sala de Desossa"));
    EXPECT_EQ(texto(10014, "PESADAS"), QStringLiteral("8"));

    // Removing the operator's location link leaves localProducao at -1, an empty list and a
    // message.
    db().exec("DELETE FROM talvo_pcp.local_producao_usuario WHERE usuario = 'OPERADOR'");
    // Cleared so the last dialog recorded is the one from this opening.
    dialogos.vistos.clear();
    abre();
    EXPECT_EQ(tela_->localProducao(), -1);
    EXPECT_EQ(tela_->cxGrid1->quantidadeLinhas(), 0);
    ASSERT_FALSE(dialogos.vistos.empty());
    EXPECT_TRUE(dialogos.vistos.back().texto.startsWith(
        QStringLiteral("Nenhum \"Local de Produção\" cadastrado para o usuário OPERADOR.")));
}

class PesagemDesossaData : public PesagemDesossaTest {};
TEST_F(PesagemDesossaData, FutureDateIsRefusedAndAnEmptyListDisablesStart)
{
    TF_PesagemDesossa& tela = abre();
    const int antes = tela.cxGrid1->quantidadeLinhas();
    ASSERT_GT(antes, 0);
    // The date change triggers the check at once; the refusal leaves the list as it was.
    tela.AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(1));
    ASSERT_FALSE(dialogos.vistos.empty());
    EXPECT_EQ(dialogos.vistos.back().texto, QStringLiteral("Data ordem não pode ser maior que a atual !"));
    EXPECT_EQ(tela.cxGrid1->quantidadeLinhas(), antes) << "the list stays as it was";

    dialogos.vistos.clear();
    {
        // The blocker suppresses the date's change signal, so the future date is set without any
        // check.
        const QSignalBlocker semRecarga(tela.AdrockDateTimeEdit1);
        tela.AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(1));
    }
    QApplication::setActiveWindow(&tela);
    tela.AdrockDateTimeEdit1->setFocus();
    // Another window taking the focus (the error's own dialog, the calendar)
    // is no leaving of the date edit; the window's own refresh checks once.
    QWidget outraJanela;
    outraJanela.show();
    // Switching windows back and forth must not count as leaving the date edit.
    QApplication::setActiveWindow(&outraJanela);
    QApplication::setActiveWindow(&tela);
    EXPECT_TRUE(dialogos.vistos.empty());
    EXPECT_EQ(QApplication::focusWidget(), tela.AdrockDateTimeEdit1);
    // Exactly one message, raised by the refresh, even though the refresh also takes the focus
    // from the date edit.
    tela.B_LocalizaClick();
    EXPECT_EQ(dialogos.vistos.size(), 1u) << "the refresh clears the focus without a check of its own";

    dialogos.vistos.clear();
    tela.AdrockDateTimeEdit1->setFocus();
    // Moving focus to another control of the same window is what triggers the check.
    tela.DBLookupComboBox2->setFocus();
    ASSERT_EQ(dialogos.vistos.size(), 1u) << "leaving the date edit for another control checks the date";
    EXPECT_EQ(dialogos.vistos.back().texto, QStringLiteral("Data ordem não pode ser maior que a atual !"));
    EXPECT_EQ(QApplication::focusWidget(), tela.AdrockDateTimeEdit1) << "back to the date";
    // A second window switch after the warning must not repeat it.
    QApplication::setActiveWindow(&outraJanela);
    QApplication::setActiveWindow(&tela);
    EXPECT_EQ(dialogos.vistos.size(), 1u) << "the message once";

    // The demo plant has no orders 30 days back, so the list empties and start is disabled.
    tela.AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-30));
    EXPECT_EQ(tela.cxGrid1->quantidadeLinhas(), 0);
    EXPECT_FALSE(tela.btnIniciar->isEnabled());
}

class PesagemDesossaIniciar : public PesagemDesossaTest {};
TEST_F(PesagemDesossaIniciar, StartOpensOnlyStartedOrdersAndRefreshes)
{
    TF_PesagemDesossa& tela = abre();
    escolheLinha(2);
    tela.chkProgramada->setChecked(true);
    tela.B_LocalizaClick();
    // 20021's table was never started, so start refuses it.
    seleciona(20021);
    dialogos.vistos.clear();
    QTest::mouseClick(tela.btnIniciar, Qt::LeftButton);
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_TRUE(dialogos.vistos[0].texto.startsWith(QStringLiteral("Operação não permitida!")));

    seleciona(20011);
    // The weighing is inserted after the list loaded, so antes still holds the old total.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso)"
              " VALUES (900001, 20011, 12)");
    const QString antes = texto(20011, "PESADAS");
    // The detail screen is answered by the recorder. After it closes the list is reloaded, so the
    // new 12 shows in PESADAS.
    QTest::mouseClick(tela.btnIniciar, Qt::LeftButton);
    ASSERT_EQ(dialogos.vistos.size(), 2u);
    EXPECT_EQ(dialogos.vistos[1].objeto, QStringLiteral("F_PesagemDesossaDetalhe"));
    EXPECT_EQ(dialogos.vistos[1].titulo, QStringLiteral("Detalhes Entrada Produção"));
    EXPECT_NE(texto(20011, "PESADAS"), antes) << "list not refreshed after the weighing screen";
}

class PesagemDesossaEncerrar : public PesagemDesossaTest {};
TEST_F(PesagemDesossaEncerrar, CloseOrderUnderReleaseLogin)
{
    // The number of closing log rows before the test, so each check can tell whether a row was
    // added.
    const std::string logs = "SELECT count(*) FROM talvo_pec.pesagem_desossa_log WHERE descricao LIKE 'ENCERRAMENTO%'";
    const std::string antes = valor(logs);
    TF_PesagemDesossa& tela = abre();
    // Answer for the release login: it marks the login as connected and accepts. The cast only
    // holds if the dialog answered is that login.
    const auto libera = [](QDialog& d) {
        static_cast<TF_LoginLiberacaoPesagemDesossa&>(d).Conected = true;
        return int(QDialog::Accepted);
    };

    // 10032 is already closed, so printing is enabled and closing refuses without a log row.
    seleciona(10032);  // already closed
    EXPECT_TRUE(tela.b_imprime->isEnabled());
    QTest::mouseClick(tela.b_imprime, Qt::LeftButton);
    EXPECT_EQ(dialogos.vistos.back().objeto, QStringLiteral("F_PesagemDesossaImpressao"));
    dialogos.responde(libera);
    QTest::mouseClick(tela.B_Encerra, Qt::LeftButton);
    EXPECT_EQ(dialogos.vistos.back().texto, QStringLiteral("Ordem Já Encerrada ou Finalizada Automaticamente!"));
    EXPECT_EQ(valor(logs), antes);

    seleciona(10031);
    EXPECT_FALSE(tela.b_imprime->isEnabled());
    // The login dialog shows without being released, so the order stays 'P' and no log row is
    // added.
    QTest::mouseClick(tela.B_Encerra, Qt::LeftButton);  // login cancelled
    EXPECT_EQ(dialogos.vistos.back().objeto, QStringLiteral("TF_LoginLiberacaoPesagemDesossa"));
    EXPECT_EQ(valor(logs), antes);
    EXPECT_EQ(valor("SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10031"), "P");

    dialogos.responde(libera);
    QTest::mouseClick(tela.B_Encerra, Qt::LeftButton);
    EXPECT_EQ(valor("SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10031"), "A");
    // The log keeps the previous situation in its text, the user, liberacao 0 and
    // id_pesagem_desossa 0.
    EXPECT_EQ(valor("SELECT descricao || '|' || username || '|' || liberacao || '|' || id_pesagem_desossa"
                    " FROM talvo_pec.pesagem_desossa_log WHERE id_ordem_producao = 10031"
                    " AND descricao LIKE 'ENCERRAMENTO%'"),
              "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P |OPERADOR|0|0");
}

class PesagemDesossaFinalizar : public PesagemDesossaTest {};
TEST_F(PesagemDesossaFinalizar, FinalizeChecksTheSituationOnTheServerFirst)
{
    const std::string desativacoes =
        "SELECT count(*) FROM talvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 2001 AND situacao = 'D'";
    TF_PesagemDesossa& tela = abre();
    escolheLinha(2);
    seleciona(20011);
    // Precondition: the screen loaded 2001 as started.
    ASSERT_EQ(tela.ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString(), QStringLiteral("Iniciada"));

    // Another terminal deactivates the table meanwhile.
    PgConnection outro(plant().tcpConninfo("SUPERVISOR", demoPassword()));
    // A second connection changes the table behind the screen's back, so its loaded situation goes
    // stale.
    outro.exec("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(2001, 'outro terminal', 'E')");
    dialogos.vistos.clear();
    // Yes answers the confirmation question. The screen rechecks the situation on the server and
    // stops with the warning.
    dialogos.respondeBotao(QMessageBox::Yes);
    QTest::mouseClick(tela.B_EncerrarOP, Qt::LeftButton);
    // The question, then one warning.
    ASSERT_EQ(dialogos.vistos.size(), 2u);
    EXPECT_EQ(dialogos.vistos.back().texto,
              QStringLiteral("Atenção!\nA OP 2001 pode ter sido alterada por outro programa e não está com a situação "
                             "correta! Para prosseguir é necessário atualizar a tela."));
    // Still one deactivation, the other connection's own; the screen added none.
    EXPECT_EQ(valor(desativacoes), "1");
    EXPECT_EQ(texto(20011, "SITUACAOOP"), QStringLiteral("Desativada")) << "list not refreshed";

    // Reactivated, and finalised from here.
    outro.exec("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(2001, 'retomada', 'A')");
    // The list is refreshed so the screen sees the reactivation.
    tela.B_LocalizaClick();
    seleciona(20011);
    // Answering No leaves the table untouched.
    dialogos.respondeBotao(QMessageBox::No);
    QTest::mouseClick(tela.B_EncerrarOP, Qt::LeftButton);
    EXPECT_EQ(valor(desativacoes), "1");
    dialogos.respondeBotao(QMessageBox::Yes);
    QTest::mouseClick(tela.B_EncerrarOP, Qt::LeftButton);
    // Yes now adds the second deactivation, and its open history row carries the finalisation
    // reason.
    EXPECT_EQ(valor(desativacoes), "2");
    EXPECT_EQ(valor("SELECT motivo FROM talvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 2001"
                    " AND data_fim IS NULL"),
              "Produção Finalizada");
    EXPECT_EQ(texto(20011, "SITUACAOOP"), QStringLiteral("Desativada"));
}

class PesagemDesossaCores : public PesagemDesossaTest {};
TEST_F(PesagemDesossaCores, RowColours)
{
    abre();
    const auto cor = [&](qint64 ordem, int papel) {
        // Colours are read from column 1 of the row holding the order.
        return tela_->cxGrid1->tabela()->model()->index(linhaDaOrdem(ordem), 1).data(papel).value<QColor>();
    };
    seleciona(10011);
    EXPECT_EQ(cor(10011, Qt::ForegroundRole), QColor(Qt::white));
    // The selected row is white on dark blue; a closed order (10032) is grey, an open one (10031)
    // black.
    EXPECT_EQ(cor(10011, Qt::BackgroundRole), QColor(10, 36, 106));
    EXPECT_EQ(cor(10032, Qt::ForegroundRole), QColor(128, 128, 128));
    EXPECT_EQ(cor(10031, Qt::ForegroundRole), QColor(Qt::black));

    // With yield enabled and 1003's history gone, 10011 turns green while 10031 of a programmed
    // table stays black.
    db().exec("UPDATE talvo.config_talvo SET utiliza_rendimento = 1");
    db().exec("DELETE FROM talvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 1003");
    abre();
    seleciona(10032);
    // With the closed order 10032 selected, the close button is hidden.
    EXPECT_FALSE(botaoVisivel(tela_->B_Encerra));
    EXPECT_EQ(cor(10011, Qt::ForegroundRole), QColor(0, 128, 0));
    EXPECT_EQ(cor(10031, Qt::ForegroundRole), QColor(Qt::black)) << "a programmed table";
}

// "&Parar" hands the current order table to the stoppage panel.
class PesagemDesossaParar : public PesagemDesossaTest {};
TEST_F(PesagemDesossaParar, StopsTheCurrentOrderTable)
{
    const QString semOp = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
    // The panel finds a table active through this terminal's weighings.
    db().exec(std::string("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso,"
                          " nome_terminal, data_movimento) VALUES (900001, 20011, 3, '") +
              Terminal + "', localtimestamp(0))");
    // With stoppage control off, the stop panel is hidden.
    db().exec("UPDATE talvo_pcp.parametros SET utiliza_controle_paradas = 0");
    EXPECT_FALSE(botaoVisivel(abre().pnlParar));
    db().exec("UPDATE talvo_pcp.parametros SET utiliza_controle_paradas = 1");
    TF_PesagemDesossa& tela = abre();
    ASSERT_TRUE(botaoVisivel(tela.pnlParar));
    escolheLinha(2);
    tela.chkProgramada->setChecked(true);
    tela.B_LocalizaClick();

    // A table that was never started has no active order, so the panel's warning appears.
    seleciona(20021);  // a table not started
    dialogos.vistos.clear();
    QTest::mouseClick(tela.btnParar, Qt::LeftButton);
    ASSERT_FALSE(dialogos.vistos.empty());
    EXPECT_EQ(dialogos.vistos.back().texto, semOp);

    seleciona(20011);
    dialogos.vistos.clear();
    QTest::mouseClick(tela.btnParar, Qt::LeftButton);
    // For the started table the warning must not appear in any dialog shown.
    for (const auto& visto : dialogos.vistos)
        EXPECT_NE(visto.texto, semOp);
}

} // namespace
} // namespace talvo::test
