#pragma once
// What the production-entry screen offers the screens opened over it (the
// weighing screen, the reversal dialogs, the return screen, the report):
// read from the one open list, never copied.

#include <QDate>
#include <QString>
#include <QVariant>

namespace talvo {

class TF_ControleParadaProducao;

class ContextoEntradaProducao {
public:
    virtual ~ContextoEntradaProducao() = default;

    // A column of the order list's current row (ID_ORDEM_PRODUCAO,
    // ID_TABELA_PCP, CODIGO_EMPRESA, ...); null when there is no row.
    virtual QVariant ordem(const QString& campo) const = 0;
    // A column of the chosen line's row.
    virtual QVariant linha(const QString& campo) const = 0;
    // A column of the company's production parameters.
    virtual QVariant parametros(const QString& campo) const = 0;
    // A column of this terminal's scale parameter row.
    virtual QVariant parametroBalanca(const QString& campo) const = 0;
    virtual qint64 idProcesso() const = 0;
    virtual QDate dataProducao() const = 0;
    virtual QString nomeTerminal() const = 0;
    virtual QString aliasTerminal() const = 0;
    virtual qint64 localProducao() const = 0;
    virtual bool usandoLocalProducao() const = 0;
    virtual int numeroDecimais() const = 0;
    // Makes the order the list's current row; false when the list does not hold it.
    virtual bool localizaOrdem(const QVariant& idOrdemProducao) = 0;
    // The production-stoppage panel; null when the screen has none.
    virtual TF_ControleParadaProducao* paradaProducao() const = 0;
};

} // namespace talvo
