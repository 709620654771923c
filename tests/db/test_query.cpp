// The data-access layer against the plant database: parameters, binding,
// fields, navigation, transactions, errors and the adopted handle.

#include "DataAccessTest.h"
#include "FormatSettings.h"
#include "Query.h"
#include "ResultModel.h"
#include "Transacao.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <unistd.h>

namespace talvo::test {
namespace {

// Every test gets a fresh shared connection adopting the host's handle, and each Query built
// without an alias runs over it.
class QueryTest : public DataAccessTest {};

TEST_F(QueryTest, ParametersAreFoundOutsideLiteralsCommentsAndCasts)
{
    struct Case {
        QStringList lines;
        QStringList names;
    };
    // Markers inside single-quoted literals, double-quoted names, line and block comments and
    // dollar-quoted bodies are skipped. "::" is a cast, :V and :v are one parameter that keeps its
    // first spelling, and a name made only of digits still counts.
    const Case cases[] = {
        {{"SELECT * FROM t WHERE a = :ID_ORDEM AND b = :Data"}, {"ID_ORDEM", "Data"}},
        {{"SELECT ':NAO', \":NEM\" FROM t WHERE a = :SIM"}, {"SIM"}},
        {{"SELECT 1 -- :COMENTARIO", "FROM t /* :BLOCO", ":AINDA */ WHERE x = :X"}, {"X"}},
        {{"SELECT :V::numeric, '1'::text WHERE :v = 1"}, {"V"}},
        {{"SELECT $corpo$ :DENTRO $corpo$, :FORA"}, {"FORA"}},
        {{"SELECT 'it''s :NAO', :SIM2"}, {"SIM2"}},
        {{"SELECT * FROM t WHERE k = :1"}, {"1"}},
    };
    for (const auto& c : cases) {
        Query q;
        // The lines are read as one text, so a block comment opened on one line and closed on the
        // next hides the marker between them.
        q.sql() = c.lines;
        EXPECT_EQ(q.paramNames(), c.names) << c.lines.join("\n").toStdString();
    }
}

TEST_F(QueryTest, ParameterListFollowsTheTextAndKeepsValues)
{
    Query q;
    q.sql() << "SELECT :A + :B AS SOMA";
    // Lookup ignores case: "a" finds :A.
    q.paramByName("a").setValue(2);
    q.paramByName("B").setValue(3);
    q.open();
    EXPECT_EQ(q.fieldByName("soma").asInteger(), 5);
    // A marker replaced line by line: the kept name keeps its value.
    q.sql()[0] = "SELECT :A * 10 AS SOMA";
    // Editing a line through sql() rebuilds the list from the new text. A keeps the value 2 it
    // already had, so the next open gives 2 * 10 = 20, and B, no longer in the text, cannot be
    // found.
    EXPECT_EQ(q.paramNames(), QStringList{"A"});
    q.open();
    EXPECT_EQ(q.fieldByName("SOMA").asInteger(), 20);
    EXPECT_THROW(q.paramByName("B"), DatabaseError);
}

TEST_F(QueryTest, ValuesBindWithTheTypeOfTheValue)
{
    host().exec("CREATE TABLE t_bind (n numeric, d timestamp(0), c varchar, b bytea)");
    Query ins;
    ins.sql() << "INSERT INTO t_bind (n, d, c, b) VALUES (:N, :D, :C, :B)";
    const QByteArray bytes("\x00\x01\xff\x7f", 4);
    ins.paramByName("N").setValue(12.345);
    ins.paramByName("D").setValue(QDateTime(QDate(2026, 12, 3), QTime(8, 30, 15)));
    ins.paramByName("C").setValue(QString("Picanha maturada"));
    ins.paramByName("B").setValue(bytes);
    ins.execSql();
    // Empty text is NULL, a date alone is midnight, a whole number stays whole.
    ins.paramByName("N").setValue(7);
    ins.paramByName("D").setValue(QDate(2026, 12, 4));
    ins.paramByName("C").setValue(QString(""));
    ins.paramByName("B").setValue(QVariant());
    ins.execSql();

    // Ordering by n descending puts the 12.345 row first and the 7 row second, which the row
    // indexes below rely on.
    PgResult r = host().exec("SELECT n::text, d::text, c, encode(b, 'hex') FROM t_bind ORDER BY t_bind.n DESC");
    // The numeric column holds exactly 12.345, with no float rounding tail.
    EXPECT_EQ(r.text(0, 0), "12.345");
    EXPECT_EQ(r.text(0, 1), "2026-12-03 08:30:15");
    EXPECT_EQ(r.text(0, 2), "Picanha maturada");
    EXPECT_EQ(r.text(0, 3), "0001ff7f");
    EXPECT_EQ(r.text(1, 0), "7");
    EXPECT_EQ(r.text(1, 1), "2026-12-04 00:00:00");
    // at() gives nullopt for SQL NULL, so both the empty string and the invalid variant were sent
    // as NULL.
    EXPECT_EQ(r.at(1, 2), std::nullopt);
    EXPECT_EQ(r.at(1, 3), std::nullopt);

    // Text compares with a number column as the server converts it.
    Query sel;
    sel.sql() << "SELECT c FROM t_bind WHERE n = :N";
    // The text uses '.' whatever the process formats are, because the server does the conversion.
    sel.paramByName("N").setValue(QString("12.345"));
    sel.open();
    EXPECT_EQ(sel.fieldByName("C").asString(), "Picanha maturada");

    // A list of ids is one array value; anything but numbers in it is refused.
    Query lista;
    lista.sql() << "SELECT count(*) AS N, string_agg(c, ',') AS C FROM t_bind WHERE n = ANY (:IDS)";
    lista.paramByName("IDS").setValue(QVariantList{7, 12.345, 99});
    lista.open();
    // 7 and 12.345 match rows and 99 matches none, so the count is 2. string_agg skips the NULL c
    // of row 7, leaving one name.
    EXPECT_EQ(lista.fieldByName("N").asInteger(), 2);
    EXPECT_EQ(lista.fieldByName("C").asString(), "Picanha maturada");
    // An empty list is a valid empty array: no rows match, and nothing is raised.
    lista.paramByName("IDS").setValue(QVariantList{});
    lista.open();
    EXPECT_EQ(lista.fieldByName("N").asInteger(), 0);
    // Text in the list that is not a number makes open fail, so list items cannot add to the
    // statement.
    lista.paramByName("IDS").setValue(QVariantList{7, QStringLiteral("1) OR (1=1")});
    EXPECT_THROW(lista.open(), DatabaseError);
}

TEST_F(QueryTest, FieldsAreFoundByNameAndTyped)
{
    Query q;
    q.sql() << "SELECT 12.5::numeric PESO, 3::int QTDE, timestamp '2026-12-03 08:30:00' \"Data\", 'x'::varchar TEXTO,"
            << " '\\x4142'::bytea LOGO, NULL::numeric VAZIO";
    q.open();
    struct Expect {
        const char* name;
        FieldType type;
    };
    // The numeric and int columns are both Number. Names are found ignoring case, including the
    // quoted "Data".
    for (const Expect& e : {Expect{"peso", FieldType::Number}, Expect{"Qtde", FieldType::Number},
                            Expect{"DATA", FieldType::DateTime}, Expect{"texto", FieldType::Text},
                            Expect{"logo", FieldType::Blob}})
        EXPECT_EQ(q.fieldByName(e.name).type(), e.type) << e.name;
    EXPECT_DOUBLE_EQ(q.fieldByName("PESO").asFloat(), 12.5);
    EXPECT_EQ(q.fieldByName("QTDE").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("Data").asDateTime(), QDateTime(QDate(2026, 12, 3), QTime(8, 30)));
    // The bytea literal '\x4142' holds the two bytes 0x41 0x42, read back as "AB".
    EXPECT_EQ(q.fieldByName("LOGO").asBytes(), QByteArray("AB"));
    EXPECT_TRUE(q.fieldByName("VAZIO").isNull());
    // A null field reads as empty text, while isNull still tells it apart from an empty string.
    EXPECT_EQ(q.fieldByName("VAZIO").asString(), "");

    FormatSettings& fmt = FormatSettings::current();
    const FormatSettings saved = fmt;
    fmt.decimalSeparator = ',';
    EXPECT_EQ(q.fieldByName("PESO").asString(), "12,5");
    EXPECT_EQ(q.fieldByName("DATA").asString(), "03/12/2026 08:30:00");
    fmt = saved;

    try {
        q.fieldByName("NAO_EXISTE");
        ADD_FAILURE() << "found a field that does not exist";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "Campo \"NAO_EXISTE\" não encontrado!");
    }
}

// A repeated name gets the suffix _1, _2 and so on, counting the earlier columns with the same
// name in any case. The quoted "X1" keeps its capitals yet is the third x1, so it becomes X1_2.
TEST_F(QueryTest, RepeatedNamesAreToldApartInOrder)
{
    Query q;
    q.sql() << "SELECT 'a' X1, 'b' x1, 'c' X2, 'd' \"X1\", 'e' X1";
    q.open();
    QStringList nomes;
    for (int c = 0; c < q.fieldCount(); ++c)
        nomes << q.field(c).name() + QLatin1Char('=') + q.field(c).asString();
    // Names repeat ignoring case, as fields are found; unquoted ones come back in lower case.
    EXPECT_EQ(nomes, (QStringList{"x1=a", "x1_1=b", "x2=c", "X1_2=d", "x1_3=e"}));
    // A bare name finds the first of the repeats.
    EXPECT_EQ(q.fieldByName("x1").asString(), "a");
    // typeOid is the server's own type number, so the untyped literal 'b' comes back as text.
    EXPECT_EQ(q.field(1).typeOid(), 25u) << "the server's type: text";
}

TEST_F(QueryTest, RowsAreWalkedAndLocated)
{
    Query q;
    q.sql() << "SELECT g N, 'caixa ' || g NOME FROM generate_series(1, 3) g ORDER BY g";
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    QStringList seen;
    for (; !q.eof(); q.next())
        seen << q.fieldByName("NOME").asString();
    EXPECT_EQ(seen, (QStringList{"caixa 1", "caixa 2", "caixa 3"}));
    // When next passes the last row, eof turns true but the current row stays on that row rather
    // than moving past it.
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);  // eof stays on the last row
    q.prior();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    q.first();
    // first() puts the current row on row 1, and bof reports that.
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);

    EXPECT_TRUE(q.locate("nome", QString("caixa 2")));
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_FALSE(q.locate("NOME", QString("caixa 9")));
    // When locate finds nothing it returns false and leaves the current row where it was.
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);
    EXPECT_TRUE(q.locate("N", 3));
    // recNo counts from zero: N = 3 sits on the third row, number 2.
    EXPECT_EQ(q.recNo(), 2);

    Query none;
    none.sql() << "SELECT 1 X WHERE false";
    none.open();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.eof());
    // An empty result still has its columns: the field is found by name and reads as null.
    EXPECT_TRUE(none.fieldByName("X").isNull());
}

TEST_F(QueryTest, StatementsOutsideATransactionCommitAtOnce)
{
    PgConnection other(plant().conninfo());
    Query q;
    q.sql() << "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID, 'Autocommit')";
    q.paramByName("ID").setValue(9301);
    q.execSql();
    EXPECT_FALSE(shared().inTransaction());
    // The second connection sees the row at once, so each statement outside a transaction commits
    // by itself.
    EXPECT_EQ(other.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = 9301"), "1");
}

TEST_F(QueryTest, AFailedStatementInsideATransactionUndoesOnlyItself)
{
    PgConnection other(plant().conninfo());
    shared().startTransaction();
    EXPECT_TRUE(shared().inTransaction());
    Query q;
    q.sql() << "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID, 'Em transação')";
    q.paramByName("ID").setValue(9311);
    q.execSql();
    // Until the commit, the other session cannot see the insert.
    EXPECT_EQ(other.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = 9311"), "0");
    try {
        q.execSql();  // the same key again
        ADD_FAILURE() << "a duplicate key was accepted";
    } catch (const DatabaseError& e) {
        // 23505 is PostgreSQL's unique-violation state.
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().contains("duplicate key value violates unique constraint \"pk_processo\"")) << e.what();
    }
    q.paramByName("ID").setValue(9312);
    // The transaction keeps working after the refused insert, and the commit keeps both 9311 and
    // 9312, so the failure undid only its own statement.
    q.execSql();
    shared().commit();
    EXPECT_FALSE(shared().inTransaction());
    EXPECT_EQ(other.value("SELECT string_agg(id_processo::text, ',' ORDER BY 1) FROM talvo_pcp.processo"
                          " WHERE id_processo IN (9311, 9312)"),
              "9311,9312");

    shared().startTransaction();
    q.paramByName("ID").setValue(9313);
    q.execSql();
    shared().rollback();
    EXPECT_EQ(other.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = 9313"), "0");

    // A statement text that commits ends the transaction it runs in.
    shared().startTransaction();
    q.paramByName("ID").setValue(9314);
    q.execSql();
    Query commit;
    commit.sql() << "COMMIT";
    commit.execSql();
    // inTransaction follows the state after the statement text as well, not only calls to commit
    // and rollback.
    EXPECT_FALSE(shared().inTransaction());
    EXPECT_EQ(other.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = 9314"), "1");
}

// A server error keeps its primary message apart from the severity, detail,
// hint and context lines of its whole text; the layer's own errors are
// their whole text.
TEST_F(QueryTest, ServerErrorsKeepTheirPrimaryMessageApart)
{
    struct Caso {
        const char* nome;
        QStringList sql;
        // When it is invalid, the statement has no :ID parameter and nothing is bound.
        QVariant id;  // bound to :ID when valid
        QString primaria;
        QStringList noTexto;
    };
    // Each case gives the primary message alone, and lists pieces that must appear in the whole
    // text, which includes severity, DETAIL, HINT and CONTEXT lines. The duplicate key text is the
    // server's own wording.
    const Caso casos[] = {
        {"a block's refusal", {"DO $$ BEGIN RAISE EXCEPTION 'Operação recusada' USING DETAIL = 'o detalhe', HINT = 'a dica';"
                               " END $$"},
         {}, "Operação recusada", {"ERROR:  Operação recusada", "DETAIL:  o detalhe", "HINT:  a dica"}},
        {"a routine's refusal", {"SELECT talvo.pkg_talvo_set_empresa(:ID)"}, 999, "Empresa 999 não cadastrada!",
         {"ERROR:  Empresa 999 não cadastrada!", "CONTEXT:"}},
        {"a duplicate key", {"INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID, 'Repetido')"}, 1,
         "duplicate key value violates unique constraint \"pk_processo\"", {"DETAIL:  Key (id_processo)=(1)"}},
    };
    for (const Caso& c : casos) {
        Query q;
        q.sql() = c.sql;
        if (c.id.isValid())
            q.paramByName("ID").setValue(c.id);
        try {
            q.execSql();
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.primaryMessage(), c.primaria) << c.nome;
            // The free function MensagemPrincipal gives the same primary message as the method.
            EXPECT_EQ(MensagemPrincipal(e), c.primaria) << c.nome;
            for (const QString& parte : c.noTexto)
                EXPECT_TRUE(e.message().contains(parte)) << c.nome << ": " << e.what();
        }
    }
    const DatabaseError camada(QStringLiteral("Parâmetro \"X\" não encontrado!"));
    EXPECT_EQ(camada.primaryMessage(), camada.message());
    // For any other std::exception it returns the whole what() text, line breaks included.
    EXPECT_EQ(MensagemPrincipal(std::runtime_error("Balança desconectada\nna linha 2")),
              QStringLiteral("Balança desconectada\nna linha 2"));
}

// A scope's transaction: kept only when committed; a scope inside a
// transaction begun by someone else leaves it to its owner.
TEST_F(QueryTest, AScopedTransactionRollsBackUnlessCommitted)
{
    PgConnection other(plant().conninfo());
    const auto insere = [](int id) {
        Query q;
        q.sql() << "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID, 'Escopo')";
        q.paramByName("ID").setValue(id);
        q.execSql();
    };
    const auto existe = [&](int id) {
        return other.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = " + std::to_string(id)) == "1";
    };
    {
        TransacaoEscopo t(shared());
        // No transaction was open, so the scope starts one and owns it.
        EXPECT_TRUE(t.propria());
        insere(9321);
        t.commit();
    }
    EXPECT_TRUE(existe(9321));
    // Leaving the scope by an exception, without commit, rolls its transaction back and leaves the
    // connection outside any transaction.
    try {
        TransacaoEscopo t(shared());
        insere(9322);
        throw std::runtime_error("interrompida");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(shared().inTransaction());
    EXPECT_FALSE(existe(9322)) << "an exception rolls the scope back";

    {
        // With false the scope starts nothing and owns nothing, so each insert commits at once.
        TransacaoEscopo t(shared(), false);
        EXPECT_FALSE(t.propria());
        insere(9323);
        EXPECT_FALSE(shared().inTransaction()) << "not its own: each statement commits by itself";
    }
    EXPECT_TRUE(existe(9323));

    shared().startTransaction();
    {
        TransacaoEscopo dentro(shared());
        // A transaction is already open, so the scope only joins it.
        EXPECT_FALSE(dentro.propria());
        insere(9324);
        // Commit on a scope that does not own the transaction leaves it open; 9324 stays unseen by
        // the other session.
        dentro.commit();
    }
    {
        TransacaoEscopo dentro(shared());
        // Ending this scope without commit does not roll back the outer transaction either.
        insere(9325);
    }
    EXPECT_TRUE(shared().inTransaction()) << "the walk's transaction is the walk's";
    EXPECT_FALSE(existe(9324));
    // Only the owner's rollback decides, and it discards both inserts.
    shared().rollback();
    EXPECT_FALSE(existe(9324));
    EXPECT_FALSE(existe(9325));
}

TEST_F(QueryTest, TheAdoptedHandleOutlivesTheConnection)
{
    Query q;
    q.sql() << "SELECT 1 UM";
    q.open();
    // close() lets go of the adopted handle without closing it: the host can still query over it,
    // and datasets over the connection become inactive.
    shared().close();
    EXPECT_FALSE(q.active()) << "closing the connection closes its datasets";
    EXPECT_FALSE(shared().connected());
    EXPECT_EQ(PQstatus(host().handle()), CONNECTION_OK);
    EXPECT_EQ(host().value("SELECT 2"), "2");
    // Until a handle is adopted again the dataset cannot open. Adopting a null handle raises an
    // error.
    EXPECT_THROW(q.open(), DatabaseError);
    shared().adopt(host().handle());
    EXPECT_NO_THROW(q.open());
    EXPECT_THROW(shared().adopt(nullptr), DatabaseError);
}

TEST_F(QueryTest, AliasesIgnoreCase)
{
    // Aliases are found ignoring case: "data_base" finds the shared connection.
    Query q("data_base");
    q.sql() << "SELECT 'ok' R";
    q.open();
    EXPECT_EQ(q.fieldByName("R").asString(), "ok");
    Query unknown("Outro_Banco");
    unknown.sql() << "SELECT 1";
    try {
        unknown.open();
        ADD_FAILURE() << "ran over an alias nobody registered";
    } catch (const DatabaseError& e) {
        // The message names the alias exactly as the query spelled it.
        EXPECT_EQ(e.message(), "Banco de dados \"Outro_Banco\" não encontrado!");
    }
}

TEST_F(QueryTest, AConnectionOpensItselfFromItsParameterList)
{
    // Adding the process id gives each run its own role name.
    const std::string role = "T_OPEN_" + std::to_string(getpid());
    PgConnection admin(adminConninfo());
    admin.exec("DROP ROLE IF EXISTS \"" + role + "\"");
    admin.exec("CREATE ROLE \"" + role + "\" LOGIN PASSWORD 'segredo' IN ROLE talvo_user");
    // This probe only reads the host and port that libpq resolved, so the connection's own
    // parameters point at the same server.
    PgConnection probe(plant().tcpConninfo(role, "segredo"));
    const QString host = QString::fromUtf8(PQhost(probe.handle()));
    const QString port = QString::fromUtf8(PQport(probe.handle()));

    Connection own("Banco_Proprio");
    // Parameters are NAME=value strings, and param() finds them ignoring case, as the next line
    // shows.
    own.setParams({"SERVER NAME=" + host, "PORT=" + port, "DATABASE NAME=" + QString::fromStdString(plant().name()),
                   "USER NAME=" + QString::fromStdString(role), "PASSWORD=segredo", "NET PROTOCOL=TNS",
                   "DEFAULT COMPANY=1"});
    EXPECT_EQ(own.param("default company"), "1");
    int afterConnect = 0;
    // afterConnect runs once, after the session is open, and sees the connection as connected.
    own.afterConnect = [&](Connection& c) {
        ++afterConnect;
        EXPECT_TRUE(c.connected());
    };
    own.open();
    EXPECT_EQ(afterConnect, 1);
    Query q("banco_proprio");
    q.sql() << "SELECT session_user U";
    q.open();
    EXPECT_EQ(q.fieldByName("U").asString().toStdString(), role);
    // Changing parameters while the handle is open raises DatabaseError.
    EXPECT_THROW(own.setParams({}), DatabaseError) << "parameters changed under an open handle";
    PGconn* handle = own.handle();
    own.close();
    EXPECT_FALSE(own.connected());
    // The handle was taken while connected, so an open connection exposes a non-null handle of its
    // own.
    EXPECT_NE(handle, nullptr);

    own.setParams({"SERVER NAME=" + host, "PORT=" + port, "USER NAME=" + QString::fromStdString(role), "PASSWORD=errada"});
    // A wrong password makes open raise DatabaseError instead of leaving a half-open connection.
    EXPECT_THROW(own.open(), DatabaseError);
    admin.exec("DROP ROLE \"" + role + "\"");
}

TEST_F(QueryTest, ResultRowsFeedItemViews)
{
    Query q;
    q.sql() << "SELECT g ID, g * 1.5 PESO FROM generate_series(1, 2) g ORDER BY g";
    q.open();
    ResultModel model;
    // load copies the query's rows and columns. Headers use the server's lower-case column names,
    // and columnOf finds them ignoring case.
    model.load(q);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "peso");
    EXPECT_EQ(model.columnOf("PESO"), 1);
    const FormatSettings saved = FormatSettings::current();
    FormatSettings::current().decimalSeparator = ',';
    // The display role formats under the process-wide settings, so the decimal mark changes here
    // and is restored on the next line.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1,5");
    FormatSettings::current() = saved;
    // The edit role gives the raw number: row 1 is 2 * 1.5 = 3.0, with no formatting.
    EXPECT_DOUBLE_EQ(model.data(model.index(1, 1), Qt::EditRole).toDouble(), 3.0);
}

} // namespace
} // namespace talvo::test
