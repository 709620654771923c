// One weighing terminal confirming pieces on an order, for the tests that run
// many terminals at once, each in a process of its own.
//
//   talvo_terminal_carga ORDER PIECES FIRST_GROSS
//
// The plant's connection string comes in TALVO_CONNINFO, the terminal's name
// in ClientName. The terminal opens the order in the scale form with product
// 1001 and, for each piece, the scale empties and settles on FIRST_GROSS +
// 0.01 kg per piece before F5. One line per confirmation on standard output:
// "G <gross>" when it was recorded, "R <message>" when it was refused.

#include "SessaoPesagemTeste.h"

#include <QApplication>
#include <QSignalSpy>

#include <cstdio>
#include <cstdlib>

using namespace talvo;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: talvo_terminal_carga ORDER PIECES FIRST_GROSS\n");
        return 2;
    }
    const qint64 ordem = std::atoll(argv[1]);
    const int pecas = std::atoi(argv[2]);
    const double primeiro = std::atof(argv[3]);
    const char* conninfo = std::getenv("TALVO_CONNINFO");
    PGconn* handle = PQconnectdb(conninfo ? conninfo : "");
    if (PQstatus(handle) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(handle));
        return 1;
    }
    int status = 0;
    {
        Connection banco;
        banco.adopt(handle);
        test::ContextoPlanta contexto(1, ordem);
        test::OperadorGravado operador;
        TSessaoPesagem sessao(contexto, operador);
        const auto pesa = [&](double bruto, bool estavel) {
            sessao.LeituraBalanca(QString::fromLatin1(MontaFrame(LayoutFrame{}, bruto, estavel)), false);
        };
        try {
            sessao.Mostra();
            sessao.DigitaProduto(QStringLiteral("1001"));
            sessao.MarcaAutomatica(false);
            sessao.F1();
            for (int i = 0; i < pecas; ++i) {
                pesa(0, false);
                pesa(primeiro + 0.01 * i, true);
                operador.esquece();
                QSignalSpy confirmado(&sessao, &TSessaoPesagem::pesoConfirmado);
                sessao.Confirma();
                if (confirmado.count() == 1)
                    std::printf("G %.3f\n", primeiro + 0.01 * i);
                else
                    std::printf("R %s\n", qPrintable(operador.mensagens.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' '))));
                std::fflush(stdout);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    PQfinish(handle);
    return status;
}
