// The stoppage panel against a plant database: idle interval, automatic and
// manual stops, the choice rules of the red panel, reopening an open stop and
// the logoff's process list.

#include "DataAccessTest.h"
#include "Dialogos.h"
#include "RotinasBanco.h"
#include "JanelaGrade.h"
#include "U_ControleParadaProducao.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace talvo::test {
namespace {

// Each test starts with no open stop in the plant database and the idle parameter at 5. The test
// also starts with the line this terminal weighed for today in linha_, while dialogos records and
// answers every message and dialog the panel shows.
class ControleParada : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // Open stops from earlier runs are removed so paradasAbertas counts only the stops a test
        // makes, and the start-up test finds only the stop it inserts itself.
        db().exec("DELETE FROM talvo_pcp.controle_parada_producao WHERE data_hora_final IS NULL");
        // A value of 5 gives a 300000 ms idle interval (see the first case below), which is what
        // the idle-stop test expects when it checks the 300 to 305 s backdating.
        db().exec("UPDATE talvo_pcp.parametros SET tempo_ocioso_ctrl_paradas = 5");
        // The line this terminal weighed for today.
        linha_ = std::stoll(db().value("SELECT t.id_linha_producao FROM talvo_pec.pesagem_desossa pd"
                                       "  JOIN talvo_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao"
                                       "  JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = op.id_tabela_pcp"
                                       " WHERE pd.nome_terminal = $1 AND t.data_encerramento IS NULL"
                                       "   AND trunc(pd.data_movimento) = trunc(localtimestamp(0))"
                                       " ORDER BY pd.data_movimento DESC LIMIT 1",
                                       {NomeTerminal().toStdString()})
                                 .value());
    }

    // Counts every stop with no end time, whatever its terminal or line.
    int paradasAbertas() const
    {
        return std::stoi(db().value("SELECT count(*) FROM talvo_pcp.controle_parada_producao WHERE data_hora_final IS NULL").value());
    }

    // What the panel shows when it opens: shown for real, then handed to the step.
    void noPainel(std::function<void(TF_ControleParadaProducao&)> passo)
    {
        // Queues one answer, so only the next dialog shown through the interaction interface runs
        // the step. The static_cast relies on that dialog being the stoppage panel. The dialog is
        // shown so its grids lay out and paint, hidden afterwards, and the answer is always 0.
        dialogos.responde([passo = std::move(passo)](QDialog& d) {
            d.show();
            passo(static_cast<TF_ControleParadaProducao&>(d));
            d.hide();
            return 0;
        });
    }

    // Searches every descendant label of the grid for an exact text match. When nothing matches it
    // records a non-fatal failure and returns null, so the test goes on.
    static QLabel* tile(QWidget* grade, const QString& texto)
    {
        for (QLabel* l : grade->findChildren<QLabel*>())
            if (l->text() == texto)
                return l;
        ADD_FAILURE() << "no tile " << texto.toStdString();
        return nullptr;
    }

    // Counts recorded messages and dialogs whose text equals texto. vistos grows for the whole
    // test unless a test clears it.
    int mensagens(const QString& texto) const
    {
        return static_cast<int>(std::count_if(dialogos.vistos.begin(), dialogos.vistos.end(),
                                              [&](const auto& v) { return v.texto == texto; }));
    }

    // Installs itself as the interaction on construction and uninstalls on destruction, so it
    // answers dialogs for exactly the fixture's lifetime.
    DialogosRoteirizados dialogos;
    qint64 linha_ = 0;
    // Compared with Visto::texto character for character, so these must match the panel's messages
    // exactly.
    const QString semMotivo = QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!");
    const QString semOrdem = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
};

// The stored value is read as minutes: 5 gives 300000 ms and 2 gives 120000 ms. Zero, NULL and
// negative values all fall back to 30000 ms. Each case builds a new panel after the update, so
// both the reported interval and the timer's own interval reflect the stored value.
TEST_F(ControleParada, IdleIntervalComesFromTheCompanyParameter)
{
    const struct {
        const char* valor;
        int ms;
    } casos[] = {{"5", 300000}, {"0", 30000}, {"NULL", 30000}, {"-2", 30000}, {"2", 120000}};
    for (const auto& c : casos) {
        db().exec(std::string("UPDATE talvo_pcp.parametros SET tempo_ocioso_ctrl_paradas = ") + c.valor);
        TF_ControleParadaProducao painel;
        painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
        EXPECT_EQ(painel.intervaloOcioso(), c.ms) << c.valor;
        EXPECT_EQ(painel.TimerOcioso->interval(), c.ms) << c.valor;
    }
}

TEST_F(ControleParada, InputStopsTheIdleTimerAndTheNextIdleMomentStartsIt)
{
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    // The timer is only seen active once pending events have run, so they are processed before the
    // first check.
    QCoreApplication::processEvents();
    ASSERT_TRUE(painel.TimerOcioso->isActive());

    QWidget alvo;
    const std::function<void()> entradas[] = {
        [&] { QTest::keyClick(&alvo, Qt::Key_A); },
        [&] { QTest::mousePress(&alvo, Qt::RightButton); },
        [&] {
            // A custom activity event sent to the application object counts as operator input,
            // just like a key or a mouse press.
            QEvent atividade(EventoAtividadeOperador());
            QCoreApplication::sendEvent(qApp, &atividade);
        },
    };
    // Each kind of input stops the timer at once, and processing the pending events (the next idle
    // moment) starts it again.
    for (const auto& entrada : entradas) {
        entrada();
        EXPECT_FALSE(painel.TimerOcioso->isActive());
        QCoreApplication::processEvents();
        EXPECT_TRUE(painel.TimerOcioso->isActive());
    }
    // A line change stops it too.
    painel.atualizaLinhaProducao(linha_);
    EXPECT_FALSE(painel.TimerOcioso->isActive());
}

// noPainel queues the step before the idle timeout at the end, so the step runs while the stop
// that timeout opened is showing.
TEST_F(ControleParada, IdleStopIsDatedBackByTheIntervalAndClosedWithTheChosenMotive)
{
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    const QString screenshots = QStringLiteral(TALVO_SCREENSHOT_DIR);
    QDir().mkpath(screenshots);

    std::optional<qint64> atraso;
    noPainel([&](TF_ControleParadaProducao& p) {
        // Seconds between the recorded start and now on the server clock.
        atraso = std::stoll(db().value("SELECT extract(epoch FROM localtimestamp(0) - data_hora_inicio)::bigint"
                                       "  FROM talvo_pcp.controle_parada_producao WHERE data_hora_final IS NULL")
                                .value());
        // The stop is dated back by the 5-minute interval, so the stop watch starts at 00:05
        // rather than 00:00.
        EXPECT_EQ(p.lblCronometro->text().left(5), QStringLiteral("00:05"));
        // Grabbing paints the grids, so before any choice.
        p.resize(1024, 768);
        EXPECT_TRUE(p.grab().save(screenshots + QStringLiteral("/controle_parada.png")));
        // Idle again while showing: no second stop.
        p.TimerOciosoTimer();
        EXPECT_EQ(paradasAbertas(), 1);

        // A category alone is not enough: closing is refused and semMotivo is shown, which is
        // counted once below.
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Manutenção")), Qt::LeftButton);
        p.close();
        EXPECT_TRUE(p.isVisible()) << "closed without a motive";
        QTest::mouseClick(tile(p.DBCtrlGrid2, QStringLiteral("Falha na esteira")), Qt::LeftButton);
        QCoreApplication::processEvents();  // the highlight alone repaints no grid
        p.close();
        EXPECT_FALSE(p.isVisible());
    });
    painel.TimerOciosoTimer();

    ASSERT_TRUE(atraso);
    EXPECT_GE(*atraso, 300);
    EXPECT_LE(*atraso, 305);
    EXPECT_EQ(mensagens(semMotivo), 1);
    EXPECT_EQ(paradasAbertas(), 0);
    // Checks the closed stop's motive (2, the one chosen), line, origin 0 for this idle stop,
    // operator (the database session user), workstation (the terminal name) and that an end time
    // was written.
    const PgResult r = db().exec("SELECT id_categoria_parada_motivo, id_linha_producao, origem_parada, operador, estacao_trabalho,"
                                 "       data_hora_final IS NOT NULL"
                                 "  FROM talvo_pcp.controle_parada_producao ORDER BY id_controle_parada_producao DESC LIMIT 1");
    EXPECT_EQ(r.text(0, 0), "2");
    EXPECT_EQ(r.text(0, 1), std::to_string(linha_));
    EXPECT_EQ(r.text(0, 2), "0");
    EXPECT_EQ(r.text(0, 3), db().value("SELECT session_user").value());
    EXPECT_EQ(r.text(0, 4), NomeTerminal().toStdString());
    EXPECT_EQ(r.text(0, 5), "t");
}

TEST_F(ControleParada, WithoutAnActiveOrderNothingIsRecorded)
{
    // Another line; this terminal's line but an order table it never weighed for.
    const std::pair<qint64, qint64> casos[] = {{999, 0}, {linha_, 999999}};
    for (const auto& [linha, tabela] : casos) {
        TF_ControleParadaProducao painel;
        painel.gerenciarParada(TPrograma::EntradaProducao, linha);
        painel.setIdTabelaPCP(tabela);
        // Cleared per case so each case's counts start from zero.
        dialogos.vistos.clear();
        painel.ativaParadaProducao();
        EXPECT_EQ(mensagens(semOrdem), 1);
        painel.TimerOciosoTimer();
        EXPECT_EQ(mensagens(semOrdem), 1) << "the automatic stop stays silent";
        // A single recorded entry, the message from ativaParadaProducao, shows that neither call
        // opened the panel.
        EXPECT_EQ(dialogos.vistos.size(), 1u) << "no panel";
        EXPECT_EQ(paradasAbertas(), 0);
    }
}

// The flow is: choose a motive, repaint the motive grid, and check that the choice and its yellow
// highlight are gone, with the tile back to its (255, 206, 206) colour.
TEST_F(ControleParada, RepaintOfTheMotiveGridClearsTheChoice)
{
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    noPainel([&](TF_ControleParadaProducao& p) {
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Manutenção")), Qt::LeftButton);
        QLabel* motivo = tile(p.DBCtrlGrid2, QStringLiteral("Falha na esteira"));
        QTest::mouseClick(motivo, Qt::LeftButton);
        EXPECT_EQ(p.motivoSelecionado(), 2);
        EXPECT_EQ(motivo->palette().color(QPalette::Window), QColor(Qt::yellow));
        p.DBCtrlGrid2->repaint();
        EXPECT_EQ(p.motivoSelecionado(), 0);
        EXPECT_EQ(motivo->palette().color(QPalette::Window), QColor(255, 206, 206));
        p.close();
        EXPECT_TRUE(p.isVisible());
        // Choosing another category drops the motive of the old one.
        QTest::mouseClick(motivo, Qt::LeftButton);
        // Picking a new category clears the motive chosen under the old one, even though that
        // motive tile was clicked again just before.
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Qualidade")), Qt::LeftButton);
        EXPECT_EQ(p.motivoSelecionado(), 0);
        // QList::value gives null instead of failing when the grid has no labels.
        QTest::mouseClick(p.DBCtrlGrid2->findChildren<QLabel*>().value(0), Qt::LeftButton);
        p.close();
        EXPECT_FALSE(p.isVisible());
    });
    painel.ativaParadaProducao();
    // Only the refused close in the middle shows semMotivo, and the accepted close leaves no stop
    // open.
    EXPECT_EQ(mensagens(semMotivo), 1);
    EXPECT_EQ(paradasAbertas(), 0);
}

// rolagemMaxima gives the last first row, primeiro the first item shown at that row, and quantos
// how many items are shown there. With 5 rows, 3 columns and 16 items there are 6 rows in all, so
// the last first row is 1, the first item shown is 1*3 = 3, and 16 - 3 = 13 items are shown. With
// 19 items there are 7 rows, giving row 2, first item 6 and 13 shown.
TEST(JanelaGrade, ScrollReachesTheLastRowOfTheList)
{
    struct Caso {
        int linhas, colunas, total;
        int maxima;           // last first row
        int primeiro, quantos;  // shown at that row
    };
    const Caso casos[] = {
        {5, 1, 0, 0, 0, 0},  {5, 1, 5, 0, 0, 5},   {5, 1, 7, 2, 2, 5},   {5, 3, 15, 0, 0, 15},
        {5, 3, 16, 1, 3, 13}, {5, 3, 17, 1, 3, 14}, {5, 3, 19, 2, 6, 13}, {5, 3, 2, 0, 0, 2},
    };
    for (const Caso& c : casos) {
        const JanelaGrade janela(c.linhas, c.colunas);
        EXPECT_EQ(janela.rolagemMaxima(c.total), c.maxima) << c.colunas << "x" << c.linhas << " " << c.total;
        EXPECT_EQ(janela.primeiro(c.maxima), c.primeiro) << c.total;
        EXPECT_EQ(janela.quantos(c.maxima, c.total), c.quantos) << c.total;
    }
    // Row 9 starts at item 27, beyond the 17 items, so nothing is shown.
    EXPECT_EQ(JanelaGrade(5, 3).quantos(9, 17), 0) << "past the list";
}

// The demo has seven categories and seventeen maintenance motives: more than
// the five rows of each grid show.
TEST_F(ControleParada, EveryCategoryAndMotiveIsReachedByScrollingTheGrids)
{
    // Lists the labels the grid currently holds. The size checks below show the grid keeps labels
    // only for the visible tiles.
    const auto textos = [](QWidget* grade) {
        QStringList t;
        for (QLabel* l : grade->findChildren<QLabel*>())
            t << l->text();
        return t;
    };
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    noPainel([&](TF_ControleParadaProducao& p) {
        // The scroll bars are found by objectName, so renaming them in the form breaks this test.
        auto* categorias = p.findChild<QScrollBar*>(QStringLiteral("sbCategoriaParada"));
        auto* motivos = p.findChild<QScrollBar*>(QStringLiteral("sbMotivoParada"));
        ASSERT_TRUE(categorias && motivos);
        EXPECT_EQ(textos(p.DBCtrlGrid1).size(), 5);
        EXPECT_FALSE(textos(p.DBCtrlGrid1).contains(QStringLiteral("Utilidades (vapor, ar comprimido, energia)")));
        EXPECT_TRUE(categorias->isVisible());
        EXPECT_FALSE(motivos->isVisible()) << "the first category's motives fit";

        // Scrolling to the end shows the last five of the seven categories, which brings
        // Utilidades into view as category 7.
        categorias->setValue(categorias->maximum());
        EXPECT_EQ(textos(p.DBCtrlGrid1),
                  (QStringList{"Manutenção", "Pausas e intervalos", "Qualidade", "Segurança do trabalho",
                               "Utilidades (vapor, ar comprimido, energia)"}));
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Utilidades (vapor, ar comprimido, energia)")), Qt::LeftButton);
        EXPECT_EQ(p.categoriaSelecionada(), 7);
        EXPECT_EQ(textos(p.DBCtrlGrid2), (QStringList{"Falta de vapor", "Queda de energia"}));

        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Manutenção")), Qt::LeftButton);
        // Manutenção's 17 motives fill 6 rows of 3, so 15 fit and the scroll bar appears. At the
        // maximum (row 1) the grid shows items 3 to 16, which is 14 labels.
        EXPECT_EQ(textos(p.DBCtrlGrid2).size(), 15);
        ASSERT_TRUE(motivos->isVisible());
        EXPECT_FALSE(textos(p.DBCtrlGrid2).contains(QStringLiteral("Vazamento de água no piso")));
        motivos->setValue(motivos->maximum());
        EXPECT_EQ(textos(p.DBCtrlGrid2).size(), 14) << "from the second row to the last motive";
        EXPECT_EQ(p.categoriaSelecionada(), 1) << "scrolling the motives keeps the category";
        QTest::mouseClick(tile(p.DBCtrlGrid2, QStringLiteral("Vazamento de água no piso")), Qt::LeftButton);
        // Scrolling the categories drops the category chosen with its tile.
        categorias->setValue(0);
        EXPECT_EQ(p.categoriaSelecionada(), 0);
        // Closing is refused because the category was dropped, even though a motive had been
        // clicked.
        p.close();
        EXPECT_TRUE(p.isVisible());
        categorias->setValue(categorias->maximum());
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Manutenção")), Qt::LeftButton);
        motivos->setValue(motivos->maximum());
        QTest::mouseClick(tile(p.DBCtrlGrid2, QStringLiteral("Vazamento de água no piso")), Qt::LeftButton);
        p.close();
        EXPECT_FALSE(p.isVisible());
    });
    painel.ativaParadaProducao();
    EXPECT_EQ(paradasAbertas(), 0);
    // The record holds the motive chosen last, after scrolling back to it.
    EXPECT_EQ(db().value("SELECT id_categoria_parada_motivo FROM talvo_pcp.controle_parada_producao"
                         " ORDER BY id_controle_parada_producao DESC LIMIT 1"),
              "27");
}

TEST_F(ControleParada, OpenStopIsReopenedAtStartUpWithItsStopWatch)
{
    // This is an open stop of this terminal and line, belonging to another operator and started 1
    // h 2 min 3 s ago. noPainel is queued before the panel is built because the reopening happens
    // inside gerenciarParada.
    db().exec("INSERT INTO talvo_pcp.controle_parada_producao (id_controle_parada_producao, estacao_trabalho,"
              " id_linha_producao, id_tabela_pcp, operador, origem_parada, data_hora_inicio)"
              " VALUES (nextval('talvo_pcp.sq_controle_parada_producao'), $1, $2, NULL, 'OUTRO', 0,"
              "         localtimestamp(0) - interval '1 hour 2 minutes 3 seconds')",
              {NomeTerminal().toStdString(), std::to_string(linha_)});
    bool mostrado = false;
    noPainel([&](TF_ControleParadaProducao& p) {
        mostrado = true;
        // The stop watch resumes from the stored start, so it reads 01:02:0x; the last digit
        // depends on how long the setup took.
        EXPECT_TRUE(p.lblCronometro->text().startsWith(QStringLiteral("01:02:0"))) << p.lblCronometro->text().toStdString();
        EXPECT_TRUE(p.cronoTimer->isActive());
        // Reopening hands the stop to the current session user, both in the row and on the label.
        EXPECT_EQ(db().value("SELECT operador FROM talvo_pcp.controle_parada_producao WHERE data_hora_final IS NULL"),
                  db().value("SELECT session_user::text"));
        EXPECT_EQ(p.lblOperador->text().toStdString(), db().value("SELECT session_user::text").value());
        QTest::mouseClick(tile(p.DBCtrlGrid1, QStringLiteral("Qualidade")), Qt::LeftButton);
        QTest::mouseClick(p.DBCtrlGrid2->findChildren<QLabel*>().value(0), Qt::LeftButton);
        p.close();
    });
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(paradasAbertas(), 0);
}

TEST_F(ControleParada, LogoffEndsOnlyTheHostProgramsProcessesOfThisUser)
{
    TF_ControleParadaProducao painel;
    painel.gerenciarParada(TPrograma::EntradaProducao, linha_);
    std::vector<qint64> encerrados;
    // Records the pids instead of ending them, so the test process survives the logoff.
    painel.EncerraProcesso = [&](qint64 pid) { encerrados.push_back(pid); };

    dialogos.respondeBotao(QMessageBox::No);
    painel.B_LogoffClick();
    EXPECT_TRUE(encerrados.empty());

    dialogos.respondeBotao(QMessageBox::Yes);
    painel.B_LogoffClick();
    ASSERT_FALSE(encerrados.empty());
    EXPECT_EQ(encerrados.back(), QCoreApplication::applicationPid()) << "this process ends last";
    // Every recorded pid must run the same executable file as this test, read through Linux's
    // /proc/<pid>/exe link.
    for (qint64 pid : encerrados)
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(), QCoreApplication::applicationFilePath());

    encerrados.clear();
    dialogos.respondeBotao(QMessageBox::Yes);
    // Only the directory changes, so a match by file name alone would still end processes; an
    // empty list shows the full path is compared.
    painel.executavelHost = QStringLiteral("/nonexistent/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    painel.B_LogoffClick();
    EXPECT_TRUE(encerrados.empty()) << "the same name elsewhere is not the host";
}

} // namespace
} // namespace talvo::test
