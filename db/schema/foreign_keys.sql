-- Foreign keys, deferred to commit: the statements insert and delete related
-- rows in whatever order a transaction needs.

ALTER TABLE talvo_mat.almoxarifado ADD CONSTRAINT fk_almoxarifado_codigo_empresa
  FOREIGN KEY (codigo_empresa) REFERENCES talvo_fis.empresa (codigo_empresa) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_almoxarifado_codigo_empresa ON talvo_mat.almoxarifado (codigo_empresa);
ALTER TABLE talvo_mat.endereco_almoxarifado ADD CONSTRAINT fk_endereco_almoxarifado_codigo_almoxarifado
  FOREIGN KEY (codigo_almoxarifado) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.linha_producao ADD CONSTRAINT fk_linha_producao_codigo_empresa
  FOREIGN KEY (codigo_empresa) REFERENCES talvo_fis.empresa (codigo_empresa) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.linha_producao_processo ADD CONSTRAINT fk_linha_producao_processo_id_linha_producao
  FOREIGN KEY (id_linha_producao) REFERENCES talvo_pcp.linha_producao (id_linha_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.linha_producao_processo ADD CONSTRAINT fk_linha_producao_processo_id_processo
  FOREIGN KEY (id_processo) REFERENCES talvo_pcp.processo (id_processo) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_linha_producao_processo_id_processo ON talvo_pcp.linha_producao_processo (id_processo);
ALTER TABLE talvo_pcp.usuario_linha_producao ADD CONSTRAINT fk_usuario_linha_producao_id_linha_producao
  FOREIGN KEY (id_linha_producao) REFERENCES talvo_pcp.linha_producao (id_linha_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.parametros ADD CONSTRAINT fk_parametros_codigo_empresa
  FOREIGN KEY (codigo_empresa) REFERENCES talvo_fis.empresa (codigo_empresa) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_parametros_codigo_empresa ON talvo_pcp.parametros (codigo_empresa);
ALTER TABLE talvo_pcp.tabela_pcp ADD CONSTRAINT fk_tabela_pcp_id_linha_producao
  FOREIGN KEY (id_linha_producao) REFERENCES talvo_pcp.linha_producao (id_linha_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.tabela_pcp ADD CONSTRAINT fk_tabela_pcp_id_familia
  FOREIGN KEY (id_familia) REFERENCES talvo_pcp.familia (id_familia) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_tabela_pcp_id_familia ON talvo_pcp.tabela_pcp (id_familia);
ALTER TABLE talvo_pcp.item_tabela_pcp ADD CONSTRAINT fk_item_tabela_pcp_id_tabela_pcp
  FOREIGN KEY (id_tabela_pcp) REFERENCES talvo_pcp.tabela_pcp (id_tabela_pcp) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.ordem_producao ADD CONSTRAINT fk_ordem_producao_id_tabela_pcp
  FOREIGN KEY (id_tabela_pcp) REFERENCES talvo_pcp.tabela_pcp (id_tabela_pcp) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.ordem_producao ADD CONSTRAINT fk_ordem_producao_sequencial_produto
  FOREIGN KEY (sequencial_produto) REFERENCES talvo_ven.produto (sequencial_produto) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.ordem_producao_terminal ADD CONSTRAINT fk_ordem_producao_terminal_id_ordem_producao
  FOREIGN KEY (id_ordem_producao) REFERENCES talvo_pcp.ordem_producao (id_ordem_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.ordem_producao_terminal ADD CONSTRAINT fk_ordem_producao_terminal_id_parametro_balanca
  FOREIGN KEY (id_parametro_balanca) REFERENCES talvo_pcp.parametro_balanca (id_parametro_balanca) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.historico_horas_tabela_pcp ADD CONSTRAINT fk_historico_horas_tabela_pcp_id_tabela_pcp
  FOREIGN KEY (id_tabela_pcp) REFERENCES talvo_pcp.tabela_pcp (id_tabela_pcp) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.parametro_balanca_item ADD CONSTRAINT fk_parametro_balanca_item_id_parametro_balanca
  FOREIGN KEY (id_parametro_balanca) REFERENCES talvo_pcp.parametro_balanca (id_parametro_balanca) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.parametro_balanca_item ADD CONSTRAINT fk_parametro_balanca_item_id_balanca
  FOREIGN KEY (id_balanca) REFERENCES talvo_pcp.balanca (id_balanca) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_parametro_balanca_item_id_balanca ON talvo_pcp.parametro_balanca_item (id_balanca);
ALTER TABLE talvo_pcp.item_parametro_codigo_barras ADD CONSTRAINT fk_item_parametro_codigo_barras_id_parametro_codigo_barras
  FOREIGN KEY (id_parametro_codigo_barras) REFERENCES talvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.categoria_parada_motivo ADD CONSTRAINT fk_categoria_parada_motivo_id_categoria_parada
  FOREIGN KEY (id_categoria_parada) REFERENCES talvo_pcp.categoria_parada (id_categoria_parada) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.controle_parada_producao ADD CONSTRAINT fk_controle_parada_producao_id_categoria_parada_motivo
  FOREIGN KEY (id_categoria_parada_motivo) REFERENCES talvo_pcp.categoria_parada_motivo (id_categoria_parada_motivo) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_controle_parada_producao_id_categoria_parada_motivo ON talvo_pcp.controle_parada_producao (id_categoria_parada_motivo);
ALTER TABLE talvo_pcp.arquivos_grf ADD CONSTRAINT fk_arquivos_grf_id_pacote_grf
  FOREIGN KEY (id_pacote_grf) REFERENCES talvo_pcp.pacote_grf (id_pacote_grf) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.lote_entrada ADD CONSTRAINT fk_lote_entrada_sequencial_produto
  FOREIGN KEY (sequencial_produto) REFERENCES talvo_ven.produto (sequencial_produto) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.pesagem_desossa ADD CONSTRAINT fk_pesagem_desossa_id_ordem_producao
  FOREIGN KEY (id_ordem_producao) REFERENCES talvo_pcp.ordem_producao (id_ordem_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.pesagem_desossa ADD CONSTRAINT fk_pesagem_desossa_sequencial_produto
  FOREIGN KEY (sequencial_produto) REFERENCES talvo_ven.produto (sequencial_produto) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.pesagem_desossa ADD CONSTRAINT fk_pesagem_desossa_id_lote_entrada
  FOREIGN KEY (id_lote_entrada) REFERENCES talvo_pcp.lote_entrada (id_lote_entrada) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.pesagem_desossa_saida_auto ADD CONSTRAINT fk_pesagem_desossa_saida_auto_id_pesagem_desossa
  FOREIGN KEY (id_pesagem_desossa) REFERENCES talvo_pec.pesagem_desossa (id_pesagem_desossa) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.entrada_desossa_retorno ADD CONSTRAINT fk_entrada_desossa_retorno_id_ordem_producao
  FOREIGN KEY (id_ordem_producao) REFERENCES talvo_pcp.ordem_producao (id_ordem_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.registro_abate ADD CONSTRAINT fk_registro_abate_id_lote_abate
  FOREIGN KEY (id_lote_abate) REFERENCES talvo_pec.lote_abate (id_lote_abate) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.lote_abate ADD CONSTRAINT fk_lote_abate_id_destino_abate
  FOREIGN KEY (id_destino_abate) REFERENCES talvo_pec.destino_abate (id_destino_abate) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.destino_abate_motivo ADD CONSTRAINT fk_destino_abate_motivo_id_destino_abate
  FOREIGN KEY (id_destino_abate) REFERENCES talvo_pec.destino_abate (id_destino_abate) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.destino_abate_procedencia ADD CONSTRAINT fk_destino_abate_procedencia_id_destino_abate
  FOREIGN KEY (id_destino_abate) REFERENCES talvo_pec.destino_abate (id_destino_abate) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pec.historico_abertura_camara_item ADD CONSTRAINT fk_historico_abertura_camara_item_id_historico_abertura_camara
  FOREIGN KEY (id_historico_abertura_camara) REFERENCES talvo_pec.historico_abertura_camara (id_historico_abertura_camara) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_historico_abertura_camara_item_id_historico_abertura_camara ON talvo_pec.historico_abertura_camara_item (id_historico_abertura_camara);
ALTER TABLE talvo_ven.produto ADD CONSTRAINT fk_produto_sequencial_linha
  FOREIGN KEY (sequencial_linha) REFERENCES talvo_ven.linha (sequencial_linha) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_produto_sequencial_linha ON talvo_ven.produto (sequencial_linha);
ALTER TABLE talvo_ven.layout_exp_registro ADD CONSTRAINT fk_layout_exp_registro_id_layout_exp
  FOREIGN KEY (id_layout_exp) REFERENCES talvo_ven.layout_exp (id_layout_exp) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_ven.layout_exp_campo ADD CONSTRAINT fk_layout_exp_campo_id_layout_exp_registro
  FOREIGN KEY (id_layout_exp_registro) REFERENCES talvo_ven.layout_exp_registro (id_layout_exp_registro) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_ven.layout_exp_grf ADD CONSTRAINT fk_layout_exp_grf_id_layout_exp
  FOREIGN KEY (id_layout_exp) REFERENCES talvo_ven.layout_exp (id_layout_exp) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_ven.layout_exp_grf ADD CONSTRAINT fk_layout_exp_grf_id_pacote_grf
  FOREIGN KEY (id_pacote_grf) REFERENCES talvo_pcp.pacote_grf (id_pacote_grf) DEFERRABLE INITIALLY DEFERRED;
CREATE INDEX ix_layout_exp_grf_id_pacote_grf ON talvo_ven.layout_exp_grf (id_pacote_grf);
ALTER TABLE talvo_ven.item_recepcao_produto ADD CONSTRAINT fk_item_recepcao_produto_id_recepcao_produto
  FOREIGN KEY (id_recepcao_produto) REFERENCES talvo_ven.recepcao_produto (id_recepcao_produto) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.historico_bloqueio_lote_entrada ADD CONSTRAINT fk_historico_bloqueio_lote_entrada_setor
  FOREIGN KEY (codigo_setor) REFERENCES talvo_pcp.setor_industria (codigo_setor) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.historico_bloqueio_lote_entrada ADD CONSTRAINT fk_historico_bloqueio_lote_entrada_motivo
  FOREIGN KEY (codigo_motivo_bloqueio) REFERENCES talvo_pcp.motivo_bloqueio (codigo_motivo_bloqueio) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.turno ADD CONSTRAINT fk_turno_id_linha_producao
  FOREIGN KEY (id_linha_producao) REFERENCES talvo_pcp.linha_producao (id_linha_producao) DEFERRABLE INITIALLY DEFERRED;
ALTER TABLE talvo_pcp.tabela_pcp ADD CONSTRAINT fk_tabela_pcp_id_turno
  FOREIGN KEY (id_turno) REFERENCES talvo_pcp.turno (id_turno) DEFERRABLE INITIALLY DEFERRED;
