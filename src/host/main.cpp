// The standalone host: does for the library what the plant's enterprise host
// does. It logs in with libpq, leaves the connection parameters as "*BDE*"
// rows of TALVO.TALVO_SESSION in its session, loads the library, hands it the
// open handle with DBSync, opens the production-entry screen and releases
// the library.
//
//   talvo_host --conninfo "host=... dbname=... user=..." [--language 1|2|3]
//              [--company N] [--non-modal] [--library PATH] [--demo [--scenario S]]
// --demo plays typical weighings of the demo plant through the screens (the
// scale's, a box label read, a traceability label read with the scale's
// weight; --scenario balanca|leitor|rastreabilidade for one) and prints
// what was recorded and the labels (Demonstracao.h).
// The password comes from PGPASSWORD or ~/.pgpass, as for any libpq program.

#include "AberturaTela.h"
#include "ConsultaHost.h"
#include "Demonstracao.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

void fail(const QString& message)
{
    std::fprintf(stderr, "talvo_host: %s\n", qPrintable(message));
    std::exit(1);
}

// The session rows the library reads: where the host is connected (never the
// password), the language and the default company, in this order.
void writeSessionRows(PGconn* conn, const QString& language, const QString& company)
{
    std::vector<std::pair<QString, QString>> rows;
    const std::pair<const char*, const char*> fromConnection[] = {
        {"SERVER NAME", PQhost(conn)}, {"PORT", PQport(conn)}, {"DATABASE NAME", PQdb(conn)}, {"USER NAME", PQuser(conn)}};
    for (const auto& [name, value] : fromConnection)
        rows.emplace_back(QString::fromLatin1(name), QString::fromUtf8(value ? value : ""));
    rows.emplace_back(QStringLiteral("LANGUAGE"), language);
    rows.emplace_back(QStringLiteral("DEFAULT COMPANY"), company);
    int order = 0;
    for (const auto& [name, value] : rows)
        talvo::host::Consulta(conn, "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                              {("*BDE*" + name).toUtf8(), value.toUtf8(), QByteArray::number(++order)});
}

} // namespace

int main(int argc, char** argv)
{
    // Ends before the library is unloaded: Qt modules only the library uses
    // (multimedia for its sounds) go with it and must not outlive it.
    auto app = std::make_unique<QApplication>(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Opens the weighing terminal's production-entry screen."));
    options.addHelpOption();
    const QCommandLineOption conninfo(QStringLiteral("conninfo"), QStringLiteral("libpq connection string."),
                                      QStringLiteral("conninfo"), qEnvironmentVariable("TALVO_CONNINFO"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Default company."), QStringLiteral("code"),
                                     QStringLiteral("1"));
    const QCommandLineOption nonModal(QStringLiteral("non-modal"), QStringLiteral("Open the screen without waiting for it."));
    const QCommandLineOption library(QStringLiteral("library"), QStringLiteral("Path of the library."),
                                     QStringLiteral("path"), QStringLiteral(TALVO_LIBRARY_PATH));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Play typical weighings of the demo plant and print what happened."));
    const QCommandLineOption scenario(QStringLiteral("scenario"),
                                      QStringLiteral("With --demo, only this one: balanca (the scale), leitor (a box label read) or "
                                                     "rastreabilidade (a traceability label and the scale)."),
                                      QStringLiteral("name"));
    options.addOptions({conninfo, language, company, nonModal, library, demo, scenario});
    options.process(*app);
    if (options.value(conninfo).isEmpty())
        fail(QStringLiteral("no database given: use --conninfo or TALVO_CONNINFO"));

    PGconn* conn = PQconnectdb(options.value(conninfo).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        fail(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    try {
        writeSessionRows(conn, options.value(language), options.value(company));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }

    void* lib = dlopen(options.value(library).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        fail(QString::fromLocal8Bit(dlerror()));
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !open || !libExit)
        fail(QStringLiteral("the library lacks its entry points"));

    int status = 0;
    try {
        dbSync(nullptr, conn, nullptr);
        const bool modal = !options.isSet(nonModal);
        if (options.isSet(demo))
            status = talvo::host::DemonstraPesagem(conn, [open] { open(nullptr, 0); }, options.value(scenario));
        else if (modal)
            open(nullptr, 1);
        else
            status = talvo::host::AbreNaoModal([open] { open(nullptr, 0); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvo_host: %s\n", e.what());
        status = 1;
    }
    // Windows the library closed are deleted later: before its code goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    libExit();
    app.reset();
    dlclose(lib);
    PQfinish(conn);
    return status;
}
