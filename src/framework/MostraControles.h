#pragma once
// A screen writing its state to its controls: each control changes only when
// the state differs from what it shows, and without its signals, so that a
// handler bound to a control sees the operator's changes, never the screen's.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace talvo {

inline void MostraTexto(QLabel* rotulo, const QString& texto)
{
    if (rotulo->text() != texto)
        rotulo->setText(texto);
}

inline void MostraTexto(QLineEdit* edit, const QString& texto)
{
    if (edit->text() != texto) {
        const QSignalBlocker bloqueio(edit);
        edit->setText(texto);
    }
}

inline void MostraMarca(QAbstractButton* botao, bool marcado)
{
    const QSignalBlocker bloqueio(botao);
    botao->setChecked(marcado);
}

inline void MostraEstilo(QWidget* controle, const QString& folha)
{
    if (controle->styleSheet() != folha)
        controle->setStyleSheet(folha);
}

} // namespace talvo
