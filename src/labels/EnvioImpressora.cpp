/*
 * Delivers label text to a printer by one of two routes: a CUPS queue picked by name, or a
 * SaidaEtiqueta port. A label file's lines are read as Windows-1252 and sent by either route.
 * EnviaTextoImpressora and EnviaArquivoImpressora choose the route from the port name and turn any
 * exception from the layers below into ErroImpressao with an operator message.
 * EnviaImpressoraSpooler raises ErroImpressao itself.
 */
#include "EnvioImpressora.h"

#include "SaidaEtiqueta.h"

#include <cups/cups.h>

#include <QFile>

#include <functional>
#include <memory>

namespace talvo {

namespace {

// Gives tr() the EnvioImpressora translation context for the messages of these free functions.
struct Mensagens {
    Q_DECLARE_TR_FUNCTIONS(EnvioImpressora)
};

QString falhaConexao(const QString& porta)
{
    return Mensagens::tr("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
}

bool Generica(const QString& porta)
{
    return porta.toUpper() == QLatin1String("GENERIC");
}

} // namespace

void EnviaImpressoraSpooler(const QString& nome, const QString& texto)
{
    cups_dest_t* destinos = nullptr;
    const int quantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    // The destination list is freed with its count on every exit, the throws below included.
    const std::unique_ptr<cups_dest_t, std::function<void(cups_dest_t*)>> libera(
        destinos, [quantos](cups_dest_t* d) { cupsFreeDests(quantos, d); });
    const char* fila = nullptr;
    // Queue instances are skipped. The first name that contains nome wins, in list order, so
    // "Generic" also matches a queue named "Generic2" if that one comes first.
    for (int i = 0; i < quantos && !fila; ++i)
        if (!destinos[i].instance && QString::fromUtf8(destinos[i].name).contains(nome, Qt::CaseInsensitive))
            fila = destinos[i].name;
    if (!fila)
        throw ErroImpressao(Mensagens::tr("Nenhuma fila de impressão tem \"%1\" no nome.").arg(nome));

    static constexpr const char* Documento = "Spooler Document Name";
    const QByteArray bytes = texto.toUtf8();
    const int trabalho = cupsCreateJob(CUPS_HTTP_DEFAULT, fila, Documento, 0, nullptr);
    if (trabalho == 0)
        throw ErroImpressao(QString::fromUtf8(cupsLastErrorString()));
    // The raw format makes the print system pass the label's bytes to the printer unchanged.
    bool enviado = cupsStartDocument(CUPS_HTTP_DEFAULT, fila, trabalho, Documento, CUPS_FORMAT_RAW, 1) ==
                   HTTP_STATUS_CONTINUE;
    enviado = enviado && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) ==
                             HTTP_STATUS_CONTINUE;
    // The document is finished in every case, so the connection is free again.
    enviado = cupsFinishDocument(CUPS_HTTP_DEFAULT, fila) == IPP_STATUS_OK && enviado;
    if (!enviado) {
        const QString erro = QString::fromUtf8(cupsLastErrorString());
        // The error text is taken before the cancel request, which would set a new last error.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila, trabalho, 0);
        throw ErroImpressao(erro);
    }
}

void EnviaTextoImpressora(const QString& texto, const QString& porta)
{
    // A blank text opens no port and sends nothing.
    if (texto.trimmed().isEmpty())
        return;
    try {
        if (Generica(porta)) {
            EnviaImpressoraSpooler(QStringLiteral("Generic"), texto);
            return;
        }
        SaidaEtiqueta saida(porta);
        saida.EscreveTexto(texto + QStringLiteral("\r\n"));
        saida.Fecha();
    } catch (const std::exception&) {
        throw ErroImpressao(falhaConexao(porta));
    }
}

bool EnviaArquivoImpressora(const QString& arquivo, const QString& porta)
{
    QFile entrada(arquivo);
    // A missing file returns false; a file that exists but cannot be opened or read raises
    // instead.
    if (!entrada.exists())
        return false;
    const QString citado = QLatin1Char('"') + arquivo + QLatin1Char('"');
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroImpressao(Mensagens::tr("Problemas ao acessar o arquivo de impressão %1!").arg(citado));
    QString texto;
    while (!entrada.atEnd()) {
        QByteArray linha = entrada.readLine();
        if (linha.isEmpty() && entrada.error() != QFileDevice::NoError)
            throw ErroImpressao(Mensagens::tr("Problemas ao ler o arquivo de impressão %1!").arg(citado));
        // Line ends are stripped and the lines joined with no separator, so a file holding "A\r\n"
        // then "B\r\n" sends "AB".
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        texto += TextoDeWindows1252(linha);
    }
    // An empty file counts as sent without opening any port.
    if (texto.isEmpty())
        return true;
    if (Generica(porta)) {
        try {
            // Here the port text itself is the name matched against queue names, and the CR LF is
            // added before sending.
            EnviaImpressoraSpooler(porta, texto + QStringLiteral("\r\n"));
        } catch (const std::exception&) {
            throw ErroImpressao(falhaConexao(porta));
        }
        return true;
    }
    std::unique_ptr<SaidaEtiqueta> saida;
    try {
        // TSPRN and PRN are handed to SaidaEtiqueta as its default-printer names. Opening, sending
        // and closing each have their own message, so the operator can tell which step failed.
        saida = std::make_unique<SaidaEtiqueta>(porta, QStringList{QStringLiteral("TSPRN"), QStringLiteral("PRN")});
    } catch (const std::exception&) {
        throw ErroImpressao(Mensagens::tr("Problemas ao abrir a porta %1 da impressora !").arg(porta));
    }
    try {
        saida->EscreveLinha(texto);
    } catch (const std::exception&) {
        throw ErroImpressao(Mensagens::tr("Problemas ao enviar dados para a impressora !"));
    }
    try {
        saida->Fecha();
    } catch (const std::exception&) {
        throw ErroImpressao(Mensagens::tr("Problemas ao fechar a conexão com a impressora !"));
    }
    return true;
}

} // namespace talvo
