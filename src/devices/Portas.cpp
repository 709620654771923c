/*
 * Opens, closes and probes the terminal's scale and reader devices. When Parametrizado is set, the
 * record from CarregaParametrizacaoPeriferico drives each open; otherwise settings come from
 * PORT.INI, which FechaPorta rewrites on every close of a connected serial port, so the file
 * follows the last port closed. Each serial open first checks with PortaSerialExiste that the
 * device is a free character device, and catches exceptions so that a failure ends as false, often
 * with an operator message. Socket scales are only started here, and VerificaConexaoSocket later
 * waits and reports. Detection tries the object's current port, then COM1..COM20, and stores a
 * changed port on the server.
 */
#include "Portas.h"

#include "Interacao.h"
#include "Query.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

namespace talvo {

namespace {

const QString Advertencia = QStringLiteral(".:: Advertência ::.");

void aviso(const QString& texto)
{
    Interacao::atual().mensagem(Advertencia, texto, Interacao::Icone::Aviso);
}

// Waits while the program keeps handling its events (socket connections, packets).
void espera(int ms)
{
    // A local event loop is used instead of a sleep. The singleShot timer quits it after ms, and
    // until then queued events, socket signals included, are still delivered, so a socket can
    // finish connecting during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void configura(TComPort& porta, qint32 baud, std::initializer_list<qint32> bauds, qint32 dados, double parada,
               TParidadePeriferico paridade, TControleFluxo fluxo)
{
    // The baud rate is taken only when it is one of the listed choices, and data bits only within
    // 5..8; otherwise the port keeps its current value.
    if (std::find(bauds.begin(), bauds.end(), baud) != bauds.end())
        porta.BaudRate = baud;
    if (dados >= 5 && dados <= 8)
        porta.DataBits = dados;
    // Stop bits are matched exactly: 1.0 is one, 1.5 is one and a half, and anything else,
    // including the 0 of an empty column, is two.
    porta.StopBits = parada == 1.0 ? TStopBits::sbUm : parada == 1.5 ? TStopBits::sbUmEMeio : TStopBits::sbDois;
    porta.Parity = paridade;
    porta.FlowControl = fluxo;
}

QString tr(const char* texto)
{
    return QCoreApplication::translate("Portas", texto);
}

QString portIni()
{
    return PastaPortIni() + QStringLiteral("PORT.INI");
}

} // namespace

QString PastaPortIni()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    QDir().mkpath(pasta);
    // The PORT.INI once kept in the temporary folder comes over the first time.
    const QString arquivo = pasta + QStringLiteral("PORT.INI");
    // The old file moves only when the new one is absent and the old one is a regular file, so an
    // existing PORT.INI in the application-data folder is not overwritten.
    if (const QString antigo = PastaTemporaria() + QStringLiteral("PORT.INI");
        !QFileInfo::exists(arquivo) && QFileInfo(antigo).isFile())
        QFile::rename(antigo, arquivo);
    return pasta;
}

void AvisaPortaIndisponivel(const QString& porta)
{
    aviso(QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta));
}

QString PastaTemporaria()
{
    const QString pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("MORVANTA")) + QLatin1Char('/');
    QDir().mkpath(pasta);
    return pasta;
}

bool PortaSerialExiste(const QString& porta)
{
    const QByteArray caminho = QFile::encodeName(CaminhoDispositivo(porta));
    // O_NONBLOCK keeps open from waiting on modem lines, and O_NOCTTY keeps the device from
    // becoming the process's controlling terminal. The descriptor serves only fstat and is closed
    // at once.
    const int fd = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // Only a character device counts, so a regular file at the path gives false even though it
    // opened.
    const bool dispositivo = fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
    ::close(fd);
    return dispositivo && !PortaEmUso(QString::fromLocal8Bit(caminho));
}

void ConfiguraPortaBalanca(TComPort& porta, const TParametrizacaoPeriferico& p)
{
    configura(porta, p.BitsSegundos,
              {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000},
              p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo);
}

void ConfiguraPortaLeitor(TComPort& porta, const TParametrizacaoPeriferico& p)
{
    configura(porta, p.BitsSegundosLeitor, {2400, 4800, 9600, 14400, 19200, 38400}, p.BitsDadosLeitor,
              p.BitsParadaLeitor, p.ParidadeLeitor, p.ControleFluxoLeitor);
}

bool AbrePortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p)
{
    // Called for its side effect of creating the temporary folder.
    PastaTemporaria();
    // Closing first saves the current settings to PORT.INI and lets the same object be reopened
    // with new ones.
    FechaPorta(dispositivo);
    if (auto* porta = qobject_cast<TComPort*>(dispositivo)) {
        // DTR and RTS are cleared before Open, so the lines start low.
        porta->DTR = false;
        porta->RTS = false;
        if (p.Parametrizado) {
            porta->Port = p.PortaComunicacao;
            ConfiguraPortaBalanca(*porta, p);
        } else {
            // Without a database row, the port name and settings come from PORT.INI.
            porta->LoadSettings(portIni());
        }
        if (p.PortaComunicacao.isEmpty())
            return false;
        if (!PortaSerialExiste(p.PortaComunicacao)) {
            AvisaPortaIndisponivel(p.PortaComunicacao);
            return false;
        }
        try {
            porta->Open();
            // Both buffers are emptied right after opening, so stale bytes are not taken as a
            // reading.
            porta->ClearBuffer(true, true);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    if (auto* socket = qobject_cast<TClientSocket*>(dispositivo)) {
        socket->Close();
        // The 250 ms wait lets the close be processed before the socket is pointed at the new host
        // and port.
        espera(250);
        socket->Host = p.balancaIP;
        socket->PortNumber = p.balancaIpPorta;
        socket->Open();
        // The connection is still pending here, so false is not a failure; the caller decides with
        // VerificaConexaoSocket.
        return false;
    }
    aviso(tr("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!"));
    return false;
}

TRepousoLeitor::TRepousoLeitor(TComPort& porta, TComDataPacket& pacote) : porta_(porta), pacote_(pacote)
{
    // Discarding is turned on only for a connected port; the destructor checks Connected again on
    // its own.
    if (porta_.Connected())
        porta_.setDescartaRecebidos(true);
}

TRepousoLeitor::~TRepousoLeitor()
{
    if (!porta_.Connected())
        return;
    // On leaving the rest, the port buffers are emptied first, then the packet splitter's partial
    // data, and only then is input accepted again, so nothing sent during the rest reaches the
    // packet.
    porta_.ClearBuffer(true, true);
    pacote_.limpa();
    porta_.setDescartaRecebidos(false);
}

bool AbrePortaLeitor(TComPort& porta, TComDataPacket& pacote, const TParametrizacaoPeriferico& p)
{
    PastaTemporaria();
    FechaPorta(&porta);
    QString nome = p.PortaComunicacaoLeitor;
    // Without a database row, PORT.INI supplies both the settings and the name checked below.
    if (!p.Parametrizado) {
        porta.LoadSettings(portIni());
        nome = porta.Port;
    }
    if (!PortaSerialExiste(nome)) {
        AvisaPortaIndisponivel(nome);
        return false;
    }
    try {
        // Database settings are applied after the existence check and inside the try, so a failed
        // check leaves the port's configuration as it was.
        if (p.Parametrizado) {
            porta.Port = nome;
            ConfiguraPortaLeitor(porta, p);
        }
        pacote.setComPort(&porta);
        // toLatin1 makes each character one byte; a character outside Latin-1 becomes '?'.
        pacote.StartString = p.StringInicioLeitor.toLatin1();
        pacote.StopString = p.StringFimLeitor.toLatin1();
        porta.Open();
        porta.ClearBuffer(true, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void FechaPorta(QObject* dispositivo)
{
    if (auto* porta = qobject_cast<TComPort*>(dispositivo)) {
        if (!porta->Connected())
            return;
        // An empty folder sends the file to PastaPortIni.
        GravaConfiguracaoPorta(*porta, QString(), QStringLiteral("PORT.INI"));
        porta->ClearBuffer(true, true);
        porta->Close();
    } else if (auto* socket = qobject_cast<TClientSocket*>(dispositivo)) {
        if (socket->Active())
            socket->Close();
    }
}

void GravaConfiguracaoPorta(const TComPort& porta, const QString& pasta, const QString& arquivo)
{
    // A folder of only spaces counts as blank.
    const QString destino = QDir(pasta.trimmed().isEmpty() ? PastaPortIni() : pasta).filePath(arquivo);
    try {
        porta.StoreSettings(destino);
    } catch (const std::exception& e) {
        aviso(tr("As configurações da porta não foram gravadas em \"%1\".").arg(destino) + QLatin1Char('\n') +
              QString::fromUtf8(e.what()));
    }
}

bool VerificaConexaoSocket(TClientSocket& socket)
{
    // Two 300 ms waits give the socket about 600 ms, with events handled, to become active.
    espera(300);
    espera(300);
    if (socket.Active())
        return true;
    const QString endereco = QStringLiteral("%1:%2").arg(socket.Host).arg(socket.PortNumber);
    // Refused or unreachable: the socket said why. Still trying: it did not answer in time.
    if (!socket.Erro().isEmpty())
        aviso(tr("Não foi possível abrir a porta de comunicação \"%1\"").arg(endereco) + QLatin1Char('\n') + socket.Erro());
    else
        AvisaPortaIndisponivel(endereco);
    return false;
}

QString TestaPortaSerial(TComPort& porta, const QString& nomePorta)
{
    try {
        porta.Close();
        porta.Port = nomePorta;
        porta.Open();
        QByteArray recebido;
        // Reads repeat up to 31 times and stop at the first non-empty result. Bytes are taken as
        // Latin-1, so each byte becomes one character.
        for (int i = 0; i < 31 && recebido.isEmpty(); ++i)
            recebido = porta.ReadStr(1024, 4);
        return QString::fromLatin1(recebido);
    } catch (const ErroPorta&) {
        return {};
    }
}

void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p, TComPort& porta)
{
    if (p.detectar_porta_serial != 1)
        return;
    // The port already set on the object is tried first. If it is silent and its name is in the
    // COM list, it is tried again in the loop.
    QString nome = porta.Port;
    if (!TestaPortaSerial(porta, nome).isEmpty())
        return;
    for (int n = 1; n <= 20; ++n) {
        nome = QStringLiteral("COM%1").arg(n);
        // The first COM port that sends anything wins and is left open. It is stored only when it
        // differs from the configured name.
        if (!TestaPortaSerial(porta, nome).isEmpty()) {
            if (nome != p.PortaComunicacao)
                GravaPortaSerialBalanca(p, nome);
            return;
        }
    }
    // When no port answered, the last one tried is closed before the warning.
    porta.Close();
    Interacao::atual().mensagem(
        Advertencia,
        QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!"),
        Interacao::Icone::Aviso);
}

void GravaPortaSerialBalanca(const TParametrizacaoPeriferico& p, const QString& nomePorta)
{
    if (nomePorta.trimmed().isEmpty())
        return;
    Query q(QStringLiteral("data_base"));
    q.sql() << QStringLiteral("SELECT talvo_pcp.pkg_parametro_balanca_item_setar_porta_serial_balanca(")
            << QStringLiteral("         :p_id_parametro_balanca_item, :p_porta)");
    // The item key is sent as a number; a record without an item row holds 0.
    q.paramByName(QStringLiteral("p_id_parametro_balanca_item")).setValue(p.id_parametro_balanca_item.toDouble());
    q.paramByName(QStringLiteral("p_porta")).setValue(nomePorta);
    q.execSql();
}

} // namespace talvo
