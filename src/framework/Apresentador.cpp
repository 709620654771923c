#include "Apresentador.h"

#include "Interacao.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace talvo {

namespace {

Apresentador& instalado()
{
    static Apresentador apresentador;
    return apresentador;
}

void mensagemSimples(const std::exception& e)
{
    Interacao::atual().mensagem(QCoreApplication::translate("Apresentador", "Erro"), QString::fromUtf8(e.what()),
                                Interacao::Icone::Erro);
}

void apresenta(const std::exception& e)
{
    if (!instalado()) {
        mensagemSimples(e);
        return;
    }
    // A presenter that cannot present (the database it asks for the
    // operator text is gone) still lets the operator read the original text.
    try {
        instalado()(e);
    } catch (...) {
        mensagemSimples(e);
    }
}

} // namespace

void InstalaApresentador(Apresentador apresentador)
{
    instalado() = std::move(apresentador);
}

void ExecutaProtegido(const std::function<void()>& tratador)
{
    try {
        tratador();
    } catch (const std::exception& e) {
        apresenta(e);
    } catch (...) {
        apresenta(std::runtime_error(QCoreApplication::translate("Apresentador", "Erro inesperado.").toStdString()));
    }
}

} // namespace talvo
