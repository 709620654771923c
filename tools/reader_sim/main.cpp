// talvo_reader_sim: a serial barcode reader on a pseudo-terminal, for tests,
// the demo and plant technicians.
//
//   talvo_reader_sim --pty LINK [--start TEXT] [--stop TEXT] [--delay MS] [--code CODE]...
//
// The first line on standard output is the pseudo-terminal's slave device;
// LINK (e.g. /tmp/leitor0) is a symbolic link to it, removed on exit. Each
// code goes out as START + CODE + STOP; START and STOP accept \r \n \t \\ and
// \xHH. Codes come from --code, in order, or else one per line from standard
// input (empty lines skipped). Codes wait for a program to open the port; the
// first goes out MS after it opened, the next ones MS apart.
//
//   printf '00012345\n00012346\n' | talvo_reader_sim --pty /tmp/leitor0 --stop '\r\n'
//
// Exits 0 once every code was read by the program (or standard input ended),
// on SIGINT and on SIGTERM; 2 on a bad argument.

#include "PseudoTerminal.h"
#include "Simulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QQueue>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace talvo;

namespace {

[[noreturn]] void falha(const QString& mensagem)
{
    std::fprintf(stderr, "talvo_reader_sim: %s\n", qPrintable(mensagem));
    std::exit(2);
}

QByteArray escapado(const QCommandLineParser& p, const QString& nome, const char* padrao)
{
    QString erro;
    const std::optional<QByteArray> bytes = DecodificaEscapes(p.isSet(nome) ? p.value(nome) : padrao, &erro);
    if (!bytes)
        falha(erro);
    return *bytes;
}

class SimuladorLeitor : public QObject {
public:
    SimuladorLeitor(QByteArray inicio, QByteArray fim, int intervalo)
        : inicio_(std::move(inicio))
        , fim_(std::move(fim))
    {
        ritmo_.setInterval(intervalo);
        connect(&ritmo_, &QTimer::timeout, this, &SimuladorLeitor::envia);
    }

    bool abre(const QString& link, QString* erro)
    {
        if (!pty_.abre(link, erro))
            return false;
        // The pace restarts when a program opens the port, which clears its
        // buffers right after opening.
        connect(&pty_, &PseudoTerminal::conexaoMudou, this, [this](bool conectado) {
            if (conectado)
                ritmo_.start();
            else
                ritmo_.stop();
        });
        if (pty_.conectado())
            ritmo_.start();
        std::printf("%s\n", qPrintable(pty_.caminhoEscravo()));
        std::fflush(stdout);
        return true;
    }

    void acrescenta(const QByteArray& codigo) { codigos_.enqueue(codigo); }

    void leEntrada()
    {
        entrada_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(entrada_, &QSocketNotifier::activated, this, [this] {
            char bloco[4096];
            const ssize_t n = ::read(STDIN_FILENO, bloco, sizeof bloco);
            if (n > 0) {
                pendente_.append(bloco, n);
                qsizetype fimLinha;
                while ((fimLinha = pendente_.indexOf('\n')) >= 0) {
                    aceitaLinha(pendente_.left(fimLinha));
                    pendente_.remove(0, fimLinha + 1);
                }
            } else if (n == 0 || errno != EINTR) {
                aceitaLinha(pendente_);
                entrada_->deleteLater();
                entrada_ = nullptr;
            }
        });
    }

private:
    void aceitaLinha(QByteArray linha)
    {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (!linha.isEmpty())
            codigos_.enqueue(linha);
    }

    void envia()
    {
        if (!codigos_.isEmpty()) {
            if (pty_.escreve(inicio_ + codigos_.head() + fim_))
                codigos_.dequeue();
        } else if (!entrada_) {
            ritmo_.stop();
            pty_.aguardaLeitura(2000);
            QCoreApplication::quit();
        }
    }

    PseudoTerminal pty_;
    QByteArray inicio_;
    QByteArray fim_;
    QQueue<QByteArray> codigos_;
    QSocketNotifier* entrada_ = nullptr;  // while standard input is being read
    QByteArray pendente_;
    QTimer ritmo_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A serial barcode reader on a pseudo-terminal.\n"
        "The first output line is the pseudo-terminal's slave device.\n"
        "Each code is sent as START + CODE + STOP; texts accept \\r \\n \\t \\\\ \\xHH.\n"
        "Without --code, codes are read one per line from standard input."));
    p.addHelpOption();
    p.addOptions({
        {"pty", "Symbolic link to create to the slave device (required).", "LINK"},
        {"start", "Text sent before each code (default none).", "TEXT"},
        {"stop", "Text sent after each code (default \\r).", "TEXT"},
        {"code", "A code to send; repeat for several.", "CODE"},
        {"delay", "Milliseconds between codes (default 200).", "MS", "200"},
    });
    p.process(app);

    if (!p.isSet("pty"))
        falha(QStringLiteral("--pty LINK is required"));
    bool ok = false;
    const int intervalo = p.value("delay").toInt(&ok);
    if (!ok || intervalo < 0)
        falha(QStringLiteral("--delay takes a number of milliseconds"));

    // Before anything is created, so that a signal never leaves the link behind.
    EncerraComSinais();
    SimuladorLeitor leitor(escapado(p, "start", ""), escapado(p, "stop", "\\r"), intervalo);
    for (const QString& codigo : p.values("code"))
        leitor.acrescenta(codigo.toUtf8());
    QString erro;
    if (!leitor.abre(p.value("pty"), &erro)) {
        std::fprintf(stderr, "talvo_reader_sim: %s\n", qPrintable(erro));
        return 1;
    }
    if (!p.isSet("code"))
        leitor.leEntrada();
    return app.exec();
}
