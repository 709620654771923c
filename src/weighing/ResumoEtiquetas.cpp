/*
 * Keeps one hook's labels in the order they were read and drives the state of the summary window.
 * adiciona numbers each label by its position in the list. ok and cancela end the reading, moving
 * it from Lendo to Ok or Cancelado, and hide the window. recusaFechar holds the window open only
 * while the state is still Lendo.
 */
#include "ResumoEtiquetas.h"

#include <algorithm>

namespace talvo {

bool TResumoEtiquetas::contem(const QString& codigo) const
{
    // The barcode text must match exactly, so the same code with different spacing counts as a new
    // label.
    return std::any_of(qEtq_.begin(), qEtq_.end(),
                       [&codigo](const TEtiquetaLida& e) { return e.CODBAR_ETIQUETA == codigo; });
}

const TEtiquetaLida* TResumoEtiquetas::etiqueta(int idEtiqueta) const
{
    const auto e = std::find_if(qEtq_.begin(), qEtq_.end(),
                                [idEtiqueta](const TEtiquetaLida& l) { return l.ID_ETIQUETA == idEtiqueta; });
    return e == qEtq_.end() ? nullptr : &*e;
}

void TResumoEtiquetas::adiciona(TEtiquetaLida etiqueta)
{
    // The number comes from the list size, so after cancela clears the list the numbering starts
    // again at 1.
    etiqueta.ID_ETIQUETA = lidas() + 1;
    qEtq_.push_back(std::move(etiqueta));
}

QString TResumoEtiquetas::contador(int valor)
{
    // The absolute value is padded before the sign is added, so a negative count, such as
    // restantes after more labels than pieces, shows as -002 rather than 0-2.
    const QString digitos = QStringLiteral("%1").arg(std::abs(valor), 3, 10, QLatin1Char('0'));
    return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

QString TResumoEtiquetas::incompleta() const
{
    // Also empty when more labels were read than pieces were declared.
    if (lidas() >= qtd_registros)
        return {};
    return tr("Foram lidas ") + QString::number(lidas()) + tr(" etiquetas. Porém foi informado ") +
           QString::number(qtd_registros) + tr(" peças na gancheira!") + QLatin1Char('\r') +
           tr("Cancele a operação ou complete a leitura!");
}

QString TResumoEtiquetas::ok()
{
    const QString recusa = incompleta();
    // On refusal the state stays Lendo and the window stays visible.
    if (recusa.isEmpty()) {
        resultado_ = Resultado::Ok;
        visivel_ = false;
    }
    return recusa;
}

void TResumoEtiquetas::cancela()
{
    resultado_ = Resultado::Cancelado;
    visivel_ = false;
    qEtq_.clear();
}

QString TResumoEtiquetas::recusaFechar() const
{
    if (resultado_ != Resultado::Lendo)
        return {};
    return tr("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!");
}

void TResumoEtiquetas::abre(bool leitorTeclado)
{
    // A keyboard reader forces the manual entry on and locks its check box. Otherwise the box is
    // only enabled, and manual_ keeps whatever value it had.
    if (leitorTeclado) {
        manual_ = true;
        manualHabilitado_ = false;
    } else {
        manualHabilitado_ = true;
    }
}

} // namespace talvo
