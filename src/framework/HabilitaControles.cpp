#include "HabilitaControles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace talvo {

namespace {

bool isInputControl(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

} // namespace

void HabilitaControles(QWidget* container, bool habilitar)
{
    if (!container)
        return;
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // An input control's own parts (a combo box's edit, a grid's viewport)
        // follow the control; only containers are searched.
        if (!isInputControl(w)) {
            HabilitaControles(w, habilitar);
            continue;
        }
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit && edit->metaObject() == &QLineEdit::staticMetaObject)
            edit->setReadOnly(!habilitar);
        else
            w->setEnabled(habilitar);
    }
}

} // namespace talvo
