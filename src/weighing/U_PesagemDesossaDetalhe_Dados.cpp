// The weighing screen's data: the order list, the parameters, the look-ups,
// the weighings grid and the totals.

#include "U_PesagemDesossaDetalhe.h"

#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "RotinasBanco.h"
#include "U_ControleParadaProducao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace talvo {

namespace {

// Fills a look-up combo from an open query: the text of one field, the key of another.
void carregaCombo(QComboBox* combo, Query& q, const QString& texto, const QString& chave)
{
    // Clearing first means a query that is not active leaves the combo empty with no current
    // index, instead of keeping the items of a previous load.
    combo->clear();
    if (!q.active())
        return;
    // Each row adds one item: the display text comes from the `texto` field and the item data is
    // the `chave` field converted to a string. Callers that read `currentData()` therefore get a
    // QString key, not the field's native type.
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.fieldByName(texto).asString(), q.fieldByName(chave).value().toString());
    // Rewinds after the loop so the query's current record is the first row. That row matches
    // combo index 0, so `valorAtual` reads on the query agree with the initial selection.
    q.first();
    // Selects the first item when there is one, or -1 when the query returned no rows.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}


} // namespace

void TF_PesagemDesossaDetalhe::montaGrade()
{
    // Describes one grid column: the column's object name, the dataset field it shows, its header
    // text and a display mask. An empty mask means no mask is applied.
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
        const char* formato;
    };
    // The ninth column is the label read for the piece.
    const Coluna colunas[] = {
        {"colNumero", "NUMERO", "Número", "0000"},
        {"colCodigoProduto", "CODIGO_PRODUTO", "Produto", ""},
        {"colDescricaoProduto", "DESCRICAO_PRODUTO", "Descrição", ""},
        {"colPeso", "PESO", "Peso", "##,###,##0.000"},
        {"colFormaEntrada", "DESC_FORMA_ENTRADA", "Forma Entrada", ""},
        {"colEspecie", "DESCRICAO_ESPECIE", "Espécie", ""},
        {"colLote", "NUMERO_LOTE", "Lote", ""},
        {"colTipificacao", "DESCRICAO_TIPIFICACAO", "Tipificação", ""},
        {"colEtiqueta", "ETIQUETA_RASTREABILIDADE", "Etiqueta Rastreabilidade", ""},
        {"colQualidade", "DESCRICAO_QUALIDADE", "Qualidade", ""},
        {"colDataMovimento", "DATA_MOVIMENTO", "Data", "dd/mm/yyyy hh:nn:ss"},
        {"colUsuario", "USUARIO", "Usuário", ""},
    };
    // The band is added before any column, and columns are added in array order, so the order of
    // `colunas` is the order shown on screen.
    cxGrid1->adicionaBanda();
    for (const Coluna& c : colunas) {
        // Headers go through `fromUtf8` because several titles hold accented characters. Names and
        // fields are plain ASCII and use `QLatin1String`.
        TColunaGrade* col = cxGrid1->adicionaColuna(QLatin1String(c.nome), QLatin1String(c.campo),
                                                    QString::fromUtf8(c.titulo));
        // Tests only the first character: an empty format literal skips `setFormato`. For example,
        // "PESO" gets "##,###,##0.000" and "CODIGO_PRODUTO" gets nothing.
        if (*c.formato)
            col->setFormato(QLatin1String(c.formato));
    }
    // Only the weight column is right-aligned. It is looked up by the name given in the table
    // above, so renaming it there also requires changing this line.
    cxGrid1->coluna(QStringLiteral("colPeso"))->setAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
    // Set after every column exists, so the fitting applies to the full column set.
    cxGrid1->setColunasAjustadas(true);
}

// Reads from whatever record `Q_OrdemProducao` is positioned on. That is the first row after
// `abreOrdens`, or the row located in `cmbOrdemProducaoClick`.
QVariant TF_PesagemDesossaDetalhe::ordemAtual(const QString& campo) const
{
    return Q_OrdemProducao.valorAtual(campo);
}

// Reads the current record of the employee query opened in `abreParametros`. Before that query is
// open, the result depends on `valorAtual` for a closed dataset.
QVariant TF_PesagemDesossaDetalhe::campoFuncionario(const QString& campo) const
{
    return Q_Funcionario.valorAtual(campo);
}

bool TF_PesagemDesossaDetalhe::permite(const QString& campo) const
{
    // A permission holds only when the flag converts to exactly 1. The employee query wraps each
    // flag in NVL(...,0), so a null flag reads as not allowed, and so does any value other than 1.
    return campoFuncionario(campo).toInt() == 1;
}

void TF_PesagemDesossaDetalhe::abreOrdens()
{
    // The process filter applies only when the line has production stages. Otherwise 0 is bound,
    // and the SQL's CASE then compares the order's process with itself, which keeps every order.
    const bool etapas = contexto_.linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).toInt() == 1;
    // The query is closed before its SQL and parameters are replaced, because they are reassigned
    // on every call.
    Q_OrdemProducao.close();
    // The inner select labels each order: "OP: <table id> - <table description>", or "OP: <table
    // id> -  Produto: <code> - <description>" when a product is joined, cut to 200 characters. A
    // table reported as 'Iniciada' whose history situation is not 'A' or 'E' is relabelled
    // 'Programada'. The outer WHERE keeps only 'Iniciada', so such tables drop out of the list.
    // When CONTROLA_PRODUCAO_TERMINAL is 1, only orders linked to a scale parameter whose station
    // equals this terminal remain.
    Q_OrdemProducao.sql() = QStringList{
        QStringLiteral("SELECT /*PRG# 4815*/ X.*"),
        QStringLiteral("  FROM (SELECT O.ID_ORDEM_PRODUCAO, O.ID_TABELA_PCP, O.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,"),
        QStringLiteral("               P.DESCRICAO AS DESCRICAO_PRODUTO, P.FORMA_MOVIMENTACAO, T.DESCRICAO AS DESCRICAO_TABELA,"),
        QStringLiteral("               SUBSTR('OP: ' || O.ID_TABELA_PCP::text || ' - ' ||"),
        QStringLiteral("                      CASE WHEN P.SEQUENCIAL_PRODUTO IS NULL THEN T.DESCRICAO"),
        QStringLiteral("                           ELSE ' Produto: ' || P.CODIGO_PRODUTO || ' - ' || NVL(P.DESCRICAO, T.DESCRICAO) END,"),
        QStringLiteral("                      1, 200) AS DESCRICAO_OP,"),
        QStringLiteral("               CASE WHEN S.D_SITUACAO_TABELA_PCP = 'Iniciada' AND S.SITUACAO_HISTORICO NOT IN ('A', 'E')"),
        QStringLiteral("                    THEN 'Programada' ELSE S.D_SITUACAO_TABELA_PCP END AS SITUACAO_TABELA_PCP"),
        QStringLiteral("          FROM TALVO_PCP.ORDEM_PRODUCAO O"),
        QStringLiteral("          JOIN TALVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP"),
        QStringLiteral("          LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO"),
        QStringLiteral("          JOIN TALVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO"),
        QStringLiteral("          JOIN TALVO_PCP.PARAMETROS PA ON PA.CODIGO_EMPRESA = L.CODIGO_EMPRESA"),
        QStringLiteral("          CROSS JOIN LATERAL"),
        QStringLiteral("               (SELECT SUBSTR(TALVO_PCP.PKG_HISTORICO_HORAS_TABELA_PCP_SITUACAO_TABELA_PCP(T.ID_TABELA_PCP), 1, 30)"),
        QStringLiteral("                         AS D_SITUACAO_TABELA_PCP,"),
        QStringLiteral("                       SUBSTR(TALVO_PCP.PKG_HISTORICO_HORAS_TABELA_PCP_SITUACAO_HISTORICO(T.ID_TABELA_PCP), 1, 1)"),
        QStringLiteral("                         AS SITUACAO_HISTORICO) S"),
        QStringLiteral("         WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
        QStringLiteral("           AND T.DATA_PROGRAMACAO = :DATA_DESOSSA"),
        QStringLiteral("           AND NVL(O.ID_PROCESSO, 0) = CASE WHEN :ID_PROCESSO = 0 THEN NVL(O.ID_PROCESSO, 0) ELSE :ID_PROCESSO END"),
        QStringLiteral("           AND (L.TIPO_PROCESSO <> 'T' OR T.OPERACAO = 'R')"),
        QStringLiteral("           AND (:CONTROLA_PRODUCAO_TERMINAL <> 1"),
        QStringLiteral("                OR EXISTS (SELECT 1"),
        QStringLiteral("                             FROM TALVO_PCP.ORDEM_PRODUCAO_TERMINAL OPT"),
        QStringLiteral("                             JOIN TALVO_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = OPT.ID_PARAMETRO_BALANCA"),
        QStringLiteral("                            WHERE OPT.ID_ORDEM_PRODUCAO = O.ID_ORDEM_PRODUCAO"),
        QStringLiteral("                              AND PB.ESTACAO = :TERMINAL))) X"),
        QStringLiteral(" WHERE X.SITUACAO_TABELA_PCP = 'Iniciada'"),
        QStringLiteral(" ORDER BY X.ID_ORDEM_PRODUCAO")};
    Q_OrdemProducao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    // The production date is bound as midnight of that day, because T.DATA_PROGRAMACAO is compared
    // with `=` rather than by a date range.
    Q_OrdemProducao.paramByName(QStringLiteral("DATA_DESOSSA")).setValue(QDateTime(contexto_.dataProducao(), QTime(0, 0)));
    Q_OrdemProducao.paramByName(QStringLiteral("ID_PROCESSO")).setValue(etapas ? contexto_.idProcesso() : 0);
    // The flag is converted to int so the SQL test `<> 1` compares numbers. Any value other than
    // 1, null included once converted to 0, turns the terminal filter off.
    Q_OrdemProducao.paramByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"))
        .setValue(contexto_.parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).toInt());
    Q_OrdemProducao.paramByName(QStringLiteral("TERMINAL")).setValue(contexto_.nomeTerminal());
    Q_OrdemProducao.open();
    // Fills the order combo from the just-opened query, with ID_ORDEM_PRODUCAO as the item key.
    // Because `carregaCombo` rewinds, combo index 0 and the query's current record are the same
    // order.
    carregaCombo(cmbOrdemProducao, Q_OrdemProducao, QStringLiteral("DESCRICAO_OP"), QStringLiteral("ID_ORDEM_PRODUCAO"));
}

void TF_PesagemDesossaDetalhe::leConfiguracao()
{
    // Normalises the stock-control version to 1 or 2: any stored value other than 2, including a
    // missing or zero one, becomes 1. `cmbOrdemProducaoClick` only distinguishes 2 from everything
    // else.
    versaoControleEstoque = LeConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toInt();
    if (versaoControleEstoque != 2)
        versaoControleEstoque = 1;
    utiliza_rendimento = LeConfig(QStringLiteral("UTILIZA_RENDIMENTO")).toInt();
    // `ParametroProducao` returns a double. The cast truncates it toward zero, so a stored 1.0
    // becomes 1 and a failed read becomes 0.
    exigeMateriaPrimaOP = static_cast<int>(ParametroProducao(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")));
    utiliza_controle_producao = static_cast<int>(ParametroProducao(QStringLiteral("UTILIZA_CONTROLE_PRODUCAO")));
}

// Looks up one column of TALVO_PCP.PARAMETROS by the line's company code. Any std::exception from
// the look-up is swallowed and returned as 0, so callers cannot tell an error from a stored zero.
double TF_PesagemDesossaDetalhe::ParametroProducao(const QString& coluna)
{
    try {
        return BuscaValor(QStringLiteral("TALVO_PCP.PARAMETROS"), coluna, QStringLiteral("CODIGO_EMPRESA"), QString(),
                          contexto_.linha(QStringLiteral("CODIGO_EMPRESA")))
            .toDouble();
    } catch (const std::exception&) {
        return 0;
    }
}

void TF_PesagemDesossaDetalhe::abreParametros()
{
    // Read once and bound into the three company-scoped parameter queries below.
    const QVariant empresa = contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
    Q_Parametros.close();
    // NVL supplies defaults: both weight limits become 0 and the maximum pieces per hook becomes 1
    // when unset. HORA_ATUAL is the server's current time as HH24:MI. The LEFT JOIN keeps the
    // parameter row even when its quartering movement type has no match, leaving
    // ESPECIE_RELACIONADA null.
    Q_Parametros.sql() = QStringList{
        QStringLiteral("SELECT P.HORA_INICIO_DIA, TO_CHAR(localtimestamp(0), 'HH24:MI') AS HORA_ATUAL,"),
        QStringLiteral("       NVL(P.LIMITE_PESO_MINIMO, 0) AS LIMITE_PESO_MINIMO, NVL(P.LIMITE_PESO_MAXIMO, 0) AS LIMITE_PESO_MAXIMO,"),
        QStringLiteral("       NVL(P.PECAS_MAXIMA_GANCHEIRA, 1) AS PECAS_MAXIMA_GANCHEIRA, P.TIPO_MOV_QUARTEIO_ENTRADA,"),
        QStringLiteral("       TM.ESPECIE_RELACIONADA, P.UTILIZA_QUEBRA_FRIO_DESOSSA, P.DATA_ABATE_MERCADO_DESTINO,"),
        QStringLiteral("       P.EXIGE_PRODUTO_MATERIA_PRIMA_OP"),
        QStringLiteral("  FROM TALVO_PCP.PARAMETROS P"),
        QStringLiteral("  LEFT JOIN TALVO_MAT.TIPO_MOVIMENTACAO TM ON TM.CODIGO_TIPO_MOVIMENTACAO = P.TIPO_MOV_QUARTEIO_ENTRADA"),
        QStringLiteral(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
    Q_Parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_Parametros.open();

    Q_ParametrosVendas.close();
    // The sales parameters return the return warehouse together with its name and return flag. The
    // LEFT JOIN leaves those two null when the warehouse is not found.
    Q_ParametrosVendas.sql() = QStringList{
        QStringLiteral("SELECT V.ALMOXARIFADO_DEVOLUCAO, A.NOME AS DESCRICAO, A.DEVOLUCAO"),
        QStringLiteral("  FROM TALVO_VEN.PARAMETROS V"),
        QStringLiteral("  LEFT JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.ALMOXARIFADO_DEVOLUCAO"),
        QStringLiteral(" WHERE V.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
    Q_ParametrosVendas.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_ParametrosVendas.open();

    Q_ParametroNumeroEtiqueta.close();
    // The label numbering parameters are read per company, like the other parameter queries.
    Q_ParametroNumeroEtiqueta.sql() = QStringList{
        QStringLiteral("SELECT IMPRIME_EMPRESA, FORMATO_NUMERO_CAIXA FROM TALVO_PCP.PARAMETRO_NUMERO_ETIQUETA"),
        QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")};
    Q_ParametroNumeroEtiqueta.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    Q_ParametroNumeroEtiqueta.open();

    Q_ParametroConfigTalvo.close();
    // This query has no WHERE clause, so `valorAtual` reads whichever row the dataset is
    // positioned on after opening.
    Q_ParametroConfigTalvo.sql() = QStringList{QStringLiteral("SELECT IMPRIMIR_ETQ_QUARTEIO FROM TALVO.CONFIG_TALVO")};
    Q_ParametroConfigTalvo.open();
    const QVariant imprime = Q_ParametroConfigTalvo.valorAtual(QStringLiteral("IMPRIMIR_ETQ_QUARTEIO"));
    // Label printing is on unless the setting is an explicit zero. Null gives true, 0 gives false,
    // and 1 or any other non-zero value gives true.
    ProcessoEtiqueta = imprime.isNull() || imprime.toDouble() != 0;

    Q_Enderecamento.close();
    // The storage addresses of the line's production warehouse, sorted by description. They fill
    // the fourth look-up combo, keyed by ID_ENDERECO_ALMOXARIFADO.
    Q_Enderecamento.sql() = QStringList{
        QStringLiteral("SELECT ID_ENDERECO_ALMOXARIFADO, DESCRICAO, BUSCA FROM TALVO_MAT.ENDERECO_ALMOXARIFADO"),
        QStringLiteral(" WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO"),
        QStringLiteral(" ORDER BY DESCRICAO")};
    Q_Enderecamento.paramByName(QStringLiteral("CODIGO_ALMOXARIFADO"))
        .setValue(contexto_.linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    Q_Enderecamento.open();
    carregaCombo(DBLookupComboBox4, Q_Enderecamento, QStringLiteral("DESCRICAO"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));

    Q_Funcionario.close();
    // Each flag is wrapped in NVL(...,0) so `permite` sees 0 rather than null. The row is matched
    // with LIKE against the trimmed database user name.
    Q_Funcionario.sql() = QStringList{
        QStringLiteral("SELECT ID_FUNCIONARIO, NOME, NVL(PERMITE_PESAGEM_DESOSSA_MANUAL, 0) AS PERMITE_PESAGEM_DESOSSA_MANUAL,"),
        QStringLiteral("       NVL(PERMITIR_PESAGEM_DESOSSA_AUT, 0) AS PERMITIR_PESAGEM_DESOSSA_AUT,"),
        QStringLiteral("       NVL(PESAGEM_DESOSSA_MANUAL, 0) AS PESAGEM_DESOSSA_MANUAL,"),
        QStringLiteral("       NVL(PESAGEM_DESOSSA_LEITOR, 0) AS PESAGEM_DESOSSA_LEITOR"),
        QStringLiteral("  FROM TALVO_RH.FUNCIONARIO"),
        QStringLiteral(" WHERE USERNAME LIKE :USUARIO")};
    Q_Funcionario.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    Q_Funcionario.open();
}

void TF_PesagemDesossaDetalhe::abreEspecies()
{
    Q_Especie.close();
    // Lists the species whose lot parameters belong to the company and are assigned to this user.
    // DISTINCT collapses species reached through several lot parameters. The family restriction
    // applies only when the configuration's UTILIZA_RENDIMENTO is non-zero and the origin is not
    // 'T'. In that case only lot parameters tied to the order's family count.
    Q_Especie.sql() = QStringList{
        QStringLiteral("SELECT DISTINCT E.ID_ESPECIE_GADO, E.DESCRICAO"),
        QStringLiteral("  FROM TALVO_PEC.ESPECIE_GADO E"),
        QStringLiteral("  JOIN TALVO_PCP.PARAMETRO_LOTE_ESPECIE PLE ON PLE.ID_ESPECIE_GADO = E.ID_ESPECIE_GADO"),
        QStringLiteral("  JOIN TALVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PLE.ID_PARAMETRO_LOTE"),
        QStringLiteral("  JOIN TALVO_PCP.PARAMETRO_LOTE_USUARIO PLU ON PLU.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE"),
        QStringLiteral(" WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND PLU.USUARIO LIKE :USUARIO"),
        QStringLiteral("   AND (NVL((SELECT UTILIZA_RENDIMENTO FROM TALVO.CONFIG_TALVO LIMIT 1), 0) = 0 OR :ORIGEM = 'T'"),
        QStringLiteral("        OR EXISTS (SELECT 1 FROM TALVO_PCP.FAMILIA_LOTE FL"),
        QStringLiteral("                    WHERE FL.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = :FAMILIA))"),
        QStringLiteral(" ORDER BY E.DESCRICAO")};
    Q_Especie.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    Q_Especie.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    // Family and origin come from the context's order, so the list reflects whichever order the
    // context holds when this runs.
    Q_Especie.paramByName(QStringLiteral("FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    Q_Especie.paramByName(QStringLiteral("ORIGEM")).setValue(contexto_.ordem(QStringLiteral("ORIGEM")).toString());
    Q_Especie.open();
    carregaCombo(DBLookupComboBox1, Q_Especie, QStringLiteral("DESCRICAO"), QStringLiteral("ID_ESPECIE_GADO"));

    Q_SiglaTipificacao.close();
    // Classifications are ordered by id, not by description, and fill the second look-up combo.
    Q_SiglaTipificacao.sql() = QStringList{
        QStringLiteral("SELECT ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, SIGLA FROM TALVO_PEC.TIPIFICACAO_GADO"),
        QStringLiteral(" ORDER BY ID_TIPIFICACAO_GADO")};
    Q_SiglaTipificacao.open();
    carregaCombo(DBLookupComboBox2, Q_SiglaTipificacao, QStringLiteral("DESCRICAO"), QStringLiteral("ID_TIPIFICACAO_GADO"));

    Q_QualidadeCarcaca.close();
    // Carcass qualities, ordered by id, fill the third look-up combo.
    Q_QualidadeCarcaca.sql() = QStringList{
        QStringLiteral("SELECT ID_QUALIDADE_CARCACA, DESCRICAO FROM TALVO_PEC.QUALIDADE_CARCACA ORDER BY ID_QUALIDADE_CARCACA")};
    Q_QualidadeCarcaca.open();
    carregaCombo(DBLookupComboBox3, Q_QualidadeCarcaca, QStringLiteral("DESCRICAO"), QStringLiteral("ID_QUALIDADE_CARCACA"));
}

void TF_PesagemDesossaDetalhe::abreGradePesagens()
{
    // The SQL is built only once, on the first call. Later calls just close, rebind and reopen, so
    // any change to the text must keep the two parameter names. Null or unknown FORMA_ENTRADA
    // shows as 'Balança'. Weighings with no local match every local, while those with one must
    // equal the bound local. Rows come newest number first.
    if (Q_Principal.sql().isEmpty())
        Q_Principal.sql() = QStringList{
            QStringLiteral("SELECT /*PRG# 4816*/ PD.ID_PESAGEM_DESOSSA, PD.NUMERO, PD.PESO, PD.DATA_MOVIMENTO, PD.USUARIO,"),
            QStringLiteral("       PD.ETIQUETA_RASTREABILIDADE, PD.ID_LOTE_ENTRADA, PD.ID_REGISTRO_ABATE, PD.BANDA,"),
            QStringLiteral("       PD.FORMA_ENTRADA, PD.SEQUENCIAL_PRODUTO, PD.ID_ORDEM_PRODUCAO,"),
            QStringLiteral("       CASE NVL(PD.FORMA_ENTRADA, 'B') WHEN 'M' THEN 'Manual' WHEN 'L' THEN 'Leitor'"),
            QStringLiteral("            WHEN 'A' THEN 'Leitor/Bal' ELSE 'Balança' END AS DESC_FORMA_ENTRADA,"),
            QStringLiteral("       P.CODIGO_PRODUTO, P.DESCRICAO AS DESCRICAO_PRODUTO, E.DESCRICAO AS DESCRICAO_ESPECIE,"),
            QStringLiteral("       PL.NUMERO_LOTE, PL.DESCRICAO AS DESCRICAO_LOTE, T.DESCRICAO AS DESCRICAO_TIPIFICACAO,"),
            QStringLiteral("       Q.DESCRICAO AS DESCRICAO_QUALIDADE"),
            QStringLiteral("  FROM TALVO_PEC.PESAGEM_DESOSSA PD"),
            QStringLiteral("  LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO"),
            QStringLiteral("  LEFT JOIN TALVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = PD.ID_ESPECIE_GADO"),
            QStringLiteral("  LEFT JOIN TALVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PD.ID_PARAMETRO_LOTE"),
            QStringLiteral("  LEFT JOIN TALVO_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = PD.ID_TIPIFICACAO_GADO"),
            QStringLiteral("  LEFT JOIN TALVO_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = PD.ID_QUALIDADE_CARCACA"),
            QStringLiteral(" WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"),
            QStringLiteral("   AND NVL(PD.ID_LOCAL_PRODUCAO, :ID_LOCAL_PRODUCAO) = :ID_LOCAL_PRODUCAO"),
            QStringLiteral(" ORDER BY PD.NUMERO DESC")};
    Q_Principal.close();
    // Uses the order selected in the combo when it holds a key. When the combo is empty (index -1,
    // so the data is invalid), it falls back to the context's order.
    Q_Principal.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(cmbOrdemProducao->currentData().isValid()
                                                                              ? cmbOrdemProducao->currentData()
                                                                              : contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_Principal.paramByName(QStringLiteral("ID_LOCAL_PRODUCAO")).setValue(contexto_.localProducao());
    Q_Principal.open();
    // The grid is reloaded from the reopened dataset, so its rows always follow the last bound
    // order and local.
    cxGrid1->carrega(Q_Principal);
    // F10 is available only when the order has at least one weighing in the grid.
    btnF10->setEnabled(!Q_Principal.isEmpty());
    // All three look-up combos are re-enabled on every reload, whatever state other code left them
    // in.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);
}

void TF_PesagemDesossaDetalhe::AtualizaGrids()
{
    // Built once and then rebound on each call. LINHA gives the order's table and whether the line
    // may substitute raw material. PRODUTO picks the principal code in that case, otherwise the
    // typed one. TABELAS holds the order's table (DA_OP) plus the line's tables of origin 'P'
    // programmed that day (DO_DIA); one table can be both. PROGRAMADO counts KG plans as weight
    // and every other unit as quantity. Planned orders without a unit count as 'UN'.
    if (Q_Total.sql().isEmpty())
        Q_Total.sql() = QStringList{
            QStringLiteral("WITH LINHA AS (SELECT TP.ID_TABELA_PCP, TP.ID_LINHA_PRODUCAO, NVL(L.PERMITIR_SUBST_MP_ENT_PROD, 0) AS SUBSTITUI"),
            QStringLiteral("                 FROM TALVO_PCP.TABELA_PCP TP"),
            QStringLiteral("                 JOIN TALVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO"),
            QStringLiteral("                WHERE TP.ID_TABELA_PCP = :ID_TABELA_PCP),"),
            QStringLiteral("     PRODUTO AS (SELECT CASE WHEN SUBSTITUI = 1 THEN :CODIGO_PRODUTO_PRINCIPAL ELSE :CODIGO_PRODUTO END AS CODIGO"),
            QStringLiteral("                   FROM LINHA),"),
            // The tables each figure sums: the order's, and the day's programmed ones of the line.
            QStringLiteral("     TABELAS AS (SELECT T.ID_TABELA_PCP, T.ID_TABELA_PCP = :ID_TABELA_PCP AS DA_OP,"),
            QStringLiteral("                        (T.ORIGEM = 'P' AND T.DATA_PROGRAMACAO = :DATA_PRODUCAO) AS DO_DIA"),
            QStringLiteral("                   FROM TALVO_PCP.TABELA_PCP T JOIN LINHA ON LINHA.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO"),
            QStringLiteral("                  WHERE T.ID_TABELA_PCP = :ID_TABELA_PCP"),
            QStringLiteral("                     OR (T.ORIGEM = 'P' AND T.DATA_PROGRAMACAO = :DATA_PRODUCAO)),"),
            QStringLiteral("     PLANO AS (SELECT TB.DA_OP, TB.DO_DIA, P.CODIGO_PRODUTO, NVL(O.CODIGO_UNIDADE_MEDIDA, 'UN') AS UNIDADE,"),
            QStringLiteral("                      NVL(O.QUANTIDADE, 0) AS QUANTIDADE"),
            QStringLiteral("                 FROM TALVO_PCP.ORDEM_PRODUCAO O JOIN TABELAS TB ON TB.ID_TABELA_PCP = O.ID_TABELA_PCP"),
            QStringLiteral("                 LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO),"),
            QStringLiteral("     PESADO AS (SELECT TB.DA_OP, TB.DO_DIA, P.CODIGO_PRODUTO, PD.PESO"),
            QStringLiteral("                  FROM TALVO_PEC.PESAGEM_DESOSSA PD"),
            QStringLiteral("                  JOIN TALVO_PCP.ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"),
            QStringLiteral("                  JOIN TABELAS TB ON TB.ID_TABELA_PCP = O.ID_TABELA_PCP"),
            QStringLiteral("                  LEFT JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO),"),
            QStringLiteral("     REGISTRADO AS (SELECT"),
            QStringLiteral("         COUNT(*) FILTER (WHERE DA_OP) AS QTDE_OP, NVL(SUM(PESO) FILTER (WHERE DA_OP), 0) AS PESO_OP,"),
            QStringLiteral("         COUNT(*) FILTER (WHERE DA_OP AND CODIGO_PRODUTO = (SELECT CODIGO FROM PRODUTO)) AS QTDE_PRODUTO,"),
            QStringLiteral("         NVL(SUM(PESO) FILTER (WHERE DA_OP AND CODIGO_PRODUTO = (SELECT CODIGO FROM PRODUTO)), 0) AS PESO_PRODUTO,"),
            QStringLiteral("         COUNT(*) FILTER (WHERE DO_DIA) AS QTDE_DIA, NVL(SUM(PESO) FILTER (WHERE DO_DIA), 0) AS PESO_DIA"),
            QStringLiteral("         FROM PESADO),"),
            QStringLiteral("     PROGRAMADO AS (SELECT"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DA_OP AND UNIDADE <> 'KG') AS QTDE_OP,"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DA_OP AND UNIDADE = 'KG') AS PESO_OP,"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DA_OP AND UNIDADE <> 'KG' AND CODIGO_PRODUTO = (SELECT CODIGO FROM PRODUTO))"),
            QStringLiteral("           AS QTDE_PRODUTO,"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DA_OP AND UNIDADE = 'KG' AND CODIGO_PRODUTO = (SELECT CODIGO FROM PRODUTO))"),
            QStringLiteral("           AS PESO_PRODUTO,"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DO_DIA AND UNIDADE <> 'KG') AS QTDE_DIA,"),
            QStringLiteral("         SUM(QUANTIDADE) FILTER (WHERE DO_DIA AND UNIDADE = 'KG') AS PESO_DIA,"),
            QStringLiteral("         MAX(UNIDADE) FILTER (WHERE DA_OP) AS UNIDADE_OP,"),
            QStringLiteral("         MAX(UNIDADE) FILTER (WHERE DA_OP AND CODIGO_PRODUTO = (SELECT CODIGO FROM PRODUTO)) AS UNIDADE_PRODUTO,"),
            QStringLiteral("         MAX(UNIDADE) FILTER (WHERE DO_DIA) AS UNIDADE_DIA"),
            QStringLiteral("         FROM PLANO)"),
            QStringLiteral("SELECT /*PRG# 4817*/ R.QTDE_OP AS QTDE_REGISTRADO_OP, R.PESO_OP AS PESO_REGISTRADO_OP,"),
            QStringLiteral("       P.QTDE_OP - R.QTDE_OP AS QTDE_RESTANTE_OP, P.PESO_OP - R.PESO_OP AS PESO_RESTANTE_OP,"),
            QStringLiteral("       R.QTDE_PRODUTO AS QTDE_REGISTRADO_PRODUTO, R.PESO_PRODUTO AS PESO_REGISTRADO_PRODUTO,"),
            QStringLiteral("       P.QTDE_PRODUTO - R.QTDE_PRODUTO AS QTDE_RESTANTE_PRODUTO,"),
            QStringLiteral("       P.PESO_PRODUTO - R.PESO_PRODUTO AS PESO_RESTANTE_PRODUTO,"),
            QStringLiteral("       R.QTDE_DIA AS QTDE_REGISTRADO_DIA, R.PESO_DIA AS PESO_REGISTRADO_DIA,"),
            QStringLiteral("       P.QTDE_DIA - R.QTDE_DIA AS QTDE_RESTANTE_DIA, P.PESO_DIA - R.PESO_DIA AS PESO_RESTANTE_DIA,"),
            QStringLiteral("       NVL(P.UNIDADE_OP, 'KG') AS UNIDADE_REGISTRADA_OP,"),
            QStringLiteral("       NVL(P.UNIDADE_PRODUTO, 'KG') AS UNIDADE_REGISTRADA_PRODUTO,"),
            QStringLiteral("       NVL(P.UNIDADE_DIA, 'KG') AS UNIDADE_REGISTRADA_DIA, :TIPO_LINHA AS TIPO_LINHA,"),
            // What remains of the product in the unit it is planned in.
            QStringLiteral("       CASE WHEN NVL(P.UNIDADE_PRODUTO, 'KG') = 'KG' THEN P.PESO_PRODUTO - R.PESO_PRODUTO"),
            QStringLiteral("            ELSE P.QTDE_PRODUTO - R.QTDE_PRODUTO END AS RESTANTES"),
            QStringLiteral("  FROM REGISTRADO R CROSS JOIN PROGRAMADO P")};
    // The principal product is taken from the order record currently located in `Q_OrdemProducao`.
    const QString produtoPrincipal = ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString();
    // A product typed in Edit3 overrides the order's product. For example, blank text uses the
    // order's code, while " 123 " is trimmed and bound as "123".
    const QString produto = Edit3->text().trimmed().isEmpty() ? produtoPrincipal : Edit3->text().trimmed();
    const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));
    const QString origem = contexto_.ordem(QStringLiteral("ORIGEM")).toString();
    Q_Total.close();
    // A missing table id is bound as 0 instead of null.
    Q_Total.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(tabela.isNull() ? QVariant(0) : tabela);
    Q_Total.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    Q_Total.paramByName(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL")).setValue(produtoPrincipal);
    // TIPO_LINHA is echoed back unchanged as a result column.
    Q_Total.paramByName(QStringLiteral("TIPO_LINHA")).setValue(origem);
    // Bound as midnight because the SQL compares DATA_PROGRAMACAO by equality.
    Q_Total.paramByName(QStringLiteral("DATA_PRODUCAO")).setValue(QDateTime(contexto_.dataProducao(), QTime(0, 0)));
    Q_Total.open();

    // Writes one total into a label, passing the raw field value through the mask. Field names
    // must match the result column aliases exactly.
    const auto mostra = [this](QLabel* rotulo, const char* campo, const char* mascara) {
        rotulo->setText(FormataMascara(Q_Total.fieldByName(QLatin1String(campo)).value(), QLatin1String(mascara)));
    };
    const char* const Qtde = "0000";
    // Totals use two decimals, while the grid's weight column uses three.
    const char* const Peso = "##,###,##0.00";
    // Remaining figures are planned minus registered. For example, 500 KG planned for the order
    // with 320 kg weighed shows 180.00. Likewise 40 planned pieces in a non-KG unit with 25
    // weighings shows 0015.
    mostra(lblQtdeRegistradaOP, "QTDE_REGISTRADO_OP", Qtde);
    mostra(lblPesoRegistradoOP, "PESO_REGISTRADO_OP", Peso);
    mostra(lblQtdeRestanteOP, "QTDE_RESTANTE_OP", Qtde);
    mostra(lblPesoRestanteOP, "PESO_RESTANTE_OP", Peso);
    mostra(lblQtdeRegistradaDia, "QTDE_REGISTRADO_DIA", Qtde);
    mostra(lblPesoRegistradoDia, "PESO_REGISTRADO_DIA", Peso);
    mostra(lblQtdeRestanteDia, "QTDE_RESTANTE_DIA", Qtde);
    mostra(lblPesoRestanteDia, "PESO_RESTANTE_DIA", Peso);
    mostra(lblQtdeRegistradaProduto, "QTDE_REGISTRADO_PRODUTO", Qtde);
    mostra(lblPesoRegistradoProduto, "PESO_REGISTRADO_PRODUTO", Peso);
    mostra(lblQtdeRestanteProduto, "QTDE_RESTANTE_PRODUTO", Qtde);
    mostra(lblPesoRestanteProduto, "PESO_RESTANTE_PRODUTO", Peso);

    // Only when the context provides a production stop controller, it is told the current table
    // id. A null id converts to 0.
    if (auto* parada = contexto_.paradaProducao())
        parada->setIdTabelaPCP(tabela.toLongLong());

    // Every panel and label is first restored to its default visible state with KG units. This
    // way, switching from an origin that hides parts to one that does not leaves nothing hidden.
    for (QWidget* p : {pnlTotalOP, pnlTotalDia, pnlTotalProduto})
        p->show();
    for (QLabel* u : {lblUnidadeOP, lblUnidadeDia, lblUnidadeProduto, lblUnidadeProduto2})
        u->setText(QStringLiteral("KG"));
    for (QLabel* q : {lblQtdeRegistradaProduto, lblQtdeRestanteProduto})
        q->show();
    // For origin 'I' only the product totals stay, without their quantity labels. Their unit comes
    // from the query's planned unit, which defaults to 'KG'.
    if (origem == QLatin1String("I")) {
        pnlTotalOP->hide();
        pnlTotalDia->hide();
        lblQtdeRegistradaProduto->hide();
        lblQtdeRestanteProduto->hide();
        const QString unidade = Q_Total.fieldByName(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")).asString();
        lblUnidadeProduto->setText(unidade);
        lblUnidadeProduto2->setText(unidade);
    } else if (origem != QLatin1String("P")) {
        pnlTotalDia->hide();
    }

    // The weighings grid is refreshed as part of every totals update.
    abreGradePesagens();
    // Shows the table id. A null id gives an empty text.
    txtOrdemProducao->setText(tabela.toString());
}

void TF_PesagemDesossaDetalhe::AtualizaNumeroCarcaca()
{
    Query q;
    // The next number is the order's highest NUMERO plus one, or 1 when it has no weighings yet.
    // For example, existing numbers 1 to 17 give 18. Unlike the grid, no local filter is applied,
    // so the number runs across all locals of the order.
    q.sql() << QStringLiteral("SELECT NVL(MAX(NUMERO), 0) + 1 AS NUMERO FROM TALVO_PEC.PESAGEM_DESOSSA")
            << QStringLiteral(" WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO");
    // Same order choice as the grid: the combo's key when valid, otherwise the context's order.
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(cmbOrdemProducao->currentData().isValid()
                                                                     ? cmbOrdemProducao->currentData()
                                                                     : contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    q.open();
    // The value is kept in `numero_carcaca` as well as shown in `edtNumero`.
    numero_carcaca = q.fieldByName(QStringLiteral("NUMERO")).asInteger();
    edtNumero->setText(QString::number(numero_carcaca));
}

void TF_PesagemDesossaDetalhe::LocalizaParametros(const QString& coluna_relacionada, const QString& campo_chave)
{
    Q_ParametoCodigoBarras.close();
    // Returns the barcode items of the parameter set whose key field is `campo_chave`, sorted by
    // position in the code. When the related column is bound as NULL, every item of that set is
    // returned instead of a single column's.
    Q_ParametoCodigoBarras.sql() = QStringList{
        QStringLiteral("SELECT I.ID_ITEM_PARAMETRO_CODIGO_BARRAS, I.COLUNA_RELACIONADA, I.POSICAO, I.QTD_DIGITOS,"),
        QStringLiteral("       P.CAMPO_CHAVE, P.DESCRICAO"),
        QStringLiteral("  FROM TALVO_PCP.ITEM_PARAMETRO_CODIGO_BARRAS I"),
        QStringLiteral("  JOIN TALVO_PCP.PARAMETRO_CODIGO_BARRAS P ON P.ID_PARAMETRO_CODIGO_BARRAS = I.ID_PARAMETRO_CODIGO_BARRAS"),
        QStringLiteral(" WHERE P.CAMPO_CHAVE = :CAMPO_CHAVE"),
        QStringLiteral("   AND (:COLUNA_RELACIONADA IS NULL OR I.COLUNA_RELACIONADA = :COLUNA_RELACIONADA)"),
        QStringLiteral(" ORDER BY I.POSICAO")};
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("CAMPO_CHAVE")).setValue(campo_chave);
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("COLUNA_RELACIONADA")).setValue(coluna_relacionada);
    Q_ParametoCodigoBarras.open();
}

void TF_PesagemDesossaDetalhe::abreDestino()
{
    // The order's destination markets, summed up: the demands of the strictest.
    Q_VerificaDestino.close();
    // Reduces all of the order's destinations to one row holding the strictest demand. Flags take
    // their maximum, so any destination that requires something sets it. Traceability models are
    // ranked 'S'=3, 'B'=2, 'N'=1, anything else 0, and the highest rank wins. For month and pH
    // ranges the minimum is the largest of the minima and the maximum is the smallest of the
    // maxima. Destinations without the requirement contribute 0 and 99, so they never tighten a
    // range. For example, maxima 30 and 24 plus a destination without cronology give 24. A null
    // order slaughter date becomes 1900-01-01.
    Q_VerificaDestino.sql() = QStringList{
        QStringLiteral("SELECT MAX(NVL(D.DATA_ABATE, 0)) AS DATA_ABATE, MAX(NVL(D.PH, 0)) AS PH,"),
        QStringLiteral("       MAX(NVL(D.TEMPO_MATURACAO, 0)) AS TEMPO_MATURACAO, MAX(NVL(D.CLASSIFICADO_ABATE, 0)) AS CLASSIFICADO_ABATE,"),
        QStringLiteral("       MAX(NVL(D.IMPRIME_ETIQUETA, 0)) AS IMPRIME_ETIQUETA, MAX(D.LAYOUT_ETIQUETA) AS LAYOUT,"),
        QStringLiteral("       MAX(NVL(D.QTDE_TEMPO_MATURACAO, 0)) AS QTDE_TEMPO_MATURACAO,"),
        QStringLiteral("       MAX(CASE D.MODELO_RASTREABILIDADE WHEN 'S' THEN 3 WHEN 'B' THEN 2 WHEN 'N' THEN 1 ELSE 0 END)"),
        QStringLiteral("         AS MODELO_RASTREABILIDADE,"),
        QStringLiteral("       MAX(NVL(D.EXIGENCIA_CRONOLOGIA, 0)) AS EXIGENCIA_CRONOLOGIA, MAX(NVL(LE.ATIVO, 0)) AS ATIVO,"),
        QStringLiteral("       MAX(CASE WHEN X.ID_ORDEM_VENDA IS NOT NULL THEN 1 ELSE 0 END) AS ORDEM_EXPORTACAO,"),
        QStringLiteral("       MAX(CASE WHEN NVL(D.EXIGENCIA_CRONOLOGIA, 0) = 1 THEN NVL(D.MES_MININO_CRONOLOGIA, 0) ELSE 0 END)"),
        QStringLiteral("         AS MES_MININO_CRONOLOGIA,"),
        QStringLiteral("       MIN(CASE WHEN NVL(D.EXIGENCIA_CRONOLOGIA, 0) = 1 THEN NVL(D.MES_MAXIMO_CRONOLOGIA, 99) ELSE 99 END)"),
        QStringLiteral("         AS MES_MAXIMO_CRONOLOGIA,"),
        QStringLiteral("       MAX(CASE WHEN NVL(D.PH, 0) = 1 THEN NVL(D.MINIMO_PH, 0) ELSE 0 END) AS MINIMO_PH,"),
        QStringLiteral("       MIN(CASE WHEN NVL(D.PH, 0) = 1 THEN NVL(D.LIMITE_PH, 99) ELSE 99 END) AS MAXIMO_PH,"),
        QStringLiteral("       MAX(CASE WHEN NVL(D.PH, 0) = 1 THEN NVL(D.MINIMO_PH_MATURADO, 0) ELSE 0 END) AS MINIMO_PH_MATURADO,"),
        QStringLiteral("       MIN(CASE WHEN NVL(D.PH, 0) = 1 THEN NVL(D.LIMITE_PH_MATURADO, 99) ELSE 99 END) AS MAXIMO_PH_MATURADO,"),
        QStringLiteral("       COALESCE(MAX(O.DATA_ABATE), TIMESTAMP '1900-01-01') AS DATA_ABATE_OP"),
        QStringLiteral("  FROM TALVO_PCP.ORDEM_PRODUCAO O"),
        QStringLiteral("  LEFT JOIN (SELECT ITP.ID_TABELA_PCP, ITP.ID_ORDEM_VENDA, OV.ID_DESTINO_ABATE"),
        QStringLiteral("               FROM TALVO_PCP.ITEM_TABELA_PCP ITP"),
        QStringLiteral("               JOIN TALVO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = ITP.ID_ORDEM_VENDA) X"),
        QStringLiteral("         ON X.ID_TABELA_PCP = O.ID_TABELA_PCP"),
        // Without sales orders, the domestic default destination.
        QStringLiteral("  LEFT JOIN TALVO_PEC.DESTINO_ABATE D"),
        QStringLiteral("         ON D.ID_DESTINO_ABATE = X.ID_DESTINO_ABATE"),
        QStringLiteral("         OR (X.ID_DESTINO_ABATE IS NULL AND D.MERCADO_INTERNO = 1 AND D.TIPO_DESTINO = 'D')"),
        QStringLiteral("  LEFT JOIN TALVO_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = D.LAYOUT_ETIQUETA"),
        QStringLiteral(" WHERE O.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO")};
    // Uses the context's order, not the combo's selection.
    Q_VerificaDestino.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_VerificaDestino.open();
}

void TF_PesagemDesossaDetalhe::abreLayouts()
{
    const QVariant op = contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
    // Opened first because the destination's layout heads the list of layouts in use.
    abreDestino();

    Q_EtiquetasMaterial.close();
    // The distinct label layouts of the materials already weighed on this order, excluding
    // materials without a layout.
    Q_EtiquetasMaterial.sql() = QStringList{
        QStringLiteral("SELECT DISTINCT M.ID_LAYOUT_EXP"),
        QStringLiteral("  FROM TALVO_PEC.PESAGEM_DESOSSA PD"),
        QStringLiteral("  JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"),
        QStringLiteral(" WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"),
        QStringLiteral("   AND M.ID_LAYOUT_EXP IS NOT NULL")};
    Q_EtiquetasMaterial.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
    Q_EtiquetasMaterial.open();

    // The destination's, the weighed materials' and the line's layouts.
    layoutsEmUso = {Q_VerificaDestino.valorAtual(QStringLiteral("LAYOUT"))};
    // Appended in dataset order after the destination's layout. The line's entry label layout is
    // appended last.
    for (Q_EtiquetasMaterial.first(); !Q_EtiquetasMaterial.eof(); Q_EtiquetasMaterial.next())
        layoutsEmUso << Q_EtiquetasMaterial.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).value();
    layoutsEmUso << contexto_.linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
    constexpr int LayoutsEmUso = 33;
    // The same IN-clause slot is cleared and then refilled. Null layouts are skipped, while
    // duplicate values are inserted as they occur in the list.
    LimpaClausulaIn(LayoutsEmUso);
    for (const QVariant& layout : layoutsEmUso)
        if (!layout.isNull())
            InsereClausulaIn(LayoutsEmUso, layout.toDouble());
}

void TF_PesagemDesossaDetalhe::AbreLoteEntrada(const QString& numeroCaixa)
{
    // Built once and rebound on each call. It finds boxes with this number in the company that are
    // not cancelled, not shipped and not tied to an order lot. The newest box comes first, so the
    // current record after opening is the highest id. QUANTIDADE_CAIXA is the box's own quantity
    // when the product counts shipped quantity, otherwise 1. Only quartering rows without a
    // reversal date are joined. PRODUTO_COMPOSTO is 1 when the reception item has an origin
    // product.
    if (Q_LoteEntrada.sql().isEmpty())
        Q_LoteEntrada.sql() = QStringList{
            QStringLiteral("SELECT /*PRG# 4818*/ LE.*,"),
            QStringLiteral("       CASE WHEN NVL(P.APURACAO_QUANTIDADE_EXPEDIDA, 0) = 1 THEN LE.QUANTIDADE ELSE 1 END AS QUANTIDADE_CAIXA,"),
            QStringLiteral("       NVL(P.APURACAO_QUANTIDADE_EXPEDIDA, 0) AS APURACAO_QUANTIDADE_EXPEDIDA, P.TIPO_CLASSIFICACAO,"),
            QStringLiteral("       P.CODIGO_PRODUTO, P.DESCRICAO AS DESC_PRODUTO, NVL(LE.BLOQUEADO, 0) AS BLOQUEADO_CAIXA,"),
            QStringLiteral("       CASE WHEN IRP.SEQUENCIAL_PRODUTO_ORIGEM IS NOT NULL THEN 1 ELSE 0 END AS PRODUTO_COMPOSTO,"),
            QStringLiteral("       Q.ID_QUARTEIO, NVL(PA.DESMONTAR_AUTOMATICO, 0) AS DESMONTAR_AUTOMATICO, PA.ID_PALLET AS ID_PALLET_CAIXA,"),
            QStringLiteral("       IRP.ID_RECEPCAO_PRODUTO, P.FORMA_MOVIMENTACAO, P.MOVIMENTACAO_PRODUCAO"),
            QStringLiteral("  FROM TALVO_PCP.LOTE_ENTRADA LE"),
            QStringLiteral("  JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO"),
            QStringLiteral("  JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"),
            QStringLiteral("  LEFT JOIN TALVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO"),
            QStringLiteral("  LEFT JOIN TALVO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA AND Q.DATA_ESTORNO IS NULL"),
            QStringLiteral("  LEFT JOIN TALVO_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALLET"),
            QStringLiteral(" WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA"),
            QStringLiteral("   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral("   AND NVL(LE.CANCELADO, 0) = 0 AND NVL(LE.EXPEDIDO, 0) = 0 AND LE.ID_ITEM_PEDIDO_LOTE IS NULL"),
            QStringLiteral(" ORDER BY LE.ID_LOTE_ENTRADA DESC")};
    Q_LoteEntrada.close();
    Q_LoteEntrada.paramByName(QStringLiteral("NUMERO_CAIXA")).setValue(numeroCaixa);
    Q_LoteEntrada.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    Q_LoteEntrada.open();
}

void TF_PesagemDesossaDetalhe::cmbOrdemProducaoClick()
{
    // The combo's data is the order id stored as a string by `carregaCombo`.
    const QVariant op = cmbOrdemProducao->currentData();
    // Moves `Q_OrdemProducao` to the chosen order so that `ordemAtual` reads that order's fields
    // in `AtualizaGrids`.
    Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), op);
    // Totals and grid are refreshed only when the context finds the order. Otherwise they keep
    // showing the previous order.
    if (contexto_.localizaOrdem(op))
        AtualizaGrids();
    // The next carcass number is refreshed even when the context did not find the order.
    AtualizaNumeroCarcaca();
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() == 1;
    if (versaoControleEstoque == 2) {
        // Under version 2, the product field is locked when the operation is not 'R', the movement
        // form is not 'S' and reclassification of products is off. Any one of these conditions
        // unlocks it.
        const bool fixo = contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
                          contexto_.ordem(QStringLiteral("FORMA_MOVIMENTACAO")).toString() != QLatin1String("S") &&
                          !reclassifica;
        // Locking clears the typed product and greys the field. It also disables the product
        // search and shows the label panel.
        if (fixo) {
            Edit3->clear();
            Edit3->setReadOnly(true);
            Edit3->setStyleSheet(QStringLiteral("background: rgb(240,240,240);"));
            btnBuscaProduto->setEnabled(false);
            pnlEtiqueta->show();
        } else {
            Edit3->setReadOnly(false);
            Edit3->setStyleSheet(QString());
            btnBuscaProduto->setEnabled(true);
            // The checkbox is unchecked only if it is visible at that moment.
            if (CheckBox1->isVisible())
                CheckBox1->setChecked(false);
        }
    } else {
        // Under version 1, the typed product is always cleared on an order change.
        Edit3->clear();
    }
    const QString forma = contexto_.ordem(QStringLiteral("FORMA_MOVIMENTACAO")).toString();
    // An empty movement form leaves `formaMovimentacaoEntrada` at its previous value.
    if (!forma.isEmpty())
        formaMovimentacaoEntrada = forma;
}

} // namespace talvo
