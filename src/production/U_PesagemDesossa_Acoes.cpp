// The production-entry list's actions on the current order.

#include "U_PesagemDesossa.h"

#include "Connection.h"
#include "Interacao.h"
#include "InteracaoDialogos.h"
#include "RotinasBanco.h"
#include "SqlEntradaProducao.h"
#include "U_ControleParadaProducao.h"
#include "U_LoginLiberacaoPesagemDessosa.h"
#include "U_PesagemDesossaDetalhe.h"
#include "U_PesagemDesossaImpressao.h"
#include "U_PesagemDesossaRetorno.h"
#include "U_PesagemQuarteioImpressora.h"

#include <QDialog>

#include <memory>

namespace talvo {

// Builds the weighing screen and shows it only for an order whose situation is "Iniciada" and,
// when production locations are in use, only once a location is chosen. The detail is destroyed
// and the list searched again whether it closed, was refused or threw.
void TF_PesagemDesossa::b_detalheClick()
{
    // The weighing screen; the list always shows the new totals after it.
    auto detalhe = std::make_unique<TF_PesagemDesossaDetalhe>(*this);
    // Returns of raw material asked for from the weighing screen open the return screen with that
    // weighing's scale and printer.
    detalhe->defineRetornoMateriaPrima([this](TF_PesagemDesossaDetalhe& pesagem) { retornoMateriaPrima(pesagem); });
    const auto abre = [&] {
        if (ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString() != QLatin1String("Iniciada")) {
            Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                        QStringLiteral("Operação não permitida! Esta Ordem de Produção não foi "
                                                       "iniciada pelo Controle da Produção. "),
                                        Interacao::Icone::Aviso);
            return;
        }
        if (UsandoLocalProducao && LocalProducao == 0) {
            erroLocalProducao();
            return;
        }
        Interacao::atual().exibe(*detalhe);
    };
    // On an exception the detail is released and the list reloaded just as on the normal path,
    // then the exception goes on to the caller.
    try {
        abre();
    } catch (...) {
        detalhe.reset();
        B_LocalizaClick();
        throw;
    }
    detalhe.reset();
    B_LocalizaClick();
}

void TF_PesagemDesossa::retornoMateriaPrima(TF_PesagemDesossaDetalhe& pesagem)
{
    // The return screen's scale takes the session's peripheral parameter, the total of the
    // weighing's tares and the port of the weighing's printer; the weighing screen itself is
    // passed along as well.
    TBalancaRetorno balanca;
    balanca.parametroPeriferico = pesagem.sessao().parametroPeriferico();
    balanca.tara = pesagem.sessao().taras().pesagem().total();
    balanca.portaImpressora = pesagem.impressora()->porta();
    TF_PesagemDesossaRetorno retorno(*this, balanca, &pesagem);
    Interacao::atual().exibe(retorno);
}

void TF_PesagemDesossa::btnPararClick()
{
    // Does nothing while the stop button is not visible; otherwise the stop control is pointed at
    // the current order before it is activated.
    if (!pararVisivel_)
        return;
    paradaProducao_->setIdTabelaPCP(ordem(QStringLiteral("ID_TABELA_PCP")).toLongLong());
    paradaProducao_->ativaParadaProducao();
}

QVariant TF_PesagemDesossa::VerificaSituacaoOP()
{
    // Reads the order's situation from the database. It returns an invalid QVariant when the query
    // finds no row, and B_EncerrarOPClick treats that as no conflict.
    Query q;
    q.sql() = sqlentrada::SituacaoOrdem;
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(ordem(QStringLiteral("ID_TABELA_PCP")));
    q.open();
    return q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("SITUACAO_TABELA_PCP")).value();
}

void TF_PesagemDesossa::FinalizaOP()
{
    Query q;
    q.sql() = sqlentrada::FinalizaOrdem;
    q.paramByName(QStringLiteral("p_id_tabela_pcp")).setValue(ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("p_motivo_parada")).setValue(QStringLiteral("Produção Finalizada"));
    q.execSql();
    // The finishing update is committed on the shared connection only if that connection is in a
    // transaction.
    if (Connection& conexao = connectionByAlias(QString::fromLatin1(Connection::SharedAlias)); conexao.inTransaction())
        conexao.commit();
}

// Finishes the order after the user confirms. The database situation must match the screen's, and
// the screen's must be "Iniciada". If the database holds a different situation, the warning shows,
// the list reloads and nothing is finished.
void TF_PesagemDesossa::B_EncerrarOPClick()
{
    const QString tabela = ordem(QStringLiteral("ID_TABELA_PCP")).toString();
    if (Pergunta(QStringLiteral("Confirmação"),
                 QStringLiteral("Deseja desativar a Entrada da Produção da O.P. ") + tabela + QStringLiteral(" ? "),
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    const QVariant situacaoServidor = VerificaSituacaoOP();
    const QString situacaoTela = ordem(QStringLiteral("SITUACAO_TABELA_PCP")).toString();
    if (situacaoServidor.isValid() && situacaoServidor.toString() != situacaoTela) {
        // One warning: its heading on a line of its own.
        Interacao::atual().mensagem(tr("Aviso"),
                                    tr("Atenção!") + QLatin1Char('\n') + tr("A OP ") + tabela +
                                        tr(" pode ter sido alterada por outro programa e não está com a "
                                           "situação correta! Para prosseguir é necessário atualizar a tela."),
                                    Interacao::Icone::Aviso);
        // The reload brings the screen's situation in line with the database before the user tries
        // again.
        B_LocalizaClick();
        return;
    }
    if (situacaoTela != QLatin1String("Iniciada")) {
        Interacao::atual().mensagem(QStringLiteral("Erro"),
                                    QStringLiteral("Atenção! A O. P. ") + tabela +
                                        QStringLiteral(" não esta iniciada. Por favor, verifique!"),
                                    Interacao::Icone::Erro);
        return;
    }
    FinalizaOP();
    B_LocalizaClick();
}

void TF_PesagemDesossa::B_EncerraClick()
{
    // The description keeps the situation shown before the manual close: situation "P" gives
    // "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P ".
    const QString descricao = QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: ") +
                              ordem(QStringLiteral("SITUACAO")).toString() + QStringLiteral(" ");
    TF_LoginLiberacaoPesagemDesossa login(this);
    Interacao::atual().exibe(login);
    // Nothing happens unless the release login connected. The situation is checked only after the
    // login, so an order already "A" still asks for it first.
    if (!login.Conected)
        return;
    if (ordem(QStringLiteral("SITUACAO")).toString() == QLatin1String("A")) {
        Interacao::atual().mensagem(QStringLiteral("Informação"),
                                    QStringLiteral("Ordem Já Encerrada ou Finalizada Automaticamente!"),
                                    Interacao::Icone::Informacao);
        return;
    }
    // A log row is written first, with zero weighing and release ids, the current time and the
    // database user; only then is the order's situation set to "A".
    const QVariant idOrdem = ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
    Q_GravaLogEncerramento.sql() = sqlentrada::LogEncerramento;
    Q_GravaLogEncerramento.paramByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setValue(0);
    Q_GravaLogEncerramento.paramByName(QStringLiteral("DATA")).setValue(QDateTime::currentDateTime());
    Q_GravaLogEncerramento.paramByName(QStringLiteral("USERNAME")).setValue(UsuarioBanco());
    Q_GravaLogEncerramento.paramByName(QStringLiteral("DESCRICAO")).setValue(descricao);
    Q_GravaLogEncerramento.paramByName(QStringLiteral("LIBERACAO")).setValue(0);
    Q_GravaLogEncerramento.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdem);
    Q_GravaLogEncerramento.execSql();

    Q_Encerramento.sql() = sqlentrada::Encerramento;
    Q_Encerramento.paramByName(QStringLiteral("SITUACAO")).setValue(QStringLiteral("A"));
    Q_Encerramento.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdem);
    Q_Encerramento.execSql();
}

void TF_PesagemDesossa::b_imprimeClick()
{
    // This screen is handed to the print screen both as its order context and as its parent.
    TF_PesagemDesossaImpressao impressao(*this, this);
    Interacao::atual().exibe(impressao);
}

} // namespace talvo
