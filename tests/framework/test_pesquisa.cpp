// The pick-list against the demo products: the word search with its
// operators and letter cases, one row confirming at once, sorting by a
// clicked title, the multi-selection sibling, and words that try to become SQL.

#include "C_PesquisaGlobal5.h"

#include "DataAccessTest.h"
#include "Dialogos.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace talvo::test {
namespace {

// Columns 1 codigo_produto (text), 2 descricao, 3 sequencial_produto (numeric).
const QString Produtos = "SELECT codigo_produto, descricao, sequencial_produto FROM talvo_ven.produto";
// Numbered from 1, so each name is the operator number passed to Open; Diferente is 9.
enum Operador { Iniciado = 1, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };

class Pesquisa : public DataAccessTest {
protected:
    // Opens the dialog; the operator acts on it once it is shown.
    QVariant abre(TF_PesquisaGlobal5& d, const std::function<void()>& acoes, int operador = Contendo, int campo = 2,
                  pgStyle estilo = pgStyle::pgWordSearch, const QString& sql = Produtos)
    {
        // The lambda is handed to operador_ and receives the dialog being run. It shows and
        // activates the dialog so that keys and focus work, runs the test's actions, and returns
        // the dialog's result. Its captures are references, so it is only valid during this call.
        operador_.responde([&](QDialog& mostrado) {
            mostrado.show();
            QApplication::setActiveWindow(&mostrado);
            acoes();
            return mostrado.result();
        });
        // Returns what the tests check: the chosen row's first column, or an invalid QVariant when
        // the dialog is cancelled.
        return d.Open(sql, 1, " codigo_produto ", estilo, operador, campo);
    }
    // The usual form, running the fixture's own dialog; one dialog instance is reused, so a word
    // typed in one opening is still there in the next.
    QVariant abre(const std::function<void()>& acoes, int operador = Contendo, int campo = 2,
                  pgStyle estilo = pgStyle::pgWordSearch, const QString& sql = Produtos)
    {
        return abre(dialogo, acoes, operador, campo, estilo, sql);
    }
    // Types the word over the previous one and presses Enter.
    void procura(const QString& palavra)
    {
        // The click focuses the word box and selectAll makes the new word replace the old one;
        // Return then runs the search.
        QTest::mouseClick(dialogo.Word_Search, Qt::LeftButton);
        dialogo.Word_Search->selectAll();
        // Accented letters have no key code of their own.
        for (const QChar c : palavra) {
            if (c.unicode() < 128)
                QTest::keyClick(dialogo.Word_Search, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, dialogo.Word_Search, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
    }
    // First column of the grid's rows.
    static QStringList codigos(const TF_PesquisaGlobal5& d)
    {
        QStringList c;
        const QAbstractItemModel* m = d.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            c << m->index(r, 0).data().toString();
        return c;
    }
    QStringList codigos() const { return codigos(dialogo); }
    // The query's SQL is a list of lines, and this returns only the lines containing the text.
    QStringList linhasCom(const QString& texto) const { return dialogo.Query.sql().filter(texto); }
    QStringList condicoes() const { return dialogo.Query.sql().filter(QRegularExpression("^WHERE ")); }
    // Finds the column whose header label equals campo, then clicks the middle of that section to
    // sort by it.
    void clicaTitulo(const QString& campo)
    {
        QHeaderView* h = dialogo.DBGrid1->horizontalHeader();
        int coluna = 0;
        while (h->model()->headerData(coluna, Qt::Horizontal).toString() != campo)
            ++coluna;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2));
    }

    // Records each dialog shown, with its object name, title and text, for the checks after each
    // opening.
    DialogosRoteirizados operador_;
    TF_PesquisaGlobal5 dialogo;
};

// Iniciado with "traseiro" matches one product, so Return closes the dialog at once and returns
// "1001".
TEST_F(Pesquisa, ASearchFindingOneRowConfirmsItAtOnce)
{
    const QVariant escolhido = abre(
        [&] {
            EXPECT_TRUE(dialogo.Word_Search->hasFocus());
            EXPECT_FALSE(dialogo.B_Localiza->isEnabled()) << "nothing typed yet";
            procura("traseiro");
            EXPECT_FALSE(dialogo.isVisible());
        },
        Iniciado);
    EXPECT_EQ(escolhido, QVariant("1001"));
    EXPECT_EQ(operador_.vistos.size(), 1u);
    EXPECT_EQ(operador_.vistos[0].objeto, "F_PesquisaGlobal5");
    EXPECT_EQ(operador_.vistos[0].titulo, "Pesquisa ");
}

// F3 runs the search as Return does; with no rows the dialog stays open, and cancelling returns an
// invalid value.
TEST_F(Pesquisa, ASearchFindingNothingLeavesAnEmptyGridAndTheDialogOpen)
{
    const QVariant escolhido = abre([&] {
        QTest::keyClicks(dialogo.Word_Search, "zzz");
        QTest::keyClick(dialogo.Word_Search, Qt::Key_F3);
        EXPECT_EQ(dialogo.DBGrid1->model()->rowCount(), 0);
        EXPECT_TRUE(dialogo.isVisible());
        dialogo.B_Cancela->click();
    });
    EXPECT_FALSE(escolhido.isValid());

    // The next time the word is there, selected, to type over.
    abre([&] {
        EXPECT_TRUE(dialogo.Word_Search->hasFocus());
        EXPECT_EQ(dialogo.Word_Search->selectedText(), "zzz");
        EXPECT_TRUE(dialogo.B_Localiza->isEnabled());
        dialogo.B_Cancela->click();
    });
}

TEST_F(Pesquisa, ContainingInUpperCaseComparesTheUpperCasedColumnAndWordAndStaysOnTheFirstRow)
{
    // The default upper-case mode trims the word, upper-cases it and wraps it in % for Contendo,
    // giving "%BOVINA%". The word goes in as the PALAVRA parameter, not into the SQL text.
    const QVariant escolhido = abre([&] {
        EXPECT_TRUE(dialogo.RB_Maiusculas->isChecked());
        procura("  bovina ");
        EXPECT_EQ(condicoes(), QStringList({"WHERE UPPER(\"descricao\"::text) LIKE :PALAVRA ESCAPE ''"}));
        EXPECT_EQ(dialogo.Query.paramByName("PALAVRA").value(), QVariant("%BOVINA%"));
        EXPECT_EQ(codigos(), QStringList({"1003", "3001", "4003"}));
        // The grid takes the keys, on the first row; Enter there confirms.
        EXPECT_TRUE(dialogo.DBGrid1->hasFocus());
        EXPECT_EQ(dialogo.DBGrid1->currentIndex().row(), 0);
        // Down moves from the first row to the second, so Return confirms "3001".
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(escolhido, QVariant("3001"));
}

TEST_F(Pesquisa, EveryOperatorAndLetterCase)
{
    struct Case {
        Operador operador;
        const char* caixa;
        int campo;
        const char* palavra;
        QStringList esperados;
    };
    // All eight demo product codes, used for the cases that match every row.
    const QStringList todos{"1001", "1002", "1003", "3001", "3002", "4001", "4002", "4003"};
    const Case cases[] = {
        {Iniciado, "RB_Maiusculas", 2, "r", {"3002", "4001"}},
        {Finalizado, "RB_Minusculas", 2, "BOVINA", {"1003", "3001"}},
        {Contendo, "RB_Identico", 2, "bovin", {}},
        {Contendo, "RB_Identico", 2, "(caixa)", {"4001", "4002"}},
        {Contendo, "RB_Maiusculas", 2, "língua", {"3001"}},
        {Iniciado, "RB_Maiusculas", 3, "3", {"4001", "4002", "4003"}},
        {Igual, "RB_Identico", 1, " 1002 ", {"1002"}},
        {Menor, "RB_Maiusculas", 1, "3001", {"1001", "1002", "1003"}},
        {MenorIgual, "RB_Maiusculas", 1, "3001", {"1001", "1002", "1003", "3001"}},
        // A number column compares as a number when the case is kept.
        {Maior, "RB_Identico", 3, "99", todos},
        {MaiorIgual, "RB_Identico", 3, "301", {"4001", "4002", "4003"}},
        {Diferente, "RB_Minusculas", 1, "1001", todos.mid(1)},
    };
    // Each case opens the dialog afresh with its own operator and column, and first picks the
    // letter case by the radio button's object name.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caixa) + " " + std::to_string(c.operador) + " '" + c.palavra + "'");
        QStringList achados;
        const QVariant escolhido = abre(
            [&] {
                dialogo.findChild<QRadioButton*>(c.caixa)->click();
                procura(c.palavra);
                achados = codigos();
                // Exactly one found row confirms and closes the dialog; any other count leaves it
                // open, so it is cancelled here.
                EXPECT_EQ(dialogo.isVisible(), achados.size() != 1);
                if (dialogo.isVisible())
                    dialogo.B_Cancela->click();
            },
            c.operador, c.campo);
        EXPECT_EQ(achados, c.esperados);
        EXPECT_EQ(escolhido, c.esperados.size() == 1 ? QVariant(c.esperados[0]) : QVariant());
    }
}

// The second search replaces the first condition instead of adding to it: one WHERE line, one
// marker line, and the ORDER BY on codigo_produto is still last.
TEST_F(Pesquisa, SearchingAgainReplacesTheConditionAndKeepsTheSort)
{
    abre([&] {
        procura("bovina");
        procura("bovino");
        EXPECT_EQ(codigos(), QStringList({"1001", "1002", "3002", "4001", "4002"}));
        EXPECT_EQ(condicoes().size(), 1);
        EXPECT_EQ(linhasCom("/* Clausula WHERE */").size(), 1);
        EXPECT_EQ(dialogo.Query.sql().last(), "ORDER BY \"codigo_produto\"");
        dialogo.B_Cancela->click();
    });
}

// Under pgSingle the search panel is hidden and the grid starts focused on row 0. Both the Cancel
// button and Escape give an invalid value.
TEST_F(Pesquisa, CancelGivesNull)
{
    const std::function<void()> maneiras[] = {
        [&] { dialogo.B_Cancela->click(); },
        [&] { QTest::keyClick(dialogo.DBGrid1, Qt::Key_Escape); },
    };
    for (const auto& cancela : maneiras) {
        const QVariant escolhido = abre(
            [&] {
                // Without the search panel the grid has the keys.
                EXPECT_FALSE(dialogo.Panel1->isVisible());
                EXPECT_FALSE(dialogo.B_Localiza->isVisible());
                EXPECT_TRUE(dialogo.DBGrid1->hasFocus());
                EXPECT_EQ(dialogo.DBGrid1->currentIndex().row(), 0);
                cancela();
                EXPECT_FALSE(dialogo.isVisible());
            },
            Contendo, 2, pgStyle::pgSingle);
        EXPECT_FALSE(escolhido.isValid());
    }
}

// Clicking descricao sorts the three "bovina" rows as 4003, 3001, 1003, and clicking
// sequencial_produto gives 1003, 3001, 4003. Each click replaces the one ORDER BY clause, and the
// WHERE condition stays.
TEST_F(Pesquisa, TitleClickSortsKeepingTheSearchUnderOneOrderBy)
{
    abre([&] {
        procura("bovina");
        clicaTitulo("descricao");
        EXPECT_EQ(codigos(), QStringList({"4003", "3001", "1003"}));
        clicaTitulo("sequencial_produto");
        EXPECT_EQ(codigos(), QStringList({"1003", "3001", "4003"}));
        EXPECT_EQ(linhasCom("ORDER BY").size(), 2) << "the marker and one clause";
        EXPECT_EQ(dialogo.Query.sql().last(), "ORDER BY \"sequencial_produto\"");
        EXPECT_EQ(condicoes().size(), 1);
        dialogo.B_Cancela->click();
    });
}

// The ctid column, named ROWID, is grid column 1; it is hidden and left out of ComboBox1. campo 3
// still selects descricao, the third column counting the address. B_OK confirms the current first
// row, "1001".
TEST_F(Pesquisa, TheRowAddressIsHiddenAndNotOffered)
{
    const QVariant escolhido = abre(
        [&] {
            EXPECT_FALSE(dialogo.DBGrid1->isColumnHidden(0));
            EXPECT_TRUE(dialogo.DBGrid1->isColumnHidden(1));
            QStringList colunas;
            for (int i = 0; i < dialogo.ComboBox1->count(); ++i)
                colunas << dialogo.ComboBox1->itemText(i);
            EXPECT_EQ(colunas, QStringList({"codigo_produto", "descricao"}));
            EXPECT_EQ(dialogo.ComboBox1->currentText(), "descricao") << "chosen before the address left the list";
            EXPECT_EQ(dialogo.ComboBox2->currentText(), "=");
            dialogo.B_OK->click();
        },
        Igual, 3, pgStyle::pgWordSearch, "SELECT codigo_produto, ctid AS \"ROWID\", descricao FROM talvo_ven.produto");
    EXPECT_EQ(escolhido, QVariant("1001"));
}

TEST_F(Pesquisa, WordsAndColumnNamesNeverBecomeSql)
{
    // The product count is read straight from the database before and after the attempts below; it
    // must not change.
    const auto produtos = [&] { return host().value("SELECT count(*) FROM talvo_ven.produto"); };
    const auto antes = produtos();
    const char* palavras[] = {
        "x'); DELETE FROM talvo_ven.produto; --",
        "' OR '1'='1",
        "1001'; DROP TABLE talvo_ven.produto; --",
        "\\' OR 1=1 --",
    };
    for (Operador op : {Contendo, Igual}) {
        for (const char* palavra : palavras) {
            SCOPED_TRACE(palavra);
            abre(
                [&] {
                    dialogo.RB_Identico->click();
                    procura(palavra);
                    EXPECT_EQ(codigos(), QStringList());
                    // The word must not appear in any SQL line, so it only ever travels as a
                    // parameter.
                    EXPECT_TRUE(linhasCom(QString(palavra).trimmed()).isEmpty());
                    EXPECT_TRUE(dialogo.isVisible());
                    dialogo.B_Cancela->click();
                },
                op, 1);
        }
    }
    EXPECT_EQ(produtos(), antes);
    // No "mensagem" dialog may have been shown, so none of these words caused a database error.
    for (const auto& visto : operador_.vistos)
        EXPECT_NE(visto.objeto, "mensagem") << visto.texto.toStdString();

    // A column whose name holds a quote is searched as that column; a name
    // that is not one of the result's columns is never searched.
    const QVariant escolhido = abre(
        [&] {
            dialogo.RB_Maiusculas->click();
            procura("língua");
            EXPECT_FALSE(dialogo.isVisible());
        },
        Contendo, 1, pgStyle::pgWordSearch, "SELECT descricao AS \"a\"\"b\", codigo_produto FROM talvo_ven.produto");
    EXPECT_EQ(escolhido, QVariant("Língua Bovina"));

    abre(
        [&] {
            // A name that is not one of the result's columns is added and chosen; the search
            // leaves the SQL unchanged, and all eight rows stay.
            dialogo.ComboBox1->addItem("descricao\" FROM talvo_ven.produto; DELETE FROM talvo_ven.produto; --");
            dialogo.ComboBox1->setCurrentIndex(dialogo.ComboBox1->count() - 1);
            const QStringList texto = dialogo.Query.sql();
            procura("x");
            EXPECT_EQ(dialogo.Query.sql(), texto);
            EXPECT_EQ(codigos().size(), 8);
            dialogo.B_Cancela->click();
        },
        Contendo, 2);
    EXPECT_EQ(produtos(), antes);
}

TEST_F(Pesquisa, TheMultiSelectionSiblingGivesBackTheSelectedRows)
{
    TF_PesquisaGlobal5Report relatorio;
    const QVariant escolhidos = abre(
        relatorio,
        [&] {
            QTableView* g = relatorio.DBGrid1;
            const QAbstractItemModel* m = g->model();
            // Row 0 starts selected, and the Ctrl-clicks add rows 2 and 5. Return gives back their
            // codes in row order: 1001, 1003, 4001.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(m->index(2, 1)).center());
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(m->index(5, 1)).center());
            QTest::keyClick(g, Qt::Key_Return);
        },
        Contendo, 2, pgStyle::pgSingle);
    EXPECT_EQ(escolhidos, QVariant(QVariantList({"1001", "1003", "4001"})));
    EXPECT_EQ(operador_.vistos.back().objeto, "F_PesquisaGlobal5Report");
}

TEST_F(Pesquisa, Screenshot)
{
    abre([&] {
        dialogo.RB_Minusculas->click();
        procura("bovin");
        // The grid header uses a bold font, and B_Tabela stays hidden in this style.
        EXPECT_TRUE(dialogo.DBGrid1->horizontalHeader()->font().bold());
        EXPECT_FALSE(dialogo.B_Tabela->isVisible());
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(pasta));
        EXPECT_TRUE(dialogo.grab().save(pasta + "/pesquisa_global5.png"));
        dialogo.B_Cancela->click();
    });
}

} // namespace
} // namespace talvo::test
