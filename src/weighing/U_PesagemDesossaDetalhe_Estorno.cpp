// The weighing screen's reversal dialog (Alt+F10): the screen's reader port
// lets the serial device go while the dialog reads it with a port of its own.

#include "U_PesagemDesossaDetalhe.h"

#include "Interacao.h"
#include "SessaoPesagem.h"
#include "U_PesagemDesossaDetalheEstorno.h"

#include <QScopeGuard>

namespace talvo {

void TF_PesagemDesossaDetalhe::btnEstornarEtiquetasClick()
{
    TSessaoPesagem& s = *sessao_;
    s.dispositivos().FechaLeitor(s.parametroPeriferico());
    // The screen's reader comes back however the dialog ends, a failure included.
    const auto reabre = qScopeGuard([&s] { s.dispositivos().AbreLeitor(s.parametroPeriferico()); });
    s.AbreEstorno();
    {
        TF_PesagemDesossaDetalheEstorno dialogo(s, this);
        Interacao::atual().exibe(dialogo);
    }
    s.FechaEstorno();
}

} // namespace talvo
