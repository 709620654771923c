#pragma once
// The host's demonstration: a typical weighing of the demo plant played
// through the library's real screens — line and order chosen on the
// production-entry list, "I&niciar", the product typed, F1, the scale's
// weight taken, F5 — and then what happened printed: the order, the weighing
// rows recorded and the label the weighing printed, line by line.

#include <libpq-fe.h>

#include <functional>

namespace talvo::host {

// Opens the production-entry screen with abreTela (non-modal), plays the
// weighing on conn's plant and prints the outcome; 0 when a weighing was
// recorded and its label printed.
int DemonstraPesagem(PGconn* conn, const std::function<void()>& abreTela);

} // namespace talvo::host
