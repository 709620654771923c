#include "Transacao.h"

namespace talvo {

TransacaoEscopo::TransacaoEscopo(Connection& conexao, bool propria)
    : conexao_(conexao), propria_(propria && !conexao.inTransaction())
{
    if (propria_)
        conexao_.startTransaction();
}

TransacaoEscopo::~TransacaoEscopo()
{
    if (!propria_ || !conexao_.inTransaction())
        return;
    try {
        conexao_.rollback();
    } catch (...) {
        // A lost connection has nothing left to roll back.
    }
}

void TransacaoEscopo::commit()
{
    if (propria_ && conexao_.inTransaction())
        conexao_.commit();
}

} // namespace talvo
