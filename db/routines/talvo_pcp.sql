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
