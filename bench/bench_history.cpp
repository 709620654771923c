// Statements on the weighing floor's hot paths over years of plant history.
// Each runs once with the plant's indexes and once with index access priced
// out of the planner, so the output shows the throughput the indexes give
// and how far it is from a table scan.
//
//   build/bench/bench_history                 one year of history (BENCH_ANOS to change)
//   BENCH_ORDENS=14 BENCH_PESAGENS=999 build/bench/bench_history   a year with 10 million weighings
//   build/bench/bench_history --benchmark_filter=Box

#include "PlantDb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

using talvo::test::PgConnection;
using talvo::test::PlantDatabase;

namespace {

struct History {
    PlantDatabase database{"bench_history"};
    PgConnection connection{database.conninfo()};

    History()
    {
        const char* anos = std::getenv("BENCH_ANOS");
        std::ifstream in(TALVO_BENCH_DIR "/history.sql");
        std::stringstream sql;
        sql << in.rdbuf();
        const char* pesagens = std::getenv("BENCH_PESAGENS");
        const char* ordens = std::getenv("BENCH_ORDENS");
        connection.exec(std::string("SELECT set_config('bench.ordens', '") + std::to_string(ordens ? std::atoi(ordens) : 8) +
                        "', false)");
        connection.exec(std::string("SELECT set_config('bench.anos', '") + std::to_string(anos ? std::atoi(anos) : 1) +
                        "', false)");
        connection.exec(std::string("SELECT set_config('bench.pesagens', '") +
                        std::to_string(pesagens ? std::atoi(pesagens) : 120) + "', false)");
        std::cerr << "generating plant history...\n";
        connection.exec(sql.str());
        std::cerr << "weighings: " << connection.value("SELECT count(*) FROM talvo_pec.pesagem_desossa").value_or("?")
                  << "\n";
    }
};

History& history()
{
    static History h;
    return h;
}

// Runs the statement with the day index; state.range(0) = 1 uses indexes.
void runQuery(benchmark::State& state, const char* sql)
{
    PgConnection& c = history().connection;
    const bool indexes = state.range(0) == 1;
    c.exec(indexes ? "RESET enable_indexscan; RESET enable_bitmapscan; RESET enable_indexonlyscan"
                   : "SET enable_indexscan = off; SET enable_bitmapscan = off; SET enable_indexonlyscan = off");
    const int days = std::stoi(*c.value("SELECT count(*) FROM talvo_pcp.tabela_pcp WHERE codigo_empresa = 900")) / 2;
    int day = 0;
    for (auto _ : state) {
        day = day % days + 1;
        benchmark::DoNotOptimize(c.exec(sql, {std::to_string(day)}));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(indexes ? "indexes" : "table scans");
}

// The production-entry list: orders of a line and day with their weighed totals.
void OrderListOfLineAndDay(benchmark::State& state)
{
    runQuery(state, "SELECT op.id_ordem_producao, op.quantidade, sum(nvl(pd.peso, 0)) pesadas"
                    "  FROM talvo_pcp.tabela_pcp t"
                    "  JOIN talvo_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp"
                    "  LEFT JOIN talvo_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao"
                    " WHERE t.id_linha_producao = 90001 AND t.data_programacao = current_date - $1::int"
                    " GROUP BY op.id_ordem_producao, op.quantidade");
}

// The next piece number of an order, read before every weighing.
void NextWeighingNumber(benchmark::State& state)
{
    runQuery(state, "SELECT nvl(max(numero), 0) + 1 FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = (1000000 + $1::bigint * 2 + 1) * 100 + 3");
}

// A box label read: the box by its number.
void BoxByNumber(benchmark::State& state)
{
    runQuery(state, "SELECT id_lote_entrada, peso FROM talvo_pcp.lote_entrada"
                    " WHERE numero_caixa = lpad((((1000000 + $1::bigint * 2 + 1) * 100 + 3) * 1000 + 7)::text, 14, '0')");
}

// The stoppage panel's active order: the terminal's last weighing of a day.
void TerminalLastWeighingOfADay(benchmark::State& state)
{
    runQuery(state, "SELECT id_ordem_producao FROM talvo_pec.pesagem_desossa"
                    " WHERE nome_terminal = 'HIST1' AND data_movimento >= current_date - $1::int"
                    "   AND data_movimento < current_date - $1::int + 1"
                    " ORDER BY data_movimento DESC LIMIT 1");
}

} // namespace

BENCHMARK(OrderListOfLineAndDay)->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(NextWeighingNumber)->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(BoxByNumber)->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(TerminalLastWeighingOfADay)->Arg(1)->Arg(0)->UseRealTime();

BENCHMARK_MAIN();
