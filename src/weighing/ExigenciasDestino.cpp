// The destination markets' demands on a carcass piece read at the scale.

#include "ExigenciasDestino.h"

#include "CodigoLido.h"
#include "FormatSettings.h"
#include "GradeDados.h"
#include "Query.h"
#include "SqlPesagem.h"

#include <QCoreApplication>

namespace talvo {

namespace {

// The operator's texts of the destination checks, for the translations.
struct Textos {
    // Gives Textos a tr() under the ExigenciasDestino context, so every refusal below is
    // translatable.
    Q_DECLARE_TR_FUNCTIONS(ExigenciasDestino)
};

// Reads a column of the query's current row as a number; a null value gives 0.
double numero(Query& q, const QString& campo)
{
    return q.valorAtual(campo).toDouble();
}

// Formats a value with the current format settings, for the numbers shown in refusals.
QString texto(const QVariant& v)
{
    return FormatSettings::current().toText(v);
}

QString dataAbate(const QVariant& v)
{
    return FormataMascara(v, QStringLiteral("dd/mm/yyyy"));
}

// Lists the pH rows of one slaughter record in one lot entry; the caller walks them with first()
// and next().
void abreVerificaPH(Query& q, double idRegistroAbate, double idLoteEntrada)
{
    q.sql() = sqlpesagem::VerificaPH;
    q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistroAbate);
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    q.open();
}

// The markets of the order for which the slaughter lot is disqualified; empty when none.
QString desclassificacaoLote(const QVariant& idLoteAbate, const QVariant& idOrdemProducao)
{
    // Only the first row's TEXTO is read.
    Query q;
    q.sql() = sqlpesagem::DesclassificacaoLote;
    q.paramByName(QStringLiteral("ID_LOTE_ABATE")).setValue(idLoteAbate);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    q.open();
    return q.fieldByName(QStringLiteral("TEXTO")).asString();
}

} // namespace

// Closing first lets the same query be rebound and reopened for another order.
void AbreVerificaDestino(Query& destino, const QVariant& idOrdemProducao)
{
    destino.close();
    destino.sql() = sqlpesagem::VerificaDestino;
    destino.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    destino.open();
}

void AbreRegistroAbate(Query& registro, double idCarcacaPesagem, double idLoteEntrada, const QString& banda)
{
    registro.close();
    registro.sql() = sqlpesagem::RegistroAbate;
    registro.paramByName(QStringLiteral("ID_CARCACA_PESAGEM")).setValue(idCarcacaPesagem);
    registro.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    // Any side other than 2 or B is asked for as A, an empty side included.
    registro.paramByName(QStringLiteral("BANDA")).setValue(BandaNumerica(banda) == 2 ? QStringLiteral("B") : QStringLiteral("A"));
    registro.open();
}

void AbreLoteEntrada(Query& loteEntrada, const QString& numeroCaixa, const QVariant& codigoEmpresa)
{
    loteEntrada.close();
    loteEntrada.sql() = sqlpesagem::LoteEntrada;
    loteEntrada.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
    loteEntrada.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    loteEntrada.open();
}

void AbreRegistroQuarteio(Query& quarteio, double idRegistroAbate, int tipoPeca, int banda, const QString& numeroCaixa)
{
    quarteio.close();
    quarteio.sql() = sqlpesagem::CaixaDaPeca;
    // All four parameters are bound in one call.
    quarteio.bindParams({{QStringLiteral("ID_REGISTRO_ABATE"), idRegistroAbate},
                         {QStringLiteral("TIPO_PECA"), tipoPeca},
                         {QStringLiteral("BANDA"), banda},
                         {QStringLiteral("NUMERO_CAIXA"), numeroCaixa}});
    quarteio.open();
}

// Checks, in order, the lot's disqualification, the allowed origins, the Chile classification, the
// slaughter date, pH, maturation, anomalies and age range, stopping at the first refusal. The
// reading comes back completed with the carcass and age data found on the way.
TResultadoDestino ValidaExigenciasDestino(const TEntradaDestino& e, Query& loteEntrada, Query& destino)
{
    TResultadoDestino r;
    r.leitura = e.leitura;
    TLeituraEtiqueta& l = r.leitura;
    // Fills the refusal and returns the result at once; gancheira is false so these refusals never
    // mark erroEtqGancheira.
    const auto recusa = [&r](const QString& texto, int tamanho, bool som) {
        r.aceito = false;
        r.recusa.texto = texto;
        r.recusa.tamanho = tamanho;
        r.recusa.som = som;
        r.recusa.gancheira = false;
        return r;
    };
    const QString bandaLida = e.banda;
    // Label sides 1 and 2 become A and B; A, B or anything else passes unchanged.
    const QString lado = bandaLida == QLatin1String("1")   ? QStringLiteral("A")
                         : bandaLida == QLatin1String("2") ? QStringLiteral("B")
                                                           : bandaLida;
    const QVariant op = e.idOrdemProducao;
    AbreVerificaDestino(destino, op);
    // A demand is a destination column equal to 1; null reads as 0, which is no demand.
    const auto exige = [&](const char* campo) { return numero(destino, QLatin1String(campo)) == 1; };

    // Without reabreCaixa the caller's lot-entry query is used as it stands.
    if (e.reabreCaixa)
        AbreLoteEntrada(loteEntrada, e.numeroCaixa, e.codigoEmpresa);
    // A closed or empty lot-entry query leaves the label's own bar code as the box number.
    const QString numeroCaixa = loteEntrada.active() && !loteEntrada.isEmpty()
                                    ? loteEntrada.valorAtual(QStringLiteral("NUMERO_CAIXA")).toString()
                                    : l.CodBarra;

    // A box made by an order (not a reprocessing order, not a product moved
    // by unit) that never went through the quartering carries no carcass.
    if (e.operacao != QLatin1String("R") &&
        e.formaMovimentacao != QLatin1String("S") && numero(loteEntrada, QStringLiteral("ID_ITEM_TABELA_PCP")) != 0 &&
        !numeroCaixa.startsWith(QLatin1Char('R')) && loteEntrada.valorAtual(QStringLiteral("ID_QUARTEIO")).isNull())
        return r;

    // These four demands need the slaughter record of the carcass.
    const bool exigeCarcaca = exige("DATA_ABATE") || exige("PH") || exige("TEMPO_MATURACAO") ||
                              exige("EXIGENCIA_CRONOLOGIA");
    // Looked up only when the label did not bring a record; a box not found there cannot be
    // checked and is refused.
    if (exigeCarcaca && l.id_registro_abate == 0) {
        Query q;
        q.sql() = sqlpesagem::CarcacaDaCaixa;
        q.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
        q.open();
        if (q.isEmpty()) {
            return recusa(Textos::tr("A etiqueta lida não foi gerada pela pesagem de Quarteio!\n"
                                         "Não é possível obter dados necessários para validação de exigências do destino "
                                         "informado nos Itens da Ordem de Venda desta O.P. !\n"
                                         "Esta etiqueta não pode ser lida nesta O.P.!"), 16, true);
        }
        l.id_registro_abate = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        l.id_carcaca_pesagem = q.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    }

    // The label's lot entry wins over the query's.
    const double caixa = l.id_lote_entrada != 0 ? l.id_lote_entrada : numero(loteEntrada, QStringLiteral("ID_LOTE_ENTRADA"));
    Query registro;
    AbreRegistroAbate(registro, l.id_carcaca_pesagem, caixa, lado);
    const bool temRegistro = !registro.isEmpty();
    // Prefers the record just found; otherwise the label's record, possibly filled just above.
    const double idRegistro = temRegistro ? numero(registro, QStringLiteral("ID_REGISTRO_ABATE")) : l.id_registro_abate;
    // A piece read without its age class (a box of a pallet) takes the record's.
    if (temRegistro && l.minimoMesesCronologia == 0 && l.maximoMesesCronologia == 0) {
        l.minimoMesesCronologia = numero(registro, QStringLiteral("IDADE_MINIMA"));
        l.maximoMesesCronologia = numero(registro, QStringLiteral("IDADE_MAXIMA"));
    }

    // Without a slaughter record the lot, origin and Chile checks are skipped.
    if (temRegistro) {
        const QString desclassificado = desclassificacaoLote(registro.valorAtual(QStringLiteral("ID_LOTE_ABATE")), op);
        if (!desclassificado.isEmpty()) {
            return recusa(Textos::tr("Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o "
                                         "Mercado de Destino ") + desclassificado + QStringLiteral("!"), 18, false);
        }

        Query regras;
        regras.sql() = sqlpesagem::ProcedenciasDoDestino;
        regras.paramByName(QStringLiteral("ID_DESTINO_PROCEDENCIA")).setValue(registro.valorAtual(QStringLiteral("ID_DESTINO_PROCEDENCIA")));
        regras.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        regras.open();
        // With UE disabled an empty rule list passes, and the loop below runs zero times.
        if (regras.isEmpty() && e.habilitadoUE) {
            return recusa(Textos::tr("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta "
                                         "Ordem de Produção.\nAcesse o cadastro de \"Destino Abate\" e informe as procedências "
                                         "permitidas!!!"), 18, false);
        }
        // The Chile classification of the side read, used by every rule that demands one.
        const QString classificacaoChile =
            registro.valorAtual(lado == QLatin1String("A") ? QStringLiteral("CLASSIFICACAO_CHILE_A")
                                                      : QStringLiteral("CLASSIFICACAO_CHILE_B"))
                .toString();
        for (regras.first(); !regras.eof(); regras.next()) {
            const QString sigla = regras.fieldByName(QStringLiteral("SIGLA")).asString();
            const QString descricao = regras.fieldByName(QStringLiteral("DESCRICAO")).asString();
            // With UE enabled any origin rule marked as not permitted refuses the carcass.
            if (e.habilitadoUE && regras.fieldByName(QStringLiteral("PERMITIR")).asInteger() == 0) {
                return recusa(Textos::tr("O Mercado Destino \"") + sigla + QStringLiteral("\" - ") + descricao +
                                  Textos::tr(" da O.V. não permite carcaças habilitada para \"") +
                                  regras.fieldByName(QStringLiteral("SIGLA_PROCEDENCIA")).asString() + QStringLiteral("\" - ") +
                                  regras.fieldByName(QStringLiteral("DESCRICAO_PROCEDENCIA")).asString(), 18, false);
            }
            if (regras.fieldByName(QStringLiteral("EXIGE_CLASSIFICACAO_CHILE")).asInteger() == 1) {
                QStringList permitidas;
                // Allowed classifications are split on semicolons and trimmed; e.g. "A; B ;C"
                // allows A, B and C, and an empty classification is always refused.
                for (const QString& c : regras.fieldByName(QStringLiteral("CLASSIFICACOES_PERMITIDAS")).asString().split(QLatin1Char(';')))
                    permitidas << c.trimmed();
                if (classificacaoChile.isEmpty() || !permitidas.contains(classificacaoChile)) {
                    return recusa(Textos::tr("O Mercado Destino \"") + descricao +
                                      Textos::tr("\" da O.V. não permite a Classificação Chile \"") + classificacaoChile +
                                      QStringLiteral("\""), 18, false);
                }
            }
        }
    }

    if (exige("DATA_ABATE")) {
        // The order must have a slaughter date at all before the carcass's is compared.
        if (e.dataAbateOrdem.isNull()) {
            return recusa(Textos::tr("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção "
                                         "na Aba \"Lote Matéria-Prima\"."), 20, true);
        }
        const QVariant dataOrdem = destino.valorAtual(QStringLiteral("DATA_ABATE_OP"));
        const QVariant dataCarcaca = registro.valorAtual(QStringLiteral("DATA_ABATE"));
        // Compares calendar days only, ignoring the time of day; a missing record or a null
        // carcass date refuses.
        if (!temRegistro || dataCarcaca.isNull() || dataCarcaca.toDateTime().date() != dataOrdem.toDateTime().date()) {
            // The closing sentence depends on whether the destination is an export order.
            return recusa(Textos::tr("A data de abate da ordem de produção (") + dataAbate(dataOrdem) + QStringLiteral(") ") +
                              Textos::tr("não é a mesma do abate da carcaça (") + dataAbate(dataCarcaca) + QStringLiteral("). ") +
                              QStringLiteral("\n") +
                              (exige("ORDEM_EXPORTACAO")
                                   ? Textos::tr("E o destino informado na Ordem de Venda exige que essas datas sejam iguais!")
                                   : Textos::tr("E o destino M.I. exige que essas datas sejam iguais!")), 20, false);
        }
    }

    Query ph;
    // The pH rows serve both the pH and the maturation checks, so they are opened once.
    if (exige("PH") || exige("TEMPO_MATURACAO"))
        abreVerificaPH(ph, idRegistro, caixa);
    if (exige("PH")) {
        if (ph.isEmpty()) {
            return recusa(Textos::tr("PH não informado para esta Carcaça!\nData Abate: ") +
                              dataAbate(registro.valorAtual(QStringLiteral("DATA_ABATE"))) + Textos::tr("\nSequência: ") +
                              texto(registro.valorAtual(QStringLiteral("SEQUENCIA"))), 22, false);
        }
        const QString fimClassificacao =
            Textos::tr("\nE o destino informado na Ordem de Venda exige que o PH seja verificado.!!");
        // A traceability model of 2 or more demands EX; below it EX or NE is accepted.
        const bool exigeExportavel = numero(destino, QStringLiteral("MODELO_RASTREABILIDADE")) >= 2;
        for (ph.first(); !ph.eof(); ph.next()) {
            if (e.habilitadoUE) {
                const bool maturado = ph.fieldByName(QStringLiteral("MATURACAO")).asInteger() == 1;
                const QVariant minimo = destino.valorAtual(maturado ? QStringLiteral("MINIMO_PH_MATURADO") : QStringLiteral("MINIMO_PH"));
                const QVariant maximo = destino.valorAtual(maturado ? QStringLiteral("MAXIMO_PH_MATURADO") : QStringLiteral("MAXIMO_PH"));
                const Field& valorPh = ph.fieldByName(QStringLiteral("VALOR_PH"));
                // Bounds are inclusive and chosen by each row's matured flag; e.g. a range of 5.4
                // to 5.8 accepts 5.8 and refuses 5.9 or a null pH.
                if (valorPh.isNull() || valorPh.asFloat() < minimo.toDouble() || valorPh.asFloat() > maximo.toDouble()) {
                    return recusa(Textos::tr("Esta carcaça não está classificada por PH!\nPH Carcaça = ") + valorPh.asString() +
                                      Textos::tr("\nPH Mercado Destino = ") + texto(minimo) + QStringLiteral(" a ") + texto(maximo), 22, false);
                }
                // With UE enabled the range check replaces the classification check.
                continue;
            }
            const QString resultado = ph.fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString();
            if (exigeExportavel && resultado != QLatin1String("EX")) {
                return recusa(Textos::tr("Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. ") +
                                  fimClassificacao, 22, false);
            }
            if (!exigeExportavel && resultado != QLatin1String("EX") && resultado != QLatin1String("NE")) {
                return recusa(Textos::tr("Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não "
                                             "Exportável na Digitação de PH. ") +
                                  fimClassificacao, 22, false);
            }
        }
    }

    if (exige("TEMPO_MATURACAO")) {
        const QVariant exigidas = destino.valorAtual(QStringLiteral("QTDE_TEMPO_MATURACAO"));
        // A carcass without pH data was never in a room marked matured.
        bool maturada = !ph.isEmpty();
        // Every pH row must be marked matured; the walk stops at the first that is not.
        for (ph.first(); maturada && !ph.eof(); ph.next())
            maturada = ph.fieldByName(QStringLiteral("MATURACAO")).asInteger() == 1;
        if (!maturada) {
            return recusa(Textos::tr("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"), 22, false);
        }
        for (ph.first(); !ph.eof(); ph.next()) {
            const Field& horas = ph.fieldByName(QStringLiteral("HORAS"));
            // Every room must reach the required hours; e.g. 48 required and one room at 36
            // refuses.
            if (horas.asFloat() < exigidas.toDouble()) {
                return recusa(Textos::tr("A quantidade de tempo de maturação - ") + texto(exigidas) +
                                  Textos::tr(" hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (") +
                                  ph.fieldByName(QStringLiteral("CAMARA")).asString() + QStringLiteral(") - ") + horas.asString() +
                                  Textos::tr(" hora(s) -. \nE o destino informado na Ordem de Venda exige que seja maior ou igual.!!"), 20, false);
            }
        }
    }

    // Anomalies are checked whenever UE is enabled, even if the destination does not ask for it.
    if (exige("CLASSIFICADO_ABATE") || e.habilitadoUE) {
        Query anomalias;
        anomalias.sql() = sqlpesagem::AnomaliasDoDestino;
        anomalias.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistro);
        anomalias.paramByName(QStringLiteral("BANDA")).setValue(lado);
        anomalias.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
        anomalias.open();
        if (!anomalias.isEmpty()) {
            // The first market that disqualifies the carcass, with all its reasons.
            const QString mercado = anomalias.fieldByName(QStringLiteral("SIGLA")).asString();
            QStringList motivos;
            // Stops at the first row of another market, so only the reasons listed together with
            // the first market are joined.
            for (; !anomalias.eof() && anomalias.fieldByName(QStringLiteral("SIGLA")).asString() == mercado; anomalias.next())
                motivos << anomalias.fieldByName(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).asString();
            return recusa(Textos::tr("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino ") + mercado +
                              Textos::tr("\nMotivo(s) :") + motivos.join(QStringLiteral(" , ")), 18, false);
        }
    }

    if (exige("EXIGENCIA_CRONOLOGIA")) {
        const QVariant minimo = destino.valorAtual(QStringLiteral("MES_MININO_CRONOLOGIA"));
        const QVariant maximo = destino.valorAtual(QStringLiteral("MES_MAXIMO_CRONOLOGIA"));
        // The carcass's age range must lie inside the destination's; e.g. a destination of 0 to 30
        // refuses a carcass of 24 to 36. A piece with both bounds at 0 passes whenever the
        // destination minimum is 0 or less.
        if (minimo.toDouble() > l.minimoMesesCronologia || maximo.toDouble() < l.maximoMesesCronologia) {
            const auto meses = [](double m) { return FormatSettings::current().formatNumber(m); };
            return recusa(Textos::tr("Esta carcaça possui uma cronologia(") + meses(l.minimoMesesCronologia) +
                              QStringLiteral(" - ") + meses(l.maximoMesesCronologia) +
                              Textos::tr(") não válida para o Destino da Ordem de Venda \nque prevê Cronologia de \"") +
                              texto(minimo) + QStringLiteral(" à ") + texto(maximo) +
                              Textos::tr("\". \nO destino informado na Ordem de Venda exige que a Cronologia seja válida!!"), 20, false);
        }
    }
    // Reaching here, no rule refused and the reading carries whatever was filled in on the way.
    return r;
}

} // namespace talvo
