// Reversals: the last weighing of the order (F10) and the weighings of a
// label read in the reversal dialog. The server removes a weighing with
// every weighing of its box and exactly their stock movements, in one call.

#include "Connection.h"
#include "ContextoEntradaProducao.h"
#include "SessaoPesagem.h"
#include "RotinasBanco.h"
#include "SqlEstorno.h"
#include "SqlLeitura.h"
#include "Transacao.h"


namespace talvo {

// Sends every id as the single list parameter IDS of one statement, inside a transaction on the
// shared connection. It returns true only when the statement ran and the commit followed. Any
// std::exception sounds the error and shows its text in a dialog, then the method returns false.
// The grids are refreshed in both cases.
bool TSessaoPesagem::EstornaPesagens(const QList<double>& ids)
{
    // An empty list reaches neither the database nor the grid refresh.
    if (ids.isEmpty())
        return false;
    bool estornou = false;
    try {
        // The commit below is reached only if opening the statement did not throw, so a failed
        // call never commits.
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        Query q;
        q.sql() = sqlestorno::Estorna;
        QVariantList valores;
        for (double id : ids)
            valores << id;
        // The ids go as one list, so the server receives the whole set in a single call.
        q.paramByName(QStringLiteral("IDS")).setValue(valores);
        q.open();
        transacao.commit();
        estornou = true;
    } catch (const std::exception& e) {
        apresentacao_.som(true);
        apresentacao_.aviso(tr(".:: Erro ::."), QString::fromUtf8(e.what()), Interacao::Icone::Erro);
    }
    // The refresh runs after success and after an error, so the grids show what the server now
    // holds.
    AtualizaGrids();
    return estornou;
}

// This runs only when the dialog marked the label confirmed. It reverses the label's single
// weighing id, and returns early if that reversal failed.
void TSessaoPesagem::estornarEtiquetas(TEtiqueta Etiqueta)
{
    if (!Etiqueta.ConfimadoEstorno)
        return;
    if (!EstornaPesagens({Etiqueta.idPesagemDesossa}))
        return;
    // A product quartered at this scale is the one weighed next.
    abreQuarteioAutomatico(Etiqueta.codigoProduto);
    if (quarteioAutomatico()) {
        // The product comes from the automatic quartering query, not from the label, and
        // SaiProduto then applies it.
        tela_.produto = Q_VerificaQuarteioAutomatico.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
        SaiProduto();
    }
}

// Lists the weighing ids of a hanger within the current order. One row with a null id discards the
// whole list: the method sounds, shows the message and returns nullopt, so no part of a hanger is
// reversed. For example, rows 101, 102 and null give nullopt. A hanger with no rows gives an empty
// list, not nullopt.
std::optional<QList<double>> TSessaoPesagem::PesagensGancheira(const QVariant& idGancheira)
{
    Query q;
    q.sql() = sqlestorno::PesagensGancheira;
    q.paramByName(QStringLiteral("ID_GANCHEIRA")).setValue(idGancheira);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(ordemAtual(QStringLiteral("ID_ORDEM_PRODUCAO")));
    q.open();
    QList<double> ids;
    for (; !q.eof(); q.next()) {
        const QVariant id = q.fieldByName(QStringLiteral("ID_PESAGEM_DESOSSA")).value();
        if (id.isNull()) {
            apresentacao_.som(true);
            apresentacao_.mensagem(tr("Etiqueta de Gancheira não encontrada nessa Pesagem !"), 27);
            return std::nullopt;
        }
        ids << id.toDouble();
    }
    return ids;
}

void TSessaoPesagem::EstornaUltimaPesagem()
{
    // The scale is switched off and the session closed before the question, so nothing is weighed
    // while it is shown.
    LigaBalanca(false);
    fechaSessao();
    mudou();
    if (!apresentacao_.pergunta(tr("Deseja estornar a ultima pesagem?")))
        return;

    Query ultima;
    ultima.sql() = sqlestorno::UltimaPesagem;
    ultima.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(ordemAtual(QStringLiteral("ID_ORDEM_PRODUCAO")));
    ultima.paramByName(QStringLiteral("ID_LOCAL_PRODUCAO"))
        .setValue(contexto_.usandoLocalProducao() ? contexto_.localProducao() : 0);
    ultima.open();
    if (ultima.isEmpty())
        return;

    // The rows of the last number: one weighing, or the pieces of a hook weighed together.
    QList<double> ids;
    QVariant gancheira;
    for (; !ultima.eof(); ultima.next()) {
        // Every row's id is kept. The hanger comes from the first row whose hanger id is not null.
        ids << ultima.fieldByName(QStringLiteral("ID_PESAGEM_DESOSSA")).asFloat();
        if (gancheira.isNull())
            gancheira = ultima.fieldByName(QStringLiteral("ID_GANCHEIRA")).value();
    }
    // When the last number belongs to a hanger, the ids read above are replaced by that hanger's
    // full list, but only after the operator agrees.
    if (!gancheira.isNull()) {
        if (!apresentacao_.pergunta(tr("Esta etiqueta está na gancheira ") + gancheira.toString() +
                                    tr(". Serão estornadas todas as etiquetas desta gancheira.") + QLatin1Char('\n') +
                                    tr("Deseja continuar?")))
            return;
        const auto daGancheira = PesagensGancheira(gancheira);
        if (!daGancheira)
            return;
        ids = *daGancheira;
    }
    // The result is not checked: the carcass number is refreshed whether or not the reversal
    // succeeded.
    EstornaPesagens(ids);
    AtualizaNumeroCarcaca();
}

// Resets both the label and the dialog state, so nothing from an earlier read carries into a new
// dialog.
void TSessaoPesagem::AbreEstorno()
{
    Etiqueta = {};
    estorno_ = {};
}

// The dialog state and the confirmation are cleared first. A lookup that fails or returns early
// therefore leaves the reset dialog state, with nothing loaded to confirm.
void TSessaoPesagem::LocalizaEtiquetaEstorno(const QString& texto)
{
    estorno_ = {};
    Etiqueta.ConfimadoEstorno = false;
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return;
    const auto naoEncontrada = [this] {
        apresentacao_.som(true);
        apresentacao_.mensagem(tr("Etiqueta não Encontrada !"), 27);
    };
    // Weights get three decimals, so 12.5 shows as "12.500". Quantities are rounded and
    // zero-padded to four digits, so 7.6 shows as "0008".
    const auto peso = [](double valor) { return QString::number(valor, 'f', 3); };
    const auto quantidade = [](double valor) { return QStringLiteral("%1").arg(qRound(valor), 4, 10, QLatin1Char('0')); };
    const auto data = [](const QVariant& valor) { return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy")); };

    const TTipoCodigo tipo = TipoCodigo(codigo);
    // For a hanger label only the dialog fields are filled, and Etiqueta stays as reset. Setting
    // etiquetaGancheira is what sends ConfirmaEstorno down its hanger path.
    if (tipo == TTipoCodigo::Gancheira) {
        const auto id = IdGancheira(codigo);
        Query g;
        g.sql() = sqlestorno::EtiquetaGancheira;
        // When no hanger id is read from the code, -1 is passed, so the query finds nothing and
        // "not found" is shown.
        g.paramByName(QStringLiteral("ID_GANCHEIRA")).setValue(id ? QVariant(*id) : QVariant(-1));
        g.open();
        if (g.isEmpty()) {
            naoEncontrada();
            return;
        }
        const auto campo = [&](const char* nome) { return g.fieldByName(QLatin1String(nome)); };
        estorno_.produto = campo("CODIGO_PRODUTO").asString() + QStringLiteral(" - ") + campo("DESCRICAO_PRODUTO").asString();
        estorno_.dataProducao = data(campo("DATA_CRIACAO").value());
        estorno_.quantidade = quantidade(campo("QUANTIDADE").asFloat());
        estorno_.pesoBruto = peso(campo("PESO_BRUTO").asFloat());
        estorno_.tara = peso(campo("TARA_TOTAL").asFloat());
        estorno_.pesoLiquido = peso(campo("PESO_LIQUIDO").asFloat());
        estorno_.usuario = UsuarioBanco();
        estorno_.etiqueta = codigo;
        estorno_.okHabilitado = true;
        estorno_.etiquetaGancheira = campo("ID_GANCHEIRA").value();
        return;
    }

    QString chave = codigo;
    // Any code other than a traceability code is looked up by its box number. A box that sits on a
    // hanger is refused here, because it must be reversed through the hanger label. A missing or
    // empty box number returns with no message.
    if (tipo != TTipoCodigo::Rastreabilidade) {
        const auto numero = NumeroCaixaDoCodigo(codigo);
        if (!numero || numero->isEmpty())
            return;
        Query gancheira;
        gancheira.sql() = sqlleitura::VerificaEtqGancheira;
        gancheira.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(*numero);
        gancheira.open();
        if (!gancheira.isEmpty()) {
            apresentacao_.som(true);
            apresentacao_.mensagem(tr("A Etiqueta lida pertence à Gancheira ") +
                                       gancheira.fieldByName(QStringLiteral("ID_GANCHEIRA")).asString() +
                                       QLatin1Char('.') + QLatin1Char('\n') +
                                       tr("Para estornar informe a etiqueta da Gancheira!"),
                                   27);
            return;
        }
        chave = *numero;
    }
    Query q;
    q.sql() = sqlestorno::Etiqueta;
    // Traceability codes are searched as "R" with the whole code; other codes as "C" with the box
    // number.
    q.paramByName(QStringLiteral("TIPO_ETIQUETA"))
        .setValue(tipo == TTipoCodigo::Rastreabilidade ? QStringLiteral("R") : QStringLiteral("C"));
    q.paramByName(QStringLiteral("ETIQUETA")).setValue(chave);
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(ordemAtual(QStringLiteral("ID_ORDEM_PRODUCAO")));
    q.open();
    if (q.isEmpty()) {
        naoEncontrada();
        return;
    }
    const auto campo = [&](const char* nome) { return q.fieldByName(QLatin1String(nome)); };
    // These fields are what estornarEtiquetas later uses: idPesagemDesossa to reverse and
    // codigoProduto for automatic quartering.
    Etiqueta.CodigoBarras = campo("ETIQUETA_RASTREABILIDADE").asString();
    Etiqueta.flagProdutoComposto = campo("PRODUTO_COMPOSTO").asInteger();
    Etiqueta.idLoteEntrada = campo("ID_LOTE_ENTRADA").asFloat();
    Etiqueta.especieMovimento = campo("ESPECIE_MOVIMENTO").asString();
    Etiqueta.numeroCaixa = campo("NUMERO_CAIXA").asString();
    Etiqueta.tipoMovimento = campo("TIPO_MOVIMENTO").asString();
    Etiqueta.peso = campo("PESO").asFloat();
    Etiqueta.idParametroLote = campo("ID_PARAMETRO_LOTE").asFloat();
    Etiqueta.quantidade = campo("QUANTIDADE").asFloat();
    Etiqueta.idLinhaProducao = campo("ID_LINHA_PRODUCAO").asFloat();
    Etiqueta.codigoAlmoxarifado = campo("CODIGO_ALMOXARIFADO").asFloat();
    Etiqueta.sequencialProduto = campo("SEQUENCIAL_PRODUTO").asFloat();
    Etiqueta.flagDesossa = campo("DESOSSA").asInteger();
    Etiqueta.idQuarteio = campo("ID_QUARTEIO").asFloat();
    Etiqueta.idPesagemDesossa = campo("ID_PESAGEM_DESOSSA").asFloat();
    Etiqueta.codigoProduto = campo("CODIGO_PRODUTO").asString();
    Etiqueta.descricaoProduto = campo("DESCRICAO_PRODUTO").asString();
    Etiqueta.numeroLote = campo("NUMERO_LOTE").asString();
    Etiqueta.dataProducao = campo("DATA_PRODUCAO").value().toDate();
    Etiqueta.pesoBruto = campo("PESO_BRUTO").asFloat();
    Etiqueta.taraTotal = campo("TARA_TOTAL").asFloat();

    estorno_.produto = Etiqueta.codigoProduto + QStringLiteral(" - ") + Etiqueta.descricaoProduto;
    estorno_.lote = Etiqueta.numeroLote;
    estorno_.dataProducao = data(campo("DATA_PRODUCAO").value());
    estorno_.quantidade = quantidade(Etiqueta.quantidade);
    estorno_.numeroSerie = Etiqueta.numeroCaixa;
    estorno_.pesoBruto = peso(Etiqueta.pesoBruto);
    estorno_.tara = peso(Etiqueta.taraTotal);
    // The net weight shown is the row's PESO.
    estorno_.pesoLiquido = peso(Etiqueta.peso);
    estorno_.usuario = UsuarioBanco();
    estorno_.etiqueta = Etiqueta.CodigoBarras;
    estorno_.okHabilitado = true;
}

// Returns false when nothing is loaded. A plain label is only marked confirmed here, and the
// reversal itself happens in FechaEstorno.
bool TSessaoPesagem::ConfirmaEstorno()
{
    if (!estorno_.okHabilitado)
        return false;
    if (estorno_.etiquetaGancheira.isNull()) {
        Etiqueta.ConfimadoEstorno = true;
        return true;
    }
    // A hanger: every box is checked before any is reversed, and all go in one transaction.
    const auto ids = PesagensGancheira(estorno_.etiquetaGancheira);
    if (!ids)
        return false;
    // The reversal's result is not passed on; EstornaPesagens has already shown any error.
    EstornaPesagens(*ids);
    Etiqueta.ConfimadoEstorno = false;
    return true;
}

void TSessaoPesagem::CancelaEstorno()
{
    // Clearing the flag makes the following FechaEstorno do nothing.
    Etiqueta.ConfimadoEstorno = false;
}

void TSessaoPesagem::FechaEstorno()
{
    // Runs the confirmed reversal, then clears the flag and the dialog, so a second close reverses
    // nothing.
    estornarEtiquetas(Etiqueta);
    Etiqueta.ConfimadoEstorno = false;
    estorno_ = {};
}

} // namespace talvo
