// Scale and reader ports: the packet splitter, serial ports over
// pseudo-terminals, PORT.INI, TCP scales over loopback, detection of the
// scale's port, and the weighing screen's device objects.

#include "DataAccessTest.h"
#include "DispositivosBalanca.h"
#include "Interacao.h"
#include "Portas.h"
#include "Pty.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <thread>

namespace talvo::test {
namespace {

// Records the operator's messages instead of showing them.
struct MensagensGravadas : Interacao {
    QStringList textos;
    void mensagem(const QString&, const QString& texto, Icone) override { textos << texto; }
    int exibe(QDialog&) override { return 0; }
};

// Every test: its own temporary and application-data folders (PORT.INI) and
// recorded messages.
class Portas : public DataAccessTest {
protected:
    // Calls the base set-up first, then points the temporary and application-data folders at this
    // test's own directory. That way PORT.INI, and any earlier one read from the temporary folder,
    // never touch the user's files. The recorder is installed so that every message lands in
    // `mensagens`.
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // PortIniLivesInTheApplicationDataFolderAndTheOldOneMovesOver writes its earlier PORT.INI
        // under this folder.
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        // portIni() builds its path from this same "dados" folder plus the application name.
        qputenv("XDG_DATA_HOME", temp_.filePath("dados").toLocal8Bit());
        Interacao::instala(&mensagens);
        // Maps COM1 to COM20 to files that do not exist. A test therefore opens no real serial
        // device unless it maps a name to a pseudo-terminal or port itself.
        for (int n = 1; n <= 20; ++n)
            DefineDispositivo(QString("COM%1").arg(n), temp_.filePath(QString("sem-com%1").arg(n)));
    }
    void TearDown() override
    {
        // Uninstalls the recorder before the fixture and its `mensagens` member are destroyed.
        Interacao::instala(nullptr);
        DataAccessTest::TearDown();
    }
    // Where the user's application data lives, whatever the temporary folder.
    QString portIni() const { return temp_.filePath("dados/" + QCoreApplication::applicationName() + "/PORT.INI"); }

    MensagensGravadas mensagens;
    QTemporaryDir temp_;
};

// Each case gives the start and stop strings, whether the markers stay in the packet, the chunks
// fed in order, and the packets expected.
TEST(PacketSplitter, CutsPacketsByStartAndStopStrings)
{
    struct Case {
        QByteArray start, stop;
        bool include;
        std::vector<QByteArray> chunks;
        QStringList packets;
    };
    // Row one: "lixo" before the first start is dropped, and a packet split over two chunks is
    // joined. Row two: "C" after a stop but before any start is lost. Row three: with no start
    // string, the stop alone ends each packet. Row four: with no stop string, the next start
    // closes the packet, so "#5" is never emitted. Row five: with neither string, each chunk is a
    // packet. Row six: two-character markers still match when split across chunks.
    const Case cases[] = {
        {"\x02", "\x03", true, {"lixo\x02S 001234\x03\x02M 0", "01235\x03"}, {"\x02S 001234\x03", "\x02M 001235\x03"}},
        {"\x02", "\x03", false, {"\x02", "A", "B", "\x03", "C\x03\x02" "D\x03"}, {"AB", "D"}},
        {"", "\r\n", false, {"789123\r\n4561", "\r\n"}, {"789123", "4561"}},
        {"#", "", false, {"#12#34", "#5"}, {"12", "34"}},
        {"", "", true, {"qualquer", " coisa"}, {"qualquer", " coisa"}},
        {"<<", ">>", true, {"x<", "<ok>", ">"}, {"<<ok>>"}},
    };
    for (const auto& c : cases) {
        TComDataPacket p;
        p.StartString = c.start;
        p.StopString = c.stop;
        p.IncludeStrings = c.include;
        QStringList got;
        // The connection belongs to `p`, so it ends with each loop pass.
        QObject::connect(&p, &TComDataPacket::packet, [&](const QString& t) { got << t; });
        for (const auto& chunk : c.chunks)
            p.recebe(chunk);
        EXPECT_EQ(got, c.packets) << c.chunks.front().toStdString();
    }
    // A stream that never ends a packet does not grow without bound.
    TComDataPacket p;
    p.StartString = "\x02";
    p.StopString = "\x03";
    QStringList got;
    QObject::connect(&p, &TComDataPacket::packet, [&](const QString& t) { got << t; });
    // 70 KiB after a start with no stop is thrown away, not prefixed to the next packet.
    // IncludeStrings is left unset here and "ok" arrives without its markers.
    p.recebe("\x02" + QByteArray(70 * 1024, 'x'));
    p.recebe("\x02ok\x03");
    EXPECT_EQ(got, QStringList{"ok"});
}

// COMn maps to /dev/ttyS(n-1) and LPTn to /dev/usb/lp(n-1), whatever the letter case; PRN maps to
// lp0. A path passes through unchanged. Defining COM3 overrides it, and an empty path restores the
// default mapping.
TEST(MapaDeDispositivos, DosNamesAndPaths)
{
    EXPECT_EQ(CaminhoDispositivo("COM1"), "/dev/ttyS0");
    EXPECT_EQ(CaminhoDispositivo("com12"), "/dev/ttyS11");
    EXPECT_EQ(CaminhoDispositivo("LPT2"), "/dev/usb/lp1");
    EXPECT_EQ(CaminhoDispositivo("PRN"), "/dev/usb/lp0");
    EXPECT_EQ(CaminhoDispositivo("/dev/ttyUSB0"), "/dev/ttyUSB0");
    DefineDispositivo("COM3", "/dev/ttyUSB3");
    EXPECT_EQ(CaminhoDispositivo("com3"), "/dev/ttyUSB3");
    DefineDispositivo("COM3", "");
    EXPECT_EQ(CaminhoDispositivo("COM3"), "/dev/ttyS2");
}

TEST_F(Portas, ScalePortOpensConfiguredAndSavesItsSettingsWhenClosed)
{
    // The pseudo-terminal's slave path stands in for COM4, and writes on `balanca` arrive at the
    // port.
    Pty balanca;
    DefineDispositivo("COM4", balanca.slave());
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = "COM4";
    p.BitsSegundos = 19200;
    p.BitsDados = 7;
    p.BitsParada = 0;  // anything but 1 and 1.5 is two stop bits
    p.Paridade = TParidadePeriferico::ppPar;
    TComPort porta;
    // Applies `p` to the port and opens it on the mapped path.
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));
    EXPECT_TRUE(porta.Connected());
    EXPECT_EQ(porta.BaudRate, 19200);
    EXPECT_EQ(porta.StopBits, TStopBits::sbDois);
    // A port already held open does not count as existing.
    EXPECT_FALSE(PortaSerialExiste("COM4")) << "held by the open port";
    // Opening saves nothing; only closing writes PORT.INI.
    EXPECT_FALSE(QFile::exists(portIni()));

    // The spy is made before the write so the arrival cannot be missed.
    QSignalSpy recebido(&porta, &TComPort::recebido);
    balanca.write("\x02S 012345\x03");
    ASSERT_TRUE(recebido.wait(2000));
    // The port hands over the raw bytes, markers included; splitting is left to a packet object.
    EXPECT_EQ(recebido.takeFirst().at(0).toByteArray(), QByteArray("\x02S 012345\x03"));

    FechaPorta(&porta);
    EXPECT_FALSE(porta.Connected());
    ASSERT_TRUE(QFile::exists(portIni()));
    TComPort lida;
    // The saved port is the name COM4, not the pseudo-terminal path.
    lida.LoadSettings(portIni());
    EXPECT_EQ(lida.Port, "COM4");
    EXPECT_EQ(lida.BaudRate, 19200);
    EXPECT_EQ(lida.DataBits, 7);
    EXPECT_EQ(lida.StopBits, TStopBits::sbDois);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join("|").toStdString();

    // Closing a port that was never opened writes nothing.
    QFile::remove(portIni());
    TComPort fechada;
    FechaPorta(&fechada);
    EXPECT_FALSE(QFile::exists(portIni()));
}

TEST_F(Portas, MissingPortsAndUnknownDevicesAreToldNotRaised)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    // COM9 is mapped in SetUp to a missing file.
    p.PortaComunicacao = "COM9";
    TComPort porta;
    EXPECT_FALSE(AbrePortaBalanca(&porta, p));
    // An empty port name fails without telling the operator. The expected list below holds only
    // two messages.
    p.PortaComunicacao = "";
    EXPECT_FALSE(AbrePortaBalanca(&porta, p));
    QObject outro;
    // An object that is not a port gets the "unknown device" message.
    EXPECT_FALSE(AbrePortaBalanca(&outro, p));
    EXPECT_EQ(mensagens.textos,
              (QStringList{"Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível.",
                           "Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"}));
}

TEST_F(Portas, ReaderSettingsFollowItsShorterBaudList)
{
    struct Case {
        qint32 baud;
        qint32 expected;
    };
    // 1200 and 57600 are not on the reader's list, so each falls back to 9600; 2400 and 38400 are
    // kept.
    for (const Case c : {Case{1200, 9600}, Case{2400, 2400}, Case{38400, 38400}, Case{57600, 9600}}) {
        TParametrizacaoPeriferico p;
        p.BitsSegundosLeitor = c.baud;
        // An invalid count of 9 keeps the port's default of 8.
        p.BitsDadosLeitor = 9;
        p.BitsParadaLeitor = 1.5;
        TComPort porta;  // 9600 8 data bits until told otherwise
        ConfiguraPortaLeitor(porta, p);
        EXPECT_EQ(porta.BaudRate, c.expected) << c.baud;
        EXPECT_EQ(porta.DataBits, 8) << "9 data bits leave the setting alone";
        EXPECT_EQ(porta.StopBits, TStopBits::sbUmEMeio);
    }
    TParametrizacaoPeriferico p;
    p.BitsSegundos = 1200;
    TComPort porta;
    // The scale's list does take 1200, unlike the reader's.
    ConfiguraPortaBalanca(porta, p);
    EXPECT_EQ(porta.BaudRate, 1200) << "the scale takes 1200";
}

TEST_F(Portas, ReaderCutsCodesAndRestsWhenDeactivated)
{
    Pty leitor;
    DefineDispositivo("COM5", leitor.slave());
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoLeitor = "S";
    p.PortaComunicacaoLeitor = "COM5";
    p.BitsSegundosLeitor = 9600;
    p.StringInicioLeitor = "";
    // Codes end at CR with no start string, and the CR is left out of each code.
    p.StringFimLeitor = "\r";
    TDispositivosBalanca d;
    d.AbreLeitor(p);
    ASSERT_TRUE(d.ComPortLeitor.Connected());
    QSignalSpy codigos(&d, &TDispositivosBalanca::leituraLeitor);
    leitor.write("00012001\r");
    ASSERT_TRUE(codigos.wait(2000));
    EXPECT_EQ(codigos.takeFirst().at(0).toString(), "00012001");

    d.DesativaLeitor(p);
    leitor.write("00012002\r");
    // Only a short wait, since nothing should arrive.
    EXPECT_FALSE(codigos.wait(300)) << "a reader at rest drops what it reads";
    // The code written while at rest is not replayed: the first one after reactivation is
    // 00012003.
    d.AtivaLeitor(p);
    leitor.write("00012003\r");
    ASSERT_TRUE(codigos.wait(2000));
    EXPECT_EQ(codigos.takeFirst().at(0).toString(), "00012003");

    // The operator sets the reader up: saved to PORT.INI and opened again.
    d.ConfiguraLeitor(p, [](TComPort& porta) {
        EXPECT_FALSE(porta.Connected()) << "set up while closed";
        porta.BaudRate = 19200;
        return true;
    });
    EXPECT_TRUE(d.ComPortLeitor.Connected());
    EXPECT_EQ(QSettings(portIni(), QSettings::IniFormat).value("ComPortLeitor/BaudRate").toInt(), 19200);

    d.FechaLeitor(p);
    EXPECT_FALSE(d.ComPortLeitor.Connected());
    QSettings ini(portIni(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("ComPortLeitor/Port").toString(), "COM5") << "saved under the reader's name";

    // Without a configuration the reader takes the port PORT.INI names.
    TParametrizacaoPeriferico semConfiguracao;
    TDispositivosBalanca d2;
    // With no parametrization, the port name comes from the PORT.INI saved just above. That is
    // COM5, still mapped to the pseudo-terminal.
    EXPECT_TRUE(AbrePortaLeitor(d2.ComPortLeitor, d2.DataPacketLeitor, semConfiguracao));
    EXPECT_EQ(d2.ComPortLeitor.Port, "COM5");
}

TEST_F(Portas, TcpScaleConnectsReadsAndWarnsWhenRefused)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = "I";
    p.balancaIP = "127.0.0.1";
    p.balancaIpPorta = servidor.serverPort();
    TClientSocket socket;
    // For a socket the call reports false even though it connects. VerificaConexaoSocket gives the
    // real answer.
    EXPECT_FALSE(AbrePortaBalanca(&socket, p)) << "a socket is checked apart";
    EXPECT_TRUE(VerificaConexaoSocket(socket));
    // The connection may already be pending; otherwise waits up to one second.
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(1000));
    QTcpSocket* lado = servidor.nextPendingConnection();
    QSignalSpy lido(&socket, &TClientSocket::lido);
    lado->write("\x02S 078420\x03");
    lado->flush();
    ASSERT_TRUE(lido.wait(2000));
    // The socket delivers the text with its markers, read as Latin-1.
    EXPECT_EQ(lido.takeFirst().at(0).toString(), QString::fromLatin1("\x02S 078420\x03"));
    FechaPorta(&socket);
    EXPECT_FALSE(socket.Active());

    // Keeps the port number and stops listening, so the next connection is refused.
    const quint16 livre = servidor.serverPort();
    servidor.close();
    p.balancaIpPorta = livre;
    // The result is ignored; only VerificaConexaoSocket and the message are checked.
    AbrePortaBalanca(&socket, p);
    EXPECT_FALSE(VerificaConexaoSocket(socket));
    // The socket's own reason on the next line.
    EXPECT_EQ(mensagens.textos,
              QStringList{QString("Não foi possível abrir a porta de comunicação \"127.0.0.1:%1\"\nConnection refused").arg(livre)});
}

// A network scale restarted on its address: the socket connects again by
// itself and the readings come again; closed, it stays closed.
TEST_F(Portas, TcpScaleReconnectsWhenTheScaleComesBack)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const quint16 porta = servidor.serverPort();
    TClientSocket socket;
    socket.Host = QStringLiteral("127.0.0.1");
    socket.PortNumber = porta;
    // Opened directly from Host and PortNumber, without AbrePortaBalanca.
    socket.Open();
    ASSERT_TRUE(servidor.waitForNewConnection(2000));
    QTcpSocket* lado = servidor.nextPendingConnection();
    // Active may turn true only after the server has accepted, so the test polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Active(); }, 2000));

    // The scale restarts: its connection and its listening socket go, then it listens again.
    servidor.close();
    lado->abort();
    // Waits until the client has seen the drop before listening again. A later reconnection must
    // then come from the socket's own retry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket.Active(); }, 2000));
    // qWait keeps the event loop turning while the scale is "off".
    QTest::qWait(300);
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 8000)) << "no new connection";
    lado = servidor.nextPendingConnection();
    // The spy is made after reconnecting, so only the new frame counts.
    QSignalSpy lido(&socket, &TClientSocket::lido);
    lado->write("\x02S 048500\x03");
    lado->flush();
    ASSERT_TRUE(lido.wait(2000));
    EXPECT_EQ(lido.takeFirst().at(0).toString(), QString::fromLatin1("\x02S 048500\x03"));

    socket.Close();
    lado->abort();
    // 1.5 seconds of silence with the server listening. Any reconnect attempt after Close would
    // show as a pending connection.
    QTest::qWait(1500);
    EXPECT_FALSE(servidor.hasPendingConnections()) << "a closed socket does not come back";
}

// A serial device that goes away (a USB adapter unplugged) and comes back
// under the same name: the port closes, waits, and is open again by itself;
// closed, it waits no more.
TEST_F(Portas, ASerialDeviceThatGoesAwayIsOpenedAgainWhenItReturns)
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("balanca0"));
    auto dispositivo = std::make_unique<Pty>();
    // A link, so the same name can later point at a fresh pseudo-terminal.
    ASSERT_TRUE(QFile::link(dispositivo->slave(), nome));
    TComPort porta;
    porta.Port = nome;
    porta.Open();
    QSignalSpy recebido(&porta, &TComPort::recebido);
    dispositivo->write("A");
    ASSERT_TRUE(recebido.wait(2000));

    // Destroying the pseudo-terminal removes the device under the port. The port marks itself lost
    // and disconnected.
    dispositivo.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return porta.Perdida(); }, 3000)) << "the device went away";
    EXPECT_FALSE(porta.Connected());

    dispositivo = std::make_unique<Pty>();
    // Repoints the same name at a new slave, as when a device is plugged back in.
    QFile::remove(nome);
    ASSERT_TRUE(QFile::link(dispositivo->slave(), nome));
    ASSERT_TRUE(QTest::qWaitFor([&] { return porta.Connected(); }, 8000)) << "opened again";
    // Clears the earlier "A" so first() is the byte read after reopening.
    recebido.clear();
    dispositivo->write("B");
    ASSERT_TRUE(recebido.wait(2000));
    EXPECT_EQ(recebido.first().at(0).toByteArray(), QByteArray("B"));

    porta.Close();
    // Close ends the waiting, and the lost flag goes with it.
    EXPECT_FALSE(porta.Perdida());
}

TEST_F(Portas, PortIniLivesInTheApplicationDataFolderAndTheOldOneMovesOver)
{
    // PastaPortIni ends with a separator, since the file name is appended directly.
    EXPECT_EQ(PastaPortIni() + "PORT.INI", portIni());
    // A PORT.INI that an earlier version left in the temporary folder.
    QDir().mkpath(temp_.filePath("MORVANTA"));
    {
        // The inner scope lets the settings object write its file before the port is opened.
        QSettings antigo(temp_.filePath("MORVANTA/PORT.INI"), QSettings::IniFormat);
        antigo.setValue("ComPortLeitor/Port", "COM7");
    }
    Pty leitor;
    DefineDispositivo("COM7", leitor.slave());
    TParametrizacaoPeriferico semConfiguracao;
    TDispositivosBalanca d;
    // Opening without a configuration takes the port from the old file and moves that file to the
    // data folder.
    EXPECT_TRUE(AbrePortaLeitor(d.ComPortLeitor, d.DataPacketLeitor, semConfiguracao));
    EXPECT_EQ(d.ComPortLeitor.Port, "COM7");
    EXPECT_TRUE(QFile::exists(portIni()));
    EXPECT_FALSE(QFile::exists(temp_.filePath("MORVANTA/PORT.INI"))) << "moved, not copied";

    // Moved once: a later one in the temporary folder is not taken.
    {
        // A second old file, written after the move.
        QSettings outro(temp_.filePath("MORVANTA/PORT.INI"), QSettings::IniFormat);
        outro.setValue("ComPortLeitor/Port", "COM8");
    }
    d.FechaLeitor(semConfiguracao);
    // The data folder's file still names COM7, not COM8.
    EXPECT_EQ(QSettings(portIni(), QSettings::IniFormat).value("ComPortLeitor/Port").toString(), "COM7");
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join("|").toStdString();
}

TEST_F(Portas, ASaveThatFailsIsToldAndThePortStillCloses)
{
    Pty leitor;
    DefineDispositivo("COM5", leitor.slave());
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoLeitor = "S";
    p.PortaComunicacaoLeitor = "COM5";
    TDispositivosBalanca d;
    d.AbreLeitor(p);
    ASSERT_TRUE(d.ComPortLeitor.Connected());
    // A folder at the file's path makes every save of PORT.INI fail.
    ASSERT_TRUE(QDir().mkpath(portIni())) << "a folder where the file should be";

    // The failed save is reported, and the port is opened again anyway.
    d.ConfiguraLeitor(p, [](TComPort&) { return true; });
    EXPECT_TRUE(d.ComPortLeitor.Connected()) << "set up and opened again";
    d.FechaLeitor(p);
    EXPECT_FALSE(d.ComPortLeitor.Connected());
    // One message per failed save: one from ConfiguraLeitor and one from FechaLeitor. Each begins
    // with the file's path.
    ASSERT_EQ(mensagens.textos.size(), 2);
    for (const QString& texto : mensagens.textos)
        EXPECT_TRUE(texto.startsWith(QString("As configurações da porta não foram gravadas em \"%1\".\n").arg(portIni())))
            << texto.toStdString();
}

// The modem lines can be seen on a real serial port only (a pseudo-terminal
// has none), and without opening it again (an opening raises them): the
// serial driver's table lists each port's raised lines.
TEST_F(Portas, TheScalePortOpensWithDtrAndRtsOffTheReaderAsTheSystemLeavesIt)
{
    // Reads the driver's table afresh on each call. It yields an empty list when the file cannot
    // be read, and the test then skips.
    const auto tabela = [] {
        QFile f("/proc/tty/driver/serial");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n') : QStringList();
    };
    QString uart;
    // Takes the first line of the form "n: uart:..." whose uart is known, and builds /dev/ttyS
    // plus n.
    for (const QString& linha : tabela())
        if (const int n = linha.indexOf(':'); n > 0 && linha.contains(" uart:") && !linha.contains("uart:unknown")) {
            uart = "/dev/ttyS" + linha.left(n);
            break;
        }
    if (uart.isEmpty())
        GTEST_SKIP() << "no serial port whose lines this user can see";
    // Gives "DTR", "RTS", "DTR RTS" or "" from that port's line, or "?" when the line is gone.
    const auto linhas = [&] {
        for (const QString& linha : tabela())
            if ("/dev/ttyS" + linha.section(':', 0, 0) == uart)
                return QStringList{linha.contains("DTR") ? "DTR" : "", linha.contains("RTS") ? "RTS" : ""}.join(' ').trimmed();
        return QString("?");
    };
    // Both the scale and the reader use COM1, so each open reaches the same real port.
    DefineDispositivo("COM1", uart);
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = "COM1";
    p.PortaComunicacaoLeitor = "COM1";
    TComPort balanca;
    ASSERT_TRUE(AbrePortaBalanca(&balanca, p));
    EXPECT_EQ(linhas(), "") << "scale: DTR and RTS off";
    FechaPorta(&balanca);

    TComPort leitor;
    TComDataPacket pacote;
    // The reader opens COM1 through PortaComunicacaoLeitor.
    ASSERT_TRUE(AbrePortaLeitor(leitor, pacote, p));
    EXPECT_EQ(linhas(), "DTR RTS") << "reader: both raised, as the system opens a port";
    FechaPorta(&leitor);
}

// A device that keeps sending frames, as a scale does.
struct BalancaFalante {
    // The thread writes one frame every 5 ms until the destructor stops it. The pseudo-terminal
    // passed in must outlive this object.
    explicit BalancaFalante(const Pty& pty)
        : thread([this, &pty] {
              while (!parar) {
                  pty.write("\x02S 001000\x03");
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~BalancaFalante()
    {
        // The loop sees the flag within one 5 ms sleep, so join returns promptly.
        parar = true;
        thread.join();
    }
    // Declared before `thread`, so the flag is already false when the thread starts.
    std::atomic<bool> parar{false};
    std::thread thread;
};

TEST_F(Portas, DetectionFindsTheAnsweringPortAndStoresIt)
{
    // `muda` never writes; `falante` answers through BalancaFalante.
    Pty muda, falante;
    DefineDispositivo("COM9", muda.slave());
    DefineDispositivo("COM3", falante.slave());
    BalancaFalante balanca(falante);
    // The row starts at COM9, so storing COM3 shows as a change.
    host().exec("UPDATE talvo_pcp.parametro_balanca_item SET porta = 'COM9' WHERE id_parametro_balanca_item = 2");
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.detectar_porta_serial = 1;
    p.PortaComunicacao = "COM9";
    p.id_parametro_balanca_item = 2;
    TComPort porta;
    porta.Port = "COM9";
    // COM9 is silent, so detection moves on, leaves the port open on COM3, and writes COM3 into
    // item 2's row.
    DetectaPortaSerialBalanca(p, porta);
    EXPECT_TRUE(porta.Connected());
    EXPECT_EQ(porta.Port, "COM3");
    EXPECT_EQ(host().value("SELECT porta FROM talvo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 2"), "COM3");

    // The configured port answering: nothing stored.
    host().exec("UPDATE talvo_pcp.parametro_balanca_item SET porta = 'COM3X' WHERE id_parametro_balanca_item = 2");
    p.PortaComunicacao = "COM3";
    DetectaPortaSerialBalanca(p, porta);
    EXPECT_EQ(host().value("SELECT porta FROM talvo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 2"), "COM3X");
    EXPECT_TRUE(mensagens.textos.isEmpty());

    // Nobody answering: the operator is told, nothing stored.
    DefineDispositivo("COM3", temp_.filePath("sem-com3"));
    porta.Close();
    porta.Port = "COM9";
    DetectaPortaSerialBalanca(p, porta);
    EXPECT_EQ(mensagens.textos,
              QStringList{"Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!"});
    EXPECT_EQ(host().value("SELECT porta FROM talvo_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 2"), "COM3X");
    // With detection switched off, the call adds no message.
    p.detectar_porta_serial = 0;
    DetectaPortaSerialBalanca(p, porta);
    EXPECT_EQ(mensagens.textos.size(), 1) << "detection only when configured";
}

TEST_F(Portas, WeighingScreenDevicesFollowTheScaleList)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    Pty serial;
    DefineDispositivo("COM2", serial.slave());
    host().exec("INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, inicio_string, fim_string)"
                " VALUES (9601, 1, 'BANCADA02', 2, 3)");
    // Two items on station BANCADA02: 9611 is the default, a TCP scale on the local server, and
    // 9612 is a serial scale on COM2 at 9600.
    host().exec("INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta,"
                " comunicacao, ip, ip_porta, bits_segundos) VALUES"
                " (9611, 9601, 1, 'TCP', 'I', '127.0.0.1', " + std::to_string(servidor.serverPort()) + ", NULL),"
                " (9612, 9601, 0, 'COM2', 'S', NULL, NULL, 9600)");
    TParametrizacaoPeriferico p;
    TDispositivosBalanca d;
    d.AbreListaBalancas(1, "BANCADA02");
    d.CriaListaDeBalancas(1, "BANCADA02", p);
    ASSERT_EQ(d.qryBalanca.recordCount(), 2);
    // Device indexes differ from list order. The list opens with 9611, whose INDICE of 1 points at
    // the socket, while index 0 is the serial port.
    EXPECT_NE(qobject_cast<TComPort*>(d.PortaDaBalanca(0)), nullptr) << "COM2 sorts first";
    EXPECT_NE(qobject_cast<TClientSocket*>(d.PortaDaBalanca(1)), nullptr);
    // An index past the last device gives null.
    EXPECT_EQ(d.PortaDaBalanca(2), nullptr);
    // The scale list: the default item first, each naming its device.
    EXPECT_EQ(d.qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger(), 9611);
    EXPECT_EQ(d.qryBalanca.fieldByName("INDICE").asInteger(), 1);

    // The serial scale: frames with their start and stop characters.
    d.qryBalanca.last();
    EXPECT_EQ(d.qryBalanca.fieldByName("INDICE").asInteger(), 0);
    // Loads item 9612's settings into `p` before opening.
    p = CarregaParametrizacaoPeriferico(1, "BANCADA02", 9612);
    QSignalSpy frames(&d, &TDispositivosBalanca::leituraBalanca);
    d.AbreBalanca(p);
    EXPECT_EQ(p.id_parametro_balanca_item.toInt(), 9612);
    // The noise before the start is dropped, and the unfinished "M 00" frame is not delivered.
    serial.write("ruído\x02S 002500\x03\x02M 00");
    ASSERT_TRUE(frames.wait(2000));
    EXPECT_EQ(frames.takeFirst().at(0).toString(), QString::fromLatin1("\x02S 002500\x03"));

    // The TCP scale: the serial port closes, the socket reads.
    d.qryBalanca.first();
    p = CarregaParametrizacaoPeriferico(1, "BANCADA02", 9611);
    d.AbreBalanca(p);
    // Opening the TCP scale closes the serial one through FechaPorta, which saves PORT.INI.
    EXPECT_FALSE(d.ComPortBalanca->Connected());
    EXPECT_TRUE(d.ssClientBalanca.Active());
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(1000));
    servidor.nextPendingConnection()->write("\x02S 003000\x03");
    ASSERT_TRUE(frames.wait(2000));
    EXPECT_EQ(frames.takeFirst().at(0).toString(), QString::fromLatin1("\x02S 003000\x03"));
    EXPECT_TRUE(QFile::exists(portIni())) << "switching scales closed the serial port through FechaPorta";

    // Destroying the screen closes the serial scale without saving.
    d.qryBalanca.last();
    p = CarregaParametrizacaoPeriferico(1, "BANCADA02", 9612);
    d.AbreBalanca(p);
    ASSERT_TRUE(d.ComPortBalanca->Connected());
    // Removed, so any save by Libera would show.
    QFile::remove(portIni());
    d.Libera();
    EXPECT_FALSE(QFile::exists(portIni()));

    TDispositivosBalanca vazio;
    // A station with no scale items produces a single warning.
    vazio.CriaListaDeBalancas(1, "NENHUMA", p);
    EXPECT_EQ(mensagens.textos, QStringList{"ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."});
}

} // namespace
} // namespace talvo::test

int main(int argc, char** argv)
{
    // Provides the event loop that signal spies, sockets and serial ports wait on. It also
    // supplies the application name that portIni() uses.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
