#pragma once
// The numeric edit of weights, tares, counts and page numbers: a number with a
// fixed count of decimals, a key filter that lets only a well-formed number be
// typed, the number painted with thousands separators while the control does
// not have the focus, and no leaving while the value is out of its range.

#include <QLineEdit>

namespace talvo {

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(quint8 decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)

public:
    // Right-aligned (the edit's own alignment property), 2 decimals, no range,
    // thousands separators shown.
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number in the text: the digits and the first decimal separator, from
    // left to right, negative when the text begins with "-"; 0 for an empty
    // text or a text equal to the control's name.
    double value() const;
    // The text becomes the number in fixed notation with the control's
    // decimals, all selected when focused.
    void setValue(double value);

    quint8 decimals() const { return FDecimals; }
    // Re-formats the current value with the new count.
    void setDecimals(quint8 decimals);

    // Both 0: no range. Otherwise the focus stays while the value is above
    // maxValue or below minValue.
    double maxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double minValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }

    bool showSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    // The text painted while the control does not have the focus.
    QString formattedText() const;

signals:
    // Leaving was refused because the value is out of range; without a
    // receiver the control beeps instead.
    void outOfRange(talvo::TNumEdit* sender);

protected:
    // Every refused key and unhandled out-of-range exit beeps through here.
    virtual void beep();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Filters one typed character (Backspace and the clipboard keys as their
    // control characters); false when the key is consumed.
    bool filtraTecla(QChar& tecla);
    bool foraDaFaixa() const;

    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    // Entered through a focus change, not merely back from another window.
    bool entrou_ = false;
    // The focus came with a mouse press: its release selects all again.
    bool selecionaAoSoltar_ = false;
};

} // namespace talvo
