#pragma once
// The host's demonstration: typical weighings of the demo plant played
// through the library's real screens, and then what happened printed: the
// order, the weighing rows recorded and the label the weighing printed, line
// by line. Scenarios: "balanca" — line and order chosen on the
// production-entry list, "I&niciar", the product typed, F1, the scale's
// weight taken, F5; "leitor" — a trimmings box of line 2 read in "Leitor" by
// the keyboard reader (its code typed into the label entry, Enter) and
// recorded with its label's weight.

#include <libpq-fe.h>

#include <QString>

#include <functional>

namespace talvo::host {

// Opens the production-entry screen with abreTela (non-modal), plays the
// scenario (empty: both, one after the other) on conn's plant and prints the
// outcome; 0 when every weighing was recorded and its label printed.
int DemonstraPesagem(PGconn* conn, const std::function<void()>& abreTela, const QString& cenario);

} // namespace talvo::host
