// The rules of field layouts without a database: the column expression of
// each kind of field in both renderers, the generated statement, and how the
// columns of a row become label lines.

#include "RegrasLayout.h"
#include "SaidaEtiqueta.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

using talvo::CampoLayout;
using talvo::TipoColunaLayout;
using talvo::VarianteLayout;

// One row of the table: the field's register kind and type, the server column kind, the renderer,
// whether blanks are removed, and the expected expression.
struct CasoExpressao {
    const char* nome;
    bool fixo;
    const char* tipo;
    TipoColunaLayout coluna;
    VarianteLayout variante;
    bool elimina;
    const char* esperado;  // empty: the field adds nothing
};

// Short aliases keep each table row within one or two lines.
constexpr auto Tela = VarianteLayout::Tela;
constexpr auto Thread = VarianteLayout::Thread;
constexpr auto Numero = TipoColunaLayout::Numero;
constexpr auto Data = TipoColunaLayout::DataHora;
constexpr auto Texto = TipoColunaLayout::Texto;
constexpr auto Outro = TipoColunaLayout::Outro;

class Expressao : public ::testing::TestWithParam<CasoExpressao> {};

TEST_P(Expressao, OfEachKindOfField)
{
    const CasoExpressao& c = GetParam();
    CampoLayout campo;
    // Register order 3 gives every expected expression the alias X3.
    campo.ordemRegistro = QStringLiteral("3");
    campo.fixo = c.fixo;
    campo.tipo = QString::fromLatin1(c.tipo);
    campo.formato = QStringLiteral("FM990D00");
    campo.tamanho = 8;
    // A constant of the same text as the column's name: quoting tells them apart.
    campo.conteudo = QStringLiteral("PESO");
    campo.eliminaEspacoVazio = c.elimina;
    EXPECT_EQ(talvo::ExpressaoCampoLayout(campo, c.coluna, c.variante), QString::fromUtf8(c.esperado));
}

// Fixed fields are wrapped in RPAD to tamanho. Numbers carry the NLS option for decimal comma and
// thousands point, and fixed numbers are also trimmed inside RPAD, while dates are formatted
// without the option. An Outro column yields an empty expression. In the thread variant, removing
// blanks replaces RPAD with TRIM and also trims free fields.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Expressao,
    ::testing::Values(
        CasoExpressao{"FixedConstant", true, "C", Texto, Tela, false, "RPAD('PESO', 8) AS X3"},
        CasoExpressao{"FixedNumber", true, "V", Numero, Tela, false,
                      "RPAD(TRIM(TO_CHAR(\"PESO\", 'FM990D00', 'NLS_NUMERIC_CHARACTERS='',.''')), 8) AS X3"},
        CasoExpressao{"FixedDate", true, "V", Data, Tela, false, "RPAD(TO_CHAR(\"PESO\", 'FM990D00'), 8) AS X3"},
        CasoExpressao{"FixedText", true, "V", Texto, Tela, false, "RPAD(\"PESO\", 8) AS X3"},
        CasoExpressao{"FreeConstant", false, "C", Numero, Tela, false, "'PESO' AS X3"},
        CasoExpressao{"FreeNumber", false, "V", Numero, Tela, false,
                      "TO_CHAR(\"PESO\", 'FM990D00', 'NLS_NUMERIC_CHARACTERS='',.''') AS X3"},
        CasoExpressao{"FreeDate", false, "V", Data, Tela, false, "TO_CHAR(\"PESO\", 'FM990D00') AS X3"},
        CasoExpressao{"FreeText", false, "V", Texto, Tela, false, "\"PESO\" AS X3"},
        CasoExpressao{"OtherKindAddsNothing", true, "V", Outro, Tela, false, ""},
        // The screen ignores ELIMINA_ESPACO_VAZIO and prints a "U" field as a constant.
        CasoExpressao{"ScreenKeepsPadding", true, "V", Texto, Tela, true, "RPAD(\"PESO\", 8) AS X3"},
        CasoExpressao{"ScreenUnicodeIsConstant", false, "U", Texto, Tela, false, "'PESO' AS X3"},
        CasoExpressao{"ThreadFixedText", true, "V", Texto, Thread, false, "RPAD(\"PESO\", 8) AS X3"},
        CasoExpressao{"ThreadTrimsConstant", true, "C", Texto, Thread, true, "TRIM('PESO') AS X3"},
        CasoExpressao{"ThreadTrimsNumber", true, "V", Numero, Thread, true,
                      "TRIM(TO_CHAR(\"PESO\", 'FM990D00', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X3"},
        CasoExpressao{"ThreadTrimsFreeDate", false, "V", Data, Thread, true, "TRIM(TO_CHAR(\"PESO\", 'FM990D00')) AS X3"},
        CasoExpressao{"ThreadUnicodeColumn", false, "U", Texto, Thread, false, "\"PESO\" AS X3UNICODE"},
        CasoExpressao{"ThreadOtherKind", false, "U", Outro, Thread, true, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ExpressaoCampo, QuotesInConstantsAndColumnNamesAreDoubled)
{
    CampoLayout constante;
    constante.ordemRegistro = QStringLiteral("1");
    constante.tipo = QStringLiteral("C");
    constante.conteudo = QStringLiteral("D'AVILA");
    // Single quotes mark constants and double quotes mark column names; doubling any quote inside
    // keeps the text from ending the literal.
    EXPECT_EQ(talvo::ExpressaoCampoLayout(constante, Texto, Tela), QString("'D''AVILA' AS X1"));

    CampoLayout coluna = constante;
    coluna.tipo = QStringLiteral("V");
    coluna.conteudo = QStringLiteral("A\"B");
    EXPECT_EQ(talvo::ExpressaoCampoLayout(coluna, Texto, Tela), QString("\"A\"\"B\" AS X1"));
}

TEST(TipoColuna, ServerTypes)
{
    // int4, int8, float8 and numeric are numbers; timestamps date-times;
    // varchar, text and bpchar text; int2, date, bytea and boolean nothing.
    for (unsigned oid : {23u, 20u, 701u, 1700u})
        EXPECT_EQ(talvo::TipoColunaDoServidor(oid), Numero) << oid;
    for (unsigned oid : {1114u, 1184u})
        EXPECT_EQ(talvo::TipoColunaDoServidor(oid), Data) << oid;
    for (unsigned oid : {1043u, 25u, 1042u})
        EXPECT_EQ(talvo::TipoColunaDoServidor(oid), Texto) << oid;
    // Kinds that are not number, date-time or text give Outro, for which ExpressaoCampoLayout adds
    // nothing.
    for (unsigned oid : {21u, 1082u, 17u, 16u})
        EXPECT_EQ(talvo::TipoColunaDoServidor(oid), Outro) << oid;
}

TEST(SqlGerado, SelectListOverTheDataStatement)
{
    QString tela, thread;
    for (const char* e : {"'A' AS X1", "", "\"B\" AS X2"}) {
        talvo::AcrescentaExpressao(tela, QString::fromLatin1(e), Tela);
        talvo::AcrescentaExpressao(thread, QString::fromLatin1(e), Thread);
    }
    // The empty expression is skipped, leaving no doubled separator. The screen joins with ", "
    // and the thread variant with a comma and a newline.
    EXPECT_EQ(tela, QString("SELECT 'A' AS X1, \"B\" AS X2"));
    EXPECT_EQ(thread, QString("SELECT 'A' AS X1,\n\"B\" AS X2"));
    // The data statement becomes a subquery named DADOS_ETIQUETA. With an empty select list, a
    // single NULL LINHA column keeps one line per row.
    EXPECT_EQ(talvo::SqlEtiqueta(tela, QStringLiteral("SELECT 1")),
              QString("SELECT 'A' AS X1, \"B\" AS X2   FROM (SELECT 1) DADOS_ETIQUETA"));
    EXPECT_EQ(talvo::SqlEtiqueta(QString(), QStringLiteral("SELECT 1")),
              QString("SELECT NULL LINHA FROM (SELECT 1) DADOS_ETIQUETA"));
}

TEST(Linhas, RegistersBecomeTrimmedLinesInOrder)
{
    // Names as the data-access layer gives repeated names back.
    const QStringList nomes{"x1", "x1_1", "x1_2", "x2", "x3", "x3_1"};
    const QStringList valores{"  ABC  ", "12,50   ", "", "\t^FS\r", "", ""};
    // Traced: x1, x1_1 and x1_2 share the key x1 and join into "  ABC  12,50   ", which trims to
    // "ABC  12,50". "\t^FS\r" trims to "^FS". The empty x3 pair gives an empty line.
    EXPECT_EQ(talvo::LinhasDaEtiqueta(nomes, valores), (QStringList{"ABC  12,50", "^FS", ""}));
    // ChaveLinha drops the trailing _n suffix and leaves a name without one unchanged.
    EXPECT_EQ(talvo::ChaveLinha(QStringLiteral("x12_3")), QString("x12"));
    EXPECT_EQ(talvo::ChaveLinha(QStringLiteral("linha")), QString("linha"));
    // A register whose key comes back after another's is a new line.
    EXPECT_EQ(talvo::LinhasDaEtiqueta({"x1", "x2", "x1_1"}, {"a", "b", "c"}), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(talvo::LinhasDaEtiqueta({"linha"}, {""}), QStringList{""});
}

TEST(Windows1252, AccentsAndTheHighPunctuation)
{
    // Each character becomes a single byte of the code page, not a multi-byte UTF-8 sequence,
    // including the symbols outside Latin-1.
    EXPECT_EQ(talvo::TextoWindows1252(QStringLiteral("PRODUÇÃO ção")), QByteArray("PRODU\xC7\xC3O \xE7\xE3o"));
    EXPECT_EQ(talvo::TextoWindows1252(QStringLiteral("€ – ™ Ÿ")), QByteArray("\x80 \x96 \x99 \x9F"));
    // Nothing in the code page: a question mark, never a dropped or split character.
    EXPECT_EQ(talvo::TextoWindows1252(QStringLiteral("a\u0100b\u4E2D")), QByteArray("a?b?"));
}

} // namespace
