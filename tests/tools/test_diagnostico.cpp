// The scale diagnostics command: frames of every layout, built as the
// simulator builds them, read back as the terminal reads them; and a
// terminal's configuration taken from the database with a simulated TCP scale.

#include "FramesBalanca.h"
#include "PgTest.h"
#include "QtPrint.h"

#include <QProcess>

namespace talvo::test {
namespace {

// The command's standard input is written and then closed, so the command sees the end of its
// input. The result is the non-empty lines of standard output; failing to start or timing out
// gives a single marker line instead, so EXPECT_EQ fails and shows why.
QStringList run(const QStringList& args, const QByteArray& stdinBytes = {})
{
    QProcess p;
    p.start(TALVO_DIAGNOSTICO, args);
    if (!p.waitForStarted(5000))
        return {"(not started)"};
    p.write(stdinBytes);
    p.closeWriteChannel();
    if (!p.waitForFinished(10000)) {
        // After kill, the process is waited for so it is reaped before the QProcess goes away.
        p.kill();
        p.waitForFinished();
        return {"(timed out)"};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(DiagnosticoBalanca, ReadsEveryLayoutAsTheTerminalDoes)
{
    struct Case {
        ModeloFrame modelo;
        QStringList opcoes;
    };
    // The Generico case passes no options, so the command's defaults must read the default
    // layout's frames. The others name the model and three decimals.
    const Case cases[] = {
        {ModeloFrame::Generico, {}},
        {ModeloFrame::Toledo, {"--rotina", "F", "--modelo", "TOLEDO", "--decimais", "3"}},
        {ModeloFrame::Lider, {"--rotina", "F", "--modelo", "LIDER", "--decimais", "3"}},
        {ModeloFrame::Digitron, {"--rotina", "F", "--modelo", "DIGITRON", "--inicio", "2", "--decimais", "3"}},
    };
    for (const auto& c : cases) {
        LayoutFrame layout;
        layout.Modelo = c.modelo;
        // An empty message means the layout can be read back.
        ASSERT_EQ(ValidaLayout(layout), "");
        QByteArray frames;
        // Each weight is printed back with three decimals and its stability; for example, 0.5
        // stable comes out as "0.500 estável".
        for (const auto& [peso, estavel] : std::vector<std::pair<double, bool>>{{0, true}, {12.345, false}, {12.345, true}, {0.5, true}})
            frames += MontaFrame(layout, peso, estavel);
        EXPECT_EQ(run(c.opcoes, frames), (QStringList{"0.000 estável", "12.345 instável", "12.345 estável", "0.500 estável"}))
            << c.opcoes.join(' ').toStdString();
    }
}

TEST(DiagnosticoBalanca, FramesThatSpellNoWeightAreIgnored)
{
    // Traced: "S 012345" gives 12.345 stable, the next two frames give "ignorado", the bytes
    // "lixo" between frames give no line, and "M 000100" gives 0.100 unstable.
    EXPECT_EQ(run({}, QByteArray("\x02S 012345\x03\x02S -00100\x03\x02S 0A2345\x03lixo\x02M 000100\x03")),
              (QStringList{"12.345 estável", "ignorado", "ignorado", "0.100 instável"}));
    // Stability by repetition: the third equal reading is stable.
    EXPECT_EQ(run({"--por-caracter", "0", "--verificacoes", "2"},
                  QByteArray("\x02M 001000\x03\x02M 001000\x03\x02M 001000\x03\x02M 002000\x03")),
              (QStringList{"1.000 instável", "1.000 instável", "1.000 estável", "2.000 instável"}));
}

class DiagnosticoComBanco : public PlantTest {};

TEST_F(DiagnosticoComBanco, TakesTheTerminalsConfigurationAndReadsATcpScale)
{
    // The station DIAG01 is what --estacao looks up. Its row gives start 2, stop 3, stability at
    // position 2 with 'S', the weight at position 4 with 6 characters, and 2 decimals.
    db().exec("INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, inicio_string,"
              " fim_string, posicoes_estab, caracter_estab, posicoes_peso, tamanho_string, numero_decimais,"
              " utiliza_estabilizacao_balanca) VALUES (9701, 1, 'DIAG01', 2, 3, 2, 'S', 4, 6, 2, 1)");
    db().exec("INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao,"
              " comunicacao) VALUES (9711, 9701, 1, 'I')");

    QProcess balanca;
    // Port 0 lets the simulator choose a port, which it prints as its first line. The script sends
    // 0 twice, then 12.34 unstable twice, then 12.34 stable.
    balanca.start(TALVO_SCALE_SIM, {"--tcp", "0", "--decimals", "2", "--script", "0x2,12.34~x2,12.34x2", "--rate", "50"});
    ASSERT_TRUE(balanca.waitForReadyRead(5000));
    const QString porta = QString::fromUtf8(balanca.readLine()).trimmed();

    const QStringList linhas = run({"--conninfo", QString::fromStdString(plant().conninfo()), "--estacao", "DIAG01",
                                    "--tcp", "127.0.0.1:" + porta, "--quadros", "6"});
    balanca.terminate();
    balanca.waitForFinished(5000);
    // With 2 decimals the frames carry 12.34, and the command prints every weight with three
    // decimals.
    EXPECT_EQ(linhas, (QStringList{"0.000 estável", "0.000 estável", "12.340 instável", "12.340 instável",
                                   "12.340 estável", "12.340 estável"}));
}

} // namespace
} // namespace talvo::test
