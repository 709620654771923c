// The helper routines against the plant database, and the text helpers.

#include "DataAccessTest.h"
#include "FormatSettings.h"
#include "RotinasBanco.h"

#include <unistd.h>

namespace talvo::test {
namespace {

// Adds nothing to DataAccessTest; it only gives the database tests of the helper routines their
// own suite name.
class RotinasBancoTest : public DataAccessTest {};

// Runs f and returns the message of the DatabaseError it throws, or an empty string when f returns
// normally; any other exception type passes through to the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return {};
}

TEST_F(RotinasBancoTest, SessionFacts)
{
    // On the fixture's default connection the login is postgres and the current company is 1.
    EXPECT_EQ(UsuarioBanco(), "postgres");
    EXPECT_EQ(EmpresaAtual(), 1);
    // Setting company 1 through the package function leaves EmpresaAtual unchanged at 1.
    host().exec("SELECT talvo.pkg_talvo_set_empresa(1)");
    EXPECT_EQ(EmpresaAtual(), 1);
    // The server's time and the test machine's clock are compared in whole seconds; 120 seconds of
    // drift are allowed because the two clocks are separate.
    const qint64 drift = std::abs(DataServidor().secsTo(QDateTime::currentDateTime()));
    EXPECT_LT(drift, 120);

    // The login stays the user when the session enables the terminals' role.
    PgConnection op(plant().tcpConninfo("OPERADOR", demoPassword()));
    // After SET ROLE the current role is talvo_user, so the OPERADOR expected below shows that
    // UsuarioBanco reports the login and not the active role.
    op.exec("SET ROLE talvo_user");
    // The shared connection is closed before adopting the operator's handle, so the routines under
    // test run over the OPERADOR session.
    shared().close();
    shared().adopt(op.handle());
    EXPECT_EQ(UsuarioBanco(), "OPERADOR");
    // Closing again leaves the shared connection unattached when op goes out of scope at the end
    // of the test.
    shared().close();
}

// Time stamps written inside a confirmation's transaction are the clock's,
// not the moment the transaction began.
TEST_F(RotinasBancoTest, ServerClockRunsInsideATransaction)
{
    // Both clock reads run in one transaction; with the transaction's start time they would be
    // equal, so the sleep of 1.2 s between them must show up as at least one second.
    shared().startTransaction();
    const QDateTime inicio = DataServidor();
    Query espera;
    espera.sql() << "SELECT pg_sleep(1.2)";
    espera.open();
    const QDateTime depois = DataServidor();
    shared().rollback();
    EXPECT_GE(inicio.secsTo(depois), 1) << inicio.toString(Qt::ISODate).toStdString() << " "
                                        << depois.toString(Qt::ISODate).toStdString();
    // Zero milliseconds shows the value is cut to whole seconds.
    EXPECT_EQ(depois.time().msec(), 0) << "to the second";
}

TEST_F(RotinasBancoTest, NextValueOfASequence)
{
    // The second call pads the name and upper-cases it yet draws the next value, first + 1, from
    // the same sequence, so the name is trimmed and its case does not matter.
    const double first = ProximoSequencial("talvo_pec.sq_pesagem_desossa");
    EXPECT_EQ(ProximoSequencial("  TALVO_PEC.SQ_PESAGEM_DESOSSA  "), first + 1);
    // The message carries the name trimmed but in the case it was given.
    EXPECT_EQ(errorOf([] { ProximoSequencial(" TALVO_VEN.SQ_NAO_EXISTE "); }),
              "Sequence TALVO_VEN.SQ_NAO_EXISTE não existe!");
    // Inside a transaction the failure leaves the transaction usable.
    shared().startTransaction();
    // The failed call inside the transaction draws nothing, and the next draw still works, giving
    // first + 2.
    EXPECT_FALSE(errorOf([] { ProximoSequencial("talvo.sq_nenhuma"); }).isEmpty());
    EXPECT_EQ(ProximoSequencial("talvo_pec.sq_pesagem_desossa"), first + 2);
    shared().commit();
}

TEST_F(RotinasBancoTest, ValueByKeyWithAndWithoutCondition)
{
    // Arguments are table, result column, key column, extra condition and key; an empty condition
    // matches on the key alone.
    EXPECT_EQ(BuscaValor("TALVO_PCP.LINHA_PRODUCAO", "DESCRICAO", "ID_LINHA_PRODUCAO", "", 1).toString(),
              "Desossa Bovinos");
    // A key with no row gives a null QVariant rather than an error.
    EXPECT_EQ(BuscaValor("TALVO_PCP.LINHA_PRODUCAO", "DESCRICAO", "ID_LINHA_PRODUCAO", "", 999), QVariant());
    // The condition is a second line wrapped in parentheses: an OR inside it
    // cannot widen the key's match.
    EXPECT_EQ(BuscaValor("TALVO_PCP.LINHA_PRODUCAO", "DESCRICAO", "ID_LINHA_PRODUCAO", "TIPO_PROCESSO = 'X' OR 1 = 1", 1)
                  .toString(),
              "Desossa Bovinos");
    // Row 1 has a process type other than 'I', so adding this condition makes the lookup find
    // nothing.
    EXPECT_EQ(BuscaValor("TALVO_PCP.LINHA_PRODUCAO", "DESCRICAO", "ID_LINHA_PRODUCAO", "TIPO_PROCESSO = 'I'", 1),
              QVariant());
    // Keys as text, as a real number and as a date; the key column may be an expression.
    host().exec("INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao)"
                " VALUES (9401, 1, 'Terminal Baixo')");
    // The key column is the expression upper(ESTACAO), and the text key must equal it after
    // upper-casing.
    EXPECT_EQ(BuscaValor("TALVO_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA", "upper(ESTACAO)", "", QString("TERMINAL BAIXO"))
                  .toLongLong(),
              9401);
    // With a comma as the decimal separator, the real key 9401.0 still finds row 9401, so the
    // number reaches the SQL without the locale's separator.
    const FormatSettings saved = FormatSettings::current();
    FormatSettings::current().decimalSeparator = ',';
    EXPECT_EQ(BuscaValor("TALVO_PCP.PARAMETRO_BALANCA", "ESTACAO", "ID_PARAMETRO_BALANCA", "", 9401.0).toString(),
              "Terminal Baixo");
    // EXPECT does not abort the test, so the saved settings are always restored here.
    FormatSettings::current() = saved;
    // A date key against DATA_PROGRAMACAO; the plant data has six rows programmed for the current
    // date.
    EXPECT_EQ(BuscaValor("TALVO_PCP.TABELA_PCP", "count(*)", "DATA_PROGRAMACAO", "", QDate::currentDate()).toInt(), 6);
}

TEST_F(RotinasBancoTest, ConfigurationAndCompany)
{
    EXPECT_EQ(LeConfig("VERSAO_CONTROLE_ESTOQUE").toInt(), 1);
    // With every configuration row deleted, LeConfig returns a null QVariant instead of throwing.
    host().exec("DELETE FROM talvo.config_talvo");
    EXPECT_EQ(LeConfig("VERSAO_CONTROLE_ESTOQUE"), QVariant());

    EXPECT_EQ(NomeEmpresa(1), "FRIGORÍFICO SERRA AZUL S.A.");
    // An unknown company code gives an empty name.
    EXPECT_EQ(NomeEmpresa(77), "");
    EXPECT_FALSE(LogotipoEmpresa().isNull());
    host().exec("UPDATE talvo_fis.empresa SET logotipo = NULL");
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    // No query at all for "all companies", and no logo but no error without a connection.
    shared().close();
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-1), "<Todas>");
    EXPECT_TRUE(LogotipoEmpresa().isNull());
}

TEST_F(RotinasBancoTest, ScratchListsTakeNumbersDatesAndText)
{
    // One scratch value, the column it must land in, and its text as PostgreSQL casts that column.
    struct Case {
        QVariant value;
        const char* column;
        const char* stored;
    };
    const Case cases[] = {
        {QVariant(42), "numero", "42"},
        {QVariant(2.75), "numero", "2.75"},
        {QVariant(QDate(2026, 12, 15)), "data", "2026-12-15 00:00:00"},
        {QVariant(QDateTime(QDate(2026, 12, 15), QTime(6, 5))), "data", "2026-12-15 06:05:00"},
        {QVariant(QString("Contra-filé")), "caracter", "Contra-filé"},
    };
    // Clearing key 7 first makes the row count exactly five.
    LimpaClausulaIn(7);
    for (const auto& c : cases)
        InsereClausulaIn(7, c.value);
    // coalesce gives the stored text of whichever column is filled, and the CASE names that
    // column.
    PgResult r = host().exec("SELECT coalesce(numero::text, data::text, caracter),"
                             " CASE WHEN numero IS NOT NULL THEN 'numero' WHEN data IS NOT NULL THEN 'data' ELSE 'caracter' END"
                             " FROM talvo.clausula_in WHERE chave = 7 ORDER BY 1");
    ASSERT_EQ(r.rows(), 5);
    std::map<std::string, std::string> stored;
    for (int i = 0; i < r.rows(); ++i)
        stored[r.text(i, 0)] = r.text(i, 1);
    for (const auto& c : cases)
        EXPECT_EQ(stored[c.stored], c.column) << c.stored;

    // A bool, a qlonglong, an empty QVariant and an int variant built from its metatype alone are
    // all refused, although QVariant(42) is accepted above.
    for (const QVariant& refused : {QVariant(true), QVariant(qlonglong(5)), QVariant(), QVariant(QMetaType::fromType<int>())})
        EXPECT_EQ(errorOf([&] { InsereClausulaIn(7, refused); }), "Tipo de dado inválido!") << refused.typeName();
    // Refused values add no rows.
    EXPECT_EQ(host().value("SELECT count(*) FROM talvo.clausula_in WHERE chave = 7"), "5");
    LimpaClausulaIn(7);
    EXPECT_EQ(host().value("SELECT count(*) FROM talvo.clausula_in WHERE chave = 7"), "0");
}

TEST_F(RotinasBancoTest, LayoutUseIsRecordedOverTheGivenAlias)
{
    // Clearing the date first makes the check below depend on this call alone.
    host().exec("UPDATE talvo_ven.layout_exp SET data_ultima_utilizacao = NULL WHERE id_layout_exp = 1");
    MarcaUsoLayout("DATA_BASE", 1);
    // The recorded use is today's date with the time cut off.
    EXPECT_EQ(host().value("SELECT data_ultima_utilizacao = trunc(localtimestamp) FROM talvo_ven.layout_exp"
                           " WHERE id_layout_exp = 1"),
              "t");
    // The same layout under any alias other than DATA_BASE raises a DatabaseError here.
    EXPECT_FALSE(errorOf([] { MarcaUsoLayout("Banco_Da_Thread", 1); }).isEmpty());
}

TEST_F(RotinasBancoTest, SessionParametersAreReadInOrderAndConsumed)
{
    // n_value fixes the order: LANGUAGE 1, DEFAULT COMPANY 2, USER NAME 3, SERVER NAME 4; 'OUTRA
    // COISA' has no *BDE* marker.
    host().exec("INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES"
                " ('*BDE*USER NAME', 'OPERADOR', 3), ('*BDE*LANGUAGE', '2', 1), ('OUTRA COISA', 'x', 0),"
                " ('*BDE*DEFAULT COMPANY', '1', 2), ('*BDE*SERVER *BDE*NAME', 'plant', 4)");
    // Each line is the name with every *BDE* removed, then = and c_value, in n_value order;
    // "SERVER *BDE*NAME" becomes "SERVER NAME".
    EXPECT_EQ(LeParametrosSessao(), "LANGUAGE=2\nDEFAULT COMPANY=1\nUSER NAME=OPERADOR\nSERVER NAME=plant\n");
    // The rows that were read are deleted; the unmarked row stays.
    EXPECT_EQ(host().value("SELECT string_agg(name, ',') FROM talvo.talvo_session"), "OUTRA COISA");
    EXPECT_EQ(LeParametrosSessao(), "");
}

TEST(TextHelpers, TerminalName)
{
    // Passing one byte less than the buffer keeps the zeroed last byte as the terminator even when
    // a long host name is cut.
    char host[16] = {};
    gethostname(host, sizeof host - 1);
    const QString computer = QString::fromLocal8Bit(host).toUpper();
    struct Case {
        std::optional<QString> client;
        QString expected;
    };
    // Each rejected value falls back to the upper-cased host name; "Console" is rejected but
    // "console" is kept, so the check is case-sensitive, and in " balança 2 " the spaces stay and
    // only ASCII letters are upper-cased.
    const Case cases[] = {
        {std::nullopt, computer},
        {QString("Console"), computer},
        {QString("MS Sans Serif"), computer},
        {QString("ABC"), computer},
        {QString("  "), computer},
        {QString("BAL?ANCA"), computer},
        {QString("BALANÇAÿ1"), computer},
        {QString("desossa07"), "DESOSSA07"},
        {QString(" balança 2 "), " BALANçA 2 "},
        {QString("console"), "CONSOLE"},
    };
    // Whether the variable was set is kept apart from its value, because an empty saved value
    // cannot tell set from unset.
    const QByteArray saved = qgetenv("ClientName");
    const bool had = qEnvironmentVariableIsSet("ClientName");
    for (const auto& c : cases) {
        if (c.client)
            qputenv("ClientName", c.client->toUtf8());
        else
            qunsetenv("ClientName");
        EXPECT_EQ(NomeTerminal(), c.expected) << (c.client ? c.client->toStdString() : "(unset)");
    }
    if (had)
        qputenv("ClientName", saved);
    else
        qunsetenv("ClientName");
}

TEST(TextHelpers, Substitution)
{
    struct Case {
        const char* text;
        const char* oldPart;
        const char* newPart;
        const char* expected;
    };
    // Every occurrence is replaced; "aaa" becomes "aaaaaa", so inserted text is not scanned again;
    // an empty old part changes nothing; matching is case-sensitive.
    const Case cases[] = {
        {"id in (/* ClausulaIN */) or id in (/* ClausulaIN */) order by 1", "/* ClausulaIN */", "1,2",
         "id in (1,2) or id in (1,2) order by 1"},
        {"sem marcador", "/* X */", "y", "sem marcador"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"texto", "", "x", "texto"},
        {"Caixa caixa", "caixa", "box", "Caixa box"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituiTexto(c.text, c.oldPart, c.newPart), c.expected) << c.text;

    Query q;
    q.sql() << "SELECT * FROM t" << "/* Clausula WHERE */" << "WHERE a = 1 /* Clausula WHERE */";
    // The replacement is applied to each line of the query's SQL list.
    SubstituiEmLista(q, "/* Clausula WHERE */", "AND b = 2");
    EXPECT_EQ(q.sql(), (QStringList{"SELECT * FROM t", "AND b = 2", "WHERE a = 1 AND b = 2"}));
}

TEST(TextHelpers, HexadecimalToText)
{
    struct Case {
        QByteArray hex;
        QString text;
    };
    // Each group of four hex digits is one UTF-16 unit, low byte first: "4100" is 0x0041 'A' and
    // "ac20" is 0x20AC '€'.
    const Case cases[] = {
        {"", ""},
        {"4100", "A"},
        {"41004200", "AB"},
        {"410042004", "AB"},  // a trailing odd digit is ignored
        {"4100420", "A"},     // a byte without its pair is no character
        {"e700e300", QString::fromUtf8("çã")},
        {"ac20", QString::fromUtf8("€")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexParaTexto(c.hex), c.text) << c.hex.toStdString();
}

TEST_F(RotinasBancoTest, RecordChangesAreSeenOnlyWhenValuesDiffer)
{
    // A null query counts as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    Query q;
    // FOTO is a null bytea, which is set below to check large-object columns.
    q.sql() << "SELECT id_linha_producao ID, descricao, 12.5::numeric PESO, NULL::bytea FOTO"
            << "FROM talvo_pcp.linha_producao ORDER BY 1";
    EXPECT_FALSE(RegistroAlterado(&q));  // closed
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));  // browsing

    q.edit();
    q.fieldByName("DESCRICAO").setValue(QString("Desossa Bovinos"));
    q.fieldByName("PESO").setValue(12.5);
    // Setting the same values again is no change, so the values are compared rather than the
    // setValue calls.
    EXPECT_FALSE(RegistroAlterado(&q)) << "values re-typed as they were";
    q.fieldByName("PESO").setValue(12.25);
    EXPECT_TRUE(RegistroAlterado(&q));
    // Cancel puts the original values back, so nothing differs any more.
    q.cancel();
    EXPECT_FALSE(RegistroAlterado(&q));

    q.edit();
    // Setting the null bytea to an empty QByteArray counts as a change.
    q.fieldByName("FOTO").setValue(QByteArray());
    EXPECT_TRUE(RegistroAlterado(&q)) << "a large object set while editing";
    q.cancel();

    q.append();
    // A freshly appended row is unchanged until one of its fields is set.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("DESCRICAO").setValue(QString("Nova"));
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    // After cancel the query is browsing, and setting a field throws DatabaseError.
    EXPECT_THROW(q.fieldByName("DESCRICAO").setValue(QString("fora de edição")), DatabaseError);
}

} // namespace
} // namespace talvo::test
