-- Company 1, its parameters, warehouses, cold rooms and movement types.

-- Logo: a 48 x 16 24-bit bitmap (dark red with a white band), built here
-- rather than kept as a long hexadecimal literal.
INSERT INTO talvo_fis.empresa (codigo_empresa, sif, razao_social, logotipo)
SELECT 1, '2154', 'Frigorífico Serra Azul S.A.',
       decode('424D' || '36090000' || '00000000' || '36000000'       -- file header: size 2358, pixels at 54
              || '28000000' || '30000000' || '10000000'              -- info header: 40 bytes, 48 x 16
              || '0100' || '1800' || '00000000' || '00090000'        -- 1 plane, 24 bits, 2304 bytes
              || '130B0000' || '130B0000' || '00000000' || '00000000'
              || string_agg(CASE WHEN y BETWEEN 6 AND 9 AND x BETWEEN 4 AND 43 THEN 'FFFFFF'
                                 ELSE '20208C' END, '' ORDER BY y, x),
              'hex')
  FROM generate_series(0, 15) AS y, generate_series(0, 47) AS x;

-- The one configuration row (base_data inserts it).
UPDATE talvo.config_talvo
   SET gerar_estoque_abate     = NULL,   -- no automatic quartering
       utiliza_rendimento      = 0,      -- not a yield-controlled plant
       versao_controle_estoque = 1,
       arquivo_balanca_desossa = NULL,   -- no scale file: weights come from the scale
       imprimir_etq_quarteio   = 1,      -- quarter pieces carry their own traceability labels
       codigo_empresa_padrao   = 1;

-- Production parameters. Weight limits are percentages of the product's gross weight.
INSERT INTO talvo_pcp.parametros
  (id_parametros, codigo_empresa, controla_producao_terminal, data_abate_mercado_destino,
   exige_produto_materia_prima_op, hora_inicio_dia, limite_peso_maximo, limite_peso_minimo,
   localiza_materia_prima_desossa, pecas_maxima_gancheira, producao_por_local,
   tempo_ocioso_ctrl_paradas, tipo_mov_quarteio_entrada, utiliza_controle_paradas,
   utiliza_controle_producao, utiliza_quebra_frio_desossa, reclas_produtos_entr_desossa,
   tara_fixa_desossa, tara_carretilha, tara_gancheira)
VALUES
  (1, 1, 0, 0,
   1, '06:00', 50, 50,
   0, 10, 0,
   10, 11, 1,
   0, 1, 0,
   0, 3.3, 12.5);

INSERT INTO talvo_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 0);

-- Returned material waits in the quality warehouse (3).
INSERT INTO talvo_ven.parametros (codigo_empresa, almoxarifado_devolucao) VALUES (1, 3);

-- Box numbers: the 8-digit sequence alone (no factory code).
INSERT INTO talvo_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa, formato_numero_caixa)
VALUES (1, 0, '00000000');

-- Warehouses.
INSERT INTO talvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, devolucao, nome) VALUES
  (1, 1, 0, 'Câmaras de Resfriados'),
  (2, 1, 0, 'Produção - Desossa'),
  (3, 1, 1, 'Devolução / Controle de Qualidade'),
  (4, 1, 0, 'Expedição');

INSERT INTO talvo_mat.endereco_almoxarifado (id_endereco_almoxarifado, busca, codigo_almoxarifado, descricao) VALUES
  (1, 'CR01',  1, 'Câmara 01 - Trilhagem'),
  (2, 'CR02',  1, 'Câmara 02 - Paletes'),
  (3, 'DES-A', 2, 'Desossa - Mesa A'),
  (4, 'DES-B', 2, 'Desossa - Mesa B'),
  (5, 'IND-01', 2, 'Industrializados - Área 01'),
  (6, 'CQ-01', 3, 'Controle de Qualidade - Gaiola 01'),
  (7, 'EXP-01', 4, 'Expedição - Doca 01');

-- Cold rooms.
INSERT INTO talvo_mat.camara (id_camara, descricao, numero_camara) VALUES
  (1, 'Câmara de Resfriamento de Carcaças', 1),
  (2, 'Câmara de Resfriamento de Carcaças', 2),
  (3, 'Câmara de Estocagem de Resfriados', 3);

-- Movement types and the movement kind each one records.
INSERT INTO talvo_mat.tipo_movimentacao (codigo_tipo_movimentacao, especie_relacionada) VALUES
  (10, 'PRD'),   -- entrada de produção
  (11, 'QUA'),   -- entrada de quarteio
  (20, 'DEV'),   -- retorno de matéria-prima da desossa
  (30, 'CON');   -- consumo de matéria-prima na desossa

-- Companies the demo database users may work for.
INSERT INTO talvo.usuario_empresa (usuario, codigo_empresa) VALUES
  ('OPERADOR', 1),
  ('SUPERVISOR', 1);
