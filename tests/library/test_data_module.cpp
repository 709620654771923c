// The data module on its own: a session the library opens itself is
// prepared for the terminals, and the company can be set.

#include "PgTest.h"
#include "QtPrint.h"
#include "Query.h"
#include "U_Datamodule_Library.h"

#include <QApplication>

namespace talvo::test {
namespace {

// Fixture over the suite's database that builds the login parameter list the data module takes
// through setParams.
class DataModule : public PlantTest {
protected:
    // Parameters for the operator's login over TCP to the suite's database.
    QStringList loginParams(const QString& company)
    {
        // Host and port are read back from a live libpq connection opened with the same TCP
        // conninfo, so the parameters name the server the suite actually reached; the probe closes
        // when the function returns.
        PgConnection probe(plant().tcpConninfo("OPERADOR", demoPassword()));
        QStringList params{"SERVER NAME=" + QString::fromUtf8(PQhost(probe.handle())),
                           "PORT=" + QString::fromUtf8(PQport(probe.handle())),
                           "DATABASE NAME=" + QString::fromStdString(plant().name()), "USER NAME=OPERADOR",
                           "PASSWORD=" + QString::fromStdString(demoPassword())};
        // A null company leaves the DEFAULT COMPANY line out entirely, which is how the first test
        // checks the default.
        if (!company.isNull())
            params << "DEFAULT COMPANY=" + company;
        return params;
    }
};

TEST_F(DataModule, AnOwnSessionIsPreparedForTheTerminals)
{
    // Company 2 must exist for the first case; ON CONFLICT DO NOTHING keeps the insert harmless
    // when the row is already there.
    db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Filial') ON CONFLICT DO NOTHING");
    struct Case {
        QString company;
        QString expected;
    };
    // A valid code is taken as given, while a missing line and a non-numeric code both leave the
    // session on company 1.
    for (const Case& c : {Case{"2", "2"}, Case{QString(), "1"}, Case{"abc", "1"}}) {
        // A fresh data module per case, so each case opens its own session from its own
        // parameters.
        TDataModule_Library dm;
        dm.Database1.setParams(loginParams(c.company));
        dm.Database1.open();
        Query q;
        q.sql() << "SELECT current_user AS papel, session_user AS login, current_setting('DateStyle') AS datas,"
                << " talvo.pkg_talvo_get_empresa() AS empresa";
        q.open();
        // The login stays OPERADOR while the current role is talvo_user, so the opened session has
        // switched role and set DateStyle and the company.
        EXPECT_EQ(q.fieldByName("PAPEL").asString(), "talvo_user");
        EXPECT_EQ(q.fieldByName("LOGIN").asString(), "OPERADOR");
        EXPECT_EQ(q.fieldByName("DATAS").asString(), "ISO, DMY");
        EXPECT_EQ(q.fieldByName("EMPRESA").asString(), c.expected) << "DEFAULT COMPANY=" << c.company.toStdString();
    }
}

TEST_F(DataModule, SetEmpresaChangesTheSessionsCompany)
{
    db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (3, 'Filial 3') ON CONFLICT DO NOTHING");
    TDataModule_Library dm;
    // Instead of opening its own session, the data module adopts the handle of a connection the
    // test owns, so the company can be read back on that same connection.
    PgConnection host(plant().conninfo());
    dm.Database1.adopt(host.handle());
    dm.SetEmpresa(3);
    EXPECT_EQ(host.value("SELECT talvo.pkg_talvo_get_empresa()"), "3");
    // Code 404, for which no company row was inserted, raises DatabaseError.
    EXPECT_THROW(dm.SetEmpresa(404), DatabaseError);
}

TEST(LanguageDispatcher, TranslatesTheScreensTextsAndFallsBackToPortuguese)
{
    LanguageDispatcher languages;
    // The lambda calls translate anew each time, so every check sees the language set just before
    // it.
    const auto caption = [] { return QCoreApplication::translate("talvo::TF_PesagemDesossa", "Entrada Produção"); };
    struct Case {
        int language;
        QString text;
    };
    // 3 appears twice to show switching back works; 0 and 4 fall back to the Portuguese source
    // text.
    for (const Case& c : {Case{3, "Production Entry"}, Case{2, "Entrada Producción"}, Case{1, "Entrada Produção"},
                          Case{3, "Production Entry"}, Case{0, "Entrada Produção"}, Case{4, "Entrada Produção"}}) {
        languages.setActiveLanguage(c.language);
        EXPECT_EQ(caption(), c.text) << c.language;
    }
    // After the fallback cases the dispatcher reports Portuguese, not the number 4 that was set
    // last.
    EXPECT_EQ(languages.activeLanguage(), LanguageDispatcher::Portuguese);

    // The record screens' questions follow the language too.
    const auto pergunta = [] { return QCoreApplication::translate("talvo::TF_DetailGrid5", "Dados alterados. Deseja gravar o registro?"); };
    // Language 1 returns the source text unchanged.
    for (const Case& c : {Case{2, "Desea gravar el registro?"}, Case{3, "Do you save record?"},
                          Case{1, "Dados alterados. Deseja gravar o registro?"}}) {
        languages.setActiveLanguage(c.language);
        EXPECT_EQ(pergunta(), c.text) << c.language;
    }
}

} // namespace
} // namespace talvo::test
