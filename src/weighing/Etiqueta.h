#pragma once
// A box label as the reversals describe it: what is being reversed, the
// weighing to undo and the box it consumed.

#include <QDate>
#include <QString>

#include <cstdint>

namespace talvo {

struct TTipoEstorno {
    enum Tipo : std::uint8_t { ETIQUETA, ULTIMA_PESAGEM };
    Tipo Estono = ETIQUETA;
};

// The weighing screen's own label record, in a namespace of its own: the
// label thread's record (U_GeraEtiquetaProducao.h) has the same name, and one
// program holds both.
namespace pesagem {

struct TEtiqueta {
    TTipoEstorno tipoEstorno;
    QString CodigoBarras;  // the weighing's traceability code; "R..." for a slaughter label
    std::int32_t flagProdutoComposto = 0;
    double idLoteEntrada = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString tipoMovimento;
    double peso = 0;
    double idParametroLote = 0;
    double quantidade = 0;
    double idLinhaProducao = 0;
    double codigoAlmoxarifado = 0;
    double sequencialProduto = 0;
    std::int32_t flagDesossa = 0;
    double idQuarteio = 0;
    double idPesagemDesossa = 0;
    QString codigoProduto;
    QString descricaoProduto;
    QString numeroLote;
    QDate dataProducao;
    double pesoBruto = 0;
    double taraTotal = 0;
    bool ConfimadoEstorno = false;
};

// Empties the label: every text and number, every flag, but what is being
// reversed and the production date.
inline void LimparEtiqueta(TEtiqueta& etiqueta)
{
    TEtiqueta vazia;
    vazia.tipoEstorno = etiqueta.tipoEstorno;
    vazia.dataProducao = etiqueta.dataProducao;
    etiqueta = vazia;
}

} // namespace pesagem

} // namespace talvo
