/*
 * Implements the state changes of the return screen and its reversal dialog. Code fields remember
 * which text was last looked up. The return state opens and closes the weighing and tracks the
 * weight read and whether F5 confirms. The reversal state tracks how the box is given, which
 * return is undone and whether OK is on.
 */
#include "EstadoRetorno.h"

namespace talvo {

void TCodigoConsultado::digita(const QString& texto)
{
    texto_ = texto;
    // Clearing the looked-up code makes any non-blank text pending, even text equal to the last
    // lookup: after consultado("123"), digita("123") is pending again.
    consultado_.clear();
}

bool TCodigoConsultado::pendente() const
{
    // Blank or space-only text is never pending, whatever was looked up.
    return !texto_.trimmed().isEmpty() && texto_ != consultado_;
}

void TCodigoConsultado::consultado(const QString& completo)
{
    texto_ = completo;
    consultado_ = completo;
}

// ------------------------------------------------------------------ return screen

void TEstadoRetorno::inicia(bool leitorTeclado, bool prix)
{
    prix_ = prix;
    // Closing first empties the code field, and a checked manual mark empties it again; the
    // automatic weighing always starts unchecked.
    fecha();
    marcaManual(leitorTeclado);
    automatica_ = false;
}

void TEstadoRetorno::abre(const QString& produtoOrdem)
{
    aberta_ = true;
    produto_ = produtoOrdem;
    codigo_.limpa();
}

void TEstadoRetorno::fecha()
{
    aberta_ = false;
    produto_.clear();
    descricaoProduto_.clear();
    codigo_.limpa();
    confirma_ = false;
    aguardando_ = false;
    estorno_ = false;
    liquido_ = 0;
}

void TEstadoRetorno::marcaManual(bool marcado)
{
    manual_ = marcado;
    if (manual_)
        codigo_.limpa();
}

TConfirmacaoRetorno TEstadoRetorno::confirmacao(bool daBalanca) const
{
    if (prix_ && !daBalanca)
        return aberta_ ? TConfirmacaoRetorno::PedeBalanca : TConfirmacaoRetorno::PedeAbertura;
    return TConfirmacaoRetorno::Verifica;
}

bool TEstadoRetorno::tomaPeso()
{
    confirma_ = true;
    // True only when the automatic weighing is checked and the scale does not answer requests; the
    // caller then confirms at once.
    return automatica_ && automaticaHabilitada();
}

void TEstadoRetorno::confirmado()
{
    // Under requests F5 stays on; otherwise it goes off until the next weight is taken.
    confirma_ = prix_;
    codigo_.limpa();
}

bool TEstadoRetorno::disponivel(TBotaoRetorno botao) const
{
    switch (botao) {
    case TBotaoRetorno::Confirma: return confirma_;
    case TBotaoRetorno::Produto:
    case TBotaoRetorno::Caixa: return aberta_;
    case TBotaoRetorno::AbrirPesagem:
    case TBotaoRetorno::Estorno:
    // These three buttons are always available, whatever the state.
    case TBotaoRetorno::SegundaVia: break;
    }
    return true;
}

void TEstadoRetorno::leitura(double bruto, double tara)
{
    // The net is gross minus tare: 25.4 read with a 0.9 tare gives 24.5.
    liquido_ = bruto - tara;
    visorZerado_ = false;
    visorBruto_ = bruto;
    visorTara_ = tara;
}

void TEstadoRetorno::reinicia()
{
    liquido_ = 0;
    visorZerado_ = true;
    confirma_ = prix_;
    aguardando_ = false;
}

// ------------------------------------------------------------------ reversal dialog

void TEstadoEstornoRetorno::inicia(bool leitorTeclado)
{
    // A keyboard reader disables the reader entry, so the dialog starts in Manual; otherwise it
    // starts in Leitor.
    leitorHabilitado_ = !leitorTeclado;
    escolheEntrada(leitorHabilitado_ ? TEntradaEstorno::Leitor : TEntradaEstorno::Manual);
}

void TEstadoEstornoRetorno::escolheEntrada(TEntradaEstorno entrada)
{
    entrada_ = entrada;
    ok_ = false;
    // Every change of entry goes back to the newest return, with OK off until it is found.
    escolheUltimaPesagem();
}

void TEstadoEstornoRetorno::escolheEtiqueta()
{
    escolha_ = TEscolhaEstorno::Etiqueta;
    etiqueta_.limpa();
    ok_ = false;
}

} // namespace talvo
