-- Products, their lines, packaging, materials and families; industrial containers.

-- Product lines: 'T' quarters hung on the rail (tendal), 'D' cuts and offal, 'I' industrialised.
INSERT INTO talvo_ven.linha (sequencial_linha, origem) VALUES
  (1, 'T'),
  (2, 'D'),
  (3, 'I');

-- Packaging weights (kg): 1 corrugated box, 2 inner bag, 3 plastic crate.
INSERT INTO talvo_ven.embalagem (id_embalagem, peso) VALUES
  (1, 0.850),
  (2, 0.020),
  (3, 1.800);

-- Materials: one per product; the label layout of their boxes (template layout 3).
INSERT INTO talvo_mat.material (codigo_material, codigo_almoxarifado, id_layout_exp) VALUES
  (101, 1, 3),
  (102, 1, 3),
  (103, 1, 3),
  (201, 1, 3),
  (202, 1, 3),
  (301, 1, 3),
  (302, 1, 3),
  (303, 1, 3);

-- Products. FORMA_MOVIMENTACAO: 'N' ordinary, 'S' moved by label (boxes), 'L' moved by lot.
-- Tares in kg: trolley (carretilha), hook rack (gancheira), balance bar (balancim), rod (vara).
INSERT INTO talvo_ven.produto
  (sequencial_produto, codigo_produto, descricao, descricao_ministerio, codigo_unidade_medida,
   sequencial_linha, codigo_material, codigo_almoxarifado, peso_bruto,
   tara_carretilha, tara_gancheira, tara_balancim, tara_vara,
   forma_movimentacao, movimentacao_producao, utiliza_gancheira, utiliza_recipiente_industrial,
   apuracao_quantidade_expedida, id_embalagem, embalagem_coletiva, embalagem_individual,
   quantidade_embalagem, registro_rotulo, sexo, tipo_classificacao, romaneio_composicao,
   dias_validade, imprimir_etiqueta_producao, id_grupo)
VALUES
  (101, '1001', 'Traseiro Bovino Especial', 'CARNE BOVINA COM OSSO - TRASEIRO ESPECIAL', 'KG',
   1, 101, 1, 80.000,
   3.300, 0.000, 0.000, 0.000,
   'N', NULL, 0, 0,
   0, NULL, NULL, NULL,
   1, '0101/2154', 'M', NULL, 0,
   10, 1, NULL),
  (102, '1002', 'Dianteiro Bovino', 'CARNE BOVINA COM OSSO - DIANTEIRO', 'KG',
   1, 102, 1, 60.000,
   3.300, 12.500, 0.000, 0.000,
   'N', NULL, 1, 0,
   0, NULL, NULL, NULL,
   1, '0102/2154', 'M', NULL, 0,
   10, 1, NULL),
  (103, '1003', 'Ponta de Agulha Bovina', 'CARNE BOVINA COM OSSO - PONTA DE AGULHA', 'KG',
   1, 103, 1, 30.000,
   3.300, 0.000, 1.200, 0.000,
   'N', NULL, 0, 0,
   0, NULL, NULL, NULL,
   1, '0103/2154', 'M', NULL, 0,
   10, 1, NULL),
  (201, '3001', 'Língua Bovina', 'LÍNGUA BOVINA RESFRIADA', 'UN',
   2, 201, 1, 1.800,
   0.000, 0.000, 0.000, 0.000,
   'N', NULL, 0, 0,
   1, 2, NULL, 2,
   1, '0201/2154', NULL, NULL, 0,
   5, 1, NULL),
  (202, '3002', 'Rabo Bovino', 'RABO BOVINO RESFRIADO', 'UN',
   2, 202, 1, 1.500,
   0.000, 0.000, 0.000, 0.000,
   'N', NULL, 0, 0,
   1, 2, NULL, 2,
   1, '0202/2154', NULL, NULL, 0,
   5, 1, NULL),
  (301, '4001', 'Retalho Bovino 80/20 (caixa)', 'RETALHO BOVINO RESFRIADO 80/20', 'KG',
   3, 301, 1, 25.000,
   0.000, 0.000, 0.000, 0.000,
   'S', NULL, 0, 0,
   0, 1, 1, 2,
   1, '0301/2154', NULL, NULL, 0,
   5, 1, NULL),
  (302, '4002', 'Acém Bovino em Cubos (caixa)', 'ACÉM BOVINO EM CUBOS RESFRIADO', 'KG',
   3, 302, 1, 20.000,
   0.000, 0.000, 0.000, 0.000,
   'L', NULL, 0, 0,
   0, 1, 1, 2,
   1, '0302/2154', NULL, NULL, 0,
   5, 1, NULL),
  (303, '4003', 'Costela Bovina em Varas', 'COSTELA BOVINA RESFRIADA', 'KG',
   3, 303, 1, 40.000,
   0.000, 0.000, 0.000, 0.500,
   'N', NULL, 0, 1,
   0, NULL, NULL, NULL,
   1, '0303/2154', NULL, NULL, 0,
   7, 1, NULL);

-- Gross weight of a packed box by number of pieces (boxed products).
INSERT INTO talvo_ven.peso_bruto_produto (sequencial_produto, quantidade_pecas, peso_bruto) VALUES
  (301, 1, 25.870),
  (302, 1, 20.870),
  (201, 1, 1.820),
  (201, 2, 3.640),
  (202, 1, 1.520);

-- Families of raw material; REFERENCIA_RASTREABILIDADE is the carcass piece
-- (1 hindquarter, 2 ponta de agulha, 3 forequarter).
INSERT INTO talvo_pcp.familia (id_familia, descricao, referencia_rastreabilidade) VALUES
  (1, 'Traseiro', 1),
  (2, 'Ponta de Agulha', 2),
  (3, 'Dianteiro', 3),
  (4, 'Quartos Bovinos', NULL),
  (5, 'Miúdos Bovinos', NULL),
  (6, 'Matéria-Prima de Industrializados', NULL);

INSERT INTO talvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES
  (1, 101),
  (2, 103),
  (3, 102),
  (4, 101), (4, 102), (4, 103),
  (5, 201), (5, 202),
  (6, 301), (6, 302), (6, 303);

-- Industrial containers (tare in kg).
INSERT INTO talvo_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES
  (1, 'CB01', 'Carrinho inox de varas', 42.000),
  (2, 'CX02', 'Caixa plástica vermelha', 1.800),
  (3, 'GA03', 'Gaiola de varas', 4.200);
