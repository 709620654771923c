#pragma once
// Every statement of the weighing session, in one place and one style: the
// text with :NAME parameters, values always bound. Statements composed from
// parts (the candidate products, the lot searches) are composed from fixed
// parts by the session's settings, never from values.

#include "Instrucoes.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace talvo::sqlpesagem {

// Lists and parameters read when the screen shows.
extern const QStringList Ordens;               // Q_OrdemProducao
extern const QStringList Parametros;           // Q_Parametros
extern const QStringList ParametrosVendas;
extern const QStringList ParametroNumeroEtiqueta;
extern const QStringList ImprimeEtiquetaQuarteio;
extern const QStringList Enderecamento;
extern const QStringList Funcionario;
extern const QStringList Especies;
extern const QStringList Tipificacoes;
extern const QStringList Qualidades;
extern const QStringList TaraFixa;
// The weighings grid, the totals and the next carcass number.
extern const QStringList Pesagens;             // Q_Principal
extern const QStringList Totais;               // Q_Total
extern const QStringList NumeroCarcaca;
// Whether a weighing is in the database (1) or not (0).
extern const QStringList PesagemGravada;
extern const QStringList MarcaOrdemEmProducao;
extern const QStringList ParametrosCodigoBarras;
// The order's destinations and the label layouts in use.
extern const QStringList VerificaDestino;      // Q_VerificaDestino
extern const QStringList EtiquetasMaterial;
// The box read and the label checks of a confirmation.
extern const QStringList LoteEntrada;          // Q_LoteEntrada
extern const QStringList CaixaQuarteada;
extern const QStringList DataAbateMercadoInterno;
extern const QStringList RecepcoesDaOrdem;
extern const QStringList ProdutoRecepcionado;
// Product, lot and species.
extern const QStringList PesoBrutoProduto;
extern const QStringList DescricaoProduto;
extern const QStringList DescricaoProdutoDaFamilia;
extern const QStringList ProdutoDaFamilia;
extern const QStringList OrdemTomaSobra;
extern const QStringList FormaDaOrdem;
extern const QStringList LoteDaFamilia;
extern const QStringList LoteDaEmpresa;
extern const QStringList LotesPermitidos;      // Q_Lote
extern const QStringList EspecieComFaixa;
// Tares and containers.
extern const QStringList TarasGancheiraProduto;
extern const QStringList RecipienteDoProduto;
extern const QStringList Recipientes;          // Q_Recipiente
extern const QStringList UltimoRecipiente;
// The destination markets' demands on a carcass.
extern const QStringList CarcacaDaCaixa;
extern const QStringList RegistroAbate;
extern const QStringList VerificaPH;
extern const QStringList DesclassificacaoLote;
extern const QStringList ProcedenciasDoDestino;
extern const QStringList AnomaliasDoDestino;
// The recording of a weighing.
extern const QStringList TravaOrdem;
extern const QStringList DadosProduto;
extern const QStringList QuarteioAutomatico;
extern const QStringList CaixaDaPeca;
extern const QStringList TaraGancheiraCaixa;
extern const QStringList PesoBrutoEmbalagem;
extern const QStringList FamiliaDaPeca;
extern const QStringList FamiliaDaOrdem;
extern const QStringList CaixaExpedida;
extern const QStringList BaixaComposto;
extern const QStringList ContaCorrenteComposto;
extern const QStringList GravaQuarteio;
extern const QStringList GravaCaixaQuarteio;
extern const QStringList LigaQuarteio;
extern const QStringList GeraQuarteio;
extern const QStringList GravaPesagem;
extern const QStringList RegistroCapote;
extern const QStringList LigaReplicacao;
extern const QStringList DesligaReplicacao;
extern const QStringList MarcaExpedidoCancelado;
extern const QStringList DesmarcaExpedidoCancelado;
extern const QStringList ConsomeCaixa;

// The candidate products of the order: the parts that apply to the
// session's settings. Parameters :ID_TABELA_PCP, :SEQUENCIAL_PRODUTO (the
// order's product) and :ID_FAMILIA. pesquisa: only code and description,
// under their titles, for the search.
struct TOpcoesProduto {
    int versaoControleEstoque = 1;
    bool rendimentoComFamilia = false;  // a yield plant and an entry of a family
    bool exigeMateriaPrimaOP = false;
    bool reclassifica = false;          // RECLAS_PRODUTOS_ENTR_DESOSSA
    bool substitui = false;             // the line's PERMITIR_SUBST_MP_ENT_PROD
    bool pesquisa = false;
};
QString BuscaProduto(const TOpcoesProduto& opcoes);
// The lots the operator may use for a species (:CODIGO_EMPRESA, :USUARIO,
// :ID_ESPECIE_GADO), of the entry's family (:ID_FAMILIA) in a yield plant.
QString BuscaLote(bool rendimento);
// The open lots of a product moved by lot nobody weighed yet (:CODIGO_PRODUTO).
extern const QStringList LotesDoProduto;

// Every statement above by name, composed ones in every composition.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqlpesagem
