/*
 * Converts between scalar values and the text an operator reads or types, under one process-wide
 * FormatSettings instance: numbers use the chosen decimal separator and dates use the short date
 * format. toText sends each variant type to formatNumber or formatDateTime, and sameValue compares
 * two values through toText. A change made through current() therefore alters both what is shown
 * and how rows are matched.
 */
#include "FormatSettings.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace talvo {

FormatSettings& FormatSettings::current()
{
    // Built once, from the system locale, on the first call; later changes go through the returned
    // reference, so every caller sees them.
    static FormatSettings settings{QLocale::system().decimalPoint().at(0), QLocale::system().groupSeparator().at(0),
                                   QStringLiteral("dd/MM/yyyy")};
    return settings;
}

QString FormatSettings::formatNumber(double value) const
{
    QString text = QString::number(value, 'g', 15);
    // Exponent form appears for very large or very small magnitudes. Fixed form with six decimals
    // replaces it, then trailing zeros and a bare point are stripped, so 1e-7 becomes "0.000000"
    // and then "0".
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    // QString::number always writes '.', so the configured separator is put in afterwards; no
    // grouping is ever added.
    return text.replace(QLatin1Char('.'), decimalSeparator);
}

std::optional<double> FormatSettings::parseNumber(const QString& text) const
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A thousands separator is no part of a number read from text: "12,345"
    // with a decimal point is refused, never read as twelve thousand.
    if (t.contains(QLatin1Char('.')) && decimalSeparator != QLatin1Char('.'))
        return std::nullopt;
    t.replace(decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Infinity and NaN text is refused as well.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormatSettings::formatDateTime(const QDateTime& value) const
{
    if (!value.isValid())
        return {};
    QString text = value.date().toString(shortDateFormat);
    // Midnight counts as no time of day, so a date-only value is shown without " 00:00:00".
    if (value.time() != QTime(0, 0))
        text += value.time().toString(QStringLiteral(" HH:mm:ss"));
    return text;
}

QDateTime FormatSettings::parseDateTime(const QString& text) const
{
    const QString t = text.trimmed();
    // Tries the date alone, then with seconds, then with minutes only; the first valid result
    // wins.
    for (const QString& timeFormat : {QString(), QStringLiteral(" HH:mm:ss"), QStringLiteral(" HH:mm")}) {
        const QDateTime value = QDateTime::fromString(t, shortDateFormat + timeFormat);
        if (value.isValid())
            return value;
    }
    return {};
}

bool FormatSettings::sameValue(const QVariant& a, const QVariant& b) const
{
    const bool nuloA = a.isNull() || !a.isValid(), nuloB = b.isNull() || !b.isValid();
    // Null and invalid count alike, and a null never equals a non-null value even when both texts
    // are empty.
    return nuloA == nuloB && toText(a) == toText(b);
}

QString FormatSettings::toText(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(shortDateFormat);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace talvo
