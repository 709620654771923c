// Scale diagnostics: reads a scale's frames the way the weighing terminal
// does and prints one line per frame: the gross weight with three decimals
// and whether it is stable. A technician runs it before the line starts.
//
//   talvo_diagnostico_balanca [configuration] [source] [--quadros N]
//
// Configuration, from the database (the terminal's rows):
//   --conninfo "host=... dbname=... user=..." (or TALVO_CONNINFO; password
//   from PGPASSWORD) --empresa N --estacao NAME [--item N]
// or from options (defaults: the demo terminal's TCP scale):
//   --rotina G|F --modelo TOLEDO|LIDER|DIGITRON --inicio CODE --fim CODE
//   --pos-estab N --estavel C --pos-peso N --tamanho N --decimais N
//   --por-caracter 0|1 --verificacoes N --requisicao (request/response)
// Source: --porta NAME (serial port, the configuration's settings),
//   --tcp HOST:PORT, or standard input (frames cut by the start and stop
//   characters, or one per line when there are none).

#include "ComPort.h"
#include "Connection.h"
#include "Diagnostico.h"
#include "Portas.h"

#include <libpq-fe.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace talvo;

namespace {

// Writes the message to standard error after the program's name and exits with status 2. Every
// configuration or source failure ends here, before or during the event loop, so no partial
// diagnosis is printed after it.
[[noreturn]] void falha(const QString& texto)
{
    std::fprintf(stderr, "talvo_diagnostico_balanca: %s\n", qPrintable(texto));
    std::exit(2);
}

// Builds the configuration from the options alone and sets Parametrizado, as a row loaded from the
// database would be. Numeric options go through toInt, so a non-numeric value becomes 0. Only the
// first character of --estavel is kept, and the routine and model are upper-cased before
// comparison.
TParametrizacaoPeriferico configuracaoDasOpcoes(const QCommandLineParser& o)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoRotinaBalanca = o.value(QStringLiteral("rotina")).toUpper();
    p.Balanca = o.value(QStringLiteral("modelo")).toUpper();
    p.CaracterInicio = o.value(QStringLiteral("inicio")).toInt();
    p.CaracterFim = o.value(QStringLiteral("fim")).toInt();
    p.PosicoesInicioEstab = o.value(QStringLiteral("pos-estab")).toInt();
    p.CaracterEstab = o.value(QStringLiteral("estavel")).left(1);
    p.PosicoesInicioPeso = o.value(QStringLiteral("pos-peso")).toInt();
    p.TamanhoString = o.value(QStringLiteral("tamanho")).toInt();
    p.NumeroDecimais = o.value(QStringLiteral("decimais")).toInt();
    p.UtilizaEstabilizacaoBalanca = o.value(QStringLiteral("por-caracter")).toInt();
    p.QuantidadeVerificacaoPeso = o.value(QStringLiteral("verificacoes")).toInt();
    // --requisicao has no value: it is present or absent, and maps to 1 or 0.
    p.protocoloBalancaPrix = o.isSet(QStringLiteral("requisicao")) ? 1 : 0;
    return p;
}

// Connects with libpq and exits with libpq's own message, trimmed, when the connection fails. The
// handle is lent to a Connection only while CarregaParametrizacaoPeriferico runs.
TParametrizacaoPeriferico configuracaoDoBanco(const QCommandLineParser& o, const QString& conninfo)
{
    PGconn* pg = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(pg) != CONNECTION_OK)
        falha(QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    TParametrizacaoPeriferico p;
    {
        Connection banco;
        banco.adopt(pg);
        p = CarregaParametrizacaoPeriferico(o.value(QStringLiteral("empresa")).toInt(), o.value(QStringLiteral("estacao")),
                                            o.value(QStringLiteral("item")).toInt());
    }
    PQfinish(pg);
    // A station or item without this scale loads an unparametrized configuration, which ends the
    // run.
    if (!p.Parametrizado)
        falha(QStringLiteral("a estação não tem essa balança configurada"));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser o;
    o.setApplicationDescription(QStringLiteral("Lê os quadros de uma balança como o terminal e mostra peso e estabilidade."));
    o.addHelpOption();
    // Every option takes a value; a default is set only when one is given.
    const auto opcao = [&o](const char* nome, const char* ajuda, const char* padrao = nullptr) {
        o.addOption(padrao ? QCommandLineOption(QString::fromLatin1(nome), QString::fromUtf8(ajuda), QStringLiteral("valor"),
                                                QString::fromLatin1(padrao))
                           : QCommandLineOption(QString::fromLatin1(nome), QString::fromUtf8(ajuda), QStringLiteral("valor")));
    };
    opcao("conninfo", "conexão libpq (ou TALVO_CONNINFO)");
    opcao("empresa", "empresa do terminal", "1");
    opcao("estacao", "nome da estação");
    opcao("item", "item de balança (0 = o padrão)", "0");
    opcao("rotina", "G = configurável; outra = modelo fixo", "G");
    opcao("modelo", "TOLEDO, LIDER ou DIGITRON");
    opcao("inicio", "código do caractere de início", "2");
    opcao("fim", "código do caractere de fim", "3");
    opcao("pos-estab", "posição do caractere de estabilidade", "2");
    opcao("estavel", "caractere de peso estável", "S");
    opcao("pos-peso", "posição do peso", "4");
    opcao("tamanho", "tamanho do peso", "6");
    opcao("decimais", "casas decimais", "3");
    opcao("por-caracter", "1 = estabilidade pelo caractere", "1");
    opcao("verificacoes", "leituras iguais para estabilizar", "0");
    o.addOption(QCommandLineOption(QStringLiteral("requisicao"), QStringLiteral("protocolo de requisição e resposta")));
    opcao("porta", "porta serial");
    opcao("tcp", "balança na rede, HOST:PORTA");
    opcao("quadros", "termina após N quadros", "0");
    o.process(app);

    const QString conninfo = o.isSet(QStringLiteral("conninfo")) ? o.value(QStringLiteral("conninfo"))
                                                                  : qEnvironmentVariable("TALVO_CONNINFO");
    // --estacao alone selects the database path; --conninfo without --estacao is read but not
    // used.
    const TParametrizacaoPeriferico configuracao =
        o.isSet(QStringLiteral("estacao")) ? configuracaoDoBanco(o, conninfo) : configuracaoDasOpcoes(o);
    DiagnosticoBalanca diagnostico(configuracao);

    // 0, the default, means no limit: the run ends only when the source ends or fails.
    const int limite = o.value(QStringLiteral("quadros")).toInt();
    int lidos = 0;
    // Each frame yields one flushed line, so a pipe sees it at once. With --quadros 3, the third
    // line makes the application quit.
    const auto imprime = [&](const QString& frame) {
        std::printf("%s\n", qPrintable(diagnostico.le(frame)));
        std::fflush(stdout);
        if (limite > 0 && ++lidos >= limite)
            app.quit();
    };

    TComDataPacket pacote;
    pacote.IncludeStrings = true;
    // A code of 0 means no start string. For the stop string it means a newline, so standard input
    // without delimiters yields one frame per line. The defaults, 2 and 3, cut frames between the
    // bytes with those codes.
    pacote.StartString = configuracao.CaracterInicio ? QByteArray(1, char(configuracao.CaracterInicio)) : QByteArray();
    pacote.StopString = configuracao.CaracterFim ? QByteArray(1, char(configuracao.CaracterFim)) : QByteArray("\n");
    QObject::connect(&pacote, &TComDataPacket::packet, imprime);

    // All three sources are declared here, but only the one the options choose is opened; the
    // notifier exists only for standard input.
    TComPort porta;
    TClientSocket socket;
    std::unique_ptr<QSocketNotifier> entrada;
    if (o.isSet(QStringLiteral("porta"))) {
        porta.Port = o.value(QStringLiteral("porta"));
        // The port takes the configuration's serial settings before Open. Open reports failure by
        // throwing, which ends the run with the exception's text.
        ConfiguraPortaBalanca(porta, configuracao);
        try {
            porta.Open();
        } catch (const std::exception& e) {
            falha(QString::fromUtf8(e.what()));
        }
        pacote.setComPort(&porta);
    } else if (o.isSet(QStringLiteral("tcp"))) {
        const QString destino = o.value(QStringLiteral("tcp"));
        socket.Host = destino.section(QLatin1Char(':'), 0, 0);
        // HOST:PORT is split at the first colon. A missing or non-numeric port gives 0.
        socket.PortNumber = static_cast<quint16>(destino.section(QLatin1Char(':'), 1, 1).toUInt());
        // The socket's text goes back to bytes through Latin-1, one byte per character.
        QObject::connect(&socket, &TClientSocket::lido, [&pacote](const QString& t) { pacote.recebe(t.toLatin1()); });
        // The server closing the connection ends the run normally. A socket error exits with
        // status 2, naming the destination.
        QObject::connect(&socket.socket(), &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
        QObject::connect(&socket.socket(), &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError) {
            falha(QStringLiteral("%1: %2").arg(destino, socket.socket().errorString()));
        });
        socket.Open();
    } else {
        entrada = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(entrada.get(), &QSocketNotifier::activated, [&] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // End of input or a read error stops the notifier and quits; the bytes read otherwise
            // go to the packet cutter unchanged.
            if (n <= 0) {
                entrada->setEnabled(false);
                app.quit();
                return;
            }
            pacote.recebe(QByteArray(buffer, n));
        });
    }
    return app.exec();
}
