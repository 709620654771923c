// Box labels read at the scale: the box number a code carries, the checks a
// box must pass before it is consumed (in stock, not weighed, not expired,
// not blocked, of the order's inspection number, reception and traceability),
// and the loading of the weighing from the box, which in "Leitor" records it
// with the label's weight and in "Leitor e Balança" waits for the scale.

#include "SessaoPesagem.h"

#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GradeDados.h"
#include "RotinasBanco.h"
#include "SqlLeitura.h"
#include "SqlPesagem.h"
#include "Textos.h"

namespace talvo {

// ------------------------------------------------------------------ the box number

void TSessaoPesagem::LocalizaParametros(const QString& coluna_relacionada, int campo_chave)
{
    // Closed first because the same query is reused; layoutCaixa iterates its rows after this
    // call.
    Q_ParametoCodigoBarras.close();
    Q_ParametoCodigoBarras.sql() = sqlpesagem::ParametrosCodigoBarras;
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("CAMPO_CHAVE")).setValue(campo_chave);
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("COLUNA_RELACIONADA")).setValue(coluna_relacionada);
    Q_ParametoCodigoBarras.open();
}

// Caches one layout per code length. On the first read of a length it queries the parameters with
// an empty column name and the length as key. It keeps the position and digit count of
// NUMERO_CAIXA and the digit count of CODIGO_FABRICA. The result is cached even when no rows
// matched, so later codes of that length reuse the default layout without a query.
TLayoutCaixa TSessaoPesagem::layoutCaixa(int comprimento)
{
    const auto achado = layoutsCaixa_.constFind(comprimento);
    if (achado != layoutsCaixa_.constEnd())
        return *achado;
    TLayoutCaixa layout;
    LocalizaParametros(QString(), comprimento);
    // first() rewinds, so the loop starts at the first row whatever the query's previous position.
    for (Q_ParametoCodigoBarras.first(); !Q_ParametoCodigoBarras.eof(); Q_ParametoCodigoBarras.next()) {
        const QString coluna = Q_ParametoCodigoBarras.fieldByName(QStringLiteral("COLUNA_RELACIONADA")).asString();
        const int digitos = static_cast<int>(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger());
        if (coluna == QLatin1String("NUMERO_CAIXA")) {
            layout.posicao = static_cast<int>(Q_ParametoCodigoBarras.fieldByName(QStringLiteral("POSICAO")).asInteger());
            layout.digitos = digitos;
        } else if (coluna == QLatin1String("CODIGO_FABRICA")) {
            layout.digitosFabrica = digitos;
        }
    }
    layoutsCaixa_.insert(comprimento, layout);
    return layout;
}

std::optional<QString> TSessaoPesagem::NumeroCaixaDoCodigo(const QString& codigo)
{
    const QString lido = Apara(codigo);
    // The trimmed code's length picks the layout. The factory digits are considered only when
    // IMPRIME_EMPRESA is 1.
    const bool comFabrica = Q_ParametroNumeroEtiqueta.valorAtual(QStringLiteral("IMPRIME_EMPRESA")).toInt() == 1;
    return NumeroCaixa(lido, layoutCaixa(static_cast<int>(lido.size())), comFabrica);
}

bool TSessaoPesagem::caixaEncontrada() const
{
    // Each refusal check below first calls this and returns an empty string when it is false, so
    // no check refuses a box that was not found.
    return Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty();
}

QVariant TSessaoPesagem::caixa(const char* campo) const
{
    // Reads the current row of Q_LoteEntrada, the box opened by AbreLoteEntrada.
    return Q_LoteEntrada.valorAtual(QLatin1String(campo));
}

// ------------------------------------------------------------------ refusals of a found box

QString TSessaoPesagem::recusaDevolucaoAberta() const
{
    // As with the other recusa methods, an empty string means no refusal. Here the refusal is for
    // a DEV box whose LIBERADO is still 0.
    if (!caixaEncontrada() || caixa("ESPECIE_MOVIMENTO").toString() != QLatin1String("DEV") ||
        caixa("LIBERADO").toInt() != 0)
        return {};
    return tr("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em "
                          "aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!");
}

QString TSessaoPesagem::recusaRastreio() const
{
    const double rastreioOrdem = ordemAtual(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).toDouble();
    // An order trace id of 0 means the order asks for no trace check. Otherwise a box with a null
    // or 0 trace is refused, and so is a different one. For example, order 55 against box 54 gives
    // the mismatch message quoting "( 54 )".
    if (!caixaEncontrada() || !Q_OrdemProducao.active() || rastreioOrdem == 0)
        return {};
    const QVariant rastreio = caixa("ID_RASTREIO_ORIGEM");
    if (rastreio.isNull() || rastreio.toDouble() == 0)
        return tr("Operação não permitida! Etiqueta lida não possui o Rastreio informado !");
    if (rastreio.toDouble() != rastreioOrdem)
        return tr("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da "
                              "etiqueta Lida ( ") +
               rastreio.toString() + QStringLiteral(" ) !");
    return {};
}

QString TSessaoPesagem::recusaVencida() const
{
    // This check applies only when the production line sets BLOQUEIA_MATERIA_PRIMA_VENCIDA to 1.
    if (!caixaEncontrada() || linha(QStringLiteral("BLOQUEIA_MATERIA_PRIMA_VENCIDA")).toInt() != 1)
        return {};
    // No validity counts as expired; the last day of validity is not.
    const QVariant validade = caixa("DATA_VALIDADE");
    // With today as the validity date the box passes; with yesterday it is refused.
    if (!validade.isNull() && validade.toDateTime().date() >= DataServidor().date())
        return {};
    const QString data = FormataMascara(validade, QStringLiteral("dd/mm/yyyy"));
    // The same refusal is worded for the whole pallet while a pallet is being read.
    return emCurso_.vLendoPallet ? tr("Operação não permitida! Produto com data validade vencida (") + data +
                                       tr(") dentro deste Pallet! Verifique!")
                                 : tr("Operação não permitida! Produto com data validade vencida (") + data +
                                       tr(")! Verifique!");
}

// This method is not const because it queries the block history. A blocked box with no history
// gets the generic text; otherwise the history row supplies the message, in its pallet variant
// while a pallet is read.
QString TSessaoPesagem::recusaBloqueada()
{
    if (!caixaEncontrada() || caixa("BLOQUEADO_CAIXA").toInt() != 1)
        return {};
    Query historico;
    historico.sql() = sqlleitura::HistoricoBloqueio;
    historico.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(caixa("ID_LOTE_ENTRADA"));
    historico.open();
    if (historico.isEmpty())
        return tr("Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção "
                              "dentro deste Pallet! Verifique!");
    return historico.fieldByName(emCurso_.vLendoPallet ? QStringLiteral("MENSAGEM_ERRO_PALLET") : QStringLiteral("MENSAGEM_ERRO"))
        .asString();
}

QString TSessaoPesagem::recusaAlmoxarifadoDevolucao() const
{
    const double devolucao = Q_ParametrosVendas.valorAtual(QStringLiteral("ALMOXARIFADO_DEVOLUCAO")).toDouble();
    const double almoxarifado = caixa("CODIGO_ALMOXARIFADO").toDouble();
    // The refusal needs the return feature on (DEVOLUCAO 1), a nonzero return warehouse, and the
    // box stored in exactly that warehouse.
    if (!caixaEncontrada() || devolucao == 0 || almoxarifado == 0 || almoxarifado != devolucao ||
        Q_ParametrosVendas.valorAtual(QStringLiteral("DEVOLUCAO")).toInt() != 1)
        return {};
    return tr("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"") +
           Q_ParametrosVendas.valorAtual(QStringLiteral("DESCRICAO")).toString() +
           tr("\".\n É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o "
                          "Almoxarifado de Produção!");
}

// ------------------------------------------------------------------ the read-time checks

void TSessaoPesagem::verificacoesCaixa()
{
    // Read-time checks for a scanned code. The box is opened, automatic quartering may replace the
    // product, and stock, expiry, block and return-warehouse refusals run in that order. Then,
    // depending on the stock-control version and the entry form, the read goes on as a box or as a
    // traceability piece.
    const QString codigo = leitura_.CodBarra;
    const bool rastreabilidade = TipoCodigo(codigo) == TTipoCodigo::Rastreabilidade;
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() != 0;

    // A code with no box number opens with an empty number.
    AbreLoteEntrada(NumeroCaixaDoCodigo(codigo).value_or(QString()));
    abreQuarteioAutomatico(ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString());
    // With automatic quartering the quartered product replaces the screen product. When no tendal
    // order is found, the read stops here.
    if (quarteioAutomatico()) {
        tela_.produto = Q_VerificaQuarteioAutomatico.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        SaiProduto();
        if (!LocalizaOrdemTendal())
            return;
    }
    // A missing box is refused only in the reader forms, and not when automatic quartering is
    // active.
    if (!caixaEncontrada() && FormaComLeitor(tela_.forma) && !quarteioAutomatico()) {
        recusaSimples(tr("Etiqueta não localizada no estoque!"), 27, true);
        return;
    }
    // Expiry is checked before the block, and the first refusal found ends the read.
    for (const QString& recusa : {recusaVencida(), recusaBloqueada()}) {
        if (!recusa.isEmpty()) {
            recusaSimples(recusa, 20, true);
            return;
        }
    }
    const QString devolucao = recusaAlmoxarifadoDevolucao();
    if (!devolucao.isEmpty()) {
        recusaSimples(devolucao, 18, true);
        return;
    }
    // The pallet is dismantled before any product check, whenever the box asks for it.
    if (caixaEncontrada() && caixa("DESMONTAR_AUTOMATICO").toInt() == 1)
        DesmontaPallet(caixa("ID_PALLET_CAIXA"));

    // In version 1 a box of another product ends the read through produtoErrado, unless
    // reclassification is on.
    if (parametros_.versaoControleEstoque == 1) {
        if (caixaEncontrada() && caixa("CODIGO_PRODUTO").toString() != tela_.produto.trimmed() && !reclassifica) {
            produtoErrado();
            return;
        }
        // A slaughter label of side 1 or 2 ("A" or "B") is a piece; any other is read as a box.
        if (rastreabilidade && BandaNumerica(codigo.mid(14, 1)) != 0)
            LeEtiquetaRastreabilidade();
        else
            LeEtiquetaCaixa();
        return;
    }

    if (caixaEncontrada()) {
        // The box's product replaces the screen product, except when reclassification is on and
        // the operator already typed one.
        if (!(reclassifica && !tela_.produto.trimmed().isEmpty()))
            tela_.produto = caixa("CODIGO_PRODUTO").toString();
        SaiProduto();
        leitura_.id_lote_entrada = caixa("ID_LOTE_ENTRADA").toDouble();
        // The read stops when SaiProduto flagged an error.
        if (marcas_.v_erro)
            return;
    }
    if (rastreabilidade) {
        // A traceability code must have exactly 16 characters. Character index 14 is the side, and
        // the digit at position 16 is the piece type.
        if (codigo.size() != 16) {
            apresentacao_.som(true);
            apresentacao_.mensagem(tr("Etiqueta Inválida!"), 16);
            limpaEtiquetaLida();
            marcas_.v_erro = true;
            return;
        }
        const std::optional<qint64> registro = RegistroAbateDoCodigo(codigo);
        const std::optional<int> peca = DigitoNaPosicao(codigo, 16);
        Query quarteio;
        quarteio.sql() = sqlleitura::BuscaProdutoQuarteio;
        quarteio.bindParams({{QStringLiteral("TIPO_PECA"), peca ? QVariant(*peca) : QVariant()},
                             {QStringLiteral("BANDA"), BandaNumerica(codigo.mid(14, 1))},
                             {QStringLiteral("ID_REGISTRO_ABATE"), registro ? QVariant(*registro) : QVariant()},
                             {QStringLiteral("NUMERO_CAIXA"), codigo},
                             {QStringLiteral("CODIGO_EMPRESA"), empresa()}});
        quarteio.open();
        // A matching quartering row supplies the product, the label and the entry lot for this
        // piece.
        if (!quarteio.isEmpty()) {
            if (!(reclassifica && !tela_.produto.trimmed().isEmpty()))
                tela_.produto = quarteio.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
            SaiProduto();
            tela_.etiqueta = codigo;
            leitura_.id_lote_entrada = quarteio.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        }
    }
    const int forma = tela_.forma;
    // The reader form, or order operation "R", reads a box. Reader and scale reads a box for a
    // non-traceability code or for side "0". Every other case reads a traceability piece.
    if (forma == feLeitor || contexto_.ordem(QStringLiteral("OPERACAO")).toString() == QLatin1String("R"))
        LeEtiquetaCaixa();
    else if (forma == feLeitorBalanca && (!rastreabilidade || codigo.mid(14, 1) == QLatin1String("0")))
        LeEtiquetaCaixa();
    else
        LeEtiquetaRastreabilidade();
    // Final product check, skipped under reclassification or automatic quartering.
    if (caixaEncontrada() && caixa("CODIGO_PRODUTO").toString() != tela_.produto.trimmed() && !reclassifica &&
        !quarteioAutomatico())
        produtoErrado();
}

// A box of another product: the read ends here, silently after the message.
void TSessaoPesagem::produtoErrado()
{
    // Drops the box and the read label, closes the acquisition session and throws
    // LeituraAbandonada. Nothing after the call in the caller runs, so callers depend on that
    // exception being caught further up.
    apresentacao_.som(true);
    apresentacao_.mensagem(tr("Etiqueta não pertence ao produto selecionado! Etiqueta do produto ") +
                               caixa("CODIGO_PRODUTO").toString() + QStringLiteral(" - ") + caixa("DESC_PRODUTO").toString(),
                           18);
    esqueceCaixa();
    limpaEtiquetaLida();
    marcas_.v_erro = true;
    aquisicao_.FechaSessao();
    throw LeituraAbandonada{};
}

// ------------------------------------------------------------------ the box's own checks and its loading

void TSessaoPesagem::LeEtiquetaCaixa()
{
    // A full read, which ends opening or confirming the weighing.
    leCaixa(true);
}

void TSessaoPesagem::validarEtiqueta()
{
    // Validation only: it loads the box without the read-only checks and without finishing the
    // load.
    leCaixa(false);
}

// leitura: the read of a label (LeEtiquetaCaixa), which ends opening or
// confirming the weighing; otherwise the quieter validation of the pallet
// weighings, which only loads the box.
void TSessaoPesagem::leCaixa(bool leitura)
{
    const QString codigo = leitura_.CodBarra;
    const std::optional<QString> numero = NumeroCaixaDoCodigo(codigo);
    // The piece type is reset on every call. It is set only for reads in reader forms of
    // traceability codes, and a missing digit gives 0.
    leitura_.tipo_peca = 0;
    if (leitura && FormaComLeitor(tela_.forma) && TipoCodigo(codigo) == TTipoCodigo::Rastreabilidade)
        leitura_.tipo_peca = DigitoNaPosicao(codigo, 16).value_or(0);
    const auto rejeita = [this](const QString& texto, int tamanho) { RejeitaLeitura(texto, tamanho); };

    // Running the checks as an immediately invoked lambda lets each refusal return out of them and
    // still reach the final step that opens the weighing.
    [&] {
        // The hanger membership check runs only during a read and only when no hanger is being
        // read, so the boxes of the hanger being read pass.
        if (leitura && !emCurso_.lendo_gancheira && numero) {
            Query gancheira;
            gancheira.sql() = sqlleitura::VerificaEtqGancheira;
            gancheira.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(*numero);
            gancheira.open();
            if (!gancheira.isEmpty())
                return rejeita(tr("Operação não permitida.\r A Etiqueta lida pertence à Gancheira ") +
                                   gancheira.fieldByName(QStringLiteral("ID_GANCHEIRA")).asString() + QStringLiteral(" !"),
                               24);
        }
        // The hanger check above needs the box number, so a missing number is refused only after
        // it.
        if (!numero)
            return rejeita(tr("Código de Barras Inválido!"), 24);
        // Every later caixa() call reads the row opened here.
        AbreLoteEntrada(*numero);
        const QString devolucao = recusaDevolucaoAberta();
        const QString rastreio = leitura ? recusaRastreio() : QString();
        for (const QString& recusa : {devolucao, rastreio}) {
            if (!recusa.isEmpty()) {
                recusaInicial(recusa, 20);
                // While a hanger is being read, the refusal also marks the hanger as failed.
                if (emCurso_.lendo_gancheira)
                    marcas_.erroEtqGancheira = true;
                return;
            }
        }
        // With UTILIZA_QUEBRA_FRIO_DESOSSA on and version 1, a quartering box is refused in the
        // reader-only form.
        if (Q_Parametros.fieldByName(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 1 &&
            tela_.forma == feLeitor && caixaEncontrada() && !caixa("ID_QUARTEIO").isNull() &&
            parametros_.versaoControleEstoque == 1)
            return rejeita(tr("Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"), 18);
        if (recusaSif())
            return;
        leitura_.flagProdutoComposto = caixa("PRODUTO_COMPOSTO").toInt() == 1 ? 1 : 0;
        if (!caixaEncontrada())
            return rejeita(tr("Etiqueta Inexistente!"), 24);
        Query pesagem;
        pesagem.sql() = sqlleitura::VerificaPesagem;
        pesagem.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(caixa("ID_LOTE_ENTRADA"));
        pesagem.open();
        // Any row means this entry lot already has a deboning weighing.
        if (!pesagem.isEmpty())
            return rejeita(tr("Etiqueta já lida na Desossa!"), 24);
        if (leitura) {
            // An expired or blocked box of a hanger is left out; the hanger goes on.
            for (const QString& recusa : {recusaVencida(), recusaBloqueada()}) {
                if (!recusa.isEmpty()) {
                    // caixaIgnorada_ records that this box was skipped, so the hanger read can
                    // continue without it.
                    caixaIgnorada_ = true;
                    RejeitaLeitura(recusa, 20, false, false);
                    return;
                }
            }
            const double recepcaoOrdem = ordemAtual(QStringLiteral("ID_RECEPCAO_PRODUTO")).toDouble();
            const QVariant recepcaoCaixa = caixa("ID_RECEPCAO_PRODUTO");
            // The check applies only when the order has a reception. A null box reception counts
            // as 0 and gets the second message. For example, order 300 against box 301 gives the
            // first message.
            if (recepcaoOrdem != 0 && recepcaoCaixa.toDouble() != recepcaoOrdem) {
                const QString ordem = ordemAtual(QStringLiteral("ID_RECEPCAO_PRODUTO")).toString();
                return rejeita(!recepcaoCaixa.isNull()
                                   ? tr("Esta etiqueta possui entrada de Recepção Física (") +
                                         recepcaoCaixa.toString() + tr(") e a matéria-prima Informada está com à ( ") +
                                         ordem + QStringLiteral(") ")
                                   : tr("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima "
                                                    "está com a Recepção ( ") +
                                         ordem + QStringLiteral(") "),
                               12);
            }
        }
        carregaCaixa(leitura);
    }();

    // Every read ends here: in "Leitor e Balança" the weighing opens for the scale.
    if (leitura && !tela_.pesagemManual && tela_.forma == feLeitorBalanca && !marcas_.v_erro)
        abrePesagemLida();
}

// The box's inspection service must be the order's.
bool TSessaoPesagem::recusaSif()
{
    // The check is skipped when the order has no PCP table, and it passes when either SIF is null.
    // A refusal sets the error flags and returns true, so leCaixa stops without a further message.
    if (!caixaEncontrada() || contexto_.ordem(QStringLiteral("ID_TABELA_PCP")).isNull())
        return false;
    Query sif;
    sif.sql() = sqlleitura::SifDaOrdem;
    sif.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(tela_.ordem);
    sif.open();
    const QVariant sifOrdem = sif.valorAtual(QStringLiteral("SIF"));
    const QVariant sifCaixa = caixa("CODIGO_SIF");
    if (sifOrdem.isNull() || sifCaixa.isNull() || sifCaixa.toString() == sifOrdem.toString())
        return false;
    marcas_.erroUSB = true;
    apresentacao_.som(true);
    marcas_.v_erro = true;
    if (emCurso_.lendo_gancheira)
        marcas_.erroEtqGancheira = true;
    apresentacao_.mensagem(tr("Não é permitido gravar o SIF ") + sifCaixa.toString() + tr("!\nO lote de Matéria-Prima ") +
                               contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString() +
                               tr(", da Ordem de Produção ") + ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString() +
                               tr(" pertence ao SIF ") + sifOrdem.toString() + QLatin1Char('!'),
                           25);
    return true;
}

void TSessaoPesagem::carregaCaixa(bool leitura)
{
    // A lot-grouped label's boxes are weighed as they are: an order table's or
    // a reception's boxes have no quartering to read.
    const bool direta = contexto_.ordem(QStringLiteral("OPERACAO")).toString() == QLatin1String("R") ||
                        produto_.vFormaMovimentacao == QLatin1String("S") ||
                        (!caixa("ID_ITEM_TABELA_PCP").isNull() && !caixa("ID_ITEM_RECEPCAO_PRODUTO").isNull()) ||
                        emCurso_.vLendoPalletAgrupadoPorLote;
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() != 0;
    // The operator's product is kept when reclassification is on and one was typed.
    const auto produtoDaCaixa = [&] {
        if (reclassifica && !tela_.produto.trimmed().isEmpty())
            return;
        tela_.produto = caixa("CODIGO_PRODUTO").toString();
        tela_.descricaoProduto = caixa("DESC_PRODUTO").toString();
    };
    // More than one piece turns hanger mode on.
    const auto pecas = [this] {
        tela_.pecasGancheira = caixa("QUANTIDADE_CAIXA").toInt();
        if (tela_.pecasGancheira > 1)
            defineGancheira(true);
    };
    if (direta) {
        leitura_.id_lote_entrada = caixa("ID_LOTE_ENTRADA").toDouble();
        leitura_.id_endereco_almoxarifado = caixa("ID_ENDERECO_ALMOXARIFADO").toDouble();
        produtoDaCaixa();
        // The label's weight is used, except in reader and scale, where the scale supplies it.
        if (tela_.forma != feLeitorBalanca)
            tela_.peso = caixa("PESO").toDouble();
        pecas();
        terminaCarga(leitura);
        return;
    }
    // Any other box goes through its quartering, and the load is finished only if that is
    // accepted.
    if (carregaQuarteio())
        terminaCarga(leitura);
}

// A quartered box: its carcass, side and slaughter record; false when refused.
bool TSessaoPesagem::carregaQuarteio()
{
    // The quartering row is found by the box number. Without one the read is refused.
    Query quarteio;
    quarteio.sql() = sqlleitura::QuarteioDaCaixa;
    quarteio.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(caixa("NUMERO_CAIXA"));
    quarteio.open();
    if (quarteio.isEmpty()) {
        RejeitaLeitura(tr("A Etiqueta lida não foi localizada no sistema!"), 24);
        return false;
    }
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() != 0;
    leitura_.id_lote_entrada = caixa("ID_LOTE_ENTRADA").toDouble();
    leitura_.id_endereco_almoxarifado = caixa("ID_ENDERECO_ALMOXARIFADO").toDouble();
    leitura_.id_carcaca_pesagem = quarteio.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    if (!(reclassifica && !tela_.produto.trimmed().isEmpty()))
        tela_.produto = caixa("CODIGO_PRODUTO").toString();
    leitura_.banda = quarteio.fieldByName(QStringLiteral("BANDA")).asString();
    tela_.descricaoProduto = caixa("DESC_PRODUTO").toString();
    const int sobraProducao = static_cast<int>(quarteio.fieldByName(QStringLiteral("SOBRA_PRODUCAO")).asInteger());

    const double peso = caixa("PESO").toDouble();
    // A zero or negative label weight stops the load with an error flag and no sound.
    if (peso <= 0) {
        apresentacao_.mensagem(tr("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!"), 20);
        marcas_.v_erro = true;
        return false;
    }
    if (tela_.forma != feLeitorBalanca)
        tela_.peso = peso;

    // Version 2 checks. The product must be raw material of an active order, and the box's surplus
    // flag must match ExigeSobra. For example, exigeSobra true with SOBRA_PRODUCAO 0 is refused,
    // and false with 1 is refused too.
    if (parametros_.versaoControleEstoque == 2) {
        const QString tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString();
        const QString materia = tela_.produto.trimmed() + tela_.descricaoProduto;
        if (!MateriaPrimaOrdemAtiva()) {
            RejeitaLeitura(tr("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! "
                                          "Verifique!"),
                           20, false);
            emit foco(TCampo::Produto);
            return false;
        }
        const bool exigeSobra = ExigeSobra();
        if (exigeSobra && sobraProducao != 1) {
            RejeitaLeitura(tr("Operação não permitida! Na OP ") + tabela +
                               tr(" foi indicado que a Materia-Prima ") + materia +
                               tr(" precisa ser do tipo sobra de produção!"),
                           20, false);
            return false;
        }
        if (!exigeSobra && sobraProducao == 1) {
            RejeitaLeitura(tr("Operação não permitida! A etiqueta lida é de sobra de produção e na OP ") + tabela +
                               tr(" foi indicado que a Materia-Prima ") + materia +
                               tr(" deve ser de produção normal!"),
                           20, false);
            return false;
        }
        AjustaFormaEntrada();
    }

    const int quantidade = caixa("QUANTIDADE_CAIXA").toInt();
    // A box with more pieces than PECAS_MAXIMA_GANCHEIRA is refused.
    if (quantidade > Q_Parametros.fieldByName(QStringLiteral("PECAS_MAXIMA_GANCHEIRA")).asInteger()) {
        RejeitaLeitura(tr("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade "
                                      "Máxima Configurada nos Parâmetros da Produção."),
                       20, false);
        return false;
    }
    tela_.pecasGancheira = quantidade;
    if (quantidade > 1)
        defineGancheira(true);

    if (tela_.produto.trimmed().isEmpty()) {
        apresentacao_.aviso(tr("Informação"), tr("É necessário informar o produto!"),
                            Interacao::Icone::Informacao);
        emit foco(TCampo::Produto);
        marcas_.v_erro = true;
        return false;
    }

    Query recepcao;
    recepcao.sql() = sqlleitura::TipoRecepcao;
    recepcao.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(caixa("ID_LOTE_ENTRADA"));
    recepcao.open();
    const bool recepcaoRastreada = recepcao.fieldByName(QStringLiteral("TIPO_RECEPCAO")).asString() == QLatin1String("R");
    if (recepcaoRastreada)
        leitura_.id_carcaca_pesagem = 1;
    if (leitura_.id_carcaca_pesagem != 0) {
        AbreRegistroAbate(Q_RegistroAbate, leitura_.id_carcaca_pesagem,
                          recepcaoRastreada ? caixa("ID_LOTE_ENTRADA").toDouble() : 0.0, leitura_.banda);
        if (!Q_RegistroAbate.isEmpty()) {
            const auto registro = [this](const char* campo) { return Q_RegistroAbate.valorAtual(QLatin1String(campo)); };
            tela_.especie = registro("ID_ESPECIE");
            tela_.tipificacao = registro("ID_TIPIFICACAO");
            tela_.qualidade = registro("ID_QUALIDADE");
            tela_.especiesHabilitadas = false;
            leitura_.id_registro_abate = registro("ID_REGISTRO_ABATE").toDouble();
            leitura_.minimoMesesCronologia = registro("IDADE_MINIMA").toDouble();
            leitura_.maximoMesesCronologia = registro("IDADE_MAXIMA").toDouble();
            const QVariant dataEntrada = contexto_.ordem(QStringLiteral("DATA_ABATE"));
            const QVariant dataRegistro = registro("DATA_ABATE");
            // A differing slaughter date refuses the box only when both dates exist and
            // ExigeDataAbate is true.
            if (!dataEntrada.isNull() && !dataRegistro.isNull() && ExigeDataAbate() &&
                dataEntrada.toDateTime().date() != dataRegistro.toDateTime().date()) {
                recusaDataAbate(dataRegistro);
                return false;
            }
        }
        if (recepcaoRastreada)
            leitura_.id_carcaca_pesagem = 0;
    }
    return true;
}

// The box is loaded: in "Leitor e Balança" (or while a pallet is read) the
// operator now puts it on the scale; otherwise it is recorded at once with
// the label's weight.
void TSessaoPesagem::terminaCarga(bool leitura)
{
    // A validation ends here.
    if (!leitura)
        return;
    // In reader and scale the product is applied and F1 is pressed, unless F1 closes the screen.
    if (tela_.forma == feLeitorBalanca) {
        SaiProduto();
        if (!tela_.f1Encerra) {
            tela_.f1Habilitado = true;
            F1();
        }
    }
    // In reader and scale, or while a pallet is read, a message is shown to wait for the scale.
    // Otherwise the weighing is confirmed at once with the label's weight.
    if (tela_.forma == feLeitorBalanca || emCurso_.vLendoPallet) {
        tela_.mensagemVisivel = true;
        return;
    }
    tela_.confirmaHabilitado = true;
    Confirma();
}

void TSessaoPesagem::DesmontaPallet(const QVariant& idPallet)
{
    Query q;
    q.sql() = sqlleitura::DesmontaPallet;
    q.paramByName(QStringLiteral("ID_PALLET")).setValue(idPallet);
    q.open();
}

// Any row returned means the screen product is raw material of an order active on this line at the
// order's date.
bool TSessaoPesagem::MateriaPrimaOrdemAtiva()
{
    Query q;
    q.sql() = sqlleitura::MateriaPrimaOrdemAtiva;
    q.bindParams({{QStringLiteral("CODIGO_PRODUTO"), tela_.produto.trimmed()},
                  {QStringLiteral("ID_LINHA_PRODUCAO"), linha(QStringLiteral("ID_LINHA_PRODUCAO"))},
                  {QStringLiteral("DATA"), contexto_.ordem(QStringLiteral("DATA"))}});
    q.open();
    return !q.isEmpty();
}

} // namespace talvo
