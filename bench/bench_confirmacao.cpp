// One confirmation of a weighing on the weighing screen — its checks, the
// recording in one transaction and the commit — over years of plant history:
// the median and 99th percentile of its time, and the database round trips
// it makes.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_confirmacao                     one year, about 700 thousand weighings
//   BENCH_ORDENS=14 BENCH_PESAGENS=999 QT_QPA_PLATFORM=offscreen build/bench/bench_confirmacao   a year of 10 million
//
// Needs the local cluster and the plant template (scripts/db.sh template).

#include "TelaPesagemBench.h"

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

using talvo::bench::TelaPesagemBench;
using talvo::test::PgConnection;

namespace {

void Confirmacao(benchmark::State& state)
{
    TelaPesagemBench& p = talvo::bench::Tela("bench_confirmacao", talvo::bench::GeraHistorico);
    talvo::TF_PesagemDesossaDetalhe& tela = *p.tela;
    tela.Edit3->setText(QStringLiteral("1001"));
    std::vector<double> ms;
    std::vector<double> idas;
    for (auto _ : state) {
        state.PauseTiming();
        tela.sessao().LeituraBalanca(TelaPesagemBench::Quadro(0, false), false);
        tela.sessao().LeituraBalanca(TelaPesagemBench::Quadro(85, true), false);
        const quint64 antes = p.shared.idasAoServidor();
        const auto inicio = std::chrono::steady_clock::now();
        state.ResumeTiming();
        tela.sessao().Confirma();
        state.PauseTiming();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        idas.push_back(double(p.shared.idasAoServidor() - antes));
        state.ResumeTiming();
    }
    if (ms.empty() || !tela.sessao().permiteGravar()) {
        state.SkipWithError("the confirmation did not record");
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["round_trips"] = idas.back();
}
BENCHMARK(Confirmacao)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return talvo::bench::ExecutaBenchmarks(argc, argv);
}
