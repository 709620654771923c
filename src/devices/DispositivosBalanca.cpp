/*
 * Owns a weighing screen's scale and reader devices and relays their data through its signals.
 * CriaListaDeBalancas builds, once, one serial port or socket per distinct port key of the
 * station, numbered from 0 in key order. AbreListaBalancas opens the scale list, whose INDICE
 * column counts the smaller keys and so yields the same numbers. AbreBalanca takes the device at
 * the current row's INDICE, binds the scale splitter to it and opens it, or opens the separate
 * socket for a network scale. Libera closes and destroys the list.
 */
#include "DispositivosBalanca.h"

#include "Interacao.h"
#include "Portas.h"

namespace talvo {

namespace {

// A scale item's port: its serial port, else its network address. The scale
// list and the device list number the same ports the same way, so that an
// item's INDICE names its device.
QString chavePorta()
{
    // Both queries order and compare this same text, so their numbering agrees; being text, COM10
    // sorts between COM1 and COM2.
    return QStringLiteral("COALESCE(PBI.PORTA::text, PBI.IP || ':' || PBI.IP_PORTA::text)");
}

} // namespace

TDispositivosBalanca::TDispositivosBalanca(QObject* parent) : QObject(parent)
{
    // StoreSettings and LoadSettings use the object name as the INI section, so the reader's
    // settings live under ComPortLeitor.
    ComPortLeitor.setObjectName(QStringLiteral("ComPortLeitor"));
    // Frames keep their start and end characters, so a parser can locate them by position.
    ComDataPacketBalanca.IncludeStrings = true;
    connect(&ComDataPacketBalanca, &TComDataPacket::packet, this,
            [this](const QString& frame) { emit leituraBalanca(frame, true); });
    // Socket text arrives as read, not cut into frames, hence porPacote false.
    connect(&ssClientBalanca, &TClientSocket::lido, this, [this](const QString& frame) { emit leituraBalanca(frame, false); });
    connect(&DataPacketLeitor, &TComDataPacket::packet, this, &TDispositivosBalanca::leituraLeitor);
}

TDispositivosBalanca::~TDispositivosBalanca()
{
    Libera();
}

void TDispositivosBalanca::CriaListaDeBalancas(qint32 codigoEmpresa, const QString& nomeEstacao,
                                               TParametrizacaoPeriferico& parametroPeriferico)
{
    // listaCriada_ is set before the query runs, so a screen builds its list once even when
    // nothing is found.
    if (listaCriada_)
        return;
    listaCriada_ = true;
    Query portas;
    // Items sharing a port key collapse into one row, represented by their smallest item id; keys
    // COM1, COM10 and COM2 get INDICE 0, 1 and 2.
    portas.sql() = QStringList{
        QStringLiteral("SELECT row_number() OVER (ORDER BY l.porta) - 1 INDICE, l.porta PORTA, l.id_parametro_balanca_item"),
        QStringLiteral("  FROM (SELECT %1 PORTA, MIN(PBI.ID_PARAMETRO_BALANCA_ITEM) ID_PARAMETRO_BALANCA_ITEM").arg(chavePorta()),
        QStringLiteral("          FROM TALVO_PCP.PARAMETRO_BALANCA_ITEM PBI"),
        QStringLiteral("          JOIN TALVO_PCP.PARAMETRO_BALANCA P ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA"),
        QStringLiteral("         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral("         GROUP BY %1) l").arg(chavePorta()),
        QStringLiteral(" ORDER BY l.porta")};
    portas.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    portas.paramByName(QStringLiteral("NOME_ESTACAO")).setValue(nomeEstacao);
    portas.open();
    // With no items the list stays empty, so every INDICE lookup yields nullptr.
    if (portas.isEmpty()) {
        Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                    QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."),
                                    Interacao::Icone::Aviso);
        return;
    }
    for (portas.first(); !portas.eof(); portas.next()) {
        // parametroPeriferico is overwritten per row and ends with the last port's configuration.
        parametroPeriferico = CarregaParametrizacaoPeriferico(
            codigoEmpresa, nomeEstacao, static_cast<qint32>(portas.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger()));
        if (parametroPeriferico.balancaComunicacao == QLatin1String("S"))
            FListaDeBalanca.push_back(std::make_unique<TComPort>());
        else if (parametroPeriferico.balancaComunicacao == QLatin1String("I"))
            FListaDeBalanca.push_back(std::make_unique<TClientSocket>());
    }
}

void TDispositivosBalanca::AbreListaBalancas(qint32 codigoEmpresa, const QString& nomeEstacao)
{
    // Closed before its SQL is replaced so the query can reopen with new parameters.
    qryBalanca.close();
    // INDICE counts the station's distinct keys below the item's own: an item on COM2, with COM1
    // and COM10 present, gets 2. Default items come first, a null PADRAO counting as 0.
    qryBalanca.sql() = QStringList{
        QStringLiteral("SELECT I.ID_PARAMETRO_BALANCA_ITEM, NVL(I.DESCRICAO_BALANCA, P.DESCRICAO_BALANCA) DESCRICAO_BALANCA,"),
        QStringLiteral("       I.PADRAO, B.NOME_MODELO_BALANCA,"),
        QStringLiteral("       (SELECT COUNT(DISTINCT %1) FROM TALVO_PCP.PARAMETRO_BALANCA_ITEM PBI").arg(chavePorta()),
        QStringLiteral("          JOIN TALVO_PCP.PARAMETRO_BALANCA P2 ON P2.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA"),
        QStringLiteral("         WHERE P2.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND P2.ESTACAO = P.ESTACAO"),
        QStringLiteral("           AND %1 < COALESCE(I.PORTA::text, I.IP || ':' || I.IP_PORTA::text)) INDICE").arg(chavePorta()),
        QStringLiteral("  FROM TALVO_PCP.PARAMETRO_BALANCA_ITEM I"),
        QStringLiteral("  JOIN TALVO_PCP.PARAMETRO_BALANCA P ON P.ID_PARAMETRO_BALANCA = I.ID_PARAMETRO_BALANCA"),
        QStringLiteral("  LEFT JOIN TALVO_PCP.BALANCA B ON B.ID_BALANCA = NVL(I.ID_BALANCA, P.ID_BALANCA)"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral(" ORDER BY NVL(I.PADRAO, 0) DESC, I.ID_PARAMETRO_BALANCA_ITEM")};
    qryBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    qryBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setValue(nomeEstacao);
    qryBalanca.open();
}

QObject* TDispositivosBalanca::PortaDaBalanca(int indice) const
{
    // Any index outside the list, negative included, gives nullptr.
    return indice >= 0 && indice < static_cast<int>(FListaDeBalanca.size()) ? FListaDeBalanca[indice].get() : nullptr;
}

void TDispositivosBalanca::AbreBalanca(TParametrizacaoPeriferico& p)
{
    if (p.balancaComunicacao == QLatin1String("S")) {
        FechaPorta(&ssClientBalanca);
        // qobject_cast gives nullptr when the slot holds a socket or INDICE is out of range; then
        // nothing opens and ComPortBalanca stays null.
        ComPortBalanca = qobject_cast<TComPort*>(
            PortaDaBalanca(static_cast<int>(qryBalanca.fieldByName(QStringLiteral("INDICE")).asInteger())));
        if (!ComPortBalanca)
            return;
        // Rebinding drops the splitter's partial packet from the previous port.
        ComDataPacketBalanca.setComPort(ComPortBalanca);
        // A character code of 0 means no marker; the code is cut to one byte.
        ComDataPacketBalanca.StartString = p.CaracterInicio ? QByteArray(1, static_cast<char>(p.CaracterInicio)) : QByteArray();
        ComDataPacketBalanca.StopString = p.CaracterFim ? QByteArray(1, static_cast<char>(p.CaracterFim)) : QByteArray();
        AbrePortaBalanca(ComPortBalanca, p);
        p.id_parametro_balanca_item = qryBalanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).value();
        DetectaPortaSerialBalanca(p, *ComPortBalanca);
    } else if (p.balancaComunicacao == QLatin1String("I") && !ssClientBalanca.Active()) {
        if (ComPortBalanca)
            FechaPorta(ComPortBalanca);
        AbrePortaBalanca(&ssClientBalanca, p);
        VerificaConexaoSocket(ssClientBalanca);
    }
}

void TDispositivosBalanca::AbreLeitor(const TParametrizacaoPeriferico& p)
{
    if (p.TipoLeitor == QLatin1String("S"))
        AbrePortaLeitor(ComPortLeitor, DataPacketLeitor, p);
}

void TDispositivosBalanca::DesativaLeitor(const TParametrizacaoPeriferico& p)
{
    // The port keeps reading and TComPort drops the bytes as they come, so nothing builds up.
    if (p.TipoLeitor == QLatin1String("S") && ComPortLeitor.Connected())
        ComPortLeitor.setDescartaRecebidos(true);
}

void TDispositivosBalanca::AtivaLeitor(const TParametrizacaoPeriferico& p)
{
    if (p.TipoLeitor != QLatin1String("S"))
        return;
    // Port buffers and any half-built code are cleared before the reader accepts again, so a code
    // cut by the rest never joins a new one.
    ComPortLeitor.ClearBuffer(true, true);
    DataPacketLeitor.limpa();
    ComPortLeitor.setDescartaRecebidos(false);
}

void TDispositivosBalanca::ConfiguraLeitor(const TParametrizacaoPeriferico& p,
                                           const std::function<bool(TComPort&)>& dialogo)
{
    if (p.TipoLeitor != QLatin1String("S"))
        return;
    // Closed first so the dialog may change the port, which then applies at the Open below.
    if (ComPortLeitor.Connected())
        ComPortLeitor.Close();
    dialogo(ComPortLeitor);
    GravaConfiguracaoPorta(ComPortLeitor, QString(), QStringLiteral("PORT.INI"));
    // A port that will not open is reported to the operator instead of raising.
    try {
        ComPortLeitor.Open();
        ComPortLeitor.ClearBuffer(true, true);
    } catch (const ErroPorta&) {
        AvisaPortaIndisponivel(ComPortLeitor.Port);
    }
}

void TDispositivosBalanca::EnviaComandoLeitura(char comando)
{
    // The open serial scale wins; with neither ready the command is dropped. WriteStr blocks up to
    // a second, the socket write does not.
    if (ComPortBalanca && ComPortBalanca->Connected())
        ComPortBalanca->WriteStr(QByteArray(1, comando));
    else if (ssClientBalanca.Active())
        ssClientBalanca.socket().write(QByteArray(1, comando));
}

void TDispositivosBalanca::FechaLeitor(const TParametrizacaoPeriferico& p)
{
    if (p.TipoLeitor == QLatin1String("S"))
        FechaPorta(&ComPortLeitor);
}

void TDispositivosBalanca::Libera()
{
    // Detached first so no device being released feeds the splitter.
    ComDataPacketBalanca.setComPort(nullptr);
    for (auto& dispositivo : FListaDeBalanca) {
        // Serial ports close directly; other devices go to FechaPorta.
        if (auto* porta = qobject_cast<TComPort*>(dispositivo.get()))
            porta->Close();
        else
            FechaPorta(dispositivo.get());
    }
    FListaDeBalanca.clear();
    // ComPortBalanca pointed into the destroyed list; listaCriada_ stays set, so the list is not
    // built again.
    ComPortBalanca = nullptr;
}

} // namespace talvo
