// Server routines the statements call, exercised through SQL as the
// statements call them.

#include "PgTest.h"

#include <unistd.h>

namespace talvo::test {
namespace {

// Runs the statement and returns the text of the std::runtime_error that PgConnection::exec
// throws, or an empty string when the statement succeeds. Callers search the result with find, so
// a statement that unexpectedly succeeds yields npos and fails their EXPECT_NE. Exceptions of any
// other type are not caught and propagate to the test.
std::string errorOf(const PgConnection& c, const std::string& sql)
{
    try {
        c.exec(sql);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Adds nothing to PlantTest; its tests use the shared db() connection and open extra connections
// through plant().conninfo() when they need separate sessions.
class ServerRoutines : public PlantTest {};

TEST_F(ServerRoutines, CurrentCompanyDefaultsToTheConfiguredCompanyUntilSet)
{
    // ON CONFLICT DO NOTHING lets the test run again against a database that already holds these
    // companies.
    db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (71, 'Filial 71'), (72, 'Filial 72')"
              " ON CONFLICT DO NOTHING");
    // Two independent connections, so the state one session sets can be checked against the other.
    PgConnection a(plant().conninfo());
    PgConnection b(plant().conninfo());
    // Before any set call, a session reports the configured default company, which this test
    // expects to be 1 and restores to 1 afterwards.
    EXPECT_EQ(a.value("SELECT talvo.pkg_talvo_get_empresa() FROM dual"), "1");

    db().exec("UPDATE talvo.config_talvo SET codigo_empresa_padrao = 72");
    // The connection is opened after the update, so it reads the new default 72 when it starts.
    EXPECT_EQ(PgConnection(plant().conninfo()).value("SELECT talvo.pkg_talvo_get_empresa()"), "72");
    // Puts the default back to 1 so the rest of this test, and later tests, see the original
    // value.
    db().exec("UPDATE talvo.config_talvo SET codigo_empresa_padrao = 1");

    a.exec("SELECT talvo.pkg_talvo_set_empresa(71)");
    EXPECT_EQ(a.value("SELECT talvo.pkg_talvo_get_empresa()"), "71");
    // Another session keeps its own company.
    EXPECT_EQ(b.value("SELECT talvo.pkg_talvo_get_empresa()"), "1");

    // Setting a company that is not in talvo_fis.empresa raises an error with this text; the check
    // after it shows the failed call leaves the session on 71.
    EXPECT_NE(errorOf(a, "SELECT talvo.pkg_talvo_set_empresa(999)").find("Empresa 999 não cadastrada!"), std::string::npos);
    EXPECT_EQ(a.value("SELECT talvo.pkg_talvo_get_empresa()"), "71");
}

TEST_F(ServerRoutines, PermissionFlagsAreNullUntilTheProgramSetsThem)
{
    PgConnection c(plant().conninfo());
    // Concatenates the three flags into one string, with NVL turning a NULL flag into 0; for
    // example set_permissoes(1, 0, 1) reads back as "101".
    const auto flags = [&c] {
        PgResult r = c.exec("SELECT NVL(talvo.pkg_talvo_get_no_insert(),0) NO_INSERT, NVL(talvo.pkg_talvo_get_no_update(),0)"
                            " NO_UPDATE, NVL(talvo.pkg_talvo_get_no_delete(),0) NO_DELETE from DUAL");
        return r.text(0, 0) + r.text(0, 1) + r.text(0, 2);
    };
    // Before set_permissoes runs, the getter returns SQL NULL itself, which value() reports as an
    // empty optional.
    EXPECT_EQ(c.value("SELECT talvo.pkg_talvo_get_no_insert()"), std::nullopt);
    EXPECT_EQ(flags(), "000");
    c.exec("SELECT talvo.pkg_talvo_set_permissoes(1, 0, 1)");
    EXPECT_EQ(flags(), "101");
    // A NULL argument replaces the earlier value instead of keeping it: after (1, 0, 1) this call
    // makes insert and delete NULL again, so the flags read "010".
    c.exec("SELECT talvo.pkg_talvo_set_permissoes(NULL, 1, NULL)");
    EXPECT_EQ(flags(), "010");
    EXPECT_EQ(c.value("SELECT talvo.pkg_talvo_get_no_delete()"), std::nullopt);
}

TEST_F(ServerRoutines, NlsParametersReadDatesDayFirst)
{
    PgConnection c(plant().conninfo());
    // set_nls_parameters sets the session's DateStyle to ISO output with day-first input, so
    // '03/12/2026' is read as 3 December, and it stores ",." in the custom setting
    // talvo.nls_numeric_characters.
    c.exec("SELECT talvo.set_nls_parameters()");
    EXPECT_EQ(c.value("SHOW DateStyle"), "ISO, DMY");
    EXPECT_EQ(c.value("SELECT '03/12/2026 08:30'::timestamp"), "2026-12-03 08:30:00");
    EXPECT_EQ(c.value("SELECT current_setting('talvo.nls_numeric_characters')"), ",.");
}

TEST_F(ServerRoutines, CompanyPermissionFollowsTheLoggedInUser)
{
    // The process id in the role name keeps parallel runs apart; DROP ROLE IF EXISTS clears a role
    // left behind by an earlier run that stopped before its cleanup.
    const std::string role = "T_PERM_" + std::to_string(getpid());
    PgConnection admin(adminConninfo());
    admin.exec("DROP ROLE IF EXISTS \"" + role + "\"");
    // The role is created through the admin connection and made a member of talvo_user, so it logs
    // in with that group's rights.
    admin.exec("CREATE ROLE \"" + role + "\" LOGIN PASSWORD 'segredo' IN ROLE talvo_user");
    db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (81, 'Filial 81') ON CONFLICT DO NOTHING");
    // Grants the new role company 1 only; the role name is bound as $1.
    db().exec("INSERT INTO talvo.usuario_empresa (usuario, codigo_empresa) VALUES ($1, 1)", {role});

    {
        // Logs in over TCP as the new role, so the server sees that role as the connected user.
        PgConnection user(plant().tcpConninfo(role, "segredo"));
        // 1 for the granted company, 0 for a company without a grant, and 0 for NULL.
        EXPECT_EQ(user.value("SELECT TALVO.PERMISSAO_EMPRESA(1)"), "1");
        EXPECT_EQ(user.value("SELECT TALVO.PERMISSAO_EMPRESA(81)"), "0");
        EXPECT_EQ(user.value("SELECT TALVO.PERMISSAO_EMPRESA(NULL)"), "0");
        // The operator cannot grant himself a company.
        EXPECT_NE(errorOf(user, "INSERT INTO talvo.usuario_empresa VALUES ('" + role + "', 81)").find("permission denied"),
                  std::string::npos);
    }
    // The fixture's own login gets 0 for company 1, so the answer depends on who is connected, not
    // on whether anyone holds the grant.
    EXPECT_EQ(db().value("SELECT TALVO.PERMISSAO_EMPRESA(1)"), "0");
    // DROP OWNED BY comes first because PostgreSQL refuses to drop a role that still owns objects
    // or holds privileges; the braces above have already closed the role's connection.
    admin.exec("DROP OWNED BY \"" + role + "\"");
    admin.exec("DROP ROLE \"" + role + "\"");
}

TEST_F(ServerRoutines, ErrorMessagesBecomeOperatorTexts)
{
    struct Case {
        std::string raw;
        std::optional<std::string> expected;
    };
    // Each case pairs a raw server text with the operator message. Full texts with the ERROR:
    // prefix and a DETAIL line translate the same as the bare primary message, the constraint name
    // is carried into the translation, and a text matching no rule comes back unchanged.
    const Case cases[] = {
        {"ERROR:  duplicate key value violates unique constraint \"pk_lote_entrada\"\nDETAIL:  Key (id_lote_entrada)=(5) already exists.",
         "Registro já cadastrado! (restrição pk_lote_entrada)"},
        {"ERROR:  update or delete on table \"produto\" violates foreign key constraint \"fk_lote_entrada_sequencial_produto\""
         " on table \"lote_entrada\"\nDETAIL:  Key (sequencial_produto)=(1) is still referenced from table \"lote_entrada\".",
         "O registro não pode ser excluído: existem registros que dependem dele! (restrição fk_lote_entrada_sequencial_produto)"},
        // The primary message alone, as the error form passes it.
        {"update or delete on table \"produto\" violates foreign key constraint \"fk_lote_entrada_sequencial_produto\""
         " on table \"lote_entrada\"",
         "O registro não pode ser excluído: existem registros que dependem dele! (restrição fk_lote_entrada_sequencial_produto)"},
        {"ERROR:  insert or update on table \"lote_entrada\" violates foreign key constraint \"fk_lote_entrada_sequencial_produto\"",
         "Registro relacionado não encontrado! (restrição fk_lote_entrada_sequencial_produto)"},
        {"ERROR:  null value in column \"numero_caixa\" of relation \"lote_entrada\" violates not-null constraint",
         "Campo obrigatório não informado: numero_caixa"},
        {"ERROR:  value too long for type character varying(15)", "Valor maior que o permitido para o campo (15 caracteres)!"},
        {"ERROR:  deadlock detected", "O registro foi alterado por outro usuário ao mesmo tempo. Tente novamente!"},
        {"ERROR:  canceling statement due to lock timeout", "O registro está bloqueado por outro usuário. Tente novamente!"},
        {"Empresa 999 não cadastrada!", "Empresa 999 não cadastrada!"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value("SELECT talvo.pkg_erro_mensagem_erro($1) mensagem FROM dual", {c.raw}), c.expected) << c.raw;
    // A NULL input gives a NULL result.
    EXPECT_EQ(db().value("SELECT talvo.pkg_erro_mensagem_erro(NULL)"), std::nullopt);
}

// The server's own texts, as a terminal receives them, keep matching the rules.
TEST_F(ServerRoutines, RealServerErrorsAreTranslated)
{
    PgConnection c(plant().conninfo());
    // The first insert succeeds; repeating it provokes the server's own duplicate-key text.
    c.exec("INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (9801, 'Corte')");
    const std::string duplicate = errorOf(c, "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (9801, 'Corte')");
    // Stops the test if the duplicate was accepted, since translating an empty string would only
    // produce a misleading mismatch.
    ASSERT_FALSE(duplicate.empty());
    EXPECT_EQ(c.value("SELECT talvo.pkg_erro_mensagem_erro($1)", {duplicate}), "Registro já cadastrado! (restrição pk_processo)");

    // Leaving out id_processo breaks its not-null constraint, and the translation names that
    // column.
    const std::string missing = errorOf(c, "INSERT INTO talvo_pcp.processo (descricao) VALUES ('Sem código')");
    EXPECT_EQ(c.value("SELECT talvo.pkg_erro_mensagem_erro($1)", {missing}), "Campo obrigatório não informado: id_processo");
}

TEST_F(ServerRoutines, AccountingInconsistenciesAreRecordedThenReset)
{
    PgConnection run(plant().conninfo());
    PgConnection other(plant().conninfo());
    // Two inconsistencies are registered in the run session and one in the other session;
    // registering alone writes nothing to the table.
    run.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_registra(1, 'NF 10', 'ENT', '10', 'Conta contábil não informada')");
    run.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_registra(1, 'NF 11', 'ENT', '11', 'Centro de custo inativo')");
    other.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_registra(1, 'NF 99', 'SAI', '99', 'De outra sessão')");

    // grava writes only the calling session's pending inconsistencies, so the other session's NF
    // 99 is not among the rows read next.
    run.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    // The third column compares dates without time and must be true for a row written today; ORDER
    // BY puts NF 10 before NF 11.
    PgResult rows = run.exec("SELECT chave, descricao_erro, TRUNC(data) = TRUNC(localtimestamp) FROM talvo_fis.inconsistencia_contabilizacao"
                             " ORDER BY data, especie, chave");
    ASSERT_EQ(rows.rows(), 2);
    EXPECT_EQ(rows.text(0, 0), "NF 10");
    EXPECT_EQ(rows.text(1, 1), "Centro de custo inativo");
    EXPECT_EQ(rows.text(0, 2), "t");

    // zera empties run's pending list; the DELETE removes the rows already written, so a later
    // grava writing nothing proves the list is empty.
    run.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia()");
    run.exec("DELETE FROM talvo_fis.inconsistencia_contabilizacao");
    run.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(run.value("SELECT count(*) FROM talvo_fis.inconsistencia_contabilizacao"), "0");
    // The other session's pending inconsistency is still its own.
    other.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    // After the other session writes, the table holds only NF 99, its own registration.
    EXPECT_EQ(run.value("SELECT string_agg(chave, ',') FROM talvo_fis.inconsistencia_contabilizacao"), "NF 99");
}

class OrderTableHistory : public PlantTest {
protected:
    static void SetUpTestSuite()
    {
        PlantTest::SetUpTestSuite();
        db().exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (91, 'Teste') ON CONFLICT DO NOTHING");
        db().exec("INSERT INTO talvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)"
                  " VALUES (9101, 91, 'Desossa teste', 'D')");
        db().exec("INSERT INTO talvo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, codigo_empresa, data_programacao)"
                  " VALUES (9201, 9101, 91, current_date), (9202, 9101, 91, current_date), (9203, 9101, 91, current_date)");
        // 9202 started by production control; 9203 started, then deactivated by hand.
        db().exec("INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio)"
                  " VALUES (9202, 'A', localtimestamp(0) - interval '2 hours'), (9203, 'A', localtimestamp(0) - interval '3 hours')");
        db().exec("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9203, 'Parada de linha', 'E')");
    }

    // Returns "text/letter", with '-' when the history letter is NULL; a NULL text makes the whole
    // concatenation NULL, reported as "(null)", as for table 9999.
    static std::string situation(int table)
    {
        return db().value("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp($1) || '/' ||"
                          " NVL(talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_historico($1), '-')",
                          {std::to_string(table)})
            .value_or("(null)");
    }
};

TEST_F(OrderTableHistory, SituationTextAndLetterFollowTheHistory)
{
    EXPECT_EQ(situation(9201), "Programada/-");
    EXPECT_EQ(situation(9202), "Iniciada/A");
    EXPECT_EQ(situation(9203), "Iniciada/D");
    EXPECT_EQ(situation(9999), "(null)");
}

TEST_F(OrderTableHistory, EndingTheProductionEntryClosesTheActiveRow)
{
    // Ending 9202 closes its 'A' row by setting data_fim and adds a 'D' row that stays open,
    // records the reason and is stamped with session_user; the checks below read the two rows in
    // id order.
    db().exec("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9202, 'Produção Finalizada', 'E')");
    EXPECT_EQ(situation(9202), "Iniciada/D");
    PgResult h = db().exec("SELECT situacao, data_fim IS NULL, motivo, usuario = session_user"
                           " FROM talvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 9202"
                           " ORDER BY id_historico_horas_tabela_pcp");
    ASSERT_EQ(h.rows(), 2);
    EXPECT_EQ(h.text(0, 0), "A");
    EXPECT_EQ(h.text(0, 1), "f");
    EXPECT_EQ(h.text(1, 0), "D");
    EXPECT_EQ(h.text(1, 1), "t");
    EXPECT_EQ(h.text(1, 2), "Produção Finalizada");
    EXPECT_EQ(h.text(1, 3), "t");

    // Only an active entry can be ended; activating brings it back.
    EXPECT_NE(errorOf(db(), "SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9202, 'x', 'E')")
                  .find("não está ativa"),
              std::string::npos);
    EXPECT_NE(errorOf(db(), "SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9201, 'x', 'E')")
                  .find("não está ativa"),
              std::string::npos);
    // 'A' reactivates the table, so the history letter is 'A' again.
    db().exec("SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9202, 'Retomada', 'A')");
    EXPECT_EQ(situation(9202), "Iniciada/A");

    // A type letter other than the ones accepted raises an error, and an unknown table raises "não
    // encontrada".
    EXPECT_NE(errorOf(db(), "SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9202, 'x', 'Z')")
                  .find("Tipo de ativação inválido"),
              std::string::npos);
    EXPECT_NE(errorOf(db(), "SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(9999, 'x', 'E')")
                  .find("não encontrada"),
              std::string::npos);
}

TEST_F(OrderTableHistory, ShiftDecidesWhetherATableIsVisibleNow)
{
    // Shifts around the server's clock: one running now, one that is not,
    // whatever the hour (a shift that wraps past midnight included).
    db().exec("INSERT INTO talvo_pcp.turno (id_turno, id_linha_producao, descricao, hora_inicio, hora_fim) VALUES"
              " (9101, 9101, 'Agora', to_char(localtimestamp - interval '1 hour', 'HH24:MI'),"
              "                    to_char(localtimestamp + interval '1 hour', 'HH24:MI')),"
              " (9102, 9101, 'Depois', to_char(localtimestamp + interval '1 hour', 'HH24:MI'),"
              "                     to_char(localtimestamp + interval '2 hours', 'HH24:MI'))");
    // nvl(..., 1) makes a NULL answer read as visible; the 'M' argument is passed through as is.
    const auto visible = [](int table, int line) {
        return db().value("SELECT nvl(talvo_pcp.pkg_linha_producao_visualizaopturno($1, $2, 'M'), 1)",
                          {std::to_string(table), std::to_string(line)});
    };
    // 9201 has no shift yet.
    EXPECT_EQ(visible(9201, 9101), "1");  // no shift
    db().exec("UPDATE talvo_pcp.tabela_pcp SET id_turno = 9101 WHERE id_tabela_pcp = 9201");
    db().exec("UPDATE talvo_pcp.tabela_pcp SET id_turno = 9102 WHERE id_tabela_pcp = 9203");
    // 9201 is now in the shift running now and reads as visible; 9203 is in the shift starting in
    // an hour and reads as hidden.
    EXPECT_EQ(visible(9201, 9101), "1");
    EXPECT_EQ(visible(9203, 9101), "0");
    EXPECT_EQ(visible(9203, 9999), "1");  // the shift is not of that line
}

TEST_F(ServerRoutines, LayoutUseAndDetectedScalePortAreStored)
{
    db().exec("INSERT INTO talvo_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (9501, 'Etiqueta teste', 1)");
    // The call runs inside an explicit transaction that is committed before the date is checked.
    db().exec("BEGIN");
    db().exec("SELECT talvo_ven.pkg_layout_exp_setar_data_utilizacao(9501)");
    db().exec("COMMIT");
    // data_ultima_utilizacao must be today's date after the call.
    EXPECT_EQ(db().value("SELECT data_ultima_utilizacao = current_date FROM talvo_ven.layout_exp WHERE id_layout_exp = 9501"),
              "t");

    // A terminal row with one scale item on COM1, which the routine then changes to COM3.
    db().exec("INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) VALUES (9601, 1, 'T9601')");
    db().exec("INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, porta)"
              " VALUES (9602, 9601, 'COM1')");
    db().exec("SELECT talvo_pcp.pkg_parametro_balanca_item_setar_porta_serial_balanca(9602, 'COM3')");
    EXPECT_EQ(db().value("SELECT porta FROM talvo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 9602"), "COM3");
    // An item id that does not exist raises an error containing "não cadastrada".
    EXPECT_NE(errorOf(db(), "SELECT talvo_pcp.pkg_parametro_balanca_item_setar_porta_serial_balanca(9699, 'COM3')")
                  .find("não cadastrada"),
              std::string::npos);
}

TEST_F(ServerRoutines, HoursBetweenTwoDateTimes)
{
    struct Case {
        const char* start;
        const char* end;
        std::optional<std::string> hours;
    };
    // Hours as a decimal with six places: 08:00 to 17:30 is 9.5; 22:00 on day 1 to 10:00 on day 3
    // is 2 + 24 + 10 = 36; an end before the start is negative (15 minutes gives -0.25); 20
    // seconds is 20/3600, shown as 0.005556; a NULL end gives NULL.
    const Case cases[] = {
        {"2026-03-01 08:00:00", "2026-03-01 17:30:00", "9.500000"},
        {"2026-03-01 22:00:00", "2026-03-03 10:00:00", "36.000000"},
        {"2026-03-01 10:00:00", "2026-03-01 09:45:00", "-0.250000"},
        {"2026-03-01 10:00:00", "2026-03-01 10:00:20", "0.005556"},
        {"2026-03-01 10:00:00", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        // A missing end becomes an empty optional instead of a string, and the result is then
        // expected to be an empty optional too.
        std::optional<std::string> end = c.end ? std::optional<std::string>(c.end) : std::nullopt;
        EXPECT_EQ(db().value("SELECT TALVO.HORAS(TALVO.DIFERENCA_DATA_HORA($1::timestamp, $2::timestamp))", {c.start, end}),
                  c.hours)
            << c.start << " .. " << (c.end ? c.end : "null");
    }
}

} // namespace
// Box numbers: the company's mask over the box-number sequence; a box made on
// a line carries the line when the company prints its factory code, a
// received box never does.
TEST_F(ServerRoutines, BoxNumbersFollowTheCompanysMask)
{
    struct Case {
        const char* mask;
        int factory;
        const char* lineBox;
        const char* receivedBox;
    };
    // Each case gives the mask, the imprime_empresa flag, and the boxes expected from the line and
    // the reception generators. An empty mask pads to eight digits; "000000" with the flag set
    // pads to six and appends 002 for the 2 passed to the line generator; "##00" leaves 41 and 42
    // unpadded.
    const Case cases[] = {
        {"", 0, "00000041", "00000042"},
        {"000000", 1, "000041002", "000042"},
        {"##00", 0, "41", "42"},
    };
    for (const auto& c : cases) {
        // Upserts company 1's parameters, so each case replaces the previous mask and flag; the
        // mask is written straight into the SQL literal.
        db().exec(std::string("INSERT INTO talvo_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa,"
                              " imprime_empresa) VALUES (1, '") + c.mask + "', " + std::to_string(c.factory) +
                  ") ON CONFLICT (codigo_empresa) DO UPDATE SET formato_numero_caixa = EXCLUDED.formato_numero_caixa,"
                  " imprime_empresa = EXCLUDED.imprime_empresa");
        // setval to 40 makes the line generator's box use 41 and the reception generator's box use
        // 42 in every case.
        db().exec("SELECT setval('talvo_pcp.sq_numero_caixa', 40)");
        EXPECT_EQ(db().value("SELECT talvo_pcp.pkg_lote_entrada_gera_numero_caixa(2)"), c.lineBox) << c.mask;
        EXPECT_EQ(db().value("SELECT talvo_ven.pkg_item_recepcao_produto_gera_numero_caixa(1)"), c.receivedBox) << c.mask;
    }
    // A mask containing a letter makes the generator raise an error containing "inválido".
    db().exec("UPDATE talvo_pcp.parametro_numero_etiqueta SET formato_numero_caixa = '00A0' WHERE codigo_empresa = 1");
    EXPECT_NE(errorOf(db(), "SELECT talvo_ven.pkg_item_recepcao_produto_gera_numero_caixa(1)").find("inválido"),
              std::string::npos);
}

} // namespace talvo::test
