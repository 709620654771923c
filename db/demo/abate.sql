-- Slaughter side: cattle classes, slaughter destinations (markets) and their
-- requirements, the slaughter lots of two days ago with their carcass records,
-- and the cold-room openings with the pH of each carcass.

INSERT INTO talvo_pec.especie_gado (id_especie_gado, descricao, id_especie) VALUES
  (1, 'Boi', 1),
  (2, 'Vaca', 1),
  (3, 'Novilha', 1),
  (4, 'Touro', 1);

INSERT INTO talvo_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, desconto) VALUES
  (1, 'Macho castrado', 'C', 0),
  (2, 'Macho inteiro', 'M', 0),
  (3, 'Fêmea', 'F', 0),
  (4, 'Macho inteiro com desconto', 'MD', 2.5);

INSERT INTO talvo_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES
  (1, 'Primeira'),
  (2, 'Segunda'),
  (3, 'Industrial');

-- Weight classes (in arrobas of 15 kg) per species.
INSERT INTO talvo_pec.classificacao_pesagem (id_classificacao_pesagem, id_especie_gado, descricao) VALUES
  (1, 1, 'Boi leve - até 16 @'),
  (2, 1, 'Boi pesado - acima de 16 @'),
  (3, 2, 'Vaca leve - até 13 @'),
  (4, 2, 'Vaca pesada - acima de 13 @'),
  (5, 3, 'Novilha - faixa única'),
  (6, 4, 'Touro - faixa única');

-- Age classes (months) and dentition (permanent incisors).
INSERT INTO talvo_pec.idade (id_idade, meses_inicio, meses_fim) VALUES
  (1, 0, 24),
  (2, 24, 30),
  (3, 30, 36),
  (4, 36, 99);

INSERT INTO talvo_pec.dia (id_dia, numero_dia) VALUES
  (1, 0),
  (2, 2),
  (3, 4),
  (4, 6),
  (5, 8);

-- Origins of production orders.
INSERT INTO talvo_pcp.procedencia (id_procedencia, descricao) VALUES
  (1, 'Abate próprio'),
  (2, 'Compra de terceiros'),
  (3, 'Transferência entre unidades');

-- Destinations. The domestic market ('D') prints the destination label (field layout 2);
-- the European Union demands slaughter date, pH, maturation and age range.
INSERT INTO talvo_pec.destino_abate
  (id_destino_abate, sigla, descricao, ativo, tipo_destino, mercado_interno,
   imprime_etiqueta, layout_etiqueta, data_abate, classificado_abate,
   ph, minimo_ph, limite_ph, minimo_ph_maturado, limite_ph_maturado,
   tempo_maturacao, qtde_tempo_maturacao, quantidade_tempo,
   exigencia_cronologia, mes_minino_cronologia, mes_maximo_cronologia, modelo_rastreabilidade)
VALUES
  (1, 'MI', 'Mercado Interno', 1, 'D', 1,
   1, 2, 0, 0,
   0, NULL, NULL, NULL, NULL,
   0, 0, NULL,
   0, NULL, NULL, NULL),
  (2, 'UE', 'União Europeia', 1, 'E', 0,
   1, 2, 1, 0,
   1, 5.4, 5.8, 5.4, 6.0,
   1, 24, 24,
   1, 0, 30, NULL),
  (3, 'CL', 'Chile', 1, 'E', 0,
   1, 2, 0, 0,
   0, NULL, NULL, NULL, NULL,
   0, 0, NULL,
   0, NULL, NULL, NULL);

-- Anomalies that disqualify a carcass for a destination.
INSERT INTO talvo_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
  (1, 'Contusão', 0),
  (2, 'Contusão', 1),
  (2, 'Abscesso', 1),
  (2, 'Cisticercose', 1),
  (3, 'Cisticercose', 1);

-- Carcass origins (qualified destinations) each destination accepts.
INSERT INTO talvo_pec.destino_abate_procedencia
  (id_destino_abate, id_destino_procedencia, permitir, exige_classificacao_chile, classificacoes_permitidas)
VALUES
  (1, 1, 1, 0, NULL),
  (1, 2, 1, 0, NULL),
  (1, 3, 1, 0, NULL),
  (2, 1, 0, 0, NULL),
  (2, 2, 1, 0, NULL),
  (3, 2, 1, 1, 'V;A'),
  (3, 3, 1, 1, 'V;A');

-- Sales orders that production orders serve, one per market.
INSERT INTO talvo_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES
  (5001, 1),
  (5002, 2),
  (5003, 3);

-- Slaughter lots of two days ago: lot 12 qualified for the EU, lot 13 domestic.
INSERT INTO talvo_pec.lote_abate (id_lote_abate, id_destino_abate, numero_lote, sequencia, data_abate) VALUES
  (1, 2, 12, 1, pg_temp.dia(-2)),
  (2, 1, 13, 2, pg_temp.dia(-2));

-- Carcass records (13-digit ids, as on the traceability labels "R" + id + side + piece).
-- Flags A1..B3: piece read (side A/B, piece 1 hindquarter, 2 ponta de agulha, 3 forequarter).
-- Record ...0003 had both hindquarters weighed into today's EU order;
-- records ...0007 and ...0008 have their four hindquarters in the cold room,
-- each under its own traceability label.
INSERT INTO talvo_pec.registro_abate
  (id_registro_abate, id_carcaca_pesagem, id_lote_abate, data_abate,
   procedencia_final, procedencia_final_b, resultado_classificacao,
   classificacao_chile_a, classificacao_chile_b, id_idade, id_dia,
   id_especie, id_tipificacao, id_qualidade,
   a1, a2, a3, b1, b2, b3, id_endereco_almoxarifado)
VALUES
  (1000000000001, 70001, 1, pg_temp.dia(-2), 2, 2, 'EX', 'V', 'V', 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1),
  (1000000000002, 70002, 1, pg_temp.dia(-2), 2, 2, 'NE', 'V', 'V', 2, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1),
  (1000000000003, 70003, 1, pg_temp.dia(-2), 2, 2, 'EX', 'A', 'A', 1, 2, 3, 3, 2, 1, 0, 0, 1, 0, 0, 1),
  (1000000000004, 70004, 2, pg_temp.dia(-2), 1, 1, 'NE', 'V', 'V', 3, 4, 2, 3, 2, 0, 0, 0, 0, 0, 0, 1),
  (1000000000005, 70005, 2, pg_temp.dia(-2), 1, 1, 'NE', 'A', 'A', 4, 5, 2, 3, 3, 0, 0, 0, 0, 0, 0, 1),
  (1000000000006, 70006, 2, pg_temp.dia(-2), 1, 1, 'NE', 'V', 'V', 2, 3, 1, 2, 1, 0, 0, 0, 0, 0, 0, 1),
  (1000000000007, 70007, 1, pg_temp.dia(-2), 2, 2, 'EX', 'V', 'V', 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1),
  (1000000000008, 70008, 1, pg_temp.dia(-2), 2, 2, 'EX', 'V', 'V', 1, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 1);

-- Cold-room openings: room 1 (EU lot, matured for 33 h 30 min), room 2 (domestic lot).
INSERT INTO talvo_pec.historico_abertura_camara
  (id_historico_abertura_camara, id_camara, data_fechamento_camara, data_abertura_camara, maturacao)
VALUES
  (1, 1, pg_temp.momento(-2, '19:00'), pg_temp.hoje('04:30'), 1),
  (2, 2, pg_temp.momento(-2, '20:30'), pg_temp.momento(-1, '05:00'), 0);

-- pH typed at the opening ('EX' exportable, 'NE' not exportable).
INSERT INTO talvo_pec.historico_abertura_camara_item
  (id_historico_abertura_camara_item, id_historico_abertura_camara, id_registro_abate, valor_ph, resultado_classificacao)
VALUES
  (1, 1, 1000000000001, 5.62, 'EX'),
  (2, 1, 1000000000002, 6.12, 'NE'),
  (3, 1, 1000000000003, 5.71, 'EX'),
  (4, 2, 1000000000004, 5.88, 'NE'),
  (5, 2, 1000000000005, 5.93, 'NE'),
  (6, 2, 1000000000006, 6.05, 'NE'),
  (7, 1, 1000000000007, 5.55, 'EX'),
  (8, 1, 1000000000008, 5.68, 'EX');

-- Lots whose own destination disqualifies them for other markets: the
-- domestic lot 13 cannot supply orders for the European Union.
INSERT INTO talvo_pec.desclassifica_destino_abate
  (id_desclassifica_destino_abate, id_destino_abate, id_destino_abate_desclassificado, motivo_desclassificacao)
VALUES
  (1, 1, 2, 'Lote sem habilitação para a União Europeia');

-- Anomalies found at the slaughter line, per side ('A', 'B', or 'AB' for the whole carcass).
INSERT INTO talvo_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, banda, motivo_desclassificacao) VALUES
  (1, 1000000000002, 'B', 'Abscesso'),
  (2, 1000000000006, 'AB', 'Contusão');
