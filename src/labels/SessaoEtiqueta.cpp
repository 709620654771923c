/*
 * Captures the session of the screens' connection and replays it on a label connection. Captura
 * records the libpq parameters, the server-side role, formats and company, the terminal name and
 * the process formats. ConectaSessao opens the connection and then hands it to AplicaSessao.
 */
#include "SessaoEtiqueta.h"

#include "RotinasBanco.h"

namespace talvo {

TSessaoEtiqueta TSessaoEtiqueta::Captura(const QString& alias)
{
    TSessaoEtiqueta sessao;
    sessao.alias = alias;
    sessao.conexao = connectionByAlias(alias).parametrosLibpq();
    sessao.servidor = TSessaoServidor::Captura(alias);
    // Copied from the server snapshot, so it is the same company that AplicaSessao will put back.
    sessao.empresa = sessao.servidor.empresa();
    sessao.terminal = NomeTerminal();
    sessao.formatos = FormatSettings::current();
    return sessao;
}

void ConectaSessao(Connection& conexao, const TSessaoEtiqueta& sessao)
{
    conexao.setParams(sessao.conexao);
    conexao.open();
    AplicaSessao(conexao, sessao);
}

void AplicaSessao(Connection& conexao, const TSessaoEtiqueta& sessao)
{
    sessao.servidor.Aplica(conexao);
}

} // namespace talvo
