#pragma once
// The device objects of a weighing terminal: a serial port with its settings
// kept in an INI file, a packet splitter that turns a byte stream into one
// event per frame, and a non-blocking TCP client for scales on the network.
// Port names go through the terminal's map of DOS-style names (COM1, LPT1,
// PRN) to devices; any other name is a device path used as given.

#include "Rotinas.h"

#include <QObject>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace talvo {

// The device a port name stands for: the terminal's map (file
// TALVO_DISPOSITIVOS, else ~/.config/talvo/dispositivos.ini, section
// [dispositivos], e.g. COM3=/dev/ttyUSB0), else COMn = /dev/ttyS(n-1),
// LPTn = /dev/usb/lp(n-1), PRN = /dev/usb/lp0; any other name as given.
QString CaminhoDispositivo(const QString& nome);
// Maps a name for this process (what the file would say); an empty path removes the entry.
void DefineDispositivo(const QString& nome, const QString& caminho);

// Whether a port of this program holds the device now.
bool PortaEmUso(const QString& caminho);

// A failure of a port itself (cannot open, lost device).
class ErroPorta : public std::runtime_error {
public:
    explicit ErroPorta(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum class TStopBits { sbUm, sbUmEMeio, sbDois };

class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    // Settings; applied when the port opens (and at once while it is open).
    QString Port = QStringLiteral("COM1");
    qint32 BaudRate = 9600;
    int DataBits = 8;
    TStopBits StopBits = TStopBits::sbUm;
    TParidadePeriferico Parity = TParidadePeriferico::ppNenhum;
    TControleFluxo FlowControl = TControleFluxo::cfNenhum;
    // The DTR and RTS lines while the port is open (the system raises both
    // on opening; some scale indicators are powered or gated by them). RTS
    // is the flow control's under hardware flow control. A device without
    // these lines (a pseudo-terminal) opens all the same.
    bool DTR = true;
    bool RTS = true;

    bool Connected() const { return serial_.isOpen(); }
    // Once open the port stays so: a device that goes away (a USB adapter
    // unplugged) is opened again by itself when it returns, tried after 1 s
    // and then up to every 5 s, until the port is closed.
    void Open();
    void Close();
    // The device went away and the port waits for it to return.
    bool Perdida() const { return reabrir_ && !serial_.isOpen(); }
    void ClearBuffer(bool entrada, bool saida);
    // Up to max bytes received so far (waiting at most esperaMs for the first).
    QByteArray ReadStr(int max, int esperaMs = 0);
    void WriteStr(const QByteArray& texto);
    // While set, whatever arrives is dropped (a reader put to rest).
    void setDescartaRecebidos(bool descarta) { descarta_ = descarta; }
    bool descartaRecebidos() const { return descarta_; }

    // The basic settings in an INI file, in the section named after the
    // object (port name, baud rate, data and stop bits).
    void StoreSettings(const QString& arquivoIni) const;
    void LoadSettings(const QString& arquivoIni);

signals:
    void recebido(const QByteArray& dados);

private:
    void aplicaConfiguracao();
    void aplicaLinhas();
    // Opens the device the port names; false when it cannot.
    bool abre();
    void perde();
    static constexpr int EsperaInicial = 1000;
    static constexpr int EsperaMaxima = 5000;
    QSerialPort serial_;
    QString caminho_;  // device the open port holds
    bool descarta_ = false;
    bool lendo_ = false;
    bool reabrir_ = false;  // open, and to be opened again when the device returns
    int espera_ = EsperaInicial;
    QTimer reabertura_;
};

// Cuts the bytes a port receives into packets: from the start string to the
// stop string (either may be empty), keeping the markers or not, one signal
// per complete packet. Text received without a start string is dropped;
// a buffer that grows past 64 KiB without a packet is emptied.
class TComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit TComDataPacket(QObject* parent = nullptr) : QObject(parent) {}

    // Binds to a port (nullptr detaches).
    void setComPort(TComPort* porta);
    TComPort* comPort() const { return porta_; }
    QByteArray StartString;
    QByteArray StopString;
    bool IncludeStrings = false;

    // Bytes as a port delivers them (also for tests and sockets).
    void recebe(const QByteArray& dados);
    void limpa() { buffer_.clear(); }

signals:
    // The packet's bytes as Latin-1 text.
    void packet(const QString& texto);

private:
    TComPort* porta_ = nullptr;
    QMetaObject::Connection conexao_;
    QByteArray buffer_;
};

// A non-blocking TCP client: open connects in the background; received text
// arrives by signal; errors never raise. Once open it stays so: a connection
// refused or lost (the device restarted, the network cut) is tried again by
// itself, after 1 s and then up to every 5 s, until it is closed.
class TClientSocket : public QObject {
    Q_OBJECT
public:
    explicit TClientSocket(QObject* parent = nullptr);
    // The socket's last state change, as it is destroyed, must not try again.
    ~TClientSocket() override;

    QString Host;
    quint16 PortNumber = 0;

    bool Active() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void Open();
    void Close();
    QTcpSocket& socket() { return socket_; }
    // What went wrong since the last Open, as the socket tells it; empty when nothing did.
    const QString& Erro() const { return erro_; }

signals:
    void lido(const QString& texto);

private:
    static constexpr int EsperaInicial = 1000;
    static constexpr int EsperaMaxima = 5000;
    QTcpSocket socket_;
    QString erro_;
    bool aberto_ = false;
    int espera_ = EsperaInicial;
    QTimer reconexao_;
};

} // namespace talvo
