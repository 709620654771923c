#pragma once
// The return screen opened the way the operator opens it: the weighing screen
// of line 2's order 20011 over the production-entry list, its button
// "&Retornar Matéria-Prima", the scale simulator answering one frame of a
// script per request behind the terminal's network scale. Box 27
// ("00012027") was weighed into that order; its weighing is set to 10 kg.

#include "TelaPesagem.h"
#include "NumEdit.h"
#include "U_PesagemDesossaRetorno.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <stdexcept>
#include <string>

namespace talvo {
// The label queue's end (U_GeraEtiquetaProducao.h, whose label record shares
// its name with the weighing screen's and cannot be included beside it).
void EncerraFilaEtiquetas();
} // namespace talvo

namespace talvo::test {

// A control of a screen or dialog, found by its name; a test without it fails there.
template <typename Controle>
Controle* controle(const QObject& janela, const char* nome)
{
    auto* c = janela.findChild<Controle*>(QLatin1String(nome));
    if (!c)
        throw std::logic_error(std::string("no control ") + nome + " on " + janela.objectName().toStdString());
    return c;
}

class TelaRetornoTest : public TelaPesagemTest {
protected:
    void SetUp() override
    {
        TelaPesagemTest::SetUp();
        db().exec("UPDATE talvo_pec.pesagem_desossa SET peso = 10 WHERE id_pesagem_desossa = 23");
    }
    void TearDown() override
    {
        // The label queue's connection goes before the suite's database.
        EncerraFilaEtiquetas();
        TelaPesagemTest::TearDown();
    }

    // Runs corpo on the return screen while it is open over the weighing
    // screen, the scale answering the script's frames one per quadroRetorno().
    void naTelaRetorno(const QString& roteiro, const std::function<void(TF_PesagemDesossaRetorno&)>& corpo)
    {
        balancaPorPedido(roteiro);
        TF_PesagemDesossaDetalhe& pesagem = abre(2, 20011);
        pesagem.defineRetornoMateriaPrima([this](TF_PesagemDesossaDetalhe& p) { lista_->retornoMateriaPrima(p); });
        bool aberta = false;
        dialogos.responde([&](QDialog& d) {
            auto* tela = qobject_cast<TF_PesagemDesossaRetorno*>(&d);
            EXPECT_NE(tela, nullptr) << "the return screen, not " << d.objectName().toStdString();
            if (!tela)
                return 0;
            aberta = true;
            retorno_ = tela;
            tela->show();
            tela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
            EXPECT_TRUE(QTest::qWaitFor([&] { return tela->ssClientBalanca().Active(); }, Prazo));
            dialogos.vistos.clear();
            corpo(*tela);
            retorno_ = nullptr;
            return 0;
        });
        ASSERT_TRUE(pesagem.btnRetornar->isVisible());
        pesagem.btnRetornar->click();
        EXPECT_TRUE(aberta);
    }
    // A picture of a window as the operator sees it, under the build tree.
    static void fotografa(QWidget& janela, const QString& nome)
    {
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(janela.grab().save(pasta + QLatin1Char('/') + nome)) << nome.toStdString();
    }
    // Waits until the label port holds a label with this text.
    bool etiquetaCom(const QByteArray& texto)
    {
        return QTest::qWaitFor([&] { return bytesEtiquetas().contains(texto); }, 20000);
    }
    // Asks the scale for the next frame of its script and waits until the return screen read it.
    bool quadroRetorno()
    {
        QSignalSpy lidos(&retorno_->ssClientBalanca(), &TClientSocket::lido);
        QTcpSocket& socket = retorno_->ssClientBalanca().socket();
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
        socket.write(QByteArray(1, PedidoQuadro));
        socket.flush();
        return QTest::qWaitFor([&] { return !lidos.isEmpty(); }, Prazo);
    }
    // The operator opens the weighing (F1) and the reader reads a box.
    void abrePesagem(TF_PesagemDesossaRetorno& tela)
    {
        QTest::keyClick(controle<TNumEdit>(tela, "edtTara"), Qt::Key_F1);
        EXPECT_EQ(controle<QToolButton>(tela, "btnAbrirPesagem")->text(), QStringLiteral("F1-E&ncerrar Pesagem"));
    }
    // The returns of box 27 as "net:pieces" (their new boxes' net), oldest first.
    std::vector<std::string> retornos27() const
    {
        return db()
            .exec("SELECT to_char(r.peso_retorno, 'FM990.000') || ':' || to_char(le.peso, 'FM990.000')"
                  "  FROM talvo_pec.entrada_desossa_retorno r"
                  "  JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = r.id_lote_entrada_retorno"
                  " WHERE r.id_lote_entrada_lido = 27 ORDER BY r.id_entrada_desossa_retorno")
            .column(0);
    }

    TF_PesagemDesossaRetorno* retorno_ = nullptr;
};

} // namespace talvo::test
