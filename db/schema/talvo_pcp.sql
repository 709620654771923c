-- Schema TALVO_PCP: production planning and control: lines, order tables, orders, boxes, terminal devices, label numbering.

CREATE SEQUENCE talvo_pcp.sq_arquivos_grf_impressao;
CREATE SEQUENCE talvo_pcp.sq_controle_parada_producao;
CREATE SEQUENCE talvo_pcp.sq_lote_entrada;
CREATE SEQUENCE talvo_pcp.sq_numero_caixa;
CREATE SEQUENCE talvo_pcp.sq_quarteio;
CREATE SEQUENCE talvo_pcp.sq_historico_horas_tabela_pcp;
CREATE SEQUENCE talvo_pcp.sq_segunda_via;

CREATE TABLE talvo_pcp.arquivos_grf (
  id_arquivos_grf                    numeric NOT NULL,
  id_pacote_grf                      numeric,
  nome_arquivo                       varchar,
  arquivo                            text,
  CONSTRAINT pk_arquivos_grf PRIMARY KEY (id_arquivos_grf)
);
CREATE INDEX ix_arquivos_grf_id_pacote_grf ON talvo_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE talvo_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao          numeric NOT NULL,
  id_arquivos_grf                    numeric,
  descricao_pacote                   varchar,
  nome_arquivo                       varchar,
  data_impressao                     timestamp(0),
  usuario_impressao                  varchar,
  estacao_trabalho                   varchar,
  porta_impressao                    varchar,
  CONSTRAINT pk_arquivos_grf_impressao PRIMARY KEY (id_arquivos_grf_impressao)
);

CREATE TABLE talvo_pcp.balanca (
  id_balanca                         numeric NOT NULL,
  nome_modelo_balanca                varchar,
  rotina                             varchar,
  forma_envio_peso                   numeric,
  posicao_inicio_seq_pesagem         numeric,
  tamanho_seq_pesagem                numeric,
  CONSTRAINT pk_balanca PRIMARY KEY (id_balanca)
);

CREATE TABLE talvo_pcp.categoria_parada (
  id_categoria_parada                numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_categoria_parada PRIMARY KEY (id_categoria_parada)
);

CREATE TABLE talvo_pcp.categoria_parada_motivo (
  id_categoria_parada_motivo         numeric NOT NULL,
  descricao                          varchar,
  id_categoria_parada                numeric,
  CONSTRAINT pk_categoria_parada_motivo PRIMARY KEY (id_categoria_parada_motivo)
);
CREATE INDEX ix_categoria_parada_motivo_id_categoria_parada ON talvo_pcp.categoria_parada_motivo (id_categoria_parada);

CREATE TABLE talvo_pcp.controle_parada_producao (
  id_controle_parada_producao        numeric NOT NULL,
  data_hora_final                    timestamp(0),
  data_hora_inicio                   timestamp(0),
  estacao_trabalho                   varchar,
  id_categoria_parada_motivo         numeric,
  id_linha_producao                  numeric,
  id_tabela_pcp                      numeric,
  operador                           varchar,
  origem_parada                      numeric,
  CONSTRAINT pk_controle_parada_producao PRIMARY KEY (id_controle_parada_producao)
);
CREATE INDEX ix_controle_parada_producao_estacao_trabalho_data_hora_final ON talvo_pcp.controle_parada_producao (estacao_trabalho, data_hora_final);

CREATE TABLE talvo_pcp.familia (
  id_familia                         numeric NOT NULL,
  descricao                          varchar,
  referencia_rastreabilidade         numeric,
  CONSTRAINT pk_familia PRIMARY KEY (id_familia)
);
CREATE INDEX ix_familia_referencia_rastreabilidade ON talvo_pcp.familia (referencia_rastreabilidade);

CREATE TABLE talvo_pcp.familia_lote (
  id_familia                         numeric NOT NULL,
  id_parametro_lote                  numeric NOT NULL,
  CONSTRAINT pk_familia_lote PRIMARY KEY (id_familia, id_parametro_lote)
);

CREATE TABLE talvo_pcp.familia_materia_prima (
  id_familia                         numeric NOT NULL,
  codigo_material                    numeric NOT NULL,
  CONSTRAINT pk_familia_materia_prima PRIMARY KEY (id_familia, codigo_material)
);

CREATE TABLE talvo_pcp.ficha_tecnica_item (
  id_ficha_tecnica_item              numeric NOT NULL,
  alteracao_producao                 numeric,
  codigo_material                    numeric,
  sequencial_produto                 numeric,
  CONSTRAINT pk_ficha_tecnica_item PRIMARY KEY (id_ficha_tecnica_item)
);
CREATE INDEX ix_ficha_tecnica_item_sequencial_produto ON talvo_pcp.ficha_tecnica_item (sequencial_produto);

CREATE TABLE talvo_pcp.ficha_tecnica_item_sub (
  id_ficha_tecnica_item_sub          numeric NOT NULL,
  codigo_material                    numeric,
  id_ficha_tecnica_item              numeric,
  CONSTRAINT pk_ficha_tecnica_item_sub PRIMARY KEY (id_ficha_tecnica_item_sub)
);

CREATE TABLE talvo_pcp.gancheira (
  id_gancheira                       numeric NOT NULL,
  data_criacao                       timestamp(0),
  data_desmontagem                   timestamp(0),
  sequencial_produto                 numeric,
  usuario_criacao                    varchar,
  usuario_desmontagem                varchar,
  CONSTRAINT pk_gancheira PRIMARY KEY (id_gancheira)
);
CREATE INDEX ix_gancheira_sequencial_produto ON talvo_pcp.gancheira (sequencial_produto);

CREATE TABLE talvo_pcp.historico_horas_tabela_pcp (
  id_historico_horas_tabela_pcp      numeric NOT NULL DEFAULT nextval('talvo_pcp.sq_historico_horas_tabela_pcp'),
  id_tabela_pcp                      numeric,
  situacao                           varchar,
  data_fim                           timestamp(0),
  data_inicio                        timestamp(0),
  motivo                             varchar,
  usuario                            varchar,
  CONSTRAINT pk_historico_horas_tabela_pcp PRIMARY KEY (id_historico_horas_tabela_pcp)
);
CREATE INDEX ix_historico_horas_tabela_pcp_id_tabela_pcp_data_fim ON talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data_fim);

CREATE TABLE talvo_pcp.item_parametro_codigo_barras (
  id_item_parametro_codigo_barras    numeric NOT NULL,
  coluna_relacionada                 varchar,
  id_parametro_codigo_barras         numeric,
  posicao                            numeric,
  qtd_digitos                        numeric,
  CONSTRAINT pk_item_parametro_codigo_barras PRIMARY KEY (id_item_parametro_codigo_barras)
);
CREATE INDEX ix_item_parametro_codigo_barras_id_parametro_codigo_barras_colu ON talvo_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada);

CREATE TABLE talvo_pcp.item_tabela_pcp (
  id_item_tabela_pcp                 numeric NOT NULL,
  fator_rastreabilidade_desossa      numeric,
  id_idioma                          numeric,
  id_layout_exp                      numeric,
  id_ordem_venda                     numeric,
  id_tabela_pcp                      numeric,
  sequencial_produto                 numeric,
  CONSTRAINT pk_item_tabela_pcp PRIMARY KEY (id_item_tabela_pcp)
);
CREATE INDEX ix_item_tabela_pcp_id_tabela_pcp ON talvo_pcp.item_tabela_pcp (id_tabela_pcp);

CREATE TABLE talvo_pcp.linha_producao (
  id_linha_producao                  numeric NOT NULL,
  ativa                              numeric,
  bloqueia_materia_prima_vencida     numeric,
  codigo_almoxarifado_producao       numeric,
  codigo_empresa                     numeric,
  codigo_fabrica                     numeric,
  descricao                          varchar,
  exibir_qntd_prog_ent_prod          numeric,
  forma_entrada_padrao               varchar,
  gera_materia_prima_produto         numeric,
  id_endereco_almoxarifado           numeric,
  id_layout_etq_entrada_desossa      numeric,
  id_local_producao                  numeric,
  localiza_op_said_prod_codbarra     numeric,
  permitir_subst_mp_ent_prod         numeric,
  possui_etapas_producao             numeric,
  tipo_processo                      varchar,
  tp_mov_entrada_retorno_des         numeric,
  utiliza_retorno_materia_prima      numeric,
  ativar_validacao_procedencia       numeric,
  CONSTRAINT pk_linha_producao PRIMARY KEY (id_linha_producao)
);
CREATE INDEX ix_linha_producao_codigo_empresa_tipo_processo ON talvo_pcp.linha_producao (codigo_empresa, tipo_processo);

CREATE TABLE talvo_pcp.linha_producao_processo (
  id_linha_producao_processo         numeric NOT NULL,
  agrupar                            numeric,
  id_linha_producao                  numeric,
  id_processo                        numeric,
  imprimir_etiqueta                  numeric,
  pesagem_entrada                    varchar,
  pesagem_saida                      varchar,
  sequencia                          numeric,
  CONSTRAINT pk_linha_producao_processo PRIMARY KEY (id_linha_producao_processo)
);
CREATE INDEX ix_linha_producao_processo_id_linha_producao_sequencia ON talvo_pcp.linha_producao_processo (id_linha_producao, sequencia);

CREATE TABLE talvo_pcp.local_producao (
  id_local_producao                  numeric NOT NULL,
  descricao                          varchar,
  codigo_empresa                     numeric,
  CONSTRAINT pk_local_producao PRIMARY KEY (id_local_producao)
);

CREATE TABLE talvo_pcp.local_producao_usuario (
  id_parametros                      numeric NOT NULL,
  usuario                            varchar NOT NULL,
  id_local_producao                  numeric,
  CONSTRAINT pk_local_producao_usuario PRIMARY KEY (id_parametros, usuario)
);

CREATE TABLE talvo_pcp.lote_entrada (
  id_lote_entrada                    numeric NOT NULL,
  bloqueado                          numeric,
  cancelado                          numeric,
  codigo_almoxarifado                numeric,
  codigo_sif                         varchar,
  corte_menor                        numeric,
  data_abate                         timestamp(0),
  data_cancelamento                  timestamp(0),
  data_conferencia_pallet            timestamp(0),
  data_congelamento                  timestamp(0),
  data_etiqueta                      timestamp(0),
  data_impressa                      timestamp(0),
  data_montagem_pallet               timestamp(0),
  data_movimentacao_saida            timestamp(0),
  data_producao                      timestamp(0),
  data_validade                      timestamp(0),
  desossa                            numeric,
  especie_movimento                  varchar,
  estorno                            numeric,
  exclui_estoque                     numeric,
  expedicao                          numeric,
  expedido                           numeric,
  id_camara                          numeric,
  id_endereco_almoxarifado           numeric,
  id_gancheira                       numeric,
  id_idioma                          numeric,
  id_item_lote_devolucao             numeric,
  id_item_pedido_lote                numeric,
  id_item_recepcao_produto           numeric,
  id_item_tabela_pcp                 numeric,
  id_linha_producao                  numeric,
  id_local_producao                  numeric,
  id_lote_anterior                   numeric,
  id_motivo_estorno                  numeric,
  id_ordem_venda                     numeric,
  id_pallet                          numeric,
  id_pallet_expedicao                numeric,
  id_parametro_lote                  numeric,
  id_rastreio_origem                 numeric,
  id_requisicao_produto_item         numeric,
  id_tabela_pcp                      numeric,
  item_pedido_lote_armazenagem       numeric,
  liberado                           numeric,
  liberado_saida                     numeric,
  nome_terminal                      varchar,
  numero_caixa                       varchar,
  numero_documento                   numeric,
  numero_lote                        numeric,
  origem                             varchar,
  origem_entrada_estoque             varchar,
  origem_saida_estoque               varchar,
  peso                               numeric,
  peso_expedido                      numeric,
  peso_padrao_real                   numeric,
  procedencia                        numeric,
  producao                           numeric,
  quantidade                         numeric,
  quantidade_gancheira               numeric,
  quarteio                           numeric,
  quarteio_sem_corte_menor           numeric,
  reimpressao                        numeric,
  reprocessamento                    numeric,
  segunda_via                        numeric,
  sequencial_produto                 numeric,
  sexo                               varchar,
  tara_caixa                         numeric,
  tara_embalagem                     numeric,
  tara_total                         numeric,
  tipo_documento                     varchar,
  tipo_embalagem                     numeric,
  tipo_movimento                     numeric,
  usuario_cancelamento               varchar,
  usuario_conferencia_pallet         varchar,
  usuario_criacao                    varchar,
  CONSTRAINT pk_lote_entrada PRIMARY KEY (id_lote_entrada)
);
CREATE INDEX ix_lote_entrada_numero_caixa ON talvo_pcp.lote_entrada (numero_caixa);
CREATE INDEX ix_lote_entrada_id_pallet ON talvo_pcp.lote_entrada (id_pallet);
CREATE INDEX ix_lote_entrada_id_gancheira ON talvo_pcp.lote_entrada (id_gancheira);
CREATE INDEX ix_lote_entrada_id_tabela_pcp_sequencial_produto ON talvo_pcp.lote_entrada (id_tabela_pcp, sequencial_produto);
CREATE INDEX ix_lote_entrada_id_item_recepcao_produto ON talvo_pcp.lote_entrada (id_item_recepcao_produto);
CREATE INDEX ix_lote_entrada_sequencial_produto ON talvo_pcp.lote_entrada (sequencial_produto);
CREATE INDEX ix_lote_entrada_nome_terminal_data_producao ON talvo_pcp.lote_entrada (nome_terminal, data_producao);

CREATE TABLE talvo_pcp.motivo_segunda_via (
  id_motivo_segunda_via              numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_motivo_segunda_via PRIMARY KEY (id_motivo_segunda_via)
);

CREATE TABLE talvo_pcp.ordem_producao (
  id_ordem_producao                  numeric NOT NULL,
  codigo_unidade_medida              varchar,
  data                               timestamp(0),
  data_abate                         timestamp(0),
  id_tabela_pcp                      numeric,
  quantidade                         numeric,
  sequencial_produto                 numeric,
  id_procedencia                     numeric,
  codigo_empresa                     numeric,
  situacao                           varchar,
  placa                              varchar,
  observacao                         text,
  id_processo                        numeric,
  id_parametro_lote                  numeric,
  id_lote_abate                      numeric,
  numero_certificado                 varchar,
  id_recepcao_item_rastreado         numeric,
  ignora_leitura_etiqueta            numeric,
  id_recepcao_produto                numeric,
  sif                                varchar,
  sobra                              numeric,
  ignora_pesagem_conferencia         numeric,
  CONSTRAINT pk_ordem_producao PRIMARY KEY (id_ordem_producao)
);
CREATE INDEX ix_ordem_producao_id_tabela_pcp_sequencial_produto ON talvo_pcp.ordem_producao (id_tabela_pcp, sequencial_produto);
CREATE INDEX ix_ordem_producao_sequencial_produto_data ON talvo_pcp.ordem_producao (sequencial_produto, data);
CREATE INDEX ix_ordem_producao_codigo_empresa_data ON talvo_pcp.ordem_producao (codigo_empresa, data);

CREATE TABLE talvo_pcp.ordem_producao_lote (
  id_ordem_producao                  numeric NOT NULL,
  id_lote_abate                      numeric NOT NULL,
  CONSTRAINT pk_ordem_producao_lote PRIMARY KEY (id_ordem_producao, id_lote_abate)
);
CREATE INDEX ix_ordem_producao_lote_id_lote_abate ON talvo_pcp.ordem_producao_lote (id_lote_abate);

CREATE TABLE talvo_pcp.ordem_producao_procedencia (
  id_ordem_producao                  numeric NOT NULL,
  id_destino_abate                   numeric NOT NULL,
  CONSTRAINT pk_ordem_producao_procedencia PRIMARY KEY (id_ordem_producao, id_destino_abate)
);

CREATE TABLE talvo_pcp.ordem_producao_terminal (
  id_ordem_producao                  numeric NOT NULL,
  id_parametro_balanca               numeric NOT NULL,
  CONSTRAINT pk_ordem_producao_terminal PRIMARY KEY (id_ordem_producao, id_parametro_balanca)
);
CREATE INDEX ix_ordem_producao_terminal_id_parametro_balanca ON talvo_pcp.ordem_producao_terminal (id_parametro_balanca);

CREATE TABLE talvo_pcp.pacote_grf (
  id_pacote_grf                      numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_pacote_grf PRIMARY KEY (id_pacote_grf)
);

CREATE TABLE talvo_pcp.pallet (
  id_pallet                          numeric NOT NULL,
  desmontar_automatico               numeric,
  CONSTRAINT pk_pallet PRIMARY KEY (id_pallet)
);

CREATE TABLE talvo_pcp.parametro (
  id_parametro                       numeric NOT NULL,
  codigo_empresa                     numeric,
  nome                               varchar,
  valor                              varchar,
  CONSTRAINT pk_parametro PRIMARY KEY (id_parametro)
);

CREATE TABLE talvo_pcp.parametros (
  id_parametros                      numeric NOT NULL,
  codigo_empresa                     numeric,
  controla_producao_terminal         numeric,
  data_abate_mercado_destino         numeric,
  exige_produto_materia_prima_op     numeric,
  hora_inicio_dia                    varchar,
  limite_peso_maximo                 numeric,
  limite_peso_minimo                 numeric,
  localiza_materia_prima_desossa     numeric,
  pecas_maxima_gancheira             numeric,
  producao_por_local                 numeric,
  tempo_ocioso_ctrl_paradas          numeric,
  tipo_mov_quarteio_entrada          numeric,
  utiliza_controle_paradas           numeric,
  utiliza_controle_producao          numeric,
  utiliza_quebra_frio_desossa        numeric,
  reclas_produtos_entr_desossa       numeric,
  tara_fixa_desossa                  numeric,
  tara_carretilha                    numeric,
  tara_gancheira                     numeric,
  CONSTRAINT pk_parametros PRIMARY KEY (id_parametros),
  CONSTRAINT uk_parametros_codigo_empresa UNIQUE (codigo_empresa)
);

CREATE TABLE talvo_pcp.parametro_balanca (
  id_parametro_balanca               numeric NOT NULL,
  codigo_empresa                     numeric,
  descricao_balanca                  varchar,
  estacao                            varchar,
  id_balanca                         numeric,
  id_parametro_balanca_item          numeric,
  ip                                 varchar,
  ip_porta                           numeric,
  padrao                             numeric,
  porta                              varchar,
  armazena_buffer                    numeric,
  bits_dados                         numeric,
  bits_parada                        numeric,
  bits_segundos                      numeric,
  caracter_estab                     varchar,
  caracter_zerada                    varchar,
  casas_decimais_arredonda_peso      numeric,
  controle_fluxo                     varchar,
  fim_string                         numeric,
  inicio_string                      numeric,
  intervalo_peso                     numeric,
  mascara_string_peso                varchar,
  numero_decimais                    numeric,
  paridade                           varchar,
  posicoes_estab                     numeric,
  posicoes_peso                      numeric,
  quantidade_verificacao_peso        numeric,
  sleep                              numeric,
  tamanho_string                     numeric,
  utiliza_estabilizacao_balanca      numeric,
  variacao_verificacao_peso          numeric,
  balanca                            varchar,
  porta_leitor                       varchar,
  tipo_leitor                        varchar,
  string_inicio_leitor               varchar,
  string_fim_leitor                  varchar,
  bits_segundos_leitor               numeric,
  bits_dados_leitor                  numeric,
  bits_parada_leitor                 numeric,
  paridade_leitor                    varchar,
  controle_fluxo_leitor              varchar,
  enviar_feedback_leitor_serial      numeric,
  ativa_leitor_2                     numeric,
  porta_leitor_2                     varchar,
  tipo_leitor_2                      varchar,
  string_inicio_leitor_2             varchar,
  string_fim_leitor_2                varchar,
  bits_segundos_leitor_2             numeric,
  bits_dados_leitor_2                numeric,
  bits_parada_leitor_2               numeric,
  paridade_leitor_2                  varchar,
  controle_fluxo_leitor_2            varchar,
  env_feedback_leitor_serial_2       numeric,
  porta_leitor_ph                    varchar,
  tipo_leitor_ph                     varchar,
  bits_segundos_leitor_ph            numeric,
  bits_dados_leitor_ph               numeric,
  bits_parada_leitor_ph              numeric,
  paridade_leitor_ph                 varchar,
  controle_fluxo_leitor_ph           varchar,
  utiliza_leitor_ph                  numeric,
  string_inicio_leitor_ph            varchar,
  string_fim_leitor_ph               varchar,
  tamanho_medicao_ph                 numeric,
  posicao_inicio_medicao_ph          numeric,
  numero_decimais_medicao_ph         numeric,
  usa_spool_impressao_etiqueta       numeric,
  terminal_sem_porta_serial          numeric,
  utiliza_rfid                       numeric,
  equip_clas_confirmacao_auto        numeric,
  equip_clas_carc_ini_str            varchar,
  equip_clas_carc_fim_str            varchar,
  equip_clas_porta                   varchar,
  equip_clas_bits_segundos           numeric,
  equip_clas_bits_dados              numeric,
  equip_clas_bits_parada             numeric,
  equip_clas_paridade                varchar,
  equip_clas_controle_fluxo          varchar,
  equip_clas_inicio_toucinho         numeric,
  equip_clas_tamanho_toucinho        numeric,
  equip_clas_inicio_lombo            numeric,
  equip_clas_tamanho_lombo           numeric,
  equip_clas_inicio_pcm              numeric,
  equip_clas_tamanho_pcm             numeric,
  porta_impressora_1                 varchar,
  porta_impressora_2                 varchar,
  utiliza_estabilizacao_balancao     numeric,
  terminal_dif                       numeric,
  trocar_prod_balanca_zerada         numeric,
  nome_alias                         varchar,
  protocolo_captura_peso             numeric,
  comunicacao                        varchar,
  resolucao_impressora_zebra         varchar,
  CONSTRAINT pk_parametro_balanca PRIMARY KEY (id_parametro_balanca)
);
CREATE INDEX ix_parametro_balanca_codigo_empresa_estacao ON talvo_pcp.parametro_balanca (codigo_empresa, estacao);

CREATE TABLE talvo_pcp.parametro_balanca_item (
  id_parametro_balanca_item          numeric NOT NULL,
  descricao_balanca                  varchar,
  id_balanca                         numeric,
  id_parametro_balanca               numeric,
  ip                                 varchar,
  ip_porta                           numeric,
  padrao                             numeric,
  porta                              varchar,
  armazena_buffer                    numeric,
  bits_dados                         numeric,
  bits_parada                        numeric,
  bits_segundos                      numeric,
  caracter_estab                     varchar,
  caracter_zerada                    varchar,
  casas_decimais_arredonda_peso      numeric,
  controle_fluxo                     varchar,
  fim_string                         numeric,
  inicio_string                      numeric,
  intervalo_peso                     numeric,
  mascara_string_peso                varchar,
  numero_decimais                    numeric,
  paridade                           varchar,
  posicoes_estab                     numeric,
  posicoes_peso                      numeric,
  quantidade_verificacao_peso        numeric,
  sleep                              numeric,
  tamanho_string                     numeric,
  utiliza_estabilizacao_balanca      numeric,
  variacao_verificacao_peso          numeric,
  tamanho_buffer                     numeric,
  forma_envio_peso                   numeric,
  posicao_inicio_seq_pesagem         numeric,
  tamanho_seq_pesagem                numeric,
  comando_leitura_balanca            numeric,
  protocolo_captura_peso             numeric,
  comunicacao                        varchar,
  detectar_porta_serial              numeric,
  CONSTRAINT pk_parametro_balanca_item PRIMARY KEY (id_parametro_balanca_item)
);
CREATE INDEX ix_parametro_balanca_item_id_parametro_balanca_padrao ON talvo_pcp.parametro_balanca_item (id_parametro_balanca, padrao);

CREATE TABLE talvo_pcp.parametro_codigo_barras (
  id_parametro_codigo_barras         numeric NOT NULL,
  campo_chave                        numeric,
  descricao                          varchar,
  CONSTRAINT pk_parametro_codigo_barras PRIMARY KEY (id_parametro_codigo_barras)
);
CREATE INDEX ix_parametro_codigo_barras_campo_chave ON talvo_pcp.parametro_codigo_barras (campo_chave);

CREATE TABLE talvo_pcp.parametro_lote (
  id_parametro_lote                  numeric NOT NULL,
  codigo_empresa                     numeric,
  descricao                          varchar,
  numero_lote                        numeric,
  operacao                           varchar,
  origem                             varchar,
  sobra_producao                     numeric,
  CONSTRAINT pk_parametro_lote PRIMARY KEY (id_parametro_lote)
);
CREATE INDEX ix_parametro_lote_codigo_empresa_numero_lote ON talvo_pcp.parametro_lote (codigo_empresa, numero_lote);

CREATE TABLE talvo_pcp.parametro_lote_especie (
  id_parametro_lote                  numeric NOT NULL,
  id_especie_gado                    numeric NOT NULL,
  CONSTRAINT pk_parametro_lote_especie PRIMARY KEY (id_parametro_lote, id_especie_gado)
);

CREATE TABLE talvo_pcp.parametro_lote_usuario (
  id_parametro_lote                  numeric NOT NULL,
  usuario                            varchar NOT NULL,
  CONSTRAINT pk_parametro_lote_usuario PRIMARY KEY (id_parametro_lote, usuario)
);

CREATE TABLE talvo_pcp.parametro_numero_etiqueta (
  codigo_empresa                     numeric NOT NULL,
  imprime_empresa                    numeric,
  formato_numero_caixa               varchar,
  CONSTRAINT pk_parametro_numero_etiqueta PRIMARY KEY (codigo_empresa)
);

CREATE TABLE talvo_pcp.procedencia (
  id_procedencia                     numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_procedencia PRIMARY KEY (id_procedencia)
);

CREATE TABLE talvo_pcp.processo (
  id_processo                        numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_processo PRIMARY KEY (id_processo)
);

CREATE TABLE talvo_pcp.quarteio (
  id_quarteio                        numeric NOT NULL,
  banda                              numeric,
  data_estorno                       timestamp(0),
  id_lote_entrada                    numeric,
  id_registro_abate                  numeric,
  sequencial_produto                 numeric,
  tipo_peca                          numeric,
  codigo_almoxarifado                numeric,
  id_endereco_almoxarifado           numeric,
  id_carcaca_pesagem                 numeric,
  data_movimentacao                  timestamp(0),
  peso                               numeric,
  tara                               numeric,
  usuario_criacao                    varchar,
  id_linha_producao                  numeric,
  forma_pesagem                      varchar,
  origem                             varchar,
  nome_terminal                      varchar,
  id_tabela_pcp                      numeric,
  usuario_estorno                    varchar,
  CONSTRAINT pk_quarteio PRIMARY KEY (id_quarteio)
);
CREATE INDEX ix_quarteio_id_registro_abate_banda_tipo_peca ON talvo_pcp.quarteio (id_registro_abate, banda, tipo_peca);
CREATE INDEX ix_quarteio_id_lote_entrada ON talvo_pcp.quarteio (id_lote_entrada);

-- Products quartered automatically at the scale.
CREATE TABLE talvo_pcp.regra_quarteio_automatico (
  sequencial_produto                 numeric NOT NULL,
  CONSTRAINT pk_regra_quarteio_automatico PRIMARY KEY (sequencial_produto)
);

CREATE TABLE talvo_pcp.recepcao_item_rastreado (
  id_recepcao_item_rastreado         numeric NOT NULL,
  data_abate                         timestamp(0),
  id_recepcao_produto                numeric,
  maturacao_sanitaria                numeric,
  valor_ph                           numeric,
  CONSTRAINT pk_recepcao_item_rastreado PRIMARY KEY (id_recepcao_item_rastreado)
);

CREATE TABLE talvo_pcp.recipiente_industrial (
  id_recipiente_industrial           numeric NOT NULL,
  codigo                             varchar,
  descricao                          varchar,
  peso                               numeric,
  CONSTRAINT pk_recipiente_industrial PRIMARY KEY (id_recipiente_industrial)
);

CREATE TABLE talvo_pcp.segunda_via (
  id_segunda_via                     numeric NOT NULL DEFAULT nextval('talvo_pcp.sq_segunda_via'),
  estacao                            varchar,
  id_lote_entrada                    numeric,
  id_motivo_segunda_via              numeric,
  data                               timestamp(0) DEFAULT localtimestamp(0),
  usuario                            varchar DEFAULT current_user,
  CONSTRAINT pk_segunda_via PRIMARY KEY (id_segunda_via)
);

CREATE TABLE talvo_pcp.tabela_pcp (
  id_tabela_pcp                      numeric NOT NULL,
  codigo_empresa                     numeric,
  codigo_unidade_medida              varchar,
  data_encerramento                  timestamp(0),
  data_programacao                   timestamp(0),
  descricao                          varchar,
  id_familia                         numeric,
  id_linha_producao                  numeric,
  id_ordem_producao                  numeric,
  lote_abate_etiqueta                numeric,
  operacao                           varchar,
  origem                             varchar,
  peso_a_produzir_produto            numeric,
  peso_registrado_produto            numeric,
  prioridade                         numeric,
  qtde_a_produzir_produto            numeric,
  qtde_registrada_produto            numeric,
  situacao                           varchar,
  situacao_tabela_pcp                varchar,
  id_parametro_lote                  numeric,
  id_lote_abate                      numeric,
  id_turno                           numeric,
  CONSTRAINT pk_tabela_pcp PRIMARY KEY (id_tabela_pcp)
);
CREATE INDEX ix_tabela_pcp_id_linha_producao_data_programacao ON talvo_pcp.tabela_pcp (id_linha_producao, data_programacao);
CREATE INDEX ix_tabela_pcp_origem_data_programacao ON talvo_pcp.tabela_pcp (origem, data_programacao);

CREATE TABLE talvo_pcp.usuario_linha_producao (
  usuario                            varchar NOT NULL,
  id_linha_producao                  numeric NOT NULL,
  CONSTRAINT pk_usuario_linha_producao PRIMARY KEY (usuario, id_linha_producao)
);
CREATE INDEX ix_usuario_linha_producao_id_linha_producao ON talvo_pcp.usuario_linha_producao (id_linha_producao);

-- Shifts of a line; an order table assigned to a shift is shown only while
-- that shift runs (talvo_pcp.pkg_linha_producao_visualizaopturno).
CREATE TABLE talvo_pcp.turno (
  id_turno                           numeric NOT NULL,
  id_linha_producao                  numeric NOT NULL,
  descricao                          varchar,
  hora_inicio                        varchar NOT NULL,
  hora_fim                           varchar NOT NULL,
  CONSTRAINT pk_turno PRIMARY KEY (id_turno),
  CONSTRAINT ck_turno_horas CHECK (hora_inicio ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$' AND hora_fim ~ '^([01][0-9]|2[0-3]):[0-5][0-9]$')
);
CREATE INDEX ix_turno_id_linha_producao ON talvo_pcp.turno (id_linha_producao);

-- Box blocking: sectors of the plant, reasons, and the blocks of each box
-- (open while DATA_LIBERACAO is null).
CREATE TABLE talvo_pcp.setor_industria (
  codigo_setor                       numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_setor_industria PRIMARY KEY (codigo_setor)
);

CREATE TABLE talvo_pcp.motivo_bloqueio (
  codigo_motivo_bloqueio             numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_motivo_bloqueio PRIMARY KEY (codigo_motivo_bloqueio)
);

CREATE TABLE talvo_pcp.historico_bloqueio_lote_entrada (
  id_historico_bloqueio_lote_entrada numeric NOT NULL,
  id_lote_entrada                    numeric NOT NULL,
  codigo_setor                       numeric NOT NULL,
  codigo_motivo_bloqueio             numeric NOT NULL,
  data_bloqueio                      timestamp(0),
  usuario_bloqueio                   varchar,
  data_liberacao                     timestamp(0),
  usuario_liberacao                  varchar,
  CONSTRAINT pk_historico_bloqueio_lote_entrada PRIMARY KEY (id_historico_bloqueio_lote_entrada)
);
CREATE INDEX ix_historico_bloqueio_lote_entrada_id_lote_entrada
  ON talvo_pcp.historico_bloqueio_lote_entrada (id_lote_entrada);

-- The open blocks of a box with the operator messages the reading screens show.
CREATE VIEW talvo_pcp.v_hist_bloqueio_lote_entrada AS
SELECT h.id_lote_entrada,
       h.codigo_setor,
       s.descricao AS descricao_setor_industria,
       h.codigo_motivo_bloqueio,
       m.descricao AS descricao_motivo_bloqueio,
       ('Operação não permitida! Esse produto foi bloqueado pelo Setor: ' || h.codigo_setor || '-' || s.descricao ||
        '! Pelo motivo: ' || h.codigo_motivo_bloqueio || '-' || m.descricao || '! Verifique!')::varchar AS mensagem_erro,
       ('Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ' || h.codigo_setor || '-' || s.descricao ||
        '! Pelo motivo: ' || h.codigo_motivo_bloqueio || '-' || m.descricao || ' dentro deste Pallet! Verifique!')::varchar AS mensagem_erro_pallet
  FROM talvo_pcp.historico_bloqueio_lote_entrada h
  JOIN talvo_pcp.setor_industria s ON s.codigo_setor = h.codigo_setor
  JOIN talvo_pcp.motivo_bloqueio m ON m.codigo_motivo_bloqueio = h.codigo_motivo_bloqueio
 WHERE h.data_liberacao IS NULL;
