// One box label read in "Leitor" on line 2 — the entry's checks, the box's
// checks, the recording with the label's weight in one transaction and the
// commit — over years of plant history: the median and 99th percentile of
// its time, and the database round trips it makes.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_leitura_caixa          one year, about 700 thousand weighings
//
// Needs the local cluster and the plant template (scripts/db.sh template).

#include "TelaPesagemBench.h"

#include <algorithm>
#include <chrono>
#include <vector>

using talvo::bench::TelaPesagemBench;
using talvo::test::PgConnection;

namespace {

constexpr int Leituras = 200;

// The history, and trimmings boxes in stock for every read: numbers 09000001 on.
void Prepara(PgConnection& admin)
{
    talvo::bench::GeraHistorico(admin);
    admin.exec("INSERT INTO talvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,"
               " codigo_almoxarifado, id_endereco_almoxarifado, cancelado, expedido, liberado, bloqueado,"
               " especie_movimento, tipo_movimento, data_producao, data_validade, id_parametro_lote, codigo_sif)"
               " SELECT 90000000 + n, to_char(9000000 + n, 'FM00000000'), 301, 25 + n / 1000.0, 1, 1, 2, 0, 0, 1, 0,"
               " 'PRD', 10, current_date - 1, current_date + 4, 1, '2154'"
               " FROM generate_series(1, " + std::to_string(Leituras + 10) + ") n");
    admin.exec("ANALYZE talvo_pcp.lote_entrada");
}

void LeituraCaixa(benchmark::State& state)
{
    TelaPesagemBench& p = talvo::bench::Tela("bench_leitura_caixa", Prepara, 2);
    talvo::TSessaoPesagem& sessao = p.tela->sessao();
    if (sessao.forma() != talvo::feLeitor) {
        state.SkipWithError("line 2 does not open in \"Leitor\"");
        return;
    }
    std::vector<double> ms;
    std::vector<double> idas;
    int caixa = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString numero = QString::asprintf("%08d", 9000001 + caixa++);
        const quint64 antes = p.shared.idasAoServidor();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        sessao.DataPacketLeitorPacket(numero);
        state.PauseTiming();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        idas.push_back(double(p.shared.idasAoServidor() - antes));
        state.ResumeTiming();
    }
    PgConnection admin{p.database.conninfo()};
    const std::string lidas =
        admin.value("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE forma_entrada = 'L' AND nome_terminal = 'BENCH01'")
            .value_or("0");
    if (ms.empty() || std::stoi(lidas) != caixa) {
        state.SkipWithError("not every box read was recorded");
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["round_trips"] = idas.back();
}
BENCHMARK(LeituraCaixa)->Unit(benchmark::kMillisecond)->Iterations(Leituras);

} // namespace

int main(int argc, char** argv)
{
    return talvo::bench::ExecutaBenchmarks(argc, argv);
}
