-- Sequences past the ids and box numbers of the demo, so the terminals' next
-- values never collide with them.
SELECT setval('talvo_pcp.sq_lote_entrada', (SELECT max(id_lote_entrada) FROM talvo_pcp.lote_entrada)::bigint),
       setval('talvo_pcp.sq_numero_caixa', (SELECT max(substr(numero_caixa, 1, 8)::bigint) FROM talvo_pcp.lote_entrada
                                        WHERE numero_caixa ~ '^[0-9]{8}')),
       setval('talvo_pcp.sq_quarteio', (SELECT max(id_quarteio) FROM talvo_pcp.quarteio)::bigint),
       setval('talvo_pcp.sq_controle_parada_producao', (SELECT max(id_controle_parada_producao) FROM talvo_pcp.controle_parada_producao)::bigint),
       setval('talvo_pcp.sq_arquivos_grf_impressao', (SELECT max(id_arquivos_grf_impressao) FROM talvo_pcp.arquivos_grf_impressao)::bigint),
       setval('talvo_pec.sq_pesagem_desossa', (SELECT max(id_pesagem_desossa) FROM talvo_pec.pesagem_desossa)::bigint),
       setval('talvo_pec.sq_pesagem_desossa_log', (SELECT max(id_pesagem_desossa_log) FROM talvo_pec.pesagem_desossa_log)::bigint),
       setval('talvo_pec.sq_entrada_desossa_retorno', (SELECT max(id_entrada_desossa_retorno) FROM talvo_pec.entrada_desossa_retorno)::bigint),
       setval('talvo_ven.sq_item_recepcao_produto', (SELECT max(id_item_recepcao_produto) FROM talvo_ven.item_recepcao_produto)::bigint);
-- HISTORICO_HORAS_TABELA_PCP, SEGUNDA_VIA and CONTA_CORRENTE_PRODUTO drew their
-- ids from their sequences; PESAGEM_DESOSSA_SAIDA_AUTO has no rows.
