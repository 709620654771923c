-- Scale models, the weighing terminals' device rows and the box-label barcode layout.

-- Scale models: 'G' configurable frame parser, anything else a fixed-model reader.
INSERT INTO talvo_pcp.balanca
  (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES
  (1, 'GENÉRICA', 'G', 0, 0, 0),
  (2, 'TOLEDO', 'F', 0, 0, 0),
  (3, 'LIDER', 'F', 0, 0, 0),
  (4, 'DIGITRON', 'F', 0, 0, 0);

-- Station rows. This machine (psql variable terminal) has a TCP scale read by the
-- configurable parser, frames STX 'S' ' ' 6 digits ETX, e.g. "\x02S 078420\x03" =
-- 78.420 kg stable ('M' instead of 'S' = moving), and a Toledo scale on a serial
-- port. The station columns below are also those the fixed-model readers use:
-- Toledo frame STX ' ' 'S' ' ' 6 digits ETX (status at start + 2, weight at start + 4).
-- Keyboard barcode reader ('L'): no reader port.
INSERT INTO talvo_pcp.parametro_balanca
  (id_parametro_balanca, codigo_empresa, estacao, nome_alias, descricao_balanca,
   id_balanca, id_parametro_balanca_item, balanca, comunicacao, ip, ip_porta, padrao, porta,
   bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
   inicio_string, fim_string, posicoes_estab, caracter_estab, caracter_zerada,
   posicoes_peso, tamanho_string, numero_decimais, casas_decimais_arredonda_peso,
   utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, quantidade_verificacao_peso,
   variacao_verificacao_peso, intervalo_peso, sleep, armazena_buffer, mascara_string_peso,
   porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor,
   bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor,
   controle_fluxo_leitor, enviar_feedback_leitor_serial,
   ativa_leitor_2, utiliza_leitor_ph, usa_spool_impressao_etiqueta, terminal_sem_porta_serial,
   utiliza_rfid, equip_clas_confirmacao_auto, porta_impressora_1, porta_impressora_2,
   terminal_dif, trocar_prod_balanca_zerada, protocolo_captura_peso, resolucao_impressora_zebra)
SELECT v.*
  FROM (VALUES
    (1, 1, :'terminal', 'Desossa 01', 'Balança TCP (simulador)',
     1, 1, 'TOLEDO', 'I', '127.0.0.1', 9101, 1, NULL,
     9600, 8, 1, 'NENHUM', 'NENHUM',
     2, 3, 2, 'S', 'Z',
     4, 6, 3, 3,
     1, 1, 0,
     0, 0, 0, 0, NULL,
     NULL, 'L', NULL, NULL,
     9600, 8, 1, 'NENHUM',
     'NENHUM', 0,
     0, 0, 0, 0,
     0, 0, 'LPT1', 'LPT2',
     0, 0, 0, '1'),
    (2, 1, 'BALANCA02', 'Desossa 02', 'Balança Toledo',
     2, 3, 'TOLEDO', 'S', NULL, NULL, 1, '/dev/ttyS0',
     9600, 8, 1, 'NENHUM', 'NENHUM',
     2, 3, 3, 'S', 'Z',
     5, 6, 3, 3,
     1, 1, 0,
     0, 0, 0, 0, NULL,
     NULL, 'L', NULL, NULL,
     9600, 8, 1, 'NENHUM',
     'NENHUM', 0,
     0, 0, 0, 0,
     0, 0, 'LPT1', NULL,
     0, 0, 0, '1'))
    AS v(id_parametro_balanca, codigo_empresa, estacao, nome_alias, descricao_balanca,
         id_balanca, id_parametro_balanca_item, balanca, comunicacao, ip, ip_porta, padrao, porta,
         bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
         inicio_string, fim_string, posicoes_estab, caracter_estab, caracter_zerada,
         posicoes_peso, tamanho_string, numero_decimais, casas_decimais_arredonda_peso,
         utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, quantidade_verificacao_peso,
         variacao_verificacao_peso, intervalo_peso, sleep, armazena_buffer, mascara_string_peso,
         porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor,
         bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor,
         controle_fluxo_leitor, enviar_feedback_leitor_serial,
         ativa_leitor_2, utiliza_leitor_ph, usa_spool_impressao_etiqueta, terminal_sem_porta_serial,
         utiliza_rfid, equip_clas_confirmacao_auto, porta_impressora_1, porta_impressora_2,
         terminal_dif, trocar_prod_balanca_zerada, protocolo_captura_peso, resolucao_impressora_zebra)
 -- A machine named like the second station keeps only its own row.
 WHERE v.id_parametro_balanca = 1 OR v.estacao <> :'terminal';

-- Scale items: item values override the station's. This machine: TCP scale
-- (default) and a serial Toledo; the second station: its serial Toledo.
INSERT INTO talvo_pcp.parametro_balanca_item
  (id_parametro_balanca_item, id_parametro_balanca, descricao_balanca, id_balanca, padrao,
   comunicacao, ip, ip_porta, porta, detectar_porta_serial,
   bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
   inicio_string, fim_string, posicoes_estab, caracter_estab, caracter_zerada,
   posicoes_peso, tamanho_string, numero_decimais, casas_decimais_arredonda_peso,
   utiliza_estabilizacao_balanca, quantidade_verificacao_peso, variacao_verificacao_peso,
   intervalo_peso, sleep, armazena_buffer, tamanho_buffer, mascara_string_peso,
   forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem,
   comando_leitura_balanca, protocolo_captura_peso)
SELECT i.*
  FROM (VALUES
    (1, 1, 'Balança TCP (simulador)', 1, 1,
     'I', '127.0.0.1', 9101, 'TCP1', 0,
     NULL::numeric, NULL::numeric, NULL::numeric, NULL, NULL,
     2, 3, 2, 'S', 'Z',
     4, 6, 3, 3,
     1, 0, 0,
     0, 0, 0, 0, NULL,
     0, 0, 0,
     0, 0),
    (2, 1, 'Balança Toledo (serial)', 2, 0,
     'S', NULL, NULL, '/dev/ttyUSB0', 0,
     9600, 8, 1, 'NENHUM', 'NENHUM',
     2, 3, 3, 'S', 'Z',
     5, 6, 3, 3,
     1, 0, 0,
     0, 0, 0, 0, NULL,
     0, 0, 0,
     0, 0),
    (3, 2, 'Balança Toledo (serial)', 2, 1,
     'S', NULL, NULL, '/dev/ttyS0', 0,
     9600, 8, 1, 'NENHUM', 'NENHUM',
     2, 3, 3, 'S', 'Z',
     5, 6, 3, 3,
     1, 0, 0,
     0, 0, 0, 0, NULL,
     0, 0, 0,
     0, 0))
    AS i(id_parametro_balanca_item, id_parametro_balanca, descricao_balanca, id_balanca, padrao,
         comunicacao, ip, ip_porta, porta, detectar_porta_serial,
         bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
         inicio_string, fim_string, posicoes_estab, caracter_estab, caracter_zerada,
         posicoes_peso, tamanho_string, numero_decimais, casas_decimais_arredonda_peso,
         utiliza_estabilizacao_balanca, quantidade_verificacao_peso, variacao_verificacao_peso,
         intervalo_peso, sleep, armazena_buffer, tamanho_buffer, mascara_string_peso,
         forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem,
         comando_leitura_balanca, protocolo_captura_peso)
 WHERE EXISTS (SELECT 1 FROM talvo_pcp.parametro_balanca p
                WHERE p.id_parametro_balanca = i.id_parametro_balanca);

-- Box-label barcodes, by the code's length: the 8-digit box number itself,
-- or (11 characters) the number followed by the 3-digit factory code, which
-- is part of the box number when the company prints it on its numbers
-- (PARAMETRO_NUMERO_ETIQUETA.IMPRIME_EMPRESA = 1; the demo company does not).
INSERT INTO talvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao) VALUES
  (1, 8, 'Etiqueta de caixa: número da caixa'),
  (2, 11, 'Etiqueta de caixa: número da caixa e código da fábrica'),
  (3, 16, 'Etiqueta de rastreabilidade: o código inteiro é o número da caixa do quarto');

INSERT INTO talvo_pcp.item_parametro_codigo_barras
  (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES
  (1, 1, 'NUMERO_CAIXA', 1, 8),
  (2, 2, 'NUMERO_CAIXA', 1, 8),
  (3, 2, 'CODIGO_FABRICA', 9, 3),
  (4, 3, 'NUMERO_CAIXA', 1, 16);

-- A third station whose barcode reader is on a serial port (the reader
-- simulator's pseudo-terminal "leitor0" in the terminal's folder: packets end
-- with CR LF), otherwise like this machine's: run the terminal as it with
-- ClientName=DESOSSA03.
INSERT INTO talvo_pcp.parametro_balanca
SELECT (jsonb_populate_record(p, jsonb_build_object(
          'id_parametro_balanca', 3, 'estacao', 'DESOSSA03', 'nome_alias', 'Desossa 03',
          'id_parametro_balanca_item', 4, 'porta_leitor', 'leitor0', 'tipo_leitor', 'S',
          'string_inicio_leitor', NULL, 'string_fim_leitor', E'\r\n'))).*
  FROM talvo_pcp.parametro_balanca p
 WHERE p.id_parametro_balanca = 1 AND :'terminal' <> 'DESOSSA03';

-- Its network scale: this machine's.
INSERT INTO talvo_pcp.parametro_balanca_item
SELECT (jsonb_populate_record(i, jsonb_build_object('id_parametro_balanca_item', 4, 'id_parametro_balanca', 3))).*
  FROM talvo_pcp.parametro_balanca_item i
 WHERE i.id_parametro_balanca_item = 1
   AND EXISTS (SELECT 1 FROM talvo_pcp.parametro_balanca p WHERE p.id_parametro_balanca = 3);
