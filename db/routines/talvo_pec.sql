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

-- A pallet read whole in "Leitor" (PKG_PESAGEM_DESOSSA.INCLUIR_REGISTROS_PALLET):
-- one weighing per box of the pallet not weighed yet, in the order of the
-- order table that makes the box's product, with the box label's weight; the
-- box is consumed and the stock account written as for any weighing. The
-- boxes and each order are locked while their rows are written; a box no
-- longer in stock, or one whose product no order of the table makes, refuses
-- the whole pallet (the caller's transaction rolls back). The number of
-- weighings written.
CREATE OR REPLACE FUNCTION talvo_pec.pkg_pesagem_desossa_incluir_registros_pallet(
  p_id_pallet numeric, p_id_tabela_pcp numeric, p_id_tipificacao_gado numeric, p_id_especie_gado numeric,
  p_id_qualidade_carcaca numeric, p_id_endereco numeric, p_nome_terminal varchar, p_tara numeric)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
  c        record;
  v_ordem  numeric;
  v_numero numeric;
  v_id     numeric;
  v_total  integer := 0;
BEGIN
  FOR c IN SELECT le.id_lote_entrada, le.numero_caixa, le.sequencial_produto, le.peso,
                  coalesce(le.cancelado, 0) AS cancelado, coalesce(le.expedido, 0) AS expedido
             FROM talvo_pcp.lote_entrada le
            WHERE le.id_pallet = p_id_pallet
              AND NOT EXISTS (SELECT 1 FROM talvo_pec.pesagem_desossa pd WHERE pd.id_lote_entrada = le.id_lote_entrada)
            ORDER BY le.id_lote_entrada
              FOR UPDATE OF le
  LOOP
    IF c.cancelado = 1 OR c.expedido = 1 THEN
      RAISE EXCEPTION 'A caixa % do pallet % não está mais em estoque!', c.numero_caixa, p_id_pallet;
    END IF;
    SELECT o.id_ordem_producao INTO v_ordem
      FROM talvo_pcp.ordem_producao o
     WHERE o.id_tabela_pcp = p_id_tabela_pcp AND o.sequencial_produto = c.sequencial_produto
     ORDER BY o.id_ordem_producao
     LIMIT 1
       FOR UPDATE;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'O produto da caixa % não pertence a nenhuma Ordem de Produção da tabela %!',
        c.numero_caixa, p_id_tabela_pcp;
    END IF;
    SELECT coalesce(max(numero), 0) + 1 INTO v_numero FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = v_ordem;
    v_id := nextval('talvo_pec.sq_pesagem_desossa');
    INSERT INTO talvo_pec.pesagem_desossa
      (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, data_movimento, forma_entrada,
       usuario, nome_terminal, id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca, id_endereco_almoxarifado,
       id_lote_entrada, etiqueta_rastreabilidade, tara_carretilha, tara_carretilha_produto, tara_gancheira,
       tara_gancheira_produto, tara_balancim)
    VALUES
      (v_id, v_ordem, v_numero, c.peso, c.sequencial_produto, localtimestamp(0), 'L',
       trim(session_user), p_nome_terminal, p_id_especie_gado, p_id_tipificacao_gado, p_id_qualidade_carcaca, p_id_endereco,
       c.id_lote_entrada, c.numero_caixa, coalesce(p_tara, 0), coalesce(p_tara, 0), 0, 0, 0);
    UPDATE talvo_pcp.lote_entrada
       SET data_cancelamento = date_trunc('day', localtimestamp(0)), usuario_cancelamento = trim(session_user), cancelado = 1
     WHERE id_lote_entrada = c.id_lote_entrada;
    PERFORM talvo_pec.pkg_pesagem_desossa_inserir_registro_capote(v_id);
    v_total := v_total + 1;
  END LOOP;
  RETURN v_total;
END;
$$;

-- Reversal of deboning weighings (the last weighing, or the weighings of a
-- label read). One call is one transaction of the caller: every weighing
-- named, and every other weighing of the boxes they consumed, is removed with
-- exactly its own stock-account movements; each box consumed is back in
-- stock; a composite-product box gets its whole-box movement back; a
-- slaughter label's automatic quartering is reversed. The rows are locked
-- first and checked under the lock, so two terminals reversing one weighing
-- reverse it once and the second is told. The slaughter record's piece flags
-- follow the deleted weighings through tr_pesagem_desossa_peca_lida.
CREATE OR REPLACE FUNCTION talvo_pec.pkg_pesagem_desossa_estornar(p_ids numeric[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_pedidos   numeric[];
  v_caixas    numeric[];
  v_ids       numeric[];
  v_faltando  numeric;
  v_quarteia  boolean;
  v_quarteios jsonb;
  cx          record;
  q           record;
BEGIN
  SELECT array_agg(DISTINCT id) INTO v_pedidos FROM unnest(p_ids) id WHERE id IS NOT NULL;
  IF v_pedidos IS NULL THEN
    RAISE EXCEPTION 'Nenhuma pesagem para estornar!';
  END IF;
  PERFORM 1 FROM talvo_pec.pesagem_desossa
   WHERE id_pesagem_desossa = ANY (v_pedidos) ORDER BY id_pesagem_desossa FOR UPDATE;
  SELECT min(id) INTO v_faltando FROM unnest(v_pedidos) id
   WHERE NOT EXISTS (SELECT 1 FROM talvo_pec.pesagem_desossa p WHERE p.id_pesagem_desossa = id);
  IF v_faltando IS NOT NULL THEN
    RAISE EXCEPTION 'Pesagem % não encontrada! Já foi estornada?', v_faltando;
  END IF;

  -- The boxes the weighings consumed, by each weighing's own box.
  SELECT array_agg(DISTINCT id_lote_entrada) INTO v_caixas FROM talvo_pec.pesagem_desossa
   WHERE id_pesagem_desossa = ANY (v_pedidos) AND id_lote_entrada IS NOT NULL;
  v_caixas := coalesce(v_caixas, '{}');
  PERFORM 1 FROM talvo_pcp.lote_entrada
   WHERE id_lote_entrada = ANY (v_caixas) ORDER BY id_lote_entrada FOR UPDATE;
  SELECT array_agg(id_pesagem_desossa) INTO v_ids
    FROM (SELECT id_pesagem_desossa FROM talvo_pec.pesagem_desossa
           WHERE id_pesagem_desossa = ANY (v_pedidos) OR id_lote_entrada = ANY (v_caixas)
           ORDER BY id_pesagem_desossa FOR UPDATE) x;

  -- A composite-product box left the stock whole when it was read: it comes back whole.
  FOR cx IN SELECT le.id_lote_entrada, le.especie_movimento, le.peso, le.sequencial_produto, le.tipo_movimento,
                  le.numero_caixa, le.id_parametro_lote, le.quantidade, le.codigo_almoxarifado,
                  (SELECT t.id_linha_producao FROM talvo_pec.pesagem_desossa pd
                     JOIN talvo_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao
                     JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
                    WHERE pd.id_lote_entrada = le.id_lote_entrada
                    ORDER BY pd.id_pesagem_desossa LIMIT 1) AS id_linha_producao
             FROM talvo_pcp.lote_entrada le
             JOIN talvo_ven.item_recepcao_produto irp ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto
            WHERE le.id_lote_entrada = ANY (v_caixas) AND irp.sequencial_produto_origem IS NOT NULL
            ORDER BY le.id_lote_entrada
  LOOP
    PERFORM talvo_pcp.pkg_lote_entrada_incluir_conta_corrente(
      localtimestamp(0), cx.especie_movimento, cx.id_lote_entrada, cx.peso, cx.sequencial_produto, cx.tipo_movimento,
      cx.numero_caixa, 0, 0, 0, talvo.pkg_talvo_get_empresa(), cx.id_parametro_lote, cx.quantidade,
      cx.id_linha_producao, cx.codigo_almoxarifado, 0, 0, 'E', NULL);
  END LOOP;

  -- The automatic quarterings to reverse, read before their weighings go:
  -- only a slaughter label names the record and side of one.
  SELECT coalesce(max(cfg.gerar_estoque_abate), ' ') = 'X' AND coalesce(max(cfg.versao_controle_estoque), 1) <> 2
    INTO v_quarteia
    FROM talvo.config_talvo cfg;
  IF v_quarteia THEN
    SELECT jsonb_agg(DISTINCT jsonb_build_object(
             'id_lote_entrada', pd.id_lote_entrada,
             'id_registro_abate', substr(trim(pd.etiqueta_rastreabilidade), 2, 13)::numeric,
             'banda', translate(substr(trim(pd.etiqueta_rastreabilidade), 15, 1), 'AB', '12')::numeric))
      INTO v_quarteios
      FROM talvo_pec.pesagem_desossa pd
     WHERE pd.id_pesagem_desossa = ANY (v_ids)
       AND trim(pd.etiqueta_rastreabilidade) ~ '^R[0-9]{13}[12AB]'
       AND talvo_pcp.pkg_regra_quarteio_automatico_produto_quarteio_automatico(pd.sequencial_produto) = 1;
  END IF;

  UPDATE talvo_pec.pesagem_desossa SET sq_conta_corrente_entrada = NULL, sq_conta_corrente_saida = NULL
   WHERE id_pesagem_desossa = ANY (v_ids);
  DELETE FROM talvo_ven.conta_corrente_produto c
   WHERE c.id_pesagem_desossa = ANY (v_ids) AND c.operacao = 'S';
  DELETE FROM talvo_ven.conta_corrente_produto c
   WHERE c.id_pesagem_desossa = ANY (v_ids) AND c.operacao = 'E';
  DELETE FROM talvo_pec.pesagem_desossa WHERE id_pesagem_desossa = ANY (v_ids);

  UPDATE talvo_pcp.lote_entrada SET cancelado = 0, data_cancelamento = NULL, usuario_cancelamento = NULL
   WHERE id_lote_entrada = ANY (v_caixas);

  FOR q IN SELECT * FROM jsonb_to_recordset(coalesce(v_quarteios, '[]'))
                    AS x(id_lote_entrada numeric, id_registro_abate numeric, banda numeric)
  LOOP
    UPDATE talvo_pcp.quarteio SET data_estorno = localtimestamp(0), usuario_estorno = trim(session_user)
     WHERE id_lote_entrada = q.id_lote_entrada AND data_estorno IS NULL
       AND coalesce(origem, ' ') NOT IN ('H', 'A', 'P');
    PERFORM talvo_pcp.pkg_quarteio_estornar_quarteio_automatico(q.id_registro_abate, q.banda);
  END LOOP;
END;
$$;

-- The automatic quarterings of a carcass side made at the deboning scale
-- (origin 'D') whose box still stands in the stock account: the box leaves
-- the stock (its movements removed, the box cancelled) and the quartering is
-- marked reversed. A side without one is left as it is.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_quarteio_estornar_quarteio_automatico(p_id_registro_abate numeric, p_banda numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  q record;
BEGIN
  FOR q IN SELECT qt.id_quarteio, qt.id_lote_entrada FROM talvo_pcp.quarteio qt
            WHERE qt.id_registro_abate = p_id_registro_abate AND qt.banda = p_banda AND qt.origem = 'D'
              AND EXISTS (SELECT 1 FROM talvo_ven.conta_corrente_produto c
                           WHERE c.id_quarteio = qt.id_quarteio AND c.operacao = 'E')
            ORDER BY qt.id_quarteio FOR UPDATE OF qt
  LOOP
    DELETE FROM talvo_ven.conta_corrente_produto WHERE id_quarteio = q.id_quarteio;
    UPDATE talvo_pcp.lote_entrada
       SET cancelado = 1, data_cancelamento = trunc(localtimestamp(0)), usuario_cancelamento = trim(session_user)
     WHERE id_lote_entrada = q.id_lote_entrada;
    UPDATE talvo_pcp.quarteio
       SET data_estorno = coalesce(data_estorno, localtimestamp(0)), usuario_estorno = coalesce(usuario_estorno, trim(session_user))
     WHERE id_quarteio = q.id_quarteio;
  END LOOP;
END;
$$;
