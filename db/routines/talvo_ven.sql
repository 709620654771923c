-- Routines of schema TALVO_VEN: label layouts, packaging, reception items.

-- Records that a label layout was used today.
CREATE OR REPLACE FUNCTION talvo_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
LANGUAGE sql AS $$
  UPDATE talvo_ven.layout_exp l
     SET data_ultima_utilizacao = date_trunc('day', localtimestamp(0))
   WHERE l.id_layout_exp = p_id_layout_exp;
$$;

-- Gross packaging weight of a box of the product holding p_pecas pieces: the
-- weight stated for that count (PESO_BRUTO_PRODUTO), else the collective
-- packaging plus one individual packaging per piece.
CREATE OR REPLACE FUNCTION talvo_ven.peso_bruto_produto(p_sequencial_produto numeric, p_pecas numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT b.peso_bruto FROM talvo_ven.peso_bruto_produto b
                    WHERE b.sequencial_produto = p.sequencial_produto AND b.quantidade_pecas = p_pecas),
                  COALESCE(p.embalagem_coletiva, 0) + COALESCE(p.embalagem_individual, 0) * p_pecas)
    FROM talvo_ven.produto p
   WHERE p.sequencial_produto = p_sequencial_produto
$$;

-- The next box number of a reception item of the company
-- (PKG_ITEM_RECEPCAO_PRODUTO.GERA_NUMERO_CAIXA): the company's box-number
-- rule; a received box is made on no line of the plant.
CREATE OR REPLACE FUNCTION talvo_ven.pkg_item_recepcao_produto_gera_numero_caixa(p_codigo_empresa numeric)
RETURNS varchar LANGUAGE sql AS $$
  SELECT talvo_pcp.pkg_lote_entrada_numero_caixa_empresa(p_codigo_empresa, NULL)
$$;

-- The boxes of a reception's lot-grouped label ("RP") that a weighing takes
-- (p_ids), replaced by a reception item of the weighed weight (p_id_novo,
-- p_novo_peso) and, when the weight does not take them all, one item with
-- all the rest: the new items hold what the boxes taken held. The reception
-- items of the boxes taken go, newest box first (an order lot item of a
-- reception of type 'X' with them); the new items are copies of the item of
-- the oldest box, numbered by its reception's company, each with its box (a
-- copy of that item's newest box) and its stock entry (a copy of that box's
-- first entry with the new weight). The boxes taken leave the stock account
-- with them.
CREATE OR REPLACE FUNCTION talvo_ven.pkg_item_recepcao_produto_substitui_caixas(
  p_ids numeric[], p_id_novo numeric, p_novo_peso numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  r          record;
  item       talvo_ven.item_recepcao_produto%ROWTYPE;
  caixa      talvo_pcp.lote_entrada%ROWTYPE;
  c          talvo_ven.conta_corrente_produto%ROWTYPE;
  v_conta    boolean := false;
  v_empresa  numeric;
  v_total    numeric;
  v_pesos    numeric[];
  v_peso     numeric;
  v_id       numeric;
  v_caixa    numeric;
  v_numero   varchar;
BEGIN
  SELECT sum(le.peso) INTO v_total
    FROM talvo_pcp.lote_entrada le
    JOIN talvo_ven.item_recepcao_produto irp ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto
   WHERE le.id_lote_entrada = ANY (p_ids);
  IF v_total IS NULL THEN
    RETURN;
  END IF;
  v_pesos := talvo_pcp.pkg_lote_entrada_pesos_substitutos(v_total, p_novo_peso);
  FOR r IN
    SELECT le.id_item_recepcao_produto, rp.codigo_empresa, rp.tipo_recepcao,
           max(le.id_lote_entrada) AS ultimo_id_lote_entrada,
           row_number() OVER (ORDER BY max(le.id_lote_entrada) DESC) AS linha,
           count(*) OVER () AS linhas
      FROM talvo_pcp.lote_entrada le
      JOIN talvo_ven.item_recepcao_produto irp ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto
      LEFT JOIN talvo_ven.recepcao_produto rp ON rp.id_recepcao_produto = irp.id_recepcao_produto
     WHERE le.id_lote_entrada = ANY (p_ids)
     GROUP BY le.id_item_recepcao_produto, rp.codigo_empresa, rp.tipo_recepcao
     ORDER BY max(le.id_lote_entrada) DESC
  LOOP
    IF r.tipo_recepcao = 'X' THEN
      DELETE FROM talvo_ven.item_pedido_lote ipl
       USING talvo_pcp.lote_entrada le
       WHERE le.id_item_recepcao_produto = r.id_item_recepcao_produto AND le.id_lote_entrada = ANY (p_ids)
         AND ipl.id_item_pedido_lote = le.id_item_pedido_lote;
    END IF;
    IF r.linha = r.linhas THEN
      SELECT * INTO item FROM talvo_ven.item_recepcao_produto
       WHERE id_item_recepcao_produto = r.id_item_recepcao_produto;
      SELECT * INTO caixa FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = r.ultimo_id_lote_entrada;
      SELECT * INTO c FROM talvo_ven.conta_corrente_produto
       WHERE id_lote_entrada = r.ultimo_id_lote_entrada ORDER BY sequencial_conta_corrente LIMIT 1;
      v_conta := FOUND;
      v_empresa := r.codigo_empresa;
    END IF;
    DELETE FROM talvo_ven.item_recepcao_produto WHERE id_item_recepcao_produto = r.id_item_recepcao_produto;
  END LOOP;
  PERFORM talvo_pcp.pkg_lote_entrada_remove_caixas(p_ids);

  v_id := p_id_novo;
  FOREACH v_peso IN ARRAY v_pesos LOOP
    v_numero := talvo_ven.pkg_item_recepcao_produto_gera_numero_caixa(v_empresa);
    IF v_id = 0 THEN
      v_id := nextval('talvo_ven.sq_item_recepcao_produto');
    END IF;
    INSERT INTO talvo_ven.item_recepcao_produto
      (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, codigo_almoxarifado, quantidade,
       forma_entrada, data_producao, id_destino_recepcao_produto, tara_caixa, tara_embalagem, tara_total,
       id_idioma, sequencia_rastreabilidade, banda, id_recepcao_item_rastreado, sequencial_produto_origem,
       data_abate, data_validade, numero_lote, id_gancheira, sif, quantidade_gancheira, etiqueta_fornecedor,
       id_ordem_transferencia_item, id_pallet, numero_nota_entrada, nome_terminal,
       numero_caixa, peso, peso_bruto, usuario)
    VALUES
      (v_id, item.id_recepcao_produto, item.sequencial_produto, item.codigo_almoxarifado, item.quantidade,
       item.forma_entrada, item.data_producao, item.id_destino_recepcao_produto, item.tara_caixa,
       item.tara_embalagem, item.tara_total, item.id_idioma, item.sequencia_rastreabilidade, item.banda,
       item.id_recepcao_item_rastreado, item.sequencial_produto_origem, item.data_abate, item.data_validade,
       item.numero_lote, item.id_gancheira, item.sif, item.quantidade_gancheira, item.etiqueta_fornecedor,
       item.id_ordem_transferencia_item, item.id_pallet, item.numero_nota_entrada, item.nome_terminal,
       v_numero, v_peso, v_peso, trim(session_user));
    caixa.id_item_recepcao_produto := v_id;
    caixa.id_item_pedido_lote := NULL;
    v_caixa := nextval('talvo_pcp.sq_lote_entrada');
    PERFORM talvo_pcp.pkg_lote_entrada_copia_caixa(caixa, v_caixa, v_numero, v_peso);
    IF v_conta THEN
      PERFORM talvo_pcp.pkg_lote_entrada_copia_conta_corrente(c, v_caixa, v_numero, v_peso);
    END IF;
    v_id := 0;
  END LOOP;
END;
$$;
