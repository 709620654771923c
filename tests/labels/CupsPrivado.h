#pragma once
// A print system of the test's own: cupsd with its configuration, socket,
// spool and state in a scratch folder, and raw queues whose device is a TCP
// listener the test owns (a small backend of the scratch folder connects to
// it and writes the job's bytes). While it lives, this process and its
// children print through it.
//
// A machine without cupsd skips the tests that need it, except under CI
// (the environment variable CI set), where that is a failure.

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvo::test {

// A printer's network port: the bytes of every connection it accepts.
class OuvinteImpressora {
public:
    OuvinteImpressora()
    {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                ++conexoes_;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { recebido_ += s->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s] {
                    recebido_ += s->readAll();
                    ++encerradas_;
                    s->deleteLater();
                });
            }
        });
    }
    quint16 porta() const { return servidor_.serverPort(); }
    // Waits (running the event loop) until n connections have ended.
    bool aguarda(int n, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return encerradas_ >= n; }, ms);
    }
    const QByteArray& recebido() const { return recebido_; }
    int conexoes() const { return conexoes_; }

private:
    QTcpServer servidor_;
    QByteArray recebido_;
    int conexoes_ = 0;
    int encerradas_ = 0;
};

class CupsPrivado {
public:
    // Starts cupsd; erro() says why when it did not.
    CupsPrivado()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty())
            return;
        instalado_ = true;
        // The backend runs as the print system's user, which must reach it.
        QFile::setPermissions(pasta_.path(), QFile::permissions(pasta_.path()) | QFile::ExeOther | QFile::ReadOther |
                                                 QFile::ExeGroup | QFile::ReadGroup);
        QDir raiz(pasta_.path());
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "bin/backend", "bin/daemon"})
            raiz.mkpath(QString::fromLatin1(sub));
        QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"), raiz.filePath("bin/daemon/cups-exec"));
        escreve("bin/backend/ouvinte", R"(#!/bin/bash
# ouvinte://HOST:PORT: the job's bytes to a TCP listener.
[[ $# -eq 0 ]] && { echo 'network ouvinte "Unknown" "Ouvinte do teste"'; exit 0; }
alvo="${DEVICE_URI#ouvinte://}"
exec 3<>"/dev/tcp/${alvo%%:*}/${alvo##*:}" || exit 1
cat "${6:--}" >&3
)");
        QFile::setPermissions(raiz.filePath("bin/backend/ouvinte"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                         QFile::ReadGroup | QFile::ExeGroup |
                                                                         QFile::ReadOther | QFile::ExeOther);
        socket_ = raiz.filePath("cups.sock");
        escreve("cupsd.conf", QStringLiteral(R"(Listen %1
LogLevel info
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)").arg(socket_).toUtf8());
        escreve("cups-files.conf", QStringLiteral(R"(ServerRoot %1
RequestRoot %1/spool
CacheDir %1/cache
StateDir %1/state
TempDir %1/tmp
ErrorLog %1/log/error_log
AccessLog %1/log/access_log
PageLog %1/log/page_log
Printcap %1/printcap
ServerBin %1/bin
DataDir /usr/share/cups
FileDevice Yes
)").arg(pasta_.path()).toUtf8());

        servidorAnterior_ = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsd, {"-f", "-c", raiz.filePath("cupsd.conf"), "-s", raiz.filePath("cups-files.conf")});
        const bool pronto = cupsd_.waitForStarted(5000) &&
                            QTest::qWaitFor([&] { return executa("lpstat", {"-r"}).contains("is running"); }, 10000);
        if (!pronto)
            erro_ = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(cupsd_.readAll());
    }
    ~CupsPrivado()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
            cupsd_.waitForFinished();
        }
        if (servidorAnterior_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", servidorAnterior_);
        cupsSetServer(nullptr);
    }
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;

    bool instalado() const { return instalado_; }
    // Empty when cupsd runs.
    const QString& erro() const { return erro_; }

    // A raw queue whose device is the listener at that port; the command's output on failure.
    QString criaFila(const QString& nome, quint16 porta)
    {
        return executa("lpadmin", {"-p", nome, "-E", "-v", QStringLiteral("ouvinte://127.0.0.1:%1").arg(porta)}, true);
    }
    QString rejeita(const QString& nome) { return executa("cupsreject", {nome}, true); }

    // The names of the jobs of a queue, finished ones included, in order.
    QStringList titulos(const QString& fila) const
    {
        cups_job_t* trabalhos = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabalhos, fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        QStringList titulos;
        for (int i = n - 1; i >= 0; --i)  // newest first
            titulos << QString::fromUtf8(trabalhos[i].title);
        cupsFreeJobs(n, trabalhos);
        return titulos;
    }

private:
    void escreve(const char* nome, const QByteArray& texto)
    {
        QFile f(QDir(pasta_.path()).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // The command's output; with falhas, empty when it succeeded.
    QString executa(const char* comando, const QStringList& argumentos, bool falhas = false) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromLatin1(comando), argumentos);
        p.waitForFinished(10000);
        const QString saida = QString::fromLocal8Bit(p.readAll());
        if (!falhas)
            return saida;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida + QStringLiteral("(failed)");
    }

    QTemporaryDir pasta_{QDir::tempPath() + QStringLiteral("/cups-XXXXXX")};
    QString socket_;
    QByteArray servidorAnterior_;
    QProcess cupsd_;
    QString erro_;
    bool instalado_ = false;
};

// A private cupsd for a test: skipped on a machine without cupsd, failed
// under CI; one that does not start fails.
#define INICIA_CUPS_PRIVADO(cups)                                  \
    CupsPrivado cups;                                              \
    if (!cups.instalado()) {                                       \
        if (qEnvironmentVariableIsSet("CI"))                       \
            FAIL() << "cupsd is not installed";                    \
        GTEST_SKIP() << "cupsd is not installed";                  \
    }                                                              \
    ASSERT_EQ(cups.erro(), QString())

} // namespace talvo::test
