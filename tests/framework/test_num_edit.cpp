// The numeric edit: its key filter, the number in its text, the focus rules
// with the range, and what it paints while it does not have the focus.

#include "FormatSettings.h"
#include "NumEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace talvo::test {
namespace {

// A numeric edit that counts its beeps instead of sounding them.
class NumEditContaBipes : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    // Counts every call to beep(); each test compares it with the beeps it expects, and it starts
    // at zero because the fixture builds a fresh edit for each test.
    int bipes = 0;

protected:
    // Replaces the sound with a count, so refused keys and refused leavings become observable
    // without a speaker.
    void beep() override { ++bipes; }
};

// Restores the process-wide separators after a test that changes them.
struct Separadores {
    // Member initializers run before the constructor body, so this copy holds the settings from
    // before the two separators below are changed.
    FormatSettings anteriores = FormatSettings::current();
    Separadores(QChar decimal, QChar milhar)
    {
        FormatSettings::current().decimalSeparator = decimal;
        FormatSettings::current().thousandSeparator = milhar;
    }
    // Puts back the whole saved FormatSettings, not only the two separators, so a test's change
    // cannot leak into the next test.
    ~Separadores() { FormatSettings::current() = anteriores; }
};

// A shown, active window with the numeric edit focused and a plain edit after it.
class NumEdit : public ::testing::Test {
protected:
    // The order matters: the window is shown and made active before setFocus, so the edit really
    // receives the focus and counts as entered, which the range tests rely on when it later tries
    // to leave.
    NumEdit()
    {
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela.show();
        QApplication::setActiveWindow(&janela);
        edit->setFocus();
    }

    // Types the keys into the edit: "\b" is Backspace, other control
    // characters are Ctrl with their letter ("\x16" is Ctrl+V).
    void digita(const QString& teclas)
    {
        // A control character becomes Ctrl plus the letter at that position: "\x16" is 22, so
        // Key_A + 21 gives Key_V; "\x03" gives C, "\x18" gives X, "\x01" gives A and "\x1a" gives
        // Z. Any other character is sent as its Latin-1 key.
        for (const QChar c : teclas) {
            if (c == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (c.unicode() < 0x20)
                QTest::keyClick(edit, Qt::Key(Qt::Key_A + c.unicode() - 1), Qt::ControlModifier);
            else
                QTest::keyClick(edit, c.toLatin1());
        }
    }

    // Declared before the window, so the separators are '.' and ',' when the edit is built.
    // Members are destroyed in reverse order, so the window and its edits are gone before the
    // separators are restored.
    Separadores separadores{u'.', u','};
    QWidget janela;
    // Owned by janela through the parent pointer; it is declared after janela, so the parent
    // already exists and deletes both child edits.
    NumEditContaBipes* edit = new NumEditContaBipes(&janela);
    QLineEdit* outro = new QLineEdit(&janela);
};

// One typing case: the decimals, the starting text and selection, the keys in digita's notation,
// then the expected text, caret and number of beeps.
struct CasoTecla {
    const char* nome;
    quint8 decimais;
    const char* inicial;
    int selecaoInicio;  // the caret when equal to selecaoFim
    int selecaoFim;
    const char* teclas;
    const char* texto;
    int cursor;
    int bipes;
    const char* areaTransferencia = nullptr;  // put on the clipboard first
};

// Combines the focused-window fixture with a CasoTecla parameter.
class FiltroDeTeclas : public NumEdit, public ::testing::WithParamInterface<CasoTecla> {};

TEST_P(FiltroDeTeclas, TypingGivesTheTextCaretAndBeeps)
{
    const CasoTecla& caso = GetParam();
    // The clipboard is filled before typing so that a Ctrl+V in the keys pastes this text.
    if (caso.areaTransferencia)
        QApplication::clipboard()->setText(caso.areaTransferencia);
    edit->setDecimals(caso.decimais);
    edit->setText(caso.inicial);
    // setSelection takes a start and a length. When start equals end the length is zero and
    // nothing is selected, so the next line places the caret explicitly.
    edit->setSelection(caso.selecaoInicio, caso.selecaoFim - caso.selecaoInicio);
    if (caso.selecaoInicio == caso.selecaoFim)
        edit->setCursorPosition(caso.selecaoInicio);

    digita(caso.teclas);

    EXPECT_EQ(edit->text(), QString(caso.texto));
    EXPECT_EQ(edit->cursorPosition(), caso.cursor);
    EXPECT_EQ(edit->bipes, caso.bipes);
}

// Some traces: "MinusKeepsTheCaretsPlaceFromTheEnd" turns "12.50" with the caret at 2 into
// "-12.50" with the caret at 3, still three characters from the end. In
// "SeparatorCutsWhatLiesBeyondTheDecimals", '.' typed after the "1" of "12345" keeps two digits
// and gives "1.23". In "NothingGoesBeforeTheMinusSign" the 5, Backspace, '.' and Ctrl+V at caret 0
// are all refused, giving 4 beeps. In "NoDecimalsTypesWholeNumbers" the comma becomes a refused
// separator, so "1,5" gives "15" and one beep.
INSTANTIATE_TEST_SUITE_P(
    NumEdit, FiltroDeTeclas,
    ::testing::Values(
        CasoTecla{"DigitsAreTyped", 2, "", 0, 0, "12", "12", 2, 0},
        CasoTecla{"LetterBeepsAndChangesNothing", 2, "12.50", 5, 5, "a", "12.50", 5, 1},
        CasoTecla{"SpaceBeeps", 2, "12", 2, 2, " ", "12", 2, 1},
        CasoTecla{"CtrlWithOtherLettersBeeps", 2, "12", 0, 2, "\x01\x1a", "12", 2, 2},
        CasoTecla{"CommaBecomesTheSeparator", 2, "12", 2, 2, ",", "12.", 3, 0},
        CasoTecla{"SeparatorRefusedWithoutDecimals", 0, "12", 2, 2, ".", "12", 2, 1},
        CasoTecla{"NothingGoesBeforeTheMinusSign", 2, "-12.50", 0, 0, "5\b.\x16", "-12.50", 0, 4, "7"},
        CasoTecla{"ASelectedMinusSignCanBeReplaced", 2, "-12.50", 0, 1, "5", "512.50", 1, 0},
        CasoTecla{"APositiveNumberTakesDigitsInFront", 2, "12.50", 0, 0, "5", "512.50", 1, 0},
        CasoTecla{"MinusMakesTheNumberNegative", 2, "12.50", 5, 5, "-", "-12.50", 6, 0},
        CasoTecla{"MinusTwiceRestoresTheNumber", 2, "12.50", 5, 5, "--", "12.50", 5, 0},
        CasoTecla{"MinusKeepsTheCaretsPlaceFromTheEnd", 2, "12.50", 2, 2, "-", "-12.50", 3, 0},
        CasoTecla{"MinusInFrontOfANegativeNumber", 2, "-12.50", 0, 0, "-", "12.50", 0, 0},
        CasoTecla{"MinusWithPartOfTheTextSelectedToggles", 2, "12.50", 0, 2, "-", "-12.50", 1, 0},
        CasoTecla{"MinusLeavesZeroAlone", 2, "0.00", 4, 4, "-", "0.00", 4, 0},
        CasoTecla{"MinusReplacesTheWholeSelection", 2, "12.50", 0, 5, "-", "-", 1, 0},
        CasoTecla{"MinusStartsAnEmptyText", 2, "", 0, 0, "-5", "-5", 2, 0},
        CasoTecla{"SeparatorJumpsBehindTheOneThere", 2, "12.50", 1, 1, ".", "12.50", 3, 0},
        CasoTecla{"SeparatorCutsWhatLiesBeyondTheDecimals", 2, "12345", 1, 1, ".", "1.23", 2, 0},
        CasoTecla{"SeparatorKeepsWhatFitsTheDecimals", 2, "12345", 3, 3, ".", "123.45", 4, 0},
        CasoTecla{"SeparatorReplacesTheWholeSelection", 2, "12.50", 0, 5, ",", ".", 1, 0},
        CasoTecla{"CompleteDecimalsRefuseMoreAtTheEnd", 2, "12.34", 5, 5, "5", "12.34", 5, 1},
        CasoTecla{"CompleteDecimalsKeepTheirCount", 2, "12.34", 3, 3, "9", "12.93", 4, 0},
        CasoTecla{"CompleteDecimalsLeaveTheIntegerPartFree", 2, "12.34", 2, 2, "5", "125.34", 3, 0},
        CasoTecla{"ASelectedDecimalIsReplaced", 2, "12.34", 3, 4, "9", "12.94", 4, 0},
        CasoTecla{"BackspaceAtTheEndOfCompleteDecimals", 2, "12.34", 5, 5, "\b\b", "12.", 3, 0},
        CasoTecla{"BackspaceInsideCompleteDecimals", 2, "12.34", 4, 4, "\b", "12.4", 3, 0},
        CasoTecla{"TypingStopsAtTheDecimals", 2, "", 0, 0, "12.345", "12.34", 5, 1},
        CasoTecla{"ThreeDecimals", 3, "1.23", 4, 4, "45", "1.234", 5, 1},
        CasoTecla{"NoDecimalsTypesWholeNumbers", 0, "", 0, 0, "1,5", "15", 2, 1},
        CasoTecla{"PasteIsAllowed", 2, "12", 2, 2, "\x16", "127", 3, 0, "7"},
        CasoTecla{"PasteAtTheEndOfCompleteDecimalsBeeps", 2, "12.34", 5, 5, "\x16", "12.34", 5, 1, "7"},
        CasoTecla{"PasteInsideCompleteDecimalsKeepsTheirCount", 2, "12.34", 3, 3, "\x16", "12.73", 4, 0, "7"}),
    [](const ::testing::TestParamInfo<CasoTecla>& info) { return std::string(info.param.nome); });

// Ctrl+C and Ctrl+X are not filtered. The selection (3, 2) covers "50", so cutting leaves "12."
// without a beep.
TEST_F(NumEdit, CopyAndCutGoThroughTheClipboard)
{
    edit->setText("12.50");
    edit->setSelection(0, 2);
    digita("\x03");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("12"));
    edit->setSelection(3, 2);
    digita("\x18");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("50"));
    EXPECT_EQ(edit->text(), QString("12."));
    EXPECT_EQ(edit->bipes, 0);
}

// Return emits returnPressed once, Home moves the caret to 0, and Delete then removes the "1",
// giving "2.50"; none of these keys beeps.
TEST_F(NumEdit, KeysThatTypeNothingAreLeftToTheEdit)
{
    QSignalSpy enter(edit, &QLineEdit::returnPressed);
    edit->setText("12.50");
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(edit->text(), QString("2.50"));
    EXPECT_EQ(edit->bipes, 0);

    // A read-only edit takes no sign either.
    edit->setReadOnly(true);
    digita("-");
    EXPECT_EQ(edit->text(), QString("2.50"));
}

// One writing case: setValue with valor under the given decimals and separator must show texto,
// and value() must read back lido.
struct CasoValor {
    quint8 decimais;
    QChar separador;
    double valor;
    const char* texto;
    double lido;
};

class ValorEmTexto : public NumEdit, public ::testing::WithParamInterface<CasoValor> {};

TEST_P(ValorEmTexto, WritingGivesFixedNotationAndReadingGivesTheNumberBack)
{
    const CasoValor& caso = GetParam();
    // The thousands separator is a space here; the expected texts hold none, so setValue writes no
    // grouping into the edit's own text.
    Separadores separador(caso.separador, u' ');
    edit->setDecimals(caso.decimais);
    edit->setValue(caso.valor);
    EXPECT_EQ(edit->text(), QString(caso.texto));
    EXPECT_DOUBLE_EQ(edit->value(), caso.lido);
    // The edit has the focus from the fixture, so setValue leaves the whole new text selected.
    EXPECT_EQ(edit->selectedText(), edit->text()) << "focused: all selected";
}

INSTANTIATE_TEST_SUITE_P(NumEdit, ValorEmTexto,
                         ::testing::Values(CasoValor{0, u'.', 1234.4, "1234", 1234},
                                           CasoValor{0, u'.', -7.6, "-8", -8},
                                           CasoValor{2, u'.', -12.5, "-12.50", -12.5},
                                           CasoValor{2, u'.', 0, "0.00", 0},
                                           CasoValor{2, u'.', -0.004, "0.00", 0},
                                           CasoValor{2, u',', 1234.5, "1234,50", 1234.5},
                                           CasoValor{3, u'.', 1234567.891, "1234567.891", 1234567.891},
                                           CasoValor{3, u'.', 0.0126, "0.013", 0.013},
                                           CasoValor{3, u',', -0.5, "-0,500", -0.5}));

// Reading keeps the digits, a leading minus and only the first decimal separator. For example,
// "-1.2.3" gives -1.23, "12-3" gives 123 because that minus is not in front, and "1,234.5" under
// '.' drops the comma. "", "." and "-" all read 0.
TEST_F(NumEdit, ReadingKeepsTheDigitsAndTheFirstSeparator)
{
    const struct {
        const char* texto;
        QChar separador;
        double valor;
    } casos[] = {
        {"", u'.', 0},          {"-1.2.3", u'.', -1.23}, {"1,234.5", u'.', 1234.5}, {"1.234,5", u',', 1234.5},
        {"a1b2", u'.', 12},     {"12-3", u'.', 123},     {"12.", u'.', 12},         {".5", u'.', 0.5},
        {".", u'.', 0},         {"-", u'.', 0},          {"NumEdit2", u'.', 2},
    };
    for (const auto& caso : casos) {
        Separadores separador(caso.separador, u' ');
        edit->setText(caso.texto);
        EXPECT_DOUBLE_EQ(edit->value(), caso.valor) << caso.texto;
    }
    // "-0.00" must read as positive zero, or writing it back would show a minus sign.
    edit->setText("-0.00");
    EXPECT_FALSE(std::signbit(edit->value())) << "a negative zero would be written as \"-0\"";
    // A text equal to the control's name is the placeholder of an unset control.
    edit->setObjectName("NumEdit2");
    // The same "NumEdit2" text read 2 above, while the object name was different.
    edit->setText("NumEdit2");
    EXPECT_EQ(edit->value(), 0);
}

// Changing the decimals rewrites the current value: 12.56 becomes "12.560" with 3 decimals, then
// rounds to "13" with 0, and the focused edit reselects the new text.
TEST_F(NumEdit, ChangingTheDecimalsReformatsTheValue)
{
    edit->setValue(12.56);
    EXPECT_EQ(edit->text(), QString("12.56"));
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), QString("12.560"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QString("13"));
    EXPECT_EQ(edit->selectedText(), QString("13"));
}

TEST_F(NumEdit, EnteringFormatsTheValueAndSelectsIt)
{
    // Focus moves away first, so the text below is set while the edit is unfocused, and the next
    // setFocus is a real entry.
    outro->setFocus();
    edit->setText("-1.5abc");
    // Entering reads "-1.5abc" as -1.5, writes it with the default two decimals and selects it
    // all.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), QString("-1.50"));
    EXPECT_EQ(edit->selectedText(), QString("-1.50"));
}

// The first click both focuses the edit and selects "1234.50". The second click, with the focus
// already there, only places the caret and clears the selection.
TEST_F(NumEdit, AClickThatGivesTheFocusSelectsAllAndALaterClickPlacesTheCaret)
{
    outro->setFocus();
    edit->setValue(1234.5);
    const QPoint meio(edit->width() / 2, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, meio);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QString("1234.50"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, meio);
    EXPECT_FALSE(edit->hasSelectedText());
}

// One range case: the limits, the text, and sai, whether Tab may move the focus to the plain edit.
struct CasoFaixa {
    double minimo;
    double maximo;
    const char* texto;
    bool sai;
};

class Faixa : public NumEdit, public ::testing::WithParamInterface<CasoFaixa> {};

// No receiver is connected to outOfRange here, so a refused leaving beeps once, keeps the focus
// and reselects the whole text.
TEST_P(Faixa, LeavingIsRefusedOutsideTheRange)
{
    const CasoFaixa& caso = GetParam();
    edit->setMinValue(caso.minimo);
    edit->setMaxValue(caso.maximo);
    edit->setText(caso.texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(outro->hasFocus(), caso.sai);
    EXPECT_EQ(edit->hasFocus(), !caso.sai);
    EXPECT_EQ(edit->bipes, caso.sai ? 0 : 1) << "no receiver: a beep";
    if (!caso.sai) {
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

// Both limits are inclusive: 1 and 10 leave, while 0.5 and 10.01 stay. With both limits at 0 the
// case "-5" is still let out. With -5..0, both -6 and 1 are refused.
INSTANTIATE_TEST_SUITE_P(NumEdit, Faixa,
                         ::testing::Values(CasoFaixa{1, 10, "0.5", false}, CasoFaixa{1, 10, "1", true},
                                           CasoFaixa{1, 10, "10", true}, CasoFaixa{1, 10, "10.01", false},
                                           CasoFaixa{0, 0, "-5", true}, CasoFaixa{0, 10, "-1", false},
                                           CasoFaixa{0, 10, "5", true}, CasoFaixa{-5, 0, "-1", true},
                                           CasoFaixa{-5, 0, "-6", false}, CasoFaixa{-5, 0, "1", false}));

// With a receiver connected, a refused leaving emits outOfRange carrying the edit itself instead
// of beeping.
TEST_F(NumEdit, OutOfRangeIsSignalledUntilTheValueFits)
{
    QSignalSpy foraDaFaixa(edit, &TNumEdit::outOfRange);
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setText("0.5");
    // The caret is left inside the text, so the full selection checked after the refused click can
    // only come from the refusal.
    edit->setCursorPosition(3);

    QTest::mouseClick(outro, Qt::LeftButton);
    ASSERT_EQ(foraDaFaixa.count(), 1);
    EXPECT_EQ(foraDaFaixa.at(0).at(0).value<TNumEdit*>(), edit);
    EXPECT_EQ(edit->bipes, 0) << "a receiver replaces the beep";
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QString("0.50"));

    // Typing replaces the selected "0.50" with "5", which is inside 1..10, so Tab leaves and no
    // second signal is emitted.
    digita("5");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_EQ(foraDaFaixa.count(), 1);
}

TEST_F(NumEdit, NumericEditsOutOfRangeDoNotFightForTheFocus)
{
    // Owned by janela; it starts unfocused, so it has never been entered.
    auto* segundo = new NumEditContaBipes(&janela);
    janela.layout()->addWidget(segundo);
    segundo->show();
    for (TNumEdit* e : {static_cast<TNumEdit*>(edit), static_cast<TNumEdit*>(segundo)}) {
        e->setMinValue(1);
        e->setMaxValue(10);
    }
    edit->setText("20");
    segundo->setText("0");

    // The one that was never entered has nothing to refuse.
    segundo->setFocus();
    // The first edit holds 20, above its maximum of 10, so it refuses to give the focus to the
    // second and beeps once.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->bipes, 1);
    EXPECT_EQ(segundo->bipes, 0);

    // The focus moves while the window is inactive, so the first edit never
    // hears that it left; the second enters when the window comes back.
    QWidget outraJanela;
    outraJanela.show();
    QApplication::setActiveWindow(&outraJanela);
    segundo->setFocus();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(segundo->hasFocus());
    // The second edit was entered with "0", below its minimum of 1, so now it refuses to let the
    // first take the focus.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(segundo->hasFocus());
    EXPECT_EQ(segundo->bipes, 1);
    EXPECT_EQ(edit->bipes, 1);
}

// Switching to another window and back counts as neither leaving nor entering: no range check
// runs, so there is no beep, and "20" is not rewritten as "20.00".
TEST_F(NumEdit, LeavingForAnotherWindowIsNoLeaving)
{
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setText("20");
    QWidget outraJanela;
    outraJanela.show();
    QApplication::setActiveWindow(&outraJanela);
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(edit->bipes, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QString("20")) << "coming back is no entering either";
}

// formattedText groups thousands only when setShowSeparator is on. For example, 1234567.891 with 2
// decimals gives "1,234,567.89", and 999 has no group to separate.
TEST_F(NumEdit, FormattedTextGroupsThousandsWhenAsked)
{
    const struct {
        quint8 decimais;
        bool separador;
        double valor;
        QChar decimal;
        QChar milhar;
        const char* texto;
    } casos[] = {
        {2, true, 1234567.891, u'.', u',', "1,234,567.89"}, {2, false, 1234567.891, u'.', u',', "1234567.89"},
        {2, true, -1234.5, u'.', u',', "-1,234.50"},        {2, true, 999, u'.', u',', "999.00"},
        {2, true, 123456, u'.', u',', "123,456.00"},         {0, true, -1234567, u'.', u',', "-1,234,567"},
        {3, true, 1234.5, u',', u'.', "1.234,500"},
    };
    for (const auto& caso : casos) {
        Separadores separadores(caso.decimal, caso.milhar);
        edit->setDecimals(caso.decimais);
        edit->setShowSeparator(caso.separador);
        edit->setValue(caso.valor);
        EXPECT_EQ(edit->formattedText(), QString(caso.texto)) << caso.texto;
    }
}

// Unfocused, the control looks like an ordinary edit showing the formatted text.
TEST_F(NumEdit, UnfocusedItPaintsTheFormattedTextWhereAnEditWould)
{
    // A plain QLineEdit serves as the reference for what the numeric edit should paint.
    auto* comum = new QLineEdit(&janela);
    janela.layout()->addWidget(comum);
    comum->show();
    // Both widgets get the same fixed size, so their grabbed images can be compared pixel by
    // pixel.
    for (QWidget* w : std::initializer_list<QWidget*>{edit, comum})
        w->setFixedSize(160, edit->sizeHint().height());
    // The focus goes elsewhere so that the numeric edit paints its unfocused, formatted text.
    outro->setFocus();
    edit->setValue(1234567.5);
    comum->setText("1,234,567.50");
    // Checks that the text actually changes the pixels, so the equal images below cannot come from
    // two blank edits.
    const QImage vazio = comum->grab().toImage();
    comum->setText("");
    ASSERT_NE(comum->grab().toImage(), vazio);

    for (const Qt::Alignment alinhamento : {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft}) {
        for (const bool habilitado : {true, false}) {
            edit->setAlignment(alinhamento | Qt::AlignVCenter);
            comum->setAlignment(alinhamento | Qt::AlignVCenter);
            edit->setEnabled(habilitado);
            comum->setEnabled(habilitado);
            // The reference is given the same formatted text in every alignment and enabled state
            // before the images are compared.
            comum->setText(edit->formattedText());
            EXPECT_EQ(edit->grab().toImage(), comum->grab().toImage()) << int(alinhamento) << " enabled " << habilitado;
        }
    }
    edit->setEnabled(true);
    comum->setEnabled(true);
    // Without grouping the painted text becomes "1234567.50", which differs from the grouped
    // reference until the reference shows the same text.
    edit->setShowSeparator(false);
    EXPECT_NE(edit->grab().toImage(), comum->grab().toImage());
    comum->setText("1234567.50");
    EXPECT_EQ(edit->grab().toImage(), comum->grab().toImage());
}

TEST_F(NumEdit, Screenshots)
{
    // TALVO_SCREENSHOT_DIR comes from the build; mkpath(".") creates that folder if it is missing.
    const QDir pasta(TALVO_SCREENSHOT_DIR);
    ASSERT_TRUE(pasta.mkpath("."));
    auto* layout = static_cast<QVBoxLayout*>(janela.layout());
    // Adds a label and a three-decimal numeric edit, configured from the arguments, as one row
    // under the fixture's two edits.
    const auto linha = [&](const QString& rotulo, Qt::Alignment alinhamento, double valor, bool separador, bool habilitado) {
        auto* r = new QLabel(rotulo, &janela);
        auto* e = new TNumEdit(&janela);
        layout->addWidget(r);
        e->setAlignment(alinhamento | Qt::AlignVCenter);
        e->setDecimals(3);
        e->setShowSeparator(separador);
        e->setValue(valor);
        e->setEnabled(habilitado);
        layout->addWidget(e);
        r->show();
        e->show();
    };
    linha("Peso (direita, separadores)", Qt::AlignRight, 1234.5, true, true);
    linha("Tara (centro)", Qt::AlignHCenter, -12.25, true, true);
    linha("Contagem (esquerda, sem separadores)", Qt::AlignLeft, 1234567, false, true);
    linha("Desabilitado", Qt::AlignRight, 98765.432, true, false);
    // The layout is activated first, so sizeHint reflects all the added rows before the window is
    // resized.
    layout->activate();
    janela.resize(280, janela.sizeHint().height());
    edit->setDecimals(3);
    edit->setValue(1234.5);
    QTest::keyClick(edit, Qt::Key_End);
    // "1234.500" loses two zeros to the Backspaces and then takes a 7, so the focused edit shows
    // the raw, ungrouped "1234.57".
    digita("\b\b7");  // focused: the text as typed
    EXPECT_TRUE(janela.grab().save(pasta.filePath("num_edit_estados.png")));

    // Moving the focus away makes the same edit paint its formatted text for the second image.
    outro->setFocus();
    EXPECT_TRUE(janela.grab().save(pasta.filePath("num_edit_sem_foco.png")));
}

} // namespace
} // namespace talvo::test
