#pragma once
// The one way every routine talks to the operator: messages now, questions
// with the screens that ask them. The library installs the implementation
// that shows real dialogs; tests install one that records and answers;
// without any, messages go to the standard error output.

#include <QString>

class QDialog;

namespace talvo {

class Interacao {
public:
    enum class Icone { Informacao, Aviso, Erro };

    virtual ~Interacao() = default;
    // A message with one OK button; returns when the operator has seen it.
    virtual void mensagem(const QString& titulo, const QString& texto, Icone icone) = 0;
    // Shows a modal dialog of the screens (questions, messages, logins,
    // searches, set-ups) and returns its result code; every modal dialog of
    // the system goes through here.
    virtual int exibe(QDialog& dialogo) = 0;

    // The installed implementation.
    static Interacao& atual();
    // Installs an implementation (not owned); nullptr restores the console one.
    static void instala(Interacao* interacao);
};

} // namespace talvo
