-- Stock: pallets, a hook rack, a supplier reception, the boxes (LOTE_ENTRADA)
-- with their quarterings, and a blocked box.
-- Box numbers: the 8-digit sequence (box id n has number 000(12000+n)); the
-- labels of line 1's boxes also print the factory code after it (see the
-- 11-character bar-code layout).

INSERT INTO talvo_pcp.pallet (id_pallet, desmontar_automatico) VALUES
  (1, 0),
  (2, 1),   -- dismantled when its first box is read
  (3, 0);   -- three hindquarters from the tendal, weighed together in "Leitor e Balança"

-- Hook racks: rack 1 holds three forequarters (read one by one, in "Leitor e
-- Balança", where the plant weighs its quarters cold); rack 2 was dismantled
-- yesterday; rack 3 carries three trimmings boxes to line 2, read whole by
-- its label "G3" in "Leitor".
INSERT INTO talvo_pcp.gancheira
  (id_gancheira, sequencial_produto, data_criacao, usuario_criacao, data_desmontagem, usuario_desmontagem)
VALUES
  (1, 102, pg_temp.momento(-1, '16:10'), 'OPERADOR', NULL, NULL),
  (2, 102, pg_temp.momento(-1, '09:30'), 'OPERADOR', pg_temp.momento(-1, '11:05'), 'OPERADOR'),
  (3, 301, pg_temp.momento(-1, '15:40'), 'OPERADOR', NULL, NULL);

-- A reception of trimmings from another plant (SIF 0456): two boxes.
INSERT INTO talvo_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_destino_abate, tipo_recepcao)
VALUES (1, 1, 1, 'E');

INSERT INTO talvo_ven.item_recepcao_material (id_item_recepcao_material, id_recepcao_produto, codigo_material)
VALUES (1, 1, 301);

INSERT INTO talvo_ven.item_recepcao_produto
  (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, numero_caixa, etiqueta_fornecedor,
   peso, peso_bruto, tara_caixa, tara_embalagem, tara_total, quantidade,
   data_producao, data_validade, codigo_almoxarifado, sif, forma_entrada, nome_terminal, usuario, id_idioma)
VALUES
  (1, 1, 301, '00012024', '17891234000017', 25.500, 26.400, 0.850, 0.050, 0.900, 1,
   pg_temp.dia(-3), pg_temp.dia(2), 1, '0456', 'L', 'RECEPCAO01', 'SUPERVISOR', 1),
  (2, 1, 301, '00012025', '17891234000024', 24.800, 25.700, 0.850, 0.050, 0.900, 1,
   pg_temp.dia(-3), pg_temp.dia(2), 1, '0456', 'L', 'RECEPCAO01', 'SUPERVISOR', 1);

-- Boxes. Columns that vary per box; the rest is common (below).
--   1-4   hindquarters in the cold room, EU slaughter lot (records ...0001 and ...0002)
--   5-6   hindquarters of record ...0003, consumed today by OP 10021
--   7-9   forequarters on hook rack 1, domestic lot; 10 a ponta de agulha
--  11-16  trimmings on pallet 1 (4 boxes) and pallet 2 (2 boxes)
--  17     blocked by quality, 18 expired, 19 free (its block was released)
--  20-23  diced chuck made by yesterday's order table 1000 (lot label OP000001000 + 00004002)
--  24-25  trimmings received from the supplier
--  26-30  trimmings consumed today by OP 20011 (26-28) and OP 20031 (29-30)
--  31     return of 6.2 kg from box 26, not yet released by quality
--  32     trimmings held in the returns warehouse (quality control)
--  33-35  trimmings on hook rack 3
--  36-39  hindquarters of records ...0007 and ...0008, EU slaughter lot, each
--         numbered by its traceability label (below)
--  40-42  hindquarters of the domestic lot on pallet 3
INSERT INTO talvo_pcp.lote_entrada
  (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade,
   tara_caixa, tara_embalagem, tara_total, tipo_embalagem,
   data_producao, data_impressa, data_etiqueta, data_abate, data_validade,
   codigo_almoxarifado, id_endereco_almoxarifado, id_camara, codigo_sif,
   especie_movimento, tipo_movimento, origem, quarteio, desossa, producao,
   reimpressao, reprocessamento, corte_menor, exclui_estoque, estorno, expedicao,
   liberado, bloqueado, cancelado, data_cancelamento, usuario_cancelamento,
   expedido, segunda_via, id_pallet, id_gancheira, quantidade_gancheira,
   id_tabela_pcp, id_linha_producao, id_item_recepcao_produto,
   id_parametro_lote, numero_lote, id_idioma, sexo, nome_terminal, usuario_criacao)
SELECT c.id, to_char(12000 + c.id, 'FM00000000'), c.produto, c.peso, 1,
       c.tara_caixa, c.tara_embalagem, c.tara_caixa + c.tara_embalagem, 1,
       pg_temp.dia(c.producao), pg_temp.dia(c.producao),
       CASE WHEN c.producao = 0 THEN pg_temp.hoje('10:20') ELSE pg_temp.momento(c.producao, '14:00') END,
       pg_temp.dia(c.abate), pg_temp.dia(c.validade),
       c.almoxarifado, c.endereco, c.camara, c.sif,
       c.especie, c.tipo_movimento, c.origem, c.quarteio, 1, 1,
       0, 0, 0, 0, 0, 0,
       c.liberado, c.bloqueado, c.cancelado,
       CASE WHEN c.cancelado = 1 THEN pg_temp.dia(0) END,
       CASE WHEN c.cancelado = 1 THEN 'OPERADOR' END,
       0, c.segunda_via, c.pallet, c.gancheira, CASE WHEN c.gancheira IS NOT NULL THEN 3 END,
       c.tabela, c.linha, c.recepcao,
       1, 1, 1, c.sexo, c.terminal, c.usuario
  FROM (VALUES
    -- id produto peso    caixa  embal  prod abate valid alm end cam sif     espécie tipo origem q  lib bloq canc 2ªv pallet ganch tabela linha recep sexo terminal       usuário
    ( 1, 101, 78.620, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 2, 101, 80.150, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 3, 101, 77.940, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 4, 101, 79.380, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 5, 101, 81.270, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 6, 101, 80.460, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    ( 7, 102, 58.300, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, 1,    NULL, 1,    NULL, 'F', 'QUARTEIO01', 'OPERADOR'),
    ( 8, 102, 59.750, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, 1,    NULL, 1,    NULL, 'F', 'QUARTEIO01', 'OPERADOR'),
    ( 9, 102, 57.820, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, 1,    NULL, 1,    NULL, 'F', 'QUARTEIO01', 'OPERADOR'),
    (10, 103, 28.450, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'F', 'QUARTEIO01', 'OPERADOR'),
    (11, 301, 24.850, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  1,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (12, 301, 25.100, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  1,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (13, 301, 24.620, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  1,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (14, 301, 25.340, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  1,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (15, 301, 24.960, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  2,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (16, 301, 25.080, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  2,    NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (17, 301, 24.700, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  1,   0,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (18, 301, 25.200, 0.850, 0.050, -6,  NULL, -1,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (19, 301, 24.900, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (20, 302, 19.850, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, 1000, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (21, 302, 20.120, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, 1000, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (22, 302, 20.400, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, 1000, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (23, 302, 19.960, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, 1000, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (24, 301, 25.500, 0.850, 0.050, -3,  NULL,  2,  1,  2,  3, '0456', 'PRD', 10, 'R',  0, 1,  0,   0,   0,  NULL, NULL, NULL, NULL, 1,    NULL, 'RECEPCAO01', 'SUPERVISOR'),
    (25, 301, 24.800, 0.850, 0.050, -3,  NULL,  2,  1,  2,  3, '0456', 'PRD', 10, 'R',  0, 1,  0,   0,   0,  NULL, NULL, NULL, NULL, 2,    NULL, 'RECEPCAO01', 'SUPERVISOR'),
    (26, 301, 24.880, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (27, 301, 25.020, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (28, 301, 24.760, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (29, 301, 25.120, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (30, 301, 24.940, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   1,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (31, 301,  6.200, 0.000, 0.000, -1,  NULL,  4,  2,  5, NULL, '2154', 'DEV', 20, 'D',  1, 0,  0,   0,   1,  NULL, NULL, 2001, 2,    NULL, NULL, :'terminal', 'OPERADOR'),
    (32, 301, 24.680, 0.850, 0.050, -2,  NULL,  3,  3,  6, NULL, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (33, 301, 25.060, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, 3,    NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (34, 301, 24.910, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, 3,    NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (35, 301, 25.230, 0.850, 0.050, -1,  NULL,  4,  1,  2,  3, '2154', 'PRD', 10, 'D',  0, 1,  0,   0,   0,  NULL, 3,    NULL, 1,    NULL, NULL, 'EMBALAGEM01', 'OPERADOR'),
    (36, 101, 79.860, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (37, 101, 80.540, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (38, 101, 78.930, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (39, 101, 79.410, 0.000, 0.000, -2,  -2,    8,  1,  1,  1, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  NULL, NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (40, 101, 79.120, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  3,    NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (41, 101, 80.640, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  3,    NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'),
    (42, 101, 78.370, 0.000, 0.000, -2,  -2,    8,  1,  1,  2, '2154', 'QUA', 11, 'QA', 1, 1,  0,   0,   0,  3,    NULL, NULL, 1,    NULL, 'M', 'QUARTEIO01', 'OPERADOR'))
    AS c(id, produto, peso, tara_caixa, tara_embalagem, producao, abate, validade,
         almoxarifado, endereco, camara, sif, especie, tipo_movimento, origem, quarteio,
         liberado, bloqueado, cancelado, segunda_via, pallet, gancheira, tabela, linha, recepcao,
         sexo, terminal, usuario);

-- Quarters whose traceability label is their box number: "R" + record + side + piece.
UPDATE talvo_pcp.lote_entrada
   SET numero_caixa = CASE id_lote_entrada WHEN 36 THEN 'R100000000000711' WHEN 37 THEN 'R100000000000721'
                                           WHEN 38 THEN 'R100000000000811' ELSE 'R100000000000821' END
 WHERE id_lote_entrada BETWEEN 36 AND 39;

-- The return box was made today, from the production data of the box it came from.
UPDATE talvo_pcp.lote_entrada
   SET data_etiqueta = pg_temp.hoje('09:40')
 WHERE id_lote_entrada = 31;

-- Quarterings at the slaughter side (origin 'A'): carcass record, side (band) and
-- piece (1 hindquarter, 2 ponta de agulha, 3 forequarter) of each quarter box
-- (a quartering has the id of its box).
INSERT INTO talvo_pcp.quarteio
  (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca, sequencial_produto,
   id_carcaca_pesagem, peso, tara, codigo_almoxarifado, id_endereco_almoxarifado,
   data_movimentacao, usuario_criacao, id_linha_producao, forma_pesagem, origem, nome_terminal)
SELECT q.id, q.id, q.registro, q.banda, q.peca, le.sequencial_produto,
       70000 + (q.registro - 1000000000000), le.peso, 0, le.codigo_almoxarifado, le.id_endereco_almoxarifado,
       pg_temp.momento(-2, '15:30'), 'OPERADOR', 1, 'Q', 'A', 'QUARTEIO01'
  FROM (VALUES
    ( 1, 1000000000001, 1, 1),
    ( 2, 1000000000001, 2, 1),
    ( 3, 1000000000002, 1, 1),
    ( 4, 1000000000002, 2, 1),
    ( 5, 1000000000003, 1, 1),
    ( 6, 1000000000003, 2, 1),
    ( 7, 1000000000004, 1, 3),
    ( 8, 1000000000004, 2, 3),
    ( 9, 1000000000005, 1, 3),
    (10, 1000000000005, 2, 2),
    (36, 1000000000007, 1, 1),
    (37, 1000000000007, 2, 1),
    (38, 1000000000008, 1, 1),
    (39, 1000000000008, 2, 1),
    (40, 1000000000006, 1, 1),
    (41, 1000000000006, 2, 1),
    (42, 1000000000004, 1, 1)) AS q(id, registro, banda, peca)
  JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = q.id;

-- Box blocking: box 17 is blocked by quality; box 19's block was released.
INSERT INTO talvo_pcp.setor_industria (codigo_setor, descricao) VALUES
  (1, 'Produção'),
  (2, 'Expedição'),
  (3, 'Garantia da Qualidade'),
  (4, 'Serviço de Inspeção Federal');

INSERT INTO talvo_pcp.motivo_bloqueio (codigo_motivo_bloqueio, descricao) VALUES
  (1, 'Aguardando análise laboratorial'),
  (2, 'Temperatura acima do limite'),
  (3, 'Embalagem danificada'),
  (4, 'Suspeita de contaminação');

INSERT INTO talvo_pcp.historico_bloqueio_lote_entrada
  (id_historico_bloqueio_lote_entrada, id_lote_entrada, codigo_setor, codigo_motivo_bloqueio,
   data_bloqueio, usuario_bloqueio, data_liberacao, usuario_liberacao)
VALUES
  (1, 17, 3, 2, pg_temp.momento(-1, '15:20'), 'SUPERVISOR', NULL, NULL),
  (2, 19, 4, 1, pg_temp.momento(-1, '10:00'), 'SUPERVISOR', pg_temp.momento(-1, '14:30'), 'SUPERVISOR');
