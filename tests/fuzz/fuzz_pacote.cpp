// The port's packet splitter on arbitrary bytes, with start and stop strings
// taken from the input.
//
// Properties: nothing crashes; with markers kept a packet starts with the
// start string and ends with the stop string; without them a packet holds no
// stop string; and with a start or a stop string the packets do not depend on
// how the bytes arrived (one delivery or many, as a serial port splits them).

#include "ComPort.h"
#include "Verifica.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QStringList>

using namespace talvo;
using talvo::fuzz::Verifica;

namespace {

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

struct Divisor {
    TComDataPacket pacote;
    QStringList recebidos;

    Divisor(const QByteArray& inicio, const QByteArray& fim, bool incluir)
    {
        pacote.StartString = inicio;
        pacote.StopString = fim;
        pacote.IncludeStrings = incluir;
        QObject::connect(&pacote, &TComDataPacket::packet, [this](const QString& p) { recebidos << p; });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    FuzzedDataProvider d(dados, tamanho);
    const QByteArray inicio = Bytes(d.ConsumeBytesAsString(d.ConsumeIntegralInRange<size_t>(0, 3)));
    const QByteArray fim = Bytes(d.ConsumeBytesAsString(d.ConsumeIntegralInRange<size_t>(0, 3)));
    const bool incluir = d.ConsumeBool();

    Divisor aos_pedacos(inicio, fim, incluir);
    QByteArray fluxo;
    while (d.remaining_bytes() > 0) {
        const QByteArray entrega = Bytes(d.ConsumeRandomLengthString(32));
        fluxo += entrega;
        aos_pedacos.pacote.recebe(entrega);
    }

    for (const QString& p : aos_pedacos.recebidos) {
        const QByteArray bytes = p.toLatin1();
        if (incluir) {
            Verifica(bytes.startsWith(inicio), "a packet starts with its start string", p);
            Verifica(bytes.endsWith(fim), "a packet ends with its stop string", p);
        } else if (!fim.isEmpty()) {
            Verifica(!bytes.contains(fim), "a packet holds no stop string", p);
        }
    }

    if (!inicio.isEmpty() || !fim.isEmpty()) {
        Divisor de_uma_vez(inicio, fim, incluir);
        de_uma_vez.pacote.recebe(fluxo);
        Verifica(de_uma_vez.recebidos == aos_pedacos.recebidos, "the packets do not depend on the deliveries",
                 aos_pedacos.recebidos.join(u'|') + QStringLiteral(" vs ") + de_uma_vez.recebidos.join(u'|'));
    }
    return 0;
}
