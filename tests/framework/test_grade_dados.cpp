// The data grid: display masks, feeding from queries, bands, footer sums,
// grouping, colours, title clicks, the current row and column.

#include "GradeDados.h"

#include "DataAccessTest.h"
#include "FormatSettings.h"
#include "Query.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace talvo::test {
namespace {

// The process-wide separators for one test, put back afterwards.
class Separadores {
public:
    // Copies the whole current setting into antes_ before overwriting the two separators, so the
    // copy is what gets restored.
    Separadores(QChar decimal, QChar milhar) : antes_(FormatSettings::current())
    {
        FormatSettings::current().decimalSeparator = decimal;
        FormatSettings::current().thousandSeparator = milhar;
    }
    // Restores the full snapshot, so any other field changed during the test is also put back, not
    // just the two separators.
    ~Separadores() { FormatSettings::current() = antes_; }

private:
    FormatSettings antes_;
};

TEST(FormataMascara, NumbersAndDatesUnderTheMasksAndTheSeparatorsInForce)
{
    // Cases default to a comma for decimals and a dot for thousands; only the cases that test
    // other separators give the last two fields.
    struct Case {
        QVariant valor;
        const char* mascara;
        const char* esperado;
        QChar decimal = ',';
        QChar milhar = '.';
    };
    // Day, month, hour, minute and second are all single digits, so the zero-padding of the "dd",
    // "hh", "nn" and "ss" parts shows in the results.
    const QDateTime hora(QDate(2024, 3, 7), QTime(9, 5, 4));
    // Example: 1234.5678 under "##,###,##0.000" rounds to three places as 1234.568, and the
    // thousands group then gives "1.234,568" with the separators in force.
    const Case cases[] = {
        {1234567, "##,###,##0", "1.234.567"},
        {0, "##,###,##0", "0"},
        {999, "##,###,##0", "999"},
        {1234.5678, "##,###,##0.000", "1.234,568"},
        {15.0, "##,###,##0.000", "15,000"},
        {1234.5, "#,##0.00", "1,234.50", '.', ','},
        {12, "0000", "0012"},
        {12345, "0000", "12345"},
        {QVariant(qlonglong(42)), "0000", "0042"},
        {7.6, "0", "8"},
        // Half away from zero, in decimal: 1.005 is 1.00499... in binary.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1,01"},
        {0.996, "0.00", "1,00"},
        {999.995, "#,##0.00", "1.000,00"},
        {0.000123, "0.0000", "0,0001"},
        {1e15, "#,##0", "1.000.000.000.000.000"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {-0.004, "0.00", "0,00"},
        // Optional digits.
        {1.5, "0.##", "1,5"},
        {2.0, "0.##", "2"},
        {0, "#", ""},
        {0.25, "#.00", ",25"},
        // Sections: positive; negative; zero.
        {-1234, "#,0;-#,0", "-1.234"},
        {1234, "#,0;-#,0", "1.234"},
        {-1.5, "#,0.000;(#,0.000)", "(1,500)"},
        {0, "0.00;-0.00;'zero'", "zero"},
        // Literal text around the number.
        {37, "Total:,0", "Total:37"},
        {1234, "Total:,0", "Total:1.234"},
        {5, "0 'kg'", "5 kg"},
        {5, "\"N;o \"0", "N;o 5"},
        // Dates.
        {QDate(2024, 3, 7), "dd/mm/yyyy", "07/03/2024"},
        {hora, "dd/mm/yyyy", "07/03/2024"},
        {hora, "d/m/yy", "7/3/24"},
        {hora, "DDMMYY_HH_NN_SS", "070324_09_05_04"},
        {hora, "hh:nn:ss", "09:05:04"},
        {hora, "hh:mm", "09:05"},
        {hora, "dd/mm/yyyy hh:mm", "07/03/2024 09:05"},
        // No value, no mask, no number.
        {QVariant(), "0000", ""},
        {1.5, "", "1,5"},
        {QString("ABC"), "0000", "ABC"},
    };
    // A Separadores per case installs that case's separators and restores the fixture's ones
    // before the next case; on failure the message names the value and the mask.
    for (const Case& c : cases) {
        Separadores sep(c.decimal, c.milhar);
        EXPECT_EQ(FormataMascara(c.valor, c.mascara), QString(c.esperado))
            << c.valor.toString().toStdString() << " with " << c.mascara;
    }
}

// Five weighings in three production orders.
const char* const PesagensSql =
    "SELECT g AS numero, 'OP ' || ((g + 1) / 2) AS desc_quebra,"
    " CASE WHEN g % 3 = 0 THEN 'A' ELSE 'P' END AS situacao, 'Produto ' || g AS descricao_produto,"
    " (g * 2.25)::numeric AS peso, g * 10 AS quantidade, DATE '2024-03-01' + g AS data_abate"
    " FROM generate_series(1, CAST(:ATE AS integer)) g ORDER BY g";

// Builds a seven-column grid over a query of five weighings; each test loads it with carrega
// itself, so it can configure the grid first.
class GradeDadosTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        grade = std::make_unique<TGradeDados>();
        grade->setObjectName("cxGrid1");
        // DESC_QUEBRA and SITUACAO start hidden but stay in the model: the grouping tests group by
        // the first, and the colour rule reads the second.
        quebra = grade->adicionaColuna("cxGrid1DBBandedTableView1DESC_QUEBRA", "DESC_QUEBRA", "O. P.", 0);
        quebra->setVisivel(false);
        grade->adicionaColuna("cxGrid1DBBandedTableView1SITUACAO", "SITUACAO", "", 0)->setVisivel(false);
        // The field is given as "Numero" while the query returns "numero"; the lookups below rely
        // on field names being matched without regard to case.
        numero = grade->adicionaColuna("cxGrid1DBBandedTableView1NUMERO", "Numero", "Número", 0);
        numero->setFormato("0000");
        // The 160 against the default width of the other columns drives the proportional fitting
        // checked later.
        grade->adicionaColuna("cxGrid1DBBandedTableView1DESCRICAO_PRODUTO", "DESCRICAO_PRODUTO", "Descrição", 0)
            ->setLargura(160);
        // The last argument is the band index; peso and quantidade share band 1, and the date
        // column is alone in band 2.
        peso = grade->adicionaColuna("cxGrid1DBBandedTableView1PESO", "PESO", "Peso", 1);
        peso->setFormato("##,###,##0.000");
        quantidade = grade->adicionaColuna("cxGrid1DBBandedTableView1QUANTIDADE", "QUANTIDADE", "Quantidade", 1);
        quantidade->setFormato("##,###,##0");
        grade->adicionaColuna("cxGrid1DBBandedTableView1Column1", "DATA_ABATE", "Data Abate", 2)
            ->setFormato("dd/mm/yyyy");
        q.sql() << PesagensSql;
        // Opens the query with five rows; nothing is loaded into the grid yet.
        abre(5);
    }
    // Tears down in reverse order of SetUp: the grid first, then the query it was fed from, then
    // the base fixture.
    void TearDown() override
    {
        grade.reset();
        q.close();
        DataAccessTest::TearDown();
    }
    // Reopens the same SQL with a new upper bound, so the result has exactly ate rows; 0 gives an
    // empty result.
    void abre(int ate)
    {
        q.paramByName("ATE").setValue(ate);
        q.open();
    }
    // The texts of a view row, hidden columns included.
    QStringList linhaVista(int r) const
    {
        QStringList textos;
        // Reads through the view's model, so the columns come in the order they were added and
        // hidden ones are included. When grouped, the rows include the group rows.
        const QAbstractItemModel* m = grade->tabela()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            textos << m->index(r, c).data().toString();
        return textos;
    }
    void banded()
    {
        // Bands are indexed in the order they are added, matching the band numbers given to
        // adicionaColuna. Only band 1 gets a title and its own colours, which the rendering test
        // samples.
        grade->adicionaBanda();
        grade->adicionaBanda("Quantidade")->setAparencia(Qt::white, QColor(58, 110, 165), true);
        grade->adicionaBanda();
    }

    // Declared before the other members, so it is built first and destroyed last. Every format in
    // the fixture runs with a comma for decimals and a dot for thousands.
    Separadores sep{',', '.'};
    Query q;
    std::unique_ptr<TGradeDados> grade;
    // The columns are children of the grid, as findChild shows below; these pointers stay valid
    // only while grade lives.
    TColunaGrade* quebra;
    TColunaGrade* numero;
    TColunaGrade* peso;
    TColunaGrade* quantidade;
};

TEST_F(GradeDadosTest, ColumnsShowTheirFieldsUnderCaptionsAndFormats)
{
    // PLACA has no field in the query, so its cells show empty text rather than failing.
    grade->adicionaColuna("cxGrid1DBBandedTableView1PLACA", "PLACA", "Placa");
    grade->carrega(q);
    QTableView* t = grade->tabela();
    ASSERT_EQ(t->model()->rowCount(), 5);
    EXPECT_EQ(grade->findChild<TColunaGrade*>("cxGrid1DBBandedTableView1PESO"), peso);
    EXPECT_EQ(grade->colunaDoCampo("numero"), numero) << "field names are case-insensitive";

    QStringList titulos;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        titulos << t->model()->headerData(c, Qt::Horizontal).toString();
    // Titles come in the order columns were added, hidden ones included; SITUACAO contributes its
    // empty caption.
    EXPECT_EQ(titulos, QStringList({"O. P.", "", "Número", "Descrição", "Peso", "Quantidade", "Data Abate", "Placa"}));
    // Row 2: number 3, weight 6.75, quantity 30, date 04/03; no PLACA field gives an empty cell.
    EXPECT_EQ(linhaVista(2), QStringList({"OP 2", "A", "0003", "Produto 3", "6,750", "30", "04/03/2024", ""}));
    EXPECT_TRUE(t->isColumnHidden(0));
    EXPECT_TRUE(t->isColumnHidden(1));
    EXPECT_FALSE(t->isColumnHidden(2));
    EXPECT_EQ(peso->alinhamento(), Qt::AlignRight) << "numbers line up on the right";
    EXPECT_EQ(grade->coluna("cxGrid1DBBandedTableView1DESCRICAO_PRODUTO")->alinhamento(), Qt::AlignLeft);

    // Changing a column after the load shows at once.
    peso->setFormato("0.0");
    quebra->setVisivel(true);
    quebra->setTitulo("Ordem");
    // 6.75 under "0.0" rounds half away from zero to 6.8, shown with the decimal comma.
    EXPECT_EQ(t->model()->index(2, 4).data().toString(), "6,8");
    EXPECT_FALSE(t->isColumnHidden(0));
    EXPECT_EQ(t->model()->headerData(0, Qt::Horizontal).toString(), "Ordem");
    // Section 3 is the description column, whose width of 160 was set before the load and kept
    // through it.
    EXPECT_EQ(t->horizontalHeader()->sectionSize(3), 160);
}

TEST_F(GradeDadosTest, RefeedingFollowsTheReopenedQuery)
{
    // The spy is set before the load, so it also counts the emission of the first load.
    QSignalSpy mudou(grade.get(), &TGradeDados::linhaAtualMudou);
    grade->carrega(q);
    EXPECT_EQ(grade->linhaAtual(), 0);
    grade->setLinhaAtual(3);
    EXPECT_EQ(grade->valor("NUMERO").toInt(), 4);
    grade->moveColunaSelecionada();
    TColunaGrade* coluna = grade->colunaAtual();
    ASSERT_NE(coluna, nullptr);

    // Fewer rows after the reopen; the query stands on the one the grid takes.
    abre(3);
    // The query's current record at load time becomes the grid's current row: NUMERO 2 is row
    // index 1.
    ASSERT_TRUE(q.locate("NUMERO", 2));
    grade->carrega(q);
    EXPECT_EQ(grade->quantidadeLinhas(), 3);
    EXPECT_EQ(grade->tabela()->model()->rowCount(), 3);
    EXPECT_EQ(grade->linhaAtual(), 1);
    EXPECT_EQ(grade->valor("descricao_produto").toString(), "Produto 2");
    EXPECT_EQ(grade->colunaAtual(), coluna) << "the current column stays";
    // There are at least three emissions: the first load (row 0), setLinhaAtual(3), and the reload
    // (row 1).
    ASSERT_GE(mudou.size(), 3);
    EXPECT_EQ(mudou.last().at(0).toInt(), 1);

    // An empty result leaves no current row.
    abre(0);
    grade->carrega(q);
    EXPECT_EQ(grade->linhaAtual(), -1);
    EXPECT_FALSE(grade->valor("NUMERO").isValid());
    EXPECT_EQ(mudou.last().at(0).toInt(), -1);
}

TEST_F(GradeDadosTest, LocateAndTheKeyboardMoveTheCurrentRow)
{
    grade->carrega(q);
    grade->show();
    // The spy starts after the load, so only the locate's emission is counted.
    QSignalSpy mudou(grade.get(), &TGradeDados::linhaAtualMudou);
    EXPECT_TRUE(grade->localiza("numero", 4));
    EXPECT_EQ(grade->linhaAtual(), 3);
    // Row 3 holds g = 4, and (4 + 1) / 2 is 2, so its order is "OP 2".
    EXPECT_EQ(grade->valor("DESC_QUEBRA").toString(), "OP 2");
    EXPECT_EQ(grade->tabela()->currentIndex().row(), 3);
    ASSERT_EQ(mudou.size(), 1);
    EXPECT_EQ(mudou[0].at(0).toInt(), 3);

    // Compared as text: a weight typed as text finds the number.
    EXPECT_TRUE(grade->localiza("PESO", "2,25"));
    // Row 0 holds g = 1, whose weight is 1 × 2.25.
    EXPECT_EQ(grade->linhaAtual(), 0);
    EXPECT_FALSE(grade->localiza("NUMERO", 99));
    EXPECT_FALSE(grade->localiza("NAO_EXISTE", 1));
    EXPECT_EQ(grade->linhaAtual(), 0) << "a failed locate stays put";

    // The table needs focus for the key clicks to reach it; two Down presses from row 0 land on
    // row 2, number 3.
    grade->tabela()->setFocus();
    QTest::keyClick(grade->tabela(), Qt::Key_Down);
    QTest::keyClick(grade->tabela(), Qt::Key_Down);
    EXPECT_EQ(grade->linhaAtual(), 2);
    EXPECT_EQ(grade->valor("NUMERO").toInt(), 3);
}

TEST_F(GradeDadosTest, BandsSpanTheirConsecutiveVisibleColumns)
{
    banded();
    // The size is set before show, so the header is laid out at this width when the band areas are
    // measured.
    grade->resize(800, 300);
    grade->carrega(q);
    grade->show();
    QHeaderView* h = grade->tabela()->horizontalHeader();
    // Maps a column's header section into grid coordinates as a one-pixel-high rectangle. The
    // column's position in colunas() is used as its section index.
    auto secao = [&](TColunaGrade* c) {
        const int i = grade->colunas().indexOf(c);
        return QRect(h->mapTo(grade.get(), QPoint(h->sectionViewportPosition(i), 0)), QSize(h->sectionSize(i), 1));
    };
    ASSERT_EQ(grade->areasBanda(1).size(), 1);
    QRect quantidades = grade->areasBanda(1)[0];
    EXPECT_EQ(quantidades.left(), secao(peso).left());
    EXPECT_EQ(quantidades.right(), secao(quantidade).right());
    // The band's area must lie entirely above the header's top edge.
    EXPECT_LT(quantidades.bottom(), h->mapTo(grade.get(), QPoint(0, 0)).y()) << "above the column titles";
    // The first band starts at the first shown column, not at the hidden ones.
    ASSERT_EQ(grade->areasBanda(0).size(), 1);
    EXPECT_EQ(grade->areasBanda(0)[0].left(), secao(numero).left());
    // Adjacent bands touch: band 0's last pixel is immediately followed by band 1's first.
    EXPECT_EQ(grade->areasBanda(0)[0].right() + 1, quantidades.left());

    // Hiding a column narrows its band; hiding all of them drops it.
    quantidade->setVisivel(false);
    EXPECT_EQ(grade->areasBanda(1)[0].right(), secao(peso).right());
    peso->setVisivel(false);
    EXPECT_TRUE(grade->areasBanda(1).isEmpty());
    EXPECT_EQ(grade->areasBanda(2).size(), 1);

    // A band split by a column of another band shows twice.
    peso->setVisivel(true);
    quantidade->setVisivel(true);
    // Moving numero into band 1 leaves descricao, of band 0, between it and peso, so band 1 splits
    // into two areas.
    numero->setBanda(1);
    EXPECT_EQ(grade->areasBanda(1).size(), 2);
}

TEST_F(GradeDadosTest, FittedColumnsShareTheWidthByTheirWidths)
{
    // With fitted columns, the visible sections are resized to fill the viewport.
    grade->setColunasAjustadas(true);
    grade->resize(700, 300);
    grade->carrega(q);
    grade->show();
    QHeaderView* h = grade->tabela()->horizontalHeader();
    const int disponivel = grade->tabela()->viewport()->width();
    int soma = 0;
    for (int i = 0; i < grade->colunas().size(); ++i)
        if (!h->isSectionHidden(i))
            soma += h->sectionSize(i);
    // The sum must equal the viewport width exactly, so any leftover pixels from rounding must be
    // given to some column.
    EXPECT_EQ(soma, disponivel);
    // Description was given 160 against 100 of the others.
    EXPECT_NEAR(h->sectionSize(3) / double(h->sectionSize(2)), 1.6, 0.05);
    // The fit is redone on resize, and the widths must again sum to the new viewport width.
    grade->resize(500, 300);
    int depois = 0;
    for (int i = 0; i < grade->colunas().size(); ++i)
        if (!h->isSectionHidden(i))
            depois += h->sectionSize(i);
    EXPECT_EQ(depois, grade->tabela()->viewport()->width());
}

TEST_F(GradeDadosTest, FooterSumsAndCountsUnderTheirFormats)
{
    // Uses its own query and grid, separate from the fixture's, with nulls in both summed and
    // counted fields.
    Query pesos;
    pesos.sql() << "SELECT * FROM (VALUES (1, 10.5, 'KG'), (2, 4.5, NULL), (3, NULL, 'KG')) v(numero, peso, unidade)";
    pesos.open();
    TGradeDados g;
    auto* p = g.adicionaColuna("cxGrid1DBBandedTableView1PESADAS", "PESO", "Realizada");
    p->setFormato("##,###,##0.000");
    // The sum ignores the null weight: 10.5 + 4.5 = 15, and the footer format "0" shows "15".
    p->setRodape(TColunaGrade::Resumo::Soma, "0");
    auto* u = g.adicionaColuna("U", "UNIDADE", "Und.");
    u->setRodape(TColunaGrade::Resumo::Contagem, "Total:,0");
    auto* n = g.adicionaColuna("N", "NUMERO", "Número");
    g.carrega(pesos);
    EXPECT_EQ(g.textoRodape(*p), "15");
    EXPECT_EQ(g.textoRodape(*u), "Total:2") << "nulls are not counted";
    // A column with no footer summary gives empty footer text.
    EXPECT_EQ(g.textoRodape(*n), "");
    // Without a format of its own the footer takes the column's.
    p->setRodape(TColunaGrade::Resumo::Soma);
    EXPECT_EQ(g.textoRodape(*p), "15,000");
    p->setRodape(TColunaGrade::Resumo::Contagem, "0");
    // Counting the weight column skips its null: two values.
    EXPECT_EQ(g.textoRodape(*p), "2");

    // The footer follows a refeed.
    pesos.sql().clear();
    pesos.sql() << "SELECT 1234.25 AS peso, 'UN' AS unidade, 1 AS numero";
    pesos.open();
    p->setRodape(TColunaGrade::Resumo::Soma);
    g.carrega(pesos);
    // 1234.25 under the column's "##,###,##0.000" shows as "1.234,250".
    EXPECT_EQ(g.textoRodape(*p), "1.234,250");
    EXPECT_EQ(g.textoRodape(*u), "Total:1");
}

TEST_F(GradeDadosTest, GroupingShowsEveryGroupExpandedAndSwitchesOff)
{
    grade->resize(800, 300);
    grade->carrega(q);
    // The current row is set before grouping, to check that grouping keeps it.
    grade->setLinhaAtual(2);
    grade->agrupaPor("desc_quebra");
    grade->show();
    QTableView* t = grade->tabela();
    const QAbstractItemModel* m = t->model();
    QStringList grupos;
    QList<int> numeros;
    for (int r = 0; r < m->rowCount(); ++r) {
        // Group rows are told apart from data rows by lacking Qt::ItemIsEnabled.
        if (m->flags(m->index(r, 0)) & Qt::ItemIsEnabled)
            numeros << m->index(r, 2).data(Qt::EditRole).toInt();
        else {
            grupos << m->index(r, 2).data().toString();
            numeros << 0;
            // The caption sits in column 2, the first visible one, and spans to the last column:
            // columnCount − 2 columns, since two hidden columns come first.
            EXPECT_EQ(t->columnSpan(r, 2), m->columnCount() - 2) << "the caption spans the row";
        }
    }
    EXPECT_EQ(grupos, QStringList({"O. P. : OP 1", "O. P. : OP 2", "O. P. : OP 3"}));
    // g = 1 and 2 give "OP 1", g = 3 and 4 give "OP 2", and g = 5 gives (5 + 1) / 2 = 3, so each
    // group row is followed by its data rows: eight view rows.
    EXPECT_EQ(numeros, QList<int>({0, 1, 2, 0, 3, 4, 0, 5}));
    EXPECT_EQ(grade->linhaAtual(), 2) << "grouping keeps the current row";
    // Data row 2 (number 3) sits at view row 4, after two group rows and two data rows.
    EXPECT_EQ(t->currentIndex().row(), 4);

    // The cursor steps over group rows.
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    // From view row 4, Down reaches view row 5 (data row 3), then skips group row 6 and lands on
    // view row 7 (data row 4).
    EXPECT_EQ(grade->linhaAtual(), 4);
    QTest::keyClick(t, Qt::Key_Up);
    QTest::keyClick(t, Qt::Key_Up);
    EXPECT_EQ(grade->linhaAtual(), 2);
    // A click on a group row does not move it either, nor opens it.
    QSignalSpy duplo(grade.get(), &TGradeDados::duploClique);
    // Clicks, double-clicks, then releases at the centre of the description cell of the given view
    // row.
    auto cliqueDuplo = [&](int linhaVista) {
        const QPoint ponto = t->visualRect(m->index(linhaVista, 3)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, ponto);
    };
    // View row 6 is the "OP 3" group row: the current row stays and no double-click signal is
    // sent.
    cliqueDuplo(6);
    EXPECT_EQ(grade->linhaAtual(), 2);
    EXPECT_TRUE(duplo.isEmpty());
    cliqueDuplo(7);
    ASSERT_EQ(duplo.size(), 1);
    // The signal carries the data row index (4), not the view row (7).
    EXPECT_EQ(duplo[0].at(0).toInt(), 4);

    // Reloading regroups; then back to plain rows.
    abre(3);
    grade->carrega(q);
    // Three rows make groups "OP 1" (numbers 1 and 2) and "OP 2" (number 3): two group rows plus
    // three data rows.
    EXPECT_EQ(m->rowCount(), 5);
    grade->agrupaPor({});
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(2, 2).data().toString(), "0003");
}

TEST_F(GradeDadosTest, TheColourRuleDecidesTextAndBackground)
{
    const QColor selecaoFundo(10, 36, 106);
    grade->setCoresSelecao(Qt::white, selecaoFundo);
    int vistas = 0;
    // Called for each painted cell. Selected cells are left alone so the selection colours stand;
    // the rest are coloured by the row's hidden SITUACAO, "A" when g % 3 = 0 and "P" otherwise.
    grade->setRegraCores([&](TCelulaGrade& c) {
        ++vistas;
        if (c.selecionada)
            return;
        const QString s = c.valor("SITUACAO").toString();
        if (s == "A")
            c.texto = Qt::gray;
        else if (s == "P" && c.coluna.campo() == "PESO")
            c.fundo = Qt::yellow;
    });
    grade->carrega(q);
    grade->setLinhaAtual(1);
    const QAbstractItemModel* m = grade->tabela()->model();
    // Column 4 is PESO and column 3 is the description, in the order the columns were added.
    auto cor = [&](int r, int c, int role) { return m->index(r, c).data(role).value<QColor>(); };
    EXPECT_EQ(cor(2, 3, Qt::ForegroundRole), QColor(Qt::gray)) << "row 3 is closed ('A')";
    // A cell the rule leaves alone takes the table palette's text and base colours.
    EXPECT_EQ(cor(0, 3, Qt::ForegroundRole), grade->tabela()->palette().color(QPalette::Text));
    EXPECT_EQ(cor(0, 4, Qt::BackgroundRole), QColor(Qt::yellow));
    EXPECT_EQ(cor(0, 3, Qt::BackgroundRole), grade->tabela()->palette().color(QPalette::Base));
    // Row 1 (g = 2, "P") would be yellow in PESO, but as the current row the rule returns early
    // and the selection colours apply.
    EXPECT_EQ(cor(1, 4, Qt::BackgroundRole), selecaoFundo) << "the current row keeps the selection colours";
    EXPECT_EQ(cor(1, 4, Qt::ForegroundRole), QColor(Qt::white));
    EXPECT_GT(vistas, 0);

    // Moving the current row moves the selection colours.
    grade->setLinhaAtual(2);
    // After the move, row 1 gets the rule's yellow again, and row 2 takes the selection colours.
    EXPECT_EQ(cor(1, 4, Qt::BackgroundRole), QColor(Qt::yellow));
    EXPECT_EQ(cor(2, 4, Qt::BackgroundRole), selecaoFundo);
}

TEST_F(GradeDadosTest, TitleClickNamesTheFieldAndLeavesTheRow)
{
    grade->resize(800, 300);
    grade->carrega(q);
    grade->setLinhaAtual(2);
    grade->show();
    QSignalSpy clique(grade.get(), &TGradeDados::cliqueTitulo);
    QHeaderView* h = grade->tabela()->horizontalHeader();
    const int i = grade->colunas().indexOf(peso);
    // Clicks the middle of peso's header section, halfway down the header.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(i) + h->sectionSize(i) / 2, h->height() / 2));
    ASSERT_EQ(clique.size(), 1);
    // The signal names the field as the column declared it.
    EXPECT_EQ(clique[0].at(0).toString(), "PESO");
    EXPECT_EQ(grade->linhaAtual(), 2);
    // The selection is still the one current row; the title click selected no column.
    EXPECT_EQ(grade->tabela()->selectionModel()->selectedRows().size(), 1);
}

TEST_F(GradeDadosTest, SelectedColumnMovesRightSkippingHiddenAndWraps)
{
    grade->carrega(q);
    grade->setLinhaAtual(1);
    QStringList campos;
    // Five columns are visible, so the sixth step wraps back to the first; the two hidden columns
    // are never visited.
    for (int passo = 0; passo < 6; ++passo) {
        campos << grade->colunaAtual()->campo();
        grade->moveColunaSelecionada();
    }
    EXPECT_EQ(campos, QStringList({"Numero", "DESCRICAO_PRODUTO", "PESO", "QUANTIDADE", "DATA_ABATE", "Numero"}));
    EXPECT_EQ(grade->linhaAtual(), 1) << "the row stays";
}

// The texts a screen lists are seldom as wide as the weights say: with room
// for them all, no column cuts its title or a text; without, the short
// columns (numbers, dates) stay whole and only the long text is cut.
TEST_F(GradeDadosTest, FittedColumnsShowWholeTextsWhileThereIsRoom)
{
    // The description is far longer than any other text, and the numbers run to thousands, so the
    // formatted weights and quantities have thousands separators.
    Query longa;
    longa.sql() << "SELECT g AS numero, 'Desossa de quartos traseiros bovinos com osso, lote ' || g AS descricao_produto,"
                << " g * 1234.5 AS peso, g * 1000 AS quantidade, DATE '2024-03-01' + g AS data_abate"
                << " FROM generate_series(1, 3) g";
    longa.open();
    grade->setColunasAjustadas(true);
    grade->carrega(longa);
    grade->show();
    QTableView* t = grade->tabela();
    QHeaderView* h = t->horizontalHeader();
    const QFontMetrics medida(t->font());
    // Whether the column's cells and title show whole in its width.
    const auto inteira = [&](int coluna) {
        int precisa = h->sectionSizeHint(coluna);
        for (int r = 0; r < t->model()->rowCount(); ++r)
            precisa = std::max(precisa, medida.horizontalAdvance(t->model()->index(r, coluna).data().toString()) + 4);
        return h->sectionSize(coluna) >= precisa;
    };
    const int descricao = 3;
    for (const int largura : {900, 420}) {
        SCOPED_TRACE(largura);
        grade->resize(largura, 300);
        int soma = 0;
        for (int c = 0; c < grade->colunas().size(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            soma += h->sectionSize(c);
            // At 900 every visible column must be whole; at 420 all must be except the
            // description, which takes the cut.
            if (c != descricao || largura == 900) {
                EXPECT_TRUE(inteira(c)) << grade->colunas()[c]->titulo().toStdString();
            }
        }
        EXPECT_EQ(soma, t->viewport()->width());
    }
    // By here the grid is at 420, the last width of the loop.
    EXPECT_FALSE(inteira(descricao)) << "no room for it at 420";
}

TEST_F(GradeDadosTest, RendersBandsGroupsColoursAndFooter)
{
    banded();
    quantidade->setRodape(TColunaGrade::Resumo::Soma);
    peso->setRodape(TColunaGrade::Resumo::Soma);
    numero->setRodape(TColunaGrade::Resumo::Contagem, "Total:,0");
    grade->setRodapeVisivel(true);
    grade->setColunasAjustadas(true);
    grade->setCoresSelecao(Qt::white, QColor(10, 36, 106));
    grade->setRegraCores([](TCelulaGrade& c) {
        if (!c.selecionada && c.valor("SITUACAO").toString() == "A")
            c.texto = Qt::darkGray;
        else if (!c.selecionada)
            c.texto = QColor(0, 128, 0);
    });
    // Grouping is set before the load, so it is applied when the rows are fed in.
    grade->agrupaPor("DESC_QUEBRA");
    grade->resize(760, 300);
    grade->carrega(q);
    // Number 2 is data row 1, which becomes the current row drawn in the selection colours.
    grade->localiza("NUMERO", 2);
    grade->show();
    const QImage imagem = grade->grab().toImage();

    // The folder comes from a build-time macro, and is created if missing.
    const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(imagem.save(pasta + "/grade_dados.png"));

    // The band and the current row in their colours, the footer below the rows.
    const QRect banda = grade->areasBanda(1).value(0);
    // A pixel three in from the band's corner must show band 1's own background.
    EXPECT_EQ(imagem.pixelColor(banda.left() + 3, banda.top() + 3), QColor(58, 110, 165));
    QTableView* t = grade->tabela();
    const QRect atual = t->visualRect(t->currentIndex());
    // A pixel three in from the top-right corner of the current cell must show the selection
    // background.
    const QPoint canto = t->viewport()->mapTo(grade.get(), atual.topLeft() + QPoint(atual.width() - 3, 3));
    EXPECT_EQ(imagem.pixelColor(canto), QColor(10, 36, 106));
    const QWidget* rodape = grade->findChild<QWidget*>("rodape");
    ASSERT_NE(rodape, nullptr);
    EXPECT_TRUE(rodape->isVisible());
    EXPECT_GE(rodape->y(), t->geometry().bottom());
    // Weights sum to 2.25 × (1 + 2 + 3 + 4 + 5) = 33.75, shown under the column's format as
    // "33,750"; the five numbers are counted as "Total:5".
    EXPECT_EQ(grade->textoRodape(*peso), "33,750");
    EXPECT_EQ(grade->textoRodape(*numero), "Total:5");
}

} // namespace
} // namespace talvo::test
