#include "VigiaConexao.h"

#include "Connection.h"

#include <libpq-fe.h>

#include <QSocketNotifier>

namespace talvo {

VigiaConexao::VigiaConexao(Connection& conexao, QObject* parent)
    : QObject(parent), conexao_(conexao), sessao_(TSessaoServidor::Captura(conexao.alias()))
{
    proxima_.setSingleShot(true);
    limite_.setSingleShot(true);
    connect(&proxima_, &QTimer::timeout, this, &VigiaConexao::tenta);
    connect(&limite_, &QTimer::timeout, this, &VigiaConexao::falhouTentativa);
    conexao_.aoPerder = [this] { perdeu(); };
    conexao_.vigia_ = this;
    vigiaOcioso();
}

VigiaConexao::~VigiaConexao()
{
    socket_.reset();
    if (conexao_.vigia_ == this) {
        conexao_.vigia_ = nullptr;
        conexao_.aoPerder = nullptr;
    }
}

bool VigiaConexao::perdida() const
{
    return conexao_.perdida();
}

void VigiaConexao::vigiaOcioso()
{
    const int fd = conexao_.handle() ? PQsocket(conexao_.handle()) : -1;
    socket_.reset();
    if (fd < 0)
        return;
    socket_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The statements read their own answers; what comes while none runs is
    // the server ending the session.
    connect(socket_.get(), &QSocketNotifier::activated, this, [this] { conexao_.verificaOcioso(); });
}

void VigiaConexao::perdeu()
{
    // The dead socket would wake the idle watcher over and over.
    socket_.reset();
    espera_ = PrimeiraEsperaMs;
    if (!tentando_ && !proxima_.isActive())
        proxima_.start(espera_);
    QMetaObject::invokeMethod(this, &VigiaConexao::conexaoPerdida, Qt::QueuedConnection);
}

void VigiaConexao::tenta()
{
    if (!conexao_.perdida() || !conexao_.handle())
        return;
    tentando_ = true;
    if (!PQresetStart(conexao_.handle())) {
        falhouTentativa();
        return;
    }
    limite_.start(LimiteTentativaMs);
    // A fresh socket is first ready for writing.
    esperaSocket(true);
}

void VigiaConexao::esperaSocket(bool escrita)
{
    socket_.reset();
    const int fd = PQsocket(conexao_.handle());
    if (fd < 0) {
        falhouTentativa();
        return;
    }
    socket_ = std::make_unique<QSocketNotifier>(fd, escrita ? QSocketNotifier::Write : QSocketNotifier::Read);
    connect(socket_.get(), &QSocketNotifier::activated, this, &VigiaConexao::avanca);
}

void VigiaConexao::avanca()
{
    socket_->setEnabled(false);
    switch (PQresetPoll(conexao_.handle())) {
    case PGRES_POLLING_READING:
        esperaSocket(false);
        return;
    case PGRES_POLLING_WRITING:
        esperaSocket(true);
        return;
    case PGRES_POLLING_OK:
        restabelecida();
        return;
    default:
        falhouTentativa();
        return;
    }
}

void VigiaConexao::falhouTentativa()
{
    socket_.reset();
    limite_.stop();
    tentando_ = false;
    proxima_.start(espera_);
    espera_ = std::min(espera_ * 2, MaiorEsperaMs);
}

void VigiaConexao::restabelecida()
{
    socket_.reset();
    limite_.stop();
    tentando_ = false;
    conexao_.sessaoReaberta();
    try {
        sessao_.Aplica(conexao_);
    } catch (const DatabaseError&) {
        // Without its role, formats and company the session is of no use:
        // a statement that found the loss has marked it again, any other
        // failure leaves it to be opened anew.
        if (!conexao_.perdida())
            conexao_.marcaPerdida();
        return;
    }
    espera_ = PrimeiraEsperaMs;
    vigiaOcioso();
    QMetaObject::invokeMethod(this, &VigiaConexao::conexaoRestabelecida, Qt::QueuedConnection);
}

} // namespace talvo
