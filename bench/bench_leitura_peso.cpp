// From a scale frame arriving to the net weight on the weighing screen, per
// frame, on the offscreen platform: the real screen over a clone of the demo
// plant, a session open, frames handed to it as the scale socket hands them.
// "x_scale_at_50_hz" is how many times over the screen keeps up with a scale
// sending 50 frames a second (indicators send 5 to 50).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_leitura_peso
//
// Needs the local cluster and the plant template (scripts/db.sh template).

#include "TelaPesagemBench.h"

#include <QLabel>

#include <chrono>
#include <memory>

using talvo::bench::TelaPesagemBench;
using talvo::test::PgConnection;

namespace {

void Quadro(benchmark::State& state)
{
    TelaPesagemBench& t = talvo::bench::Tela("bench_leitura_peso", [](PgConnection&) {});
    if (!t.tela->sessao().aquisicao().Pesando()) {
        state.SkipWithError("the weighing session did not open");
        return;
    }
    // A piece put on the scale: moving frames, then stable ones.
    const QStringList quadros = {TelaPesagemBench::Quadro(12.345, false), TelaPesagemBench::Quadro(24.31, false),
                                 TelaPesagemBench::Quadro(25, true), TelaPesagemBench::Quadro(25, true)};
    qsizetype i = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t.tela->sessao().LeituraBalanca(quadros[i], false);
        benchmark::DoNotOptimize(t.tela->Label22->text());
        i = (i + 1) % quadros.size();
    }
    const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - inicio;
    const double porSegundo = double(state.iterations()) / decorrido.count();
    state.counters["frames_per_s"] = porSegundo;
    state.counters["x_scale_at_50_hz"] = porSegundo / 50.0;
}
BENCHMARK(Quadro)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return talvo::bench::ExecutaBenchmarks(argc, argv);
}
