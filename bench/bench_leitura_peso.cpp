// From a scale frame arriving to the net weight on the weighing screen, per
// frame, on the offscreen platform: the real screen over a clone of the demo
// plant, a session open, frames handed to it as the scale socket hands them.
// "x_scale_at_50_hz" is how many times over the screen keeps up with a scale
// sending 50 frames a second (indicators send 5 to 50).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_leitura_peso
//
// Needs the local cluster and the plant template (scripts/db.sh template).

#include "Connection.h"
#include "PlantDb.h"
#include "U_PesagemDesossa.h"
#include "U_PesagemDesossaDetalhe.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <chrono>
#include <memory>

using namespace talvo;
using talvo::test::PgConnection;
using talvo::test::PlantDatabase;

namespace {

struct Tela {
    PlantDatabase database{"bench_leitura_peso"};
    PgConnection host{database.tcpConninfo("OPERADOR", talvo::test::demoPassword())};
    Connection shared;
    std::unique_ptr<TF_PesagemDesossa> lista;
    std::unique_ptr<TF_PesagemDesossaDetalhe> tela;

    Tela()
    {
        // No scale device: the frames come from the benchmark.
        PgConnection admin{database.conninfo()};
        admin.exec("UPDATE talvo_pcp.parametro_balanca SET estacao = 'BENCH01' WHERE id_parametro_balanca = 1");
        admin.exec("UPDATE talvo_pcp.parametro_balanca_item SET ip = NULL, comunicacao = 'X' WHERE id_parametro_balanca = 1");
        qputenv("ClientName", "BENCH01");
        shared.adopt(host.handle());
        lista = std::make_unique<TF_PesagemDesossa>();
        lista->show();
        QComboBox* linha = lista->DBLookupComboBox2;
        linha->setCurrentIndex(linha->findData(1));
        emit linha->activated(linha->currentIndex());
        tela = std::make_unique<TF_PesagemDesossaDetalhe>(*lista);
        tela->show();
        tela->CheckBox1->setChecked(false);
        if (tela->SpeedButton10->text() != QLatin1String("F1-E&ncerrar")) {
            tela->SpeedButton10->setEnabled(true);
            tela->SpeedButton10Click();
        }
    }
};

// Made by the first run, gone before the application: its screens and its
// database go with it.
std::unique_ptr<Tela> instancia;

void Quadro(benchmark::State& state)
{
    if (!instancia)
        instancia = std::make_unique<Tela>();
    Tela& t = *instancia;
    if (!t.tela->aquisicao().Pesando) {
        state.SkipWithError("the weighing session did not open");
        return;
    }
    // A piece put on the scale: moving frames, then stable ones.
    const QStringList quadros = {QString::fromLatin1("\x02M 012345\x03"), QString::fromLatin1("\x02M 024310\x03"),
                                 QString::fromLatin1("\x02S 025000\x03"), QString::fromLatin1("\x02S 025000\x03")};
    qsizetype i = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t.tela->LeituraBalanca(quadros[i], false);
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
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    instancia.reset();
    return 0;
}
