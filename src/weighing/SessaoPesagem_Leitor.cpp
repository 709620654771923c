// Codes read at the scale: where they come in (the serial reader, the label
// entry a keyboard reader types into, the typed-code box), the checks made
// before the code's kind is known, the dispatch by kind, the hanger walk, the
// order a label chooses and the origins an order accepts.

#include "SessaoPesagem.h"

#include "Connection.h"
#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GradeDados.h"
#include "SaidaEtiqueta.h"
#include "SqlLeitura.h"
#include "Textos.h"
#include "Transacao.h"

#include <QScopeGuard>

namespace talvo {

// ------------------------------------------------------------------ entry

void TSessaoPesagem::DataPacketLeitorPacket(const QString& codigo)
{
    // Without a database the code is not queued at all, so it is lost and must be read again.
    if (semBanco()) {
        PerdeuConexao();
        RejeitaLeitura(tr("Sem conexão com o banco de dados: leia a etiqueta novamente quando a conexão voltar."), 20);
        return;
    }
    codigosPendentes_.enqueue(codigo);
    // A message or a walk lets the event loop run: a code read meanwhile
    // waits until the read under way has ended, its transaction with it.
    if (lendoCodigo_)
        return;
    lendoCodigo_ = true;
    // The guard clears the flag on every exit, including when an exception leaves the loop.
    const auto fim = qScopeGuard([this] { lendoCodigo_ = false; });
    try {
        // The loop also drains codes queued by calls that arrived while an earlier code was being
        // read.
        while (!codigosPendentes_.isEmpty())
            leCodigo(codigosPendentes_.dequeue());
    } catch (...) {
        // The operator is told of the failure and reads again.
        codigosPendentes_.clear();
        // The failure is rethrown after the queue is emptied, so the caller still sees it, and the
        // stale codes are not replayed later.
        throw;
    }
}

void TSessaoPesagem::SaiEtiqueta()
{
    const QString texto = tela_.etiqueta;
    // The entry stays editable only while it is empty; once a code is sent it is locked until the
    // read resets it.
    tela_.etiquetaHabilitada = texto.isEmpty();
    if (leitorTeclado()) {
        // A keyboard reader's flags are reset before the read, so after it they describe this read
        // only.
        emCurso_.leitor_usb = false;
        marcas_.erroUSB = false;
    }
    if (!texto.isEmpty())
        DataPacketLeitorPacket(texto);
    // After a USB error the label and the read code are both cleared, and the entry is reopened
    // for the code to be read again.
    if (marcas_.erroUSB) {
        tela_.etiqueta.clear();
        leitura_.CodBarra.clear();
        tela_.etiquetaHabilitada = true;
    }
    // The keyboard reader's entry, ready for the next code.
    if (emCurso_.leitor_usb || marcas_.erroUSB) {
        // When manual reading is already on, defineLeituraManual(true) would do nothing because
        // the value has not changed. The rule is therefore called directly to reopen the entry and
        // focus it.
        if (tela_.leituraManual)
            leituraManualMudou();
        else
            defineLeituraManual(true);
    }
    // A label still on screen after the read is checked again against the order's allowed origins.
    if (!tela_.etiqueta.isEmpty() && ProcedenciaRecusada())
        tela_.etiqueta.clear();
    mudou();
}

void TSessaoPesagem::leCodigo(const QString& texto)
{
    // Blanks and control characters around the code are the reader's, not the code's.
    leitura_.CodBarra = Apara(texto);
    // A slaughter label's side reads the same as a letter or a digit: from
    // here on it is the digit, wherever the code is looked up or compared.
    if (TipoCodigo(leitura_.CodBarra) == TTipoCodigo::Rastreabilidade)
        leitura_.CodBarra = BandaComoDigito(leitura_.CodBarra);
    // The trimmed texts are compared, so a label that differs only by blanks is not rewritten.
    if (Apara(tela_.etiqueta) != leitura_.CodBarra)
        tela_.etiqueta = leitura_.CodBarra;
    // With the live weight on the screen the piece must come onto the scale after the label.
    if (tela_.pesoVisivel)
        aquisicao_.Confirmado();
    else
        aquisicao_.Arma();

    // An empty code skips all reading but still takes the scale-session step below.
    if (!leitura_.CodBarra.isEmpty()) {
        // The reader is kept off while the code is processed and turned back on afterwards, also
        // when the read was abandoned.
        dispositivos_.DesativaLeitor(parametroPeriferico_);
        bool abandonada = false;
        try {
            if (verificacoesIniciais())
                ProcessaCodigoBarras();
            else
                abandonada = true;
        } catch (const LeituraAbandonada&) {
            abandonada = true;
        }
        if (!abandonada) {
            if (tela_.leituraManual && tela_.pesoVisivel)
                emit foco(TCampo::Peso);
        }
        dispositivos_.AtivaLeitor(parametroPeriferico_);
        // In the reader form without manual reading, the entry is reopened empty for the next
        // code.
        if (!tela_.leituraManual && tela_.forma == feLeitor) {
            tela_.etiquetaHabilitada = true;
            tela_.etiqueta.clear();
        }
        leitura_.CodBarra.clear();
        // An abandoned read returns here, without opening or closing the scale session.
        if (abandonada) {
            mudou();
            return;
        }
    }
    if (tela_.leituraManual && tela_.leituraManualVisivel && tela_.forma == feLeitor)
        defineLeituraManual(false);
    if (FormaComBalanca(tela_.forma)) {
        // On a scale form an error closes the session and a good read opens it; either way the
        // next weighing is then validated.
        if (marcas_.v_erro)
            aquisicao_.FechaSessao();
        else
            aquisicao_.AbreSessao();
        aquisicao_.ValidaProximaPesagem();
    }
    mudou();
}

// The checks of a traceability or box label made before its kind's reading;
// false when the read was refused (and the entry reset).
bool TSessaoPesagem::verificacoesIniciais()
{
    const QString codigo = leitura_.CodBarra;
    const TTipoCodigo tipo = TipoCodigo(codigo);
    if (tipo == TTipoCodigo::Rastreabilidade) {
        // The entry lot is opened for the code first; every later check reads the found box from
        // it.
        AbreLoteEntrada(codigo);
        if (recusaSemMovimentacaoEtiqueta())
            return false;
        // Both refusal texts are computed before the loop looks at them, so both checks always
        // run. The first non-empty text, devolution before traceability, is the one shown.
        for (const QString& recusa : {recusaDevolucaoAberta(), recusaRastreio()}) {
            if (!recusa.isEmpty()) {
                recusaInicial(recusa, 20);
                return false;
            }
        }
        abreQuarteioAutomatico(ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString());
        // With automatic quartering the product becomes the quartering query's product, and a
        // missing tendal order ends the read. LocalizaOrdemTendal has already shown its message.
        if (quarteioAutomatico()) {
            tela_.produto = Q_VerificaQuarteioAutomatico.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
            SaiProduto();
            if (!LocalizaOrdemTendal())
                return false;
        }
        // A label not in stock is accepted only when a reader form reads a product with automatic
        // quartering.
        if (!caixaEncontrada() && !(FormaComLeitor(tela_.forma) && quarteioAutomatico())) {
            recusaInicial(tr("Etiqueta não localizada no estoque!"), 20);
            return false;
        }
        // The product sequence comes from the box when one was found, otherwise from the
        // quartering query.
        const QVariant sequencial = caixaEncontrada()
                                        ? caixa("SEQUENCIAL_PRODUTO")
                                        : Q_VerificaQuarteioAutomatico.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
        const std::optional<qint64> registro = RegistroAbateDoCodigo(codigo);
        // A code with no slaughter record passes a null QVariant as the record id.
        LocalizaOrdemPorRegistroAbate(sequencial, registro ? QVariant(*registro) : QVariant());
        if (!tela_.etiqueta.isEmpty() && ProcedenciaRecusada()) {
            tela_.etiqueta.clear();
            return false;
        }
        LocalizaMateriaPrimaDesossa();
    } else if (tipo == TTipoCodigo::Caixa && !tela_.bloqueada) {
        AbreLoteEntrada(NumeroCaixaDoCodigo(codigo).value_or(QString()));
        if (recusaSemMovimentacaoEtiqueta())
            return false;
        // A box label whose box is not found is not refused here; the dispatch goes on with it.
        if (caixaEncontrada()) {
            LocalizaMateriaPrimaDesossa();
            if (!tela_.etiqueta.isEmpty() && ProcedenciaRecusada()) {
                tela_.etiqueta.clear();
                return false;
            }
            tela_.produto = caixa("CODIGO_PRODUTO").toString();
            emit foco(TCampo::Produto);
            SaiProduto();
        }
    }
    return true;
}

// A product moved by its labels that production may not move by label.
bool TSessaoPesagem::recusaSemMovimentacaoEtiqueta()
{
    // The refusal applies only to a found box that moves by label ("S") while its production
    // movement is "M"; every other case passes.
    if (!caixaEncontrada() || caixa("FORMA_MOVIMENTACAO").toString() != QLatin1String("S") ||
        caixa("MOVIMENTACAO_PRODUCAO").toString() != QLatin1String("M"))
        return false;
    // The box's product is shown before the refusal, so the operator sees which product was
    // refused.
    tela_.produto = caixa("CODIGO_PRODUTO").toString();
    SaiProduto();
    recusaInicial(tr("Operação não permitida! Produto não configurado para utilizar movimentação da produção "
                                 "com Etiqueta!"),
                  20);
    return true;
}

// A read refused before its kind's reading: the message and the entry reset.
void TSessaoPesagem::recusaInicial(const QString& texto, int tamanho)
{
    apresentacao_.mensagem(texto, tamanho);
    esqueceCaixa();
    descartaLeitura();
    // The read is marked as an error, so the caller's scale-session step closes the session.
    marcas_.v_erro = true;
}

// ------------------------------------------------------------------ dispatch

void TSessaoPesagem::ProcessaCodigoBarras()
{
    // The side read from an earlier label is cleared before this code is looked at.
    leitura_.banda.clear();
    const QString codigo = leitura_.CodBarra;
    if (codigo.isEmpty())
        return;
    const auto fim = [this, &codigo] {
        // The same label is not weighed twice on one stable weight.
        if (!marcas_.v_erro && objBalanca.PesoEstavel() && vUltimoCodigoBarraConfirmado == codigo)
            aquisicao_.Confirmado();
    };
    // The order's ignore-label flag is checked before the error flag is reset below, so this
    // refusal is marked only by marcaRecusa.
    if (ordemAtual(QStringLiteral("IGNORA_LEITURA_ETIQUETA")).toInt() == 1) {
        marcaRecusa();
        apresentacao_.mensagemGrande(tr("Leitura de Etiqueta desativada na Ordem de Produção (") +
                                         ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString() +
                                         tr(") para esta Matéria-Prima!"),
                                     14);
        if (habilitado(tela_.taraGancheiraHabilitada) && tela_.taraGancheiraVisivel)
            emit foco(TCampo::TaraGancheira);
        fim();
        return;
    }
    marcas_.v_erro = false;
    emCurso_.lendo_pallet = false;
    // This check uses utiliza_rendimento, not the production-control parameter that F1 checks.
    if (parametros_.utiliza_rendimento != 1 && entradaEncerrada()) {
        recusaEntradaEncerrada();
        marcas_.v_erro = true;
        fim();
        return;
    }
    // The ids of an earlier read are reset, so none carries over into this code's reading.
    leitura_.id_lote_entrada = 0;
    leitura_.id_endereco_almoxarifado = 0;
    leitura_.id_carcaca_pesagem = 0;
    leitura_.id_registro_abate = 0;
    leitura_.minimoMesesCronologia = 0;
    leitura_.maximoMesesCronologia = 0;
    Q_LoteEntrada.close();
    const TTipoCodigo tipo = TipoCodigo(codigo);
    emCurso_.vLendoPallet = tipo == TTipoCodigo::Pallet;
    switch (tipo) {
    case TTipoCodigo::Gancheira:
        // A hanger label read outside the reader form is refused without the error flag being set.
        if (tela_.forma != feLeitor)
            recusaSimples(tr("É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de "
                                         "Gancheira! "),
                          20, false);
        else
            leGancheira();
        break;
    case TTipoCodigo::Pallet:
        lePallet();
        break;
    case TTipoCodigo::AgrupadoLote:
        // Grouped-by-lot labels are read only in the reader-and-scale form; the result records
        // whether grouped reading is under way.
        if (tela_.forma == feLeitorBalanca)
            emCurso_.vLendoPalletAgrupadoPorLote = alimentarPalletAgrupadoPorLote();
        else
            recusaSimples(tr("É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de "
                                         "Produtos Agrupados por Lote! "),
                          20, false);
        break;
    default:
        // Every other kind, traceability and box labels included, goes to the box checks.
        verificacoesCaixa();
        break;
    }
    fim();
}

void TSessaoPesagem::recusaSimples(const QString& texto, int tamanho, bool marcaErro)
{
    // The sound, the message, the forgotten box and the cleared label always go together.
    // marcaErro only decides whether the read also counts as an error.
    apresentacao_.som(true);
    apresentacao_.mensagem(texto, tamanho);
    esqueceCaixa();
    limpaEtiquetaLida();
    if (marcaErro)
        marcas_.v_erro = true;
}

void TSessaoPesagem::limpaEtiquetaLida()
{
    tela_.etiquetaHabilitada = true;
    tela_.etiqueta.clear();
    // The focus goes back to the label only when the label entry is shown.
    if (tela_.etiquetaVisivel)
        emit foco(TCampo::Etiqueta);
    leitura_.CodBarra.clear();
}

void TSessaoPesagem::esqueceCaixa()
{
    Q_LoteEntrada.close();
}

// ------------------------------------------------------------------ hanger walk

void TSessaoPesagem::leGancheira()
{
    // A code that yields no hanger id is not queried; it is refused with the same message as a
    // hanger not found.
    const std::optional<qint64> id = IdGancheira(leitura_.CodBarra);
    Query gancheira;
    if (id) {
        gancheira.sql() = sqlleitura::VerificaGancheira;
        gancheira.paramByName(QStringLiteral("ID_GANCHEIRA")).setValue(*id);
        gancheira.open();
    }
    if (!id || gancheira.isEmpty()) {
        recusaSimples(tr("A Etiqueta de Gancheira não Encontrada no Sistema! "), 20, true);
        return;
    }
    const QVariant desmontagem = gancheira.fieldByName(QStringLiteral("DATA_DESMONTAGEM")).value();
    // A hanger with a dismantling date is refused, with the date and the user who dismantled it.
    if (!desmontagem.isNull()) {
        recusaSimples(tr("Etiqueta da Gancheira já foi desmontada em ") +
                          FormataMascara(desmontagem, QStringLiteral("dd/mm/yyyy")) + tr(" pelo usuário ") +
                          gancheira.fieldByName(QStringLiteral("USUARIO_DESMONTAGEM")).asString() + QStringLiteral("! "),
                      18, true);
        return;
    }
    Query caixas;
    caixas.sql() = sqlleitura::EtiquetasGancheira;
    caixas.paramByName(QStringLiteral("ID_GANCHEIRA")).setValue(*id);
    caixas.open();
    QStringList numeros;
    // The box numbers are collected before the transaction, so the walk does not read this query
    // while weighing.
    for (caixas.first(); !caixas.eof(); caixas.next())
        numeros << caixas.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();

    // Every box of the hanger, or none: one transaction, whose messages wait for its end.
    apresentacao_.adia();
    etiquetasDaLeitura_.clear();
    confirmadoNaLeitura_ = false;
    emCurso_.lendo_gancheira = true;
    marcas_.erroEtqGancheira = false;
    // However the walk ends, the walk is over and what it held is shown.
    const auto fimDaLeitura = qScopeGuard([this] {
        emCurso_.lendo_gancheira = false;
        apresentacao_.libera();
    });
    bool gravou = false;
    QString falha;
    try {
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        for (const QString& numero : numeros) {
            // Each box is read as if its own label had been read. Its flags are reset first, so
            // they describe this box only.
            leitura_.CodBarra = numero;
            tela_.etiqueta = numero;
            gravou_ = false;
            caixaIgnorada_ = false;
            LeEtiquetaCaixa();
            // A box refused during the walk stops the walk, and nothing is committed.
            if (marcas_.erroEtqGancheira)
                break;
            if (!gravou_ && !caixaIgnorada_) {
                // Nothing refused it, yet it was not weighed: the hanger is not recorded by halves.
                falha = tr("A caixa ") + numero + tr(" da gancheira não foi pesada.");
                break;
            }
        }
        // Commit is reached only when no box was refused and every box was weighed or ignored. For
        // example, with three boxes where the second is ignored, the walk commits. If the first is
        // not weighed, the walk stops and nothing is committed.
        gravou = !marcas_.erroEtqGancheira && falha.isEmpty();
        if (gravou)
            transacao.commit();
    } catch (const std::exception& e) {
        // Only std::exception is caught here; its text becomes the failure shown after the walk.
        falha = QString::fromUtf8(e.what());
    }
    emCurso_.lendo_gancheira = false;
    terminaGancheira(gravou);
    if (!falha.isEmpty())
        avisaFalhaGravacao(falha);
}

// The walk ended: its messages are shown, and its labels sent when it was recorded.
void TSessaoPesagem::terminaGancheira(bool gravou)
{
    // Moving leaves the member in an unspecified state, so it is cleared to be empty for the next
    // walk.
    const auto etiquetas = std::move(etiquetasDaLeitura_);
    etiquetasDaLeitura_.clear();
    const bool confirmado = confirmadoNaLeitura_;
    confirmadoNaLeitura_ = false;
    // An unrecorded walk is refused and the grids, data and carcass number are reset.
    if (!gravou) {
        marcaRecusa(false, false);
        AtualizaGrids();
        LimpaDados();
        AtualizaNumeroCarcaca();
    }
    apresentacao_.libera();
    if (!gravou)
        return;
    // The confirmation is shown once for the whole walk, not once for each box.
    if (confirmado) {
        tela_.confirmadoVisivel = true;
        emit pesoConfirmado();
    }
    // Labels are sent only after the commit. A label that fails is warned about, and the rest are
    // still sent.
    for (const auto& etiqueta : etiquetas) {
        try {
            etiqueta->Envia();
        } catch (const std::exception& e) {
            // The weighings stand: the label is printed again from its second copy.
            apresentacao_.aviso(tr(".:: Erro ::."), QString::fromUtf8(e.what()), Interacao::Icone::Erro);
        }
    }
}

// ------------------------------------------------------------------ the order a label chooses

void TSessaoPesagem::LocalizaOrdemPorRegistroAbate(const QVariant& sequencialProduto, const QVariant& idRegistroAbate)
{
    // The date check runs only when the order takes its slaughter lot from the label and the
    // slaughter date is required.
    if (contexto_.ordem(QStringLiteral("LOTE_ABATE_ETIQUETA")).toDouble() == 0 || !ExigeDataAbate())
        return;
    Query data;
    data.sql() = sqlleitura::DataAbateRegistro;
    data.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistroAbate);
    data.open();
    const QVariant dataRegistro = data.valorAtual(QStringLiteral("DATA_ABATE"));
    const QVariant dataEntrada = contexto_.ordem(QStringLiteral("DATA_ABATE"));
    // Only the day is compared, so two times on the same day match. Two nulls match, while a null
    // and a date do not.
    const auto dia = [](const QVariant& v) { return v.isNull() ? QDate() : v.toDateTime().date(); };
    if (dia(dataRegistro) != dia(dataEntrada)) {
        recusaDataAbate(dataRegistro);
        // Refused: the dispatch that follows has no code to read.
        leitura_.CodBarra.clear();
        return;
    }
    // The lot is queried only to name its number and sequence in the message below.
    Query lote;
    lote.sql() = sqlleitura::LoteAbateRegistro;
    lote.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistroAbate);
    lote.open();
    Query ordem;
    ordem.sql() = sqlleitura::OrdemDoLoteAbate;
    ordem.bindParams({{QStringLiteral("ID_REGISTRO_ABATE"), idRegistroAbate},
                      {QStringLiteral("SEQUENCIAL_PRODUTO"), sequencialProduto},
                      {QStringLiteral("DATA_DESOSSA"), QDateTime(contexto_.dataProducao(), QTime(0, 0))},
                      {QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"),
                       contexto_.parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).toInt()},
                      {QStringLiteral("TERMINAL"), contexto_.nomeTerminal()}});
    ordem.open();
    // The first order found is chosen, and nothing else happens.
    if (!ordem.isEmpty()) {
        selecionaOrdem(ordem.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value());
        return;
    }
    // With no order found, the message and the discarded code happen only in stock-control version
    // 2 without a USB error. Otherwise the read goes on unchanged.
    if (parametros_.versaoControleEstoque != 2 || marcas_.erroUSB)
        return;
    apresentacao_.mensagem(tr("O Lote (") + lote.fieldByName(QStringLiteral("NUMERO_LOTE")).asString() +
                               tr(") Sequência ( ") + lote.fieldByName(QStringLiteral("SEQUENCIA")).asString() +
                               tr(" ) deste Produto não está cadastrado na Matéria-Prima da OP ") +
                               ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString() + tr("! Verifique!"),
                           20);
    // No single order for the label: the code is dropped, the read goes on with nothing.
    descartaLeitura();
    marcas_.v_erro = true;
}

void TSessaoPesagem::LocalizaMateriaPrimaDesossa()
{
    // The lookup runs only when the production parameter is exactly 1.
    if (ParametroProducao(QStringLiteral("LOCALIZA_MATERIA_PRIMA_DESOSSA")) != 1)
        return;
    Query q;
    q.sql() = sqlleitura::MateriaPrimaDesossa;
    q.bindParams({{QStringLiteral("ID_LINHA_PRODUCAO"), linha(QStringLiteral("ID_LINHA_PRODUCAO"))},
                  {QStringLiteral("DATA_DESOSSA"), QDateTime(contexto_.dataProducao(), QTime(0, 0))},
                  {QStringLiteral("SEQUENCIAL_PRODUTO"), caixa("SEQUENCIAL_PRODUTO")}});
    q.open();
    if (q.isEmpty())
        return;
    // Only a single matching order is chosen; no match leaves the order as it was.
    if (q.recordCount() == 1) {
        selecionaOrdem(q.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value());
        return;
    }
    // With more than one order and a USB error, the read goes on silently with its code.
    if (marcas_.erroUSB)
        return;
    QStringList ordens;
    for (q.first(); !q.eof(); q.next())
        ordens << q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    apresentacao_.mensagem(tr("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima ") +
                               ordens.join(QLatin1Char(',')) + QLatin1Char('\n'),
                           20);
    // No single order for the label: the code is dropped, the read goes on with nothing.
    descartaLeitura();
    marcas_.v_erro = true;
}

// The order a label names becomes the chosen one, with its product.
void TSessaoPesagem::selecionaOrdem(const QVariant& idOrdemProducao)
{
    // While a pallet is being validated, or when the order is not in the list, the chosen order
    // stays. EscolheOrdem runs only when the order actually changes.
    if (!emCurso_.ValidandoPallet && Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao)) {
        if (tela_.ordem != idOrdemProducao)
            EscolheOrdem(idOrdemProducao);
        tela_.tabelaOrdem = ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString();
    }
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() != 0;
    // The product becomes the order's product unless reclassification is on and a product is
    // already typed. For example, with reclassification on and a typed product, the typed product
    // is kept.
    if (!(reclassifica && !tela_.produto.trimmed().isEmpty()))
        tela_.produto = ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString();
    SaiProduto();
}

// ------------------------------------------------------------------ origins and the tendal order

bool TSessaoPesagem::ProcedenciaRecusada()
{
    // With no box found, the slaughter record is opened with entry lot 0.
    AbreRegistroAbate(Q_RegistroAbate, leitura_.id_carcaca_pesagem,
                      caixaEncontrada() ? caixa("ID_LOTE_ENTRADA").toDouble() : 0.0, leitura_.banda);
    Query ativa;
    ativa.sql() = sqlleitura::ValidaProcedenciaAtiva;
    ativa.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    ativa.open();
    // Origins are checked only when the line's validation is active (ATIVA is 1); otherwise
    // nothing is refused.
    if (ativa.fieldByName(QStringLiteral("ATIVA")).asInteger() != 1)
        return false;
    const QVariant destino = Q_RegistroAbate.valorAtual(QStringLiteral("ID_DESTINO_PROCEDENCIA"));
    if (ProcedenciaPermitida(tela_.ordem, destino))
        return false;
    // ProcedenciaPermitida has already warned; the entry is reopened so another label can be read.
    tela_.etiquetaHabilitada = true;
    return true;
}

bool TSessaoPesagem::ProcedenciaPermitida(const QVariant& idOrdemProducao, const QVariant& idDestinoAbate)
{
    Query q;
    q.sql() = sqlleitura::ProcedenciaPermitida;
    q.paramByName(QStringLiteral("ID_DESTINO_ABATE")).setValue(idDestinoAbate);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    q.open();
    // Any row means the origin is allowed for the order.
    if (!q.isEmpty())
        return true;
    apresentacao_.aviso(tr("Erro"),
                        tr("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"") +
                            SiglaDestinoAbate(idDestinoAbate) +
                            tr("\" e não está permitida para esta Ordem de Produção! Procedências permitidas: (") +
                            ProcedenciasPermitidas(idOrdemProducao) + QStringLiteral(")!"),
                        Interacao::Icone::Erro);
    // Back to the order at the top of the screen.
    emit foco(TCampo::Ordem);
    return false;
}

QString TSessaoPesagem::ProcedenciasPermitidas(const QVariant& idOrdemProducao)
{
    Query q;
    q.sql() = sqlleitura::ProcedenciasPermitidas;
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    q.open();
    // With no allowed origins, a sentence replaces the list; it ends up inside
    // ProcedenciaPermitida's warning.
    if (q.isEmpty())
        return tr("Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.");
    QStringList siglas;
    for (q.first(); !q.eof(); q.next())
        siglas << q.fieldByName(QStringLiteral("SIGLA")).asString();
    return siglas.join(QLatin1Char(','));
}

QString TSessaoPesagem::SiglaDestinoAbate(const QVariant& idDestinoAbate)
{
    Query q;
    q.sql() = sqlleitura::SiglaDestinoAbate;
    q.paramByName(QStringLiteral("ID_DESTINO_ABATE")).setValue(idDestinoAbate);
    q.open();
    // The first row's SIGLA is returned.
    return q.fieldByName(QStringLiteral("SIGLA")).asString();
}

bool TSessaoPesagem::LocalizaOrdemTendal()
{
    Query q;
    q.sql() = sqlleitura::OrdemTendal;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    q.open();
    if (!q.isEmpty()) {
        // The first active tendal order's PCP table id is kept for the read.
        leitura_.id_tabela_pcp_tendal = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
        return true;
    }
    marcaRecusa();
    apresentacao_.mensagem(tr("Não é possível iniciar/estornar a pesagem! \nNão existe Ordem de Produção "
                                          "Tendal ativa  para a empresa ") +
                               empresa().toString() + QStringLiteral(" !"),
                           27);
    // With no tendal order, the id is reset to 0 after the message, so no earlier order stays.
    leitura_.id_tabela_pcp_tendal = 0;
    return false;
}

void TSessaoPesagem::abreQuarteioAutomatico(const QString& codigoProduto)
{
    // The query is closed before its SQL changes. It is left open, because verificacoesIniciais
    // and quarteioAutomatico read its current record.
    Q_VerificaQuarteioAutomatico.close();
    Q_VerificaQuarteioAutomatico.sql() = sqlleitura::VerificaQuarteioAutomatico;
    Q_VerificaQuarteioAutomatico.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigoProduto);
    Q_VerificaQuarteioAutomatico.open();
}

bool TSessaoPesagem::quarteioAutomatico() const
{
    // True only when QUARTEIO_AUTOMATICO on the current record is exactly 1.
    return Q_VerificaQuarteioAutomatico.valorAtual(QStringLiteral("QUARTEIO_AUTOMATICO")).toInt() == 1;
}

} // namespace talvo
