#pragma once
// The session a label is printed under. A label job takes it from the
// screens' connection when it is queued (the screens may change their formats
// or company meanwhile) and prints on a connection of its own: the same
// server and user, then the same role, session formats and company.

#include "Connection.h"
#include "FormatSettings.h"
#include "SessaoServidor.h"

#include <QStringList>

namespace talvo {

struct TSessaoEtiqueta {
    // The connection the label's statements run on.
    QString alias = QString::fromLatin1(Connection::SharedAlias);
    // The libpq parameters of the screens' connection.
    QStringList conexao;
    // Role, session formats and company as the server had them.
    TSessaoServidor servidor;
    int empresa = 0;
    QString terminal;
    FormatSettings formatos;

    // The session of the connection of that alias now, with this terminal's
    // name and the process-wide formats; on the thread that owns the connection.
    static TSessaoEtiqueta Captura(const QString& alias = QString::fromLatin1(Connection::SharedAlias));
};

// Opens conexao (closed, its own handle) to the session's server as its user
// and puts the session on it (AplicaSessao); raises the database's error
// when it cannot.
void ConectaSessao(Connection& conexao, const TSessaoEtiqueta& sessao);
// Puts the session's role, formats and company on an open connection.
void AplicaSessao(Connection& conexao, const TSessaoEtiqueta& sessao);

} // namespace talvo
