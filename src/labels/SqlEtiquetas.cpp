/*
 * Holds the labels module's statement texts as line lists, each built once during static
 * initialization through LinhasSql. The label code copies a list into Query::sql() and binds
 * parameters by name. Instrucoes gathers every statement, in a fixed order, under its own variable
 * name with its lines joined into one text. The statements that take :CHAVE read their id list
 * from TALVO.CLAUSULA_IN, so the caller fills that scratch table under the key before running
 * them.
 */
#include "SqlEtiquetas.h"

namespace talvo::sqletiquetas {

// Rows come out in register order and then field order, so the caller can build each register's
// fields in sequence without sorting.
const QStringList CamposLayout = LinhasSql(R"(
SELECT R.ORDEM AS ORDEM_REGISTRO, C.ID_LAYOUT_EXP_CAMPO, C.ID_LAYOUT_EXP_REGISTRO,
       C.ORDEM, C.TIPO, C.FORMATO, C.TAMANHO,
       C.CONTEUDO, C.NOME, R.FIXO
  FROM TALVO_VEN.LAYOUT_EXP_CAMPO C
  JOIN TALVO_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = C.ID_LAYOUT_EXP_REGISTRO
 WHERE R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
 ORDER BY R.ORDEM, C.ORDEM
)");

// Same join and order as CamposLayout, with ELIMINA_ESPACO_VAZIO added as the last column.
const QStringList CamposLayoutThread = LinhasSql(R"(
SELECT /*PRG #8214*/ R.ORDEM AS ORDEM_REGISTRO, C.ID_LAYOUT_EXP_CAMPO, C.ID_LAYOUT_EXP_REGISTRO,
       C.ORDEM, C.TIPO, C.FORMATO, C.TAMANHO,
       C.CONTEUDO, C.NOME, R.FIXO, C.ELIMINA_ESPACO_VAZIO
  FROM TALVO_VEN.LAYOUT_EXP_CAMPO C
  JOIN TALVO_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = C.ID_LAYOUT_EXP_REGISTRO
 WHERE R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
 ORDER BY R.ORDEM, C.ORDEM
)");

// Returns every package, not only the needed ones; SELECIONADO is 1 when at least one layout
// listed under :CHAVE uses the package, so the list arrives pre-checked.
const QStringList PacotesGrf = LinhasSql(R"(
SELECT CASE WHEN EXISTS (SELECT 1
                           FROM TALVO_VEN.LAYOUT_EXP_GRF G
                          WHERE G.ID_PACOTE_GRF = P.ID_PACOTE_GRF
                            AND G.ID_LAYOUT_EXP IN (SELECT C.NUMERO
                                                      FROM TALVO.CLAUSULA_IN C
                                                     WHERE C.CHAVE = :CHAVE))
            THEN 1 ELSE 0 END AS SELECIONADO,
       P.ID_PACOTE_GRF, P.DESCRICAO
  FROM TALVO_PCP.PACOTE_GRF P
 ORDER BY P.ID_PACOTE_GRF
)");

const QStringList LayoutsGrf = LinhasSql(R"(
SELECT L.ID_LAYOUT_EXP, L.DESCRICAO
  FROM TALVO_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM TALVO.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)
 ORDER BY L.ID_LAYOUT_EXP
)");

// SELECIONADO is 1 on every row and STATUS starts blank, giving each file a checked box and an
// empty status column for the caller to fill.
const QStringList ArquivosGrf = LinhasSql(R"(
SELECT 1 AS SELECIONADO, A.ID_ARQUIVOS_GRF, A.NOME_ARQUIVO,
       P.DESCRICAO AS DESCRICAO_PACOTE, RPAD(' ', 254) AS STATUS
  FROM TALVO_PCP.ARQUIVOS_GRF A
  JOIN TALVO_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = A.ID_PACOTE_GRF
 WHERE A.ID_PACOTE_GRF IN (SELECT C.NUMERO FROM TALVO.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)
 ORDER BY A.ID_PACOTE_GRF, A.ID_ARQUIVOS_GRF
)");

const QStringList ConteudoArquivoGrf = LinhasSql(R"(
SELECT A.ARQUIVO FROM TALVO_PCP.ARQUIVOS_GRF A WHERE A.ID_ARQUIVOS_GRF = :ID_ARQUIVOS_GRF
)");

// The row id comes from the sequence, and localtimestamp(0) records the print time truncated to
// whole seconds.
const QStringList LogArquivoGrf = LinhasSql(R"(
INSERT INTO TALVO_PCP.ARQUIVOS_GRF_IMPRESSAO
  (ID_ARQUIVOS_GRF_IMPRESSAO, ID_ARQUIVOS_GRF, DESCRICAO_PACOTE, NOME_ARQUIVO,
   DATA_IMPRESSAO, USUARIO_IMPRESSAO, ESTACAO_TRABALHO, PORTA_IMPRESSAO)
VALUES (nextval('TALVO_PCP.SQ_ARQUIVOS_GRF_IMPRESSAO'), :ID_ARQUIVOS_GRF, :DESCRICAO_PACOTE,
        :NOME_ARQUIVO, localtimestamp(0), :USUARIO_IMPRESSAO, :ESTACAO_TRABALHO, :PORTA_IMPRESSAO)
)");

const QStringList CabecalhoLayout = LinhasSql(R"(
SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA,
       L.SQL, L.ATIVO, NVL(L.NOVO_LAYOUT, 0) AS NOVO_LAYOUT
  FROM TALVO_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT
)");

// Returns no row for a layout whose NOVO_LAYOUT is not 1, so only template layouts answer.
const QStringList LayoutModelo = LinhasSql(R"(
SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300DPI, L.LAYOUT_ETIQUETA_600DPI
  FROM TALVO_VEN.LAYOUT_EXP L
 WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP
   AND L.NOVO_LAYOUT = 1
)");

const QStringList ResolucaoImpressora = LinhasSql(R"(
SELECT P.RESOLUCAO_IMPRESSORA_ZEBRA
  FROM TALVO_PCP.PARAMETRO_BALANCA P
 WHERE P.CODIGO_EMPRESA = :codigo_empresa
   AND P.ESTACAO = :estacao
)");

// Reaches the company's numbering parameters through the production line's company; a line whose
// company has no parameter row yields no row.
const QStringList NumeracaoCaixa = LinhasSql(R"(
SELECT /*PRG #8214*/ P.FORMATO_NUMERO_CAIXA, P.IMPRIME_EMPRESA
  FROM TALVO_PCP.PARAMETRO_NUMERO_ETIQUETA P
  JOIN TALVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  JOIN TALVO_PCP.LINHA_PRODUCAO L ON L.CODIGO_EMPRESA = E.CODIGO_EMPRESA
 WHERE L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
)");

// The subquery locks the box row with FOR UPDATE and keeps its old segunda_via, so RETURNING gives
// the mark as it was before it is set to 1. A missing box returns no row at all.
const QStringList MarcaSegundaVia = LinhasSql(R"(
update /*PRG #8214*/ talvo_pcp.lote_entrada le
   set segunda_via = 1
  from (select a.id_lote_entrada, a.segunda_via
          from talvo_pcp.lote_entrada a
         where a.id_lote_entrada = :id_lote_entrada
           for update) anterior
 where le.id_lote_entrada = anterior.id_lote_entrada
returning anterior.segunda_via as segunda_via_anterior
)");

// Writes back the value MarcaSegundaVia returned, undoing the mark for a copy that was not
// printed.
const QStringList RestauraSegundaVia = LinhasSql(R"(
update /*PRG #8214*/ talvo_pcp.lote_entrada
   set segunda_via = :segunda_via
 where id_lote_entrada = :id_lote_entrada
)");

const QStringList LogSegundaVia = LinhasSql(R"(
INSERT INTO TALVO_PCP.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO)
VALUES (:ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO)
)");

// With missing_ok true, current_setting gives NULL for a talvo.* setting that was never set,
// instead of raising an error.
const QStringList SessaoTela = LinhasSql(R"(
SELECT current_user AS PAPEL,
       current_setting('DateStyle') AS DATESTYLE,
       current_setting('talvo.nls_language', true) AS NLS_LANGUAGE,
       current_setting('talvo.nls_date_format', true) AS NLS_DATE_FORMAT,
       current_setting('talvo.nls_numeric_characters', true) AS NLS_NUMERIC_CHARACTERS,
       talvo.pkg_talvo_get_empresa() AS EMPRESA
)");

// The false argument makes each setting last for the session rather than the transaction, and it
// still holds for the label statements after a commit. coalesce turns the NULLs SessaoTela read
// into empty strings. Setting role here switches the connection to the screens' role.
const QStringList AplicaSessao = LinhasSql(R"(
SELECT set_config('role', :PAPEL, false),
       set_config('DateStyle', :DATESTYLE, false),
       set_config('talvo.nls_language', coalesce(:NLS_LANGUAGE, ''), false),
       set_config('talvo.nls_date_format', coalesce(:NLS_DATE_FORMAT, ''), false),
       set_config('talvo.nls_numeric_characters', coalesce(:NLS_NUMERIC_CHARACTERS, ''), false),
       talvo.pkg_talvo_set_empresa(:EMPRESA)
)");

// The LEFT JOIN keeps a box whose product row is missing, leaving CODIGO_PRODUTO null. PESO_BRUTO
// counts a null TARA_TOTAL as 0, so for example PESO 12.5 and no tare gives 12.5.
const QStringList CaixaEtiqueta = LinhasSql(R"(
SELECT LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.PESO, LE.PESO + NVL(LE.TARA_TOTAL, 0) AS PESO_BRUTO,
       LE.TARA_CAIXA, LE.TARA_EMBALAGEM, LE.QUANTIDADE, LE.DATA_PRODUCAO, LE.DATA_VALIDADE,
       LE.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, LE.NUMERO_LOTE, LE.ID_TABELA_PCP, LE.ID_PALLET, LE.ID_GANCHEIRA
  FROM TALVO_PCP.LOTE_ENTRADA LE
  LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
)");

// As with boxes, the LEFT JOIN keeps a weighing without a matching product.
const QStringList PesagemEtiqueta = LinhasSql(R"(
SELECT PD.ID_PESAGEM_DESOSSA, PD.ID_ORDEM_PRODUCAO, PD.PESO, PD.DATA_MOVIMENTO,
       PD.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, PD.BANDA, PD.ID_LOTE_ENTRADA
  FROM TALVO_PEC.PESAGEM_DESOSSA PD
  LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
 WHERE PD.ID_PESAGEM_DESOSSA = :ID_PESAGEM_DESOSSA
)");

// Returns a fresh vector on each call, holding the statements in the order of the INCLUI lines.
std::vector<TInstrucao> Instrucoes()
{
    std::vector<TInstrucao> todas;
// #nome turns the variable's own identifier into the entry's name, so the name always matches the
// variable.
#define INCLUI(nome) todas.push_back({QStringLiteral(#nome), nome.join(QLatin1Char('\n'))})
    INCLUI(CamposLayout);
    INCLUI(CamposLayoutThread);
    INCLUI(PacotesGrf);
    INCLUI(LayoutsGrf);
    INCLUI(ArquivosGrf);
    INCLUI(ConteudoArquivoGrf);
    INCLUI(LogArquivoGrf);
    INCLUI(CabecalhoLayout);
    INCLUI(LayoutModelo);
    INCLUI(ResolucaoImpressora);
    INCLUI(NumeracaoCaixa);
    INCLUI(MarcaSegundaVia);
    INCLUI(RestauraSegundaVia);
    INCLUI(LogSegundaVia);
    INCLUI(SessaoTela);
    INCLUI(AplicaSessao);
    INCLUI(CaixaEtiqueta);
    INCLUI(PesagemEtiqueta);
#undef INCLUI
    return todas;
}

} // namespace talvo::sqletiquetas
