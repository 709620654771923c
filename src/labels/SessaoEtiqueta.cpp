#include "SessaoEtiqueta.h"

#include "Query.h"
#include "RotinasBanco.h"
#include "SqlEtiquetas.h"

namespace talvo {

TSessaoEtiqueta TSessaoEtiqueta::Captura(const QString& alias)
{
    TSessaoEtiqueta sessao;
    sessao.alias = alias;
    sessao.conexao = connectionByAlias(alias).parametrosLibpq();
    Query q(alias);
    q.sql() = sqletiquetas::SessaoTela;
    q.open();
    for (int c = 0; c < q.fieldCount(); ++c)
        sessao.configuracoes.insert(q.field(c).name().toUpper(), q.field(c).value());
    sessao.empresa = int(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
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
    Query q(conexao.alias());
    q.sql() = sqletiquetas::AplicaSessao;
    q.bindParams(sessao.configuracoes);
    q.open();
}

} // namespace talvo
