// Scale frame parsing throughput, against the fastest a serial scale can
// deliver frames: at 115200 baud, 10 bits a byte on the wire, 11520 bytes/s.
// "x_115200_baud" is how many such lines one core could keep up with.

#include "LeitoresBalanca.h"
#include "U_RotinaBalanca.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <chrono>

namespace {

using namespace talvo;

constexpr double kBytesPorSegundo115200 = 115200.0 / 10.0;

// Runs le over the frames in turn and reports frames per second and that
// rate over the frame rate of a 115200-baud line for frames of that size.
template <typename Le>
void Mede(benchmark::State& state, const QStringList& quadros, Le le)
{
    AjustaSeparadores();
    qsizetype i = 0;
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        le(quadros[i]);
        i = (i + 1) % quadros.size();
    }
    const std::chrono::duration<double> decorrido = std::chrono::steady_clock::now() - inicio;

    qsizetype bytes = 0;
    for (const QString& q : quadros)
        bytes += q.size();
    const double bytesPorQuadro = double(bytes) / double(quadros.size());
    const double quadrosPorSegundo = double(state.iterations()) / decorrido.count();
    state.counters["bytes_per_frame"] = bytesPorQuadro;
    state.counters["frames_per_s"] = quadrosPorSegundo;
    state.counters["x_115200_baud"] = quadrosPorSegundo / (kBytesPorSegundo115200 / bytesPorQuadro);
}

void Processa(benchmark::State& state, TBalanca& balanca, const QStringList& quadros)
{
    Mede(state, quadros, [&balanca](const QString& quadro) {
        balanca.processarString(quadro);
        benchmark::DoNotOptimize(balanca.Peso());
    });
}

// The weighing screen's generic layout: start, stability character, weight
// at 4..9 with 3 decimals, stop; a load settling and a return to zero.
void BM_GenericoPorCaracter(benchmark::State& state)
{
    TBalanca balanca;
    balanca.setPosicaoCaracterEstabilizacao(2);
    balanca.setCaracterPesoEstavel(QStringLiteral("S"));
    balanca.setPosicaoInicioPeso(4);
    balanca.setTamanhoPeso(6);
    balanca.setCasasDecimaisPeso(3);
    balanca.setUtilizaEstabilizacaoBalanca(1);
    const QStringList quadros{QStringLiteral("\x02M 011870\x03\r\n"), QStringLiteral("\x02M 012301\x03\r\n"),
                              QStringLiteral("\x02S 012345\x03\r\n"), QStringLiteral("\x02S 012345\x03\r\n"),
                              QStringLiteral("\x02S 012345\x03\r\n"), QStringLiteral("\x02M 000000\x03\r\n")};
    Processa(state, balanca, quadros);
}
BENCHMARK(BM_GenericoPorCaracter);

// The same frames, stability by five equal readings.
void BM_GenericoPorRepeticao(benchmark::State& state)
{
    TBalanca balanca;
    balanca.setPosicaoInicioPeso(4);
    balanca.setTamanhoPeso(6);
    balanca.setCasasDecimaisPeso(3);
    balanca.setUtilizaEstabilizacaoBalanca(0);
    balanca.setQuantidadeVerificacoesPeso(5);
    const QStringList quadros{QStringLiteral("\x02  12.345 kg\x03\r\n"), QStringLiteral("\x02  12.345 kg\x03\r\n"),
                              QStringLiteral("\x02  12.350 kg\x03\r\n")};
    Processa(state, balanca, quadros);
}
BENCHMARK(BM_GenericoPorRepeticao);

// Bracketed frames with the triple-reading check.
void BM_Colchetes(benchmark::State& state)
{
    TBalanca balanca;
    balanca.setUtilizaEstabilizacaoBalanca(1);
    balanca.setProtocoloCapturaPeso(2);
    const QStringList quadros{QStringLiteral("[12.345]\r\n"), QStringLiteral("[12.345]\r\n"),
                              QStringLiteral("[U12.360]\r\n")};
    Processa(state, balanca, quadros);
}
BENCHMARK(BM_Colchetes);

// A fixed-model reader on its model's frame.
void BM_Toledo(benchmark::State& state)
{
    const TParametroBalancaFixa toledo{.Balanca = QStringLiteral("TOLEDO"), .InicioString = 0x02,
                                       .FimString = 0x0D, .CaracterEstab = QStringLiteral("S")};
    const QStringList quadros{QStringLiteral("\x02" "0S0012345000000\r"), QStringLiteral("\x02" "0M0012301000000\r")};
    double peso = 0;
    Mede(state, quadros, [&](const QString& quadro) {
        peso = LeStringBalancaFixa(quadro, peso, toledo).Peso;
        benchmark::DoNotOptimize(peso);
    });
}
BENCHMARK(BM_Toledo);

} // namespace

BENCHMARK_MAIN();
