// The library as a host uses it: loaded with dlopen, handed a real libpq
// handle through DBSync, opening the production-entry screen, released with
// LibExit.

#include "PgTest.h"
#include "QtPrint.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace talvo::test {
namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

struct LoadedLibrary {
    void* handle = nullptr;
    DBSyncFn dbSync = nullptr;
    ExFn open = nullptr;
    LibExitFn libExit = nullptr;
};

LoadedLibrary& lib()
{
    static LoadedLibrary l = [] {
        LoadedLibrary out;
        out.handle = dlopen(TALVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!out.handle)
            throw std::runtime_error(dlerror());
        out.dbSync = reinterpret_cast<DBSyncFn>(dlsym(out.handle, "DBSync"));
        out.open = reinterpret_cast<ExFn>(dlsym(out.handle, "Ex_F_PesagemDesossa"));
        out.libExit = reinterpret_cast<LibExitFn>(dlsym(out.handle, "LibExit"));
        return out;
    }();
    return l;
}

// Names of the library-wide dialogs that exist now.
QStringList libraryDialogs()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith("F_Pesquisa") || w->objectName() == "F_Erro")
            names << w->objectName();
    names.sort();
    return names;
}

QWidget* productionScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_PesagemDesossa" && w->isVisible())
            return w;
    return nullptr;
}

// What appeared modally during a call, answered as an operator would: the
// screen is closed, a message box confirmed.
struct ModalSeen {
    QString screenTitle;
    QString message;
};

ModalSeen runAndAnswerModals(const std::function<void()>& call)
{
    ModalSeen seen;
    QTimer poll;
    QDeadlineTimer deadline(10000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.message = box->text();
            box->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen.screenTitle = dialog->windowTitle();
            dialog->reject();
        } else if (deadline.hasExpired()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
        }
    });
    poll.start(10);
    call();
    return seen;
}

class LibraryExports : public PlantTest {
protected:
    void SetUp() override
    {
        lib();
        // The host logs in as the plant's operator, over TCP as terminals do.
        host_ = std::make_unique<PgConnection>(plant().tcpConninfo("OPERADOR", demoPassword()));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
        host_.reset();
    }
    PgConnection& host() { return *host_; }
    void sync() { lib().dbSync(nullptr, host().handle(), nullptr); }
    void writeLanguage(const std::string& value, int order)
    {
        host().exec("INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', $1, $2)",
                    {value, std::to_string(order)});
    }
    // Opens the screen without waiting; a message it shows while opening is
    // answered and returned after the title.
    QString openNonModalTitle()
    {
        const ModalSeen seen = runAndAnswerModals([] { lib().open(nullptr, 0); });
        QWidget* screen = productionScreen();
        return (screen ? screen->windowTitle() : QString("(no screen)")) +
               (seen.message.isEmpty() ? QString() : " / " + seen.message);
    }
    // Shifts the server clock the session reads by the given minutes.
    void shiftServerClock(int minutes)
    {
        const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60 + minutes;
        const std::string zone = (offset < 0 ? "-" : "+") + QString("%1:%2")
                                                                .arg(std::abs(offset) / 60, 2, 10, QChar('0'))
                                                                .arg(std::abs(offset) % 60, 2, 10, QChar('0'))
                                                                .toStdString();
        host().exec("SET TIME ZONE INTERVAL '" + zone + "' HOUR TO MINUTE");
    }

    // What the production-entry screen says on opening with the server's
    // clock that far off: its order date is the terminal's day, refused when
    // the server is still on the day before (near midnight).
    static QString messageOnOpening(int minutes)
    {
        const QDateTime now = QDateTime::currentDateTime();
        return now.addSecs(minutes * 60).date() < now.date() ? QStringLiteral("Data ordem não pode ser maior que a atual !")
                                                             : QString();
    }

private:
    std::unique_ptr<PgConnection> host_;
};

TEST_F(LibraryExports, LoadingCreatesTheSearchDialogsAndTheErrorForm)
{
    EXPECT_EQ(libraryDialogs(), (QStringList{"F_Erro", "F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                             "F_PesquisaGlobal5Report"}));
}

TEST_F(LibraryExports, SessionRowsAreConsumedInOrderAndChooseTheLanguage)
{
    writeLanguage("2", 2);
    writeLanguage("3", 1);
    host().exec("INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*DEFAULT COMPANY', '1', 3),"
                " ('HOST ONLY', 'x', 0)");
    sync();
    EXPECT_EQ(host().value("SELECT string_agg(name, ',') FROM talvo.talvo_session"), "HOST ONLY");
    // The first LANGUAGE line in N_VALUE order is the one that counts.
    EXPECT_EQ(openNonModalTitle(), "Production Entry");
}

TEST_F(LibraryExports, LanguageFallsBackToPortuguese)
{
    for (const std::string value : {"abc", "", "7", "2.5"}) {
        writeLanguage("2", 1);
        sync();
        writeLanguage(value, 1);
        sync();
        EXPECT_EQ(openNonModalTitle(), "Entrada Produção") << "LANGUAGE '" << value << "'";
        TearDown();
        SetUp();
    }
}

TEST_F(LibraryExports, ASecondSyncWithoutRowsFallsBackAndSwitchesOpenScreens)
{
    writeLanguage("2", 1);
    sync();
    EXPECT_EQ(openNonModalTitle(), "Entrada Producción");
    writeLanguage("3", 1);
    sync();
    EXPECT_EQ(productionScreen()->windowTitle(), "Production Entry") << "the open screen switches at once";
    sync();  // the rows were consumed: no LANGUAGE any more
    EXPECT_EQ(productionScreen()->windowTitle(), "Entrada Produção");
}

TEST_F(LibraryExports, ModalOpenChecksTheServerClock)
{
    struct Case {
        int minutes;
        bool opens;
    };
    for (const Case c : {Case{179, true}, Case{-179, true}, Case{181, false}, Case{-181, false}, Case{0, true}}) {
        sync();
        shiftServerClock(c.minutes);
        const ModalSeen seen = runAndAnswerModals([] { lib().open(nullptr, 1); });
        if (c.opens) {
            EXPECT_EQ(seen.screenTitle, "Entrada Produção") << c.minutes << " min";
            EXPECT_EQ(seen.message, messageOnOpening(c.minutes)) << c.minutes << " min";
        } else {
            EXPECT_EQ(seen.screenTitle, "") << c.minutes << " min";
            EXPECT_EQ(seen.message, "Data/hora do servidor é muito diferente do computador local.") << c.minutes << " min";
        }
        EXPECT_EQ(productionScreen(), nullptr) << "the modal screen is freed";
    }
}

TEST_F(LibraryExports, NonModalOpenNeverChecksTheClock)
{
    sync();
    shiftServerClock(-200);
    const ModalSeen seen = runAndAnswerModals([this] { EXPECT_EQ(openNonModalTitle(), "Entrada Produção"); });
    EXPECT_EQ(seen.message, messageOnOpening(-200));
}

TEST_F(LibraryExports, ABadHandleReachesTheHostAsAnException)
{
    EXPECT_THROW(lib().dbSync(nullptr, nullptr, nullptr), std::exception);
    PGconn* broken = PQconnectdb("host=/nonexistent-folder dbname=x");
    EXPECT_THROW(lib().dbSync(nullptr, broken, nullptr), std::exception);
    PQfinish(broken);
}

// Last: after LibExit nothing of the library is used any more.
TEST_F(LibraryExports, ZLibExitTwiceLeavesTheHostsHandleOpen)
{
    sync();
    lib().libExit();
    EXPECT_EQ(libraryDialogs(), QStringList{});
    lib().libExit();
    EXPECT_EQ(PQstatus(host().handle()), CONNECTION_OK);
    EXPECT_EQ(host().value("SELECT 'still open'"), "still open");
    EXPECT_THROW(sync(), std::exception);
    EXPECT_EQ(dlclose(lib().handle), 0);
}

} // namespace
} // namespace talvo::test
