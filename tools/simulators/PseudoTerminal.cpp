#include "PseudoTerminal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace talvo {

namespace {

QString erroSistema(const char* onde)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(onde), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PseudoTerminal::PseudoTerminal(QObject* parent)
    : QObject(parent)
{
    vigia_.setInterval(20);
    connect(&vigia_, &QTimer::timeout, this, &PseudoTerminal::verificaConexao);
}

PseudoTerminal::~PseudoTerminal()
{
    delete leitura_;
    if (mestre_ >= 0)
        ::close(mestre_);
    if (!link_.isEmpty() && QFile::symLinkTarget(link_) == escravo_)
        QFile::remove(link_);
}

bool PseudoTerminal::abre(const QString& link, QString* erro)
{
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) {
        *erro = erroSistema("pseudo-terminal");
        return false;
    }
    char nome[128];
    if (::ptsname_r(mestre_, nome, sizeof nome) != 0) {
        *erro = erroSistema("ptsname");
        return false;
    }
    escravo_ = QString::fromLocal8Bit(nome);

    // Termios settings of the pair belong to the slave and outlive its opens.
    termios modo {};
    ::tcgetattr(mestre_, &modo);
    ::cfmakeraw(&modo);
    ::tcsetattr(mestre_, TCSANOW, &modo);

    // Once the slave has been opened and closed, the master reports a hang-up
    // whenever no program holds the slave open.
    const int escravo = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escravo < 0) {
        *erro = erroSistema(nome);
        return false;
    }
    ::close(escravo);

    if (!link.isEmpty()) {
        const QFileInfo info(link);
        if (info.isSymLink()) {
            QFile::remove(link);
        } else if (info.exists()) {
            *erro = QStringLiteral("%1 exists and is not a symbolic link").arg(link);
            return false;
        }
        if (::symlink(nome, QFile::encodeName(link).constData()) != 0) {
            *erro = erroSistema(QFile::encodeName(link).constData());
            return false;
        }
        link_ = link;
    }

    leitura_ = new QSocketNotifier(mestre_, QSocketNotifier::Read);
    leitura_->setEnabled(false);
    connect(leitura_, &QSocketNotifier::activated, this, &PseudoTerminal::le);
    verificaConexao();
    vigia_.start();
    return true;
}

void PseudoTerminal::verificaConexao()
{
    pollfd estado {mestre_, POLLIN, 0};
    ::poll(&estado, 1, 0);
    const bool agora = !(estado.revents & POLLHUP);
    if (agora == conectado_)
        return;
    conectado_ = agora;
    leitura_->setEnabled(agora);
    emit conexaoMudou(agora);
}

void PseudoTerminal::le()
{
    QByteArray dados;
    char bloco[256];
    for (;;) {
        const ssize_t n = ::read(mestre_, bloco, sizeof bloco);
        if (n > 0) {
            dados.append(bloco, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // EAGAIN: all read. EIO: the program closed the slave.
            const bool fechado = n < 0 && errno == EIO;
            if (!dados.isEmpty())
                emit recebido(dados);
            if (fechado && conectado_) {
                conectado_ = false;
                leitura_->setEnabled(false);
                emit conexaoMudou(false);
            }
            return;
        }
    }
}

bool PseudoTerminal::escreve(const QByteArray& dados)
{
    if (!conectado_)
        return false;
    qsizetype escrito = 0;
    while (escrito < dados.size()) {
        const ssize_t n = ::write(mestre_, dados.constData() + escrito, dados.size() - escrito);
        if (n > 0)
            escrito += n;
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

void PseudoTerminal::aguardaLeitura(int msMaximo)
{
    if (!conectado_)
        return;
    // What the program has not read yet dies with the master; its input queue
    // is seen through a second descriptor of the slave.
    const int escravo = ::open(QFile::encodeName(escravo_).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (escravo < 0) {
        // Opened exclusively by its program: give it a moment instead.
        QThread::msleep(std::min(msMaximo, 200));
        return;
    }
    // Written bytes reach the slave's queue a moment later; a poll of the
    // slave first moves them there.
    const QDeadlineTimer prazo(msMaximo);
    for (;;) {
        pollfd fila {escravo, POLLIN, 0};
        if (::poll(&fila, 1, 0) <= 0 || !(fila.revents & POLLIN) || prazo.hasExpired())
            break;
        QThread::msleep(5);
    }
    ::close(escravo);
}

} // namespace talvo
