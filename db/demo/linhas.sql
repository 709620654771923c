-- Production lines, their stages and shifts, production locations, lot
-- parameters, the operators' permissions, and the stop categories.

INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES
  (1, 'Desossa'),
  (2, 'Refile'),
  (3, 'Embalagem');

-- Production locations.
INSERT INTO talvo_pcp.local_producao (id_local_producao, descricao, codigo_empresa) VALUES
  (1, 'Sala de Desossa', 1),
  (2, 'Sala de Industrializados', 1);

-- Line 1: deboning ('D') in stages, weighing on the scale by default, prints the
-- line's box label (field layout 1) and weighs returned raw material.
-- Line 2: industrialised products ('I'), boxes read with the barcode reader.
INSERT INTO talvo_pcp.linha_producao
  (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa, possui_etapas_producao,
   forma_entrada_padrao, codigo_almoxarifado_producao, id_endereco_almoxarifado, codigo_fabrica,
   id_local_producao, id_layout_etq_entrada_desossa, localiza_op_said_prod_codbarra,
   gera_materia_prima_produto, exibir_qntd_prog_ent_prod, permitir_subst_mp_ent_prod,
   bloqueia_materia_prima_vencida, utiliza_retorno_materia_prima, tp_mov_entrada_retorno_des,
   ativar_validacao_procedencia)
VALUES
  (1, 1, 'Desossa Bovinos', 'D', 1, 1,
   'B', 2, 3, 1,
   1, 1, 1,
   1, 1, 0,
   1, 1, 20,
   0),
  (2, 1, 'Industrializados', 'I', 1, 0,
   'L', 2, 5, 1,
   2, 1, 0,
   1, 1, 0,
   1, 1, 20,
   0);

-- Stages of the deboning line ('A' automatic weighing, 'M' manual).
INSERT INTO talvo_pcp.linha_producao_processo
  (id_linha_producao_processo, id_linha_producao, id_processo, sequencia,
   pesagem_entrada, pesagem_saida, agrupar, imprimir_etiqueta)
VALUES
  (1, 1, 1, 1, 'A', 'M', 0, 1),
  (2, 1, 2, 2, 'M', 'M', 0, 1),
  (3, 1, 3, 3, 'A', 'A', 1, 1);

-- Shifts. Today's order tables belong to no shift, so they show all day.
INSERT INTO talvo_pcp.turno (id_turno, id_linha_producao, descricao, hora_inicio, hora_fim) VALUES
  (1, 1, '1º turno', '05:00', '13:48'),
  (2, 1, '2º turno', '13:48', '22:36'),
  (3, 2, 'Turno único', '06:00', '15:48');

-- Lines each database user may work on.
INSERT INTO talvo_pcp.usuario_linha_producao (usuario, id_linha_producao) VALUES
  ('OPERADOR', 1),
  ('OPERADOR', 2),
  ('SUPERVISOR', 1),
  ('SUPERVISOR', 2);

-- Production location of each user (used when PARAMETROS.PRODUCAO_POR_LOCAL = 1).
INSERT INTO talvo_pcp.local_producao_usuario (id_parametros, usuario, id_local_producao) VALUES
  (1, 'OPERADOR', 1),
  (1, 'SUPERVISOR', 1);

-- Lot parameters: the normal deboning lot and the production-leftover lot.
INSERT INTO talvo_pcp.parametro_lote
  (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao, sobra_producao)
VALUES
  (1, 1, 1, 'Desossa de bovinos', 'P', 'N', 0),
  (2, 1, 2, 'Sobra de produção', 'P', 'S', 1);

INSERT INTO talvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES
  (1, 1), (1, 2), (1, 3), (1, 4),
  (2, 1), (2, 2);

INSERT INTO talvo_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES
  (1, 'OPERADOR'),
  (1, 'SUPERVISOR'),
  (2, 'SUPERVISOR');

INSERT INTO talvo_pcp.familia_lote (id_familia, id_parametro_lote) VALUES
  (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (6, 2);

-- Employees behind the database users and their weighing permissions.
INSERT INTO talvo_rh.funcionario
  (id_funcionario, username, nome,
   permite_pesagem_desossa_manual, pesagem_desossa_manual, permitir_pesagem_desossa_aut,
   pesagem_desossa_leitor, permite_impressao_2_via)
VALUES
  (1, 'OPERADOR', 'José Carlos Ferreira', 1, 1, 1, 1, 0),
  (2, 'SUPERVISOR', 'Márcia Regina Alves', 1, 1, 1, 1, 1);

-- Stop categories and motives: more categories than the panel shows at once,
-- and more maintenance motives than its motive grid holds.
INSERT INTO talvo_pcp.categoria_parada (id_categoria_parada, descricao) VALUES
  (1, 'Manutenção'),
  (2, 'Falta de matéria-prima'),
  (3, 'Limpeza e higienização'),
  (4, 'Qualidade'),
  (5, 'Pausas e intervalos'),
  (6, 'Segurança do trabalho'),
  (7, 'Utilidades (vapor, ar comprimido, energia)');

INSERT INTO talvo_pcp.categoria_parada_motivo (id_categoria_parada_motivo, id_categoria_parada, descricao) VALUES
  (1, 1, 'Quebra da serra de fita'),
  (2, 1, 'Falha na esteira'),
  (3, 1, 'Balança descalibrada'),
  (4, 1, 'Impressora de etiquetas sem comunicação'),
  (5, 2, 'Atraso na saída da câmara'),
  (6, 2, 'Falta de caixas/embalagens'),
  (7, 2, 'Aguardando liberação do SIF'),
  (8, 3, 'Higienização programada'),
  (9, 3, 'Contaminação na mesa'),
  (10, 4, 'Temperatura da sala acima do limite'),
  (11, 4, 'Inspeção de qualidade'),
  (12, 5, 'Pausa térmica'),
  (13, 5, 'Ginástica laboral'),
  (14, 5, 'Refeição'),
  (15, 1, 'Afiador de facas em manutenção'),
  (16, 1, 'Compressor de ar parado'),
  (17, 1, 'Desarme do painel elétrico'),
  (18, 1, 'Ganchos danificados na nória'),
  (19, 1, 'Iluminação da sala com defeito'),
  (20, 1, 'Lavador de botas inoperante'),
  (21, 1, 'Motor da esteira superaquecido'),
  (22, 1, 'Nória travada'),
  (23, 1, 'Refrigeração da sala desligada'),
  (24, 1, 'Seladora a vácuo com defeito'),
  (25, 1, 'Serra de carcaça sem fio'),
  (26, 1, 'Termômetro da sala sem leitura'),
  (27, 1, 'Vazamento de água no piso'),
  (28, 6, 'Acidente de trabalho'),
  (29, 6, 'Proteção de máquina aberta'),
  (30, 7, 'Queda de energia'),
  (31, 7, 'Falta de vapor');
