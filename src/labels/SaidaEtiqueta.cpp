/*
 * This file sends labels to a printer device, to a file or device path, or to a buffer sent later.
 * The constructor uses the text printer when the port is one of the given printer names, and
 * otherwise opens the port's device path for writing. Each write goes to the buffer of a deferred
 * output first, then to the printer, then to the file, and Fecha finishes whichever was opened. A
 * deferred output only records its writes and replays them through a new, immediate output in
 * Envia.
 */
#include "SaidaEtiqueta.h"

#include "ComPort.h"

#include <array>
#include <stdexcept>

namespace talvo {

namespace {

[[noreturn]] void falha(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

} // namespace

SaidaEtiqueta::SaidaEtiqueta(const QString& porta, const QStringList& impressoras) : porta_(porta)
{
    // QStringList::contains compares exactly and with case, so "tsprn" is opened as a device path.
    if (impressoras.contains(porta)) {
        // Without a default printer the output cannot be opened, as a missing device.
        try {
            impressora_ = std::make_unique<ImpressoraTexto>();
        } catch (const std::exception& e) {
            // A failure to create the printer is reported as a failure to open the port, with the
            // printer's own message.
            throw ErroAberturaPorta(e.what());
        }
        return;
    }
    arquivo_.setFileName(CaminhoDispositivo(porta));
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroAberturaPorta(QStringLiteral("Não foi possível abrir a porta de impressão \"%1\" (%2): %3")
                                    .arg(porta, arquivo_.fileName(), arquivo_.errorString())
                                    .toStdString());
}

// Nothing is opened here, so a bad port only shows up when Envia runs.
SaidaEtiqueta::SaidaEtiqueta(Adiamento, const QString& porta, const QStringList& impressoras)
    : porta_(porta), adiada_(true), impressoras_(impressoras)
{
}

std::unique_ptr<SaidaEtiqueta> SaidaEtiqueta::Adiada(const QString& porta, const QStringList& impressoras)
{
    return std::unique_ptr<SaidaEtiqueta>(new SaidaEtiqueta(Adiamento{}, porta, impressoras));
}

void SaidaEtiqueta::Envia() const
{
    // Envia builds an immediate output, replays the recorded writes in their order, and closes it
    // explicitly so a closing failure raises instead of being swallowed by the destructor. Each
    // call sends the whole record again.
    SaidaEtiqueta saida(porta_, impressoras_);
    for (const auto& [linha, texto] : trechos_) {
        if (linha)
            saida.EscreveLinha(texto);
        else
            saida.EscreveTexto(texto);
    }
    saida.Fecha();
}

SaidaEtiqueta::~SaidaEtiqueta()
{
    try {
        // A deferred output has neither printer nor open file, so this does nothing for it.
        Fecha();
    } catch (...) {
        // Closing after a failure: the failure that brought us here is the one reported.
    }
}

void SaidaEtiqueta::EscreveLinha(const QString& linha)
{
    if (adiada_)
        trechos_.append({true, linha});
    else if (impressora_)
        impressora_->Escreve(linha + QStringLiteral("\r\n"));
    else
        grava(TextoWindows1252(linha) + "\r\n");
}

void SaidaEtiqueta::EscreveTexto(const QString& texto)
{
    if (adiada_)
        trechos_.append({false, texto});
    else if (impressora_)
        impressora_->Escreve(texto);
    else
        grava(texto.toUtf8());
}

void SaidaEtiqueta::grava(const QByteArray& bytes)
{
    // A write after Fecha closed the file raises instead of being lost.
    if (!arquivo_.isOpen())
        falha(QStringLiteral("A porta de impressão \"%1\" está fechada.").arg(porta_));
    // A short write counts as a failure.
    if (arquivo_.write(bytes) != bytes.size())
        falha(QStringLiteral("Erro ao gravar na porta de impressão \"%1\": %2").arg(porta_, arquivo_.errorString()));
}

void SaidaEtiqueta::Fecha()
{
    if (impressora_) {
        // The printer is moved out first, so a later Fecha or the destructor never closes it
        // twice, even when this close raises.
        const auto impressora = std::move(impressora_);
        impressora->Fecha();
        return;
    }
    if (!arquivo_.isOpen())
        return;
    const bool gravou = arquivo_.flush();
    // The error text is read before close, so the message reports the flush's error.
    const QString erro = arquivo_.errorString();
    arquivo_.close();
    if (!gravou)
        falha(QStringLiteral("Erro ao gravar na porta de impressão \"%1\": %2").arg(porta_, erro));
}

namespace {

// 0x80 to 0x9F of Windows-1252; 0 where the code page has no character.
constexpr std::array<char16_t, 32> Altos1252 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

} // namespace

QByteArray TextoWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0 to 0xFF have the same values in the code page, so they are copied as they
        // are; U+0080 to U+009F fall through and become "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        char byte = '?';
        // Zero entries are skipped, so only a real code-page character matches: U+20AC gives 0x80.
        for (size_t i = 0; i < Altos1252.size(); ++i)
            if (Altos1252[i] != 0 && Altos1252[i] == u)
                byte = char(0x80 + i);
        bytes += byte;
    }
    return bytes;
}

QString TextoDeWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        const char16_t alto = byte >= 0x80 && byte < 0xA0 ? Altos1252[byte - 0x80] : 0;
        // Bytes 0x80 to 0x9F come from the table, and its zero entries become "?"; every other
        // byte keeps its code point.
        texto += QChar(alto ? alto : (byte >= 0x80 && byte < 0xA0 ? u'?' : char16_t(byte)));
    }
    return texto;
}

} // namespace talvo
