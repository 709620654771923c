// The demo plant is one coherent plant dated relative to today: an operator
// logs in, finds today's started orders on the deboning line, this terminal's
// scale, label layouts whose statements run, and sequences past the demo's ids.

#include "PgTest.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace talvo::test {
namespace {

// The terminal's name as the scripts give it to the demo: the remote client's
// name, else the computer's, 15 characters, upper case.
std::string terminalName()
{
    // Example: with no client name and a host called "balanca-linha-01-norte", the result is
    // "BALANCA-LINHA-0".
    std::string name;
    if (const char* client = std::getenv("ClientName"); client && *client) {
        name = client;
    } else {
        char host[256] = {};
        // The zeroed buffer and the size minus one keep a terminating NUL even if the host name is
        // truncated.
        gethostname(host, sizeof host - 1);
        name = host;
    }
    // substr keeps shorter names whole.
    name = name.substr(0, 15);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

class DemoPlant : public PlantTest {};

TEST_F(DemoPlant, OperatorLogsInAndSeesTodaysStartedOrders)
{
    // Logs in over TCP as the demo operator, who must have company 1's permission and all three
    // deboning-weighing flags.
    PgConnection op(plant().tcpConninfo("OPERADOR", demoPassword()));
    EXPECT_EQ(op.value("SELECT user FROM dual"), "OPERADOR");
    EXPECT_EQ(op.value("SELECT TALVO.PERMISSAO_EMPRESA(1)"), "1");
    EXPECT_EQ(op.value("SELECT count(*) > 0 FROM talvo_rh.funcionario WHERE username = user"
                       " AND pesagem_desossa_manual = 1 AND permitir_pesagem_desossa_aut = 1 AND pesagem_desossa_leitor = 1"),
              "t");

    // The deboning line the operator may use, with today's order tables by situation.
    PgResult tables = op.exec(R"(
        SELECT talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(t.id_tabela_pcp) || '/' ||
               nvl(talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_historico(t.id_tabela_pcp), '-') situacao,
               count(DISTINCT o.id_ordem_producao) ordens,
               count(DISTINCT nvl(o.codigo_unidade_medida, 'UN')) unidades
          FROM talvo_pcp.linha_producao l
          JOIN talvo_pcp.usuario_linha_producao u ON u.id_linha_producao = l.id_linha_producao AND u.usuario = user
          JOIN talvo_pcp.tabela_pcp t ON t.id_linha_producao = l.id_linha_producao
          JOIN talvo_pcp.ordem_producao o ON o.id_tabela_pcp = t.id_tabela_pcp
         WHERE l.tipo_processo = 'D' AND t.data_programacao = trunc(sysdate())
         GROUP BY 1)");
    // Keys are "table situation/history situation", e.g. "Iniciada/A"; each maps to counts of
    // distinct orders and of units, with a null unit counted as UN.
    std::map<std::string, std::pair<int, int>> bySituation;
    for (int r = 0; r < tables.rows(); ++r)
        bySituation[tables.text(r, 0)] = {std::stoi(tables.text(r, 1)), std::stoi(tables.text(r, 2))};
    ASSERT_TRUE(bySituation.count("Iniciada/A")) << "no started order table today";
    EXPECT_GE(bySituation["Iniciada/A"].first, 3);
    // Started orders weighed in kilograms and counted in units.
    EXPECT_EQ(bySituation["Iniciada/A"].second, 2);
    // Across the plant, one table still waits for production control and one had its entry deactivated.
    EXPECT_EQ(op.value("SELECT count(*) FROM talvo_pcp.tabela_pcp t WHERE t.data_programacao = trunc(sysdate())"
                       " AND talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(t.id_tabela_pcp) = 'Programada'"),
              "1");
    // History situation 'D' marks the table whose entry was deactivated.
    EXPECT_EQ(op.value("SELECT count(*) FROM talvo_pcp.tabela_pcp t WHERE t.data_programacao = trunc(sysdate())"
                       " AND talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_historico(t.id_tabela_pcp) = 'D'"),
              "1");
}

TEST_F(DemoPlant, EverythingHappenedBeforeNow)
{
    // Rows from four tables dated after now, each labelled with its table and id, so a failure can
    // name the first offender.
    PgResult future = db().exec(R"(
        SELECT 'pesagem ' || id_pesagem_desossa FROM talvo_pec.pesagem_desossa WHERE data_movimento > localtimestamp
        UNION ALL SELECT 'caixa ' || id_lote_entrada FROM talvo_pcp.lote_entrada WHERE data_producao > localtimestamp
        UNION ALL SELECT 'historico ' || id_historico_horas_tabela_pcp FROM talvo_pcp.historico_horas_tabela_pcp
                   WHERE data_inicio > localtimestamp OR data_fim > localtimestamp
        UNION ALL SELECT 'parada ' || id_controle_parada_producao FROM talvo_pcp.controle_parada_producao
                   WHERE data_hora_inicio > localtimestamp OR data_hora_final > localtimestamp)");
    // The streamed message is evaluated only when the check fails, that is, when at least one row
    // exists.
    EXPECT_EQ(future.rows(), 0) << future.text(0, 0);
    // The demo must also hold at least one weighing dated today.
    EXPECT_EQ(db().value("SELECT count(*) > 0 FROM talvo_pec.pesagem_desossa WHERE data_movimento >= trunc(sysdate())"), "t");
}

TEST_F(DemoPlant, ThisTerminalHasItsTcpScaleAndASerialOne)
{
    // Ordered so that the default item (a null padrao counts as 1) comes first.
    PgResult scales = db().exec(R"(
        SELECT i.comunicacao, i.ip, i.ip_porta, nvl(i.padrao, 1), nvl(b.rotina, 'G')
          FROM talvo_pcp.parametro_balanca p
          JOIN talvo_pcp.parametro_balanca_item i ON i.id_parametro_balanca = p.id_parametro_balanca
          LEFT JOIN talvo_pcp.balanca b ON b.id_balanca = i.id_balanca
         WHERE p.codigo_empresa = 1 AND p.estacao = $1
         ORDER BY nvl(i.padrao, 1) DESC, i.id_parametro_balanca_item)",
                                {terminalName()});
    ASSERT_EQ(scales.rows(), 2) << "scale rows of terminal " << terminalName();
    // First the default network scale on the loopback address with routine G, then a serial one
    // that is not default.
    EXPECT_EQ(scales.text(0, 0), "I");
    EXPECT_EQ(scales.text(0, 1), "127.0.0.1");
    EXPECT_EQ(scales.text(0, 3), "1");
    EXPECT_EQ(scales.text(0, 4), "G");
    EXPECT_EQ(scales.text(1, 0), "S");
    EXPECT_EQ(scales.text(1, 3), "0");
}

// The line's and the destinations' label layouts produce data for their
// fields: every variable field's CONTEUDO is a column of the layout's statement.
TEST_F(DemoPlant, LabelLayoutStatementsRunAndFeedTheirFields)
{
    // DISTINCT because a line and a destination may share a layout.
    PgResult layouts = db().exec(R"(
        SELECT DISTINCT x.id_layout_exp, x.sql
          FROM talvo_ven.layout_exp x
         WHERE x.id_layout_exp IN (SELECT id_layout_etq_entrada_desossa FROM talvo_pcp.linha_producao
                                   UNION SELECT layout_etiqueta FROM talvo_pec.destino_abate))");
    ASSERT_GE(layouts.rows(), 2);
    // The latest weighed order stands in for the order parameter; the dereference expects the demo
    // to have weighings.
    const std::string order = *db().value("SELECT max(id_ordem_producao) FROM talvo_pec.pesagem_desossa");
    for (int r = 0; r < layouts.rows(); ++r) {
        std::string sql = layouts.text(r, 1);
        // Bind the layout's named parameters with sample values.
        const std::pair<const char*, std::string> samples[] = {
            {":ID_ORDEM_PRODUCAO", order}, {":LOTE", "'1'"}, {":DIA", "'2'"},
            {":DATA_ABATE", "trunc(sysdate()) - 2"}, {":DATA_PRODUCAO", "trunc(sysdate())"}};
        // Replaces every occurrence of each name; string parameters get quoted literals such as
        // '1', dates get SQL expressions.
        for (const auto& [name, value] : samples)
            for (size_t at; (at = sql.find(name)) != std::string::npos;)
                sql.replace(at, std::string(name).size(), value);
        // Wrapping in a subquery with LIMIT 1 runs any layout statement for one row and exposes
        // its column names.
        PgResult data = db().exec("SELECT * FROM (" + sql + ") d LIMIT 1");
        EXPECT_EQ(data.rows(), 1) << "layout " << layouts.text(r, 0) << " gives no row";
        std::set<std::string> columns;
        for (int c = 0; c < data.columns(); ++c)
            columns.insert(data.name(c));
        // Fields of type V or U are the variable ones, whose CONTEUDO must match a result column
        // name exactly.
        PgResult fields = db().exec("SELECT f.conteudo FROM talvo_ven.layout_exp_registro g"
                                    " JOIN talvo_ven.layout_exp_campo f ON f.id_layout_exp_registro = g.id_layout_exp_registro"
                                    " WHERE g.id_layout_exp = $1::numeric AND f.tipo IN ('V', 'U')",
                                    {layouts.text(r, 0)});
        // A layout with no variable field fails, so the column check cannot pass vacuously.
        EXPECT_GT(fields.rows(), 0) << "layout " << layouts.text(r, 0) << " has no variable field";
        for (const auto& field : fields.column(0))
            EXPECT_TRUE(columns.count(field)) << "layout " << layouts.text(r, 0) << ": no column " << field;
    }
}

// The terminals draw ids and box numbers from sequences: none may give a
// value the demo already used.
TEST_F(DemoPlant, SequencesArePastTheDemosIds)
{
    struct Sequence {
        const char* name;
        const char* used;
    };
    // Each sequence is paired with the query for the largest value it must already be past.
    const Sequence sequences[] = {
        {"talvo_pcp.sq_lote_entrada", "SELECT max(id_lote_entrada) FROM talvo_pcp.lote_entrada"},
        {"talvo_pcp.sq_numero_caixa", "SELECT max(numero_caixa::numeric) FROM talvo_pcp.lote_entrada WHERE numero_caixa ~ '^[0-9]+$'"},
        {"talvo_pcp.sq_quarteio", "SELECT max(id_quarteio) FROM talvo_pcp.quarteio"},
        {"talvo_pcp.sq_controle_parada_producao", "SELECT max(id_controle_parada_producao) FROM talvo_pcp.controle_parada_producao"},
        {"talvo_pcp.sq_historico_horas_tabela_pcp", "SELECT max(id_historico_horas_tabela_pcp) FROM talvo_pcp.historico_horas_tabela_pcp"},
        {"talvo_pec.sq_pesagem_desossa", "SELECT max(id_pesagem_desossa) FROM talvo_pec.pesagem_desossa"},
        {"talvo_pec.sq_pesagem_desossa_log", "SELECT max(id_pesagem_desossa_log) FROM talvo_pec.pesagem_desossa_log"},
        {"talvo_pec.sq_entrada_desossa_retorno", "SELECT max(id_entrada_desossa_retorno) FROM talvo_pec.entrada_desossa_retorno"},
        {"talvo_ven.sq_item_recepcao_produto", "SELECT max(id_item_recepcao_produto) FROM talvo_ven.item_recepcao_produto"},
        {"talvo_ven.sq_conta_corrente_produto", "SELECT max(sequencial_conta_corrente) FROM talvo_ven.conta_corrente_produto"},
    };
    for (const auto& s : sequences) {
        // An empty table gives a null maximum, read as 0.
        const std::string used = db().value(s.used).value_or("0");
        // nextval consumes one value; the comparison is numeric, so "10" counts as above "9".
        EXPECT_EQ(db().value(std::string("SELECT nextval('") + s.name + "') > $1::numeric", {used}), "t")
            << s.name << " gives a value at or below " << used;
    }
}

} // namespace
} // namespace talvo::test
