#include "V88004_TV18604.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "FormatSettings.h"
#include "InteracaoDialogos.h"
#include "RotinasBanco.h"
#include "Sons.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_PesagemDesossa.h"
#include "VigiaConexao.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QPointer>

using namespace talvo;

namespace {

// The library-wide objects, created while the library loads.
struct Library {
    QApplication* ownApplication = nullptr;  // only when the host has none
    InteracaoDialogos dialogos;
    TF_Erro* erro = nullptr;
    TDataModule_Library* dataModule = nullptr;
    // Opens the shared connection's session again when the server loses it.
    VigiaConexao* vigia = nullptr;
    QPointer<TF_PesagemDesossa> screen;
};

Library& library()
{
    static Library lib;
    return lib;
}

// Arguments of the application object the library creates for a host without one.
int applicationArgc = 1;
char applicationName[] = "V88004_TV18604";
char* applicationArgv[] = {applicationName, nullptr};

void liberaTudo();

__attribute__((constructor)) void startUp()
{
    Library& lib = library();
    if (!QCoreApplication::instance())
        lib.ownApplication = new QApplication(applicationArgc, applicationArgv);
    Interacao::instala(&lib.dialogos);
    // An application that ends before LibExit first lets the library free
    // what it made, while widgets can still be destroyed.
    qAddPostRoutine(liberaTudo);
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    lib.erro = new TF_Erro;
    // The library's own, never the host application's child.
    lib.dataModule = new TDataModule_Library;
    FormatSettings::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");
}

// Frees the library-wide objects, each reference emptied first, so a second
// call frees nothing.
void liberaObjetos()
{
    Library& lib = library();
    // The label worker first: a job may still be waiting on the screens.
    EncerraFilaEtiquetas();
    const auto libera = [](auto*& objeto) {
        auto* o = objeto;
        objeto = nullptr;
        delete o;
    };
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
    libera(F_PesquisaGlobal5Report);
    InstalaApresentador({});
    libera(lib.vigia);
    libera(lib.erro);
    libera(lib.dataModule);
    LiberaSons();
}

// Everything the library made: the objects LibExit frees and a non-modal
// screen still open.
void liberaTudo()
{
    delete library().screen.data();
    liberaObjetos();
}

__attribute__((destructor)) void unload()
{
    Library& lib = library();
    // No label job may run once the library's code is gone.
    EncerraFilaEtiquetas();
    // An application that already ended had the library free everything
    // (liberaTudo ran as it ended).
    if (!QCoreApplication::instance())
        return;
    qRemovePostRoutine(liberaTudo);
    liberaTudo();
    Interacao::instala(nullptr);
    delete lib.ownApplication;
    lib.ownApplication = nullptr;
}

TDataModule_Library& dataModule()
{
    if (!library().dataModule)
        throw DatabaseError(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return *library().dataModule;
}

// The server's clock more than three hours away from this terminal's.
bool clocksTooFarApart(const QDateTime& server, const QDateTime& local)
{
    constexpr qint64 limit = 3 * 60 * 60;
    return server.addSecs(-limit) > local || server.addSecs(limit) < local;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void DBSync(void*, void* handle, void*)
{
    TDataModule_Library& dm = dataModule();
    // Every exception that reaches the screens' handlers goes to the error form.
    InstalaApresentador([](const std::exception& e) {
        // A lost session is shown by the screens until it is back, not as an error box.
        if (dynamic_cast<const ConexaoPerdida*>(&e) && library().vigia)
            return;
        if (library().erro)
            library().erro->Translate(e);
    });
    Connection& db = dm.Database1;
    delete std::exchange(library().vigia, nullptr);
    auto* pg = static_cast<PGconn*>(handle);
    db.close();
    db.adopt(pg);
    const QString params = LeParametrosSessao();
    db.close();
    db.setParams(params.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    db.adopt(pg);
    bool ok = false;
    const int language = db.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    dm.siLangDispatcher_Main.setActiveLanguage(ok ? language : LanguageDispatcher::Portuguese);
    library().vigia = new VigiaConexao(db);
}

extern "C" __attribute__((visibility("default"))) void Ex_F_PesagemDesossa(void*, unsigned char modal)
{
    dataModule();
    auto* screen = new TF_PesagemDesossa;
    library().screen = screen;
    const QDateTime server = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        return;
    }
    if (clocksTooFarApart(server, local))
        Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                    QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                    Interacao::Icone::Aviso);
    else
        screen->exec();
    delete screen;
}

extern "C" __attribute__((visibility("default"))) void LibExit(void)
{
    liberaObjetos();
}
