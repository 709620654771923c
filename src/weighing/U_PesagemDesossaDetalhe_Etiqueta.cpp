// The labels of a recorded weighing: the order's destination-market label and
// the production line's label, rendered from their field layouts onto the
// label printer's port.

#include "U_PesagemDesossaDetalhe.h"

#include "ContextoEntradaProducao.h"
#include "SaidaEtiqueta.h"
#include "U_MensagemPadrao.h"
#include "U_PesagemQuarteioImpressora.h"

#include <stdexcept>

namespace talvo {

// Refuses the destination-market label in two cases: when the destination row has no layout, or
// when the row's ATIVO flag is 0. Each refusal goes through recusaEtiqueta and returns before the
// printer port is touched.
void TF_PesagemDesossaDetalhe::GeraEtiquetaDestinoAbate()
{
    const QVariant layout = Q_VerificaDestino.valorAtual(QStringLiteral("LAYOUT"));
    if (layout.isNull()) {
        recusaEtiqueta(QStringLiteral("É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"));
        return;
    }
    // A null or non-numeric ATIVO converts to 0 through toInt, so it also counts as inactive.
    if (Q_VerificaDestino.valorAtual(QStringLiteral("ATIVO")).toInt() == 0) {
        recusaEtiqueta(QStringLiteral("O Layout (") + layout.toString() +
                       QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
        return;
    }
    // The layout's named fields are filled from two sources: the lot and day come from the current
    // slaughter record, and the production and slaughter dates come from the production context.
    imprimeEtiqueta(layout, {{QStringLiteral("LOTE"), Q_RegistroAbate.valorAtual(QStringLiteral("LOTE_ETIQUETA"))},
                             {QStringLiteral("DATA_PRODUCAO"), QVariant(contexto_.dataProducao())},
                             {QStringLiteral("DATA_ABATE"), contexto_.ordem(QStringLiteral("DATA_ABATE"))},
                             {QStringLiteral("DIA"), Q_RegistroAbate.valorAtual(QStringLiteral("DIA"))}});
}

void TF_PesagemDesossaDetalhe::GeraEtiquetaLinhaProducao()
{
    // Makes the same two checks as the destination label, but on the production line's row. The
    // inactive message names the layout by its DESCRICAO_ETIQUETA instead of its id.
    const QVariant layout = contexto_.linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
    if (layout.isNull()) {
        recusaEtiqueta(
            QStringLiteral("É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"));
        return;
    }
    if (contexto_.linha(QStringLiteral("ETIQUETA_ATIVA")).toInt() == 0) {
        recusaEtiqueta(QStringLiteral("O Layout (") + contexto_.linha(QStringLiteral("DESCRICAO_ETIQUETA")).toString() +
                       QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
        return;
    }
    imprimeEtiqueta(layout,
                    {{QStringLiteral("ID_ORDEM_PRODUCAO"), contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"))}});
}

// Opens an output on the label printer's port, renders the layout into it, then closes it. Fecha
// is reached only when Imprime returns normally. Any std::exception is rethrown as a
// std::runtime_error that carries the same message text.
void TF_PesagemDesossaDetalhe::imprimeEtiqueta(const QVariant& idLayout, const TLayoutCampos::Parametros& parametros)
{
    try {
        SaidaEtiqueta saida(F_PesagemQuarteioImpressora->porta());
        layoutCampos.Imprime(idLayout, parametros, saida);
        saida.Fecha();
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

// Calls marcaRecusa with both flags false before showing the text through MostraMensagemPadrao
// with 15 as its second argument.
void TF_PesagemDesossaDetalhe::recusaEtiqueta(const QString& texto)
{
    marcaRecusa(false, false);
    MostraMensagemPadrao(texto, 15, false);
}

} // namespace talvo
