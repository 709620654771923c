// The terminal when the database session is lost under it (a server restart,
// a network cut): every confirmation is either recorded once and told
// recorded, or told not recorded and absent, never half-written; the
// terminal says it is offline, takes no weight meanwhile and records again
// by itself once the session is back.

#include "SessaoPesagemTeste.h"
#include "VigiaConexao.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>

namespace talvo::test {
namespace {

// Order 10011 (product 1001: a piece weighs 40 to 120 kg net) has five weighings.
constexpr qint64 Ordem = 10011;
// The longest a lost session may take to come back here.
constexpr int PrazoVolta = 30000;

class SemConexaoTest : public SessaoPesagemTest {
protected:
    void SetUp() override
    {
        SessaoPesagemTest::SetUp();
        vigia_ = std::make_unique<VigiaConexao>(shared());
    }
    void TearDown() override
    {
        shared().antesDoEnvio = nullptr;
        sessao_.reset();
        vigia_.reset();
        SessaoPesagemTest::TearDown();
    }
    // The session on the order, scale form, product 1001, automatic weighing off, weighing open.
    TSessaoPesagem& prepara()
    {
        TSessaoPesagem& s = abre(Ordem);
        s.DigitaProduto(QStringLiteral("1001"));
        s.MarcaAutomatica(false);
        s.F1();
        EXPECT_TRUE(s.aquisicao().Pesando());
        operador.esquece();
        return s;
    }
    // A new piece settles on the scale: true when F5 may record it.
    bool pesaPeca(double bruto)
    {
        esvazia();
        pesa(bruto);
        return sessao_->tela().confirmaHabilitado;
    }
    // The session came back and the terminal knows it.
    bool voltou()
    {
        return QTest::qWaitFor([&] { return !shared().perdida() && !sessao_->tela().semConexao; }, PrazoVolta);
    }
    // The session is cut just before the statement that begins with this text is sent.
    void cortaAntesDe(const QByteArray& inicio)
    {
        shared().antesDoEnvio = [this, inicio](const QByteArray& sql) {
            if (!sql.trimmed().startsWith(inicio))
                return;
            shared().antesDoEnvio = nullptr;
            derrubaSessao();
        };
    }
    int pesagens() const { return PesagensDaOrdem(db(), Ordem); }
    std::vector<std::string> novas() const { return PesagensNovas(db(), Ordem); }
    QString mensagensVistas() const { return operador.mensagens.join(QLatin1Char('|')); }

    std::unique_ptr<VigiaConexao> vigia_;
};

class SemConexaoAntes : public SemConexaoTest {};
TEST_F(SemConexaoAntes, ACutConfirmationIsToldNotRecordedAndTheTerminalWaitsForTheSession)
{
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(pesaPeca(85.0));
    derrubaSessao();
    s.Confirma();
    EXPECT_TRUE(mensagensVistas().contains(QStringLiteral("NÃO foi gravada"))) << mensagensVistas().toStdString();
    EXPECT_TRUE(s.tela().semConexao);
    EXPECT_FALSE(s.tela().confirmaHabilitado);

    // Offline, no weight is taken and F5 records nothing.
    EXPECT_FALSE(pesaPeca(85.0));
    s.Confirma();
    EXPECT_EQ(pesagens(), 5);

    ASSERT_TRUE(voltou());
    EXPECT_EQ(s.pesagens().recordCount(), 5) << "the grid read again";
    ASSERT_TRUE(pesaPeca(85.0));
    s.Confirma();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
    EXPECT_TRUE(s.tela().confirmadoVisivel);
    EXPECT_EQ(s.pesagens().recordCount(), 6);
}

class SemConexaoIdle : public SemConexaoTest {};
TEST_F(SemConexaoIdle, AnIdleTerminalShowsOfflineAndComesBackByItself)
{
    TSessaoPesagem& s = prepara();
    derrubaSessao();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tela().semConexao; }, 5000)) << "the loss was seen without a statement";
    EXPECT_FALSE(pesaPeca(85.0));
    ASSERT_TRUE(voltou());
    ASSERT_TRUE(pesaPeca(85.0));
    s.Confirma();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
}

// The COMMIT itself cut: only the database knows, once back, and the terminal asks it.
class SemConexaoNoCommit : public SemConexaoTest {};
TEST_F(SemConexaoNoCommit, ACommitCutIsToldAsTheDatabaseHasItOnceBack)
{
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(pesaPeca(85.0));
    cortaAntesDe("COMMIT");
    s.Confirma();
    EXPECT_FALSE(mensagensVistas().contains(QStringLiteral("gravada"))) << "not told before the database answered";
    ASSERT_TRUE(voltou());
    EXPECT_EQ(pesagens(), 5);
    EXPECT_TRUE(mensagensVistas().contains(QStringLiteral("A pesagem de 81.700 kg NÃO foi gravada")))
        << mensagensVistas().toStdString();
}

// Cut after the commit (the grids read again): recorded, and told so at once.
class SemConexaoDepois : public SemConexaoTest {};
TEST_F(SemConexaoDepois, AWeighingCommittedBeforeTheCutIsToldRecorded)
{
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(pesaPeca(85.0));
    QSignalSpy confirmado(&s, &TSessaoPesagem::pesoConfirmado);
    bool commitou = false;
    shared().antesDoEnvio = [&](const QByteArray& sql) {
        if (commitou) {
            shared().antesDoEnvio = nullptr;
            derrubaSessao();
        }
        commitou = sql.trimmed().startsWith("COMMIT");
    };
    s.Confirma();
    EXPECT_EQ(confirmado.count(), 1);
    EXPECT_FALSE(mensagensVistas().contains(QStringLiteral("NÃO"))) << mensagensVistas().toStdString();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
    ASSERT_TRUE(voltou());
    EXPECT_EQ(s.pesagens().recordCount(), 6) << "the grid shows what is stored";
    EXPECT_EQ(novas().size(), 1u);
}

// Confirmations with the session cut at a random statement of each (its
// checks, its recording transaction, the reading of the grids after it), or
// not at all: every one recorded exactly once and told so, or told not
// recorded and absent; none partial, no number twice.
class SemConexaoCampanha : public SemConexaoTest {};
TEST_F(SemConexaoCampanha, EveryConfirmationIsRecordedOnceOrToldNotRecorded)
{
    TSessaoPesagem& s = prepara();
    // The statements of one confirmation, counted on a clean one.
    int instrucoes = 0;
    shared().antesDoEnvio = [&](const QByteArray&) { ++instrucoes; };
    ASSERT_TRUE(pesaPeca(60.0));
    s.Confirma();
    shared().antesDoEnvio = nullptr;
    ASSERT_EQ(pesagens(), 6);
    ASSERT_GT(instrucoes, 5);

    const unsigned semente = std::random_device{}();
    std::mt19937 sorteio(semente);
    // A quarter of the confirmations uncut (0 or below), the others cut at one of their statements.
    std::uniform_int_distribution<int> ponto(-instrucoes / 3, instrucoes);
    constexpr int Tentativas = 100;
    int gravadas = 0, naoGravadas = 0, semResposta = 0, divergentes = 0, cortes = 0;
    std::map<std::string, bool> contadas;  // net weight → told recorded
    for (int i = 0; i < Tentativas; ++i) {
        const double bruto = 50.0 + 0.05 * i;
        const std::string liquido = QString::number(bruto - 3.3, 'f', 3).toStdString();
        ASSERT_TRUE(pesaPeca(bruto)) << "attempt " << i << " (seed " << semente << ")";
        const int corte = ponto(sorteio);
        int enviadas = 0;
        if (corte > 0) {
            ++cortes;
            shared().antesDoEnvio = [&](const QByteArray&) {
                if (++enviadas == corte) {
                    shared().antesDoEnvio = nullptr;
                    derrubaSessao();
                }
            };
        }
        operador.esquece();
        QSignalSpy confirmado(&s, &TSessaoPesagem::pesoConfirmado);
        s.Confirma();
        shared().antesDoEnvio = nullptr;
        if (s.tela().semConexao || shared().perdida())
            ASSERT_TRUE(voltou()) << "attempt " << i;
        const QString vistas = mensagensVistas();
        const bool disseGravada = confirmado.count() == 1 || vistas.contains(QStringLiteral("FOI gravada"));
        const bool disseNaoGravada = vistas.contains(QStringLiteral("NÃO foi gravada"));
        const int noBanco = std::stoi(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " +
                                            std::to_string(Ordem) + " AND peso = " + liquido));
        if (disseGravada && !disseNaoGravada && noBanco == 1)
            ++gravadas;
        else if (disseNaoGravada && !disseGravada && noBanco == 0)
            ++naoGravadas;
        else if (!disseGravada && !disseNaoGravada)
            ++semResposta;
        else
            ++divergentes;
        EXPECT_TRUE((disseGravada && noBanco == 1) || (disseNaoGravada && noBanco == 0))
            << "attempt " << i << " cut at statement " << corte << " of " << instrucoes << " (seed " << semente
            << "): told recorded " << disseGravada << ", not recorded " << disseNaoGravada << ", rows " << noBanco
            << "; " << vistas.toStdString();
    }
    const std::string ordem = std::to_string(Ordem);
    const int duplicadas = std::stoi(valor("SELECT count(*) FROM (SELECT numero FROM talvo_pec.pesagem_desossa"
                                           " WHERE id_ordem_producao = " + ordem + " GROUP BY numero HAVING count(*) > 1) d"));
    const int pesosRepetidos = std::stoi(valor("SELECT count(*) FROM (SELECT peso FROM talvo_pec.pesagem_desossa"
                                               " WHERE id_ordem_producao = " + ordem + " AND numero > 6"
                                               " GROUP BY peso HAVING count(*) > 1) d"));
    // A weighing without its stock account entry (the demo's five have none)
    // or out of the numbering is half-written.
    const int parciais = std::stoi(valor(
        "SELECT count(*) FROM talvo_pec.pesagem_desossa p WHERE p.id_ordem_producao = " + ordem +
        " AND ((p.numero > 5 AND p.sq_conta_corrente_entrada IS NULL) OR p.numero <> (SELECT count(*) FROM talvo_pec.pesagem_desossa q"
        " WHERE q.id_ordem_producao = p.id_ordem_producao AND q.numero <= p.numero))"));
    std::cout << "campaign (seed " << semente << "): " << Tentativas << " confirmations tried, " << cortes
              << " with the session cut, " << gravadas << " recorded, " << naoGravadas << " reported not recorded, "
              << semResposta << " unanswered, " << divergentes << " told otherwise than stored, partial = " << parciais
              << ", duplicates = " << duplicadas + pesosRepetidos << std::endl;
    EXPECT_EQ(gravadas + naoGravadas, Tentativas);
    EXPECT_EQ(parciais, 0);
    EXPECT_EQ(duplicadas, 0);
    EXPECT_EQ(pesosRepetidos, 0);
    EXPECT_GT(naoGravadas, 0) << "the cuts reached the recording";

    // And the terminal records again afterwards.
    ASSERT_TRUE(pesaPeca(99.0));
    s.Confirma();
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " + ordem +
                    " AND peso = 95.700"),
              "1");
}

// Sixteen terminals, each a process of its own, confirming on one order at
// once: every confirmation recorded or refused with a message, no number twice.
class MuitosTerminais : public SessaoPesagemTest {};
TEST_F(MuitosTerminais, SixteenTerminalsOnOneOrderNeverShareANumber)
{
    constexpr int Terminais = 16;
    constexpr int Pecas = 5;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TALVO_CONNINFO"),
                    QString::fromStdString(plant().tcpConninfo("OPERADOR", demoPassword())));
    ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("TERMSESSAO"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<std::unique_ptr<QProcess>> terminais;
    for (int t = 0; t < Terminais; ++t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // Each terminal its own weights: 50, 51, ... kg gross, a hundredth more per piece.
        p->start(QStringLiteral(TALVO_TERMINAL_CARGA),
                 {QString::number(Ordem), QString::number(Pecas), QString::number(50 + t)});
        terminais.push_back(std::move(p));
    }
    std::vector<double> gravados;
    int recusados = 0;
    for (auto& p : terminais) {
        ASSERT_TRUE(p->waitForFinished(240000)) << "a terminal did not finish";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList linhas = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(linhas.size(), Pecas) << "every confirmation answered";
        for (const QString& l : linhas) {
            if (l.startsWith(QLatin1String("G ")))
                gravados.push_back(l.mid(2).toDouble());
            else {
                ++recusados;
                EXPECT_GT(l.size(), 2) << "a refusal carries its message";
            }
        }
    }
    const std::string ordem = std::to_string(Ordem);
    EXPECT_EQ(PesagensDaOrdem(db(), Ordem), 5 + int(gravados.size()));
    EXPECT_EQ(valor("SELECT count(DISTINCT numero) = count(*) AND max(numero) = count(*)"
                    " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " + ordem),
              "t")
        << "numbers unique and in sequence";
    for (double bruto : gravados)
        EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = " + ordem +
                        " AND peso = " + QString::number(bruto - 3.3, 'f', 3).toStdString()),
                  "1")
            << bruto;
    std::cout << Terminais << " terminals: " << gravados.size() << " recorded, " << recusados << " refused" << std::endl;
}

} // namespace
} // namespace talvo::test
