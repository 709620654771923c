/*
 * Shows message boxes, yes/no questions and a one-line text prompt, each built locally and run
 * modally through an exibe method. Pergunta and PerguntaTexto run their dialogs through the object
 * Interacao::atual() returns rather than calling exec themselves.
 */
#include "InteracaoDialogos.h"

#include <QInputDialog>

namespace talvo {

void InteracaoDialogos::mensagem(const QString& titulo, const QString& texto, Icone icone)
{
    // Any icon other than Informacao or Aviso gets the critical icon.
    QMessageBox caixa(icone == Icone::Informacao ? QMessageBox::Information
                      : icone == Icone::Aviso    ? QMessageBox::Warning
                                                 : QMessageBox::Critical,
                      titulo, texto, QMessageBox::Ok);
    exibe(caixa);
}

int InteracaoDialogos::exibe(QDialog& dialogo)
{
    return dialogo.exec();
}

QMessageBox::StandardButton Pergunta(const QString& titulo, const QString& texto, QMessageBox::StandardButtons botoes,
                                     QMessageBox::StandardButton padrao)
{
    QMessageBox caixa(QMessageBox::Question, titulo, texto, botoes);
    if (padrao != QMessageBox::NoButton)
        caixa.setDefaultButton(padrao);
    const int resultado = Interacao::atual().exibe(caixa);
    // With no clicked button, the value exibe returned is taken as the answer.
    return caixa.clickedButton() ? caixa.standardButton(caixa.clickedButton())
                                 : static_cast<QMessageBox::StandardButton>(resultado);
}

bool PerguntaTexto(const QString& titulo, const QString& rotulo, QString& texto)
{
    QInputDialog caixa;
    caixa.setObjectName(QStringLiteral("InputBox"));
    caixa.setWindowTitle(titulo);
    caixa.setLabelText(rotulo);
    caixa.setTextValue(texto);
    // On cancel the caller's text is left as passed in.
    if (Interacao::atual().exibe(caixa) != QDialog::Accepted)
        return false;
    texto = caixa.textValue();
    return true;
}

} // namespace talvo
