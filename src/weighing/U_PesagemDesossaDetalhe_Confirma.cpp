// The confirmation of a weighing: its checks in order, the recording of its
// pieces in one transaction, and what is reset afterwards.

#include "U_PesagemDesossaDetalhe.h"

namespace talvo {

void TF_PesagemDesossaDetalhe::B_ConfirmaClick(bool)
{
    PermiteGravar = false;
    aquisicao_.Confirmado();
}

} // namespace talvo
