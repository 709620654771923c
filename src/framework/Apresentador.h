#pragma once
// Exceptions out of the screens' handlers. Qt lets no exception pass through
// its event loop, so every handler of a screen runs through ExecutaProtegido:
// an exception it raises is handed to the installed presenter and goes no
// further, and the screen stays open.

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>

namespace talvo {

using Apresentador = std::function<void(const std::exception&)>;

// Installs the presenter; an empty one restores the plain message with the
// exception's text (through the installed interaction).
void InstalaApresentador(Apresentador apresentador);

// Runs a handler; an exception it raises is presented. When the presenter
// itself fails, the handler's exception is shown as a plain message.
void ExecutaProtegido(const std::function<void()>& tratador);

// Calls a handler with a signal's arguments, or with none when it takes none.
template <typename Tratador, typename... Argumentos>
void ChamaTratador(const Tratador& tratador, const Argumentos&... argumentos)
{
    if constexpr (std::is_invocable_v<const Tratador&, const Argumentos&...>)
        tratador(argumentos...);
    else
        tratador();
}

// Connects a signal to a handler that runs through ExecutaProtegido; the
// handler takes all of the signal's arguments or none.
template <typename Emissor, typename Sinal, typename Tratador>
QMetaObject::Connection ConectaProtegido(const Emissor* emissor, Sinal sinal, const QObject* contexto, Tratador tratador)
{
    return QObject::connect(emissor, sinal, contexto, [tratador = std::move(tratador)](const auto&... argumentos) {
        ExecutaProtegido([&] { ChamaTratador(tratador, argumentos...); });
    });
}

} // namespace talvo
