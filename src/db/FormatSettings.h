#pragma once
// Process-wide formats that every conversion between text, numbers and dates
// of the system uses: decimal and thousands separators and the short date
// format. The library sets the short date format to "dd/mm/yyyy" when it is
// loaded; the weighing screens switch the separators to "." and "," before
// reading scale data.

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo {

struct FormatSettings {
    QChar decimalSeparator;
    QChar thousandSeparator;
    QString shortDateFormat;  // Qt date format, e.g. "dd/MM/yyyy"

    // The settings in force (initially the system locale's separators and "dd/MM/yyyy").
    static FormatSettings& current();

    // Text of a number: up to 15 significant digits, the decimal separator, no grouping.
    QString formatNumber(double value) const;
    // Number from text written with the decimal separator and no thousands
    // separators; nullopt when the text is no number.
    std::optional<double> parseNumber(const QString& text) const;
    // Date in the short date format, followed by " hh:mm:ss" when it has a time of day.
    QString formatDateTime(const QDateTime& value) const;
    // Date (and optional " hh:mm[:ss]") in the short date format; invalid when not one.
    QDateTime parseDateTime(const QString& text) const;
    // Text form of any scalar value under these settings; empty for null.
    QString toText(const QVariant& value) const;
    // Whether two values are the same to the operator: both null, or neither
    // null with equal text forms (how a located row matches its key).
    bool sameValue(const QVariant& a, const QVariant& b) const;
};

} // namespace talvo
