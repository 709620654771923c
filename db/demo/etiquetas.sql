-- Label layouts (ZPL printers, 203 dpi unless stated), printer graphic
-- packages and second-copy motives.
--   1 field layout, box label of the deboning line (after each weighing; :ID_ORDEM_PRODUCAO)
--   2 field layout, slaughter-destination label (:LOTE, :DATA_PRODUCAO, :DATA_ABATE, :DIA)
--   3 template layout, box label of the materials (returns, second copies; :ID_LOTE_ENTRADA)
-- Data statements name their columns in double-quoted upper case: the field
-- CONTEUDO and the template placeholders refer to them in exactly that case.
-- Field layouts reach the printer in the Windows code page (^CI27), template
-- layouts in UTF-8 (^CI28).

INSERT INTO talvo_ven.layout_exp
  (id_layout_exp, descricao, tipo, prefixo, extensao, id_idioma, ativo, novo_layout,
   data_ultima_utilizacao, sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES
  (1, 'Etiqueta de caixa - Desossa', 'E', 'ETQ', 'txt', 1, 1, 0, pg_temp.dia(-1),
   $sql$SELECT e.razao_social      AS "EMPRESA",
       e.sif               AS "SIF",
       pr.codigo_produto   AS "CODIGO_PRODUTO",
       pr.descricao        AS "DESCRICAO_PRODUTO",
       lp.descricao        AS "LINHA",
       op.id_tabela_pcp    AS "ID_TABELA_PCP",
       pd.numero           AS "NUMERO",
       pd.id_pesagem_desossa AS "NUMERO_CAIXA",
       -- The day's lot of the line: production date (year and day of year) and line.
       CAST('L' || to_char(tp.data_programacao, 'YYDDD') || lpad(CAST(lp.id_linha_producao AS varchar), 2, '0')
            AS varchar)    AS "LOTE",
       pd.peso             AS "PESO",
       pd.data_movimento   AS "DATA_PESAGEM",
       tp.data_programacao AS "DATA_PRODUCAO",
       CAST('OP' || lpad(CAST(op.id_tabela_pcp AS varchar), 9, '0')
                 || lpad(pr.codigo_produto, 8, '0') AS varchar) AS "CODIGO_BARRAS"
  FROM talvo_pcp.ordem_producao op
  JOIN talvo_pcp.tabela_pcp tp ON tp.id_tabela_pcp = op.id_tabela_pcp
  JOIN talvo_pcp.linha_producao lp ON lp.id_linha_producao = tp.id_linha_producao
  JOIN talvo_fis.empresa e ON e.codigo_empresa = op.codigo_empresa
  JOIN talvo_ven.produto pr ON pr.sequencial_produto = op.sequencial_produto
  JOIN talvo_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao
 WHERE op.id_ordem_producao = :ID_ORDEM_PRODUCAO
   AND pd.numero = (SELECT max(u.numero) FROM talvo_pec.pesagem_desossa u
                     WHERE u.id_ordem_producao = op.id_ordem_producao)$sql$,
   NULL, NULL, NULL),

  (2, 'Etiqueta de rastreabilidade - Destino do abate', 'E', 'ETQ', 'txt', 1, 1, 0, pg_temp.dia(-1),
   $sql$SELECT e.razao_social    AS "EMPRESA",
       e.sif             AS "SIF",
       p.lote            AS "LOTE",
       p.dia             AS "DIA",
       p.data_abate      AS "DATA_ABATE",
       p.data_producao   AS "DATA_PRODUCAO",
       p.data_producao + INTERVAL '10 days' AS "DATA_VALIDADE"
  FROM (SELECT CAST(:LOTE AS varchar)                AS lote,
               CAST(:DIA AS varchar)                 AS dia,
               CAST(:DATA_ABATE AS timestamp(0))     AS data_abate,
               CAST(:DATA_PRODUCAO AS timestamp(0))  AS data_producao) p
  JOIN talvo_fis.empresa e ON e.codigo_empresa = talvo.pkg_talvo_get_empresa()$sql$,
   NULL, NULL, NULL),

  (3, 'Etiqueta de caixa - Produção (ZPL)', 'E', 'ETQ', 'zpl', 1, 1, 1, pg_temp.dia(-1),
   $sql$SELECT le.numero_caixa          AS "NUMERO_CAIXA",
       pr.codigo_produto        AS "CODIGO_PRODUTO",
       pr.descricao             AS "DESCRICAO",
       pr.descricao_ministerio  AS "DESCRICAO_MINISTERIO",
       pr.registro_rotulo       AS "REGISTRO_ROTULO",
       talvo_compat.to_char(le.peso, 'FM99990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS "PESO_LIQUIDO",
       talvo_compat.to_char(le.peso + coalesce(le.tara_total, 0), 'FM99990D000',
                            'NLS_NUMERIC_CHARACTERS='',.''') AS "PESO_BRUTO",
       to_char(coalesce(le.quantidade, 1), 'FM9990') AS "QUANTIDADE",
       to_char(le.data_producao, 'DD/MM/YYYY') AS "DATA_PRODUCAO",
       to_char(le.data_validade, 'DD/MM/YYYY') AS "DATA_VALIDADE",
       e.razao_social           AS "EMPRESA",
       e.sif                    AS "SIF",
       CASE WHEN le.segunda_via = 1 THEN '2ª VIA' ELSE '' END AS "SEGUNDA_VIA"
  FROM talvo_pcp.lote_entrada le
  JOIN talvo_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
  LEFT JOIN talvo_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
  LEFT JOIN talvo_fis.empresa e ON e.codigo_empresa = coalesce(a.codigo_empresa, 1)
 WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA$sql$,
   -- 203 dpi, 100 x 60 mm
   $zpl$^XA
^CI28
^PW800
^LL480
^FO30,20^A0N,30,30^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO660,15^XGR:LOGO.GRF,1,1^FS
^FO30,60^A0N,44,44^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO30,110^A0N,24,24^FD<<DESCRICAO_MINISTERIO>>^FS
^FO30,150^A0N,28,28^FDPeso líquido: <<PESO_LIQUIDO>> kg    Peso bruto: <<PESO_BRUTO>> kg^FS
^FO30,190^A0N,28,28^FDProdução: <<DATA_PRODUCAO>>    Validade: <<DATA_VALIDADE>>^FS
^FO30,230^A0N,24,24^FDPeças: <<QUANTIDADE>>    Registro do rótulo: <<REGISTRO_ROTULO>>^FS
^FO620,230^A0N,40,40^FD<<SEGUNDA_VIA>>^FS
^FO30,280^BY3^BCN,120,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$,
   -- 300 dpi
   $zpl$^XA
^CI28
^PW1200
^LL720
^FO45,30^A0N,45,45^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO990,22^XGR:LOGO.GRF,2,2^FS
^FO45,90^A0N,66,66^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO45,165^A0N,36,36^FD<<DESCRICAO_MINISTERIO>>^FS
^FO45,225^A0N,42,42^FDPeso líquido: <<PESO_LIQUIDO>> kg    Peso bruto: <<PESO_BRUTO>> kg^FS
^FO45,285^A0N,42,42^FDProdução: <<DATA_PRODUCAO>>    Validade: <<DATA_VALIDADE>>^FS
^FO45,345^A0N,36,36^FDPeças: <<QUANTIDADE>>    Registro do rótulo: <<REGISTRO_ROTULO>>^FS
^FO930,345^A0N,60,60^FD<<SEGUNDA_VIA>>^FS
^FO45,420^BY4^BCN,180,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$,
   -- 600 dpi
   $zpl$^XA
^CI28
^PW2400
^LL1440
^FO90,60^A0N,90,90^FD<<EMPRESA>> - SIF <<SIF>>^FS
^FO1980,45^XGR:LOGO.GRF,4,4^FS
^FO90,180^A0N,132,132^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO90,330^A0N,72,72^FD<<DESCRICAO_MINISTERIO>>^FS
^FO90,450^A0N,84,84^FDPeso líquido: <<PESO_LIQUIDO>> kg    Peso bruto: <<PESO_BRUTO>> kg^FS
^FO90,570^A0N,84,84^FDProdução: <<DATA_PRODUCAO>>    Validade: <<DATA_VALIDADE>>^FS
^FO90,690^A0N,72,72^FDPeças: <<QUANTIDADE>>    Registro do rótulo: <<REGISTRO_ROTULO>>^FS
^FO1860,690^A0N,120,120^FD<<SEGUNDA_VIA>>^FS
^FO90,840^BY8^BCN,360,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$);

-- Registers (one output line each; FIXO 1 = fixed-width fields).
INSERT INTO talvo_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
  (101, 1, 1, 0),
  (102, 1, 2, 0),
  (103, 1, 3, 1),
  (104, 1, 4, 0),
  (105, 1, 5, 0),
  (106, 1, 7, 0),
  (107, 1, 8, 0),
  (108, 1, 9, 0),
  (109, 1, 10, 0),
  (110, 1, 6, 0),
  (201, 2, 1, 0),
  (202, 2, 2, 0),
  (203, 2, 3, 0),
  (204, 2, 4, 1),
  (205, 2, 5, 1),
  (206, 2, 6, 0),
  (207, 2, 7, 0),
  (208, 2, 8, 0);

-- Fields. TIPO 'V' = column of the data statement, 'C' = constant text.
-- FORMATO is a TO_CHAR mask; D prints the decimal comma.
INSERT INTO talvo_ven.layout_exp_campo
  (id_layout_exp_campo, id_layout_exp_registro, ordem, nome, tipo, conteudo, formato, tamanho, elimina_espaco_vazio)
VALUES
  -- layout 1: box label of the line
  (1001, 101, 1, 'Início',            'C', '^XA^CI27^PW800^LL480',            NULL, NULL, 0),
  (1002, 102, 1, 'Empresa (início)',  'C', '^FO30,25^A0N,30,30^FD',            NULL, NULL, 0),
  (1003, 102, 2, 'Empresa',           'V', 'EMPRESA',                          NULL, NULL, 0),
  (1004, 102, 3, 'SIF (texto)',       'C', ' - SIF ',                          NULL, NULL, 0),
  (1005, 102, 4, 'SIF',               'V', 'SIF',                              NULL, NULL, 0),
  (1006, 102, 5, 'Empresa (fim)',     'C', '^FS',                              NULL, NULL, 0),
  (1007, 103, 1, 'Produto (início)',  'C', '^FO30,75^A0N,44,44^FD',            NULL, 21,   0),
  (1008, 103, 2, 'Código do produto', 'V', 'CODIGO_PRODUTO',                   NULL, 5,    0),
  (1009, 103, 3, 'Separador',         'C', '- ',                               NULL, 2,    0),
  (1010, 103, 4, 'Descrição',         'V', 'DESCRICAO_PRODUTO',                NULL, 34,   0),
  (1011, 103, 5, 'Produto (fim)',     'C', '^FS',                              NULL, 3,    0),
  (1012, 104, 1, 'Linha (início)',    'C', '^FO30,135^A0N,30,30^FDLinha: ',    NULL, NULL, 0),
  (1013, 104, 2, 'Linha',             'V', 'LINHA',                            NULL, NULL, 0),
  (1014, 104, 3, 'OP (texto)',        'C', '  OP: ',                           NULL, NULL, 0),
  (1015, 104, 4, 'OP',                'V', 'ID_TABELA_PCP',                    'FM999999990', NULL, 0),
  (1016, 104, 5, 'Peça (texto)',      'C', '  Peça: ',                         NULL, NULL, 0),
  (1017, 104, 6, 'Peça',              'V', 'NUMERO',                           'FM0000', NULL, 0),
  (1018, 104, 7, 'Linha (fim)',       'C', '^FS',                              NULL, NULL, 0),
  (1019, 105, 1, 'Peso (início)',     'C', '^FO30,180^A0N,56,56^FDPeso líquido: ', NULL, NULL, 0),
  (1020, 105, 2, 'Peso',              'V', 'PESO',                             'FM99990D000', NULL, 0),
  (1021, 105, 3, 'Peso (fim)',        'C', ' kg^FS',                           NULL, NULL, 0),
  (1022, 106, 1, 'Datas (início)',    'C', '^FO30,250^A0N,26,26^FDProdução: ', NULL, NULL, 0),
  (1023, 106, 2, 'Data de produção',  'V', 'DATA_PRODUCAO',                    'DD/MM/YYYY', NULL, 0),
  (1024, 106, 3, 'Pesagem (texto)',   'C', '   Pesagem: ',                     NULL, NULL, 0),
  (1025, 106, 4, 'Data da pesagem',   'V', 'DATA_PESAGEM',                     'DD/MM/YYYY HH24:MI', NULL, 0),
  (1026, 106, 5, 'Datas (fim)',       'C', '^FS',                              NULL, NULL, 0),
  (1027, 107, 1, 'Código de barras (início)', 'C', '^FO30,300^BY2^BCN,100,Y,N,N^FD', NULL, NULL, 0),
  (1028, 107, 2, 'Código de barras',  'V', 'CODIGO_BARRAS',                    NULL, NULL, 0),
  (1029, 107, 3, 'Código de barras (fim)', 'C', '^FS',                         NULL, NULL, 0),
  (1030, 108, 1, 'Carimbo do SIF',    'C', '^FO640,300^XGR:SIF.GRF,6,6^FS',   NULL, NULL, 0),
  (1031, 109, 1, 'Fim',               'C', '^XZ',                              NULL, NULL, 0),
  (1032, 110, 1, 'Caixa (início)',    'C', '^FO30,215^A0N,26,26^FDCaixa: ',   NULL, NULL, 0),
  (1033, 110, 2, 'Número da caixa',   'V', 'NUMERO_CAIXA',                     'FM0000000000', NULL, 0),
  (1034, 110, 3, 'Lote (texto)',      'C', '   Lote: ',                        NULL, NULL, 0),
  (1035, 110, 4, 'Lote',              'V', 'LOTE',                             NULL, NULL, 0),
  (1036, 110, 5, 'Caixa (fim)',       'C', '^FS',                              NULL, NULL, 0),
  -- layout 2: slaughter-destination label
  (2001, 201, 1, 'Início',            'C', '^XA^CI27^PW800^LL400',            NULL, NULL, 0),
  (2002, 202, 1, 'Empresa (início)',  'C', '^FO30,25^A0N,34,34^FD',            NULL, NULL, 0),
  (2003, 202, 2, 'Empresa',           'V', 'EMPRESA',                          NULL, NULL, 0),
  (2004, 202, 3, 'Empresa (fim)',     'C', '^FS',                              NULL, NULL, 0),
  (2005, 203, 1, 'Título',            'C', '^FO30,70^A0N,30,30^FDRASTREABILIDADE DO ABATE^FS', NULL, NULL, 0),
  (2006, 204, 1, 'Lote (início)',     'C', '^FO30,120^A0N,30,30^FD',           NULL, 22,   0),
  (2007, 204, 2, 'Lote (texto)',      'C', 'LOTE: ',                           NULL, 6,    0),
  (2008, 204, 3, 'Lote',              'V', 'LOTE',                             NULL, 8,    0),
  (2009, 204, 4, 'Dia (texto)',       'C', 'DIA: ',                            NULL, 5,    0),
  (2010, 204, 5, 'Dia',               'V', 'DIA',                              NULL, 4,    0),
  (2011, 204, 6, 'Lote (fim)',        'C', '^FS',                              NULL, 3,    0),
  (2012, 205, 1, 'Datas (início)',    'C', '^FO30,165^A0N,30,30^FD',           NULL, 22,   0),
  (2013, 205, 2, 'Abate (texto)',     'C', 'ABATE: ',                          NULL, 7,    0),
  (2014, 205, 3, 'Data de abate',     'V', 'DATA_ABATE',                       'DD/MM/YYYY', 13, 0),
  (2015, 205, 4, 'Produção (texto)',  'C', 'PRODUÇÃO: ',                       NULL, 10,   0),
  (2016, 205, 5, 'Data de produção',  'V', 'DATA_PRODUCAO',                    'DD/MM/YYYY', 10, 0),
  (2017, 205, 6, 'Datas (fim)',       'C', '^FS',                              NULL, 3,    0),
  (2018, 206, 1, 'Validade (início)', 'C', '^FO30,210^A0N,30,30^FDVALIDADE: ', NULL, NULL, 0),
  (2019, 206, 2, 'Validade',          'V', 'DATA_VALIDADE',                    'DD/MM/YYYY', NULL, 0),
  (2020, 206, 3, 'Validade (fim)',    'C', '^FS',                              NULL, NULL, 0),
  (2021, 207, 1, 'SIF (início)',      'C', '^FO30,260^A0N,26,26^FDS.I.F. ',    NULL, NULL, 0),
  (2022, 207, 2, 'SIF',               'V', 'SIF',                              NULL, NULL, 0),
  (2023, 207, 3, 'SIF (fim)',         'C', ' - PRODUTO SOB INSPEÇÃO FEDERAL^FS', NULL, NULL, 0),
  (2024, 208, 1, 'Fim',               'C', '^XZ',                              NULL, NULL, 0);

-- Printer graphic packages (ZPL ~DG downloads) and the layouts that use them.
INSERT INTO talvo_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
  (1, 'Logotipo do frigorífico'),
  (2, 'Carimbo do SIF');

INSERT INTO talvo_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
SELECT 1, 1, 'LOGO.GRF',
       '~DGR:LOGO.GRF,64,4,' || 'FFFFFFFF' || repeat('80000001', 3) || repeat('8FFFFFF1', 2)
         || repeat('80000001', 4) || repeat('8FFFFFF1', 2) || repeat('80000001', 3) || 'FFFFFFFF'
UNION ALL
SELECT 2, 2, 'SIF.GRF',
       '~DGR:SIF.GRF,32,2,' || 'FFFF' || '8001' || 'BFFD' || repeat('A005', 10) || 'BFFD' || '8001' || 'FFFF';

INSERT INTO talvo_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES
  (1, 2),
  (3, 1);

-- Yesterday's download of the logo to this terminal's printer.
INSERT INTO talvo_pcp.arquivos_grf_impressao
  (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,
   data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)
VALUES
  (1, 1, 'Logotipo do frigorífico', 'LOGO.GRF', pg_temp.momento(-1, '05:40'), 'SUPERVISOR', :'terminal', 'LPT1');

-- Second-copy motives.
INSERT INTO talvo_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
  (1, 'Etiqueta danificada'),
  (2, 'Etiqueta ilegível'),
  (3, 'Falha na impressão'),
  (4, 'Etiqueta extraviada');
