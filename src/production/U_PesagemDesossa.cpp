#include "U_PesagemDesossa.h"

#include <QEvent>

namespace talvo {

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    resize(1024, 700);
    retranslateUi();
}

void TF_PesagemDesossa::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_PesagemDesossa::retranslateUi()
{
    setWindowTitle(tr("Entrada Produção"));
}

} // namespace talvo
