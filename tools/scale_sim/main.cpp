// talvo_scale_sim: a weighing scale that sends weight frames over TCP or a
// serial line (pseudo-terminal), for tests, the demo and plant technicians.
//
//   talvo_scale_sim [--tcp PORT | --pty LINK]
//                   [--format generic|toledo|lider|digitron]
//                   [--start CODE] [--stop CODE] [--stab-pos N] [--stable C] [--unstable C]
//                   [--weight-pos N] [--weight-len N] [--decimals N] [--pad C]
//                   [--script STEPS] [--loop] [--rate N] [--request CODE] [--count N]
//
// The first line on standard output says where to connect: the TCP port
// (--tcp 0 picks a free one; only 127.0.0.1 listens) or the pseudo-terminal's
// slave device (LINK, e.g. /tmp/balanca0, is a symbolic link to it, removed on
// exit). Frames go out only while a client is connected, so a script starts
// with the first client. Defaults match the demo terminal: TCP port 9101,
// "\x02S 078420\x03" = 78.420 kg stable ('M' while moving).
//
//   talvo_scale_sim --script '0x5,12.345~x10,12.345x20,0x5' --loop
//   talvo_scale_sim --pty /tmp/balanca0 --format toledo --request 80
//
// Exits 0 after --count frames, on SIGINT and on SIGTERM; 2 on a bad argument.

#include "FramesBalanca.h"
#include "PseudoTerminal.h"
#include "Simulador.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace talvo;

namespace {

// Prints the message after the program's name and exits with status 2, the status for a bad
// argument.
[[noreturn]] void falha(const QString& mensagem)
{
    std::fprintf(stderr, "talvo_scale_sim: %s\n", qPrintable(mensagem));
    std::exit(2);
}

// An absent option returns the default without a range check, which lets callers pass sentinels
// such as -1 or 0. A given value must be a whole number within [minimo, maximo], so --count 0 is
// refused because its minimum is 1.
int inteiro(const QCommandLineParser& p, const QString& nome, int minimo, int maximo, int padrao)
{
    if (!p.isSet(nome))
        return padrao;
    bool ok = false;
    const int valor = p.value(nome).toInt(&ok);
    if (!ok || valor < minimo || valor > maximo)
        falha(QStringLiteral("--%1 takes a whole number from %2 to %3").arg(nome).arg(minimo).arg(maximo));
    return valor;
}

// The value must be exactly one Latin-1 character: "" and "SS" are both refused.
char caractere(const QCommandLineParser& p, const QString& nome, char padrao)
{
    if (!p.isSet(nome))
        return padrao;
    const QByteArray valor = p.value(nome).toLatin1();
    if (valor.size() != 1)
        falha(QStringLiteral("--%1 takes one character").arg(nome));
    return valor[0];
}

// Serves one of two transports. comando_ -1 means continuous sending on a timer; 0 to 255 means
// one frame per received byte with that code. Every frame sent passes through conta, which ends
// the run at the limit.
class SimuladorBalanca : public QObject {
public:
    SimuladorBalanca(LayoutFrame layout, Roteiro roteiro, int comando, int limite)
        : layout_(layout)
        , roteiro_(std::move(roteiro))
        , comando_(comando)
        , limite_(limite)
    {
    }

    bool ouveTcp(quint16 porta, QString* erro)
    {
        servidor_ = new QTcpServer(this);
        // Listens on loopback only. serverPort reports the port actually taken, which matters when
        // 0 asked for a free one.
        if (!servidor_->listen(QHostAddress::LocalHost, porta)) {
            *erro = servidor_->errorString();
            return false;
        }
        connect(servidor_, &QTcpServer::newConnection, this, &SimuladorBalanca::aceita);
        anuncia(QString::number(servidor_->serverPort()));
        return true;
    }

    bool abrePty(const QString& link, QString* erro)
    {
        pty_ = new PseudoTerminal(this);
        if (!pty_->abre(link, erro))
            return false;
        if (comando_ >= 0)
            connect(pty_, &PseudoTerminal::recebido, this, [this](const QByteArray& dados) {
                for (char c : dados)
                    if (!encerrando_ && static_cast<unsigned char>(c) == comando_ && pty_->escreve(proximoFrame()))
                        conta();
            });
        anuncia(pty_->caminhoEscravo());
        return true;
    }

    // Frames at a steady rate, unless the scale answers requests.
    void inicia(double taxa)
    {
        if (comando_ >= 0)
            return;
        connect(&ritmo_, &QTimer::timeout, this, &SimuladorBalanca::emite);
        // The interval is 1000 / rate, rounded, with a floor of 1 ms: rate 5 gives 200 ms, rate
        // 0.3 gives 3333 ms.
        ritmo_.start(std::max(1, qRound(1000.0 / taxa)));
    }

private:
    static void anuncia(const QString& onde)
    {
        // Flushed at once, so a parent reading the pipe learns where to connect before any frame
        // exists.
        std::printf("%s\n", qPrintable(onde));
        std::fflush(stdout);
    }

    QByteArray proximoFrame()
    {
        // Each frame advances the script by one step. In request mode with several TCP clients,
        // every request consumes its own step.
        const PassoRoteiro& passo = roteiro_.proximo();
        return MontaFrame(layout_, passo.Peso, passo.Estavel);
    }

    void aceita()
    {
        // Drains every pending connection. A client that disconnects leaves the list and is
        // deleted later, outside its own signal.
        while (QTcpSocket* cliente = servidor_->nextPendingConnection()) {
            clientes_.append(cliente);
            connect(cliente, &QTcpSocket::disconnected, this, [this, cliente] {
                clientes_.removeOne(cliente);
                cliente->deleteLater();
            });
            if (comando_ >= 0)
                connect(cliente, &QTcpSocket::readyRead, this, [this, cliente] {
                    // In request mode each client gets the answer alone; every matching byte is
                    // written and counted.
                    for (char c : cliente->readAll())
                        if (!encerrando_ && static_cast<unsigned char>(c) == comando_) {
                            cliente->write(proximoFrame());
                            conta();
                        }
                });
        }
    }

    void emite()
    {
        // On the pseudo-terminal a frame is built only while a program holds the port open, and
        // counts only if written. On TCP one frame goes to every client and counts once. The
        // script advances only while someone listens.
        if (pty_) {
            if (pty_->conectado() && pty_->escreve(proximoFrame()))
                conta();
        } else if (!clientes_.isEmpty()) {
            const QByteArray frame = proximoFrame();
            for (QTcpSocket* cliente : clientes_)
                cliente->write(frame);
            conta();
        }
    }

    void conta()
    {
        // With limite_ 0 the count never ends the run.
        if (limite_ > 0 && ++enviados_ >= limite_)
            encerra();
    }

    // Delivers what was sent before leaving.
    void encerra()
    {
        // Raised first, so request handlers stop answering while the last frames drain.
        encerrando_ = true;
        ritmo_.stop();
        if (pty_) {
            pty_->aguardaLeitura(2000);
        } else {
            servidor_->close();
            // Iterates a copy, because the disconnected handler removes clients from clientes_
            // while this loop waits. Each client is waited for at most 2 s, and only if it is not
            // already unconnected.
            for (QTcpSocket* cliente : QList<QTcpSocket*>(clientes_)) {
                cliente->disconnectFromHost();
                if (cliente->state() != QAbstractSocket::UnconnectedState)
                    cliente->waitForDisconnected(2000);
            }
        }
        QCoreApplication::quit();
    }

    LayoutFrame layout_;
    Roteiro roteiro_;
    int comando_;
    int limite_;
    // Frames counted toward limite_.
    int enviados_ = 0;
    bool encerrando_ = false;
    // Only one of servidor_ and pty_ is created, with this object as parent. emite and encerra
    // choose the transport by testing pty_.
    QTcpServer* servidor_ = nullptr;
    QList<QTcpSocket*> clientes_;
    PseudoTerminal* pty_ = nullptr;
    QTimer ritmo_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A weighing scale sending weight frames over TCP or a pseudo-terminal.\n"
        "The first output line is the TCP port or the pseudo-terminal's slave device.\n"
        "Frame layouts (positions are 1-based and count the start character):\n"
        "  generic   start at 1, stability character at --stab-pos, weight at --weight-pos, stop\n"
        "  toledo    start ' ' stability ' ' 6-character weight stop\n"
        "  lider     start weight stability stop\n"
        "  digitron  as generic, without a start character unless --start is given\n"
        "Script steps: WEIGHT[~][xCOUNT] separated by commas, '~' = unstable;\n"
        "after the last step it repeats (--loop: the whole script repeats)."));
    p.addHelpOption();
    p.addOptions({
        {"tcp", "Listen on 127.0.0.1:PORT (default 9101; 0 = a free port).", "PORT"},
        {"pty", "Serial line on a pseudo-terminal, LINK a symbolic link to its slave.", "LINK"},
        {"format", "generic (default), toledo, lider or digitron.", "FORMAT", "generic"},
        {"start", "Start character code, 0 = none (default 2).", "CODE"},
        {"stop", "Stop character code, 0 = none (default 3).", "CODE"},
        {"stab-pos", "generic, digitron: stability character position, 0 = none (default 2).", "N"},
        {"stable", "Stability character of a stable weight (default S).", "C"},
        {"unstable", "Stability character of a moving weight (default M).", "C"},
        {"weight-pos", "generic, digitron: weight field position (default 4).", "N"},
        {"weight-len", "generic, digitron, lider: weight field length (default 6).", "N"},
        {"decimals", "Implied decimals of the weight field (default 3).", "N"},
        {"pad", "Filling of the weight field (default 0).", "C"},
        {"script", "Weight sequence (default 0: an empty scale).", "STEPS", "0"},
        {"loop", "Play the script again from the start after its last step."},
        {"rate", "Frames per second, continuous sending (default 5).", "N", "5"},
        {"request", "Send one frame per received byte with this character code, nothing else.", "CODE"},
        {"count", "Exit after N frames.", "N"},
    });
    p.process(app);

    if (p.isSet("tcp") && p.isSet("pty"))
        falha(QStringLiteral("--tcp and --pty exclude each other"));
    static const QStringList formatos{"generic", "toledo", "lider", "digitron"};
    // The cast below takes this list's order as ModeloFrame's order, so generic is 0 and digitron
    // 3.
    const qsizetype formato = formatos.indexOf(p.value("format"));
    if (formato < 0)
        falha(QStringLiteral("--format is one of %1").arg(formatos.join(u' ')));

    LayoutFrame layout;
    layout.Modelo = static_cast<ModeloFrame>(formato);
    // Each option overrides only the LayoutFrame default it names. The one exception is digitron,
    // whose default start character becomes 0 unless --start is given.
    const bool semInicio = layout.Modelo == ModeloFrame::Digitron;
    layout.CaracterInicio = inteiro(p, "start", 0, 255, semInicio ? 0 : layout.CaracterInicio);
    layout.CaracterFim = inteiro(p, "stop", 0, 255, layout.CaracterFim);
    layout.PosicoesInicioEstab = inteiro(p, "stab-pos", 0, 1000, layout.PosicoesInicioEstab);
    layout.CaracterEstab = caractere(p, "stable", layout.CaracterEstab);
    layout.CaracterInstavel = caractere(p, "unstable", layout.CaracterInstavel);
    layout.PosicoesInicioPeso = inteiro(p, "weight-pos", 1, 1000, layout.PosicoesInicioPeso);
    layout.TamanhoString = inteiro(p, "weight-len", 1, 18, layout.TamanhoString);
    layout.NumeroDecimais = inteiro(p, "decimals", 0, 9, layout.NumeroDecimais);
    layout.Preenchimento = caractere(p, "pad", layout.Preenchimento);
    // ValidaLayout reports an inconsistent layout as a non-empty message.
    if (const QString erro = ValidaLayout(layout); !erro.isEmpty())
        falha(erro);

    QString erro;
    const std::optional<QList<PassoRoteiro>> passos = LeRoteiro(p.value("script"), &erro);
    if (!passos)
        falha(erro);
    // Every step is built once at start, so a weight that yields an empty frame, one that does not
    // fit the field, fails with status 2 before any client connects.
    for (const PassoRoteiro& passo : *passos)
        if (MontaFrame(layout, passo.Peso, passo.Estavel).isEmpty())
            falha(QStringLiteral("weight %1 does not fit the weight field").arg(passo.Peso));

    bool ok = false;
    const double taxa = p.value("rate").toDouble(&ok);
    // The rate must be above 0 and at most 1000.
    if (!ok || taxa <= 0 || taxa > 1000)
        falha(QStringLiteral("--rate takes a number of frames per second up to 1000"));
    // A request of -1 selects continuous sending; a count of 0 means no limit.
    const int comando = inteiro(p, "request", 0, 255, -1);
    const int limite = inteiro(p, "count", 1, 1000000000, 0);

    // Before anything is created, so that a signal never leaves the link behind.
    EncerraComSinais();
    SimuladorBalanca balanca(layout, Roteiro(*passos, p.isSet("loop")), comando, limite);
    // Without --pty, TCP is used on port 9101 by default. An open failure exits with status 1, not
    // the argument status 2.
    const bool aberto = p.isSet("pty") ? balanca.abrePty(p.value("pty"), &erro)
                                       : balanca.ouveTcp(inteiro(p, "tcp", 0, 65535, 9101), &erro);
    if (!aberto) {
        std::fprintf(stderr, "talvo_scale_sim: %s\n", qPrintable(erro));
        return 1;
    }
    // Called after the transport is open, so the timer never fires without a server or a
    // pseudo-terminal.
    balanca.inicia(taxa);
    return app.exec();
}
