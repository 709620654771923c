-- Routines of schema TALVO_PCP: the start/stop history of order tables, shift
-- visibility, and the detected port of a scale.

-- History of an order table (HISTORICO_HORAS_TABELA_PCP): production control
-- starts a table with a row of situation 'A'; the open row (no DATA_FIM) holds
-- the current situation: 'A' or 'E' active, 'D' production entry deactivated.

-- "Programada" until a history row starts the table, then "Iniciada";
-- null for a table that does not exist.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM talvo_pcp.historico_horas_tabela_pcp h
                            WHERE h.id_tabela_pcp = t.id_tabela_pcp)
              THEN 'Iniciada' ELSE 'Programada' END::varchar
    FROM talvo_pcp.tabela_pcp t
   WHERE t.id_tabela_pcp = p_id_tabela_pcp
$$;

-- The situation letter of the table's open history row; null when none is open.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_historico(p_id_tabela_pcp numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT h.situacao
    FROM talvo_pcp.historico_horas_tabela_pcp h
   WHERE h.id_tabela_pcp = p_id_tabela_pcp
     AND h.data_fim IS NULL
   ORDER BY h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
   LIMIT 1
$$;

-- p_tipo 'E' ends (deactivates) the production entry of an active table;
-- 'A' activates the table. Either closes the open row and opens a new one
-- with the motive, stamped with the server clock and the database user.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_historico_horas_tabela_pcp_ativa_desativa(
  p_id_tabela_pcp numeric, p_motivo varchar, p_tipo varchar) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_atual varchar;
  v_nova  varchar;
BEGIN
  -- One change of a table at a time.
  PERFORM 1 FROM talvo_pcp.tabela_pcp t WHERE t.id_tabela_pcp = p_id_tabela_pcp FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Tabela PCP % não encontrada!', coalesce(p_id_tabela_pcp::text, '(nula)');
  END IF;
  v_atual := talvo_pcp.pkg_historico_horas_tabela_pcp_situacao_historico(p_id_tabela_pcp);
  CASE p_tipo
    WHEN 'E' THEN
      IF v_atual IS NULL OR v_atual NOT IN ('A', 'E') THEN
        RAISE EXCEPTION 'A entrada de produção da tabela PCP % não está ativa!', p_id_tabela_pcp;
      END IF;
      v_nova := 'D';
    WHEN 'A' THEN
      v_nova := 'A';
    ELSE
      RAISE EXCEPTION 'Tipo de ativação inválido: %', coalesce(p_tipo, '(nulo)');
  END CASE;
  UPDATE talvo_pcp.historico_horas_tabela_pcp h
     SET data_fim = localtimestamp(0)
   WHERE h.id_tabela_pcp = p_id_tabela_pcp
     AND h.data_fim IS NULL;
  INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, motivo, usuario)
  VALUES (p_id_tabela_pcp, v_nova, localtimestamp(0), p_motivo, session_user);
END $$;

-- 1 when the order table is visible now: it has no shift on this line, or its
-- shift is running (a shift whose end is not after its start runs past
-- midnight); else 0. Every mode applies the same rule.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_linha_producao_visualizaopturno(
  p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_modo varchar) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(
    (SELECT CASE
              WHEN tu.hora_inicio < tu.hora_fim
                THEN (to_char(localtimestamp, 'HH24:MI') >= tu.hora_inicio AND to_char(localtimestamp, 'HH24:MI') < tu.hora_fim)
              ELSE (to_char(localtimestamp, 'HH24:MI') >= tu.hora_inicio OR to_char(localtimestamp, 'HH24:MI') < tu.hora_fim)
            END::int::numeric
       FROM talvo_pcp.tabela_pcp t
       JOIN talvo_pcp.turno tu ON tu.id_turno = t.id_turno
      WHERE t.id_tabela_pcp = p_id_tabela_pcp
        AND tu.id_linha_producao = p_id_linha_producao),
    1)
$$;

-- Stores the serial port on which a terminal found its scale.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_parametro_balanca_item_setar_porta_serial_balanca(
  p_id_parametro_balanca_item numeric, p_porta varchar) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE talvo_pcp.parametro_balanca_item i
     SET porta = p_porta
   WHERE i.id_parametro_balanca_item = p_id_parametro_balanca_item;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Balança % não cadastrada para o terminal!', coalesce(p_id_parametro_balanca_item::text, '(nula)');
  END IF;
END $$;

-- Session flag of the box package: set while the program itself cancels or
-- ships boxes, so that what watches box changes knows who made them.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_set_setando_expedido_cancelado(p_valor numeric) RETURNS void
LANGUAGE sql AS $$ SELECT set_config('talvo.v_setando_expedido_cancelado', p_valor::text, false) $$;

-- One movement of a box in the stock account.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_incluir_conta_corrente(
  p_data timestamp, p_especie varchar, p_id_lote_entrada numeric, p_peso numeric, p_sequencial_produto numeric,
  p_tipo_movimento numeric, p_numero_caixa varchar, p_valor_unitario numeric, p_valor_total numeric,
  p_quebra numeric, p_codigo_empresa numeric, p_id_parametro_lote numeric, p_quantidade numeric,
  p_id_linha_producao numeric, p_codigo_almoxarifado numeric, p_id_pesagem_desossa numeric, p_id_quarteio numeric,
  p_operacao varchar, p_historico varchar) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_id numeric := nextval('talvo_ven.sq_conta_corrente_produto');
BEGIN
  INSERT INTO talvo_ven.conta_corrente_produto
    (sequencial_conta_corrente, data_saldo, data_digitacao, especie, id_lote_entrada, quantidade, quantidade2,
     sequencial_produto, codigo_tipo_movimentacao, documento, valor_unitario, valor_total, quebra,
     sequencial_lote, codigo_almoxarifado, id_pesagem_desossa, id_quarteio, operacao, origem, historico, usuario)
  VALUES (v_id, date_trunc('day', p_data), localtimestamp(0), p_especie, p_id_lote_entrada, p_peso, p_quantidade,
          p_sequencial_produto, p_tipo_movimento, p_numero_caixa, p_valor_unitario, p_valor_total, p_quebra,
          p_id_parametro_lote, p_codigo_almoxarifado, NULLIF(p_id_pesagem_desossa, 0), NULLIF(p_id_quarteio, 0),
          p_operacao, 'D', p_historico, trim(session_user));
  RETURN v_id;
END;
$$;

-- Products quartered automatically when weighed: their carcass side becomes a
-- box of its own at the scale.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_regra_quarteio_automatico_produto_quarteio_automatico(p_sequencial_produto numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM talvo_pcp.regra_quarteio_automatico r
                            WHERE r.sequencial_produto = p_sequencial_produto) THEN 1 ELSE 0 END::numeric
$$;

-- The box of an automatic quartering enters the stock account.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_quarteio_gerar_quarteio_automatico(
  p_id_registro_abate numeric, p_banda numeric, p_id_quarteio numeric, p_sequencial_produto numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  q record;
BEGIN
  SELECT qt.id_quarteio, le.id_lote_entrada, le.peso, le.numero_caixa, le.especie_movimento, le.tipo_movimento,
         le.codigo_almoxarifado, qt.id_linha_producao, qt.data_movimentacao
    INTO q
    FROM talvo_pcp.quarteio qt
    JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = qt.id_lote_entrada
   WHERE qt.id_quarteio = p_id_quarteio;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Quarteio % sem caixa!', p_id_quarteio;
  END IF;
  PERFORM talvo_pcp.pkg_lote_entrada_incluir_conta_corrente(
    q.data_movimentacao, q.especie_movimento, q.id_lote_entrada, q.peso, p_sequencial_produto, q.tipo_movimento,
    q.numero_caixa, 0, 0, 0, talvo.pkg_talvo_get_empresa(), NULL, 1, q.id_linha_producao, q.codigo_almoxarifado,
    0, p_id_quarteio, 'E', 'Quarteio automático');
END;
$$;

-- Dismantling a pallet (PKG_PALLET.DESMONTAR_PALLET): the boxes still in
-- stock leave it (their LOTE_ENTRADA.ID_PALLET cleared), so its label finds
-- no box any more; boxes consumed or shipped keep the pallet they came on.
-- p_automatico is 1 when the read of one of its boxes dismantled it (the
-- pallet's DESMONTAR_AUTOMATICO); both ways dismantle it the same.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_pallet_desmontar_pallet(p_id_pallet numeric, p_automatico numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE talvo_pcp.lote_entrada SET id_pallet = NULL
   WHERE id_pallet = p_id_pallet AND coalesce(cancelado, 0) = 0 AND coalesce(expedido, 0) = 0
$$;

-- The next box number of a company: the box-number sequence through the
-- company's mask ("00000000" without one; "0" a digit always written, "#" one
-- written when needed), followed by the production line as "000" when the
-- company prints its factory code and the box is made on a line.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_numero_caixa_empresa(
  p_codigo_empresa numeric, p_id_linha_producao numeric) RETURNS varchar
LANGUAGE plpgsql AS $$
DECLARE
  v_mascara varchar;
  v_fabrica numeric;
  v_numero  varchar;
BEGIN
  SELECT nullif(trim(p.formato_numero_caixa), ''), p.imprime_empresa INTO v_mascara, v_fabrica
    FROM talvo_pcp.parametro_numero_etiqueta p
   WHERE p.codigo_empresa = p_codigo_empresa;
  v_mascara := coalesce(v_mascara, '00000000');
  IF v_mascara !~ '^[0#]+$' THEN
    RAISE EXCEPTION 'Formato do número da caixa (%) inválido!', v_mascara;
  END IF;
  v_numero := to_char(nextval('talvo_pcp.sq_numero_caixa'), 'FM' || translate(v_mascara, '#', '9'));
  IF v_fabrica = 1 AND p_id_linha_producao IS NOT NULL THEN
    v_numero := v_numero || to_char(p_id_linha_producao, 'FM000');
  END IF;
  RETURN v_numero;
END;
$$;

-- The next box number of a production line (PKG_LOTE_ENTRADA.GERA_NUMERO_CAIXA),
-- by the rule of the line's company.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_gera_numero_caixa(p_id_linha_producao numeric)
RETURNS varchar LANGUAGE sql AS $$
  SELECT talvo_pcp.pkg_lote_entrada_numero_caixa_empresa(
           (SELECT l.codigo_empresa FROM talvo_pcp.linha_producao l WHERE l.id_linha_producao = p_id_linha_producao),
           p_id_linha_producao)
$$;

-- The weights of the boxes that replace the boxes a weighing takes (p_total
-- kg in all): the weighed box (its weight in whole grams) first, then, when
-- anything remains, one box with all of the rest, so the new boxes hold what
-- the boxes taken held. A weight of nothing, or above what the boxes hold, is
-- refused.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_pesos_substitutos(p_total numeric, p_novo_peso numeric)
RETURNS numeric[] LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_novo numeric := round(p_novo_peso, 3);
BEGIN
  IF v_novo IS NULL OR v_novo <= 0 OR p_total IS NULL OR v_novo > p_total THEN
    RAISE EXCEPTION 'Peso % inválido para caixas de % kg!', p_novo_peso, p_total;
  END IF;
  IF v_novo = p_total THEN
    RETURN ARRAY[v_novo];
  END IF;
  RETURN ARRAY[v_novo, p_total - v_novo];
END;
$$;

-- Boxes replaced by others leave stock for good: their entries in the stock
-- account go with them.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_remove_caixas(p_ids numeric[]) RETURNS void
LANGUAGE sql AS $$
  DELETE FROM talvo_ven.conta_corrente_produto WHERE id_lote_entrada = ANY (p_ids);
  DELETE FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = ANY (p_ids);
$$;

-- A replacing box: a copy of the model box with its own id, number and weight.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_copia_caixa(
  p_modelo talvo_pcp.lote_entrada, p_id numeric, p_numero_caixa varchar, p_peso numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  m talvo_pcp.lote_entrada := p_modelo;
BEGIN
  m.id_lote_entrada := p_id;
  m.numero_caixa := p_numero_caixa;
  m.peso := p_peso;
  m.quantidade := 1;
  m.usuario_criacao := trim(session_user);
  INSERT INTO talvo_pcp.lote_entrada SELECT m.*;
END;
$$;

-- A replacing box enters the stock account as a copy of the model entry
-- with its own weight.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_copia_conta_corrente(
  p_modelo talvo_ven.conta_corrente_produto, p_id_lote_entrada numeric, p_numero_caixa varchar, p_peso numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  c talvo_ven.conta_corrente_produto := p_modelo;
BEGIN
  c.sequencial_conta_corrente := nextval('talvo_ven.sq_conta_corrente_produto');
  c.quantidade := p_peso;
  c.usuario := trim(session_user);
  c.id_lote_entrada := p_id_lote_entrada;
  c.quantidade2 := 1;
  c.historico := p_numero_caixa;
  INSERT INTO talvo_ven.conta_corrente_produto SELECT c.*;
END;
$$;

-- The boxes of a lot-grouped label ("OP", an order table's) that a weighing
-- takes, replaced by the weighed box (p_id_novo, p_novo_peso) and, when the
-- weight does not take them all, one box with what remains: each a copy of
-- the newest box taken, numbered for the order table's line. The boxes taken
-- leave the stock account with them; the new boxes enter it as a copy of the
-- newest box's first entry with their own weight; the automatic exits that
-- named the boxes taken name the new ones.
CREATE OR REPLACE FUNCTION talvo_pcp.pkg_lote_entrada_substitui_caixas(
  p_ids numeric[], p_id_novo numeric, p_novo_peso numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  m           talvo_pcp.lote_entrada%ROWTYPE;
  c           talvo_ven.conta_corrente_produto%ROWTYPE;
  v_conta     boolean;
  v_total     numeric;
  v_ultimo    numeric;
  v_linha     numeric;
  v_pesagens  numeric[];
  v_proxima   integer := 1;
  v_id        numeric;
  v_peso      numeric;
  v_numero    varchar;
BEGIN
  SELECT sum(peso), max(id_lote_entrada) INTO v_total, v_ultimo
    FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = ANY (p_ids);
  IF v_ultimo IS NULL THEN
    RETURN;
  END IF;
  SELECT * INTO m FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = v_ultimo;
  SELECT t.id_linha_producao INTO v_linha FROM talvo_pcp.tabela_pcp t WHERE t.id_tabela_pcp = m.id_tabela_pcp;
  SELECT * INTO c FROM talvo_ven.conta_corrente_produto
   WHERE id_lote_entrada = v_ultimo ORDER BY sequencial_conta_corrente LIMIT 1;
  v_conta := FOUND;
  SELECT array_agg(id_pesagem_desossa ORDER BY id_pesagem_desossa_saida_auto) INTO v_pesagens
    FROM talvo_pec.pesagem_desossa_saida_auto WHERE id_lote_entrada = ANY (p_ids);
  DELETE FROM talvo_pec.pesagem_desossa_saida_auto WHERE id_lote_entrada = ANY (p_ids);
  PERFORM talvo_pcp.pkg_lote_entrada_remove_caixas(p_ids);

  v_id := p_id_novo;
  FOREACH v_peso IN ARRAY talvo_pcp.pkg_lote_entrada_pesos_substitutos(v_total, p_novo_peso) LOOP
    v_numero := talvo_pcp.pkg_lote_entrada_gera_numero_caixa(v_linha);
    IF v_id = 0 THEN
      v_id := nextval('talvo_pcp.sq_lote_entrada');
    END IF;
    PERFORM talvo_pcp.pkg_lote_entrada_copia_caixa(m, v_id, v_numero, v_peso);
    IF v_proxima <= coalesce(array_length(v_pesagens, 1), 0) THEN
      INSERT INTO talvo_pec.pesagem_desossa_saida_auto (id_pesagem_desossa_saida_auto, id_pesagem_desossa, id_lote_entrada)
      VALUES (nextval('talvo_pec.sq_pesagem_desossa_saida_auto'), v_pesagens[v_proxima], v_id);
      v_proxima := v_proxima + 1;
    END IF;
    IF v_conta THEN
      PERFORM talvo_pcp.pkg_lote_entrada_copia_conta_corrente(c, v_id, v_numero, v_peso);
    END IF;
    v_id := 0;
  END LOOP;
END;
$$;
