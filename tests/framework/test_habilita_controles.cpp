// Enabling a panel of controls: edits turn read-only, other inputs disabled,
// containers searched at any depth, everything else untouched.

#include "HabilitaControles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

// An edit control of its own kind, as the numeric edit is.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Owns root by value, and every other widget is a child of it, so all are destroyed with the
// Panel. inner holds innerEdit and group, which holds radio: two levels of nesting.
struct Panel {
    QWidget root;
    QLineEdit* edit = new QLineEdit(&root);
    NumericEdit* weight = new NumericEdit(&root);
    QPushButton* button = new QPushButton(&root);
    QToolButton* speed = new QToolButton(&root);
    QCheckBox* check = new QCheckBox(&root);
    QComboBox* combo = new QComboBox(&root);
    QDateEdit* date = new QDateEdit(&root);
    QTableView* grid = new QTableView(&root);
    QLabel* label = new QLabel(&root);
    QFrame* inner = new QFrame(&root);
    QLineEdit* innerEdit = new QLineEdit(inner);
    QGroupBox* group = new QGroupBox(inner);
    QRadioButton* radio = new QRadioButton(group);

    // An editable combo box creates its own line edit, which the test checks is not made
    // read-only.
    Panel() { combo->setEditable(true); }
};

TEST(HabilitaControles, DisablingKeepsEditsReadableAndDisablesTheOtherInputs)
{
    Panel p;
    talvo::HabilitaControles(&p.root, false);
    EXPECT_TRUE(p.edit->isReadOnly());
    EXPECT_TRUE(p.edit->isEnabled());
    EXPECT_TRUE(p.innerEdit->isReadOnly()) << "nested containers are searched";
    // NumericEdit derives from QLineEdit, yet is disabled rather than made read-only, so the
    // function tells the plain edit class apart from its subclasses.
    for (QWidget* w : std::initializer_list<QWidget*>{p.weight, p.button, p.speed, p.check, p.combo, p.date, p.grid, p.radio})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(p.weight->isReadOnly());
    EXPECT_FALSE(p.combo->lineEdit()->isReadOnly()) << "a combo box's own edit follows the combo box";
    // Labels and containers keep their enabled state; only the inputs inside them change.
    for (QWidget* w : std::initializer_list<QWidget*>{p.label, p.inner, p.group})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();

    talvo::HabilitaControles(&p.root, true);
    EXPECT_FALSE(p.edit->isReadOnly());
    EXPECT_FALSE(p.innerEdit->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{p.weight, p.button, p.speed, p.check, p.combo, p.date, p.grid, p.radio})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    // A null root must be accepted; the test only requires that the call returns.
    talvo::HabilitaControles(nullptr, true);
}

} // namespace

#include "test_habilita_controles.moc"
