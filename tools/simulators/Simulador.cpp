/*
 * Decodes escaped command-line text into bytes, and turns SIGINT and SIGTERM into an ordinary exit
 * from the Qt event loop. The signal handler only writes a byte to a socket pair, and a notifier
 * on the other end calls quit.
 */
#include "Simulador.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cctype>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace talvo {

std::optional<QByteArray> DecodificaEscapes(const QString& texto, QString* erro)
{
    QByteArray bytes;
    qsizetype literal = 0;  // start of the text not yet copied
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != u'\\')
            continue;
        // Each run of plain text before a backslash is copied as UTF-8 in one piece.
        bytes += texto.mid(literal, i - literal).toUtf8();
        // A trailing lone backslash yields a null QChar, which matches no escape and is reported
        // as unknown.
        const QChar c = i + 1 < texto.size() ? texto[++i] : QChar();
        if (c == u'r') {
            bytes += '\r';
        } else if (c == u'n') {
            bytes += '\n';
        } else if (c == u't') {
            bytes += '\t';
        } else if (c == u'\\') {
            bytes += '\\';
        } else if (c == u'x') {
            qsizetype n = 0;
            // At most two digits are taken, so "\x41B" gives 'A' followed by a literal 'B'.
            // Non-Latin characters become 0 in toLatin1 and so never count as digits.
            while (n < 2 && i + 1 + n < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[i + 1 + n].toLatin1())))
                ++n;
            if (n == 0) {
                *erro = QStringLiteral("\\x needs one or two hex digits in \"%1\"").arg(texto);
                return std::nullopt;
            }
            bytes += static_cast<char>(texto.mid(i + 1, n).toInt(nullptr, 16));
            i += n;
        } else {
            *erro = QStringLiteral("unknown escape in \"%1\" (use \\r \\n \\t \\\\ \\xHH)").arg(texto);
            return std::nullopt;
        }
        literal = i + 1;
    }
    return bytes + texto.mid(literal).toUtf8();
}

namespace {

// Element 1 is the write end used by the handler, and element 0 is the read end watched by the
// notifier.
int sinalRecebido[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    // write is async-signal-safe; its result is ignored because the handler has no way to report
    // failure.
    [[maybe_unused]] const auto n = ::write(sinalRecebido[1], &c, 1);
}

} // namespace

void EncerraComSinais()
{
    // The handler only writes to a socket pair; the event loop reads it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sinalRecebido) != 0)
        qFatal("socketpair failed");
    // Parented to the application object, so QCoreApplication::instance() must already exist.
    auto* notificador = new QSocketNotifier(sinalRecebido[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notificador, &QSocketNotifier::activated, QCoreApplication::instance(),
                     [] { QCoreApplication::quit(); });
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
}

} // namespace talvo
