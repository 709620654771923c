#pragma once
// Entry points of the library V88004_TV18604, as a host program calls them.
//
// Host obligations:
// - Load the library (its start-up runs while it loads) on the thread that
//   runs the host's QApplication; without one, the library makes its own.
// - Write the connection parameters as "*BDE*"-named rows of
//   TALVO.TALVO_SESSION in the session whose handle it passes, and call
//   DBSync with that open libpq handle before anything else (and again to
//   hand over new parameters). The handle stays the host's: the library never
//   closes it, and the host keeps it open while the library may use it.
// - Call Ex_F_PesagemDesossa to open the production-entry screen. With Modal
//   the library runs its own loop until the screen closes; without it, the
//   host must run a Qt event loop (QApplication::exec or its own processing
//   of Qt events) for the screen to live.
// - Call LibExit before unloading, never while a non-modal screen is in use;
//   nothing of the library is used after it. Failures of DBSync reach the
//   host as C++ exceptions (std::exception).
// The library owns and frees everything it makes (dialogs, data module,
// sound players, a non-modal screen still open), whatever the order in which
// the host calls LibExit, ends its QApplication and unloads the library; it
// also frees it all when the library is unloaded without LibExit. Nothing of
// the library becomes a child of the host's objects.

#ifdef __cplusplus
extern "C" {
#endif

// 1st and 3rd ignored; 2nd: the host's open PGconn*.
void DBSync(void* ignored1, void* handle, void* ignored3);
// 1st ignored; 2nd: Modal (0 = false).
void Ex_F_PesagemDesossa(void* ignored1, unsigned char modal);
void LibExit(void);

#ifdef __cplusplus
}
#endif
