// Conversions between text and values under the process-wide formats.

#include "FormatSettings.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The two settings swap the same characters: br reads ',' as the decimal mark and scale reads '.',
// so "12,345" and "12.345" both give 12.345. The cases also show that the other character is not
// taken as grouping ("1.234,5" and "1,234.5" give no value), that spaces around the text are
// trimmed, and that empty text, letters or a trailing separator give no value rather than zero.
TEST(FormatSettings, NumbersUnderBrazilianAndScaleSeparators)
{
    const FormatSettings br{',', '.', "dd/MM/yyyy"};
    const FormatSettings scale{'.', ',', "dd/MM/yyyy"};
    struct Parse {
        const FormatSettings& fmt;
        const char* text;
        std::optional<double> value;
    };
    for (const Parse& p : {Parse{br, "12,345", 12.345}, Parse{br, "1.234,5", std::nullopt}, Parse{br, " -0,5 ", -0.5},
                           Parse{br, "", std::nullopt}, Parse{br, "abc", std::nullopt}, Parse{scale, "12.345", 12.345},
                           Parse{scale, "1,234.5", std::nullopt}, Parse{scale, "12,3,", std::nullopt}})
        EXPECT_EQ(p.fmt.parseNumber(p.text), p.value) << p.text;

    EXPECT_EQ(br.formatNumber(12.345), "12,345");
    // The binary sum 0.30000000000000004 comes out as "0,3", so formatting drops that rounding
    // tail instead of printing every digit.
    EXPECT_EQ(br.formatNumber(0.1 + 0.2), "0,3");
    // A whole number prints with no decimals and no grouping, although scale has ',' as its second
    // character.
    EXPECT_EQ(scale.formatNumber(1500), "1500");
    EXPECT_EQ(scale.formatNumber(-0.125), "-0.125");
}

TEST(FormatSettings, DatesDayFirst)
{
    const FormatSettings fmt{',', '.', "dd/MM/yyyy"};
    // At midnight only the date is written; any other time adds hh:mm:ss, as the next line shows.
    EXPECT_EQ(fmt.formatDateTime(QDateTime(QDate(2026, 3, 4), QTime(0, 0))), "04/03/2026");
    EXPECT_EQ(fmt.formatDateTime(QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9))), "04/03/2026 17:05:09");
    EXPECT_EQ(fmt.parseDateTime("04/03/2026"), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    // Parsing accepts a time without seconds as well as a bare date.
    EXPECT_EQ(fmt.parseDateTime("04/03/2026 17:05"), QDateTime(QDate(2026, 3, 4), QTime(17, 5)));
    EXPECT_FALSE(fmt.parseDateTime("2026-03-04").isValid());
    // An impossible day such as 31 February gives an invalid value instead of rolling over into
    // March.
    EXPECT_FALSE(fmt.parseDateTime("31/02/2026").isValid());
    // A null variant becomes empty text, while numbers and dates follow the same formats as
    // formatNumber and formatDateTime.
    EXPECT_EQ(fmt.toText(QVariant()), "");
    EXPECT_EQ(fmt.toText(QDate(2026, 12, 25)), "25/12/2026");
    EXPECT_EQ(fmt.toText(2.5), "2,5");
    EXPECT_EQ(fmt.toText(qlonglong(42)), "42");
}

TEST(FormatSettings, SameValueComparesTextFormsAndNulls)
{
    const FormatSettings fmt{',', '.', "dd/MM/yyyy"};
    struct Case {
        QVariant a, b;
        bool same;
    };
    // Values of different kinds count as the same when their texts match under these formats: an
    // int and a qlonglong 3, the double 2.5 and "2,5", a date and "04/03/2026". Text is compared
    // case by case, and two nulls are the same.
    const Case cases[] = {
        {QVariant(qlonglong(3)), QVariant(3), true},
        {QVariant(2.5), QVariant(QString("2,5")), true},
        {QVariant(QString("")), QVariant(), false},  // empty text is not null
        {QVariant(), QVariant(), true},
        {QVariant(QString("Caixa")), QVariant(QString("caixa")), false},
        {QVariant(QDate(2026, 3, 4)), QVariant(QString("04/03/2026")), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt.sameValue(c.a, c.b), c.same) << c.a.toString().toStdString() << " ~ " << c.b.toString().toStdString();
}

} // namespace
} // namespace talvo
