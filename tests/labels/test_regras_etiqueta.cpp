// The rules of template labels and label jobs without the database: filling
// a template, the template of a resolution, parameter values by type, box
// numbers, label file names, the Unicode output of a row and the vocabulary
// of label parameters.

#include "ParametrosEtiqueta.h"
#include "QtPrint.h"
#include "RegrasEtiqueta.h"
#include "RegrasLayout.h"
#include "U_GeraEtiquetaProducao.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

FormatSettings virgula()
{
    // Comma for decimals, point for thousands, day-first dates. Every value read or written with
    // these settings follows them.
    return {QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy")};
}

TEST(PreencheModelo, FillsEachPlaceholderOnceInExactlyItsCase)
{
    struct Caso {
        const char* descricao;
        QString modelo;
        QList<ColunaModelo> colunas;
        QString esperado;
    };
    // Replacement is a single pass: text put in by one placeholder is never searched again. That
    // is why a value of "<<B>>" or "<<A>>" stays literal, and why only the innermost complete
    // "<<A>>" in "<<<A>>" is replaced. With the UNICODE prefix, the column's hex value is decoded
    // into the text the expected strings show.
    const Caso casos[] = {
        {"every occurrence, exact case only", "^FD<<PESO>> kg^FS<<peso>>^FD<<PESO>>", {{"PESO", "12,5"}},
         "^FD12,5 kg^FS<<peso>>^FD12,5"},
        {"hexadecimal decoded", "^FD<<UNICODE NOME>>^FS", {{"NOME", "4100E300"}}, QString::fromUtf8("^FDAã^FS")},
        {"plain and decoded side by side", "<<NOME>>/<<UNICODE NOME>>", {{"NOME", "4100"}}, "4100/A"},
        {"a value that looks like a placeholder stays", "<<A>>|<<B>>", {{"A", "<<B>>"}, {"B", "x"}}, "<<B>>|x"},
        {"a value that spells its own placeholder stays", "<<A>><<A>>", {{"A", "<<A>>"}}, "<<A>><<A>>"},
        {"unknown placeholders and stray markers stay", "<<X>> << <<<A>> <<A", {{"A", "1"}}, "<<X>> << <1 <<A"},
        {"a column name with blanks is matched whole", "<<UNICODE  NOME>>", {{"NOME", "4100"}}, "<<UNICODE  NOME>>"},
        {"no columns", "^XA<<A>>^XZ", {}, "^XA<<A>>^XZ"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PreencheModelo(c.modelo, c.colunas), c.esperado) << c.descricao;
}

TEST(ModeloDaResolucao, OnlyTheThreeResolutionsChooseATemplate)
{
    EXPECT_EQ(ModeloDaResolucao("1"), 0);
    EXPECT_EQ(ModeloDaResolucao("2"), 1);
    EXPECT_EQ(ModeloDaResolucao("3"), 2);
    // Only the exact strings "1", "2" and "3" choose templates 0, 1 and 2. Blanks, a leading zero
    // or an empty string give no value.
    for (const char* outra : {"4", "0", "", " 1", "01"})
        EXPECT_FALSE(ModeloDaResolucao(QString::fromLatin1(outra)).has_value()) << outra;
}

TEST(ValorDoParametro, ReadsTheValueAsItsType)
{
    const FormatSettings f = virgula();
    struct Caso {
        QVariant valor;
        int tipo;
        std::optional<QVariant> esperado;
    };
    const QDateTime dia(QDate(2026, 12, 1), QTime(6, 30));
    // Traced: "12,5" as a float reads as 12.5 through the decimal comma, and 12.5 as a string is
    // written back as "12,5". 2.5 as an integer is refused rather than truncated. A plain date
    // becomes that day at midnight. A null stays null for known types, and the unknown type 99
    // gives no value.
    const Caso casos[] = {
        {12.5, ftString, QVariant(QStringLiteral("12,5"))},
        {QStringLiteral("00012013"), ftString, QVariant(QStringLiteral("00012013"))},
        {QStringLiteral("12,5"), ftFloat, QVariant(12.5)},
        {7, ftFloat, QVariant(7.0)},
        {QStringLiteral("3"), ftInteger, QVariant(qint64(3))},
        {2.5, ftInteger, std::nullopt},
        {QStringLiteral("abc"), ftFloat, std::nullopt},
        {QStringLiteral("01/12/2026 06:30"), ftDateTime, QVariant(dia)},
        {dia, ftDateTime, QVariant(dia)},
        {QDate(2026, 12, 1), ftDateTime, QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0)))},
        {QStringLiteral("ontem"), ftDateTime, std::nullopt},
        {QVariant(), ftFloat, QVariant()},
        {QVariant(), ftDateTime, QVariant()},
        {QStringLiteral("x"), 99, std::nullopt},
    };
    for (const Caso& c : casos) {
        const std::optional<QVariant> lido = ValorDoParametro(c.valor, c.tipo, f);
        // ASSERT stops this case if presence differs, so `*c.esperado` is never dereferenced when
        // empty.
        ASSERT_EQ(lido.has_value(), c.esperado.has_value()) << c.valor.toString().toStdString() << " as " << c.tipo;
        if (lido) {
            EXPECT_EQ(*lido, *c.esperado) << c.valor.toString().toStdString() << " as " << c.tipo;
        }
    }
}

TEST(NumeroCaixaFormatado, TheMaskAndTheFactoryCode)
{
    const FormatSettings f = virgula();
    // Traced: with an empty or blank mask, 12050 is padded to 8 digits. The ten-zero mask gives 10
    // digits. A factory code of 7.0 is appended as three digits, "007". A 9-digit number overflows
    // the mask and is kept whole before "012".
    EXPECT_EQ(NumeroCaixaFormatado(12050, QString(), QVariant(), f), "00012050");
    EXPECT_EQ(NumeroCaixaFormatado(12050, QStringLiteral("  "), QVariant(), f), "00012050");
    EXPECT_EQ(NumeroCaixaFormatado(12050, QStringLiteral("0000000000"), QVariant(), f), "0000012050");
    EXPECT_EQ(NumeroCaixaFormatado(12050, QString(), 7.0, f), "00012050007");
    EXPECT_EQ(NumeroCaixaFormatado(123456789, QString(), 12.0, f), "123456789012") << "a longer number is not cut";
}

TEST(TrechoNomeArquivo, NothingButLettersDigitsDashAndUnderscore)
{
    EXPECT_EQ(TrechoNomeArquivo("00012013"), "00012013");
    EXPECT_EQ(TrechoNomeArquivo("AB-12_c"), "AB-12_c");
    // Every other character becomes one underscore each: the six characters of "../../" become six
    // underscores, so no separator survives into a file name.
    EXPECT_EQ(TrechoNomeArquivo("../../etc/passwd"), "______etc_passwd");
    EXPECT_EQ(TrechoNomeArquivo(QString::fromUtf8("ção 1")), "__o_1");
    EXPECT_EQ(TrechoNomeArquivo(""), "");
}

TEST(TextoUnicodeDaLinha, ValuesJoinedAsTheyAreAndUnicodeColumnsDecoded)
{
    // Values are joined without trimming, so the outer blanks remain. Only columns with "unicode"
    // in their name are decoded, and the empty "x2unicode_1" adds nothing.
    EXPECT_EQ(TextoUnicodeDaLinha({"x1", "x2unicode", "x2unicode_1", "x3"}, {" ^FD", "4100E300", "", "^FS "}),
              QString::fromUtf8(" ^FDAã^FS "));
}

TEST(ParametrosDoVocabulario, DeclaredNamesOfTheVocabularyInTheStatementsOrder)
{
    TEtiqueta e;
    e.idLoteEntrada = 512.0;
    e.numeroCaixa = QStringLiteral("00012013");
    e.pesoLiquido = 20.5;
    e.dataProducao = QDateTime(QDate(2026, 12, 1), QTime(5, 0));
    e.dataValidade = QDateTime(QDate(2026, 12, 11), QTime(5, 0));
    e.codigoEmpresa = 1.0;
    e.banda = 2;
    e.rastreabilidade = QStringLiteral("R1");
    FontesParametros fontes;
    fontes.maquina = 7.0;
    fontes.empresaConectada = 3;

    // Collects only names, so the test can check which parameters appear and in what order.
    const auto nomes = [](const std::vector<TParametrosEtiqueta>& ps) {
        QStringList n;
        for (const auto& p : ps)
            n << p.nome;
        return n;
    };
    // Looks names up case-insensitively; a missing name returns "(ausente)" with type 0, which
    // matches no expected pair.
    const auto valor = [](const std::vector<TParametrosEtiqueta>& ps, const char* nome) {
        for (const auto& p : ps)
            if (p.nome.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return std::pair{p.valor, p.tipoDados};
        return std::pair{QVariant(QStringLiteral("(ausente)")), 0};
    };

    const QStringList declarados{"numero_caixa", "OUTRO", "DATA", "ID_LOTE_ENTRADA", "DATA_VALIDADE", "RASTREABILIDADE",
                                 "MAQUINA", "EMPRESA_CONECTADA", "BANDA", "CODIGO_EMPRESA"};
    const auto modelo = ParametrosDoVocabulario(e, declarados, UsoParametros::Modelo, fontes);
    // Only vocabulary names are kept, in the order they were declared and with the declared
    // spelling ("numero_caixa" stays lower case). "OUTRO" is not in the vocabulary and is dropped.
    EXPECT_EQ(nomes(modelo), (QStringList{"numero_caixa", "DATA", "ID_LOTE_ENTRADA", "DATA_VALIDADE", "RASTREABILIDADE",
                                          "MAQUINA", "EMPRESA_CONECTADA", "BANDA", "CODIGO_EMPRESA"}));
    EXPECT_EQ(valor(modelo, "NUMERO_CAIXA"), std::pair(QVariant(QStringLiteral("00012013")), int(ftString)));
    EXPECT_EQ(valor(modelo, "DATA"), std::pair(QVariant(e.dataProducao), int(ftDateTime)));
    EXPECT_EQ(valor(modelo, "DATA_VALIDADE").first, QVariant(e.dataValidade));
    // The machine keeps its numeric value but is declared with the string type.
    EXPECT_EQ(valor(modelo, "MAQUINA"), std::pair(QVariant(7.0), int(ftString)));
    EXPECT_EQ(valor(modelo, "EMPRESA_CONECTADA").first, QVariant(3));
    EXPECT_EQ(valor(modelo, "BANDA"), std::pair(QVariant(2), int(ftInteger)));
    EXPECT_EQ(valor(modelo, "CODIGO_EMPRESA").first, QVariant(1.0)) << "no line: the job's company";

    // The field layouts: no DATA nor RASTREABILIDADE, the expiry date without its time.
    const auto campos = ParametrosDoVocabulario(e, declarados, UsoParametros::Campos, fontes);
    EXPECT_EQ(nomes(campos), (QStringList{"numero_caixa", "ID_LOTE_ENTRADA", "DATA_VALIDADE", "MAQUINA",
                                          "EMPRESA_CONECTADA", "BANDA", "CODIGO_EMPRESA"}));
    EXPECT_EQ(valor(campos, "DATA_VALIDADE").first, QVariant(QDateTime(QDate(2026, 12, 11), QTime(0, 0))));

    // The line's company: a template takes it even when it is empty; a field
    // layout falls back to the job's.
    fontes.empresaLinha = QVariant();
    EXPECT_FALSE(valor(ParametrosDoVocabulario(e, {"EMPRESA"}, UsoParametros::Modelo, fontes), "EMPRESA").first.isValid());
    EXPECT_EQ(valor(ParametrosDoVocabulario(e, {"EMPRESA"}, UsoParametros::Campos, fontes), "EMPRESA").first, QVariant(1.0));
    fontes.empresaLinha = 4.0;
    EXPECT_EQ(valor(ParametrosDoVocabulario(e, {"EMPRESA"}, UsoParametros::Campos, fontes), "EMPRESA").first, QVariant(4.0));

    // A date the job does not carry is null.
    EXPECT_FALSE(valor(ParametrosDoVocabulario(e, {"DATA_IMPRESSA"}, UsoParametros::Modelo, fontes), "DATA_IMPRESSA")
                     .first.isValid());
}

} // namespace
} // namespace talvo::test
