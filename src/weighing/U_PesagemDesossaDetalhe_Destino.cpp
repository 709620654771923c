// The destination markets' demands on a carcass piece read at the scale.
// The sales orders an order serves name slaughter destinations; each may
// demand the order's slaughter date, a pH range or classification, a
// maturation time, an age range and freedom from the anomalies it lists,
// and may refuse carcasses of some origins or of disqualified slaughter lots.

#include "U_PesagemDesossaDetalhe.h"

#include "ContextoEntradaProducao.h"
#include "FormatSettings.h"
#include "GradeDados.h"
#include "U_Mensagem.h"

#include <QCheckBox>

namespace talvo {

namespace {

// The order's destination markets: those of the sales orders of its
// table's items, and the domestic market.
const QStringList DestinosDaOrdem = {
    QStringLiteral("SELECT OV.ID_DESTINO_ABATE"),
    QStringLiteral("  FROM TALVO_PCP.ORDEM_PRODUCAO O"),
    QStringLiteral("  JOIN TALVO_PCP.ITEM_TABELA_PCP ITP ON ITP.ID_TABELA_PCP = O.ID_TABELA_PCP"),
    QStringLiteral("  JOIN TALVO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = ITP.ID_ORDEM_VENDA"),
    QStringLiteral(" WHERE O.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"),
    QStringLiteral(" UNION"),
    QStringLiteral("SELECT DI.ID_DESTINO_ABATE FROM TALVO_PEC.DESTINO_ABATE DI"),
    QStringLiteral(" WHERE DI.MERCADO_INTERNO = 1 AND DI.TIPO_DESTINO = 'D'")};


double numero(Query& q, const QString& campo)
{
    return q.valorAtual(campo).toDouble();
}

// Text of a value in the current format settings, used only to build refusal messages.
QString texto(const QVariant& v)
{
    return FormatSettings::current().toText(v);
}

// Formats a slaughter date for refusal messages with the day/month/year mask. It is also called
// with a null date when the carcass has none.
QString dataAbate(const QVariant& v)
{
    return FormataMascara(v, QStringLiteral("dd/mm/yyyy"));
}

// The slaughter record of the carcass weighing, or of the quartering of the
// box read, with its lot, age class and origin for the side (band) read.
void abreRegistroAbate(Query& q, double idCarcacaPesagem, double idLoteEntrada, const QString& banda)
{
    // Picks one slaughter record, matched either by the carcass weighing or by the latest
    // unreversed quartering of the box. The origin is the first non-null of four sources, in this
    // order: the box's entry lot, the record's final origin for the side (PROCEDENCIA_FINAL_B when
    // BANDA is 'B', PROCEDENCIA_FINAL otherwise), the slaughter lot's destination, and the
    // destination of the reception the box came from. A missing age class gives IDADE_MINIMA and
    // IDADE_MAXIMA of 0.
    q.sql() = QStringList{
        QStringLiteral("SELECT RA.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM, RA.ID_LOTE_ABATE, RA.DATA_ABATE,"),
        QStringLiteral("       RA.CLASSIFICACAO_CHILE_A, RA.CLASSIFICACAO_CHILE_B, LA.NUMERO_LOTE, LA.SEQUENCIA,"),
        QStringLiteral("       DI.NUMERO_DIA AS DIA, NVL(I.MESES_INICIO, 0) AS IDADE_MINIMA, NVL(I.MESES_FIM, 0) AS IDADE_MAXIMA,"),
        QStringLiteral("       COALESCE(LE.PROCEDENCIA,"),
        QStringLiteral("                CASE WHEN :BANDA = 'B' THEN RA.PROCEDENCIA_FINAL_B ELSE RA.PROCEDENCIA_FINAL END,"),
        QStringLiteral("                LA.ID_DESTINO_ABATE, RP.ID_DESTINO_ABATE) AS ID_DESTINO_PROCEDENCIA"),
        QStringLiteral("  FROM TALVO_PEC.REGISTRO_ABATE RA"),
        QStringLiteral("  LEFT JOIN TALVO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE"),
        QStringLiteral("  LEFT JOIN TALVO_PEC.IDADE I ON I.ID_IDADE = RA.ID_IDADE"),
        QStringLiteral("  LEFT JOIN TALVO_PEC.DIA DI ON DI.ID_DIA = RA.ID_DIA"),
        QStringLiteral("  LEFT JOIN TALVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
        QStringLiteral("  LEFT JOIN TALVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO"),
        QStringLiteral("  LEFT JOIN TALVO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IRP.ID_RECEPCAO_PRODUTO"),
        QStringLiteral(" WHERE RA.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM"),
        QStringLiteral("    OR RA.ID_REGISTRO_ABATE = (SELECT Q.ID_REGISTRO_ABATE FROM TALVO_PCP.QUARTEIO Q"),
        QStringLiteral("                                WHERE Q.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA AND Q.DATA_ESTORNO IS NULL"),
        QStringLiteral("                                ORDER BY Q.ID_QUARTEIO DESC LIMIT 1)"),
        QStringLiteral(" LIMIT 1")};
    // Both ids and the side are bound by name, and the query accepts a match through either id.
    // :ID_LOTE_ENTRADA appears twice in the SQL under the same name.
    q.paramByName(QStringLiteral("ID_CARCACA_PESAGEM")).setValue(idCarcacaPesagem);
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    q.paramByName(QStringLiteral("BANDA")).setValue(banda);
    q.open();
}

// The pH typed for the carcass at the cold-room openings (with the room's
// maturation mark, the hours it stayed closed and the room); for a box
// received from another plant without them, the values of its traced reception.
void abreVerificaPH(Query& q, double idRegistroAbate, double idLoteEntrada)
{
    // The second branch of the UNION ALL yields rows only when the record has no cold-room opening
    // rows at all, so the two sources never mix. In that branch the maturation flag is 1 exactly
    // when a sanitary maturation is recorded, and HORAS is that value: for example, 48 gives
    // MATURACAO 1 and HORAS 48. The room there is NULL.
    q.sql() = QStringList{
        QStringLiteral("SELECT HI.RESULTADO_CLASSIFICACAO, HI.VALOR_PH, NVL(H.MATURACAO, 0) AS MATURACAO,"),
        QStringLiteral("       NVL(TALVO.HORAS(TALVO.DIFERENCA_DATA_HORA(H.DATA_FECHAMENTO_CAMARA, H.DATA_ABERTURA_CAMARA)), 0) AS HORAS,"),
        QStringLiteral("       C.NUMERO_CAMARA || ' - ' || C.DESCRICAO AS CAMARA"),
        QStringLiteral("  FROM TALVO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI"),
        QStringLiteral("  JOIN TALVO_PEC.HISTORICO_ABERTURA_CAMARA H ON H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA"),
        QStringLiteral("  LEFT JOIN TALVO_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA"),
        QStringLiteral(" WHERE HI.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
        QStringLiteral(" UNION ALL"),
        QStringLiteral("SELECT IRP.RESULTADO_CLASSIFICACAO, NVL(RIR.VALOR_PH, IRP.VALOR_PH),"),
        QStringLiteral("       CASE WHEN RIR.MATURACAO_SANITARIA IS NOT NULL THEN 1 ELSE 0 END, NVL(RIR.MATURACAO_SANITARIA, 0), NULL"),
        QStringLiteral("  FROM TALVO_PCP.LOTE_ENTRADA LE"),
        QStringLiteral("  JOIN TALVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO"),
        QStringLiteral("  JOIN TALVO_PCP.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = IRP.ID_RECEPCAO_ITEM_RASTREADO"),
        QStringLiteral(" WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TALVO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM X"),
        QStringLiteral("                    WHERE X.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)")};
    // The record id is used twice, once for the openings and once in the NOT EXISTS guard. A
    // record id of 0 leaves only the reception branch able to match.
    q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistroAbate);
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    q.open();
}

} // namespace

// Checks each demand of the order's destinations in a fixed sequence: the lot disqualification,
// the origin and Chile-classification rules, then the slaughter date, pH, maturation, anomalies
// and age range. It returns false right after the first recusa and true when all pass. It can fill
// id_registro_abate, id_carcaca_pesagem and the min/max age members as a side effect.
bool TF_PesagemDesossaDetalhe::ValidaExigenciasDestino(const QString& bandaLida)
{
    // The side read may come as a digit: "1" maps to "A", "2" maps to "B", and any other value,
    // such as "A" itself, is kept as given.
    const QString lado = bandaLida == QLatin1String("1")   ? QStringLiteral("A")
                         : bandaLida == QLatin1String("2") ? QStringLiteral("B")
                                                           : bandaLida;
    const QVariant op = contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));

    // Q_VerificaDestino is closed before the order id is bound, so that reopening it runs with the
    // new parameter. Its current row supplies every demand flag and every limit used below.
    Query& destino = Q_VerificaDestino;
    destino.close();
    destino.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
    destino.open();
    // A demand holds only when its flag in the destination row is exactly 1. Null or 0 means it is
    // not demanded.
    const auto exige = [&](const char* campo) { return numero(destino, QLatin1String(campo)) == 1; };

    // Q_LoteEntrada is reopened from CodBarra unless the entry form is feLeitor and no hanger is
    // being read. In that case the row it already holds is used.
    if (FormaEntrada() != feLeitor || lendo_gancheira)
        AbreLoteEntrada(CodBarra);
    // When no entry lot is found, the barcode itself stands as the box number.
    const QString numeroCaixa = Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty()
                                    ? Q_LoteEntrada.valorAtual(QStringLiteral("NUMERO_CAIXA")).toString()
                                    : CodBarra;

    // A box made by an order (not a reprocessing order, not a product moved
    // by unit) that never went through the quartering carries no carcass.
    if (contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
        vFormaMovimentacao != QLatin1String("S") && numero(Q_LoteEntrada, QStringLiteral("ID_ITEM_TABELA_PCP")) != 0 &&
        !numeroCaixa.startsWith(QLatin1Char('R')) && Q_LoteEntrada.valorAtual(QStringLiteral("ID_QUARTEIO")).isNull())
        return true;

    // Only these four demands need a slaughter record before the lookup. The origin rules and the
    // anomaly check use the record only if one turns up below.
    const bool exigeCarcaca = exige("DATA_ABATE") || exige("PH") || exige("TEMPO_MATURACAO") ||
                              exige("EXIGENCIA_CRONOLOGIA");
    // The lookup runs only while no record id is known. It takes the newest entry lot with this
    // box number and its newest unreversed quartering.
    if (exigeCarcaca && id_registro_abate == 0) {
        Query q;
        q.sql() = QStringList{
            QStringLiteral("SELECT Q.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM"),
            QStringLiteral("  FROM TALVO_PCP.LOTE_ENTRADA LE"),
            QStringLiteral("  JOIN TALVO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA AND Q.DATA_ESTORNO IS NULL"),
            QStringLiteral("  JOIN TALVO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE"),
            QStringLiteral(" WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA"),
            QStringLiteral(" ORDER BY LE.ID_LOTE_ENTRADA DESC, Q.ID_QUARTEIO DESC"),
            QStringLiteral(" LIMIT 1")};
        q.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
        q.open();
        if (q.isEmpty()) {
            recusa(QStringLiteral("A etiqueta lida não foi gerada pela pesagem de Quarteio!\n"
                                         "Não é possível obter dados necessários para validação de exigências do destino "
                                         "informado nos Itens da Ordem de Venda desta O.P. !\n"
                                         "Esta etiqueta não pode ser lida nesta O.P.!"), 16, true, false);
            return false;
        }
        // The ids are stored in members, so later calls skip this lookup while id_registro_abate
        // stays nonzero.
        id_registro_abate = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        id_carcaca_pesagem = q.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    }

    // The box id is the member id_lote_entrada when it is set. Otherwise it comes from
    // Q_LoteEntrada, which is 0 when that holds no row.
    const double caixa = id_lote_entrada != 0 ? id_lote_entrada : numero(Q_LoteEntrada, QStringLiteral("ID_LOTE_ENTRADA"));
    Query registro;
    abreRegistroAbate(registro, id_carcaca_pesagem, caixa, lado);
    const bool temRegistro = !registro.isEmpty();
    // Without a record row, the record id found earlier, possibly 0, still drives the pH and
    // anomaly queries.
    const double idRegistro = temRegistro ? numero(registro, QStringLiteral("ID_REGISTRO_ABATE")) : id_registro_abate;
    // A piece read without its age class (a box of a pallet) takes the record's.
    if (temRegistro && minimoMesesCronologia == 0 && maximoMesesCronologia == 0) {
        minimoMesesCronologia = numero(registro, QStringLiteral("IDADE_MINIMA"));
        maximoMesesCronologia = numero(registro, QStringLiteral("IDADE_MAXIMA"));
    }

    if (temRegistro) {
        // A non-empty result names the market for which the slaughter lot is disqualified, and
        // that name goes into the message.
        const QString desclassificado = DesclassificacaoLote(registro.valorAtual(QStringLiteral("ID_LOTE_ABATE")), op);
        if (!desclassificado.isEmpty()) {
            recusa(QStringLiteral("Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o "
                                         "Mercado de Destino ") + desclassificado + QStringLiteral("!"), 18, false, false);
            return false;
        }

        Query regras;
        // Selects, for the origin of this carcass, the rule row of each of the order's destination
        // markets, ordered by destination id. The loop therefore reports the first failing market
        // in that order.
        regras.sql() = QStringList{
            QStringLiteral("SELECT D.SIGLA, D.DESCRICAO, NVL(DP.PERMITIR, 0) AS PERMITIR,"),
            QStringLiteral("       NVL(DP.EXIGE_CLASSIFICACAO_CHILE, 0) AS EXIGE_CLASSIFICACAO_CHILE, DP.CLASSIFICACOES_PERMITIDAS,"),
            QStringLiteral("       PR.SIGLA AS SIGLA_PROCEDENCIA, PR.DESCRICAO AS DESCRICAO_PROCEDENCIA"),
            QStringLiteral("  FROM TALVO_PEC.DESTINO_ABATE_PROCEDENCIA DP"),
            QStringLiteral("  JOIN TALVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DP.ID_DESTINO_ABATE"),
            QStringLiteral("  LEFT JOIN TALVO_PEC.DESTINO_ABATE PR ON PR.ID_DESTINO_ABATE = DP.ID_DESTINO_PROCEDENCIA"),
            QStringLiteral(" WHERE DP.ID_DESTINO_PROCEDENCIA = :ID_DESTINO_PROCEDENCIA"),
            QStringLiteral("   AND DP.ID_DESTINO_ABATE IN (")};
        // The destination list is spliced in as a subquery, and it brings its own
        // :ID_ORDEM_PRODUCAO parameter, which is bound next.
        regras.sql() << DestinosDaOrdem << QStringLiteral(")") << QStringLiteral(" ORDER BY D.ID_DESTINO_ABATE");
        regras.paramByName(QStringLiteral("ID_DESTINO_PROCEDENCIA")).setValue(registro.valorAtual(QStringLiteral("ID_DESTINO_PROCEDENCIA")));
        regras.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        regras.open();
        // Missing origin rules are refused only when habilitadoUE is set. Otherwise an empty
        // result just skips the loop.
        if (regras.isEmpty() && habilitadoUE) {
            recusa(QStringLiteral("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta "
                                         "Ordem de Produção.\nAcesse o cadastro de \"Destino Abate\" e informe as procedências "
                                         "permitidas!!!"), 18, false, false);
            return false;
        }
        // Side "A" reads the A classification, and every other side reads the B one.
        const QString classificacaoChile =
            registro.valorAtual(lado == QLatin1String("A") ? QStringLiteral("CLASSIFICACAO_CHILE_A")
                                                      : QStringLiteral("CLASSIFICACAO_CHILE_B"))
                .toString();
        for (regras.first(); !regras.eof(); regras.next()) {
            const QString sigla = regras.fieldByName(QStringLiteral("SIGLA")).asString();
            const QString descricao = regras.fieldByName(QStringLiteral("DESCRICAO")).asString();
            // Under habilitadoUE, a market whose rule has PERMITIR 0 refuses carcasses of this
            // origin.
            if (habilitadoUE && regras.fieldByName(QStringLiteral("PERMITIR")).asInteger() == 0) {
                recusa(QStringLiteral("O Mercado Destino \"") + sigla + QStringLiteral("\" - ") + descricao +
                                  QStringLiteral(" da O.V. não permite carcaças habilitada para \"") +
                                  regras.fieldByName(QStringLiteral("SIGLA_PROCEDENCIA")).asString() + QStringLiteral("\" - ") +
                                  regras.fieldByName(QStringLiteral("DESCRICAO_PROCEDENCIA")).asString(), 18, false, false);
                return false;
            }
            // The allowed classifications are separated by semicolons and trimmed. For example,
            // "A; B" allows "A" and "B", so a carcass of "B" passes while "C" or an empty
            // classification is refused.
            if (regras.fieldByName(QStringLiteral("EXIGE_CLASSIFICACAO_CHILE")).asInteger() == 1) {
                QStringList permitidas;
                for (const QString& c : regras.fieldByName(QStringLiteral("CLASSIFICACOES_PERMITIDAS")).asString().split(QLatin1Char(';')))
                    permitidas << c.trimmed();
                if (classificacaoChile.isEmpty() || !permitidas.contains(classificacaoChile)) {
                    recusa(QStringLiteral("O Mercado Destino \"") + descricao +
                                      QStringLiteral("\" da O.V. não permite a Classificação Chile \"") + classificacaoChile +
                                      QStringLiteral("\""), 18, false, false);
                    return false;
                }
            }
        }
    }

    // Checked only when a destination demands it. The order must have its own slaughter date
    // before any comparison is made.
    if (exige("DATA_ABATE")) {
        if (contexto_.ordem(QStringLiteral("DATA_ABATE")).isNull()) {
            recusa(QStringLiteral("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção "
                                         "na Aba \"Lote Matéria-Prima\"."), 20, true, false);
            return false;
        }
        // The order's date is taken from the destination query, but its presence was tested in the
        // context.
        const QVariant dataOrdem = destino.valorAtual(QStringLiteral("DATA_ABATE_OP"));
        const QVariant dataCarcaca = registro.valorAtual(QStringLiteral("DATA_ABATE"));
        // Only the calendar dates are compared, so different times on the same day pass. A missing
        // record or a missing carcass date is refused.
        if (!temRegistro || dataCarcaca.isNull() || dataCarcaca.toDateTime().date() != dataOrdem.toDateTime().date()) {
            recusa(QStringLiteral("A data de abate da ordem de produção (") + dataAbate(dataOrdem) + QStringLiteral(") ") +
                              QStringLiteral("não é a mesma do abate da carcaça (") + dataAbate(dataCarcaca) + QStringLiteral("). ") +
                              QStringLiteral("\n") +
                              (exige("ORDEM_EXPORTACAO")
                                   ? QStringLiteral("E o destino informado na Ordem de Venda exige que essas datas sejam iguais!")
                                   : QStringLiteral("E o destino M.I. exige que essas datas sejam iguais!")), 20, false, false);
            return false;
        }
    }

    Query ph;
    // pH rows are loaded only when pH or maturation is demanded. Otherwise ph stays unopened, and
    // no later step reads it.
    if (exige("PH") || exige("TEMPO_MATURACAO"))
        abreVerificaPH(ph, idRegistro, caixa);
    if (exige("PH")) {
        // With no pH rows from either source, the carcass is refused. Its slaughter date and
        // sequence appear in the message to identify it.
        if (ph.isEmpty()) {
            recusa(QStringLiteral("PH não informado para esta Carcaça!\nData Abate: ") +
                              dataAbate(registro.valorAtual(QStringLiteral("DATA_ABATE"))) + QStringLiteral("\nSequência: ") +
                              texto(registro.valorAtual(QStringLiteral("SEQUENCIA"))), 22, false, false);
            return false;
        }
        const QString fimClassificacao =
            QStringLiteral("\nE o destino informado na Ordem de Venda exige que o PH seja verificado.!!");
        // Traceability model 2 or above accepts only the "EX" classification.
        const bool exigeExportavel = numero(destino, QStringLiteral("MODELO_RASTREABILIDADE")) >= 2;
        for (ph.first(); !ph.eof(); ph.next()) {
            // Under habilitadoUE, each pH row must lie inside the destination's range, and matured
            // rooms use their own limits. For example, a matured row with limits 5.5 to 5.8 and a
            // pH of 5.9 is refused; the bounds themselves pass. A row that passes then skips the
            // classification test.
            if (habilitadoUE) {
                const bool maturado = ph.fieldByName(QStringLiteral("MATURACAO")).asInteger() == 1;
                const QVariant minimo = destino.valorAtual(maturado ? QStringLiteral("MINIMO_PH_MATURADO") : QStringLiteral("MINIMO_PH"));
                const QVariant maximo = destino.valorAtual(maturado ? QStringLiteral("MAXIMO_PH_MATURADO") : QStringLiteral("MAXIMO_PH"));
                const Field& valorPh = ph.fieldByName(QStringLiteral("VALOR_PH"));
                if (valorPh.isNull() || valorPh.asFloat() < minimo.toDouble() || valorPh.asFloat() > maximo.toDouble()) {
                    recusa(QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = ") + valorPh.asString() +
                                      QStringLiteral("\nPH Mercado Destino = ") + texto(minimo) + QStringLiteral(" a ") + texto(maximo), 22, false, false);
                    return false;
                }
                continue;
            }
            // Without habilitadoUE, only the classification typed at each opening counts, never
            // the pH value.
            const QString resultado = ph.fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString();
            if (exigeExportavel && resultado != QLatin1String("EX")) {
                recusa(QStringLiteral("Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. ") +
                                  fimClassificacao, 22, false, false);
                return false;
            }
            // Below model 2, either "EX" or "NE" is accepted, and any other result, including
            // empty, is refused.
            if (!exigeExportavel && resultado != QLatin1String("EX") && resultado != QLatin1String("NE")) {
                recusa(QStringLiteral("Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não "
                                             "Exportável na Digitação de PH. ") +
                                  fimClassificacao, 22, false, false);
                return false;
            }
        }
    }

    if (exige("TEMPO_MATURACAO")) {
        // The destination's required number of maturation hours, compared with each opening below.
        const QVariant exigidas = destino.valorAtual(QStringLiteral("QTDE_TEMPO_MATURACAO"));
        // A carcass without pH data was never in a room marked matured.
        bool maturada = !ph.isEmpty();
        // Every pH row must come from a matured room. The first row that does not ends the scan
        // with maturada false.
        for (ph.first(); maturada && !ph.eof(); ph.next())
            maturada = ph.fieldByName(QStringLiteral("MATURACAO")).asInteger() == 1;
        if (!maturada) {
            recusa(QStringLiteral("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"), 22, false, false);
            return false;
        }
        // Each opening must have lasted at least the required hours. For example, with 24
        // required, a room closed for 20 hours is refused, while exactly 24 passes because the
        // test is strictly less than.
        for (ph.first(); !ph.eof(); ph.next()) {
            const Field& horas = ph.fieldByName(QStringLiteral("HORAS"));
            if (horas.asFloat() < exigidas.toDouble()) {
                recusa(QStringLiteral("A quantidade de tempo de maturação - ") + texto(exigidas) +
                                  QStringLiteral(" hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (") +
                                  ph.fieldByName(QStringLiteral("CAMARA")).asString() + QStringLiteral(") - ") + horas.asString() +
                                  QStringLiteral(" hora(s) -. \nE o destino informado na Ordem de Venda exige que seja maior ou igual.!!"), 20, false, false);
                return false;
            }
        }
    }

    // Runs when a destination demands a classified slaughter, or whenever habilitadoUE is set.
    if (exige("CLASSIFICADO_ABATE") || habilitadoUE) {
        Query anomalias;
        // Lists each reason of an order destination that is marked DESCLASSIFICA and that the
        // record has as an anomaly on both sides ('AB') or on the side read.
        anomalias.sql() = QStringList{
            QStringLiteral("SELECT D.SIGLA, DM.MOTIVO_DESCLASSIFICACAO"),
            QStringLiteral("  FROM TALVO_PEC.DESTINO_ABATE_MOTIVO DM"),
            QStringLiteral("  JOIN TALVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE"),
            QStringLiteral(" WHERE DM.DESCLASSIFICA = 1"),
            QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_PEC.HISTORICO_ANOMALIA HA"),
            QStringLiteral("                WHERE HA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
            QStringLiteral("                  AND HA.BANDA IN ('AB', :BANDA)"),
            QStringLiteral("                  AND HA.MOTIVO_DESCLASSIFICACAO = DM.MOTIVO_DESCLASSIFICACAO)"),
            QStringLiteral("   AND DM.ID_DESTINO_ABATE IN (")};
        anomalias.sql() << DestinosDaOrdem << QStringLiteral(")")
                        << QStringLiteral(" ORDER BY D.ID_DESTINO_ABATE, DM.MOTIVO_DESCLASSIFICACAO");
        anomalias.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistro);
        anomalias.paramByName(QStringLiteral("BANDA")).setValue(lado);
        anomalias.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        anomalias.open();
        // The rows are ordered by destination, so the rows of the first market come together. For
        // example, (X, r1), (X, r2), (Y, r3) refuses for X with "r1 , r2".
        if (!anomalias.isEmpty()) {
            // The first market that disqualifies the carcass, with all its reasons.
            const QString mercado = anomalias.fieldByName(QStringLiteral("SIGLA")).asString();
            QStringList motivos;
            for (; !anomalias.eof() && anomalias.fieldByName(QStringLiteral("SIGLA")).asString() == mercado; anomalias.next())
                motivos << anomalias.fieldByName(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).asString();
            recusa(QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino ") + mercado +
                              QStringLiteral("\nMotivo(s) :") + motivos.join(QStringLiteral(" , ")), 18, false, false);
            return false;
        }
    }

    if (exige("EXIGENCIA_CRONOLOGIA")) {
        // The destination's age range in months, compared with the carcass's range that was set at
        // the reading or taken from the record above.
        const QVariant minimo = destino.valorAtual(QStringLiteral("MES_MININO_CRONOLOGIA"));
        const QVariant maximo = destino.valorAtual(QStringLiteral("MES_MAXIMO_CRONOLOGIA"));
        // The destination's range must contain the carcass's range. For example, a destination of
        // 0 to 30 refuses a carcass of 24 to 36 because 30 is below 36. A carcass whose range
        // stayed 0 to 0 passes only when the destination's minimum is 0 or less.
        if (minimo.toDouble() > minimoMesesCronologia || maximo.toDouble() < maximoMesesCronologia) {
            const auto meses = [](double m) { return FormatSettings::current().formatNumber(m); };
            recusa(QStringLiteral("Esta carcaça possui uma cronologia(") + meses(minimoMesesCronologia) +
                              QStringLiteral(" - ") + meses(maximoMesesCronologia) +
                              QStringLiteral(") não válida para o Destino da Ordem de Venda \nque prevê Cronologia de \"") +
                              texto(minimo) + QStringLiteral(" à ") + texto(maximo) +
                              QStringLiteral("\". \nO destino informado na Ordem de Venda exige que a Cronologia seja válida!!"), 20, false, false);
            return false;
        }
    }
    // Every demanded check passed, or none was demanded.
    return true;
}

} // namespace talvo
