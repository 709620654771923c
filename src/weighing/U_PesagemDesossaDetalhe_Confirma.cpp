// The confirmation of a weighing: its checks in order, the recording of its
// pieces in one transaction, and what is reset afterwards.

#include "U_PesagemDesossaDetalhe.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "NumEdit.h"
#include "RegrasPesagem.h"
#include "RotinasBanco.h"
#include "U_ControleParadaProducao.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_MensagensPesagemDesossa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace talvo {

namespace {

// The look-up combo back on its data set's current row.
void voltaAoAtual(QComboBox* combo, Query& dados, const QString& chave)
{
    // Does nothing when the data set is closed or empty; otherwise it selects the item whose data
    // equals the current row's key, or index -1 when no item has it.
    if (dados.active() && !dados.isEmpty())
        combo->setCurrentIndex(combo->findData(dados.fieldByName(chave).asString()));
}

Connection& conexao()
{
    // grava begins, commits and rolls back its transaction on this connection.
    return connectionByAlias(QString::fromLatin1(Connection::SharedAlias));
}

QVariant nuloSeZero(double valor)
{
    // Maps 0 to a null parameter, so an unset id is stored as NULL: id_lote_entrada 0 gives NULL,
    // 512 gives 512.
    return valor != 0 ? QVariant(valor) : QVariant();
}

QVariant dadoCombo(const QComboBox* combo)
{
    // With no selection (index -1) the parameter binds null instead of another item's data.
    return combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
}

// The statements of one weighed piece, run in this order inside the
// confirmation's transaction.
// A composite-product box of another producer read: it leaves the stock
// whole, its contents being weighed as the pieces.
const char* const BaixaComposto[] = {
    "UPDATE TALVO_PCP.LOTE_ENTRADA SET CANCELADO = 1 WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA_COMPOSTO",
};
// Books the composite box's movement in the stock account; it runs right after BaixaComposto, for
// the same box id.
const char* const ContaCorrenteComposto[] = {
    "SELECT TALVO_PCP.PKG_LOTE_ENTRADA_INCLUIR_CONTA_CORRENTE(localtimestamp(0), :ESPECIE_MOVIMENTO_COMPOSTO,",
    "       :ID_LOTE_ENTRADA_COMPOSTO, :PESO_COMPOSTO, :SEQUENCIAL_PRODUTO_COMPOSTO, :TIPO_MOVIMENTO_COMPOSTO,",
    "       :NUMERO_CAIXA_COMPOSTO, 0, 0, 0, TALVO.PKG_TALVO_GET_EMPRESA(), :ID_PARAMETRO_LOTE, :QUANTIDADE_COMPOSTO,",
    "       :ID_LINHA_PRODUCAO_COMPOSTO, :CODIGO_ALMOXARIFADO_COMPOSTO, 0, 0, 'S', NULL)",
};
// The address prefers ID_ENDERECO_ALMOXARIFADO_ABATE, which preparaQuarteio sets to null, so the
// value set from the production line is the one stored.
const char* const GravaQuarteio[] = {
    "INSERT INTO TALVO_PCP.QUARTEIO (ID_QUARTEIO, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, SEQUENCIAL_PRODUTO,",
    "       ID_CARCACA_PESAGEM, DATA_MOVIMENTACAO, PESO, TARA, USUARIO_CRIACAO, ID_LINHA_PRODUCAO, FORMA_PESAGEM,",
    "       TIPO_PECA, ID_REGISTRO_ABATE, BANDA, ORIGEM, NOME_TERMINAL, ID_TABELA_PCP)",
    "VALUES (:ID_QUARTEIO, :CODIGO_ALMOXARIFADO, COALESCE(:ID_ENDERECO_ALMOXARIFADO_ABATE, :ID_ENDERECO_ALMOXARIFADO),",
    "        :SEQUENCIAL_PRODUTO, :ID_CARCACA_PESAGEM, localtimestamp(0), :PESO, :TARA, TRIM(session_user),",
    "        :ID_LINHA_PRODUCAO, :FORMA_PESAGEM, :TIPO_PECA, :ID_REGISTRO_ABATE, :BANDA, 'D', :NOME_TERMINAL,",
    "        :ID_TABELA_PCP_TENDAL)",
};
// The new box takes its own id, ID_LOTE_ENTRADA_QUARTEIO, which is separate from the piece's
// ID_LOTE_ENTRADA.
const char* const GravaCaixaQuarteio[] = {
    "INSERT INTO TALVO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, PESO,",
    "       TIPO_MOVIMENTO, ESPECIE_MOVIMENTO, DATA_VALIDADE, QUANTIDADE, TIPO_EMBALAGEM, TARA_TOTAL, REIMPRESSAO,",
    "       PRODUCAO, REPROCESSAMENTO, TARA_EMBALAGEM, TARA_CAIXA, DATA_IMPRESSA, CODIGO_SIF, CODIGO_ALMOXARIFADO,",
    "       ID_ENDERECO_ALMOXARIFADO, QUARTEIO, DESOSSA, ORIGEM, DATA_ETIQUETA, NOME_TERMINAL, ID_TABELA_PCP, LIBERADO)",
    "VALUES (:ID_LOTE_ENTRADA_QUARTEIO, :NUMERO_CAIXA, TRUNC(localtimestamp(0)), :SEQUENCIAL_PRODUTO, :PESO,",
    "        :TIPO_MOVIMENTO, :ESPECIE_MOVIMENTO, TRUNC(:DATA_VALIDADE), :QUANTIDADE, :TIPO_EMBALAGEM, :TARA_TOTAL, 0,",
    "        1, 0, :TARA_EMBALAGEM, :TARA_CAIXA, TRUNC(localtimestamp(0)), :CODIGO_SIF, :CODIGO_ALMOXARIFADO,",
    "        COALESCE(:ID_ENDERECO_ALMOXARIFADO_ABATE, :ID_ENDERECO_ALMOXARIFADO), 1, 1, 'QA', localtimestamp(0),",
    "        :NOME_TERMINAL, :ID_TABELA_PCP_TENDAL, 0)",
};
// Needs both rows inserted just before it, because it links the new quartering to its new box.
const char* const LigaQuarteio[] = {
    "UPDATE TALVO_PCP.QUARTEIO SET ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA_QUARTEIO WHERE ID_QUARTEIO = :ID_QUARTEIO",
};
const char* const GeraQuarteio[] = {
    "SELECT TALVO_PCP.PKG_QUARTEIO_GERAR_QUARTEIO_AUTOMATICO(:ID_REGISTRO_ABATE, :BANDA, :ID_QUARTEIO, :SEQUENCIAL_PRODUTO)",
};
// The tares fall back to 0 and the entry form to 'B' in SQL when the piece's value is null.
const char* const GravaPesagem[] = {
    "INSERT INTO TALVO_PEC.PESAGEM_DESOSSA (NUMERO, PESO, ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_QUALIDADE_CARCACA,",
    "       ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, USUARIO, SEQUENCIAL_PRODUTO, ID_PARAMETRO_LOTE, DATA_MOVIMENTO,",
    "       ID_LOCAL_PRODUCAO, FORMA_ENTRADA, ID_LOTE_ENTRADA, ID_ENDERECO_ALMOXARIFADO, ID_REGISTRO_ABATE,",
    "       ETIQUETA_RASTREABILIDADE, BANDA, TARA_GANCHEIRA, TARA_CARRETILHA, TARA_GANCHEIRA_PRODUTO,",
    "       TARA_CARRETILHA_PRODUTO, NOME_TERMINAL, ID_RECIPIENTE_INDUSTRIAL, PESO_RECIPIENTE, QTDE_VARA,",
    "       TARA_TOTAL_VARA, TARA_BALANCIM)",
    "VALUES (:NUMERO, :PESO, :ID_PESAGEM_DESOSSA, :ID_ORDEM_PRODUCAO, :ID_QUALIDADE_CARCACA, :ID_TIPIFICACAO_GADO,",
    "        :ID_ESPECIE_GADO, :USUARIO, :SEQUENCIAL_PRODUTO, :ID_PARAMETRO_LOTE, :DATA_MOVIMENTO, :ID_LOCAL_PRODUCAO,",
    "        COALESCE(:FORMA_ENTRADA, 'B'), :ID_LOTE_ENTRADA, :ID_ENDERECO_ALMOXARIFADO, :ID_REGISTRO_ABATE,",
    "        :ETIQUETA_RASTREABILIDADE, :BANDA, COALESCE(:TARA_GANCHEIRA, 0), COALESCE(:TARA_CARRETILHA, 0),",
    "        COALESCE(:TARA_GANCHEIRA_PRODUTO, 0), COALESCE(:TARA_CARRETILHA_PRODUTO, 0), :NOME_TERMINAL,",
    "        :ID_RECIPIENTE_INDUSTRIAL, :PESO_RECIPIENTE, :QTDE_VARA, :TARA_TOTAL_VARA, :TARA_BALANCIM)",
};

// Runs last for each piece, after its weighing row exists under ID_PESAGEM_DESOSSA.
const char* const RegistroCapote[] = {
    "SELECT TALVO_PEC.PKG_PESAGEM_DESOSSA_INSERIR_REGISTRO_CAPOTE(:ID_PESAGEM_DESOSSA)",
};

// Runs the statement with every parameter bound to the piece's value of
// that name (null when the piece has none).
template <size_t N>
void executa(const char* const (&linhas)[N], const QHash<QString, QVariant>& valores)
{
    Query q;
    // The array's lines are appended in order and form one statement.
    for (const char* linha : linhas)
        q.sql() << QString::fromUtf8(linha);
    for (const QString& nome : q.paramNames())
        q.paramByName(nome).setValue(valores.value(nome.toUpper()));
    q.execSql();
}

} // namespace

// ------------------------------------------------------------------ refusals

void TF_PesagemDesossaDetalhe::marcaRecusa(bool som, bool gancheira)
{
    // Every refusal sets v_erro, which depoisDaConfirmacao reads to rearm. erroUSB is set only for
    // a manual-label read in a reader form with reader type "L". erroEtqGancheira is set only for
    // hanger refusals while a hanger label is being read.
    if (som)
        TocarSom(1);
    v_erro = true;
    const int forma = FormaEntrada();
    if (CheckBox2->isChecked() && (forma == feLeitor || forma == feLeitorBalanca) &&
        parametroPeriferico_.TipoLeitor == QLatin1String("L"))
        erroUSB = true;
    if (gancheira && lendo_gancheira)
        erroEtqGancheira = true;
}

void TF_PesagemDesossaDetalhe::recusa(const QString& texto, int tamanho, bool som, bool gancheira)
{
    marcaRecusa(som, gancheira);
    MostraMensagem(texto, tamanho);
}

void TF_PesagemDesossaDetalhe::recusaFormulario(const QString& texto, int tamanho)
{
    // Same flags as recusa, using marcaRecusa's default arguments, but shown in the standard
    // message window.
    marcaRecusa();
    MostraMensagemPadrao(texto, tamanho, false);
}

// ------------------------------------------------------------------ checks

bool TF_PesagemDesossaDetalhe::VerificaProdutoRecepcao(const QString& codigoProduto, const QVariant& idOrdemProducao,
                                                       const QVariant& idTabelaPcp)
{
    // An order with no reception linked accepts any product. Otherwise the product must appear in
    // one of its receptions, either through its material or through its own sequence.
    Query recepcoes;
    recepcoes.sql() << QStringLiteral("SELECT DISTINCT ID_RECEPCAO_PRODUTO FROM TALVO_PCP.ORDEM_PRODUCAO")
                    << QStringLiteral(" WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO AND ID_TABELA_PCP = :ID_TABELA_PCP")
                    << QStringLiteral("   AND ID_RECEPCAO_PRODUTO IS NOT NULL ORDER BY ID_RECEPCAO_PRODUTO");
    recepcoes.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    recepcoes.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(idTabelaPcp);
    recepcoes.open();
    if (recepcoes.isEmpty())
        return true;
    // Key 3 is the slot of the IN-list table this check fills. The query below reads the same key
    // as a literal, so both must change together.
    constexpr int Recepcoes = 3;
    LimpaClausulaIn(Recepcoes);
    QStringList ids;
    // Each reception id goes into the IN-list rows and into ids. ids serves only the refusal text:
    // receptions 12 and 15 show "[12,15]".
    for (recepcoes.first(); !recepcoes.eof(); recepcoes.next()) {
        InsereClausulaIn(Recepcoes, recepcoes.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asFloat());
        ids << recepcoes.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asString();
    }
    Query item;
    item.sql() << QStringLiteral("SELECT 1 FROM TALVO_VEN.PRODUTO P")
               << QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO")
               << QStringLiteral("   AND (EXISTS (SELECT 1 FROM TALVO_VEN.ITEM_RECEPCAO_MATERIAL M")
               << QStringLiteral("                 WHERE M.ID_RECEPCAO_PRODUTO IN (SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = 3)")
               << QStringLiteral("                   AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL)")
               << QStringLiteral("        OR EXISTS (SELECT 1 FROM TALVO_VEN.ITEM_RECEPCAO_PRODUTO I")
               << QStringLiteral("                    WHERE I.ID_RECEPCAO_PRODUTO IN (SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = 3)")
               << QStringLiteral("                      AND I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO))");
    item.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigoProduto);
    item.open();
    if (!item.isEmpty())
        return true;
    recusa(QStringLiteral("Produto não permitido!\nO lote de matéria prima ") +
               contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString() +
               QStringLiteral(" da Ordem de Produção ") + idTabelaPcp.toString() +
               QStringLiteral(" está relacionado à recepção [") + ids.join(QLatin1Char(',')) +
               QStringLiteral("] e este produto não foi recepcionado!"),
           18);
    return false;
}

bool TF_PesagemDesossaDetalhe::ConfereDataAbateEtiqueta()
{
    const QVariant dataEntrada = contexto_.ordem(QStringLiteral("DATA_ABATE"));
    // With no date on the order or no box read there is nothing to compare, so the check passes.
    if (dataEntrada.isNull() || !Q_LoteEntrada.active() || Q_LoteEntrada.isEmpty())
        return true;
    const QVariant dataCaixa = Q_LoteEntrada.fieldByName(QStringLiteral("DATA_ABATE")).value();
    // A refusal needs a box date, a box without a slaughter-linked quartering, a destination that
    // requires the date, and different calendar days. Times are ignored: 03/05 08:00 against 03/05
    // 23:00 passes.
    if (dataCaixa.isNull() || !CaixaSemQuarteio(Q_LoteEntrada.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString()) ||
        !ExigeDataAbate() || dataCaixa.toDateTime().date() == dataEntrada.toDateTime().date())
        return true;
    marcaRecusa();
    RejeitaLeitura(QStringLiteral("Data de Abate lido(") + FormataMascara(dataCaixa, QStringLiteral("dd/mm/yyyy")) +
                       QStringLiteral(") diferente da Matéria-Prima Informada na OP!"),
                   15);
    return false;
}

bool TF_PesagemDesossaDetalhe::CaixaSemQuarteio(const QString& numeroCaixa)
{
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PCP.QUARTEIO Q")
            << QStringLiteral("  JOIN TALVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA")
            << QStringLiteral(" WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA AND Q.ID_REGISTRO_ABATE IS NOT NULL");
    q.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
    q.open();
    // True when no quartering with a slaughter record points at a box of that number.
    return q.isEmpty();
}

bool TF_PesagemDesossaDetalhe::ExigeDataAbate()
{
    // When the market-destination parameter is anything but 1, the date is required.
    if (Q_Parametros.fieldByName(QStringLiteral("DATA_ABATE_MERCADO_DESTINO")).asInteger() != 1)
        return true;
    abreDestino();
    // An export order uses its own destination's DATA_ABATE flag. Otherwise the first domestic
    // destination of type 'D' decides, and when there is none the date is required.
    if (Q_VerificaDestino.fieldByName(QStringLiteral("ORDEM_EXPORTACAO")).asInteger() != 0)
        return Q_VerificaDestino.fieldByName(QStringLiteral("DATA_ABATE")).asInteger() == 1;
    Query q;
    q.sql() << QStringLiteral("SELECT NVL(DATA_ABATE, 0) AS DATA_ABATE FROM TALVO_PEC.DESTINO_ABATE")
            << QStringLiteral(" WHERE MERCADO_INTERNO = 1 AND TIPO_DESTINO = 'D' ORDER BY ID_DESTINO_ABATE LIMIT 1");
    q.open();
    return q.isEmpty() || q.fieldByName(QStringLiteral("DATA_ABATE")).asInteger() == 1;
}

void TF_PesagemDesossaDetalhe::RejeitaLeitura(const QString& texto, int tamanho)
{
    MostraMensagem(texto, tamanho);
    // The label field is re-enabled and emptied for a new read, focus moves there only when it is
    // shown, and the last barcode is forgotten.
    Edit6->setEnabled(true);
    Edit6->clear();
    if (Edit6->isVisibleTo(this))
        Edit6->setFocus();
    CodBarra.clear();
}

bool TF_PesagemDesossaDetalhe::loteValido()
{
    // A lot typed but not found leaves no lot parameter, which no lot matches.
    AbreLote();
    // AbreLote refreshes both values tested here from the typed lot.
    return id_parametro_lote != 0 && !Q_Lote.isEmpty();
}

// ------------------------------------------------------------------ confirmation

void TF_PesagemDesossaDetalhe::B_ConfirmaClick(bool porPacote)
{
    // A confirmation while the stop panel is shown counts as operator activity. The event is
    // posted, so it is handled after this click returns.
    if (pnlParar->isVisibleTo(this))
        QCoreApplication::postEvent(this, new QEvent(EventoAtividadeOperador()));
    const bool protocolo = parametroPeriferico_.protocoloBalancaPrix == 1;
    // With the scale protocol on, a key or a click does not confirm by itself. It arms
    // acquisition, closes the session and sends the read command, and the answering frame calls
    // this again with porPacote true.
    if (protocolo && !porPacote) {
        // The scale answers the read command with a frame, which confirms.
        if (SpeedButton10->text() != QLatin1String("F1-&Abrir")) {
            aquisicao_.Arma();
            aquisicao_.FechaSessao();
            dispositivos_.EnviaComandoLeitura(static_cast<char>(parametroPeriferico_.ComandoLeituraPrix));
        } else {
            recusa(QStringLiteral("É Necessário abrir a pesagem! "), 27);
            depoisDaConfirmacao();
        }
        return;
    }
    if (protocolo) {
        lblAguardando->hide();
        lblAguardando->repaint();
    }
    // v_erro starts clear, so depoisDaConfirmacao rearms only after a refusal in this run.
    v_erro = false;
    // Recording runs only when every check passes; depoisDaConfirmacao runs either way.
    if (confirmaVerificacoes())
        grava();
    depoisDaConfirmacao();
}

bool TF_PesagemDesossaDetalhe::confirmaVerificacoes()
{
    // The checks run in a fixed order and the first failure ends them. Most failures show a
    // message through recusa, but some only set state and return. Besides checking, this method
    // sets pecas_, pesoPeca_ and idPesagem_, which grava and gravaPecas use afterwards.
    const int forma = FormaEntrada();
    const QString produto = Edit3->text().trimmed();
    const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));

    if (!VerificaProdutoRecepcao(produto, contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")), tabela)) {
        // On this refusal, and when confirm is disabled, the current barcode is recorded as the
        // last confirmed one.
        vUltimoCodigoBarraConfirmado = CodBarra;
        return false;
    }
    // PermiteGravar is set true here; the weight-limit dialog below can clear it.
    PermiteGravar = true;
    if (!ProdutoPertenceFamilia(produto)) {
        v_erro = true;
        return false;
    }
    // A concluded order (situation 'C') refuses further weighing. A null table id skips this
    // lookup.
    if (!tabela.isNull() && BuscaValor(QStringLiteral("TALVO_PCP.TABELA_PCP"), QStringLiteral("SITUACAO"),
                                       QStringLiteral("ID_TABELA_PCP"), QString(), tabela)
                                    .toString() == QLatin1String("C")) {
        recusa(QStringLiteral("Operação não Permitida! Ordem de Produção já conclúida! "), 27);
        return false;
    }
    // A label must be read first only when the label panel is shown and either the label field is
    // usable or the reader is not USB.
    if ((Edit6->isEnabled() && Edit6->isVisibleTo(this)) || !leitor_usb) {
        if (Edit6->text().trimmed().isEmpty() && pnlEtiqueta->isVisibleTo(this)) {
            recusa(QStringLiteral("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "), 27);
            return false;
        }
    }
    // A tendal pallet read stops here, after the common checks, without recording.
    if (vLendoPalletTendal) {
        // The tendal pallet's own weighing takes the weight from here.
        return false;
    }
    // Reader-and-scale needs a traceability label unless the box holds a composite product, a
    // lot-grouped pallet is being read, or the cold-loss parameter is on.
    if (forma == feLeitorBalanca && !LeuEtiquetaRastreabilidade && flagProdutoComposto != 1 &&
        !vLendoPalletAgrupadoPorLote && Q_Parametros.fieldByName(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 0) {
        recusa(QStringLiteral("É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!"), 27);
        return false;
    }
    if (flagProdutoComposto == 1 && forma != feLeitorBalanca) {
        recusa(QStringLiteral("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com "
                              "produto composto!"),
               27);
        return false;
    }
    if (produto.isEmpty()) {
        recusa(QStringLiteral("É necessário informar o produto!"), 27);
        return false;
    }
    if (!B_Confirma->isEnabled()) {
        vUltimoCodigoBarraConfirmado = CodBarra;
        return false;
    }
    // A negative form means no entry form is chosen.
    if (forma < 0) {
        recusaFormulario(QStringLiteral("Informe a \"Forma de Entrada\" para continuar !"), 20);
        return false;
    }
    // Destination and slaughter-date rules apply only when a label was the input.
    if (forma == feLeitor || forma == feLeitorBalanca) {
        if (!ValidaExigenciasDestino(banda) || !ConfereDataAbateEtiqueta())
            return false;
    }
    Mensagem.clear();
    // Manual, reader-only, or the manual-weighing box take the typed weight instead of the
    // scale's.
    if (forma == feManual || forma == feLeitor || ChkPesagemManual->isChecked())
        aquisicao_.DefinePesoDigitado(Edit2->value());

    // QuantidadePecas gets the hanger state and count, and the manual quantity is flagged as
    // usable only in manual form with its panel shown.
    pecas_ = QuantidadePecas(cbGancheira->isChecked(), SpinGancheira->value(),
                             forma == feManual && pnlQtdManual->isVisibleTo(this), nEdtQtdManual->value());

    const QString origem = contexto_.ordem(QStringLiteral("ORIGEM")).toString();
    const QVariant qtdeRestante = Q_Total.fieldByName(QStringLiteral("QTDE_RESTANTE_PRODUTO")).value();
    const QVariant restantes = Q_Total.fieldByName(QStringLiteral("RESTANTES")).value();
    // Outside origin 'I', the product's remaining quantity must cover the pieces: 2 left and 3
    // pieces is exhausted. With origin 'I', the order's remaining count must be above 0. A null
    // total never counts as exhausted.
    const bool esgotada = (origem != QLatin1String("I") && !qtdeRestante.isNull() && qtdeRestante.toDouble() < pecas_) ||
                          (origem == QLatin1String("I") && !restantes.isNull() && restantes.toDouble() <= 0);
    // Exhaustion refuses only when the order requires raw material or the stock-control version is
    // 2.
    if (esgotada && (exigeMateriaPrimaOP == 1 || versaoControleEstoque == 2)) {
        recusa(QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! "), 27);
        if (lendo_gancheira) {
            Edit6->setEnabled(true);
            Edit6->clear();
            Edit6->setFocus();
        }
        aquisicao_.FechaSessao();
        erroUSB = true;
        return false;
    }
    if (vLendoPalletAgrupadoPorLote) {
        // The lot-grouped pallet's own weighing takes the weight from here.
        return false;
    }

    // Only the first part of DividePecas' split becomes pesoPeca_, the value checked against the
    // limits below.
    pesoPeca_ = DividePecas(aquisicao_.PesoGravar(), pecas_).front();

    // Yield mode, except for origin 'T', needs a typed lot that exists. Each failure calls
    // SpeedButton10Click, puts focus on the lot and refuses.
    if (utiliza_rendimento == 1 && origem != QLatin1String("T")) {
        if (Edit4->text().trimmed().isEmpty()) {
            SpeedButton10Click();
            Edit4->setFocus();
            recusaFormulario(QStringLiteral("É necessário informar o Lote!!!"), 20);
            return false;
        }
        if (!loteValido()) {
            SpeedButton10Click();
            Edit4->setFocus();
            recusaFormulario(QStringLiteral("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. "
                                            "Checar Cadastro de Lote!!!"),
                             12);
            return false;
        }
        // For forms other than reader-only, the box of the current barcode is reloaded before
        // recording.
        if (forma != feLeitor && !CodBarra.isEmpty())
            AbreLoteEntrada(CodBarra);
    }

    Query produtoBruto;
    produtoBruto.sql() << QStringLiteral("SELECT NVL(PESO_BRUTO, 0) AS PESO_BRUTO FROM TALVO_VEN.PRODUTO")
                       << QStringLiteral(" WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produtoBruto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    produtoBruto.open();
    // The limits come from the product's gross weight (0 when the product is not found) and the
    // minimum and maximum parameters.
    const TLimitesPeso limites =
        LimitesPeso(produtoBruto.isEmpty() ? 0 : produtoBruto.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(),
                    Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat(),
                    Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MAXIMO")).asFloat());
    // The id is drawn before the limit check so that the invalid-weight log text can carry it.
    idPesagem_ = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA"));
    // Only scale-fed single pieces are limit-checked; manual and reader-only forms, and weighings
    // of several pieces, skip it.
    if (forma != feManual && forma != feLeitor && pecas_ <= 1 && (limites.abaixo(pesoPeca_) || limites.acima(pesoPeca_))) {
        SpeedButton10Click();
        const bool abaixo = limites.abaixo(pesoPeca_);
        const QString texto = QStringLiteral("Peso Inválido !!! ") + FormataMascara(pesoPeca_, QStringLiteral("##,##0.00")) +
                              (abaixo ? QStringLiteral(" abaixo do peso mínimo ") : QStringLiteral(" acima do peso máximo ")) +
                              FormataMascara(abaixo ? limites.minimo : limites.maximo, QStringLiteral("##,##0.00"));
        // The log text is cut to 250 characters.
        Mensagem = (QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: ") + QString::number(idPesagem_, 'f', 0) +
                    QStringLiteral(" NÚMERO: ") + QString::number(numero_carcaca) + QStringLiteral(" PESO: ") +
                    FormataMascara(pesoPeca_, QStringLiteral("0.000")) + QLatin1Char(' '))
                       .left(250);
        marcaRecusa();
        TF_MensagensPesagemDesossa mensagem(this);
        mensagem.Label1->setText(texto);
        DefineTamanhoFonte(mensagem.Label1, 16);
        mensagem.IdPesagemDesossa = cxGrid1->valor(QStringLiteral("ID_PESAGEM_DESOSSA"));
        mensagem.IdOrdemProducao = cmbOrdemProducao->currentData();
        mensagem.Mensagem = Mensagem;
        Interacao::atual().exibe(mensagem);
        // Cancelling the dialog forbids recording; otherwise the out-of-range weight can still be
        // recorded.
        PermiteGravar = !mensagem.Cancelou;
    }

    // Nothing is recorded without a new scale weight (unless manual weighing is ticked), when
    // recording is forbidden, or for a piece weight of 0 or less. The screen is then reset as not
    // recorded.
    if ((!aquisicao_.NovaPesagem() && !ChkPesagemManual->isChecked()) || !PermiteGravar || pesoPeca_ <= 0) {
        AtualizaNumeroCarcaca();
        reinicia(false);
        return false;
    }
    return true;
}

void TF_PesagemDesossaDetalhe::grava()
{
    // These steps run before the database work starts, so they hold whether recording succeeds or
    // fails.
    aquisicao_.Confirmado();
    restringeConfirma();
    B_Confirma->repaint();

    Connection& banco = conexao();
    // A transaction is opened here only when none is running and no hanger or pallet reading is in
    // progress; otherwise the writes join the running transaction and committing is left to its
    // owner.
    const bool propria = !banco.inTransaction() && !lendo_gancheira && !vLendoPallet;
    if (propria)
        banco.startTransaction();
    try {
        gravaPecas();
        if (propria)
            banco.commit();
    } catch (const Recusada&) {
        // Refused on the way, with its own message: nothing of it stays.
        if (propria && banco.inTransaction())
            banco.rollback();
        AtualizaNumeroCarcaca();
        return;
    } catch (const std::exception& e) {
        if (propria && banco.inTransaction())
            banco.rollback();
        AtualizaNumeroCarcaca();
        Interacao::atual().mensagem(QStringLiteral(".:: Erro ::."),
                                    QString::fromUtf8(e.what()) +
                                        QStringLiteral("\nProblemas ao confirmar processo. Processo cancelado!"),
                                    Interacao::Icone::Erro);
    }
    // Reached after success and after a generic error, but not after Recusada, which returns
    // earlier.
    reinicia(true);
}

void TF_PesagemDesossaDetalhe::gravaPecas()
{
    const int forma = FormaEntrada();
    const QString produto = Edit3->text().trimmed();
    const QVariant op = cmbOrdemProducao->currentData();

    // One order is recorded by one terminal at a time: its row stays locked
    // until this transaction ends, and the numbers are counted under the lock.
    Query trava;
    trava.sql() << QStringLiteral("SELECT ID_ORDEM_PRODUCAO FROM TALVO_PCP.ORDEM_PRODUCAO")
                << QStringLiteral(" WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO FOR UPDATE");
    trava.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
    trava.open();

    Query dadosProduto;
    dadosProduto.sql()
        << QStringLiteral("SELECT P.SEQUENCIAL_PRODUTO, P.FORMA_MOVIMENTACAO, P.CODIGO_MATERIAL, P.DESCRICAO,")
        << QStringLiteral("       NVL(P.DIAS_VALIDADE, 0) AS DIAS_VALIDADE,")
        << QStringLiteral("       NVL(P.EMBALAGEM_COLETIVA, 0) AS EMBALAGEM_COLETIVA, NVL(P.EMBALAGEM_INDIVIDUAL, 0) AS EMBALAGEM_INDIVIDUAL,")
        << QStringLiteral("       NVL(E.PESO, 0) AS PESO_EMBALAGEM")
        << QStringLiteral("  FROM TALVO_VEN.PRODUTO P LEFT JOIN TALVO_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM")
        << QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    dadosProduto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    dadosProduto.open();
    // An unknown product throws before any write.
    if (dadosProduto.isEmpty())
        throw DatabaseError(QStringLiteral("Produto %1 não encontrado!").arg(produto));
    const QVariant sequencial = dadosProduto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    const QString movimentacao = dadosProduto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString();

    // Automatic quartering needs config flag "X", a movement form other than "S", and the database
    // rule for the product. The lambda's query runs only when the first two hold, by &&
    // short-circuit.
    const bool automatico = LeConfig(QStringLiteral("GERAR_ESTOQUE_ABATE")).toString() == QLatin1String("X") &&
                            movimentacao != QLatin1String("S") && [&] {
                                Query q;
                                q.sql() << QStringLiteral("SELECT TALVO_PCP.PKG_REGRA_QUARTEIO_AUTOMATICO_PRODUTO_QUARTEIO_AUTOMATICO(:S) AS R");
                                q.paramByName(QStringLiteral("S")).setValue(sequencial);
                                q.open();
                                return q.fieldByName(QStringLiteral("R")).asInteger() == 1;
                            }();

    const bool rendimento = utiliza_rendimento == 1;
    const QDateTime servidor = DataServidor();
    // In yield mode the movement date follows the day-start hour parameter; otherwise it is the
    // server's date.
    const QDate dataMovimento =
        rendimento ? DataMovimento(servidor, Q_Parametros.fieldByName(QStringLiteral("HORA_INICIO_DIA")).asString())
                   : servidor.date();

    const std::vector<double> partes = DividePecas(aquisicao_.PesoGravar(), pecas_);
    // One pass per part of the split weight. Each pass records one piece under its own weighing
    // id, and the first pass reuses the id drawn in confirmaVerificacoes.
    for (size_t i = 0; i < partes.size(); ++i) {
        AtualizaNumeroCarcaca();
        if (i > 0)
            idPesagem_ = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA"));

        // The box this piece comes from: a quartering of the carcass read, or the box read.
        Query quarteio;
        quarteio.sql() << QStringLiteral("SELECT LE.ID_LOTE_ENTRADA FROM TALVO_PCP.QUARTEIO Q")
                       << QStringLiteral("  JOIN TALVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA")
                       << QStringLiteral(" WHERE Q.DATA_ESTORNO IS NULL AND NVL(LE.EXPEDIDO, 0) = 0 AND NVL(LE.CANCELADO, 0) = 0")
                       << QStringLiteral("   AND ((Q.TIPO_PECA IS NOT NULL AND Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE")
                       << QStringLiteral("         AND Q.TIPO_PECA = :TIPO_PECA AND Q.BANDA = :BANDA)")
                       << QStringLiteral("        OR (Q.TIPO_PECA IS NULL AND LE.NUMERO_CAIXA = :NUMERO_CAIXA))")
                       << QStringLiteral(" ORDER BY LE.ID_LOTE_ENTRADA DESC LIMIT 1");
        quarteio.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(id_registro_abate);
        quarteio.paramByName(QStringLiteral("TIPO_PECA")).setValue(tipo_peca);
        quarteio.paramByName(QStringLiteral("BANDA")).setValue(bandaNumerica());
        quarteio.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(CodBarra);
        quarteio.open();
        // id_lote_entrada is filled only while it is 0: from the quartering found, else from the
        // box read. Later passes keep that value until reinicia sets it back to 0.
        if (id_lote_entrada == 0) {
            if (!quarteio.isEmpty())
                id_lote_entrada = quarteio.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
            else if (Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty())
                id_lote_entrada = Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        }

        QHash<QString, QVariant> v;
        // A new quartering is inserted only when quartering is automatic and no existing
        // quartering or box matched.
        const bool insereQuarteio = automatico && quarteio.isEmpty();
        v[QStringLiteral("INSERE_QUARTEIO")] = insereQuarteio ? 1 : 0;
        v[QStringLiteral("ID_TABELA_PCP_TENDAL")] = nuloSeZero(id_tabela_pcp_tendal);
        v[QStringLiteral("NUMERO")] = numero_carcaca;
        v[QStringLiteral("ID_PESAGEM_DESOSSA")] = idPesagem_;
        v[QStringLiteral("ID_ORDEM_PRODUCAO")] = op;
        v[QStringLiteral("SEQUENCIAL_PRODUTO")] = sequencial;
        v[QStringLiteral("USUARIO")] = usuarioBanco;
        v[QStringLiteral("FORMA_ENTRADA")] = CodigoFormaEntrada(forma);
        // A negative tare throws Recusada to grava. Pieces written in earlier passes are undone
        // only when grava opened the transaction.
        if (NumEdit1->value() < 0 || edtTaraGancheira->value() < 0) {
            const bool gancheira = edtTaraGancheira->value() < 0;
            recusaFormulario(gancheira ? QStringLiteral("Valor da tara gancheira não pode ser menor que zero!")
                                       : QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"),
                             20);
            (gancheira ? edtTaraGancheira : NumEdit1)->setFocus();
            throw Recusada();
        }
        v[QStringLiteral("TARA_CARRETILHA")] = NumEdit1->value();
        v[QStringLiteral("TARA_BALANCIM")] = edtTaraBalancim->value();
        // The hanger tare is stored only for a single piece; for several pieces it binds null and
        // the SQL stores 0.
        v[QStringLiteral("TARA_GANCHEIRA")] = pecas_ <= 1 ? QVariant(edtTaraGancheira->value()) : QVariant();
        v[QStringLiteral("TARA_CARRETILHA_PRODUTO")] = tara_carretilha_produto;
        v[QStringLiteral("TARA_GANCHEIRA_PRODUTO")] = tara_gancheira_produto;
        const bool leitura = forma == feLeitor || forma == feLeitorBalanca;
        // The slaughter record is kept only for the two label forms.
        v[QStringLiteral("ID_REGISTRO_ABATE")] = leitura ? nuloSeZero(id_registro_abate) : QVariant();
        v[QStringLiteral("PESO")] = partes[i];
        const int bandaPeca = bandaNumerica();
        // Only halves 1 and 2 are stored; any other band value binds null.
        v[QStringLiteral("BANDA")] = bandaPeca == 1 || bandaPeca == 2 ? QVariant(bandaPeca) : QVariant();
        // Species, typification and quality are set only when their panel is shown; otherwise
        // their keys are absent and bind null.
        if (pnlEspecie->isVisibleTo(this)) {
            v[QStringLiteral("ID_ESPECIE_GADO")] = dadoCombo(DBLookupComboBox1);
            v[QStringLiteral("ID_TIPIFICACAO_GADO")] = dadoCombo(DBLookupComboBox2);
            v[QStringLiteral("ID_QUALIDADE_CARCACA")] = dadoCombo(DBLookupComboBox3);
        }
        if (leitura)
            v[QStringLiteral("ETIQUETA_RASTREABILIDADE")] = Edit6->text().trimmed();
        const QVariant endereco = dadoCombo(DBLookupComboBox4);
        // Scale and manual forms take the chosen address. Label forms prefer the address the label
        // set and fall back to the combo. The scale form then clears the stored address.
        if (forma == feBalanca || forma == feManual)
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = endereco;
        else
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = id_endereco_almoxarifado != 0 ? QVariant(id_endereco_almoxarifado) : endereco;
        if (forma == feBalanca)
            id_endereco_almoxarifado = 0;
        v[QStringLiteral("ID_LOTE_ENTRADA")] = nuloSeZero(id_lote_entrada);
        v[QStringLiteral("ID_LOCAL_PRODUCAO")] =
            contexto_.usandoLocalProducao() ? QVariant(contexto_.localProducao()) : QVariant();

        if (rendimento) {
            verificaFamiliaRendimento(forma, dadosProduto);
            v[QStringLiteral("ID_PARAMETRO_LOTE")] = nuloSeZero(id_parametro_lote);
        }
        // The date comes from the rule above and the time from the server clock.
        v[QStringLiteral("DATA_MOVIMENTO")] = QDateTime(dataMovimento, servidor.time());
        v[QStringLiteral("NOME_TERMINAL")] = nomeTerminal;

        // Throws Recusada when this carcass half and piece already left in a shipped box.
        verificaCaixaExpedida(leitura);

        const bool recipiente = pnlRecipiente->isVisibleTo(this) && cmbRecipiente->currentIndex() >= 0;
        v[QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")] = recipiente ? cmbRecipiente->currentData() : QVariant();
        // The container's own weight is its total tare minus the rods' tare: 12.0 total with 4.0
        // of rods stores 8.0.
        v[QStringLiteral("PESO_RECIPIENTE")] = recipiente ? QVariant(vTaraTotalRecipiente - vTaraTotalVara) : QVariant();
        v[QStringLiteral("QTDE_VARA")] = edtVaras->value();
        v[QStringLiteral("TARA_TOTAL_VARA")] = vTaraTotalVara;
        // An inserted quartering replaces the address with the production line's, and
        // preparaQuarteio adds the box and quartering values.
        if (insereQuarteio) {
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = contexto_.linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
            preparaQuarteio(v, dadosProduto, partes[i]);
        }

        // A composite box that was read is cancelled and booked to the stock account before the
        // piece it contains is recorded.
        if (flagProdutoComposto == 1 && Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty()) {
            const auto caixa = [&](const char* campo) { return Q_LoteEntrada.fieldByName(QLatin1String(campo)).value(); };
            v[QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO")] = caixa("ID_LOTE_ENTRADA");
            v[QStringLiteral("ESPECIE_MOVIMENTO_COMPOSTO")] = caixa("ESPECIE_MOVIMENTO");
            v[QStringLiteral("PESO_COMPOSTO")] = caixa("PESO");
            v[QStringLiteral("SEQUENCIAL_PRODUTO_COMPOSTO")] = caixa("SEQUENCIAL_PRODUTO");
            v[QStringLiteral("TIPO_MOVIMENTO_COMPOSTO")] = caixa("TIPO_MOVIMENTO");
            v[QStringLiteral("NUMERO_CAIXA_COMPOSTO")] = caixa("NUMERO_CAIXA");
            v[QStringLiteral("QUANTIDADE_COMPOSTO")] = caixa("QUANTIDADE_CAIXA");
            v[QStringLiteral("ID_LINHA_PRODUCAO_COMPOSTO")] = contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO"));
            v[QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSTO")] = caixa("CODIGO_ALMOXARIFADO");
            executa(BaixaComposto, v);
            executa(ContaCorrenteComposto, v);
        }
        // Order matters here: the quartering, its box, the link between them, then the package
        // call.
        if (insereQuarteio) {
            executa(GravaQuarteio, v);
            executa(GravaCaixaQuarteio, v);
            executa(LigaQuarteio, v);
            executa(GeraQuarteio, v);
        }
        executa(GravaPesagem, v);
        // The box the piece came from, if any, is cancelled after its weighing row exists;
        // consomeCaixa skips a null id.
        consomeCaixa(v[QStringLiteral("ID_LOTE_ENTRADA")]);

        executa(RegistroCapote, v);
    }
    // The carcass number is refreshed once more after the last piece.
    AtualizaNumeroCarcaca();

    // The confirmation sign shows until Timer1 fires, and the message panel is hidden.
    Label28->show();
    Timer1->start();
    pnlMensagem->hide();
    abreDestino();
    // Label printing runs after all rows are written, before grava commits.
    if (Q_VerificaDestino.fieldByName(QStringLiteral("IMPRIME_ETIQUETA")).asInteger() == 1)
        GeraEtiquetaDestinoAbate();
    if (contexto_.linha(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA")).toInt() == 1)
        GeraEtiquetaLinhaProducao();
}

int TF_PesagemDesossaDetalhe::bandaNumerica() const
{
    // 'A' or '1' gives 1 and 'B' or '2' gives 2, ignoring case and surrounding spaces; anything
    // else, empty included, gives 0.
    const QString b = banda.trimmed().toUpper();
    if (b == QLatin1String("A") || b == QLatin1String("1"))
        return 1;
    if (b == QLatin1String("B") || b == QLatin1String("2"))
        return 2;
    return 0;
}

void TF_PesagemDesossaDetalhe::preparaQuarteio(QHash<QString, QVariant>& v, Query& produto, double peso)
{
    const QVariant empresa = contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
    const double numero = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_NUMERO_CAIXA"));
    QString formato = Q_ParametroNumeroEtiqueta.valorAtual(QStringLiteral("FORMATO_NUMERO_CAIXA")).toString();
    if (formato.trimmed().isEmpty())
        formato = QStringLiteral("00000000");
    QString caixa = FormataMascara(numero, formato);
    if (Q_ParametroNumeroEtiqueta.valorAtual(QStringLiteral("IMPRIME_EMPRESA")).toInt() == 1)
        caixa += FormataMascara(contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO")), QStringLiteral("000"));
    // Packaging tare is the collective packaging plus the individual one for each piece: 0.5 + 0.1
    // × 3 pieces = 0.8.
    const double embalagem = produto.fieldByName(QStringLiteral("EMBALAGEM_COLETIVA")).asFloat() +
                             produto.fieldByName(QStringLiteral("EMBALAGEM_INDIVIDUAL")).asFloat() * pecas_;
    Query bruto;
    bruto.sql() << QStringLiteral("SELECT TALVO_VEN.PESO_BRUTO_PRODUTO(:SEQUENCIAL_PRODUTO, 1) AS TARA_TOTAL");
    bruto.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(v.value(QStringLiteral("SEQUENCIAL_PRODUTO")));
    bruto.open();
    const double taraTotal = bruto.fieldByName(QStringLiteral("TARA_TOTAL")).asFloat();
    // A negative total tare from the database refuses the whole confirmation.
    if (taraTotal < 0) {
        recusaFormulario(QStringLiteral("Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do "
                                        "produto as embalagens cadastradas, embalagem individual e coletiva!"),
                         20);
        throw Recusada();
    }
    v[QStringLiteral("NUMERO_CAIXA")] = caixa;
    v[QStringLiteral("ID_QUARTEIO")] = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_QUARTEIO"));
    v[QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO")] = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_LOTE_ENTRADA"));
    v[QStringLiteral("CODIGO_ALMOXARIFADO")] = contexto_.linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
    v[QStringLiteral("ID_CARCACA_PESAGEM")] = nuloSeZero(id_carcaca_pesagem);
    // Null here makes the inserts' COALESCE fall back to ID_ENDERECO_ALMOXARIFADO.
    v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO_ABATE")] = QVariant();
    // The absolute value is stored, so a tare held with a minus sign is recorded as positive.
    v[QStringLiteral("TARA")] = std::fabs(taraExibida());
    v[QStringLiteral("FORMA_PESAGEM")] = QStringLiteral("Q");
    v[QStringLiteral("TIPO_PECA")] = tipo_peca;
    v[QStringLiteral("ID_LINHA_PRODUCAO")] = contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO"));
    v[QStringLiteral("TIPO_MOVIMENTO")] = Q_Parametros.fieldByName(QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA")).value();
    v[QStringLiteral("ESPECIE_MOVIMENTO")] = Q_Parametros.fieldByName(QStringLiteral("ESPECIE_RELACIONADA")).value();
    // Validity is the production date plus the product's days, at midnight.
    v[QStringLiteral("DATA_VALIDADE")] =
        QDateTime(contexto_.dataProducao().addDays(produto.fieldByName(QStringLiteral("DIAS_VALIDADE")).asInteger()), QTime(0, 0));
    v[QStringLiteral("QUANTIDADE")] = 1;
    v[QStringLiteral("TIPO_EMBALAGEM")] = 1;
    v[QStringLiteral("TARA_EMBALAGEM")] = embalagem;
    v[QStringLiteral("TARA_TOTAL")] = taraTotal;
    v[QStringLiteral("TARA_CAIXA")] = produto.fieldByName(QStringLiteral("PESO_EMBALAGEM")).asFloat();
    v[QStringLiteral("CODIGO_SIF")] = BuscaValor(QStringLiteral("TALVO_FIS.EMPRESA"), QStringLiteral("SIF"),
                                                 QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    v[QStringLiteral("PESO")] = peso;
}

void TF_PesagemDesossaDetalhe::verificaFamiliaRendimento(int forma, Query& produto)
{
    const QString codigo = Edit3->text().trimmed();
    // For a reader-and-scale label that names a piece type, the product's material must belong to
    // the family whose traceability reference is that type; type 9 is checked as 2.
    if (forma == feLeitorBalanca && tipo_peca != 0) {
        Query q;
        q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PCP.FAMILIA F")
                << QStringLiteral("  JOIN TALVO_PCP.FAMILIA_MATERIA_PRIMA FM ON FM.ID_FAMILIA = F.ID_FAMILIA")
                << QStringLiteral(" WHERE F.REFERENCIA_RASTREABILIDADE = :TIPO_PECA AND FM.CODIGO_MATERIAL = :CODIGO_MATERIAL");
        q.paramByName(QStringLiteral("TIPO_PECA")).setValue(tipo_peca == 9 ? 2 : tipo_peca);
        q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(produto.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
        q.open();
        if (q.isEmpty()) {
            const int peca = tipo_peca == 9 ? 2 : tipo_peca;
            const QString fim = peca == 1   ? QStringLiteral(" não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!")
                                : peca == 2 ? QStringLiteral(" não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!")
                                            : QStringLiteral(" não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!");
            recusaFormulario(QStringLiteral("O produto ") + codigo + QStringLiteral(" - ") +
                                 produto.fieldByName(QStringLiteral("DESCRICAO")).asString() + fim,
                             14);
            throw Recusada();
        }
        return;
    }
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    const bool semItemOp = Q_LoteEntrada.valorAtual(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull();
    // Otherwise there is no check when the order has no family, its operation is 'R', the product
    // moves as 'S', or the box read is tied to an order item.
    if (familia.isNull() || contexto_.ordem(QStringLiteral("OPERACAO")).toString() == QLatin1String("R") ||
        produto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString() == QLatin1String("S") || !semItemOp)
        return;
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PCP.FAMILIA_MATERIA_PRIMA")
            << QStringLiteral(" WHERE ID_FAMILIA = :ID_FAMILIA AND CODIGO_MATERIAL = :CODIGO_MATERIAL");
    q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(produto.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    q.open();
    if (!q.isEmpty())
        return;
    SpeedButton10Click();
    Edit4->setFocus();
    recusaFormulario(QStringLiteral("Produto não permitido porque não pertence à Família ") +
                         contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() + QLatin1Char('!'),
                     12);
    throw Recusada();
}

void TF_PesagemDesossaDetalhe::verificaCaixaExpedida(bool leitura)
{
    // Nothing to check without a slaughter record.
    if (id_registro_abate == 0)
        return;
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PCP.QUARTEIO Q")
            << QStringLiteral("  JOIN TALVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA")
            << QStringLiteral("  JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO")
            << QStringLiteral(" WHERE Q.DATA_ESTORNO IS NULL AND Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE")
            << QStringLiteral("   AND NVL(Q.BANDA, 0) = :BANDA AND NVL(Q.TIPO_PECA, 0) = :TIPO_PECA")
            << QStringLiteral("   AND NVL(LE.EXPEDIDO, 0) = 1 AND NVL(LE.CANCELADO, 0) = 0 AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA")
            << QStringLiteral("   AND (:ID_LOTE_ENTRADA = 0 OR LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)");
    q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(id_registro_abate);
    q.paramByName(QStringLiteral("BANDA")).setValue(bandaNumerica());
    q.paramByName(QStringLiteral("TIPO_PECA")).setValue(tipo_peca);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    // When a box was read through a label form, only that box counts; 0 matches any box of this
    // half and piece.
    const bool caixaLida = leitura && Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty();
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA"))
        .setValue(caixaLida ? Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat() : 0.0);
    q.open();
    if (q.isEmpty())
        return;
    recusaFormulario(QStringLiteral("Esta etiqueta ja foi expedida no sistema!!"), 20);
    // With the manual-label option on, the label field is reopened for another read.
    if (CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        Edit6->clear();
        Edit6->setFocus();
    }
    throw Recusada();
}

void TF_PesagemDesossaDetalhe::consomeCaixa(const QVariant& idLoteEntrada)
{
    if (idLoteEntrada.isNull())
        return;
    // Replication mode and the package flag are reset whatever happens.
    const auto executa = [](const QString& sql) {
        Query q;
        q.sql() << sql;
        q.execSql();
    };
    const auto desliga = [&] {
        executa(QStringLiteral("SELECT TALVO.PKG_RPL_DISABLE_REPLICATION_MODE()"));
        executa(QStringLiteral("SELECT TALVO_PCP.PKG_LOTE_ENTRADA_SET_SETANDO_EXPEDIDO_CANCELADO(0)"));
    };
    // The two enabling calls come before the try, so a failure in them leaves nothing here to
    // switch off.
    executa(QStringLiteral("SELECT TALVO.PKG_RPL_ENABLE_REPLICATION_MODE()"));
    executa(QStringLiteral("SELECT TALVO_PCP.PKG_LOTE_ENTRADA_SET_SETANDO_EXPEDIDO_CANCELADO(1)"));
    try {
        Query q;
        // The source box is cancelled with today's date and the session user.
        q.sql() << QStringLiteral("UPDATE TALVO_PCP.LOTE_ENTRADA SET DATA_CANCELAMENTO = TRUNC(localtimestamp(0)),")
                << QStringLiteral("       USUARIO_CANCELAMENTO = TRIM(session_user), CANCELADO = 1")
                << QStringLiteral(" WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA");
        q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
        q.execSql();
    } catch (...) {
        desliga();
        throw;
    }
    desliga();
}

// ------------------------------------------------------------------ after a confirmation

void TF_PesagemDesossaDetalhe::reinicia(bool gravou)
{
    const int forma = FormaEntrada();
    const bool protocolo = parametroPeriferico_.protocoloBalancaPrix == 1;
    // Only after a recording: the label and barcode are cleared, totals and grids are refreshed,
    // and with the scale protocol, confirm and the waiting sign return three seconds later.
    if (gravou) {
        if (ChkPesagemManual->isChecked() && leitor_usb) {
            Edit6->setEnabled(true);
            Edit6->setFocus();
        }
        Edit6->clear();
        CodBarra.clear();
        LimpaDados();
        TestaNumeracaoPecas();
        if (protocolo)
            QTimer::singleShot(3000, this, [this] {
                B_Confirma->setEnabled(true);
                lblAguardando->show();
            });
    }
    TocarSom(0);
    aquisicao_.DescartaPeso();
    // Manual and reader-only forms rearm at once with focus on the weight. Reader-and-scale closes
    // the weighing through F1 and leaves F1 disabled.
    if (forma == feManual || forma == feLeitor) {
        Edit2->setFocus();
        B_Confirma->setEnabled(true);
        aquisicao_.Arma();
    } else if (forma == feLeitorBalanca) {
        SpeedButton10->setText(QStringLiteral("F1-E&ncerrar"));
        SpeedButton10->setEnabled(true);
        SpeedButton10Click();
        SpeedButton10->setEnabled(false);
    }
    if (CheckBox2->isChecked() && (forma == feLeitor || forma == feLeitorBalanca) &&
        parametroPeriferico_.TipoLeitor == QLatin1String("L"))
        leitor_usb = true;
    LeuEtiquetaRastreabilidade = false;
    vUltimoCodigoBarraConfirmado = CodBarra;
    // Resetting id_lote_entrada lets the next confirmation look up its own box.
    id_lote_entrada = 0;
}

void TF_PesagemDesossaDetalhe::depoisDaConfirmacao()
{
    // Acts only when this run was refused and v_erro was set.
    if (!v_erro)
        return;
    const int forma = FormaEntrada();
    // With the scale protocol, confirm and the scale session come back three seconds later.
    if (parametroPeriferico_.protocoloBalancaPrix == 1)
        QTimer::singleShot(3000, this, [this] {
            B_Confirma->setEnabled(true);
            aquisicao_.AbreSessao();
            lblAguardando->show();
        });
    if ((forma == feLeitor || forma == feLeitorBalanca) && parametroPeriferico_.TipoLeitor == QLatin1String("L")) {
        erroUSB = true;
        Edit6->setEnabled(true);
        Edit6->setFocus();
    }
}

QString TF_PesagemDesossaDetalhe::DesclassificacaoLote(const QVariant& idLoteAbate, const QVariant& idOrdemProducao)
{
    Query q;
    q.sql() << QStringLiteral("SELECT TALVO_PEC.DESCLASSIFICA_DESTINO_ABATE(:ID_LOTE_ABATE, :ID_ORDEM_PRODUCAO) AS TEXTO FROM DUAL");
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(idLoteAbate);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    q.open();
    return q.fieldByName(QStringLiteral("TEXTO")).asString();
}

void TF_PesagemDesossaDetalhe::LimpaDados()
{
    Label8->setText(QStringLiteral("0.0"));
    Label22->setText(QStringLiteral("0.0"));
    const int forma = FormaEntrada();
    // For label forms, outside operation 'R' and movement form 'S', the scale session is closed
    // and recording is forbidden.
    if ((forma == feLeitor || forma == feLeitorBalanca) &&
        contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
        vFormaMovimentacao != QLatin1String("S")) {
        aquisicao_.Confirmado();
        PermiteGravar = false;
        aquisicao_.FechaSessao();
    }
    abreGradePesagens();
    edtNumero->setText(QString::number(numero_carcaca));
    // Stock-control version 1 keeps the typed weight and the manual quantity.
    if (versaoControleEstoque != 1) {
        Edit2->setValue(0);
        nEdtQtdManual->setValue(1);
    }
    // The three look-ups return to their data sets' current rows.
    voltaAoAtual(DBLookupComboBox1, Q_Especie, QStringLiteral("ID_ESPECIE_GADO"));
    voltaAoAtual(DBLookupComboBox2, Q_SiglaTipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"));
    voltaAoAtual(DBLookupComboBox3, Q_QualidadeCarcaca, QStringLiteral("ID_QUALIDADE_CARCACA"));
}

void TF_PesagemDesossaDetalhe::TestaNumeracaoPecas()
{
    AtualizaGrids();
    const QVariant op = cmbOrdemProducao->currentData();
    const QVariant restantes = Q_Total.fieldByName(QStringLiteral("RESTANTES")).value();
    // The order is marked in production once per screen, at its first weighing with something left to make.
    if (!restantes.isNull() && restantes.toDouble() != 0 && !opsAtualizadas_.contains(op.toString())) {
        Query q;
        q.sql() << QStringLiteral("UPDATE TALVO_PCP.ORDEM_PRODUCAO SET SITUACAO = 'P'")
                << QStringLiteral(" WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO");
        q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        q.execSql();
        opsAtualizadas_.insert(op.toString());
    }
    // The three look-ups are enabled again after every recording.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);
}

} // namespace talvo

