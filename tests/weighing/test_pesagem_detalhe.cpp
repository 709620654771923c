// The weighing screen over the demo plant: how it opens, its entry forms,
// the scale list and the keys.

#include "TelaPesagem.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace talvo::test {
namespace {

class PesagemAbertura : public TelaPesagemTest {};
TEST_F(PesagemAbertura, OpensOnTheChosenOrder)
{
    TF_PesagemDesossaDetalhe& tela = abre();
    EXPECT_EQ(tela.cmbOrdemProducao->currentData().toLongLong(), 10011);
    EXPECT_EQ(tela.txtOrdemProducao->text(), QStringLiteral("1001"));
    for (const auto& v : dialogos.vistos)
        ADD_FAILURE() << v.objeto.toStdString() << ": " << v.titulo.toStdString() << " / " << v.texto.toStdString();
    salva(QStringLiteral("pesagem_balanca.png"));
}

} // namespace
} // namespace talvo::test
