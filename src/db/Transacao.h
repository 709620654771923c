#pragma once
// A transaction for the length of a scope: begun when made, committed by
// commit(), rolled back when the scope ends without it (an exception, an
// early return). A scope inside a transaction that someone else began
// (a hook or pallet walk recording several boxes) neither begins, commits nor
// rolls back: the owner decides for all of it.

#include "Connection.h"

namespace talvo {

class TransacaoEscopo {
public:
    // propria false: the caller's transaction, if any, is left to the caller.
    explicit TransacaoEscopo(Connection& conexao, bool propria = true);
    ~TransacaoEscopo();
    TransacaoEscopo(const TransacaoEscopo&) = delete;
    TransacaoEscopo& operator=(const TransacaoEscopo&) = delete;

    void commit();
    // Whether this scope began the transaction.
    bool propria() const { return propria_; }

private:
    Connection& conexao_;
    bool propria_;
};

} // namespace talvo
