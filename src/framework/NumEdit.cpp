#include "NumEdit.h"

#include "FormatSettings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace talvo {

namespace {

// Backspace and the clipboard keys Ctrl+C, Ctrl+V, Ctrl+X as typed characters.
constexpr QChar Retrocesso(0x08);
constexpr QChar Copia(0x03);
constexpr QChar Cola(0x16);
constexpr QChar Recorta(0x18);

// Space a line edit keeps between its contents box and its text.
constexpr int MargemHorizontal = 2;

// Set while an edit takes the focus back, so that the edit it is taken from
// leaves without checks of its own.
bool retomandoFoco = false;

// The character a key press types, or a null character for the keys that type
// none (navigation, Enter, Tab, Esc, Delete, function keys, Alt shortcuts).
// Ctrl with a letter types its control character, as Ctrl+C types 0x03.
QChar caractereDigitado(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return Retrocesso;
    const Qt::KeyboardModifiers modificadores = event.modifiers();
    if (modificadores & Qt::AltModifier)
        return {};
    if (modificadores & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QChar(event.key() - Qt::Key_A + 1);
        return {};
    }
    const QString texto = event.text();
    if (!texto.isEmpty() && texto.at(0).category() != QChar::Other_Control)
        return texto.at(0);
    return {};
}

// The number in fixed notation with the decimal separator, grouped by the
// thousands separator unless that is null. A value that rounds to zero has no sign.
QString textoFixo(double valor, int decimais, QChar separador, QChar milhar)
{
    QString texto = QString::number(valor, 'f', decimais);
    if (texto.startsWith(u'-') && std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        texto.remove(0, 1);
    int fimInteiro = texto.indexOf(u'.');
    if (fimInteiro >= 0)
        texto[fimInteiro] = separador;
    else
        fimInteiro = int(texto.size());
    if (!milhar.isNull()) {
        const int inicioInteiro = texto.startsWith(u'-') ? 1 : 0;
        for (int i = fimInteiro - 3; i > inicioInteiro; i -= 3)
            texto.insert(i, milhar);
    }
    return texto;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumEdit::value() const
{
    const QString texto = text();
    if (texto == objectName())
        return 0;
    const QChar separador = FormatSettings::current().decimalSeparator;
    QString numero;
    bool temSeparador = false;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9') {
            numero += c;
        } else if (c == separador && !temSeparador) {
            numero += u'.';
            temSeparador = true;
        }
    }
    const double valor = numero.toDouble();  // 0 when there is no digit
    return texto.startsWith(u'-') && valor != 0 ? -valor : valor;  // never a negative zero
}

void TNumEdit::setValue(double value)
{
    setText(textoFixo(value, FDecimals, FormatSettings::current().decimalSeparator, QChar()));
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(quint8 decimals)
{
    const double valor = value();
    FDecimals = decimals;
    setValue(valor);
}

void TNumEdit::setShowSeparator(bool show)
{
    FShowSeparator = show;
    update();
}

QString TNumEdit::formattedText() const
{
    const FormatSettings& formatos = FormatSettings::current();
    return textoFixo(value(), FDecimals, formatos.decimalSeparator, FShowSeparator ? formatos.thousandSeparator : QChar());
}

void TNumEdit::beep()
{
    QApplication::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QChar digitado = caractereDigitado(*event);
    if (digitado.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar tecla = digitado;
    if (!filtraTecla(tecla)) {
        event->accept();
        return;
    }
    if (tecla == digitado) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent trocado(event->type(), event->key(), event->modifiers(), QString(tecla), event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&trocado);
    event->setAccepted(trocado.isAccepted());
}

bool TNumEdit::filtraTecla(QChar& tecla)
{
    const QChar separador = FormatSettings::current().decimalSeparator;
    if (tecla == u',' || tecla == u'.')
        tecla = separador;

    const bool digito = tecla >= u'0' && tecla <= u'9';
    const bool permitida = digito || tecla == u'-' || tecla == separador || tecla == Retrocesso || tecla == Copia
                           || tecla == Cola || tecla == Recorta;
    const bool selecao = hasSelectedText();
    const int cursor = selecao ? selectionStart() : cursorPosition();
    // Nothing goes before the minus sign.
    if (!permitida || (tecla != u'-' && cursor == 0 && !selecao && value() < 0) || (tecla == separador && FDecimals == 0)) {
        beep();
        return false;
    }

    const QString texto = text();
    const bool tudoSelecionado = selectedText().size() == texto.size();  // an empty text counts as all selected
    if (tecla == u'-') {
        if (tudoSelecionado)
            return true;
        // Toggles the sign; the caret keeps its distance from the end.
        const qsizetype doFim = texto.size() - cursor;
        const double valor = value();
        if (valor == 0)
            return false;
        if (valor > 0) {
            setCursorPosition(0);
            insert(QStringLiteral("-"));
        } else {
            setSelection(0, 1);
            del();
        }
        setCursorPosition(int(std::max<qsizetype>(0, text().size() - doFim)));
        return false;
    }

    const qsizetype posSeparador = texto.indexOf(separador);
    if (tecla == separador) {
        if (tudoSelecionado)
            return true;
        if (posSeparador >= 0) {
            setCursorPosition(int(posSeparador) + 1);
            return false;
        }
        // Whatever lies beyond the decimals the separator makes is cut.
        if (cursor + FDecimals < texto.size()) {
            setSelection(cursor + FDecimals, int(texto.size()) - cursor - FDecimals);
            del();
            setCursorPosition(cursor);
        }
        return true;
    }

    // A character typed into complete decimals replaces the last one; at the end it is refused.
    const bool insere = digito || tecla == Cola;
    if (insere && posSeparador >= 0 && cursor > posSeparador && !selecao && texto.size() - posSeparador - 1 >= FDecimals) {
        if (cursor == texto.size()) {
            beep();
            return false;
        }
        setSelection(int(texto.size()) - 1, 1);
        del();
        setCursorPosition(cursor);
    }
    return true;
}

bool TNumEdit::foraDaFaixa() const
{
    if (FMaxValue == 0 && FMinValue == 0)
        return false;
    const double valor = value();
    return valor > FMaxValue || valor < FMinValue;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool voltaDeOutraJanela = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (voltaDeOutraJanela && entrou_)
        return;
    entrou_ = true;
    setValue(value());
    // The press that gave the focus has yet to place the caret; its release selects all again.
    selecionaAoSoltar_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    selecionaAoSoltar_ = false;
    // Another window or a pop-up taking the focus is no leaving: the control
    // is still the window's focused one.
    const bool paraOutraJanela = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!paraOutraJanela) {
        if (entrou_ && !retomandoFoco && isEnabled() && isVisible() && foraDaFaixa()) {
            if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
                emit outOfRange(this);
            else
                beep();
            QScopedValueRollback<bool> retomando(retomandoFoco, true);
            setFocus();
            selectAll();
            return;
        }
        entrou_ = false;
    }
    QLineEdit::focusOutEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (selecionaAoSoltar_) {
        selecionaAoSoltar_ = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame painel;
    initStyleOption(&painel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &painel, &painter, this);

    // The text sits where an ordinary edit puts it, so it does not move when
    // the focus comes: inside the contents box less the edit's margins, one
    // pixel left of the right edge (the caret's place).
    const QRect conteudo = style()->subElementRect(QStyle::SE_LineEditContents, &painel, this).marginsRemoved(textMargins());
    const QRect linha = conteudo.adjusted(MargemHorizontal, 0, -MargemHorizontal, 0);
    const QString texto = formattedText();
    const QFontMetrics metricas = fontMetrics();
    const int largura = qRound(QFontMetricsF(font()).horizontalAdvance(texto)) + 1;
    int x = linha.left();
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        x = linha.left() + linha.width() - largura - 1;
    else if (horizontal & Qt::AlignHCenter)
        x = linha.left() - (largura - linha.width()) / 2;
    const int y = conteudo.top() + (conteudo.height() - metricas.height() + 1) / 2;

    painter.setClipRect(conteudo);
    painter.setPen(palette().color(QPalette::Text));  // the disabled text colour (grey) when disabled
    painter.drawText(QPoint(x, y + metricas.ascent()), texto);
}

} // namespace talvo
