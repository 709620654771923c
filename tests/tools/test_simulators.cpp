// The scale and reader simulators, run as processes and reached over TCP and
// through their pseudo-terminals as the terminal reaches real devices; and the
// frame builders they share.

#include "FramesBalanca.h"
#include "Simulador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Google Test finds this overload for QByteArray, so a failed expectation shows printable ASCII as
// is and every other byte as \xNN; for example, STX prints as \x02.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
        if (c >= 0x20 && c < 0x7f)
            *os << c;
        else
            *os << "\\x" << QByteArray(1, c).toHex().constData();
    }
    *os << '"';
}

namespace talvo {
namespace {

constexpr int Prazo = 5000;         // ms: any wait for something that must come
constexpr int Silencio = 300;       // ms: how long "nothing arrives" is watched

// The application is built once and lives until the process exits; argc and argv are static
// because QCoreApplication keeps references to them.
void garanteAplicacao()
{
    static int argc = 1;
    static char nome[] = "test_simulators";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
}

// Expected byte streams are built with the same frame builder the simulator uses, joined in order.
QByteArray frames(const LayoutFrame& layout, std::initializer_list<std::pair<double, bool>> pesos)
{
    QByteArray bytes;
    for (auto [peso, estavel] : pesos)
        bytes += MontaFrame(layout, peso, estavel);
    return bytes;
}

// ---------------------------------------------------------------- frames

TEST(FramesBalanca, EachLayoutGivesTheBytesItsReaderExpects)
{
    // Each named layout is the default one with only the fields its lambda sets.
    const auto com = [](auto muda) {
        LayoutFrame l;
        muda(l);
        return l;
    };
    const LayoutFrame padrao;
    const LayoutFrame toledo = com([](LayoutFrame& l) { l.Modelo = ModeloFrame::Toledo; });
    const LayoutFrame lider = com([](LayoutFrame& l) { l.Modelo = ModeloFrame::Lider; });
    const LayoutFrame digitron = com([](LayoutFrame& l) {
        l.Modelo = ModeloFrame::Digitron;
        l.CaracterInicio = 0;
    });
    const LayoutFrame espacos = com([](LayoutFrame& l) { l.Preenchimento = ' '; });
    const LayoutFrame semInicio = com([](LayoutFrame& l) { l.CaracterInicio = 0; });
    const LayoutFrame estabDepois = com([](LayoutFrame& l) {
        l.PosicoesInicioPeso = 2;
        l.PosicoesInicioEstab = 10;
    });
    const LayoutFrame semEstabSemFim = com([](LayoutFrame& l) {
        l.PosicoesInicioEstab = 0;
        l.PosicoesInicioPeso = 2;
        l.TamanhoString = 7;
        l.NumeroDecimais = 2;
        l.Preenchimento = ' ';
        l.CaracterFim = 0;
    });
    const LayoutFrame inteiro = com([](LayoutFrame& l) { l.NumeroDecimais = 0; });
    struct Caso {
        const LayoutFrame& layout;
        double peso;
        bool estavel;
        QByteArray esperado;
    };
    for (const Caso& c : {
             // Traced on the default layout: 78.42 gives STX, 'S', a space, six digits scaled by
             // three decimals ("078420"), then ETX. -0.0004 rounds to zero and loses its sign, and
             // with no decimals 12.6 rounds to 13.
             Caso{padrao, 78.42, true, "\x02S 078420\x03"},
             Caso{padrao, 12.345, true, "\x02S 012345\x03"},
             Caso{padrao, 12.345, false, "\x02M 012345\x03"},
             Caso{padrao, 0, true, "\x02S 000000\x03"},
             Caso{padrao, -0.5, true, "\x02S -00500\x03"},
             Caso{padrao, -0.0004, true, "\x02S 000000\x03"},
             Caso{espacos, -0.5, true, "\x02S   -500\x03"},
             Caso{semInicio, 12.345, true, " S 012345\x03"},
             Caso{estabDepois, 12.345, true, "\x02" "012345  S\x03"},
             Caso{semEstabSemFim, 12.34, false, "\x02   1234"},
             Caso{inteiro, 12.6, true, "\x02S 000013\x03"},
             Caso{toledo, 12.345, true, "\x02 S 012345\x03"},
             Caso{toledo, 12.345, false, "\x02 M 012345\x03"},
             Caso{lider, 12.345, true, "\x02" "012345S\x03"},
             Caso{lider, 12.345, false, "\x02" "012345M\x03"},
             Caso{digitron, 12.345, true, " S 012345\x03"},
         })
        EXPECT_EQ(MontaFrame(c.layout, c.peso, c.estavel), c.esperado) << c.peso;

    // The field takes sign and digits or nothing.
    EXPECT_EQ(MontaFrame(padrao, -99.999, true), "\x02S -99999\x03");
    // A value that does not fit the six positions gives an empty frame: 1000 needs seven digits,
    // and -100 needs a sign plus six digits.
    for (double peso : {1000.0, -100.0, 1e30})
        EXPECT_EQ(MontaFrame(padrao, peso, true), QByteArray()) << peso;
}

TEST(FramesBalanca, LayoutsThatCannotBeReadBackAreRefused)
{
    EXPECT_EQ(ValidaLayout(LayoutFrame{}), QString());
    struct Caso {
        const char* porque;
        void (*muda)(LayoutFrame&);
    };
    for (const Caso& c : {
             Caso{"stability inside the weight", [](LayoutFrame& l) { l.PosicoesInicioEstab = 6; }},
             Caso{"weight over the start character", [](LayoutFrame& l) { l.PosicoesInicioPeso = 1; }},
             Caso{"stop character is a digit", [](LayoutFrame& l) { l.CaracterFim = '0'; }},
             Caso{"start character is the stability one", [](LayoutFrame& l) { l.CaracterInicio = 'S'; }},
             Caso{"same stable and unstable", [](LayoutFrame& l) { l.CaracterInstavel = 'S'; }},
             Caso{"code out of range", [](LayoutFrame& l) { l.CaracterFim = 256; }},
             Caso{"toledo without start",
                  [](LayoutFrame& l) {
                      l.Modelo = ModeloFrame::Toledo;
                      l.CaracterInicio = 0;
                  }},
             Caso{"lider without stop",
                  [](LayoutFrame& l) {
                      l.Modelo = ModeloFrame::Lider;
                      l.CaracterFim = 0;
                  }},
             Caso{"lider stability as filling",
                  [](LayoutFrame& l) {
                      l.Modelo = ModeloFrame::Lider;
                      l.Preenchimento = 'S';
                  }},
             Caso{"digitron without stability",
                  [](LayoutFrame& l) {
                      l.Modelo = ModeloFrame::Digitron;
                      l.PosicoesInicioEstab = 0;
                  }},
         }) {
        LayoutFrame l;
        c.muda(l);
        // Each broken layout must give a non-empty reason.
        EXPECT_NE(ValidaLayout(l), QString()) << c.porque;
    }
}

TEST(FramesBalanca, MalformedScriptStepsAreRefused)
{
    QString erro;
    // Steps are separated by commas, with spaces allowed around them. A step is a weight, an
    // optional '~' for unstable, and an optional xN repeat count that defaults to 1.
    const auto passos = LeRoteiro(" 0x5, 12.345~x10 ,-1.5~", &erro);
    ASSERT_TRUE(passos) << erro.toStdString();
    ASSERT_EQ(passos->size(), 3);
    EXPECT_EQ((*passos)[0].Peso, 0);
    EXPECT_EQ((*passos)[0].Quantidade, 5);
    EXPECT_TRUE((*passos)[0].Estavel);
    EXPECT_EQ((*passos)[1].Peso, 12.345);
    EXPECT_EQ((*passos)[1].Quantidade, 10);
    EXPECT_FALSE((*passos)[1].Estavel);
    EXPECT_EQ((*passos)[2].Peso, -1.5);
    EXPECT_EQ((*passos)[2].Quantidade, 1);

    // Each text must be refused with a message. "1 x2" shows that no space is allowed inside a
    // step.
    for (const char* texto : {"", "1,", "1.", "x3", "1~~", "1x", "1x0", "1;2", "1 x2", "1x99999999999"}) {
        erro.clear();
        EXPECT_FALSE(LeRoteiro(texto, &erro)) << texto;
        EXPECT_FALSE(erro.isEmpty()) << texto;
    }
}

TEST(Simulador, EscapedTexts)
{
    struct Caso {
        const char* texto;
        QByteArray bytes;
    };
    for (const Caso& c : {Caso{"", ""}, Caso{"\\x02", "\x02"}, Caso{"\\r\\n", "\r\n"}, Caso{"a\\x4g", "a\x04g"},
                          Caso{"\\x1B[0m\\t", "\x1b[0m\t"}, Caso{"\\\\x02", "\\x02"}, Caso{"Ação", "A\xc3\xa7\xc3\xa3o"}}) {
        QString erro;
        EXPECT_EQ(DecodificaEscapes(QString::fromUtf8(c.texto), &erro), c.bytes) << c.texto;
    }
    // An unknown escape, \x without a hex digit and a trailing backslash are each refused with a
    // message.
    for (const char* texto : {"\\q", "\\x", "\\xg1", "abc\\"}) {
        QString erro;
        EXPECT_EQ(DecodificaEscapes(texto, &erro), std::nullopt) << texto;
        EXPECT_FALSE(erro.isEmpty());
    }
}

// ---------------------------------------------------------------- processes

// A simulator process, killed if the test leaves it running.
class Processo {
public:
    // A program that fails to start leaves the process not running; termina then returns -1.
    Processo(const char* programa, const QStringList& argumentos)
    {
        garanteAplicacao();
        processo_.start(QString::fromLocal8Bit(programa), argumentos);
        processo_.waitForStarted(Prazo);
    }
    ~Processo()
    {
        // Only a process that is still running is killed, so one that ended by itself keeps its
        // exit code.
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(Prazo);
        }
    }

    // The first output line: the TCP port or the slave device.
    QString destino()
    {
        // The loop stops once a whole line is buffered, the deadline passes or no more output
        // comes. On failure, readLine gives an empty or partial line, which fails the caller's
        // checks.
        const QDeadlineTimer prazo(Prazo);
        while (!processo_.canReadLine() && !prazo.hasExpired() && processo_.waitForReadyRead(prazo.remainingTime()))
            ;
        return QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    // Exit code once it ended by itself, -1 when it is still running or crashed.
    int termina()
    {
        // A timeout or a crash gives -1, so a hung simulator fails the exit code check instead of
        // blocking the test.
        if (!processo_.waitForFinished(Prazo) || processo_.exitStatus() != QProcess::NormalExit)
            return -1;
        return processo_.exitCode();
    }
    QProcess& processo() { return processo_; }

private:
    QProcess processo_;
};

// A client of the scale's TCP port.
class ClienteTcp {
public:
    // A destination that is not a number converts to port 0, so the connection fails and conectado
    // returns false.
    explicit ClienteTcp(const QString& porta) { socket_.connectToHost(QHostAddress::LocalHost, porta.toUShort()); }
    bool conectado() { return socket_.waitForConnected(Prazo); }
    void escreve(const QByteArray& dados)
    {
        socket_.write(dados);
        socket_.waitForBytesWritten(Prazo);
    }
    // Up to n bytes, or all that comes before the server closes (n < 0), or before msMaximo.
    QByteArray le(qsizetype n, int msMaximo = Prazo)
    {
        const QDeadlineTimer prazo(msMaximo);
        QByteArray dados;
        // With n < 0, reading ends only when waitForReadyRead fails, on the server's close or at
        // the deadline. With n >= 0, each read asks only for the bytes still missing.
        while (n < 0 || dados.size() < n) {
            if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(prazo.remainingTime()))
                break;
            dados += socket_.read(n < 0 ? socket_.bytesAvailable() : n - dados.size());
        }
        return dados;
    }

private:
    QTcpSocket socket_;
};

// A program holding a pseudo-terminal's slave open as a serial port; like the
// terminal, it clears the port's buffers right after opening it, so whatever
// was sent before is lost.
class Porta {
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
    // O_NONBLOCK keeps open from waiting on the line.
    explicit Porta(const QString& caminho)
        : fd_(::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (fd_ >= 0)
            ::tcflush(fd_, TCIOFLUSH);
    }
    ~Porta()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool aberta() const { return fd_ >= 0; }
    // An ASSERT in a void member only returns from escreve; the test still fails on a short write.
    void escreve(const QByteArray& dados) { ASSERT_EQ(::write(fd_, dados.constData(), dados.size()), dados.size()); }
    // Up to n bytes, or what came before msMaximo.
    QByteArray le(qsizetype n, int msMaximo = Prazo)
    {
        const QDeadlineTimer prazo(msMaximo);
        QByteArray dados;
        while (dados.size() < n) {
            pollfd espera {fd_, POLLIN, 0};
            // A timeout or an error of poll ends the read, with what came so far.
            if (::poll(&espera, 1, static_cast<int>(prazo.remainingTime())) <= 0)
                break;
            char bloco[256];
            // At most the missing bytes are read, so bytes past n stay in the port.
            const ssize_t lidos = ::read(fd_, bloco, std::min<qsizetype>(sizeof bloco, n - dados.size()));
            if (lidos <= 0)
                break;
            dados.append(bloco, lidos);
        }
        return dados;
    }

private:
    int fd_;
};

class Simuladores : public ::testing::Test {
protected:
    // Links go in a temporary folder of each test, which is removed with the fixture.
    QString link(const char* nome) const { return pasta_.filePath(QString::fromLatin1(nome)); }

private:
    QTemporaryDir pasta_;
};

TEST_F(Simuladores, EachFormatFramedOverTcpUntilTheCount)
{
    struct Caso {
        QStringList argumentos;
        QByteArray frame;
    };
    for (const Caso& c : {
             Caso{{}, "\x02S 012345\x03"},
             Caso{{"--format", "toledo"}, "\x02 S 012345\x03"},
             Caso{{"--format", "lider"}, "\x02" "012345S\x03"},
             Caso{{"--format", "digitron"}, " S 012345\x03"},
             Caso{{"--format", "digitron", "--start", "2", "--unstable", "U", "--script", "12.345~"},
                  "\x02U 012345\x03"},
             Caso{{"--start", "0", "--stop", "13", "--stab-pos", "8", "--weight-pos", "1", "--weight-len", "7",
                   "--decimals", "2", "--pad", " ", "--stable", "E", "--script", "12.34"},
                  "   1234E\r"},
         }) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        // The case's arguments come after the defaults and override them; for example, the
        // digitron case's "--script 12.345~" gives its unstable 'U' frame.
        Processo balanca(TALVO_SCALE_SIM, QStringList{"--tcp", "0", "--script", "12.345", "--count", "3", "--rate", "50"}
                                              + c.argumentos);
        ClienteTcp cliente(balanca.destino());
        ASSERT_TRUE(cliente.conectado());
        // Reading until the close checks that exactly three frames came. In the last case, start
        // 0, stop 13, the weight at 1 over 7 positions, 2 decimals and space padding give "
        // 1234E\r".
        EXPECT_EQ(cliente.le(-1), c.frame + c.frame + c.frame);
        EXPECT_EQ(balanca.termina(), 0);
    }
}

TEST_F(Simuladores, ScriptPlaysInOrderFromTheFirstClient)
{
    const LayoutFrame l;
    struct Caso {
        QStringList argumentos;
        QByteArray esperado;
    };
    for (const Caso& c : {
             // The first script makes 5 frames, and count 6 repeats the last step. With --loop,
             // "1,2x2" restarts, so 7 frames are 1, 2, 2, 1, 2, 2, 1.
             Caso{{"--script", "0x2,12.345~x2,12.345", "--count", "6"},
                  frames(l, {{0, true}, {0, true}, {12.345, false}, {12.345, false}, {12.345, true}, {12.345, true}})},
             Caso{{"--script", "1,2x2", "--loop", "--count", "7"},
                  frames(l, {{1, true}, {2, true}, {2, true}, {1, true}, {2, true}, {2, true}, {1, true}})},
         }) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        Processo balanca(TALVO_SCALE_SIM, QStringList{"--tcp", "0", "--rate", "100"} + c.argumentos);
        const QString porta = balanca.destino();
        // Frames sent to nobody would be missing from the start.
        QThread::msleep(Silencio);
        ClienteTcp cliente(porta);
        ASSERT_TRUE(cliente.conectado());
        EXPECT_EQ(cliente.le(-1), c.esperado);
        EXPECT_EQ(balanca.termina(), 0);
    }
}

// With --pty, the first line is the slave device, and the link must be gone once the simulator
// ends.
TEST_F(Simuladores, ScriptOverThePseudoTerminalFromTheFirstOpen)
{
    Processo balanca(TALVO_SCALE_SIM,
                     {"--pty", link("balanca0"), "--script", "1,2", "--count", "3", "--rate", "100", "--format", "toledo"});
    const QString escravo = balanca.destino();
    QThread::msleep(Silencio);
    Porta porta(escravo);
    ASSERT_TRUE(porta.aberta());
    LayoutFrame toledo;
    toledo.Modelo = ModeloFrame::Toledo;
    // Script "1,2" with count 3 gives 1, 2, 2: the last weight repeats.
    const QByteArray esperado = frames(toledo, {{1, true}, {2, true}, {2, true}});
    EXPECT_EQ(porta.le(esperado.size()), esperado);
    EXPECT_EQ(balanca.termina(), 0);
    EXPECT_FALSE(QFileInfo(link("balanca0")).isSymLink());
}

TEST_F(Simuladores, RequestAnsweredOverThePseudoTerminalOneFramePerCommandByte)
{
    // --request takes the command byte's decimal code; 80 is 'P', as the bytes written below show.
    Processo balanca(TALVO_SCALE_SIM, {"--pty", link("balanca0"), "--request", "80", "--script", "1,2,3", "--rate", "100"});
    const QString escravo = balanca.destino();
    EXPECT_EQ(QFile::symLinkTarget(link("balanca0")), escravo);
    Porta porta(escravo);
    ASSERT_TRUE(porta.aberta());
    const LayoutFrame l;

    // No frame is sent before a request.
    EXPECT_EQ(porta.le(1, Silencio), QByteArray()) << "nothing unasked";
    porta.escreve("xP");
    EXPECT_EQ(porta.le(MontaFrame(l, 1, true).size()), MontaFrame(l, 1, true));
    // Each 'P' gets one frame and the 'y' is ignored, so the next weights, 2 and 3, come in order.
    porta.escreve("PyP");
    const QByteArray doisTres = frames(l, {{2, true}, {3, true}});
    EXPECT_EQ(porta.le(doisTres.size()), doisTres);
    porta.escreve("p\x05Q");
    EXPECT_EQ(porta.le(1, Silencio), QByteArray()) << "other bytes are not commands";
}

TEST_F(Simuladores, RequestAnsweredOverTcpToTheAskingClientOnly)
{
    // Here the command byte is 5, and count 3 ends the simulator after the third answer.
    Processo balanca(TALVO_SCALE_SIM, {"--tcp", "0", "--request", "5", "--script", "1,2,3", "--count", "3"});
    const QString porta = balanca.destino();
    ClienteTcp a(porta), b(porta);
    ASSERT_TRUE(a.conectado());
    ASSERT_TRUE(b.conectado());
    const LayoutFrame l;

    b.escreve("\x05");
    EXPECT_EQ(b.le(MontaFrame(l, 1, true).size()), MontaFrame(l, 1, true));
    EXPECT_EQ(a.le(1, Silencio), QByteArray());
    // 'P' is no command for this simulator. The two 5 bytes get weights 2 and 3, and then the
    // simulator closes, which ends a.le(-1).
    a.escreve("P\x05\x05");
    EXPECT_EQ(a.le(-1), frames(l, {{2, true}, {3, true}})) << "the count ends the simulator";
    // The other client gets no frame, only the close.
    EXPECT_EQ(b.le(-1, Silencio), QByteArray());
    EXPECT_EQ(balanca.termina(), 0);
}

TEST_F(Simuladores, ReaderWrapsEachCodeAndLeavesWhenAllWereRead)
{
    struct Caso {
        QStringList argumentos;
        QByteArray entrada;
        QByteArray esperado;
    };
    for (const Caso& c : {
             // In the first case the codes come from arguments, wrapped in the decoded start and
             // stop. In the second they come from standard input: CR LF and LF both end a code,
             // the empty line is skipped, the last line counts without a newline, and each code is
             // followed by CR.
             Caso{{"--start", "\\x02", "--stop", "\\r\\n", "--code", "00012345", "--code", "G123"},
                  {},
                  "\x02" "00012345\r\n\x02G123\r\n"},
             Caso{{}, "111\r\n\n222\n333", "111\r222\r333\r"},
         }) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        Processo leitor(TALVO_READER_SIM, QStringList{"--pty", link("leitor0"), "--delay", "20"} + c.argumentos);
        // Standard input is written and closed only in the case that gives no --code, so the
        // reader sees the end of its list.
        if (c.argumentos.isEmpty()) {
            leitor.processo().write(c.entrada);
            leitor.processo().waitForBytesWritten(Prazo);
            leitor.processo().closeWriteChannel();
        }
        const QString escravo = leitor.destino();
        ASSERT_EQ(QFile::symLinkTarget(link("leitor0")), escravo);
        // Codes wait for the port to be opened.
        QThread::msleep(Silencio);
        Porta porta(escravo);
        ASSERT_TRUE(porta.aberta());
        EXPECT_EQ(porta.le(c.esperado.size()), c.esperado);
        EXPECT_EQ(leitor.termina(), 0);
        // The reader leaves once all codes were read, removing its link.
        EXPECT_FALSE(QFileInfo(link("leitor0")).isSymLink());
    }
}

TEST_F(Simuladores, SigtermEndsCleanlyAndRemovesTheLink)
{
    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    // The reader's code waits for a port that nobody opens.
    for (const Caso& c : {Caso{TALVO_SCALE_SIM, {}}, Caso{TALVO_READER_SIM, {"--code", "1"}}}) {
        SCOPED_TRACE(c.programa);
        // A link left by a killed run is replaced.
        ASSERT_EQ(::symlink("/dev/pts/nao-existe", QFile::encodeName(link("porta0")).constData()), 0);
        Processo simulador(c.programa, QStringList{"--pty", link("porta0")} + c.argumentos);
        const QString escravo = simulador.destino();
        ASSERT_TRUE(escravo.startsWith("/dev/pts/")) << escravo.toStdString();
        EXPECT_EQ(QFile::symLinkTarget(link("porta0")), escravo);
        // terminate sends SIGTERM; the simulator must exit with 0 and remove its link.
        simulador.processo().terminate();
        EXPECT_EQ(simulador.termina(), 0);
        EXPECT_FALSE(QFileInfo(link("porta0")).isSymLink());
        QFile::remove(link("porta0"));
    }
}

TEST_F(Simuladores, BadArgumentsRefusedBeforeAnythingIsCreated)
{
    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    for (const Caso& c : {
             // Each case must end with code 2, a message on stderr and no link. The cases are: an
             // unknown format, a zero count, a weight too wide for the frame, stability inside the
             // weight, two stability characters, a byte code over 255, TCP together with a
             // pseudo-terminal, and an unknown escape.
             Caso{TALVO_SCALE_SIM, {"--format", "mettler"}},
             Caso{TALVO_SCALE_SIM, {"--script", "1x0"}},
             Caso{TALVO_SCALE_SIM, {"--script", "1000"}},
             Caso{TALVO_SCALE_SIM, {"--stab-pos", "5"}},
             Caso{TALVO_SCALE_SIM, {"--stable", "SS"}},
             Caso{TALVO_SCALE_SIM, {"--request", "256"}},
             Caso{TALVO_SCALE_SIM, {"--tcp", "0"}},
             Caso{TALVO_READER_SIM, {"--stop", "\\q"}},
         }) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        Processo simulador(c.programa, QStringList{"--pty", link("porta0")} + c.argumentos);
        EXPECT_EQ(simulador.termina(), 2);
        EXPECT_FALSE(simulador.processo().readAllStandardError().isEmpty());
        EXPECT_FALSE(QFileInfo(link("porta0")).isSymLink());
    }
    // A reader given no --pty is refused with the same code.
    Processo semPorta(TALVO_READER_SIM, {"--code", "1"});
    EXPECT_EQ(semPorta.termina(), 2);
}

} // namespace
} // namespace talvo
