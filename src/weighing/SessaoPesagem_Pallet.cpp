// Pallet labels ("P" + the pallet id) read at the scale: a tendal pallet is
// loaded for one weighing on the scale, shared out over its boxes; any other
// pallet is walked box by box and its weighings written by the server. Each
// pallet is one transaction: every box recorded and the pallet dismantled,
// or nothing.

#include "SessaoPesagem.h"

#include "Connection.h"
#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GradeDados.h"
#include "GravacaoPesagem.h"
#include "RegrasPesagem.h"
#include "RotinasBanco.h"
#include "SqlLeitura.h"
#include "SqlPesagem.h"
#include "Transacao.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

namespace talvo {

namespace {

// The pallet's id: the digits after its "P".
QVariant idDoPallet(const QString& codigo)
{
    const std::optional<qint64> id = NumeroNoCodigo(codigo, 2, static_cast<int>(codigo.size()) - 1);
    return id ? QVariant(*id) : QVariant();
}

} // namespace

// Both pallet readers open the pallet through this query. The current order's family is bound next
// to the pallet id, so the rows depend on which order is selected when the label is read. Each row
// is read as one box of the pallet.
void TSessaoPesagem::abrePallet(Query& pallet, const QVariant& idPallet)
{
    pallet.sql() = sqlleitura::Pallet;
    pallet.paramByName(QStringLiteral("ID_PALLET")).setValue(idPallet);
    pallet.paramByName(QStringLiteral("ID_FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    pallet.open();
}

void TSessaoPesagem::lePallet()
{
    // The order is taken before anything else runs, so that lePalletGenerico can select it again
    // when the pallet's products fall outside the order's family.
    const QVariant ordemLembrada = tela_.ordem;
    emCurso_.ValidandoPallet = true;
    // The guard clears ValidandoPallet on every return below, including the early ones.
    const auto fim = qScopeGuard([this] { emCurso_.ValidandoPallet = false; });
    emCurso_.vLendoPalletTendal = alimentarPalletTendal();
    emCurso_.vLendoPallet = false;
    // A pallet that is not a tendal pallet and already raised an error stops here. When the box
    // count simply does not match, no error is raised and the read goes on to the box-by-box walk.
    if (!emCurso_.vLendoPalletTendal && marcas_.v_erro)
        return;
    emCurso_.vLendoPallet = true;
    // A tendal pallet waits for its weight.
    if (emCurso_.vLendoPalletTendal || leitura_.CodBarra.isEmpty())
        return;
    // Under stock control version 1, a pallet read box by box is accepted only in the reader-only
    // entry form.
    if (tela_.forma != feLeitor && parametros_.versaoControleEstoque == 1) {
        recusaSimples(tr("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! "), 20, false);
        return;
    }
    lePalletGenerico(ordemLembrada);
    // The walk is complete within the read.
    emCurso_.vLendoPallet = false;
}

// A pallet of tendal products read in "Leitor e Balança": its boxes wait for
// the scale's weight; true when loaded.
bool TSessaoPesagem::alimentarPalletTendal()
{
    // The code is kept here because the loop below overwrites leitura_.CodBarra with each box's
    // number.
    const QString codigo = leitura_.CodBarra;
    Query pallet;
    abrePallet(pallet, idDoPallet(codigo));
    // The first box's product and lot are shown even when the pallet turns out not to be a tendal
    // pallet.
    if (!pallet.isEmpty()) {
        tela_.produto = pallet.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        AbreLoteEntrada(pallet.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
    }
    SaiProduto();
    bool tendal = false;
    // A pallet can only be tendal when the code is of pallet type and the entry form is reader
    // plus scale. In every other case tendal stays false and nothing is refused here.
    if (TipoCodigo(codigo) == TTipoCodigo::Pallet && tela_.forma == feLeitorBalanca) {
        palletTendal_.clear();
        Query tendais;
        tendais.sql() = sqlleitura::ValidaPalletTendal;
        tendais.paramByName(QStringLiteral("ID_PALLET")).setValue(idDoPallet(codigo));
        tendais.open();
        if (pallet.isEmpty()) {
            recusa(tr("Pallet não Encontrado!"), 20);
        } else if (pallet.recordCount() == tendais.fieldByName(QStringLiteral("QTDE")).asInteger()) {
            for (pallet.first(); !pallet.eof(); pallet.next()) {
                const QString numero = pallet.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString().trimmed();
                leitura_.CodBarra = numero;
                // For boxes starting with 'R', the lot is opened and the destination requirements
                // are checked with the band taken from the character at index 14. A failure marks
                // the error, closes the acquisition session, disables confirmation and stops the
                // loading.
                if (numero.startsWith(QLatin1Char('R'))) {
                    AbreLoteEntrada(numero);
                    leitura_.id_registro_abate = 0;
                    leitura_.id_carcaca_pesagem = 0;
                    if (!ValidaExigenciasDestino(QString::number(BandaNumerica(numero.mid(14, 1))))) {
                        marcas_.erroUSB = true;
                        marcas_.v_erro = true;
                        aquisicao_.FechaSessao();
                        tela_.confirmaHabilitado = false;
                        break;
                    }
                }
                TCaixaPallet caixa;
                caixa.numero = numero;
                caixa.idLoteEntrada = pallet.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
                caixa.peso = pallet.fieldByName(QStringLiteral("PESO")).asFloat();
                caixa.idPallet = pallet.fieldByName(QStringLiteral("ID_PALLET")).value();
                palletTendal_.push_back(caixa);
            }
            // Any error flag, whether set by the loop or earlier, discards the whole list. A
            // partial tendal pallet never waits for the scale.
            tendal = !marcas_.v_erro;
            if (tendal)
                aquisicao_.AbreSessao();
            else
                palletTendal_.clear();
        }
    }
    // The weighing message is shown only while a reader plus scale read is waiting without error.
    tela_.mensagemVisivel = tela_.forma == feLeitorBalanca && !marcas_.v_erro;
    mudou();
    return tendal;
}

void TSessaoPesagem::avancaProgresso()
{
    // The value starts at 1, so after n boxes it reads n + 1 against a maximum equal to the box
    // count.
    ++tela_.progressoValor;
    mudou();
    // The screen shows the progress while the walk goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSessaoPesagem::lePalletGenerico(const QVariant& ordemLembrada)
{
    // The pallet code is kept because caixaDaVez overwrites leitura_.CodBarra with each box's
    // number.
    const QString codigo = leitura_.CodBarra;
    Query pallet;
    abrePallet(pallet, idDoPallet(codigo));
    // Whatever path leaves the method, the progress bar is hidden and the screen refreshed.
    const auto escondeProgresso = qScopeGuard([this] {
        tela_.progressoVisivel = false;
        mudou();
    });
    if (!pallet.isEmpty()) {
        tela_.progressoMaximo = pallet.recordCount();
        tela_.progressoValor = 1;
        tela_.progressoVisivel = true;
        mudou();
    }
    // A product of the pallet or one of its boxes refused before anything is written.
    QString produtoAnterior = QStringLiteral("0");
    QStringList foraDaFamilia;
    // Reads the row the pallet cursor is on, so it must run inside a pass over pallet. Both the
    // checking pass and the writing pass call it to set the box's code, label and lot.
    const auto caixaDaVez = [&] {
        const QString numero = pallet.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
        leitura_.CodBarra = numero;
        tela_.etiqueta = numero;
        leitura_.id_lote_entrada = pallet.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        if (numero.startsWith(QLatin1Char('R'))) {
            AbreLoteEntrada(numero);
            ValidaExigenciasDestino(QString::number(BandaNumerica(numero.mid(14, 1))));
        }
    };
    // The first pass only checks the boxes: it selects products, gathers those outside the family
    // and advances the progress. Nothing is written in it.
    for (pallet.first(); !pallet.eof(); pallet.next()) {
        const QString produto = pallet.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        if (produto != produtoAnterior) {
            tela_.produto = produto;
            SaiProduto();
            produtoAnterior = produto;
        }
        // The entry form and version do not change from row to row, so the first row stops the
        // pass. With v_erro set, the writing pass is later skipped and the read ends in
        // LimpaDados.
        if (tela_.forma != feLeitor && parametros_.versaoControleEstoque == 2) {
            apresentacao_.som(true);
            apresentacao_.mensagem(tr("É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de "
                                      "Pallet! "),
                                   20);
            limpaEtiquetaLida();
            marcas_.v_erro = true;
            break;
        }
        // A product whose EXISTE_PRODUTO_RENDIMENTO is not 1 is listed once, however many of its
        // boxes the pallet holds.
        if (pallet.fieldByName(QStringLiteral("EXISTE_PRODUTO_RENDIMENTO")).asInteger() != 1 &&
            !foraDaFamilia.contains(produto))
            foraDaFamilia << produto;
        caixaDaVez();
        avancaProgresso();
    }
    if (!foraDaFamilia.isEmpty()) {
        apresentacao_.som(true);
        // For example, products 101 and 205 give "O(s) Produto(s) 101, 205 não pertence à Família"
        // followed by the order's family description.
        apresentacao_.mensagem(tr("O(s) Produto(s) ") + foraDaFamilia.join(QStringLiteral(", ")) +
                                   tr(" não pertence à Família ") + contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString(),
                               27);
        tela_.etiquetaHabilitada = true;
        tela_.etiqueta.clear();
        leitura_.CodBarra.clear();
        emCurso_.ValidandoPallet = false;
        // The remembered order is selected again only if it can still be located.
        if (contexto_.localizaOrdem(ordemLembrada))
            EscolheOrdem(ordemLembrada);
        emit foco(TCampo::Etiqueta);
        return;
    }
    emCurso_.ValidandoPallet = false;
    tela_.progressoValor = 1;
    // The message shows the code without its first character, which is the pallet id.
    if (pallet.isEmpty()) {
        apresentacao_.som(true);
        apresentacao_.mensagem(tr("Não foi encontrado o Pallet ") + codigo.mid(1) +
                                   tr(", verifique se o mesmo foi desmontado!"),
                               16);
        limpaEtiquetaLida();
        return;
    }

    // Every box, or none: one transaction, whose messages wait for its end.
    apresentacao_.adia();
    emCurso_.lendo_pallet = true;
    const auto fimDaLeitura = qScopeGuard([this] {
        emCurso_.lendo_pallet = false;
        apresentacao_.libera();
    });
    bool gravou = false;
    QString falha;
    try {
        // The commit is reached only after every box has been read and the pallet has been
        // recorded and dismantled. Any error or exception leaves the scope without it.
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        if (!marcas_.v_erro) {
            for (pallet.first(); !pallet.eof(); pallet.next()) {
                caixaDaVez();
                // Each box is processed as if its own label had been scanned. The first box that
                // raises an error stops the pass.
                LeEtiquetaCaixa();
                if (marcas_.v_erro)
                    break;
                // The label state is cleared between boxes, so no box's code carries over into the
                // next one.
                leitura_.CodBarra.clear();
                tela_.etiqueta.clear();
                avancaProgresso();
            }
        }
        if (!marcas_.v_erro) {
            Query registros;
            registros.sql() = sqlleitura::IncluiRegistrosPallet;
            // The server records the pallet's weighings using the current order's table, the
            // screen's typification, species, quality and address, the terminal name and the
            // trolley tare.
            registros.bindParams({{QStringLiteral("P_ID_PALLET"), pallet.fieldByName(QStringLiteral("ID_PALLET")).value()},
                                  {QStringLiteral("P_ID_TABELA_PCP"), ordemAtual(QStringLiteral("ID_TABELA_PCP"))},
                                  {QStringLiteral("P_ID_TIPIFICACAO_GADO"), tela_.tipificacao},
                                  {QStringLiteral("P_ID_ESPECIE_GADO"), tela_.especie},
                                  {QStringLiteral("P_ID_QUALIDADE_CARCACA"), tela_.qualidade},
                                  {QStringLiteral("P_ID_ENDERECO"), tela_.endereco},
                                  {QStringLiteral("P_NOME_TERMINAL"), parametros_.nomeTerminal},
                                  {QStringLiteral("P_TARA"), taras_.carretilha}});
            registros.open();
            // The pallet is dismantled inside the same transaction, so a failed commit leaves it
            // assembled.
            DesmontaPallet(pallet.fieldByName(QStringLiteral("ID_PALLET")).value());
            transacao.commit();
            gravou = true;
        }
    } catch (const std::exception& e) {
        // The error text is kept and reported only after the deferred messages are released.
        falha = QString::fromUtf8(e.what());
    }
    emCurso_.lendo_pallet = false;
    tela_.progressoVisivel = false;
    // The label field is re-enabled unless the reader type is "S".
    tela_.etiquetaHabilitada = parametroPeriferico_.TipoLeitor != QLatin1String("S");
    emit foco(TCampo::Etiqueta);
    AtualizaGrids();
    // When nothing was committed, with or without an exception, the error flag is set and the read
    // data is cleared.
    if (!gravou) {
        marcas_.v_erro = true;
        LimpaDados();
    }
    apresentacao_.libera();
    if (!falha.isEmpty())
        avisaFalhaGravacao(falha);
}

// The tendal pallet on the scale: the weight shared out over its boxes by
// their label weights, one weighing per box.
void TSessaoPesagem::PesaPalletTendal(double peso)
{
    // The acquisition session is closed while the pallet is written and reopened after, whatever
    // the outcome.
    aquisicao_.FechaSessao();
    apresentacao_.adia();
    bool gravou = false;
    QString falha;
    // Read before the write. When the weighing is neither new nor manual, the loop and the commit
    // are skipped and nothing is recorded.
    const bool armada = aquisicao_.NovaPesagem() || tela_.pesagemManual;
    try {
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        std::vector<double> pesos;
        for (const TCaixaPallet& c : palletTendal_)
            pesos.push_back(c.peso);
        // One part per box, indexed alongside palletTendal_. A null result means the weight cannot
        // be divided; the loop and the commit are then skipped.
        const std::optional<std::vector<double>> partes = PartesPallet(pesos, peso);
        if (!partes)
            recusa(tr("As caixas do pallet não têm peso: não há como dividir o peso da balança entre elas!"), 20);
        for (size_t i = 0; partes && armada && !marcas_.v_erro && i < palletTendal_.size(); ++i) {
            const TCaixaPallet& caixa = palletTendal_[i];
            const double parte = (*partes)[i];
            leitura_.CodBarra = caixa.numero;
            tela_.etiqueta = caixa.numero;
            leitura_.id_lote_entrada = caixa.idLoteEntrada.toDouble();
            validarEtiqueta();
            if (marcas_.v_erro)
                break;
            // Weight limits are skipped for the manual and reader-only forms, and for a hook rack
            // whose piece count is not 1.
            const bool semLimites = tela_.forma == feManual || tela_.forma == feLeitor ||
                                    (tela_.gancheira && tela_.pecasGancheira != 1);
            // The weighing id is drawn before the limit check because recusaLimitesPeso receives
            // it.
            const double idPesagem = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA"));
            if (!semLimites && recusaLimitesPeso(parte, idPesagem, false))
                break;
            if (parte <= 0) {
                // No box is left out: the pallet is recorded whole or not at all.
                recusa(tr("A caixa ") + caixa.numero + tr(" do pallet ficou sem peso: o pallet não foi gravado!"), 20);
                break;
            }
            // A box that is refused or fails stops the loop. A failure fills falha, which blocks
            // the commit.
            if (!gravaCaixaDePallet(parte, idPesagem, caixa.numero, falha))
                break;
        }
        if (partes && armada && !marcas_.v_erro && falha.isEmpty()) {
            // Every box in the list comes from the same pallet, so the last box's id names the
            // pallet to dismantle.
            DesmontaPallet(palletTendal_.back().idPallet);
            transacao.commit();
            gravou = true;
        }
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
    }
    // However it ended, the pallet's weighing is over and the scale weighs on.
    emCurso_.vLendoPalletTendal = false;
    palletTendal_.clear();
    aquisicao_.AbreSessao();
    terminaPesagemPallet(gravou, falha);
}

bool TSessaoPesagem::gravaCaixaDePallet(double peso, double idPesagem, const QString& numero, QString& falha)
{
    // The entry starts from the session's current data. Only the weight, one piece, the id, the
    // label and the pallet flags are overridden.
    TEntradaGravacao e = entradaGravacao();
    e.peso = peso;
    e.pecas = 1;
    e.idPesagem = idPesagem;
    e.etiqueta = numero;
    // Without its own transaction, the write joins the caller's, so a later refusal undoes this
    // box too.
    e.transacaoPropria = false;
    e.caixaDePallet = true;
    const TResultadoGravacao r = gravacao_->Grava(e, apresentacao_.portaEtiquetas());
    // The reading state is replaced by the one the write returns before the carcass number is
    // refreshed.
    leitura_ = r.leitura;
    AtualizaNumeroCarcaca();
    if (r.resultado == TResultadoGravacao::Resultado::Recusada)
        aplicaRecusa(r.recusa);
    else if (r.resultado == TResultadoGravacao::Resultado::Falhou)
        falha = r.erro;
    // Only a recorded box counts as success. Both refused and failed writes return false.
    return r.resultado == TResultadoGravacao::Resultado::Gravada;
}

void TSessaoPesagem::terminaPesagemPallet(bool gravou, const QString& falha)
{
    // Called on every outcome, so the scale's weighing is always acknowledged.
    aquisicao_.Confirmado();
    // A refusal is marked only when an error text exists. A plain refusal has already given its
    // own message.
    if (!gravou && !falha.isEmpty())
        marcaRecusa(false);
    reiniciaLeitura();
    if (gravou) {
        apresentacao_.som(false);
        tela_.mensagemVisivel = false;
        tela_.confirmadoVisivel = true;
        emit pesoConfirmado();
    }
    // Deferred messages are released before the failure warning, so the warning is not held back
    // with them.
    apresentacao_.libera();
    if (!falha.isEmpty())
        avisaFalhaGravacao(falha);
    mudou();
}

// ------------------------------------------------------------------ lot-grouped labels

// "OP"/"RP" + the order table or reception + the product: the boxes it
// stands for wait for the scale's weight; true when loaded.
bool TSessaoPesagem::alimentarPalletAgrupadoPorLote()
{
    const QString codigo = leitura_.CodBarra;
    // The type, the table or reception key and the product are taken from fixed positions of the
    // code. A missing number binds null.
    const QString tipo = codigo.left(2);
    const std::optional<qint64> chave = NumeroNoCodigo(codigo, 3, 9);
    const std::optional<qint64> produto = NumeroNoCodigo(codigo, 12, 8);
    Query grupo;
    grupo.sql() = sqlleitura::PalletAgrupadoPorLote;
    grupo.bindParams({{QStringLiteral("TIPO"), tipo},
                      {QStringLiteral("ID_CHAVE"), chave ? QVariant(*chave) : QVariant()},
                      {QStringLiteral("CODIGO_PRODUTO"), produto ? QVariant(QString::number(*produto)) : QVariant()},
                      {QStringLiteral("ID_RASTREIO_ORIGEM"), ordemAtual(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).toDouble()}});
    grupo.open();
    if (!grupo.isEmpty()) {
        tela_.produto = grupo.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        AbreLoteEntrada(grupo.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
        // When the group's box is found outside a pallet check, the order for that table, product
        // sequence and production date is selected.
        if (caixaEncontrada() && !emCurso_.ValidandoPallet) {
            Query ordem;
            ordem.sql() = sqlleitura::OrdemDaTabela;
            ordem.bindParams({{QStringLiteral("ID_TABELA_PCP"), chave ? QVariant(*chave) : QVariant()},
                              {QStringLiteral("SEQUENCIAL_PRODUTO"), caixa("SEQUENCIAL_PRODUTO")},
                              {QStringLiteral("DATA_DESOSSA"), QDateTime(contexto_.dataProducao(), QTime(0, 0))},
                              {QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"),
                               contexto_.parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).toInt()},
                              {QStringLiteral("TERMINAL"), contexto_.nomeTerminal()}});
            ordem.open();
            if (!ordem.isEmpty())
                selecionaOrdem(ordem.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value());
        }
    }
    SaiProduto();
    // The trolley and hook-rack tares are zeroed for every read, even when it returns false below.
    taras_.carretilha = 0;
    taras_.gancheira = 0;
    atualizaTaras();
    // The lookup's effects on the screen stay in place even when the code is not an "OP" or "RP"
    // read from reader plus scale.
    if ((tipo != QLatin1String("OP") && tipo != QLatin1String("RP")) || tela_.forma != feLeitorBalanca)
        return false;
    tipoAgrupado_ = tipo;
    palletAgrupado_.clear();
    if (grupo.isEmpty()) {
        recusa(tr("Pallet não Encontrado!"), 20);
        return false;
    }
    // A total of zero or less means the group has no labels left to read.
    if (grupo.fieldByName(QStringLiteral("PESO_TOTAL")).asFloat() <= 0) {
        recusa(tr("Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!"), 20);
        return false;
    }
    // Each box keeps its pallet's total weight, which the taking below needs to tell when a pallet
    // is emptied.
    for (grupo.first(); !grupo.eof(); grupo.next()) {
        TCaixaPallet caixa;
        caixa.numero = grupo.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
        caixa.idLoteEntrada = grupo.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
        caixa.peso = grupo.fieldByName(QStringLiteral("PESO")).asFloat();
        caixa.idPallet = grupo.fieldByName(QStringLiteral("ID_PALLET")).value();
        caixa.pesoTotalPallet = grupo.fieldByName(QStringLiteral("PESO_TOTAL_PALLET")).asFloat();
        palletAgrupado_.push_back(caixa);
    }
    aquisicao_.AbreSessao();
    return true;
}

// The weight the scale read taken from the group's boxes, oldest first: the
// box of exactly that weight, else the boxes it covers replaced by a box of
// that weight and one of what remains; one weighing, one transaction.
void TSessaoPesagem::PesaPalletAgrupadoPorLote(double peso)
{
    // Flags the error, closes acquisition, disables confirmation, shows a large message and moves
    // the focus to the product field.
    const auto recusaPeso = [this](const QString& texto, int tamanho) {
        apresentacao_.som(true);
        marcas_.v_erro = true;
        aquisicao_.FechaSessao();
        tela_.confirmaHabilitado = false;
        mudou();
        apresentacao_.mensagemGrande(texto, tamanho);
        emit foco(TCampo::Produto);
    };
    double total = 0;
    for (const TCaixaPallet& c : palletAgrupado_)
        total += c.peso;
    // The pending weighing stays for the operator to weigh again.
    if (Gramas(peso) <= 0)
        return recusaPeso(tr("O Peso deve ser maior que zero!"), 20);
    if (Gramas(peso) > Gramas(total))
        return recusaPeso(tr("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!"), 16);
    // The first box in list order whose weight matches exactly in grams is used as it is.
    const auto exata = std::find_if(palletAgrupado_.begin(), palletAgrupado_.end(),
                                    [peso](const TCaixaPallet& c) { return Gramas(c.peso) == Gramas(peso); });
    // "RP" a reception's boxes; any other kind an order table's ("OP").
    const bool recepcao = tipoAgrupado_ == QLatin1String("RP");

    // Read before the session is closed, since closing it comes next.
    const bool armada = aquisicao_.NovaPesagem() || tela_.pesagemManual;
    aquisicao_.FechaSessao();
    apresentacao_.adia();
    bool gravou = false;
    bool semNovaCaixa = false;
    QString falha;
    try {
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        // The boxes as they were read, or the weighing is refused: another
        // terminal may have taken or changed one of them meanwhile.
        QVariantList ids;
        for (const TCaixaPallet& c : palletAgrupado_)
            ids << c.idLoteEntrada.toDouble();
        Query trava;
        trava.sql() = sqlleitura::TravaPalletAgrupadoPorLote;
        trava.paramByName(QStringLiteral("IDS")).setValue(ids);
        trava.open();
        // The boxes are taken only when the query returns the same number of rows and each row
        // matches a box that was read, is not cancelled or shipped, and still weighs the same in
        // grams.
        bool iguais = trava.recordCount() == static_cast<int>(palletAgrupado_.size());
        for (trava.first(); iguais && !trava.eof(); trava.next()) {
            const QVariant id = trava.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
            const auto lida = std::find_if(palletAgrupado_.begin(), palletAgrupado_.end(),
                                           [&id](const TCaixaPallet& c) { return c.idLoteEntrada.toDouble() == id.toDouble(); });
            iguais = lida != palletAgrupado_.end() && trava.fieldByName(QStringLiteral("CANCELADO")).asInteger() == 0 &&
                     trava.fieldByName(QStringLiteral("EXPEDIDO")).asInteger() == 0 &&
                     Gramas(trava.fieldByName(QStringLiteral("PESO")).asFloat()) == Gramas(lida->peso);
        }
        if (!iguais)
            recusa(tr("As caixas desta etiqueta mudaram depois da leitura! Leia a etiqueta novamente."), 20);
        if (!marcas_.v_erro && !armada)
            marcas_.v_erro = true;  // the interlock: nothing is taken from the group
        // An exact box needs no change; the reading state simply points at it.
        if (!marcas_.v_erro && exata != palletAgrupado_.end()) {
            leitura_.CodBarra = exata->numero;
            tela_.etiqueta = exata->numero;
            leitura_.id_lote_entrada = exata->idLoteEntrada.toDouble();
        } else if (!marcas_.v_erro) {
            // Boxes are taken in list order until their sum covers the weight. For example, three
            // boxes of 10 on one pallet totalling 30, weighed at 25: the third box makes 30 reach
            // the pallet total, so the pallet is dismantled ("OP" only) and 25 <= 30 ends the
            // taking, with three ids taken.
            QVariantList tomadas;
            double tomado = 0;
            double noPallet = 0;
            for (const TCaixaPallet& c : palletAgrupado_) {
                tomado += c.peso;
                // A reception's group names its reception where a pallet would be.
                if (c.idPallet.toDouble() > 0) {
                    // The counter adds up what has been taken from the current pallet. Once it
                    // reaches that pallet's total, the pallet is empty and the counter starts
                    // again at 0.
                    if (Gramas(c.pesoTotalPallet) <= Gramas(noPallet + c.peso)) {
                        noPallet = 0;
                        if (!recepcao)
                            DesmontaPallet(c.idPallet);
                    } else {
                        noPallet += c.peso;
                    }
                }
                tomadas << c.idLoteEntrada.toDouble();
                if (Gramas(peso) <= Gramas(tomado))
                    break;
            }
            // The new box's id for "OP"; for "RP" its reception item's, whose box the server makes.
            const double novo = ProximoSequencial(recepcao ? QStringLiteral("TALVO_VEN.SQ_ITEM_RECEPCAO_PRODUTO")
                                                           : QStringLiteral("TALVO_PCP.SQ_LOTE_ENTRADA"));
            Query substitui;
            // The taken boxes are replaced by one of the weighed weight under the new id.
            substitui.sql() = recepcao ? sqlleitura::SubstituiItensRecepcao : sqlleitura::SubstituiCaixas;
            substitui.bindParams({{QStringLiteral("IDS"), tomadas},
                                  {QStringLiteral("ID_NOVO"), novo},
                                  {QStringLiteral("NOVO_PESO"), peso}});
            substitui.open();
            Query nova;
            nova.sql() = sqlleitura::NovaLoteEntrada;
            nova.bindParams({{QStringLiteral("ID_NOVO"), novo},
                             {QStringLiteral("TIPO"), recepcao ? QStringLiteral("RP") : QStringLiteral("OP")}});
            nova.open();
            // With no new box found, the transaction is left without a commit and the weighing is
            // flagged for a retry.
            if (nova.isEmpty()) {
                semNovaCaixa = true;
                recusaPeso(tr("Falha na geração da nova pesagem!"), 20);
            } else {
                leitura_.CodBarra = nova.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
                tela_.etiqueta = leitura_.CodBarra;
                leitura_.id_lote_entrada = nova.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
            }
        }
        // Only a box with a lot id is validated and recorded, all within this transaction.
        if (!marcas_.v_erro && leitura_.id_lote_entrada > 0) {
            validarEtiqueta();
            if (!marcas_.v_erro)
                gravou = gravaCaixaDePallet(peso, ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA")),
                                            leitura_.CodBarra, falha);
        }
        // A recorded box still counts only if no error and no failure text followed it.
        gravou = gravou && !marcas_.v_erro && falha.isEmpty();
        if (gravou)
            transacao.commit();
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
        gravou = false;
    }
    // Here the group list and vLendoPalletAgrupadoPorLote are left as they were, and
    // terminaPesagemPallet is not called.
    if (semNovaCaixa) {
        // Rolled back; the pending weighing stays for the operator to weigh again.
        AtualizaGrids();
        LimpaDados();
        apresentacao_.libera();
        return;
    }
    // Any other outcome ends the group's weighing, so the next weight needs a new read of the
    // label.
    emCurso_.vLendoPalletAgrupadoPorLote = false;
    palletAgrupado_.clear();
    terminaPesagemPallet(gravou, falha);
}

} // namespace talvo
