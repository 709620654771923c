// The confirmation of a weighing (F5): its checks in order, the recording
// (TGravacaoPesagem), and what is reset afterwards.

#include "SessaoPesagem.h"

#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GradeDados.h"
#include "GravacaoPesagem.h"
#include "RegrasPesagem.h"
#include "RotinasBanco.h"
#include "SqlPesagem.h"
#include "U_ControleParadaProducao.h"

#include <QCoreApplication>
#include <QTimer>

namespace talvo {

// ------------------------------------------------------------------ refusals

bool TSessaoPesagem::leitorTeclado() const
{
    // True only when manual reading is on, the current form uses a reader and the peripheral's
    // reader type is "L"; marcaRecusa and reiniciaPesagem use it to decide whether the keyboard
    // reader is flagged or re-enabled.
    return tela_.leituraManual && FormaComLeitor(tela_.forma) && parametroPeriferico_.TipoLeitor == QLatin1String("L");
}

// Every refusal path ends here: v_erro is always set, which later makes depoisDaConfirmacao
// re-enable F5 and the label field; erroUSB is set only for the keyboard reader, and
// erroEtqGancheira only when the caller asks for it and a hook is being read.
void TSessaoPesagem::marcaRecusa(bool som, bool gancheira)
{
    if (som)
        apresentacao_.som(true);
    marcas_.v_erro = true;
    if (leitorTeclado())
        marcas_.erroUSB = true;
    if (gancheira && emCurso_.lendo_gancheira)
        marcas_.erroEtqGancheira = true;
}

void TSessaoPesagem::recusa(const QString& texto, int tamanho, bool som, bool gancheira)
{
    // The marks are set before the message is shown, so they are already in place while the
    // message is on screen.
    marcaRecusa(som, gancheira);
    apresentacao_.mensagem(texto, tamanho);
}

// Sends the text to the weighing message form instead of a plain message; mostraRecusa builds that
// as a release request that cannot be released.
void TSessaoPesagem::recusaMensagemPesagem(const QString& texto, int tamanho)
{
    TRecusa r;
    r.texto = texto;
    r.tamanho = tamanho;
    r.forma = TRecusa::Forma::Pesagem;
    marcaRecusa();
    mostraRecusa(r);
}

void TSessaoPesagem::mostraRecusa(const TRecusa& r)
{
    // Chooses the presentation by the refusal's form; the Pesagem branch goes through liberaPeso
    // with the current weighing id and order, so the refusal is logged.
    switch (r.forma) {
    case TRecusa::Forma::Grande:
        apresentacao_.mensagem(r.texto, r.tamanho);
        break;
    case TRecusa::Forma::Formulario:
        apresentacao_.mensagemGrande(r.texto, r.tamanho);
        break;
    case TRecusa::Forma::Pesagem: {
        TApresentacaoPesagem::PedidoLiberacao pedido;
        pedido.texto = r.texto;
        pedido.tamanho = r.tamanho;
        pedido.idPesagem = valorPesagem(QStringLiteral("ID_PESAGEM_DESOSSA"));
        pedido.idOrdem = tela_.ordem;
        // The log tells what was refused.
        pedido.log = r.texto.left(250);
        pedido.liberavel = false;
        apresentacao_.liberaPeso(pedido);
        break;
    }
    }
}

// Used for refusals built elsewhere (destination rules, recording), in a fixed order: close the
// session, move focus, mark, refresh, show the message, and only then reopen and clear the label
// field so the next read starts empty.
void TSessaoPesagem::aplicaRecusa(const TRecusa& r)
{
    if (r.fechaSessao)
        F1();
    if (r.foco)
        emit foco(*r.foco);
    marcaRecusa(r.som, r.gancheira);
    mudou();
    mostraRecusa(r);
    if (r.limpaEtiqueta) {
        tela_.etiquetaHabilitada = true;
        tela_.etiqueta.clear();
        emit foco(TCampo::Etiqueta);
    }
}

// With the database gone, the generic error dialog is replaced by PerdeuConexao and a large
// refusal with sound and no hook mark; otherwise the error dialog shows the given text followed by
// the cancellation notice.
void TSessaoPesagem::avisaFalhaGravacao(const QString& erro)
{
    if (semBanco()) {
        PerdeuConexao();
        // Printed before the commit, a label may have come out for it.
        recusa(tr("A pesagem NÃO foi gravada: a conexão com o banco de dados caiu.\r"
                  "Pese novamente quando a conexão voltar. Descarte a etiqueta, se saiu uma."),
               20, true, false);
        return;
    }
    apresentacao_.aviso(tr(".:: Erro ::."), erro + tr("\nProblemas ao confirmar processo. Processo cancelado!"),
                        Interacao::Icone::Erro);
}

bool TSessaoPesagem::semBanco() const
{
    // Looks only at the connection under the shared alias; every database step here is guarded by
    // this check.
    return connectionByAlias(QString::fromLatin1(Connection::SharedAlias)).perdida();
}

void TSessaoPesagem::PerdeuConexao()
{
    // Whatever was taken or read waits for no database: it is dropped, and
    // F5 stays off until the session is back.
    tela_.semConexao = true;
    // The acquired weight is discarded as well as the screen weight being zeroed, so the interlock
    // must take a new weighing once the connection returns.
    aquisicao_.DescartaPeso();
    tela_.peso = 0;
    tela_.confirmaHabilitado = false;
    // Pending codes are dropped too; they are not replayed after reconnection.
    codigosPendentes_.clear();
    emit pesoMudou();
    mudou();
}

void TSessaoPesagem::RecuperouConexao()
{
    // Called while the connection is still lost, it changes nothing, so the screen stays blocked.
    if (semBanco())
        return;
    tela_.semConexao = false;
    // std::exchange takes the weighing in doubt and clears emDuvida_ at the same time, so its
    // status is checked and reported at most once per reconnection.
    if (const auto duvida = std::exchange(emDuvida_, std::nullopt)) {
        Query q;
        q.sql() = sqlpesagem::PesagemGravada;
        q.paramByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setValue(duvida->idPesagem);
        q.open();
        const QString peso = FormataMascara(duvida->peso, QStringLiteral("0.000"));
        // GRAVADA equal to 1 means the row for that ID_PESAGEM_DESOSSA exists; in that case only
        // an informative message appears, and in any other case it is refused with sound so the
        // operator weighs again.
        if (q.fieldByName(QStringLiteral("GRAVADA")).asInteger() == 1)
            apresentacao_.mensagem(tr("A conexão voltou. A pesagem de %1 kg FOI gravada: não pese de novo.").arg(peso), 20);
        else
            recusa(tr("A conexão voltou. A pesagem de %1 kg NÃO foi gravada: pese novamente.").arg(peso), 20, true, false);
    }
    // What the database holds now: the grids and totals read again.
    reiniciaLeitura();
    // restringeConfirma runs after the reread grids, so F5 is judged against the reloaded data.
    restringeConfirma();
    emit pesoMudou();
    mudou();
}

// Refuses a label read rather than a weighing: the box just read is forgotten, and in manual
// reading the read label is cleared after the message so the operator can read again.
void TSessaoPesagem::RejeitaLeitura(const QString& texto, int tamanho, bool formularioGrande, bool gancheira, bool som)
{
    marcaRecusa(som, gancheira);
    esqueceCaixa();
    mudou();
    if (formularioGrande)
        apresentacao_.mensagemGrande(texto, tamanho);
    else
        apresentacao_.mensagem(texto, tamanho);
    if (tela_.leituraManual)
        limpaEtiquetaLida();
    mudou();
}

void TSessaoPesagem::RegistraLeitura(const TLeituraEtiqueta& leitura)
{
    // Only stored here; destination rules, recording and the post-weighing reset all work from
    // this copy.
    leitura_ = leitura;
}

// ------------------------------------------------------------------ checks

bool TSessaoPesagem::VerificaProdutoRecepcao(const QString& codigoProduto, const QVariant& idOrdemProducao,
                                             const QVariant& idTabelaPcp)
{
    // Lists the receptions linked to the order and PCP table; an order with no reception accepts
    // any product.
    Query recepcoes;
    recepcoes.sql() = sqlpesagem::RecepcoesDaOrdem;
    recepcoes.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    recepcoes.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(idTabelaPcp);
    recepcoes.open();
    if (recepcoes.isEmpty())
        return true;
    QVariantList ids;
    QStringList textos;
    for (recepcoes.first(); !recepcoes.eof(); recepcoes.next()) {
        // The same id is kept twice: as a number for the RECEPCOES list parameter and as text for
        // the refusal message.
        ids << recepcoes.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asFloat();
        textos << recepcoes.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asString();
    }
    Query item;
    item.sql() = sqlpesagem::ProdutoRecepcionado;
    item.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigoProduto);
    item.paramByName(QStringLiteral("RECEPCOES")).setValue(ids);
    item.open();
    // Accepted when the product appears in any of the listed receptions.
    if (!item.isEmpty())
        return true;
    // The refusal joins the reception ids with commas; for receptions 101 and 102 it shows
    // "[101,102]".
    recusa(tr("Produto não permitido!\nO lote de matéria prima ") +
               contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString() +
               tr(" da Ordem de Produção ") + idTabelaPcp.toString() +
               tr(" está relacionado à recepção [") + textos.join(QLatin1Char(',')) +
               tr("] e este produto não foi recepcionado!"),
           18);
    return false;
}

// Gathers the order, product, parameter and label data that the free function
// ValidaExigenciasDestino needs, together with the Q_LoteEntrada and Q_VerificaDestino queries; in
// confirmaVerificacoes, ConfereDataAbateEtiqueta reads Q_LoteEntrada right after this call.
bool TSessaoPesagem::ValidaExigenciasDestino(const QString& banda)
{
    TEntradaDestino e;
    e.idOrdemProducao = contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
    e.codigoEmpresa = empresa();
    e.operacao = contexto_.ordem(QStringLiteral("OPERACAO")).toString();
    e.dataAbateOrdem = contexto_.ordem(QStringLiteral("DATA_ABATE"));
    e.formaMovimentacao = produto_.vFormaMovimentacao;
    e.habilitadoUE = parametros_.habilitadoUE;
    // A box is treated as reopened in every form except the plain reader, and also with the plain
    // reader while a hook is being read.
    e.reabreCaixa = tela_.forma != feLeitor || emCurso_.lendo_gancheira;
    // A slaughter label is looked up as it reads; a box label by the number it carries.
    e.numeroCaixa = TipoCodigo(leitura_.CodBarra) == TTipoCodigo::Rastreabilidade
                        ? leitura_.CodBarra
                        : NumeroCaixaDoCodigo(leitura_.CodBarra).value_or(QString());
    e.banda = banda;
    e.leitura = leitura_;
    const TResultadoDestino r = talvo::ValidaExigenciasDestino(e, Q_LoteEntrada, Q_VerificaDestino);
    // The returned reading replaces leitura_ whether the label is accepted or not.
    leitura_ = r.leitura;
    if (!r.aceito)
        aplicaRecusa(r.recusa);
    return r.aceito;
}

bool TSessaoPesagem::ConfereDataAbateEtiqueta()
{
    const QVariant dataEntrada = contexto_.ordem(QStringLiteral("DATA_ABATE"));
    // With no slaughter date on the order, or no lot-entry row open, there is nothing to compare
    // and the label passes.
    if (dataEntrada.isNull() || !Q_LoteEntrada.active() || Q_LoteEntrada.isEmpty())
        return true;
    const QVariant dataCaixa = Q_LoteEntrada.fieldByName(QStringLiteral("DATA_ABATE")).value();
    // Refuses only when all of these hold: the box has a date, the box is not quartered, the date
    // is required, and the calendar days differ. Times are ignored, so the same day at different
    // hours passes.
    if (dataCaixa.isNull() || !CaixaSemQuarteio(Q_LoteEntrada.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString()) ||
        !ExigeDataAbate() || dataCaixa.toDateTime().date() == dataEntrada.toDateTime().date())
        return true;
    recusaDataAbate(dataCaixa);
    return false;
}

void TSessaoPesagem::recusaDataAbate(const QVariant& dataLida)
{
    // Goes through RejeitaLeitura, so the box is forgotten and, in manual reading, the label is
    // cleared along with the message.
    RejeitaLeitura(tr("Data de Abate lido(") + FormataMascara(dataLida, QStringLiteral("dd/mm/yyyy")) +
                       tr(") diferente da Matéria-Prima Informada na OP!"),
                   15);
}

bool TSessaoPesagem::CaixaSemQuarteio(const QString& numeroCaixa)
{
    Query q;
    q.sql() = sqlpesagem::CaixaQuarteada;
    q.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
    q.open();
    // True when CaixaQuarteada finds no row for the box number.
    return q.isEmpty();
}

bool TSessaoPesagem::ExigeDataAbate()
{
    // Unless the parameter is 1, the date is always required.
    if (Q_Parametros.fieldByName(QStringLiteral("DATA_ABATE_MERCADO_DESTINO")).asInteger() != 1)
        return true;
    abreDestino();
    // An export order follows the destination's DATA_ABATE flag; any other order follows the
    // domestic-market query, which also requires the date when it returns no row.
    if (Q_VerificaDestino.fieldByName(QStringLiteral("ORDEM_EXPORTACAO")).asInteger() != 0)
        return Q_VerificaDestino.fieldByName(QStringLiteral("DATA_ABATE")).asInteger() == 1;
    Query q;
    q.sql() = sqlpesagem::DataAbateMercadoInterno;
    q.open();
    return q.isEmpty() || q.fieldByName(QStringLiteral("DATA_ABATE")).asInteger() == 1;
}

bool TSessaoPesagem::loteValido()
{
    // A lot typed but not found leaves no lot parameter, which no lot matches.
    AbreLote();
    // A zero lot parameter id or an empty Q_Lote both count as an invalid lot.
    return id_parametro_lote_ != 0 && !Q_Lote.isEmpty();
}

// ------------------------------------------------------------------ confirmation

// A piece outside the product's weight limits: the weighing closes and the
// weighing message form tells it, with the supervisor's release when
// liberavel; true while it stands refused.
bool TSessaoPesagem::recusaLimitesPeso(double peso, double idPesagem, bool liberavel)
{
    // With no gross-weight row for the product, 0 is passed to LimitesPeso as the gross weight,
    // along with the minimum and maximum limit parameters.
    Query produtoBruto;
    produtoBruto.sql() = sqlpesagem::PesoBrutoProduto;
    produtoBruto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    produtoBruto.open();
    const TLimitesPeso limites =
        LimitesPeso(produtoBruto.isEmpty() ? 0 : produtoBruto.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(),
                    Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat(),
                    Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MAXIMO")).asFloat());
    const bool abaixo = limites.abaixo(peso);
    // Inside the limits nothing is closed or shown, and the weighing may still be recorded.
    if (!abaixo && !limites.acima(peso))
        return false;
    // The session is closed before the dialog, so a weighing refused here needs a new acquisition.
    F1();
    TApresentacaoPesagem::PedidoLiberacao pedido;
    pedido.texto = tr("Peso Inválido !!! ") + FormataMascara(peso, QStringLiteral("##,##0.00")) +
                   (abaixo ? tr(" abaixo do peso mínimo ") : tr(" acima do peso máximo ")) +
                   FormataMascara(abaixo ? limites.minimo : limites.maximo, QStringLiteral("##,##0.00"));
    // Mensagem is a member: the log line keeps the weighing id with no decimals, the carcass
    // number and the weight to three places, cut to 250 characters.
    Mensagem = (QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ") + QString::number(idPesagem, 'f', 0) +
                QStringLiteral(" NÚMERO: ") + QString::number(numero_carcaca_) + QStringLiteral(" PESO: ") +
                FormataMascara(peso, QStringLiteral("0.000")) + QLatin1Char(' '))
                   .left(250);
    pedido.idPesagem = valorPesagem(QStringLiteral("ID_PESAGEM_DESOSSA"));
    pedido.idOrdem = tela_.ordem;
    pedido.log = Mensagem;
    pedido.liberavel = liberavel;
    marcaRecusa();
    mudou();
    // Inverts liberaPeso: a release by the supervisor returns false here, so confirmaVerificacoes
    // keeps PermiteGravar_ true.
    return !apresentacao_.liberaPeso(pedido);
}


void TSessaoPesagem::Confirma(bool porPacote)
{
    // Nothing is recorded without the database; the screen says why.
    if (semBanco()) {
        // The refusal is only the sound; PerdeuConexao has already zeroed the weight and disabled
        // F5.
        PerdeuConexao();
        apresentacao_.som(true);
        return;
    }
    // The activity event is posted, not sent, so it is handled later by the event loop and does
    // not interrupt this confirmation.
    if (tela_.pararVisivel)
        QCoreApplication::postEvent(this, new QEvent(EventoAtividadeOperador()));
    const bool protocolo = parametroPeriferico_.protocoloBalancaPrix == 1;
    // With the protocol scale, an F5 press records nothing itself. porPacote marks a confirmation
    // that comes from the scale's frame.
    if (protocolo && !porPacote) {
        // The scale answers the read command with a frame, which confirms.
        if (tela_.f1Encerra) {
            // Arms the interlock and closes the session before sending the read command, so the
            // weight that comes back is taken as a new weighing.
            aquisicao_.Arma();
            aquisicao_.FechaSessao();
            dispositivos_.EnviaComandoLeitura(static_cast<char>(parametroPeriferico_.ComandoLeituraPrix));
        } else {
            recusa(tr("É Necessário abrir a pesagem! "), 27);
            // The refusal set v_erro, so depoisDaConfirmacao schedules F5 and the session to
            // reopen after three seconds.
            depoisDaConfirmacao();
        }
        mudou();
        return;
    }
    if (protocolo) {
        tela_.aguardandoVisivel = false;
        mudou();
    }
    // Cleared first so that depoisDaConfirmacao reacts only to refusals from this attempt.
    marcas_.v_erro = false;
    // ConexaoPerdida may come from the checks or from the recording; grava runs only when every
    // check passed.
    try {
        if (confirmaVerificacoes())
            grava();
    } catch (const ConexaoPerdida&) {
        // Cut before its commit: nothing of it is in the database.
        marcaRecusa(false);
        avisaFalhaGravacao({});
    }
    // Runs on every path after the try, whether the weighing was recorded, refused or interrupted.
    depoisDaConfirmacao();
    mudou();
}

// Runs the checks in order and stops at the first refusal; a false return means grava is not
// called. Some branches do their own weighing or reset instead of refusing.
bool TSessaoPesagem::confirmaVerificacoes()
{
    const int forma = tela_.forma;
    const QString produto = tela_.produto.trimmed();
    const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));

    // A refusal already prepared for the selected product blocks the weighing before any query
    // runs.
    if (!recusaProduto_.isEmpty()) {
        recusa(recusaProduto_, 20);
        return false;
    }

    if (!VerificaProdutoRecepcao(produto, contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")), tabela)) {
        // The barcode is remembered as the last one handled even though this weighing was refused.
        vUltimoCodigoBarraConfirmado = leitura_.CodBarra;
        return false;
    }
    // Set true here; only recusaLimitesPeso can turn it off again further down.
    PermiteGravar_ = true;
    // Sets only the error mark; no message is shown in this method.
    if (!ProdutoPertenceFamilia(produto)) {
        marcas_.v_erro = true;
        return false;
    }
    // An order whose PCP table has situation "C" is refused; with no table the check is skipped.
    if (!tabela.isNull() && BuscaValor(QStringLiteral("TALVO_PCP.TABELA_PCP"), QStringLiteral("SITUACAO"),
                                       QStringLiteral("ID_TABELA_PCP"), QString(), tabela)
                                    .toString() == QLatin1String("C")) {
        recusa(tr("Operação não Permitida! Ordem de Produção já conclúida! "), 27);
        return false;
    }
    // A label is demanded when its field is enabled and visible, or when no USB reader is active;
    // in either case the refusal comes only if the field is visible and empty.
    if ((habilitado(tela_.etiquetaHabilitada) && tela_.etiquetaVisivel) || !emCurso_.leitor_usb) {
        if (tela_.etiqueta.trimmed().isEmpty() && tela_.etiquetaVisivel) {
            recusa(tr("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "), 27);
            return false;
        }
    }
    if (emCurso_.vLendoPalletTendal) {
        // The tendal pallet's own weighing takes the weight from here.
        if (tela_.pesagemManual)
            aquisicao_.DefinePesoDigitado(tela_.peso);
        // PesaPalletTendal does the weighing; returning false keeps grava from recording it a
        // second time.
        PesaPalletTendal(aquisicao_.PesoGravar());
        return false;
    }
    // Leitor/Balança needs a traceability label unless the product is composite, a lot-grouped
    // pallet is being read, or the cold-break parameter is on.
    if (forma == feLeitorBalanca && !leitura_.LeuEtiquetaRastreabilidade && leitura_.flagProdutoComposto != 1 &&
        !emCurso_.vLendoPalletAgrupadoPorLote &&
        Q_Parametros.fieldByName(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 0) {
        recusa(tr("É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!"), 27);
        return false;
    }
    if (leitura_.flagProdutoComposto == 1 && forma != feLeitorBalanca) {
        recusa(tr("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com "
                              "produto composto!"),
               27);
        return false;
    }
    if (produto.isEmpty()) {
        recusa(tr("É necessário informar o produto!"), 27);
        return false;
    }
    // Disabled F5 stops without a message or error mark, so depoisDaConfirmacao leaves the screen
    // as it is.
    if (!habilitado(tela_.confirmaHabilitado)) {
        vUltimoCodigoBarraConfirmado = leitura_.CodBarra;
        return false;
    }
    // A negative form means none was chosen; it is refused through the weighing message form.
    if (forma < 0) {
        recusaMensagemPesagem(tr("Informe a \"Forma de Entrada\" para continuar !"), 20);
        return false;
    }
    if (FormaComLeitor(forma)) {
        if (!ValidaExigenciasDestino(leitura_.banda) || !ConfereDataAbateEtiqueta())
            return false;
    }
    // Cleared so the log text can only come from this weighing's limit check.
    Mensagem.clear();
    if (forma == feManual || forma == feLeitor || tela_.pesagemManual)
        aquisicao_.DefinePesoDigitado(tela_.peso);

    // Pieces come from the hook and its piece count, or from the typed quantity only in the manual
    // form with the quantity field visible.
    pecas_ = QuantidadePecas(tela_.gancheira, tela_.pecasGancheira, forma == feManual && tela_.quantidadeVisivel,
                             tela_.quantidade);
    // Every piece of the hook is recorded with its own label: none may be missing.
    if (etiquetasDaGancheira() && resumo_->lidas() < pecas_) {
        recusa(resumo_->incompleta(), 20);
        return false;
    }

    const QString origem = contexto_.ordem(QStringLiteral("ORIGEM")).toString();
    const QVariant qtdeRestante = Q_Total.fieldByName(QStringLiteral("QTDE_RESTANTE_PRODUTO")).value();
    const QVariant restantes = Q_Total.fieldByName(QStringLiteral("RESTANTES")).value();
    // An origin other than "I" is out of stock when fewer pieces remain than this weighing takes
    // (2 left for 3 pieces is out); origin "I" is out when RESTANTES is zero or less. A null value
    // never counts as out of stock.
    const bool esgotada = (origem != QLatin1String("I") && !qtdeRestante.isNull() && qtdeRestante.toDouble() < pecas_) ||
                          (origem == QLatin1String("I") && !restantes.isNull() && restantes.toDouble() <= 0);
    // Refused only under either stock parameter; otherwise an exhausted order still records.
    if (esgotada && (parametros_.exigeMateriaPrimaOP == 1 || parametros_.versaoControleEstoque == 2)) {
        recusa(tr("Operação não Permitida! Quantidade de peças esgotada! "), 27);
        if (emCurso_.lendo_gancheira) {
            tela_.etiquetaHabilitada = true;
            tela_.etiqueta.clear();
            emit foco(TCampo::Etiqueta);
        }
        // The session is closed and the USB error mark set, so the next weighing starts from a new
        // read.
        aquisicao_.FechaSessao();
        marcas_.erroUSB = true;
        return false;
    }
    if (emCurso_.vLendoPalletAgrupadoPorLote) {
        // The lot-grouped label's own weighing takes the weight from here.
        if (tela_.pesagemManual)
            aquisicao_.DefinePesoDigitado(tela_.peso);
        PesaPalletAgrupadoPorLote(aquisicao_.PesoGravar());
        tela_.etiqueta.clear();
        if (leitorTeclado() && forma == feLeitorBalanca)
            emCurso_.leitor_usb = true;
        if (tela_.etiquetaVisivel)
            emit foco(TCampo::Etiqueta);
        return false;
    }

    // The piece weight is the first share of the weight split over pecas_ by DividePecas; it is
    // what the limit and zero checks below test.
    pesoPeca_ = DividePecas(aquisicao_.PesoGravar(), pecas_).front();

    // The lot is checked only when yield is in use and the order's origin is not "T".
    if (parametros_.utiliza_rendimento == 1 && origem != QLatin1String("T")) {
        if (tela_.lote.trimmed().isEmpty()) {
            F1();
            emit foco(TCampo::Lote);
            recusaMensagemPesagem(tr("É necessário informar o Lote!!!"), 20);
            return false;
        }
        if (!loteValido()) {
            F1();
            emit foco(TCampo::Lote);
            recusaMensagemPesagem(tr("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. "
                                            "Checar Cadastro de Lote!!!"),
                             12);
            return false;
        }
        // For every form except the plain reader, a read barcode opens its lot entry.
        if (forma != feLeitor && !leitura_.CodBarra.isEmpty())
            AbreLoteEntrada(leitura_.CodBarra);
    }

    // The id is drawn before the limit check so the refusal log can name it; a weighing refused
    // below still uses up the number.
    idPesagem_ = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA"));
    // Limits are checked only for scale forms and a single piece; the refusal can be released with
    // liberavel true.
    if (forma != feManual && forma != feLeitor && pecas_ <= 1)
        PermiteGravar_ = !recusaLimitesPeso(pesoPeca_, idPesagem_, true);

    // No scale re-arms the interlock in the manual form: there, as with "Pesagem Manual", the weight typed is the one.
    if ((!aquisicao_.NovaPesagem() && !tela_.pesagemManual && forma != feManual) || !PermiteGravar_ || pesoPeca_ <= 0) {
        AtualizaNumeroCarcaca();
        reiniciaPesagem();
        return false;
    }
    return true;
}

// A snapshot of the screen and session for the recorder; grava then adds weight, pieces, weighing
// id and hook labels.
TEntradaGravacao TSessaoPesagem::entradaGravacao() const
{
    TEntradaGravacao e;
    e.forma = tela_.forma;
    e.produto = tela_.produto.trimmed();
    e.idOrdemProducao = tela_.ordem;
    e.taras = taras_;
    e.taraExibida = taraExibida();
    e.recipiente = tela_.recipienteVisivel && taras_.idRecipiente.isValid();
    e.leitura = leitura_;
    e.etiqueta = tela_.etiqueta;
    e.especieVisivel = tela_.especieVisivel;
    e.especie = tela_.especie;
    e.tipificacao = tela_.tipificacao;
    e.qualidade = tela_.qualidade;
    e.endereco = tela_.endereco;
    e.idParametroLote = id_parametro_lote_;
    e.usuario = parametros_.usuarioBanco;
    e.nomeTerminal = parametros_.nomeTerminal;
    e.leituraManual = tela_.leituraManual;
    // False while a hook or pallet is being read: the recorder then leaves the commit to that
    // walk, and depoisDaGravacao defers the confirmation.
    e.transacaoPropria = !emCurso_.lendo_gancheira && !emCurso_.lendo_pallet;
    return e;
}

bool TSessaoPesagem::etiquetasDaGancheira() const
{
    // The hook's labels count only with a summary open, the Leitor/Balança form and more than one
    // piece.
    return resumo_ && tela_.forma == feLeitorBalanca && pecas_ > 1;
}

void TSessaoPesagem::grava()
{
    // The weight is marked confirmed before restringeConfirma, so F5 is restricted from this
    // weighing on.
    aquisicao_.Confirmado();
    restringeConfirma();
    // F5 shows disabled while the weighing is recorded.
    emit pesoMudou();

    TEntradaGravacao e = entradaGravacao();
    e.peso = aquisicao_.PesoGravar();
    e.pecas = pecas_;
    e.idPesagem = idPesagem_;
    if (etiquetasDaGancheira())
        e.etiquetasGancheira = resumo_->qEtq();

    // Exceptions from Grava itself are not caught here; they reach the catch in Confirma.
    const TResultadoGravacao r = gravacao_->Grava(e, apresentacao_.portaEtiquetas());
    leitura_ = r.leitura;
    try {
        // Only a lost connection during the follow-up is caught here.
        depoisDaGravacao(e, r);
    } catch (const ConexaoPerdida&) {
        // The recording is over either way: the grids and totals are read
        // again once the session is back.
        aquisicao_.DescartaPeso();
    }
}

void TSessaoPesagem::depoisDaGravacao(const TEntradaGravacao& e, const TResultadoGravacao& r)
{
    // Exactly one outcome branch runs, and the carcass number is refreshed after any of them.
    switch (r.resultado) {
    case TResultadoGravacao::Resultado::Gravada:
        gravou_ = true;
        apresentacao_.som(false);
        tela_.mensagemVisivel = false;
        // A weighing with its own transaction is confirmed on screen at once; a walk's box instead
        // sets confirmadoNaLeitura_ and keeps its labels in etiquetasDaLeitura_.
        if (e.transacaoPropria) {
            tela_.confirmadoVisivel = true;
            emit pesoConfirmado();
        } else {
            // A walk's box: confirmed, and its labels sent, once the walk committed.
            confirmadoNaLeitura_ = true;
            etiquetasDaLeitura_.insert(etiquetasDaLeitura_.end(), r.etiquetas.begin(), r.etiquetas.end());
        }
        // The layouts that could not print are told once the weighing is
        // stored; the weighing stands, so they leave no refusal marks.
        for (const TRecusa& aviso : r.avisos)
            mostraRecusa(aviso);
        // The read is reset before the weighing, so reiniciaPesagem records an already cleared
        // barcode as the last one confirmed.
        reiniciaLeitura();
        reiniciaPesagem();
        break;
    case TResultadoGravacao::Resultado::Recusada:
        aplicaRecusa(r.recusa);
        break;
    case TResultadoGravacao::Resultado::Falhou:
        // A walk that lost one of its boxes is undone whole.
        marcaRecusa(false);
        // When the commit may or may not have landed, the id and weight are kept for
        // RecuperouConexao to look up; a plain failure only shows the error.
        if (r.emDuvida) {
            PerdeuConexao();
            emDuvida_ = TPesagemEmDuvida{e.idPesagem, e.peso};
        } else {
            avisaFalhaGravacao(r.erro);
        }
        reiniciaLeitura();
        reiniciaPesagem();
        break;
    }
    AtualizaNumeroCarcaca();
}

// ------------------------------------------------------------------ after a confirmation

void TSessaoPesagem::reiniciaLeitura()
{
    // With manual weighing and a USB reader, the label field is reopened and focused for the next
    // piece.
    if (tela_.pesagemManual && emCurso_.leitor_usb) {
        tela_.etiquetaHabilitada = true;
        emit foco(TCampo::Etiqueta);
    }
    // The hook's labels are used up with it.
    fechaResumo();
    tela_.etiqueta.clear();
    leitura_.CodBarra.clear();
    // The box read is used up: a later weighing must not find it.
    esqueceCaixa();
    // LimpaDados reloads the grid, and TestaNumeracaoPecas then refreshes the totals the next
    // stock check reads.
    LimpaDados();
    TestaNumeracaoPecas();
    if (parametroPeriferico_.protocoloBalancaPrix == 1)
        QTimer::singleShot(3000, this, [this] {
            tela_.confirmaHabilitado = true;
            tela_.aguardandoVisivel = true;
            mudou();
        });
}

void TSessaoPesagem::reiniciaPesagem()
{
    const int forma = tela_.forma;
    // The weight is always discarded; the manual and plain reader forms re-arm at once and put the
    // focus on the weight.
    aquisicao_.DescartaPeso();
    if (forma == feManual || forma == feLeitor) {
        emit foco(TCampo::Peso);
        tela_.confirmaHabilitado = true;
        aquisicao_.Arma();
    } else if (forma == feLeitorBalanca) {
        // In Leitor/Balança, F1 is called with f1Habilitado momentarily true, then it is set false
        // again.
        legendaF1(true);
        tela_.f1Habilitado = true;
        F1();
        tela_.f1Habilitado = false;
    }
    if (leitorTeclado())
        emCurso_.leitor_usb = true;
    leitura_.LeuEtiquetaRastreabilidade = false;
    // Records whatever barcode is left; after reiniciaLeitura this is empty.
    vUltimoCodigoBarraConfirmado = leitura_.CodBarra;
    leitura_.id_lote_entrada = 0;
}

void TSessaoPesagem::depoisDaConfirmacao()
{
    // Runs only after a refusal in this attempt; a recorded or silently dropped weighing leaves
    // the screen alone.
    if (!marcas_.v_erro)
        return;
    if (parametroPeriferico_.protocoloBalancaPrix == 1)
        QTimer::singleShot(3000, this, [this] {
            tela_.confirmaHabilitado = true;
            aquisicao_.AbreSessao();
            tela_.aguardandoVisivel = true;
            mudou();
        });
    // This tests the reader type directly rather than through leitorTeclado, so it also applies
    // when manual reading is off.
    if (FormaComLeitor(tela_.forma) && parametroPeriferico_.TipoLeitor == QLatin1String("L")) {
        marcas_.erroUSB = true;
        tela_.etiquetaHabilitada = true;
        emit foco(TCampo::Etiqueta);
    }
}

void TSessaoPesagem::EscondeConfirmado()
{
    tela_.confirmadoVisivel = false;
    mudou();
}

void TSessaoPesagem::LimpaDados()
{
    // The gross and net displays go to zero before the session state changes.
    mostraBruto(0, MascaraPeso);
    mostraLiquido(0, MascaraPeso);
    // For reader forms, except operation "R" or movement form "S", the session is closed and
    // recording blocked, so the next weighing must pass the checks again.
    if (FormaComLeitor(tela_.forma) && contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
        produto_.vFormaMovimentacao != QLatin1String("S")) {
        aquisicao_.Confirmado();
        PermiteGravar_ = false;
        aquisicao_.FechaSessao();
    }
    abreGradePesagens();
    // With stock control version 1, the typed weight and quantity stay for the next weighing.
    if (parametros_.versaoControleEstoque != 1) {
        tela_.peso = 0;
        tela_.quantidade = 1;
    }
    // The look-ups back on their lists' current rows.
    const auto voltaAoAtual = [](QVariant& escolha, Query& dados, const char* chave) {
        // A list that is closed or empty leaves the choice as it was.
        if (dados.active() && !dados.isEmpty())
            escolha = dados.fieldByName(QLatin1String(chave)).value();
    };
    voltaAoAtual(tela_.especie, Q_Especie, "ID_ESPECIE_GADO");
    voltaAoAtual(tela_.tipificacao, Q_SiglaTipificacao, "ID_TIPIFICACAO_GADO");
    voltaAoAtual(tela_.qualidade, Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA");
}

void TSessaoPesagem::TestaNumeracaoPecas()
{
    // Without the database, grids and marks are not touched.
    if (semBanco())
        return;
    AtualizaGrids();
    const QVariant op = tela_.ordem;
    const QVariant restantes = Q_Total.fieldByName(QStringLiteral("RESTANTES")).value();
    // The order is marked in production once per session, at its first weighing with something left to make.
    if (!restantes.isNull() && restantes.toDouble() != 0 && !opsAtualizadas_.contains(op.toString())) {
        Query q;
        q.sql() = sqlpesagem::MarcaOrdemEmProducao;
        q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        q.execSql();
        opsAtualizadas_.insert(op.toString());
    }
    tela_.especiesHabilitadas = true;
}

} // namespace talvo
