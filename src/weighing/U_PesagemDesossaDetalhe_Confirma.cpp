// The confirmation of a weighing: its checks in order, the recording of its
// pieces in one transaction, and what is reset afterwards.

#include "U_PesagemDesossaDetalhe.h"

#include "ContextoEntradaProducao.h"
#include "NumEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace talvo {

namespace {

// The look-up combo back on its data set's current row.
void voltaAoAtual(QComboBox* combo, Query& dados, const QString& chave)
{
    if (dados.active() && !dados.isEmpty())
        combo->setCurrentIndex(combo->findData(dados.fieldByName(chave).asString()));
}

} // namespace

void TF_PesagemDesossaDetalhe::B_ConfirmaClick(bool)
{
    PermiteGravar = false;
    aquisicao_.Confirmado();
}

void TF_PesagemDesossaDetalhe::LimpaDados()
{
    Label8->setText(QStringLiteral("0.0"));
    Label22->setText(QStringLiteral("0.0"));
    const int forma = FormaEntrada();
    if ((forma == feLeitor || forma == feLeitorBalanca) &&
        contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
        vFormaMovimentacao != QLatin1String("S")) {
        aquisicao_.Nova_Pesagem = false;
        PermiteGravar = false;
        aquisicao_.Pesando = false;
    }
    abreGradePesagens();
    edtNumero->setText(QString::number(numero_carcaca));
    if (versaoControleEstoque != 1) {
        Edit2->setValue(0);
        nEdtQtdManual->setValue(1);
    }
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
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);
}

} // namespace talvo
