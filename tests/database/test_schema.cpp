// The plant database as the statements need it: every relation, column and
// sequence they name, the column-type conventions, the Oracle compatibility
// layer, per-connection scratch tables and deferred foreign keys.

#include "PgTest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace talvo::test {
namespace {

// One relation line of the index file: its schema-qualified name and the columns the statements
// use, all lower case.
struct IndexEntry {
    std::string relation;              // schema.name, lower case
    std::vector<std::string> columns;  // lower case
};

// Each char is cast to unsigned char before std::tolower, since passing a negative char value is
// undefined behaviour.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Joins the items with ", " between them and no separator before the first.
std::string join(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

// What the index file lists: relations with their columns, and sequence names.
struct PlantIndex {
    std::vector<IndexEntry> relations;
    std::vector<std::string> sequences;
};

// Reads plant_index.txt from TALVO_TEST_DATA_DIR and throws when it cannot be opened. Empty lines
// and lines starting with '#' are skipped. A line "SEQUENCE name" adds a sequence; any other line
// is a relation followed by its columns, so "talvo_pcp.lote_entrada numero_caixa id_pallet" yields
// one relation with two columns.
PlantIndex readIndex()
{
    std::ifstream in(TALVO_TEST_DATA_DIR "/plant_index.txt");
    if (!in)
        throw std::runtime_error("plant_index.txt not found");
    PlantIndex index;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "SEQUENCE") {
            std::string name;
            words >> name;
            index.sequences.push_back(lower(name));
            continue;
        }
        IndexEntry e{lower(first), {}};
        for (std::string c; words >> c;)
            e.columns.push_back(lower(c));
        index.relations.push_back(std::move(e));
    }
    return index;
}

class PlantSchema : public PlantTest {};

TEST_F(PlantSchema, HoldsEveryRelationColumnAndSequenceTheStatementsName)
{
    const PlantIndex index = readIndex();
    // More than 90 relations shows the whole file was read, not just a part of it.
    ASSERT_GT(index.relations.size(), 90u) << "the index file was not read whole";

    std::set<std::string> present;
    // Collects every column of the talvo schemas as "schema.table.column"; information_schema
    // lists only objects the connected user has some privilege on.
    PgResult cols = db().exec("SELECT table_schema || '.' || table_name || '.' || column_name "
                              "FROM information_schema.columns WHERE table_schema LIKE 'talvo%'");
    for (const auto& c : cols.column(0))
        present.insert(c);
    std::set<std::string> relations;
    PgResult rels = db().exec("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                              "WHERE table_schema LIKE 'talvo%'");
    for (const auto& r : rels.column(0))
        relations.insert(r);

    std::vector<std::string> missing;
    for (const auto& e : index.relations) {
        // A missing relation is reported once and its columns are not checked.
        if (!relations.count(e.relation)) {
            missing.push_back(e.relation);
            continue;
        }
        for (const auto& c : e.columns)
            if (!present.count(e.relation + "." + c))
                missing.push_back(e.relation + "." + c);
    }
    for (const auto& s : index.sequences)
        if (!db().value("SELECT to_regclass($1)::text", {s}))
            missing.push_back("sequence " + s);
    // All gaps are reported together in one failure message.
    EXPECT_TRUE(missing.empty()) << "missing: " << join(missing);
}

// Ids, weights and counts are numbers; dates carry a time; codes are text.
TEST_F(PlantSchema, ColumnTypesFollowTheConventions)
{
    // Lists every column that breaks a convention as "schema.table.column type". The underscore is
    // escaped in LIKE because it matches any single character there; id_sessao, the talvo_compat
    // schema and two named flag columns are exempt, and timestamps must have precision 0.
    PgResult wrong = db().exec(R"(
        SELECT table_schema || '.' || table_name || '.' || column_name || ' ' || data_type
          FROM information_schema.columns c
         WHERE table_schema LIKE 'talvo%'
           AND table_schema <> 'talvo_compat'
           AND (   (column_name LIKE 'id\_%' AND column_name <> 'id_sessao' AND data_type <> 'numeric')
                OR (column_name IN ('peso', 'quantidade', 'tara_total', 'tara_caixa', 'numero') AND data_type <> 'numeric')
                OR (column_name LIKE 'data\_%' AND data_type NOT LIKE 'timestamp%'
                    -- flags of a slaughter destination, not dates
                    AND NOT (table_name = 'destino_abate' AND column_name = 'data_abate')
                    AND NOT (table_name = 'parametros' AND column_name = 'data_abate_mercado_destino'))
                OR (data_type LIKE 'timestamp%' AND datetime_precision <> 0)
                OR (column_name IN ('numero_caixa', 'codigo_produto', 'estacao', 'nome_terminal', 'usuario', 'username')
                    AND data_type <> 'character varying'))
         ORDER BY 1)");
    // Any listed column fails the test and is printed.
    EXPECT_EQ(wrong.rows(), 0) << join(wrong.column(0));
}

// The hot paths of the screens reach their rows through an index whose
// leading columns are the path's, so they stay fast with years of history.
TEST_F(PlantSchema, JoinAndFilterPathsHaveIndexes)
{
    struct Path {
        const char* what;
        const char* table;
        const char* columns;  // leading columns of the index, in order
    };
    // Each path names a table and the columns an index must start with, in that order.
    const Path paths[] = {
        {"weighings of an order, by number", "talvo_pec.pesagem_desossa", "id_ordem_producao,numero"},
        {"weighing of a box", "talvo_pec.pesagem_desossa", "id_lote_entrada"},
        {"weighings of a terminal by day", "talvo_pec.pesagem_desossa", "nome_terminal,data_movimento"},
        {"traceability label already read", "talvo_pec.pesagem_desossa", "id_ordem_producao,etiqueta_rastreabilidade"},
        {"orders of an order table by product", "talvo_pcp.ordem_producao", "id_tabela_pcp,sequencial_produto"},
        {"order tables of a line and date", "talvo_pcp.tabela_pcp", "id_linha_producao,data_programacao"},
        {"box by number", "talvo_pcp.lote_entrada", "numero_caixa"},
        {"boxes of a pallet", "talvo_pcp.lote_entrada", "id_pallet"},
        {"boxes of a hanger", "talvo_pcp.lote_entrada", "id_gancheira"},
        {"boxes of an order table by product", "talvo_pcp.lote_entrada", "id_tabela_pcp,sequencial_produto"},
        {"open history row of an order table", "talvo_pcp.historico_horas_tabela_pcp", "id_tabela_pcp,data_fim"},
        {"terminal row of a station", "talvo_pcp.parametro_balanca", "codigo_empresa,estacao"},
        {"scales of a terminal", "talvo_pcp.parametro_balanca_item", "id_parametro_balanca"},
        {"registers of a label layout", "talvo_ven.layout_exp_registro", "id_layout_exp,ordem"},
        {"fields of a label register", "talvo_ven.layout_exp_campo", "id_layout_exp_registro,ordem"},
        {"quartering of a carcass piece", "talvo_pcp.quarteio", "id_registro_abate,banda,tipo_peca"},
        {"quartering of a box", "talvo_pcp.quarteio", "id_lote_entrada"},
        {"carcass by weighing id", "talvo_pec.registro_abate", "id_carcaca_pesagem"},
        {"scratch list of a key", "talvo.clausula_in_dados", "id_sessao,chave"},
        {"open stops of a station", "talvo_pcp.controle_parada_producao", "estacao_trabalho,data_hora_final"},
        {"stock movements of a box", "talvo_ven.conta_corrente_produto", "id_lote_entrada"},
        {"returns of an order", "talvo_pec.entrada_desossa_retorno", "id_ordem_producao"},
        {"bar-code fields of a layout", "talvo_pcp.item_parametro_codigo_barras", "id_parametro_codigo_barras,coluna_relacionada"},
        {"lines a user may use", "talvo_pcp.usuario_linha_producao", "usuario,id_linha_producao"},
    };
    // Every index of the plant's tables as "schema.table:col1,col2,...".
    PgResult indexes = db().exec(R"(
        SELECT n.nspname || '.' || t.relname || ':' ||
               string_agg(a.attname, ',' ORDER BY k.ord)
          FROM pg_index i
          JOIN pg_class t ON t.oid = i.indrelid
          JOIN pg_namespace n ON n.oid = t.relnamespace
          CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord)
          JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum
         WHERE n.nspname LIKE 'talvo%'
         GROUP BY n.nspname, t.relname, i.indexrelid)");
    // One entry per index, as "schema.table:col1,col2", built from pg_index key numbers unnested
    // in their order and named through pg_attribute.
    const std::vector<std::string> all = indexes.column(0);
    for (const auto& p : paths) {
        const std::string prefix = std::string(p.table) + ":" + p.columns;
        const bool found = std::any_of(all.begin(), all.end(), [&](const std::string& ix) {
            // Matches when the index's columns are exactly the prefix or continue with a comma, so
            // "talvo_pcp.lote_entrada:id_pallet" accepts an index on id_pallet,numero_caixa but
            // not one on a column that merely begins with id_pallet.
            return ix.compare(0, prefix.size(), prefix) == 0 && (ix.size() == prefix.size() || ix[prefix.size()] == ',');
        });
        EXPECT_TRUE(found) << p.what << ": no index on " << prefix;
    }
}

TEST_F(PlantSchema, StatementsSeeTheOracleCompatibilityLayer)
{
    // A new connection gets the database's search path.
    PgConnection c(plant().conninfo());
    // DUAL holds exactly one row.
    EXPECT_EQ(c.value("SELECT count(*) FROM DUAL"), "1");
    // NVL gives 7 and DECODE(1, 1, 2, 3) gives 2, so the sum is 9.
    EXPECT_EQ(c.value("SELECT NVL(NULL::numeric, 7) + DECODE(1, 1, 2, 3) FROM DUAL"), "9");
    // TRUNC drops the time of day, so 17:45 on 15/12/2026 becomes the bare date.
    EXPECT_EQ(c.value("SELECT TRUNC(TO_DATE('15/12/2026 17:45', 'DD/MM/YYYY HH24:MI')) = TO_DATE('15/12/2026', 'DD/MM/YYYY')"),
              "t");
    // sysdate() must be within a minute of the server's local time.
    EXPECT_EQ(c.value("SELECT sysdate() BETWEEN localtimestamp - interval '1 minute' AND localtimestamp + interval '1 minute'"),
              "t");
    // ALL_USERS lists the current user with a positive USER_ID.
    EXPECT_EQ(c.value("SELECT count(*) > 0 FROM ALL_USERS WHERE USERNAME = current_user AND USER_ID > 0"), "t");
}

TEST_F(PlantSchema, ToCharWithNumericCharactersPrintsTheGivenDecimalAndGroupSigns)
{
    struct Case {
        const char* value;
        const char* mask;
        const char* nls;
        const char* expected;
    };
    // In the NLS value the first character is the decimal sign and the second the group sign, so
    // ',.' turns 1234567.891 into 1.234.567,891. FM removes padding; without it the result keeps a
    // leading space for the sign, as in " 1234,50". The parameter name may be lower case and
    // spaced.
    const Case cases[] = {
        {"1234567.891", "FM999G999G990D000", "NLS_NUMERIC_CHARACTERS=',.'", "1.234.567,891"},
        {"0.5", "FM990D000", "NLS_NUMERIC_CHARACTERS=',.'", "0,500"},
        {"-12.3", "FM9990D00", "NLS_NUMERIC_CHARACTERS=',.'", "-12,30"},
        {"1234.5", "FM9G990D0", "NLS_NUMERIC_CHARACTERS='.,'", "1,234.5"},
        {"1234.5", "9990D00", "nls_numeric_characters = ',.'", " 1234,50"},
        {"42", "FM0000", "NLS_NUMERIC_CHARACTERS=',.'", "0042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().value("SELECT TO_CHAR($1::numeric, $2, $3)", {c.value, c.mask, c.nls}), c.expected)
            << c.value << " " << c.mask << " " << c.nls;
    // Floating-point values format alike.
    EXPECT_EQ(db().value("SELECT TO_CHAR(2.25::float8, 'FM990D00', 'NLS_NUMERIC_CHARACTERS='',.''')"), "2,25");
    // An NLS parameter other than the numeric characters raises an error.
    EXPECT_THROW(db().value("SELECT TO_CHAR(1::numeric, '9', 'NLS_DATE_FORMAT=DD')"), std::runtime_error);
}

// Session rows and scratch lists behave as temporary tables: each connection
// reads and deletes only its own rows.
TEST_F(PlantSchema, SessionRowsAndScratchListsArePrivateToTheirConnection)
{
    PgConnection a(plant().conninfo());
    PgConnection b(plant().conninfo());
    // Both sessions write the same name and key, each in its own rows.
    a.exec("INSERT INTO TALVO.TALVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)");
    b.exec("INSERT INTO TALVO.TALVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");
    a.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, 10), (33, 11)");
    b.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, 20)");

    // Connection a sees only its own values.
    EXPECT_EQ(a.value("SELECT string_agg(C_VALUE, ',') FROM TALVO.TALVO_SESSION WHERE NAME LIKE '*BDE*%'"), "2");
    EXPECT_EQ(a.value("SELECT string_agg(NUMERO::text, ',' ORDER BY NUMERO) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 33"),
              "10,11");

    // Deleting without a session filter still removes only a's rows, so b keeps 20 and 3.
    a.exec("DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = 33");
    a.exec("DELETE FROM TALVO.TALVO_SESSION WHERE NAME LIKE '*BDE*%'");
    EXPECT_EQ(b.value("SELECT string_agg(NUMERO::text, ',') FROM TALVO.CLAUSULA_IN WHERE CHAVE = 33"), "20");
    EXPECT_EQ(b.value("SELECT string_agg(C_VALUE, ',') FROM TALVO.TALVO_SESSION"), "3");
    EXPECT_EQ(a.value("SELECT count(*) FROM TALVO.CLAUSULA_IN"), "0");

    // A later connection does not see rows of one that has ended.
    const std::string before = *db().value("SELECT count(*) FROM talvo.clausula_in_dados");
    { PgConnection gone(plant().conninfo()); gone.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (5, 1)"); }
    // The connection above has closed before this one opens, and its row is not visible here.
    PgConnection later(plant().conninfo());
    EXPECT_EQ(later.value("SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 5"), "0");
    // The count of the underlying table differs from before, so the ended connection's row remains
    // stored there and is only hidden by the per-connection filter.
    EXPECT_NE(db().value("SELECT count(*) FROM talvo.clausula_in_dados"), before);
}

// A terminal's login reaches the tables behind those views too, and still
// reaches only its own connection's rows: it cannot read, delete or write
// another terminal's, nor pretend to be another connection.
TEST_F(PlantSchema, ATerminalReachesOnlyItsOwnRowsInTheTablesBehindTheViews)
{
    // The SUPERVISOR login writes one row in each of the three underlying tables and keeps its
    // session key for the attempts below.
    PgConnection outro(plant().tcpConninfo("SUPERVISOR", demoPassword()));
    outro.exec("INSERT INTO TALVO.TALVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");
    outro.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, 20)");
    outro.exec("SELECT talvo_fis.pkg_inconsistencia_contabil_registra(1, 'K1', 'NF', '1', 'Conta não encontrada')");
    const std::string chaveDoOutro = *outro.value("SELECT talvo.id_sessao()");

    PgConnection terminal(plant().tcpConninfo("OPERADOR", demoPassword()));
    terminal.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, 10)");
    const std::string tabelas[] = {"talvo.talvo_session_dados", "talvo.clausula_in_dados",
                                   "talvo_fis.inconsistencia_contabil_pendente"};
    // For each table the terminal cannot find the other session's rows by key, and an unfiltered
    // DELETE leaves that row in place, still counted as 1.
    for (const std::string& tabela : tabelas) {
        EXPECT_EQ(terminal.value("SELECT count(*) FROM " + tabela + " WHERE id_sessao = $1", {chaveDoOutro}), "0") << tabela;
        terminal.exec("DELETE FROM " + tabela);
        EXPECT_EQ(outro.value("SELECT count(*) FROM " + tabela + " WHERE id_sessao = talvo.id_sessao()"), "1") << tabela;
    }
    // Inserting a row under another session's key is refused.
    EXPECT_THROW(terminal.exec("INSERT INTO talvo.clausula_in_dados (id_sessao, chave, numero) VALUES ($1, 33, 99)",
                               {chaveDoOutro}),
                 std::runtime_error);
    terminal.exec("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (33, 11)");
    EXPECT_THROW(terminal.exec("UPDATE talvo.clausula_in_dados SET id_sessao = $1", {chaveDoOutro}), std::runtime_error)
        << "its own rows cannot be handed over";
    // Changing the talvo.id_sessao setting does not switch the session: the terminal still sees
    // only its own 11, its 10 having been deleted in the loop.
    terminal.exec("SELECT set_config('talvo.id_sessao', $1, false)", {chaveDoOutro});
    EXPECT_EQ(terminal.value("SELECT string_agg(NUMERO::text, ',') FROM TALVO.CLAUSULA_IN WHERE CHAVE = 33"), "11");
    EXPECT_EQ(outro.value("SELECT string_agg(NUMERO::text, ',') FROM TALVO.CLAUSULA_IN WHERE CHAVE = 33"), "20");
    // The key does not move with the session's time zone.
    const std::string chave = *terminal.value("SELECT talvo.id_sessao()");
    terminal.exec("SET TIME ZONE 'Pacific/Auckland'");
    // The key is the same after the time zone changes.
    EXPECT_EQ(terminal.value("SELECT talvo.id_sessao()"), chave);
}

TEST_F(PlantSchema, ForeignKeysAreCheckedWhenTheTransactionCommits)
{
    // Foreign keys are deferred, so they are checked at COMMIT instead of at each insert.
    PgConnection c(plant().conninfo());
    // A child may come before its parent inside one transaction.
    c.exec("BEGIN");
    // The line refers to company 9901 before that company exists within the transaction.
    c.exec("INSERT INTO talvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao) VALUES (9901, 9901, 'Linha teste')");
    c.exec("INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (9901, 'Empresa teste')");
    EXPECT_NO_THROW(c.exec("COMMIT"));
    // A child whose parent never comes is refused at commit, and nothing stays.
    c.exec("BEGIN");
    c.exec("INSERT INTO talvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao) VALUES (9902, 9999, 'Órfã')");
    try {
        // COMMIT must fail, naming the violated constraint; ADD_FAILURE records it if the orphan
        // line is accepted.
        c.exec("COMMIT");
        ADD_FAILURE() << "an order line of a missing company was committed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fk_linha_producao_codigo_empresa"), std::string::npos) << e.what();
    }
    EXPECT_EQ(c.value("SELECT count(*) FROM talvo_pcp.linha_producao WHERE id_linha_producao = 9902"), "0");
}

TEST_F(PlantSchema, BlockedBoxViewComposesTheOperatorMessages)
{
    db().exec("INSERT INTO talvo_pcp.setor_industria VALUES (907, 'Qualidade')");
    db().exec("INSERT INTO talvo_pcp.motivo_bloqueio VALUES (903, 'Temperatura')");
    db().exec("INSERT INTO talvo_pcp.historico_bloqueio_lote_entrada (id_historico_bloqueio_lote_entrada, id_lote_entrada,"
              " codigo_setor, codigo_motivo_bloqueio, data_bloqueio) VALUES (98001, 880001, 907, 903, localtimestamp(0)),"
              " (98002, 880002, 907, 903, localtimestamp(0))");
    // Box 880002's block is released by setting data_liberacao, so only 880001 stays blocked.
    db().exec("UPDATE talvo_pcp.historico_bloqueio_lote_entrada SET data_liberacao = localtimestamp(0) WHERE id_lote_entrada = 880002");

    PgResult r = db().exec("SELECT MENSAGEM_ERRO, MENSAGEM_ERRO_PALLET, CODIGO_SETOR, DESCRICAO_SETOR_INDUSTRIA,"
                           " CODIGO_MOTIVO_BLOQUEIO, DESCRICAO_MOTIVO_BLOQUEIO"
                           " FROM TALVO_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 880001");
    ASSERT_EQ(r.rows(), 1);
    // The messages join sector and reason as "code-description"; the pallet message adds "dentro
    // deste Pallet".
    EXPECT_EQ(r.text(0, 0), "Operação não permitida! Esse produto foi bloqueado pelo Setor: 907-Qualidade! Pelo motivo: "
                            "903-Temperatura! Verifique!");
    EXPECT_EQ(r.text(0, 1), "Operação não permitida! Existem etiquetas bloqueadas pelo Setor: 907-Qualidade! Pelo motivo: "
                            "903-Temperatura dentro deste Pallet! Verifique!");
    // A released block is history, not a block.
    EXPECT_EQ(db().value("SELECT count(*) FROM TALVO_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 880002"), "0");
}

} // namespace
} // namespace talvo::test
