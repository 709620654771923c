// The framework screens: Enter and Esc, sorting by a column, and the record
// screen's save, delete, read-only and close rules against the database.

#include "Apresentador.h"
#include "C_DetailGrid5.h"
#include "C_Form5.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "Query.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo::test {
namespace {

// A screen with two edits, a memo and a 3-column grid.
template <class Tela>
struct Campos {
    // The screen is declared first because members are built in declaration order, and the widgets
    // below need its Conteudo as their parent.
    Tela tela;
    QLineEdit* a = new QLineEdit(tela.Conteudo);
    QLineEdit* b = new QLineEdit(tela.Conteudo);
    QPlainTextEdit* memo = new QPlainTextEdit(tela.Conteudo);
    QLineEdit* depoisDoMemo = new QLineEdit(tela.Conteudo);
    QTableView* grade = new QTableView(tela.Conteudo);
    // The model is a plain member with 2 rows and 3 columns, so column 2 is the last column that
    // the grid's Enter test wraps from.
    QStandardItemModel modelo{2, 3};

    Campos()
    {
        grade->setModel(&modelo);
        // The layout is installed on Conteudo, and later tests reach it through Conteudo->layout()
        // to append more widgets.
        auto* layout = new QVBoxLayout(tela.Conteudo);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, memo, depoisDoMemo, grade})
            layout->addWidget(w);
        // The screen is shown and made the active window so that setFocus takes effect and key
        // clicks reach the focused widget.
        tela.show();
        QApplication::setActiveWindow(&tela);
    }
};

TEST(Teclado, EnterMovesToTheNextFieldExceptInMemosAndGrids)
{
    Campos<TF_Single_Form5> c;
    c.a->setFocus();
    // In a plain edit, Enter moves the focus to the next field in order, which is b.
    QTest::keyClick(c.a, Qt::Key_Return);
    EXPECT_TRUE(c.b->hasFocus());
    c.memo->setFocus();
    QTest::keyClicks(c.memo, "linha 1");
    // In a memo, Enter stays a newline: the text gains "\n" and the focus does not move.
    QTest::keyClick(c.memo, Qt::Key_Return);
    EXPECT_TRUE(c.memo->hasFocus());
    EXPECT_EQ(c.memo->toPlainText(), QString("linha 1\n"));

    // The grid's selected column moves right, from the last back to the first.
    c.grade->setFocus();
    // Starting at row 1, column 1, the first Enter goes to column 2 and the second wraps to column
    // 0 of the same row.
    c.grade->setCurrentIndex(c.modelo.index(1, 1));
    QTest::keyClick(c.grade, Qt::Key_Return);
    EXPECT_EQ(c.grade->currentIndex(), c.modelo.index(1, 2));
    QTest::keyClick(c.grade, Qt::Key_Return);
    EXPECT_EQ(c.grade->currentIndex(), c.modelo.index(1, 0));
    EXPECT_TRUE(c.grade->hasFocus());
}

// A date or number box has an edit inside that gives the focus back to the
// box: Enter in the box still goes on to the next field.
TEST(Teclado, EnterLeavesDateAndNumberBoxes)
{
    Campos<TF_Single_Form5> c;
    auto* data = new QDateEdit(c.tela.Conteudo);
    auto* numero = new QSpinBox(c.tela.Conteudo);
    auto* depois = new QLineEdit(c.tela.Conteudo);
    for (QWidget* w : std::initializer_list<QWidget*>{data, numero, depois}) {
        c.tela.Conteudo->layout()->addWidget(w);
        w->show();
    }
    // Chaining the new boxes after the grid makes numero the next field after data, and depois the
    // next field after numero.
    QWidget::setTabOrder(c.grade, data);
    QWidget::setTabOrder(data, numero);
    QWidget::setTabOrder(numero, depois);
    data->setFocus();
    // The key goes to whatever widget holds the focus rather than to data, the way a real keypress
    // is delivered.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(numero->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(depois->hasFocus());
}

// The base screens, with a few controls, as a person sees them.
TEST(Capturas, BaseScreensAsPictures)
{
    // The folder comes from the TALVO_SCREENSHOT_DIR macro, and mkpath also creates any missing
    // parent folders.
    QDir().mkpath(TALVO_SCREENSHOT_DIR);
    // Each capture uses a fixed 520x240 size and checks both that the save succeeded and that the
    // file is not empty, tagging any failure with the file name.
    const auto captura = [](QWidget& tela, const char* arquivo) {
        tela.resize(520, 240);
        tela.show();
        const QString caminho = QString(TALVO_SCREENSHOT_DIR) + "/" + arquivo;
        EXPECT_TRUE(tela.grab().save(caminho)) << arquivo;
        EXPECT_GT(QFileInfo(caminho).size(), 0) << arquivo;
    };
    Campos<TF_Single_Form5> single;
    single.tela.setWindowTitle("Tela simples");
    captura(single.tela, "tf_single_form5.png");
    Campos<TF_Consult_Form5> consulta;
    captura(consulta.tela, "tf_consult_form5.png");
    Campos<TFilter5> filtro;
    captura(filtro.tela, "tfilter5.png");
    Campos<TF_DetailGrid5> registro;
    captura(registro.tela, "tf_detailgrid5.png");
}

TEST(Teclado, InAFilterDialogEnterLeavesMemosToo)
{
    Campos<TFilter5> c;
    c.memo->setFocus();
    // Unlike TF_Single_Form5, a TFilter5 moves on from a memo on Enter without inserting a
    // newline, so the memo stays empty.
    QTest::keyClick(c.memo, Qt::Key_Return);
    EXPECT_TRUE(c.depoisDoMemo->hasFocus());
    EXPECT_EQ(c.memo->toPlainText(), QString(""));
}

TEST(Teclado, EscClosesThroughSair)
{
    Campos<TF_Consult_Form5> c;
    // The consult screen's close button carries this tooltip, and its chart button is hidden.
    EXPECT_EQ(c.tela.findChild<QToolButton*>("B_Sair")->toolTip(), QString("Fechar a janela"));
    EXPECT_FALSE(c.tela.findChild<QToolButton*>("b_grafico")->isVisible());
    c.a->setFocus();
    // Esc in any field closes the screen the way B_Sair does, and visibility is the only check.
    QTest::keyClick(c.a, Qt::Key_Escape);
    EXPECT_FALSE(c.tela.isVisible());
}

// A screen's own button may show the letter of a toolbar one ("F7-Pe&so"
// beside "&Sair"): Alt with it clicks the toolbar's, where Qt alone would
// only move the focus between the two.
template <class Tela>
void altComLetraRepetida()
{
    Campos<Tela> c;
    auto* peso = new QToolButton(c.tela.Conteudo);
    // The "&so" gives this button Alt+S as its shortcut, the same letter as the toolbar's "&Sair".
    peso->setText("F7-Pe&so");
    c.tela.Conteudo->layout()->addWidget(peso);
    peso->show();
    int cliquesPeso = 0;
    QObject::connect(peso, &QToolButton::clicked, [&] { ++cliquesPeso; });
    c.a->setFocus();
    QTest::keyClick(c.a, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(c.tela.isVisible()) << "\"&Sair\" closes the screen";
    EXPECT_EQ(cliquesPeso, 0);
}

TEST(Teclado, AnAltLetterTwoButtonsShowClicksTheToolbarOne)
{
    // The check runs on both a simple screen and a record screen.
    altComLetraRepetida<TF_Single_Form5>();
    altComLetraRepetida<TF_DetailGrid5>();
}

class Registro : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // Every test starts with stage 1 described as "Desossa", the value that the descricao
        // checks compare against.
        host().exec("UPDATE talvo_pcp.processo SET descricao = 'Desossa' WHERE id_processo = 1");
        dados.sql() << "SELECT id_processo, descricao FROM talvo_pcp.processo";
        // With cached updates, edits stay in the query until they are saved; saving runs the three
        // statements below, where the OLD_ parameters give the key as it was before the edit.
        dados.setCachedUpdates(true);
        dados.updateSql().insertSql << "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID_PROCESSO, :DESCRICAO)";
        dados.updateSql().modifySql << "UPDATE talvo_pcp.processo SET id_processo = :ID_PROCESSO, descricao = :DESCRICAO"
                                    << " WHERE id_processo = :OLD_ID_PROCESSO";
        dados.updateSql().deleteSql << "DELETE FROM talvo_pcp.processo WHERE id_processo = :OLD_ID_PROCESSO";
        // Sorting once in setup puts an ORDER BY in place, so a test that sorts again is sorting a
        // second time.
        CliqueTitulo(dados, "id_processo");
    }
    // Reads straight from the database through host() without going through dados; a missing row
    // gives "(none)".
    std::string descricao(int id)
    {
        return host().value("SELECT descricao FROM talvo_pcp.processo WHERE id_processo = " + std::to_string(id)).value_or("(none)");
    }

    Query dados;
    DialogosRoteirizados operador;
};

TEST_F(Registro, SortingTwiceLeavesOneOrderBy)
{
    // The second sort must replace the clause rather than add one: the SQL keeps one marker line
    // plus one ORDER BY, which becomes its last line, the WHERE marker stays single, and the
    // current record still reads "Desossa".
    CliqueTitulo(dados, "descricao");
    EXPECT_EQ(dados.sql().filter("ORDER BY").size(), 2) << "the marker and one clause";
    EXPECT_EQ(dados.sql().last(), QString("ORDER BY \"descricao\""));
    EXPECT_EQ(dados.sql().filter("/* Clausula WHERE */").size(), 1);
    EXPECT_EQ(dados.fieldByName("DESCRICAO").asString(), QString("Desossa"));
}

TEST_F(Registro, AFailingSaveRollsBackAndKeepsTheRecordInEdit)
{
    TF_DetailGrid5 tela;
    tela.MainTable = &dados;
    dados.edit();
    // Key 2 collides with an existing row, so the UPDATE inside Grava fails.
    dados.fieldByName("ID_PROCESSO").setValue(2);  // the key of another stage
    EXPECT_THROW(tela.Grava(), DatabaseError);
    // After the failure, the record stays in Edit, no transaction is left open, and the stored row
    // is unchanged.
    EXPECT_EQ(dados.state(), Query::State::Edit);
    EXPECT_FALSE(shared().inTransaction());
    EXPECT_EQ(descricao(1), "Desossa");

    // Corrected, it saves.
    dados.fieldByName("ID_PROCESSO").setValue(1);
    dados.fieldByName("DESCRICAO").setValue(QString("Desossa principal"));
    tela.Grava();
    EXPECT_EQ(descricao(1), "Desossa principal");
    EXPECT_FALSE(dados.updatesPending());
}

TEST_F(Registro, ClosingWithChangesAsksCancelKeepsNoDiscardsYesSaves)
{
    // Each case holds the answer given to the save question, whether the close then goes through,
    // and the description expected in the database afterwards.
    struct Caso {
        QMessageBox::StandardButton resposta;
        bool fecha;
        std::string gravado;
    };
    for (const Caso& c : {Caso{QMessageBox::Cancel, false, "Desossa"}, Caso{QMessageBox::No, true, "Desossa"},
                         Caso{QMessageBox::Yes, true, "Alterada"}}) {
        // The query is reopened each round so every case edits from the row as it is currently
        // stored.
        dados.open();
        TF_DetailGrid5 tela;
        bool fechou = false;
        // The scripted operator takes the place of the modal run: it shows the screen, edits the
        // description, queues the answer to the save question and then tries to close.
        operador.responde([&](QDialog& d) {
            d.show();
            static_cast<TF_DetailGrid5&>(d).MainTable->fieldByName("DESCRICAO").setValue(QString("Alterada"));
            operador.respondeBotao(c.resposta);
            fechou = d.close();
            if (!fechou)
                d.hide();
            return 0;
        });
        tela.AlteraRegistro(dados);
        EXPECT_EQ(fechou, c.fecha) << c.resposta;
        // vistos records each message shown, and the last one must be the save question.
        EXPECT_EQ(operador.vistos.back().texto, QString("Dados alterados. Deseja gravar o registro?"));
        EXPECT_EQ(descricao(1), c.gravado) << c.resposta;
    }
}

// The window's own close button goes the way "&Sair" does: a save that
// fails on closing is presented and the screen stays open in edit.
TEST_F(Registro, AFailingSaveOnClosingIsPresentedAndKeepsTheScreenOpen)
{
    QStringList apresentadas;
    // Every exception the screen presents is collected instead of shown; the presenter is cleared
    // again once the screen returns.
    InstalaApresentador([&](const std::exception& e) { apresentadas << QString::fromUtf8(e.what()); });
    dados.open();
    TF_DetailGrid5 tela;
    bool fechou = true;
    operador.responde([&](QDialog& d) {
        d.show();
        // Duplicate key again, so answering Yes to saving makes the save fail during the close.
        dados.fieldByName("ID_PROCESSO").setValue(2);  // the key of another stage
        operador.respondeBotao(QMessageBox::Yes);
        fechou = d.close();
        // The refused close leaves the screen visible, so the script hides it by hand.
        EXPECT_TRUE(d.isVisible());
        d.hide();
        return 0;
    });
    tela.AlteraRegistro(dados);
    InstalaApresentador({});
    EXPECT_FALSE(fechou);
    ASSERT_EQ(apresentadas.size(), 1);
    // The single presented message names the pk_processo constraint.
    EXPECT_TRUE(apresentadas[0].contains("pk_processo")) << apresentadas[0].toStdString();
    EXPECT_EQ(descricao(1), "Desossa");
}

TEST_F(Registro, WithoutUpdateRightsTheScreenIsReadOnlyAndClosesWithoutAsking)
{
    // This permission set is what the test expects to deny updates; the call with 0, 0, 0 further
    // down switches it back.
    host().exec("SELECT talvo.pkg_talvo_set_permissoes(0, 1, 0)");
    TF_DetailGrid5 tela;
    auto* grade = new QTableView(tela.Conteudo);
    grade->setObjectName("grdRegistros");
    // The grid gets an edit trigger so the test can see the read-only switch turn its triggers
    // off.
    grade->setEditTriggers(QAbstractItemView::DoubleClicked);
    QStringList desabilitados;
    operador.responde([&](QDialog& d) {
        d.show();
        // Qt's internal buttons, whose names start with "qt_", are skipped, so only the screen's
        // own disabled buttons are gathered and then sorted.
        for (QToolButton* b : d.findChildren<QToolButton*>())
            if (!b->isEnabled() && !b->objectName().startsWith("qt_"))
                desabilitados << b->objectName();
        EXPECT_TRUE(d.findChild<QAction*>("Sair1")->isEnabled());
        EXPECT_FALSE(d.findChild<QAction*>("Grava1")->isEnabled());
        EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
        // An edit made while the screen is read-only gets no question on closing and is never
        // saved.
        static_cast<TF_DetailGrid5&>(d).MainTable->fieldByName("DESCRICAO").setValue(QString("Não grava"));
        EXPECT_TRUE(d.close());
        return 0;
    });
    tela.AlteraRegistro(dados);
    desabilitados.sort();
    EXPECT_EQ(desabilitados, (QStringList{"B_Grava", "B_Novo"}));
    // vistos holds a single entry, so closing added no question.
    EXPECT_EQ(operador.vistos.size(), 1u) << "no question on closing";
    EXPECT_EQ(descricao(1), "Desossa");

    // A new record undoes the switch.
    host().exec("SELECT talvo.pkg_talvo_set_permissoes(0, 0, 0)");
    operador.responde([&](QDialog& d) {
        EXPECT_TRUE(d.findChild<QToolButton*>("B_Grava")->isEnabled());
        EXPECT_EQ(grade->editTriggers(), QAbstractItemView::DoubleClicked);
        return 0;
    });
    // With the permissions restored, the new-record screen opens with save enabled and the grid
    // editable again, and a record left inserting ends back in Browse.
    tela.NovoRegistro(dados);
    EXPECT_EQ(dados.state(), Query::State::Browse) << "a record left inserting is cancelled";
}

TEST_F(Registro, DeletingAsksAndDeletesOnlyOnYes)
{
    TF_DetailGrid5 tela;
    // The answer is queued before the call, and ExcluiRegistro returns the button that was chosen.
    operador.respondeBotao(QMessageBox::No);
    EXPECT_EQ(tela.ExcluiRegistro(dados, true), QMessageBox::No);
    EXPECT_EQ(descricao(1), "Desossa");
    EXPECT_EQ(operador.vistos.back().texto, QString("Deseja excluir registro?"));

    // A scratch row, 9901, is inserted and then located, so the Yes answer deletes it rather than
    // stage 1.
    host().exec("INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (9901, 'Temporário')");
    dados.open();
    ASSERT_TRUE(dados.locate("ID_PROCESSO", 9901));
    operador.respondeBotao(QMessageBox::Yes);
    EXPECT_EQ(tela.ExcluiRegistro(dados, true), QMessageBox::Yes);
    EXPECT_EQ(descricao(9901), "(none)");
}

} // namespace
} // namespace talvo::test
