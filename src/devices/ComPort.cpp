/*
 * Resolves port names to device paths and implements the serial port, the packet splitter and the
 * TCP client. A name goes first through the per-process map, then the INI map file, then the COMn,
 * LPTn and PRN rules. TComPort::abre resolves the name at each opening and records the path in the
 * shared set that PortaEmUso reads. Read, resource and write errors close a serial port through
 * perde, and a single-shot timer retries with a doubling wait capped at five seconds;
 * TClientSocket retries the same way from its socket's state changes. TComDataPacket listens to a
 * port's recebido signal and cuts the stream into packets.
 */
#include "ComPort.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSettings>

namespace talvo {

namespace {

// Names set by DefineDispositivo, keyed by trimmed upper-case name; consulted before the map file,
// so they override it for the life of the process.
QHash<QString, QString>& mapaDoProcesso()
{
    static QHash<QString, QString> mapa;
    return mapa;
}

// Device paths held by this process's open TComPort objects: added by abre, removed by perde and
// Close.
QSet<QString>& portasAbertas()
{
    static QSet<QString> abertas;
    return abertas;
}

QString arquivoDoMapa()
{
    const QString env = qEnvironmentVariable("TALVO_DISPOSITIVOS");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.config/talvo/dispositivos.ini") : env;
}

QSerialPort::Parity paridadeQt(TParidadePeriferico p)
{
    switch (p) {
    case TParidadePeriferico::ppNenhum: return QSerialPort::NoParity;
    case TParidadePeriferico::ppPar: return QSerialPort::EvenParity;
    case TParidadePeriferico::ppImpar: return QSerialPort::OddParity;
    case TParidadePeriferico::ppMarca: return QSerialPort::MarkParity;
    // ppEspaco, and any value outside the listed ones, falls through to space parity.
    case TParidadePeriferico::ppEspaco: break;
    }
    return QSerialPort::SpaceParity;
}

QSerialPort::FlowControl fluxoQt(TControleFluxo f)
{
    switch (f) {
    case TControleFluxo::cfHardware: return QSerialPort::HardwareControl;
    case TControleFluxo::cfSoftware: return QSerialPort::SoftwareControl;
    case TControleFluxo::cfNenhum: break;
    }
    return QSerialPort::NoFlowControl;
}

QString textoStopBits(TStopBits s)
{
    switch (s) {
    case TStopBits::sbUm: return QStringLiteral("1");
    case TStopBits::sbUmEMeio: return QStringLiteral("1.5");
    // sbDois and any other value give "2"; LoadSettings reads any text but "1" and "1.5" back as
    // two stop bits.
    case TStopBits::sbDois: break;
    }
    return QStringLiteral("2");
}

} // namespace

QString CaminhoDispositivo(const QString& nome)
{
    // Case and surrounding blanks are ignored: " com3 " and "COM3" look up the same entry.
    const QString chave = nome.trimmed().toUpper();
    if (const auto it = mapaDoProcesso().constFind(chave); it != mapaDoProcesso().constEnd())
        return it.value();
    // The file is read anew on each call, so edits to it apply at the next opening.
    QSettings arquivo(arquivoDoMapa(), QSettings::IniFormat);
    const QString configurado = arquivo.value(QStringLiteral("dispositivos/") + chave).toString();
    if (!configurado.isEmpty())
        return configurado;
    // Only 1 to 99 match, so COM0 and COM100 fall through to the plain-name case.
    static const QRegularExpression dos(QStringLiteral("^(COM|LPT)([1-9][0-9]?)$"));
    if (const auto m = dos.match(chave); m.hasMatch()) {
        // DOS numbers count from 1 and devices from 0: COM3 gives /dev/ttyS2, LPT1 gives
        // /dev/usb/lp0.
        const int n = m.captured(2).toInt() - 1;
        return m.captured(1) == QLatin1String("COM") ? QStringLiteral("/dev/ttyS%1").arg(n)
                                                     : QStringLiteral("/dev/usb/lp%1").arg(n);
    }
    if (chave == QLatin1String("PRN"))
        return QStringLiteral("/dev/usb/lp0");
    // Any other name is a path, trimmed but with its case kept.
    return nome.trimmed();
}

bool PortaEmUso(const QString& caminho)
{
    // Compares the exact path abre recorded, which is the resolved path, not the DOS name.
    return portasAbertas().contains(caminho);
}

void DefineDispositivo(const QString& nome, const QString& caminho)
{
    // Removing the entry lets the file and the built-in rules answer again for that name.
    if (caminho.isEmpty())
        mapaDoProcesso().remove(nome.trimmed().toUpper());
    else
        mapaDoProcesso().insert(nome.trimmed().toUpper(), caminho);
}

TComPort::TComPort(QObject* parent) : QObject(parent)
{
    connect(&serial_, &QSerialPort::readyRead, this, [this] {
        // While ReadStr waits, the bytes stay in the port for its own read call.
        if (lendo_)
            return;  // ReadStr takes these bytes itself
        // Read even while discarding, so a port at rest empties its buffer instead of piling bytes
        // up.
        const QByteArray dados = serial_.readAll();
        if (!descarta_ && !dados.isEmpty())
            emit recebido(dados);
    });
    // A device that goes away: the port closes and waits for it.
    connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erro) {
        // Only errors meaning the device is gone count; perde is queued to the event loop, so it
        // runs after this handler returns.
        if (serial_.isOpen() && (erro == QSerialPort::ResourceError || erro == QSerialPort::ReadError ||
                                 erro == QSerialPort::WriteError))
            QTimer::singleShot(0, this, [this] { perde(); });
    });
    reabertura_.setSingleShot(true);
    connect(&reabertura_, &QTimer::timeout, this, [this] {
        // Close clears reabrir_, so a timeout already due does nothing afterwards.
        if (!reabrir_ || serial_.isOpen())
            return;
        if (abre()) {
            espera_ = EsperaInicial;
            return;
        }
        // Each failure waits espera_ and doubles it up to EsperaMaxima: after perde the attempts
        // come 1 s, 1 s, 2 s, 4 s and then 5 s apart.
        reabertura_.start(espera_);
        espera_ = std::min(espera_ * 2, EsperaMaxima);
    });
}

TComPort::~TComPort()
{
    Close();
}

bool TComPort::abre()
{
    // The name is resolved at each opening, so a changed map applies when the device returns.
    const QString caminho = CaminhoDispositivo(Port);
    serial_.setPortName(caminho);
    // On failure caminho_ and the shared set are left untouched.
    if (!serial_.open(QIODevice::ReadWrite))
        return false;
    caminho_ = caminho;
    portasAbertas().insert(caminho_);
    // Settings and lines are applied again after every reopen as well.
    aplicaConfiguracao();
    aplicaLinhas();
    return true;
}

void TComPort::Open()
{
    if (serial_.isOpen())
        return;
    // An explicit Open replaces any pending reopen attempt.
    reabertura_.stop();
    // Only a successful explicit open sets reabrir_ and so enables automatic retries; a failed one
    // throws.
    if (!abre())
        throw ErroPorta(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(Port, serial_.errorString()));
    reabrir_ = true;
    espera_ = EsperaInicial;
}

void TComPort::perde()
{
    // The queued call may run after Close or after the error was cleared; then there is nothing to
    // do.
    if (!serial_.isOpen() || serial_.error() == QSerialPort::NoError)
        return;
    portasAbertas().remove(caminho_);
    serial_.close();
    serial_.clearError();
    // Only a port opened by Open and not closed since waits for its device.
    if (reabrir_) {
        espera_ = EsperaInicial;
        reabertura_.start(espera_);
    }
}

void TComPort::aplicaLinhas()
{
    // A device without modem lines refuses these: it is no failure of the port.
    if (!serial_.setDataTerminalReady(DTR))
        serial_.clearError();
    if (FlowControl != TControleFluxo::cfHardware && !serial_.setRequestToSend(RTS))
        serial_.clearError();
}

void TComPort::aplicaConfiguracao()
{
    serial_.setBaudRate(BaudRate);
    // QSerialPort's DataBits values equal the bit counts, Data5 being 5 up to Data8 being 8, so
    // the cast maps 8 to Data8.
    serial_.setDataBits(static_cast<QSerialPort::DataBits>(DataBits));
    serial_.setStopBits(StopBits == TStopBits::sbUm       ? QSerialPort::OneStop
                        : StopBits == TStopBits::sbUmEMeio ? QSerialPort::OneAndHalfStop
                                                           : QSerialPort::TwoStop);
    serial_.setParity(paridadeQt(Parity));
    serial_.setFlowControl(fluxoQt(FlowControl));
}

void TComPort::Close()
{
    // Cleared first so neither the timer nor a queued perde reopens the port afterwards.
    reabrir_ = false;
    reabertura_.stop();
    if (serial_.isOpen()) {
        portasAbertas().remove(caminho_);
        serial_.close();
    }
}

void TComPort::ClearBuffer(bool entrada, bool saida)
{
    if (!serial_.isOpen())
        return;
    if (entrada) {
        // After the driver's input is cleared, readAll drops whatever the port object still
        // buffers.
        serial_.clear(QSerialPort::Input);
        serial_.readAll();
    }
    if (saida)
        serial_.clear(QSerialPort::Output);
}

QByteArray TComPort::ReadStr(int max, int esperaMs)
{
    if (!serial_.isOpen())
        throw ErroPorta(QStringLiteral("A porta %1 não está aberta.").arg(Port));
    lendo_ = true;
    // With esperaMs 0, or bytes already buffered, the call does not wait and may return empty.
    if (serial_.bytesAvailable() == 0 && esperaMs > 0)
        serial_.waitForReadyRead(esperaMs);
    // At most max bytes are returned; the rest stays for a later read.
    const QByteArray dados = serial_.read(max);
    lendo_ = false;
    return dados;
}

void TComPort::WriteStr(const QByteArray& texto)
{
    if (!serial_.isOpen())
        throw ErroPorta(QStringLiteral("A porta %1 não está aberta.").arg(Port));
    serial_.write(texto);
    // Blocks up to one second while the bytes are handed to the device.
    serial_.waitForBytesWritten(1000);
}

void TComPort::StoreSettings(const QString& arquivoIni) const
{
    QSettings ini(arquivoIni, QSettings::IniFormat);
    // The section is the object's name, ComPort when it has none; parity, flow control and the
    // lines are not stored.
    ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
    ini.setValue(QStringLiteral("Port"), Port);
    ini.setValue(QStringLiteral("BaudRate"), BaudRate);
    // The rate goes under both keys; LoadSettings prefers CustomBaudRate and falls back to
    // BaudRate.
    ini.setValue(QStringLiteral("CustomBaudRate"), BaudRate);
    ini.setValue(QStringLiteral("StopBits"), textoStopBits(StopBits));
    ini.setValue(QStringLiteral("DataBits"), DataBits);
    ini.endGroup();
    ini.sync();
    // sync writes to disk before the status check, so a write failure surfaces here.
    if (ini.status() != QSettings::NoError)
        throw ErroPorta(QStringLiteral("Não foi possível gravar %1").arg(arquivoIni));
}

void TComPort::LoadSettings(const QString& arquivoIni)
{
    QSettings ini(arquivoIni, QSettings::IniFormat);
    ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
    // A missing key keeps the current value as its default.
    Port = ini.value(QStringLiteral("Port"), Port).toString();
    BaudRate = ini.value(QStringLiteral("CustomBaudRate"), ini.value(QStringLiteral("BaudRate"), BaudRate)).toInt();
    DataBits = ini.value(QStringLiteral("DataBits"), DataBits).toInt();
    const QString stop = ini.value(QStringLiteral("StopBits"), textoStopBits(StopBits)).toString();
    StopBits = stop == QLatin1String("1") ? TStopBits::sbUm : stop == QLatin1String("1.5") ? TStopBits::sbUmEMeio : TStopBits::sbDois;
    ini.endGroup();
}

void TComDataPacket::setComPort(TComPort* porta)
{
    // Changing ports drops the old connection and its partial packet, so bytes from two ports
    // never mix.
    if (conexao_)
        disconnect(conexao_);
    porta_ = porta;
    buffer_.clear();
    if (porta)
        conexao_ = connect(porta, &TComPort::recebido, this, &TComDataPacket::recebe);
}

void TComDataPacket::recebe(const QByteArray& dados)
{
    constexpr qsizetype limite = 64 * 1024;
    buffer_ += dados;
    for (;;) {
        qsizetype inicio = 0;
        if (!StartString.isEmpty()) {
            inicio = buffer_.indexOf(StartString);
            // With start string AB and buffer xxA only A is kept; with a one-byte start string
            // nothing is.
            if (inicio < 0) {
                // Keep only what may still become a start string.
                buffer_ = buffer_.right(StartString.size() - 1);
                return;
            }
        }
        // corpo is the first byte after the start string; with no start string both are 0.
        const qsizetype corpo = inicio + StartString.size();
        qsizetype fim;
        qsizetype depois;
        if (!StopString.isEmpty()) {
            // The stop string is sought only after the start string, so it cannot match inside it.
            fim = buffer_.indexOf(StopString, corpo);
            // An unfinished packet stays in the buffer until more bytes arrive.
            if (fim < 0)
                break;
            depois = fim + StopString.size();
        } else if (!StartString.isEmpty()) {
            // Without a stop string a packet ends where the next one starts.
            fim = buffer_.indexOf(StartString, corpo);
            if (fim < 0)
                break;
            // The next start stays in the buffer to open the following packet: with start < and
            // buffer <1<2 the packet is <1, or 1, and <2 waits.
            depois = fim;
        } else {
            // Neither: every delivery is one packet.
            fim = depois = buffer_.size();
            if (fim == 0)
                return;
        }
        // With start <, stop > and buffer x<12>y<3: inicio 1, corpo 2, fim 4, depois 5; the packet
        // is <12> with markers, 12 without.
        const QByteArray pacote = IncludeStrings ? buffer_.mid(inicio, depois - inicio) : buffer_.mid(corpo, fim - corpo);
        // Bytes before the start go too, so the buffer becomes y<3 and the loop seeks the next
        // packet.
        buffer_.remove(0, depois);
        // Latin-1 maps each byte to exactly one character.
        emit packet(QString::fromLatin1(pacote));
    }
    // Checked only when the loop stops on an unfinished packet.
    if (buffer_.size() > limite)
        buffer_.clear();
}

TClientSocket::TClientSocket(QObject* parent) : QObject(parent)
{
    // One signal per socket delivery, not per frame: a frame may arrive split or joined with
    // another.
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { emit lido(QString::fromLatin1(socket_.readAll())); });
    // A scale's socket errors never raise: a lost connection shows as
    // inactive, and the socket's text is kept to tell why.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { erro_ = socket_.errorString(); });
    reconexao_.setSingleShot(true);
    connect(&reconexao_, &QTimer::timeout, this, [this] {
        // Close may have run, or a connection may be under way, before the timer fires.
        if (aberto_ && socket_.state() == QAbstractSocket::UnconnectedState)
            socket_.connectToHost(Host, PortNumber);
    });
    connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
        if (estado == QAbstractSocket::ConnectedState) {
            espera_ = EsperaInicial;
        } else if (estado == QAbstractSocket::UnconnectedState && aberto_ && !reconexao_.isActive()) {
            reconexao_.start(espera_);
            espera_ = std::min(espera_ * 2, EsperaMaxima);
        }
    });
}

TClientSocket::~TClientSocket()
{
    aberto_ = false;
    reconexao_.stop();
    // socket_ is destroyed after this body; disconnecting keeps its closing state change from
    // reaching the handlers above.
    socket_.disconnect(this);
}

void TClientSocket::Open()
{
    erro_.clear();
    aberto_ = true;
    espera_ = EsperaInicial;
    reconexao_.stop();
    // Returns at once; the outcome shows later through Active, Erro and the state handler.
    socket_.connectToHost(Host, PortNumber);
}

void TClientSocket::Close()
{
    // aberto_ falls before abort, so the Unconnected state abort produces schedules no retry.
    aberto_ = false;
    reconexao_.stop();
    socket_.abort();
}

} // namespace talvo
