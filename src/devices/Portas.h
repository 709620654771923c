#pragma once
// Opening, closing and finding the terminal's scale and reader ports from its
// device configuration. Serial settings persist in PORT.INI of the user's
// application-data folder (used when the database holds no configuration);
// a detected scale port is stored on the server.

#include "ComPort.h"
#include "Rotinas.h"

namespace talvo {

// The program's temporary folder ("MORVANTA" in the system's), created when
// missing, with a trailing separator.
QString PastaTemporaria();
// The user's application-data folder, which keeps PORT.INI across restarts;
// created when missing, with a trailing separator. A PORT.INI left in the
// temporary folder by earlier versions is moved there the first time.
QString PastaPortIni();
// Tells the operator the port is missing or busy.
void AvisaPortaIndisponivel(const QString& porta);
// Whether the port's device exists and is free now.
bool PortaSerialExiste(const QString& porta);

// Configures and opens the scale device, a TComPort or a TClientSocket; true
// only when a serial port was opened (a socket is checked with
// VerificaConexaoSocket). A serial scale opens with DTR and RTS off.
// Failures are shown to the operator, never raised.
bool AbrePortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p);
// Configures and opens a reader port with its packet splitter; true when opened.
bool AbrePortaLeitor(TComPort& porta, TComDataPacket& pacote, const TParametrizacaoPeriferico& p);

// A serial reader rests while the code it sent is handled: what it sends
// meanwhile is dropped, and once the rest ends it takes codes again with its
// buffers emptied. A closed port is left alone.
class TRepousoLeitor {
public:
    TRepousoLeitor(TComPort& porta, TComDataPacket& pacote);
    ~TRepousoLeitor();
    TRepousoLeitor(const TRepousoLeitor&) = delete;
    TRepousoLeitor& operator=(const TRepousoLeitor&) = delete;

private:
    TComPort& porta_;
    TComDataPacket& pacote_;
};
// Closes a serial port (first saving its settings to PORT.INI, a failure
// only told) or a socket; a device that is not open is left alone.
void FechaPorta(QObject* dispositivo);
// Saves a serial port's settings in pasta + arquivo (a blank folder is
// PastaPortIni); a failure is told to the operator, never raised, so the
// screen that closes the port goes on closing.
void GravaConfiguracaoPorta(const TComPort& porta, const QString& pasta, const QString& arquivo);
// Waits for the socket to connect; false, telling the operator, when it did
// not: the socket's own reason when it gave one.
bool VerificaConexaoSocket(TClientSocket& socket);

// When the configuration asks for it, finds the serial port the scale answers
// on (its own, else COM1..COM20) and stores a new one on the server.
void DetectaPortaSerialBalanca(const TParametrizacaoPeriferico& p, TComPort& porta);
// Opens the port under that name and returns what it received within about 124 ms.
QString TestaPortaSerial(TComPort& porta, const QString& nomePorta);
// Stores the scale item's detected port on the server; a blank name stores nothing.
void GravaPortaSerialBalanca(const TParametrizacaoPeriferico& p, const QString& nomePorta);

// Serial settings of the record's scale (or reader: the reader accepts fewer
// baud rates); a value outside the port's choices leaves that setting as it was.
void ConfiguraPortaBalanca(TComPort& porta, const TParametrizacaoPeriferico& p);
void ConfiguraPortaLeitor(TComPort& porta, const TParametrizacaoPeriferico& p);

} // namespace talvo
