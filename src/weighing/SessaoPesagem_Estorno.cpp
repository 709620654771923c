// Reversals: the last weighing of the order (F10) and the weighings of a
// label read in the reversal dialog. The server removes a weighing with
// every weighing of its box and exactly their stock movements, in one call.

#include "Connection.h"
#include "ContextoEntradaProducao.h"
#include "SessaoPesagem.h"
#include "SqlEstorno.h"
#include "Transacao.h"

#include <QStringList>

namespace talvo {

namespace {

// The ids as the server's array parameter takes them.
QString ArrayIds(const QList<double>& ids)
{
    QStringList numeros;
    for (double id : ids)
        numeros << QString::number(id, 'f', 0);
    return QLatin1Char('{') + numeros.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

bool TSessaoPesagem::EstornaPesagens(const QList<double>& ids)
{
    if (ids.isEmpty())
        return false;
    bool estornou = false;
    try {
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)));
        Query q;
        q.sql() = sqlestorno::Estorna;
        q.paramByName(QStringLiteral("IDS")).setValue(ArrayIds(ids));
        q.open();
        transacao.commit();
        estornou = true;
    } catch (const std::exception& e) {
        apresentacao_.som(true);
        apresentacao_.aviso(tr(".:: Erro ::."), QString::fromUtf8(e.what()), Interacao::Icone::Erro);
    }
    AtualizaGrids();
    return estornou;
}

void TSessaoPesagem::estornarEtiquetas(TEtiqueta Etiqueta)
{
    if (!Etiqueta.ConfimadoEstorno)
        return;
    EstornaPesagens({Etiqueta.idPesagemDesossa});
}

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
        ids << ultima.fieldByName(QStringLiteral("ID_PESAGEM_DESOSSA")).asFloat();
        if (gancheira.isNull())
            gancheira = ultima.fieldByName(QStringLiteral("ID_GANCHEIRA")).value();
    }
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
    EstornaPesagens(ids);
    AtualizaNumeroCarcaca();
}

} // namespace talvo
