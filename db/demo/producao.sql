-- Production: yesterday's closed order table and today's order tables with
-- their start/stop history, production orders (OP), the weighings recorded so
-- far, one return of raw material, the stock ledger and the stops of today.
--
-- Today's tables (DATA_PROGRAMACAO = today at midnight):
--   line 1 (deboning, stages)   1001 domestic market  started 06:00   "Iniciada", active
--                               1002 EU export        started 06:30   "Iniciada", active
--                               1003 offal            started 07:00   "Iniciada", active
--   line 2 (industrialised)     2001 hamburger        started 06:15   "Iniciada", active
--                               2002 meatballs        not started     "Programada"
--                               2003 kafta            started 06:15, entry deactivated at 09:00

INSERT INTO talvo_pcp.tabela_pcp
  (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao, prioridade,
   id_familia, origem, operacao, situacao, codigo_unidade_medida, id_parametro_lote,
   id_lote_abate, lote_abate_etiqueta, data_encerramento)
VALUES
  (1000, 1, 1, pg_temp.dia(-1), 'Desossa de quartos bovinos',                1, 4, 'P', 'C', 'C', 'KG', 1, NULL, 0, pg_temp.momento(-1, '17:45')),
  (1001, 1, 1, pg_temp.dia(0),  'Desossa de quartos bovinos - Mercado Interno', 1, 4, 'P', 'C', 'A', 'KG', 1, NULL, 0, NULL),
  (1002, 1, 1, pg_temp.dia(0),  'Desossa de quartos bovinos - Exportação UE',   2, 4, 'P', 'C', 'A', 'KG', 1, 1,    1, NULL),
  (1003, 1, 1, pg_temp.dia(0),  'Miúdos bovinos',                              3, 5, 'P', 'C', 'A', 'UN', 1, NULL, 0, NULL),
  (2001, 1, 2, pg_temp.dia(0),  'Hambúrguer bovino',                           1, 6, 'P', 'C', 'A', 'KG', 1, NULL, 0, NULL),
  (2002, 1, 2, pg_temp.dia(0),  'Almôndega bovina',                            2, 6, 'P', 'C', 'A', 'KG', 1, NULL, 0, NULL),
  (2003, 1, 2, pg_temp.dia(0),  'Kafta bovina',                                3, 6, 'P', 'C', 'A', 'KG', 1, NULL, 0, NULL);

-- Start/stop history kept by production control: an open row ('A' active,
-- 'D' production entry deactivated) gives the table's current situation.
INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, motivo, usuario) VALUES
  (1000, 'A', pg_temp.momento(-1, '06:00'), pg_temp.momento(-1, '17:45'), NULL, 'SUPERVISOR'),
  (1001, 'A', pg_temp.hoje('06:00'), NULL, NULL, 'SUPERVISOR'),
  (1002, 'A', pg_temp.hoje('06:30'), NULL, NULL, 'SUPERVISOR'),
  (1003, 'A', pg_temp.hoje('07:00'), NULL, NULL, 'SUPERVISOR'),
  (2001, 'A', pg_temp.hoje('06:15'), NULL, NULL, 'SUPERVISOR'),
  (2003, 'A', pg_temp.hoje('06:15'), pg_temp.hoje('09:00'), NULL, 'SUPERVISOR'),
  (2003, 'D', pg_temp.hoje('09:00'), NULL, 'Produção Finalizada', 'OPERADOR');

-- Products of each table and the sales order (market) they serve.
INSERT INTO talvo_pcp.item_tabela_pcp
  (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_ordem_venda, id_idioma, id_layout_exp, fator_rastreabilidade_desossa)
VALUES
  ( 1, 1000, 101, 5001, 1, NULL, 1),
  ( 2, 1001, 101, 5001, 1, NULL, 1),
  ( 3, 1001, 102, 5001, 1, NULL, 1),
  ( 4, 1001, 103, 5001, 1, NULL, 1),
  ( 5, 1002, 101, 5002, 1, NULL, 1),
  ( 6, 1002, 102, 5002, 1, NULL, 1),
  ( 7, 1003, 201, NULL, 1, NULL, 1),
  ( 8, 1003, 202, NULL, 1, NULL, 1),
  ( 9, 2001, 301, NULL, 1, NULL, 1),
  (10, 2001, 302, NULL, 1, NULL, 1),
  (11, 2001, 303, NULL, 1, NULL, 1),
  (12, 2002, 301, NULL, 1, NULL, 1),
  (13, 2003, 301, NULL, 1, NULL, 1);

-- Production orders: the raw material each table consumes. SITUACAO 'P' open,
-- 'A' closed (10032 was closed by hand). Line 1 works in stages: process 1
-- (deboning) or 2 (trimming). The EU orders carry the slaughter date, so
-- their boxes and traceability labels are read.
INSERT INTO talvo_pcp.ordem_producao
  (id_ordem_producao, id_tabela_pcp, codigo_empresa, data, sequencial_produto, codigo_unidade_medida,
   quantidade, situacao, id_processo, id_procedencia, id_parametro_lote, data_abate, id_lote_abate,
   placa, numero_certificado, observacao, sif, sobra, id_recepcao_produto, id_recepcao_item_rastreado,
   ignora_leitura_etiqueta, ignora_pesagem_conferencia)
VALUES
  (10001, 1000, 1, pg_temp.dia(-1), 101, 'KG', 1500, 'A', 1, 1, 1, NULL, NULL, 'QRT4B17', NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (10011, 1001, 1, pg_temp.dia(0), 101, 'KG', 2400, 'P', 1, 1, 1, NULL, NULL, 'QRT4B17', NULL,
   'Prioridade para o pedido 5001 do mercado interno.', NULL, 0, NULL, 0, 0, 0),
  (10012, 1001, 1, pg_temp.dia(0), 102, 'KG', 1800, 'P', 1, 1, 1, NULL, NULL, 'QRT4B17', NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (10013, 1001, 1, pg_temp.dia(0), 103, 'KG', 600, 'P', 2, 1, 1, NULL, NULL, 'QRT4B17', NULL,
   'Refile das pontas de agulha para retalho 80/20.', NULL, 0, NULL, 0, 0, 0),
  (10021, 1002, 1, pg_temp.dia(0), 101, 'KG', 1200, 'P', 1, 1, 1, pg_temp.dia(-2), 1, 'BRA2E19', 'CSI-UE-0012',
   'Lote de abate 12 habilitado para a União Europeia. Conferir pH e maturação.', NULL, 0, NULL, 0, 0, 0),
  (10022, 1002, 1, pg_temp.dia(0), 102, 'KG', 900, 'P', 1, 1, 1, pg_temp.dia(-2), 1, 'BRA2E19', 'CSI-UE-0012',
   NULL, NULL, 0, NULL, 0, 0, 0),
  (10031, 1003, 1, pg_temp.dia(0), 201, 'UN', 80, 'P', 1, 1, 1, NULL, NULL, NULL, NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (10032, 1003, 1, pg_temp.dia(0), 202, 'UN', 60, 'A', 1, 1, 1, NULL, NULL, NULL, NULL,
   'Encerrada pela supervisão: matéria-prima esgotada.', NULL, 0, NULL, 0, 0, 0),
  (20011, 2001, 1, pg_temp.dia(0), 301, 'KG', 500, 'P', NULL, 1, 1, NULL, NULL, NULL, NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (20012, 2001, 1, pg_temp.dia(0), 302, 'KG', 200, 'P', NULL, 1, 1, NULL, NULL, NULL, NULL,
   'Usar primeiro o lote da OP 1000 (acém em cubos).', NULL, 0, NULL, 0, 0, 0),
  (20013, 2001, 1, pg_temp.dia(0), 303, 'KG', 300, 'P', NULL, 1, 1, NULL, NULL, NULL, NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (20021, 2002, 1, pg_temp.dia(0), 301, 'KG', 400, 'P', NULL, 2, 1, NULL, NULL, NULL, NULL,
   NULL, NULL, 0, NULL, 0, 0, 0),
  (20031, 2003, 1, pg_temp.dia(0), 301, 'KG', 300, 'P', NULL, 1, 1, NULL, NULL, NULL, NULL,
   NULL, NULL, 0, NULL, 0, 0, 0);

INSERT INTO talvo_pcp.ordem_producao_lote (id_ordem_producao, id_lote_abate) VALUES
  (10021, 1),
  (10022, 1);

-- Qualified origins (destinations) an order accepts.
INSERT INTO talvo_pcp.ordem_producao_procedencia (id_ordem_producao, id_destino_abate) VALUES
  (10011, 1),
  (10012, 1),
  (10021, 2),
  (10022, 2);

-- Terminals of each order (used when PARAMETROS.CONTROLA_PRODUCAO_TERMINAL = 1):
-- every order of today on this machine, line 2 also on the second station.
INSERT INTO talvo_pcp.ordem_producao_terminal (id_ordem_producao, id_parametro_balanca)
SELECT o.id_ordem_producao, p.id_parametro_balanca
  FROM talvo_pcp.ordem_producao o
  JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
  JOIN talvo_pcp.parametro_balanca p
    ON p.id_parametro_balanca = 1 OR (p.id_parametro_balanca = 2 AND t.id_linha_producao = 2)
 WHERE t.data_programacao = pg_temp.dia(0);

-- Weighings recorded today. FORMA_ENTRADA 'B' scale, 'M' manual, 'L' reader,
-- 'A' reader and scale; boxes read are consumed (LOTE_ENTRADA.CANCELADO = 1).
INSERT INTO talvo_pec.pesagem_desossa
  (id_pesagem_desossa, id_ordem_producao, numero, sequencial_produto, codigo_material, peso,
   data_movimento, forma_entrada, usuario, nome_terminal,
   id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca, id_parametro_lote,
   id_lote_entrada, etiqueta_rastreabilidade, id_registro_abate, banda,
   tara_carretilha, tara_carretilha_produto, tara_gancheira, tara_gancheira_produto, tara_balancim,
   id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara,
   id_endereco_almoxarifado, id_local_producao, pesagem_gerada_processo_autom)
SELECT w.id, w.op, w.numero, o.sequencial_produto, pr.codigo_material, w.peso,
       pg_temp.hoje(w.hora), w.forma, w.usuario, coalesce(w.terminal, :'terminal'),
       w.especie, w.tipificacao, w.qualidade, 1,
       w.caixa, w.etiqueta, w.registro, w.banda,
       w.carretilha, w.carretilha, 0, 0, w.balancim,
       w.recipiente, r.peso, w.varas, w.varas * pr.tara_vara,
       CASE WHEN t.id_linha_producao = 1 THEN 3 ELSE 5 END, NULL, 0
  FROM (VALUES
    -- id  OP     nº peso     hora     forma usuário       terminal     esp tip qual caixa etiqueta             registro       banda carr  balanc recip varas
    ( 1, 10011, 1, 78.420, '06:12', 'B', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 2, 10011, 2, 81.150, '06:15', 'B', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 3, 10011, 3, 76.980, '06:19', 'B', 'OPERADOR',   NULL,        2, 3, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 4, 10011, 4, 79.600, '06:24', 'B', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 5, 10011, 5, 80.310, '06:28', 'B', 'OPERADOR',   NULL,        1, 1, 2, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 6, 10012, 1, 58.900, '06:40', 'B', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 7, 10012, 2, 61.240, '06:44', 'B', 'OPERADOR',   NULL,        2, 3, 2, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 8, 10012, 3, 57.680, '06:47', 'B', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 3.3, 0.0,   NULL, NULL),
    ( 9, 10013, 1, 27.350, '07:05', 'M', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 1.2,   NULL, NULL),
    (10, 10021, 1, 80.950, '07:10', 'A', 'OPERADOR',   NULL,        3, 3, 2, 5,    'R100000000000311',  1000000000003, 1,    3.3, 0.0,   NULL, NULL),
    (11, 10021, 2, 80.120, '07:13', 'A', 'OPERADOR',   NULL,        3, 3, 2, 6,    'R100000000000321',  1000000000003, 2,    3.3, 0.0,   NULL, NULL),
    (12, 10031, 1, 1.820,  '07:20', 'M', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (13, 10031, 2, 1.760,  '07:21', 'M', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (14, 10031, 3, 1.905,  '07:23', 'M', 'OPERADOR',   NULL,        2, 3, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (15, 10031, 4, 1.690,  '07:24', 'M', 'OPERADOR',   NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (16, 10032, 1, 1.520,  '07:30', 'B', 'SUPERVISOR', NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (17, 10032, 2, 1.480,  '07:31', 'B', 'SUPERVISOR', NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (18, 10032, 3, 1.610,  '07:33', 'B', 'SUPERVISOR', NULL,        2, 3, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (19, 10032, 4, 1.550,  '07:34', 'B', 'SUPERVISOR', NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (20, 10032, 5, 1.430,  '07:36', 'B', 'SUPERVISOR', NULL,        1, 2, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (21, 10032, 6, 1.580,  '07:37', 'B', 'SUPERVISOR', NULL,        1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (22, 20011, 1, 24.880, '07:45', 'L', 'OPERADOR',   NULL,        1, 1, 1, 26,   '00012026',       NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (23, 20011, 2, 25.020, '07:47', 'L', 'OPERADOR',   NULL,        1, 1, 1, 27,   '00012027',       NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (24, 20011, 3, 24.760, '07:48', 'L', 'OPERADOR',   NULL,        1, 1, 1, 28,   '00012028',       NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (25, 20013, 1, 38.600, '08:05', 'B', 'OPERADOR',   'BALANCA02', 1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   1,    10),
    (26, 20013, 2, 41.250, '08:12', 'B', 'OPERADOR',   'BALANCA02', 1, 1, 1, NULL, NULL,                NULL,          NULL, 0.0, 0.0,   1,    12),
    (27, 20031, 1, 25.120, '08:20', 'L', 'OPERADOR',   NULL,        1, 1, 1, 29,   '00012029',       NULL,          NULL, 0.0, 0.0,   NULL, NULL),
    (28, 20031, 2, 24.940, '08:22', 'L', 'OPERADOR',   NULL,        1, 1, 1, 30,   '00012030',       NULL,          NULL, 0.0, 0.0,   NULL, NULL))
    AS w(id, op, numero, peso, hora, forma, usuario, terminal, especie, tipificacao, qualidade,
         caixa, etiqueta, registro, banda, carretilha, balancim, recipiente, varas)
  JOIN talvo_pcp.ordem_producao o ON o.id_ordem_producao = w.op
  JOIN talvo_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
  JOIN talvo_ven.produto pr ON pr.sequencial_produto = o.sequencial_produto
  LEFT JOIN talvo_pcp.recipiente_industrial r ON r.id_recipiente_industrial = w.recipiente;

-- The boxes read were consumed when weighed.
UPDATE talvo_pcp.lote_entrada le
   SET data_cancelamento = pg_temp.dia(0),
       usuario_cancelamento = pd.usuario
  FROM talvo_pec.pesagem_desossa pd
 WHERE pd.id_lote_entrada = le.id_lote_entrada;

-- Planned and registered totals of the tables.
UPDATE talvo_pcp.tabela_pcp t
   SET peso_a_produzir_produto = s.peso_planejado,
       qtde_a_produzir_produto = s.qtde_planejada,
       peso_registrado_produto = s.peso_registrado,
       qtde_registrada_produto = s.qtde_registrada
  FROM (SELECT o.id_tabela_pcp,
               sum(CASE WHEN o.codigo_unidade_medida = 'KG' THEN o.quantidade ELSE 0 END) AS peso_planejado,
               sum(CASE WHEN o.codigo_unidade_medida = 'UN' THEN o.quantidade ELSE 0 END) AS qtde_planejada,
               coalesce(sum(p.peso), 0) AS peso_registrado,
               coalesce(sum(p.pecas), 0) AS qtde_registrada
          FROM talvo_pcp.ordem_producao o
          LEFT JOIN (SELECT id_ordem_producao, sum(peso) AS peso, count(*) AS pecas
                       FROM talvo_pec.pesagem_desossa GROUP BY id_ordem_producao) p
            ON p.id_ordem_producao = o.id_ordem_producao
         GROUP BY o.id_tabela_pcp) s
 WHERE s.id_tabela_pcp = t.id_tabela_pcp;

-- Order 10032 was closed by hand by the supervisor.
INSERT INTO talvo_pec.pesagem_desossa_log
  (id_pesagem_desossa_log, id_pesagem_desossa, id_ordem_producao, data, username, descricao, liberacao)
VALUES
  (1, 0, 10032, pg_temp.hoje('07:40'), 'SUPERVISOR', 'ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P ', 0);

-- A return of 6.2 kg from box 26 of OP 20011 made the new box 31; its label
-- was printed again (second copy).
INSERT INTO talvo_pec.entrada_desossa_retorno
  (id_entrada_desossa_retorno, id_ordem_producao, id_lote_entrada_lido, id_lote_entrada_retorno,
   peso_retorno, qtde_pecas_retorno, id_item_recepcao_produto)
VALUES
  (1, 20011, 26, 31, 6.200, 1, NULL);

INSERT INTO talvo_pcp.segunda_via (estacao, id_lote_entrada, id_motivo_segunda_via, data, usuario)
VALUES (:'terminal', 31, 1, pg_temp.hoje('09:55'), 'SUPERVISOR');

-- Stock ledger: the entry of every box, then the consumption of the boxes weighed.
INSERT INTO talvo_ven.conta_corrente_produto
  (sequencial_conta_corrente, operacao, especie, codigo_tipo_movimentacao, documento, historico,
   id_lote_entrada, sequencial_produto, sequencial_lote, quantidade, quantidade2, valor_unitario, valor_total,
   codigo_almoxarifado, id_endereco_almoxarifado, id_tabela_pcp, data_digitacao, data_saldo,
   usuario, nome_terminal, origem)
SELECT nextval('talvo_ven.sq_conta_corrente_produto'), 'E', le.especie_movimento, le.tipo_movimento,
       le.numero_caixa, 'Entrada da caixa ' || le.numero_caixa,
       le.id_lote_entrada, le.sequencial_produto, le.id_parametro_lote, le.peso, 1, 0, 0,
       le.codigo_almoxarifado, le.id_endereco_almoxarifado, le.id_tabela_pcp, le.data_etiqueta, le.data_producao,
       le.usuario_criacao, le.nome_terminal, 'PCP'
  FROM talvo_pcp.lote_entrada le
 ORDER BY le.id_lote_entrada;

INSERT INTO talvo_ven.conta_corrente_produto
  (sequencial_conta_corrente, operacao, especie, codigo_tipo_movimentacao, documento, historico,
   id_lote_entrada, id_pesagem_desossa, sequencial_produto, sequencial_lote, quantidade, quantidade2,
   valor_unitario, valor_total, codigo_almoxarifado, id_endereco_almoxarifado, id_tabela_pcp,
   data_digitacao, data_saldo, usuario, nome_terminal, origem)
SELECT nextval('talvo_ven.sq_conta_corrente_produto'), 'S', 'CON', 30,
       le.numero_caixa, 'Consumo na desossa - OP ' || o.id_tabela_pcp,
       le.id_lote_entrada, pd.id_pesagem_desossa, le.sequencial_produto, le.id_parametro_lote, le.peso, 1,
       0, 0, le.codigo_almoxarifado, le.id_endereco_almoxarifado, o.id_tabela_pcp,
       pd.data_movimento, pg_temp.dia(0), pd.usuario, pd.nome_terminal, 'PCP'
  FROM talvo_pec.pesagem_desossa pd
  JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = pd.id_lote_entrada
  JOIN talvo_pcp.ordem_producao o ON o.id_ordem_producao = pd.id_ordem_producao
 ORDER BY pd.id_pesagem_desossa;

UPDATE talvo_pec.pesagem_desossa pd
   SET sq_conta_corrente_saida = c.sequencial_conta_corrente
  FROM talvo_ven.conta_corrente_produto c
 WHERE c.id_pesagem_desossa = pd.id_pesagem_desossa
   AND c.operacao = 'S';

-- Stops of today, both finished.
INSERT INTO talvo_pcp.controle_parada_producao
  (id_controle_parada_producao, estacao_trabalho, id_linha_producao, id_tabela_pcp, operador,
   origem_parada, data_hora_inicio, data_hora_final, id_categoria_parada_motivo)
SELECT s.*
  FROM (VALUES
    (1, :'terminal', 1, 1001, 'OPERADOR', 0, pg_temp.hoje('06:50'), pg_temp.hoje('07:02'), 1),
    (2, 'BALANCA02', 2, 2001, 'OPERADOR', 0, pg_temp.hoje('08:30'), pg_temp.hoje('08:45'), 6))
    AS s(id_controle_parada_producao, estacao_trabalho, id_linha_producao, id_tabela_pcp, operador,
         origem_parada, data_hora_inicio, data_hora_final, id_categoria_parada_motivo);
