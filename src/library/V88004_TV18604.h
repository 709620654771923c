#pragma once
// Entry points of the library V88004_TV18604, as a host program calls them.
//
// Host obligations: load the library (its start-up runs while it loads);
// write the connection parameters as "*BDE*"-named rows of
// TALVO.TALVO_SESSION in the session whose handle it passes; call DBSync with
// that open libpq handle before anything else (and again to hand over new
// parameters); call Ex_F_PesagemDesossa to open the production-entry screen;
// call LibExit before unloading, never while a non-modal screen is in use.
// A host that opens the screen non-modally must run a Qt event loop on its
// thread (QApplication::exec or its own processing of Qt events) for the
// screen to live; with Modal the library runs its own loop until the screen
// closes. Failures of DBSync reach the host as C++ exceptions (std::exception).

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
