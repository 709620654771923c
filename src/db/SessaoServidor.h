#pragma once
// What a connection's server session was set up with after login: the role,
// the session formats and the company. Taken from a connection that works, it
// is put again on another connection (a worker's own) or on the same one once
// it was opened anew after the server lost it.

#include <QString>
#include <QVariantHash>

namespace talvo {

class Connection;

struct TSessaoServidor {
    // Role, formats and company, by the names the statements bind.
    QVariantHash configuracoes;

    int empresa() const;
    // The session of the connection of that alias now.
    static TSessaoServidor Captura(const QString& alias);
    // Puts it on an open connection.
    void Aplica(Connection& conexao) const;
};

} // namespace talvo
