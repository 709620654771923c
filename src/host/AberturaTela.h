#pragma once
// How the standalone host opens the library's production-entry screen and
// waits for it to close.

#include <functional>

namespace talvo::host {

// Opens the screen without waiting (abre calls Ex_F_PesagemDesossa with
// Modal false) and runs the application's events until the windows the call
// showed are gone (the screen deletes itself when it closes). 1 when the
// call showed no window, else 0.
int AbreNaoModal(const std::function<void()>& abre);

} // namespace talvo::host
