/*
 * Records a raw-material return and undoes one, each inside a scoped transaction on the given
 * connection alias. Grava locks the box read, checks the weight against what was already returned,
 * takes sequence numbers, writes the new box and then the return row, and commits. Estorna sets
 * the company, locks the return, checks its state and deletes the return and its box. Failures
 * leave as exceptions, and TextoFalha turns them into text for the operator.
 */
#include "GravacaoRetorno.h"

#include "FormatSettings.h"
#include "GradeDados.h"
#include "Query.h"
#include "RegrasRetorno.h"
#include "RotinasBanco.h"
#include "SqlRetorno.h"
#include "Transacao.h"
#include "U_GeraEtiquetaProducao.h"

namespace talvo {

std::optional<QString> TGravacaoRetorno::ExcedePeso(const QVariant& idLoteEntradaLido, double pesoDesossa,
                                                   double liquido, const QString& alias)
{
    Query q(alias);
    q.sql() = sqlretorno::PesoRetornado;
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntradaLido);
    q.open();
    // This is the weight already returned from this box. The message shows it plus the new net:
    // 12.5 already returned and 3.0 now gives 15.5, printed with three decimals against the
    // label's weight.
    const double retornado = q.fieldByName(QStringLiteral("PESO_RETORNADO")).asFloat();
    if (RetornoCabe(pesoDesossa, retornado, liquido))
        return std::nullopt;
    return tr("Atenção! O Peso da Etiqueta Lida: ") + FormataMascara(pesoDesossa, QStringLiteral("#0.000")) +
           tr(" é Menor que o Peso de Retorno: ") + FormataMascara(retornado + liquido, QStringLiteral("#0.000")) +
           QStringLiteral(" ! ");
}

TRetornoGravado TGravacaoRetorno::Grava(const TEntradaRetorno& e, const QString& alias)
{
    Connection& conexao = connectionByAlias(alias);
    TransacaoEscopo transacao(conexao);
    // Two terminals returning from one box: the second waits here and sees the first's return.
    Query q(alias);
    q.sql() = sqlretorno::TravaCaixaLida;
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(e.idLoteEntradaLido);
    q.open();
    q.close();
    // The weight check runs after the lock and inside the same transaction; a refusal leaves
    // before any row is written or committed.
    if (const auto excede = ExcedePeso(e.idLoteEntradaLido, e.pesoDesossa, e.liquido, alias))
        throw RecusaRetorno(*excede);

    TRetornoGravado r;
    r.idLoteEntrada = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_LOTE_ENTRADA"), alias);
    try {
        // A lost connection passes through unchanged; any other failure generating the box number
        // becomes a refusal, before any row is written.
        r.numeroCaixa = GeraNumeroCaixa(e.idLinhaProducao, e.codigoFabrica, FormatSettings::current(), alias);
    } catch (const ConexaoPerdida&) {
        throw;
    } catch (const std::exception&) {
        throw RecusaRetorno(tr("Não foi possível gerar o número da caixa! O retorno não foi gravado."));
    }
    // The box row is written before the return row, which refers to it through
    // ID_LOTE_ENTRADA_RETORNO.
    q.sql() = sqlretorno::GravaCaixa;
    q.bindParams({{QStringLiteral("ID_LOTE_ENTRADA"), r.idLoteEntrada},
                  {QStringLiteral("NUMERO_CAIXA"), r.numeroCaixa},
                  {QStringLiteral("DATA_PRODUCAO"), e.dataProducao},
                  {QStringLiteral("DATA_VALIDADE"), e.dataValidade},
                  {QStringLiteral("SEQUENCIAL_PRODUTO"), e.sequencialProduto},
                  {QStringLiteral("PESO"), e.liquido},
                  {QStringLiteral("TIPO_MOVIMENTO"), e.tipoMovimento},
                  {QStringLiteral("ESPECIE_MOVIMENTO"), e.especieMovimento},
                  {QStringLiteral("QUANTIDADE"), e.pecas},
                  {QStringLiteral("TIPO_EMBALAGEM"), e.tipoEmbalagem},
                  {QStringLiteral("TARA_TOTAL"), e.tara},
                  {QStringLiteral("DATA_IMPRESSA"), e.dataImpressa},
                  {QStringLiteral("CODIGO_SIF"), e.codigoSif},
                  {QStringLiteral("CODIGO_ALMOXARIFADO"), e.codigoAlmoxarifado},
                  {QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), e.idEnderecoAlmoxarifado},
                  {QStringLiteral("ORIGEM"), e.origem},
                  {QStringLiteral("NOME_TERMINAL"), e.nomeTerminal},
                  {QStringLiteral("ID_TABELA_PCP"), e.idTabelaPcp},
                  {QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO"), e.idItemRecepcaoProduto}});
    q.execSql();

    r.idRetorno = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_ENTRADA_DESOSSA_RETORNO"), alias);
    q.sql() = sqlretorno::GravaRetorno;
    q.bindParams({{QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO"), r.idRetorno},
                  {QStringLiteral("ID_ORDEM_PRODUCAO"), e.idOrdemProducao},
                  {QStringLiteral("ID_LOTE_ENTRADA_LIDO"), e.idLoteEntradaLido},
                  {QStringLiteral("PESO_RETORNO"), e.liquido},
                  {QStringLiteral("QTDE_PECAS_RETORNO"), e.pecas},
                  {QStringLiteral("ID_LOTE_ENTRADA_RETORNO"), r.idLoteEntrada},
                  {QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO"), e.idItemRecepcaoProduto}});
    q.execSql();
    try {
        transacao.commit();
    } catch (const ConexaoPerdida& perda) {
        throw RetornoEmDuvida(QString::fromUtf8(perda.what()));
    }
    return r;
}

QString TGravacaoRetorno::TextoFalha(const std::exception& falha)
{
    // Checked in this order, the first match wins; any other exception shows its own what() text.
    if (const auto* recusa = dynamic_cast<const RecusaRetorno*>(&falha))
        return recusa->texto();
    if (dynamic_cast<const RetornoEmDuvida*>(&falha))
        return tr("A conexão com o banco de dados caiu durante a gravação do retorno: confira na lista se ele foi "
                  "gravado antes de retornar de novo.");
    if (dynamic_cast<const ConexaoPerdida*>(&falha))
        return tr("O retorno NÃO foi gravado: sem conexão com o banco de dados. Retorne novamente quando a conexão "
                  "voltar.");
    return QString::fromUtf8(falha.what());
}

TResultadoEstorno TGravacaoRetorno::Estorna(const QVariant& idRetorno, const QVariant& codigoEmpresa,
                                           const QString& alias)
{
    Connection& conexao = connectionByAlias(alias);
    TransacaoEscopo transacao(conexao);
    Query q(alias);
    // The company query runs first, in the same transaction, before the return is locked and read.
    q.sql() = sqlretorno::DefineEmpresa;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    q.open();
    q.close();
    q.sql() = sqlretorno::TravaRetorno;
    q.paramByName(QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO")).setValue(idRetorno);
    q.open();
    // A missing, expedited or cancelled return each ends here, without deleting and without
    // commit.
    if (q.isEmpty())
        return TResultadoEstorno::NaoEncontrado;
    if (q.fieldByName(QStringLiteral("EXPEDIDO")).asInteger() == 1)
        return TResultadoEstorno::Expedido;
    if (q.fieldByName(QStringLiteral("CANCELADO")).asInteger() == 1)
        return TResultadoEstorno::Cancelado;
    // The box id is read before the query is reused for the deletes.
    const QVariant caixa = q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA_RETORNO")).value();
    q.close();
    // The conditions travel with the deletes: each must remove exactly its one row.
    q.sql() = sqlretorno::ExcluiRetorno;
    q.paramByName(QStringLiteral("ID_ENTRADA_DESOSSA_RETORNO")).setValue(idRetorno);
    q.open();
    // Both deletes must report exactly one row each; otherwise the result is NaoEncontrado and no
    // commit is made.
    const bool retorno = q.recordCount() == 1;
    q.close();
    q.sql() = sqlretorno::ExcluiCaixa;
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(caixa);
    q.open();
    if (!retorno || q.recordCount() != 1)
        return TResultadoEstorno::NaoEncontrado;
    q.close();
    transacao.commit();
    return TResultadoEstorno::Estornado;
}

} // namespace talvo
