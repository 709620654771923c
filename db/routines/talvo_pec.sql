-- Routines of schema TALVO_PEC: what a recorded weighing adds to the stock
-- account, and the disqualification of a slaughter lot for a market.

-- The stock account of a recorded weighing: the weighed product enters the
-- line's production warehouse ('E'); a raw-material box it consumed leaves
-- ('S'). The weighing row keeps both movement numbers, so a reversal finds
-- and removes them.
CREATE OR REPLACE FUNCTION talvo_pec.pkg_pesagem_desossa_inserir_registro_capote(p_id_pesagem_desossa numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  p         record;
  v_entrada numeric;
  v_saida   numeric;
BEGIN
  SELECT pd.id_pesagem_desossa, pd.sequencial_produto, pd.peso, pd.id_lote_entrada, pd.data_movimento,
         pd.id_endereco_almoxarifado, pd.nome_terminal, pd.usuario, pd.banda, o.id_tabela_pcp,
         l.codigo_almoxarifado_producao, le.sequencial_produto AS produto_caixa, le.peso AS peso_caixa,
         le.numero_caixa, le.codigo_almoxarifado AS almoxarifado_caixa
    INTO p
    FROM talvo_pec.pesagem_desossa pd
    JOIN talvo_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao
    JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
    JOIN talvo_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao
    LEFT JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
   WHERE pd.id_pesagem_desossa = p_id_pesagem_desossa;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pesagem % não encontrada!', p_id_pesagem_desossa;
  END IF;

  v_entrada := nextval('talvo_ven.sq_conta_corrente_produto');
  INSERT INTO talvo_ven.conta_corrente_produto
    (sequencial_conta_corrente, operacao, origem, sequencial_produto, quantidade, codigo_almoxarifado,
     id_endereco_almoxarifado, id_pesagem_desossa, id_tabela_pcp, data_saldo, data_digitacao, nome_terminal,
     usuario, banda_carcaca, historico)
  VALUES (v_entrada, 'E', 'D', p.sequencial_produto, p.peso, p.codigo_almoxarifado_producao,
          p.id_endereco_almoxarifado, p.id_pesagem_desossa, p.id_tabela_pcp, date_trunc('day', p.data_movimento),
          localtimestamp(0), p.nome_terminal, p.usuario, p.banda, 'Entrada da desossa');

  IF p.id_lote_entrada IS NOT NULL THEN
    v_saida := nextval('talvo_ven.sq_conta_corrente_produto');
    INSERT INTO talvo_ven.conta_corrente_produto
      (sequencial_conta_corrente, operacao, origem, sequencial_produto, quantidade, codigo_almoxarifado,
       id_lote_entrada, id_pesagem_desossa, id_tabela_pcp, data_saldo, data_digitacao, documento,
       nome_terminal, usuario, historico)
    VALUES (v_saida, 'S', 'D', p.produto_caixa, p.peso_caixa, p.almoxarifado_caixa, p.id_lote_entrada,
            p.id_pesagem_desossa, p.id_tabela_pcp, date_trunc('day', p.data_movimento), localtimestamp(0), p.numero_caixa,
            p.nome_terminal, p.usuario, 'Consumo na desossa');
  END IF;

  UPDATE talvo_pec.pesagem_desossa
     SET sq_conta_corrente_entrada = v_entrada, sq_conta_corrente_saida = v_saida
   WHERE id_pesagem_desossa = p_id_pesagem_desossa;
END;
$$;

-- The markets a slaughter lot may not supply for this order: the lot's own
-- destination disqualifies it (DESCLASSIFICA_DESTINO_ABATE) for destinations
-- the order's sales orders ask for. Their codes, joined by ", "; null when none.
CREATE OR REPLACE FUNCTION talvo_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT string_agg(DISTINCT COALESCE(d.sigla, d.descricao), ', ')
    FROM talvo_pec.lote_abate la
    JOIN talvo_pec.desclassifica_destino_abate dd ON dd.id_destino_abate = la.id_destino_abate
    JOIN talvo_pec.destino_abate d ON d.id_destino_abate = dd.id_destino_abate_desclassificado
   WHERE la.id_lote_abate = p_id_lote_abate
     AND EXISTS (SELECT 1
                   FROM talvo_pcp.ordem_producao o
                   JOIN talvo_pcp.item_tabela_pcp itp ON itp.id_tabela_pcp = o.id_tabela_pcp
                   JOIN talvo_ven.ordem_venda ov ON ov.id_ordem_venda = itp.id_ordem_venda
                  WHERE o.id_ordem_producao = p_id_ordem_producao
                    AND ov.id_destino_abate = dd.id_destino_abate_desclassificado)
$$;

-- The pieces of a carcass read at deboning. A weighing that records a piece
-- by its traceability label ("R" + 13-digit slaughter record + side 1/2 or
-- A/B + piece 1..3) sets the record's flag of that side and piece (A1..B3);
-- removing the last weighing of the piece (a reversal) clears it, so the
-- piece can be read again. Labels of any other shape leave the flags alone.
CREATE OR REPLACE FUNCTION talvo_pec.pesagem_desossa_peca_lida() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_etiqueta varchar;
  v_registro numeric;
  v_campo    text;
  v_digito   varchar;
  v_letra    varchar;
  v_lida     numeric;
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_etiqueta := trim(NEW.etiqueta_rastreabilidade);
  ELSE
    v_etiqueta := trim(OLD.etiqueta_rastreabilidade);
  END IF;
  IF v_etiqueta IS NULL OR v_etiqueta !~ '^R[0-9]{13}[12AB][123]$' THEN
    RETURN NULL;
  END IF;
  v_registro := substr(v_etiqueta, 2, 13)::numeric;
  v_campo := translate(substr(v_etiqueta, 15, 1), '12', 'AB') || substr(v_etiqueta, 16, 1);
  IF TG_OP = 'INSERT' THEN
    v_lida := 1;
  ELSE
    -- The same piece may have been recorded with the side as a letter or as a digit.
    v_digito := substr(v_etiqueta, 1, 14) || translate(substr(v_etiqueta, 15, 1), 'AB', '12') || substr(v_etiqueta, 16, 1);
    v_letra := substr(v_etiqueta, 1, 14) || translate(substr(v_etiqueta, 15, 1), '12', 'AB') || substr(v_etiqueta, 16, 1);
    IF EXISTS (SELECT 1 FROM talvo_pec.pesagem_desossa p
                WHERE p.id_registro_abate = v_registro
                  AND trim(p.etiqueta_rastreabilidade) IN (v_digito, v_letra)) THEN
      RETURN NULL;
    END IF;
    v_lida := 0;
  END IF;
  UPDATE talvo_pec.registro_abate
     SET a1 = CASE WHEN v_campo = 'A1' THEN v_lida ELSE a1 END,
         a2 = CASE WHEN v_campo = 'A2' THEN v_lida ELSE a2 END,
         a3 = CASE WHEN v_campo = 'A3' THEN v_lida ELSE a3 END,
         b1 = CASE WHEN v_campo = 'B1' THEN v_lida ELSE b1 END,
         b2 = CASE WHEN v_campo = 'B2' THEN v_lida ELSE b2 END,
         b3 = CASE WHEN v_campo = 'B3' THEN v_lida ELSE b3 END
   WHERE id_registro_abate = v_registro;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS tr_pesagem_desossa_peca_lida ON talvo_pec.pesagem_desossa;
CREATE TRIGGER tr_pesagem_desossa_peca_lida
  AFTER INSERT OR DELETE ON talvo_pec.pesagem_desossa
  FOR EACH ROW EXECUTE FUNCTION talvo_pec.pesagem_desossa_peca_lida();
