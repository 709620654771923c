#pragma once
// Helper routines every screen uses: the recurring questions put to the
// database (each on a short-lived query of its own over the shared
// connection).

#include "Query.h"
#include "Textos.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

namespace talvo {

// Database account of the session (the login, also under an enabled role).
QString UsuarioBanco();
// Company the session works for.
int EmpresaAtual();
// The database server's clock now (also inside a transaction), to the second.
QDateTime DataServidor();
// Next value of a sequence; "Sequence NAME não existe!" when it cannot be drawn.
// The alias names the connection (a worker thread's own, never the screens').
double ProximoSequencial(const QString& sequencia,
                         const QString& alias = QString::fromLatin1(Connection::SharedAlias));
// First column of the first row of "SELECT coluna FROM tabela WHERE colunaChave = :1"
// (plus "AND (condicao)" when a condition is given); null when no row matches.
// Table, columns and condition are the caller's SQL; the key value is bound.
QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QString& condicao, const QVariant& chave,
                    const QString& alias = QString::fromLatin1(Connection::SharedAlias));
// A column of the system configuration row; null when there is no row.
QVariant LeConfig(const QString& coluna);
// Company name in upper case; "<Todas>" for codes 0 and below.
QString NomeEmpresa(double codigoEmpresa);
// Logo of the current company; a null image when there is none or it cannot be read.
QImage LogotipoEmpresa();
// Scratch lists of values (TALVO.CLAUSULA_IN) under a key.
void LimpaClausulaIn(int chave);
// Numbers go to NUMERO, dates to DATA, text to CARACTER; any other type
// (null, boolean, 64-bit integer, ...) is refused with "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const QVariant& valor);
// Records on the server that a label layout was used today, over the given alias.
void MarcaUsoLayout(const QString& alias, double idLayoutExp);
// Reads and deletes the host's "*BDE*" session rows: NAME=C_VALUE lines in N_VALUE order.
QString LeParametrosSessao();

// The terminal's name: the remote-desktop client's name (ClientName) when it
// is usable, else the computer name (15 characters at most); letters a to z upper-cased.
QString NomeTerminal();
// SubstituiTexto on every line of the query's SQL text.
void SubstituiEmLista(Query& query, const QString& antigo, const QString& novo);
// Whether the query's current record holds changes not yet saved.
bool RegistroAlterado(const Query* query);

// Text form in which the server reads a value back into a column's type:
// numbers with a decimal point, dates as ISO date-times, text as it is.
QString TextoParaServidor(const QVariant& valor);

} // namespace talvo
