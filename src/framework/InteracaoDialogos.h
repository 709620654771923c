#pragma once
// The operator sees the messages as dialog boxes.

#include "Interacao.h"

namespace talvo {

class InteracaoDialogos : public Interacao {
public:
    void mensagem(const QString& titulo, const QString& texto, Icone icone) override;
};

} // namespace talvo
