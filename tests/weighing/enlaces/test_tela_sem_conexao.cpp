// The weighing screen on a line that keeps going while its links break: the
// scale simulator loops pieces, automatic weighing records them, and the
// database session is ended under the terminal, then the scale restarted.
// Each time the terminal records again by itself within 30 s, every piece
// once.

#include "TelaPesagem.h"
#include "VigiaConexao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

constexpr qint64 Ordem = 10011;
constexpr int PrazoVolta = 30000;
// Pieces of 85 and 90 kg gross (81.7 and 86.7 net of the trolley), each
// settling after some moving frames and taken off, over and over.
const QStringList Pecas{QStringLiteral("--script"), QStringLiteral("0x6,85~x3,85x8,0x6,90~x3,90x8"),
                        QStringLiteral("--loop"), QStringLiteral("--rate"), QStringLiteral("25")};

class TelaEnlaces : public TelaPesagemTest {
protected:
    void SetUp() override
    {
        TelaPesagemTest::SetUp();
        vigia_ = std::make_unique<VigiaConexao>(shared());
        dialogos.padrao = [this](QDialog& d) {
            for (QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().trimmed().isEmpty())
                    vistos << l->text().trimmed();
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        tela_.reset();
        vigia_.reset();
        TelaPesagemTest::TearDown();
    }
    int pesagens() const
    {
        return std::stoi(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " +
                               std::to_string(Ordem)));
    }
    // Waits until the order holds this many weighings; false when the time ran out.
    bool esperaPesagens(int quantas, int prazo = PrazoVolta)
    {
        return QTest::qWaitFor([&] { return pesagens() >= quantas; }, prazo);
    }
    // Each piece recorded once: the weights alternate, and the numbers follow one another.
    void confereUmaVezCada()
    {
        const auto linhas = db().exec("SELECT numero, to_char(peso, 'FM990.000') FROM talvo_pec.pesagem_desossa"
                                      " WHERE id_ordem_producao = " + std::to_string(Ordem) +
                                      " AND numero > 5 ORDER BY numero");
        for (int i = 0; i < linhas.rows(); ++i) {
            EXPECT_EQ(linhas.text(i, 0), std::to_string(6 + i)) << "numbers in sequence";
            EXPECT_TRUE(linhas.text(i, 1) == "81.700" || linhas.text(i, 1) == "86.700") << linhas.text(i, 1);
            if (i > 0)
                EXPECT_NE(linhas.text(i, 1), linhas.text(i - 1, 1)) << "piece " << linhas.text(i, 0) << " recorded twice";
        }
    }

    std::unique_ptr<VigiaConexao> vigia_;
    QStringList vistos;
};

TEST_F(TelaEnlaces, TheLineRecordsAgainByItselfAfterTheDatabaseAndTheScaleCameBack)
{
    balancaTcp(Pecas);
    const QString porta = tcp_->destino();
    TF_PesagemDesossaDetalhe& tela = abre(1, Ordem);
    tela.Edit3->setText(QStringLiteral("1001"));
    tela.CheckBox1->setChecked(true);
    tela.SpeedButton10->click();
    ASSERT_TRUE(esperaPesagens(7, 15000)) << "automatic weighing records the pieces";

    // The database session ends under the terminal.
    derrubaSessao();
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.lblSemConexao->isVisible(); }, 5000)) << "the operator is told";
    EXPECT_EQ(tela.lblSemConexao->text(), QStringLiteral("Sem conexão com o banco de dados — reconectando…"));
    const int antes = pesagens();
    ASSERT_TRUE(esperaPesagens(antes + 2, PrazoVolta - int(relogio.elapsed()))) << "recording again within 30 s";
    EXPECT_FALSE(tela.lblSemConexao->isVisible());
    confereUmaVezCada();

    // The scale restarts on the same port.
    tcp_.reset();
    QTest::qWait(500);
    const int semBalanca = pesagens();
    tcp_ = std::make_unique<SimuladorBalanca>(QStringList{QStringLiteral("--tcp"), porta} + Pecas);
    ASSERT_EQ(tcp_->destino(), porta);
    relogio.restart();
    ASSERT_TRUE(esperaPesagens(semBalanca + 2, PrazoVolta)) << "weighing resumes within 30 s";
    confereUmaVezCada();
    EXPECT_FALSE(vistos.join(QLatin1Char('|')).contains(QStringLiteral("server closed")))
        << "no error box with the library's own text: " << vistos.join(QLatin1Char('|')).toStdString();
}

// The production-entry list, alone on the screen, shows what is stored once the session is back.
class ListaEnlaces : public TelaEnlaces {};
TEST_F(ListaEnlaces, TheListIsReadAgainWhenTheSessionComesBack)
{
    lista_ = std::make_unique<TF_PesagemDesossa>();
    lista_->show();
    QComboBox* linha = lista_->DBLookupComboBox2;
    linha->setCurrentIndex(linha->findData(1));
    emit linha->activated(linha->currentIndex());
    const auto pesadas = [&] {
        EXPECT_TRUE(lista_->cxGrid1->localiza(QStringLiteral("ID_ORDEM_PRODUCAO"), Ordem));
        return lista_->cxGrid1->valor(QStringLiteral("PESADAS")).toInt();
    };
    const int antes = pesadas();
    derrubaSessao();
    // Another terminal records meanwhile.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso,"
              " sequencial_produto, data_movimento, forma_entrada, usuario, nome_terminal)"
              " VALUES (nextval('talvo_pec.sq_pesagem_desossa'), 10011, 6, 77.7, 101, localtimestamp(0), 'B',"
              " 'OPERADOR', 'OUTRO')");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shared().perdida() && pesadas() != antes; }, PrazoVolta));
}

} // namespace
} // namespace talvo::test
