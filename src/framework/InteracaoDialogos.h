#pragma once
// The operator sees the messages and dialogs on the screen; and the questions
// the screens ask, built as message boxes and shown through the installed
// interaction, so tests can answer them.

#include "Interacao.h"

#include <QMessageBox>

namespace talvo {

class InteracaoDialogos : public Interacao {
public:
    void mensagem(const QString& titulo, const QString& texto, Icone icone) override;
    int exibe(QDialog& dialogo) override;
};

// Asks a question with the given buttons; returns the button chosen
// (QMessageBox::StandardButton), or the escape button when the box is closed.
QMessageBox::StandardButton Pergunta(const QString& titulo, const QString& texto, QMessageBox::StandardButtons botoes,
                                     QMessageBox::StandardButton padrao = QMessageBox::NoButton);

// Asks for a line of text in an input box (objectName "InputBox"); false when
// the operator cancels, texto then unchanged.
bool PerguntaTexto(const QString& titulo, const QString& rotulo, QString& texto);

} // namespace talvo
