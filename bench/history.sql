-- Years of plant history for the benchmarks: every day, on two deboning
-- lines, one started order table with orders of the demo products, each
-- with its weighings and boxes. Settings: bench.anos (years, default 1),
-- bench.ordens (orders per order table, default 8; at most 99),
-- bench.pesagens (weighings per order, default 120; at most 999).
DO $$
DECLARE
  anos       int := coalesce(nullif(current_setting('bench.anos', true), '')::int, 1);
  dias       int := anos * 365;
  ordens     int := least(coalesce(nullif(current_setting('bench.ordens', true), '')::int, 8), 99);
  pesagens   int := least(coalesce(nullif(current_setting('bench.pesagens', true), '')::int, 120), 999);
BEGIN
  INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social) VALUES (900, 'Histórico') ON CONFLICT DO NOTHING;
  INSERT INTO talvo_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida)
  VALUES (900001, '900001', 'Corte de histórico', 'KG') ON CONFLICT DO NOTHING;
  INSERT INTO talvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)
  SELECT 90000 + l, 900, 'Linha histórica ' || l, 'D' FROM generate_series(1, 2) l;

  INSERT INTO talvo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, codigo_empresa, data_programacao, situacao, operacao)
  SELECT 1000000 + d * 2 + l, 90000 + l, 900, current_date - d, 'A', 'C'
    FROM generate_series(1, dias) d, generate_series(1, 2) l;
  INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim)
  SELECT id_tabela_pcp, 'A', data_programacao + interval '6 hours', data_programacao + interval '15 hours'
    FROM talvo_pcp.tabela_pcp WHERE codigo_empresa = 900;

  INSERT INTO talvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data, sequencial_produto,
                                        quantidade, codigo_unidade_medida, situacao)
  SELECT t.id_tabela_pcp * 100 + o, t.id_tabela_pcp, 900, t.data_programacao, 900001, 2000, 'KG', 'A'
    FROM talvo_pcp.tabela_pcp t, generate_series(1, ordens) o
   WHERE t.codigo_empresa = 900;

  INSERT INTO talvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao,
                                      id_tabela_pcp, nome_terminal, cancelado, expedido)
  SELECT op.id_ordem_producao * 1000 + p, lpad((op.id_ordem_producao * 1000 + p)::text, 14, '0'), 900001,
         10 + (p % 17) * 0.125, 1, op.data + (p || ' minutes')::interval, op.id_tabela_pcp,
         'HIST' || (op.id_tabela_pcp % 2), 0, 1
    FROM talvo_pcp.ordem_producao op, generate_series(1, pesagens) p
   WHERE op.codigo_empresa = 900;

  INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, sequencial_produto, peso,
                                         data_movimento, id_lote_entrada, nome_terminal, forma_entrada, usuario)
  SELECT le.id_lote_entrada, div(le.id_lote_entrada, 1000), mod(le.id_lote_entrada, 1000), 900001, le.peso,
         le.data_producao, le.id_lote_entrada, le.nome_terminal, 'B', 'OPERADOR'
    FROM talvo_pcp.lote_entrada le
   WHERE le.sequencial_produto = 900001;
END $$;
ANALYZE;
