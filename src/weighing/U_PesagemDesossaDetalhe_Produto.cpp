// The weighing screen's product, lot and species entry.

#include "U_PesagemDesossaDetalhe.h"

namespace talvo {

void TF_PesagemDesossaDetalhe::conectaProduto()
{
}

} // namespace talvo
