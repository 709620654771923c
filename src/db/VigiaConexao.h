#pragma once
// Keeps the screens' connection alive on a plant floor where the server
// restarts and the network drops. It notices a lost session (a statement that
// fails for it, or the idle session's socket closing), tells the screens, and
// opens the session again by itself — on the same handle, so the host's stays
// valid — trying at growing intervals without ever blocking the screens; then
// puts back the session's role, formats and company as they were when it
// began watching, and tells the screens the connection is back.

#include "SessaoServidor.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace talvo {

class Connection;

class VigiaConexao : public QObject {
    Q_OBJECT
public:
    // The connection must be open, its session already set up.
    explicit VigiaConexao(Connection& conexao, QObject* parent = nullptr);
    ~VigiaConexao() override;

    Connection& conexao() const { return conexao_; }
    bool perdida() const;
    // Waits between attempts: the first soon after the loss, each next one
    // twice as long, never longer than the last.
    static constexpr int PrimeiraEsperaMs = 500;
    static constexpr int MaiorEsperaMs = 4000;
    // An attempt that has not answered by then is given up and tried again.
    static constexpr int LimiteTentativaMs = 10000;

signals:
    // Queued: they reach the screens once the statement that found the loss is over.
    void conexaoPerdida();
    void conexaoRestabelecida();

private:
    void perdeu();
    void tenta();
    // One step of the session's opening, when its socket is ready.
    void avanca();
    void falhouTentativa();
    void restabelecida();
    void vigiaOcioso();
    void esperaSocket(bool escrita);

    Connection& conexao_;
    TSessaoServidor sessao_;
    QTimer proxima_;
    QTimer limite_;
    int espera_ = PrimeiraEsperaMs;
    bool tentando_ = false;
    std::unique_ptr<QSocketNotifier> socket_;
};

} // namespace talvo
