#include "InteracaoDialogos.h"

#include <QMessageBox>

namespace talvo {

void InteracaoDialogos::mensagem(const QString& titulo, const QString& texto, Icone icone)
{
    switch (icone) {
    case Icone::Informacao:
        QMessageBox::information(nullptr, titulo, texto);
        break;
    case Icone::Aviso:
        QMessageBox::warning(nullptr, titulo, texto);
        break;
    case Icone::Erro:
        QMessageBox::critical(nullptr, titulo, texto);
        break;
    }
}

} // namespace talvo
