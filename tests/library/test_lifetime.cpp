// The library's lifetime as hosts really end: LibExit, the end of the host's
// application and the unloading of the library in each order a host may use,
// with a non-modal screen still open; and the standalone host's non-modal
// run. Each case runs in a process of its own (this program, started again
// with the case's name), which must end by itself and cleanly.

#include "AberturaTela.h"
#include "PgTest.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

const char* const VariavelConexao = "TALVO_TESTE_VIDA_CONNINFO";

// One case, as a host: its application, the library loaded and synchronised,
// the production-entry screen opened without waiting, then the case's order.
// 0 when everything went as the case says; a crash or a hang is the parent's to see.
int caso(int argc, char** argv, const std::string& nome)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    void* biblioteca = dlopen(TALVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        return 10;
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(biblioteca, "DBSync"));
    auto abre = reinterpret_cast<ExFn>(dlsym(biblioteca, "Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(biblioteca, "LibExit"));
    PGconn* conexao = PQconnectdb(std::getenv(VariavelConexao));
    if (PQstatus(conexao) != CONNECTION_OK)
        return 11;
    dbSync(nullptr, conexao, nullptr);

    if (nome == "nao-modal") {
        // The operator closes the screen once it shows.
        bool vista = false;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("F_PesagemDesossa") && w->isVisible()) {
                    vista = true;
                    w->close();
                }
        });
        operador.start(20);
        if (talvo::host::AbreNaoModal([abre] { abre(nullptr, 0); }) != 0 || !vista)
            return 12;
        operador.stop();
        libExit();
        app.reset();
        dlclose(biblioteca);
    } else {
        abre(nullptr, 0);
        if (nome == "LibExit, fim da aplicação, descarga") {
            libExit();
            app.reset();
            dlclose(biblioteca);
        } else if (nome == "fim da aplicação, LibExit, descarga") {
            app.reset();
            libExit();
            dlclose(biblioteca);
        } else if (nome == "descarga sem LibExit, fim da aplicação") {
            dlclose(biblioteca);
            app.reset();
        } else if (nome == "fim da aplicação, descarga sem LibExit") {
            app.reset();
            dlclose(biblioteca);
        } else {
            return 13;
        }
    }
    PQfinish(conexao);
    return 0;
}

} // namespace

namespace talvo::test {
namespace {

class VidaBiblioteca : public PlantTest {
protected:
    // Runs the case in a new process of this program: "exit N", "signal N",
    // or "hung" when it had not ended after a minute (it is then killed).
    static std::string executa(const std::string& nome)
    {
        setenv(VariavelConexao, plant().tcpConninfo("OPERADOR", demoPassword()).c_str(), 1);
        const pid_t filho = fork();
        if (filho == 0) {
            execl("/proc/self/exe", "test_library_lifetime", "--caso", nome.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int situacao = 0;
        const QDeadlineTimer prazo(60000);
        while (waitpid(filho, &situacao, WNOHANG) == 0) {
            if (prazo.hasExpired()) {
                kill(filho, SIGKILL);
                waitpid(filho, &situacao, 0);
                return "hung";
            }
            QThread::msleep(20);
        }
        return WIFEXITED(situacao) ? "exit " + std::to_string(WEXITSTATUS(situacao))
                                   : "signal " + std::to_string(WTERMSIG(situacao));
    }
};

// The library frees what it made in whichever order the host ends.
TEST_F(VidaBiblioteca, EveryOrderOfLibExitApplicationEndAndUnloadEndsCleanly)
{
    for (const char* ordem : {"LibExit, fim da aplicação, descarga", "fim da aplicação, LibExit, descarga",
                              "descarga sem LibExit, fim da aplicação", "fim da aplicação, descarga sem LibExit"})
        EXPECT_EQ(executa(ordem), "exit 0") << ordem;
}

// talvo_host --non-modal: the screen shows, and the host ends when it closes.
TEST_F(VidaBiblioteca, TheHostsNonModalRunShowsTheScreenAndEndsWhenItCloses)
{
    EXPECT_EQ(executa("nao-modal"), "exit 0");
}

} // namespace
} // namespace talvo::test

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--caso") == 0)
        return caso(argc, argv, argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
