// The shared connection when the server loses its session: the loss is
// raised as such and nothing runs until the watcher has opened the session
// again, on the host's own handle, with the role, formats and company it had.

#include "DataAccessTest.h"
#include "Query.h"
#include "Transacao.h"
#include "VigiaConexao.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>


namespace talvo::test {
namespace {

class ConexaoPerdidaTest : public DataAccessTest {
protected:
    static QVariant valor(const QString& sql)
    {
        Query q;
        q.sql() << sql;
        q.open();
        return q.field(0).value();
    }
    // Runs the event loop until the signal came or the time is over.
    static bool espera(QSignalSpy& sinal, int ms = 15000)
    {
        const QDeadlineTimer prazo(ms);
        while (sinal.isEmpty() && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !sinal.isEmpty();
    }
};

TEST_F(ConexaoPerdidaTest, AStatementOnALostSessionRaisesTheLossAndNothingRunsUntilItIsBack)
{
    int perdas = 0;
    shared().aoPerder = [&] { ++perdas; };
    int idas = 0;
    shared().antesDoEnvio = [&](const QByteArray&) { ++idas; };
    ASSERT_EQ(valor("SELECT 1").toInt(), 1);
    derrubaSessao();

    try {
        valor("SELECT 2");
        FAIL() << "a lost session answered";
    } catch (const ConexaoPerdida& e) {
        EXPECT_EQ(e.primaryMessage(), ConexaoPerdida::Mensagem());
    }
    EXPECT_TRUE(shared().perdida());
    EXPECT_EQ(perdas, 1);
    const int idasAteAPerda = idas;

    // Every later statement, a transaction's start among them, is refused here.
    EXPECT_THROW(valor("SELECT 3"), ConexaoPerdida);
    EXPECT_THROW(shared().startTransaction(), ConexaoPerdida);
    EXPECT_EQ(idas, idasAteAPerda);
    EXPECT_EQ(perdas, 1);
}

TEST_F(ConexaoPerdidaTest, ATransactionCutByTheLossIsNeitherCommittedNorReportedCommitted)
{
    db().exec("CREATE TABLE IF NOT EXISTS public.corte (n int)");
    db().exec("GRANT ALL ON public.corte TO PUBLIC");
    db().exec("DELETE FROM public.corte");
    const auto grava = [&](bool cortaAntesDoCommit) {
        TransacaoEscopo transacao(shared());
        Query q;
        q.sql() << "INSERT INTO public.corte VALUES (1)";
        q.execSql();
        if (cortaAntesDoCommit)
            derrubaSessao();
        transacao.commit();
    };
    EXPECT_THROW(grava(true), ConexaoPerdida);
    EXPECT_EQ(db().value("SELECT count(*) FROM public.corte"), "0");
    // The scope ended without raising again (nothing left to roll back).
    EXPECT_TRUE(shared().perdida());
}

TEST_F(ConexaoPerdidaTest, TheWatcherOpensTheSessionAgainOnTheHostsHandleWithItsSetUp)
{
    db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Filial') ON CONFLICT DO NOTHING");
    valor("SELECT talvo.pkg_talvo_set_empresa(2)");
    valor("SELECT set_config('DateStyle', 'SQL, DMY', false)");
    PGconn* const handle = host().handle();
    VigiaConexao vigia(shared());
    QSignalSpy perdida(&vigia, &VigiaConexao::conexaoPerdida);
    QSignalSpy restabelecida(&vigia, &VigiaConexao::conexaoRestabelecida);

    derrubaSessao();
    EXPECT_THROW(valor("SELECT 1"), ConexaoPerdida);
    ASSERT_TRUE(espera(restabelecida));
    EXPECT_EQ(perdida.count(), 1);
    EXPECT_FALSE(shared().perdida());
    EXPECT_EQ(host().handle(), handle);
    EXPECT_EQ(PQstatus(handle), CONNECTION_OK);
    EXPECT_EQ(valor("SELECT talvo.pkg_talvo_get_empresa()").toInt(), 2);
    EXPECT_EQ(valor("SELECT current_setting('DateStyle')").toString(), "SQL, DMY");

    // A second loss is found and mended the same way.
    restabelecida.clear();
    derrubaSessao();
    EXPECT_THROW(valor("SELECT 1"), ConexaoPerdida);
    ASSERT_TRUE(espera(restabelecida));
    EXPECT_EQ(valor("SELECT 7").toInt(), 7);
}

TEST_F(ConexaoPerdidaTest, AnIdleSessionEndedByTheServerIsFoundWithoutAStatement)
{
    VigiaConexao vigia(shared());
    QSignalSpy perdida(&vigia, &VigiaConexao::conexaoPerdida);
    QSignalSpy restabelecida(&vigia, &VigiaConexao::conexaoRestabelecida);
    derrubaSessao();
    ASSERT_TRUE(espera(perdida, 5000));
    ASSERT_TRUE(espera(restabelecida));
    EXPECT_EQ(valor("SELECT 1").toInt(), 1);
}

TEST_F(ConexaoPerdidaTest, WhileTheServerRefusesTheWatcherKeepsTryingAndGetsInOnceItAccepts)
{
    VigiaConexao vigia(shared());
    QSignalSpy restabelecida(&vigia, &VigiaConexao::conexaoRestabelecida);
    const std::string banco = PQdb(host().handle());
    // From outside the plant's database, which may not close its own doors.
    PgConnection admin(adminConninfo());
    admin.exec("ALTER DATABASE \"" + banco + "\" WITH ALLOW_CONNECTIONS false");
    derrubaSessao();
    EXPECT_THROW(valor("SELECT 1"), ConexaoPerdida);
    // Several attempts are refused meanwhile.
    EXPECT_FALSE(espera(restabelecida, 2500));
    EXPECT_TRUE(shared().perdida());
    admin.exec("ALTER DATABASE \"" + banco + "\" WITH ALLOW_CONNECTIONS true");
    ASSERT_TRUE(espera(restabelecida));
    EXPECT_EQ(valor("SELECT 1").toInt(), 1);
}

} // namespace
} // namespace talvo::test
