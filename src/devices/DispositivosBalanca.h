#pragma once
// The device objects a weighing screen owns: the terminal's scale ports (one
// serial port or socket per distinct configured port), the serial scale's
// packet splitter, the barcode reader's port and splitter, and the scale
// list. The screen calls these at the moments it describes and receives the
// scale's frames and the reader's codes by signal.

#include "ComPort.h"
#include "Query.h"
#include "Rotinas.h"

#include <functional>
#include <memory>
#include <vector>

namespace talvo {

class TDispositivosBalanca : public QObject {
    Q_OBJECT
public:
    explicit TDispositivosBalanca(QObject* parent = nullptr);
    ~TDispositivosBalanca() override;

    TComPort* ComPortBalanca = nullptr;  // the list's serial port in use
    TComDataPacket ComDataPacketBalanca;
    TComPort ComPortLeitor;
    TComDataPacket DataPacketLeitor;
    TClientSocket ssClientBalanca;
    // The scale list: the station's scale items, the default first, each
    // with DESCRICAO_BALANCA and INDICE, the place of its port in the device
    // list (from 0). AbreBalanca opens the item of the current row.
    Query qryBalanca;
    void AbreListaBalancas(qint32 codigoEmpresa, const QString& nomeEstacao);

    // Once per screen: the terminal's distinct scale ports, each with a device
    // object made from its item's configuration (left in parametroPeriferico).
    void CriaListaDeBalancas(qint32 codigoEmpresa, const QString& nomeEstacao, TParametrizacaoPeriferico& parametroPeriferico);
    bool listaCriada() const { return listaCriada_; }
    QObject* PortaDaBalanca(int indice) const;
    // Opens the scale of the scale list's current row as the record describes it.
    void AbreBalanca(TParametrizacaoPeriferico& p);
    void AbreLeitor(const TParametrizacaoPeriferico& p);
    // A serial reader at rest drops what it reads; woken, it starts afresh.
    void DesativaLeitor(const TParametrizacaoPeriferico& p);
    void AtivaLeitor(const TParametrizacaoPeriferico& p);
    // The operator sets the serial reader's port up with the dialog given
    // (the port's setup dialog on the screens); the settings go to PORT.INI
    // and the port opens afresh.
    void ConfiguraLeitor(const TParametrizacaoPeriferico& p, const std::function<bool(TComPort&)>& dialogo);
    // Asks the scale for a reading (request/response protocol): the command
    // character goes to the open serial scale, else to the connected network scale.
    void EnviaComandoLeitura(char comando);
    // The screen closes: the reader (saving its settings) ...
    void FechaLeitor(const TParametrizacaoPeriferico& p);
    // ... and is destroyed: every scale device, serial ports without saving.
    void Libera();

signals:
    // A scale frame, from the serial splitter (porPacote) or a socket read.
    void leituraBalanca(const QString& frame, bool porPacote);
    // A code the barcode reader sent.
    void leituraLeitor(const QString& codigo);

private:
    std::vector<std::unique_ptr<QObject>> FListaDeBalanca;
    bool listaCriada_ = false;
};

} // namespace talvo
