-- Schema TALVO_PEC: livestock and slaughter: species, slaughter records and destinations, deboning weighings.

CREATE SEQUENCE talvo_pec.sq_entrada_desossa_retorno;
CREATE SEQUENCE talvo_pec.sq_pesagem_desossa;
CREATE SEQUENCE talvo_pec.sq_pesagem_desossa_log;
CREATE SEQUENCE talvo_pec.sq_pesagem_desossa_saida_auto;

CREATE TABLE talvo_pec.classificacao_pesagem (
  id_classificacao_pesagem           numeric NOT NULL,
  id_especie_gado                    numeric,
  descricao                          varchar,
  CONSTRAINT pk_classificacao_pesagem PRIMARY KEY (id_classificacao_pesagem)
);
CREATE INDEX ix_classificacao_pesagem_id_especie_gado ON talvo_pec.classificacao_pesagem (id_especie_gado);

CREATE TABLE talvo_pec.desclassifica_destino_abate (
  id_desclassifica_destino_abate     numeric NOT NULL,
  id_destino_abate                   numeric,
  id_destino_abate_desclassificado   numeric,
  motivo_desclassificacao            varchar,
  CONSTRAINT pk_desclassifica_destino_abate PRIMARY KEY (id_desclassifica_destino_abate)
);

CREATE TABLE talvo_pec.destino_abate (
  id_destino_abate                   numeric NOT NULL,
  ativo                              numeric,
  classificado_abate                 numeric,
  data_abate                         numeric,
  descricao                          varchar,
  exigencia_cronologia               numeric,
  imprime_etiqueta                   numeric,
  layout_etiqueta                    numeric,
  limite_ph                          numeric,
  limite_ph_maturado                 numeric,
  mercado_interno                    numeric,
  mes_maximo_cronologia              numeric,
  mes_minino_cronologia              numeric,
  minimo_ph                          numeric,
  minimo_ph_maturado                 numeric,
  modelo_rastreabilidade             varchar,
  ph                                 numeric,
  qtde_tempo_maturacao               numeric,
  quantidade_tempo                   numeric,
  sigla                              varchar,
  tempo_maturacao                    numeric,
  tipo_destino                       varchar,
  CONSTRAINT pk_destino_abate PRIMARY KEY (id_destino_abate)
);

CREATE TABLE talvo_pec.destino_abate_motivo (
  id_destino_abate                   numeric NOT NULL,
  motivo_desclassificacao            varchar NOT NULL,
  desclassifica                      numeric,
  CONSTRAINT pk_destino_abate_motivo PRIMARY KEY (id_destino_abate, motivo_desclassificacao)
);

CREATE TABLE talvo_pec.destino_abate_procedencia (
  id_destino_abate                   numeric NOT NULL,
  id_destino_procedencia             numeric NOT NULL,
  classificacoes_permitidas          varchar,
  exige_classificacao_chile          numeric,
  permitir                           numeric,
  CONSTRAINT pk_destino_abate_procedencia PRIMARY KEY (id_destino_abate, id_destino_procedencia)
);

CREATE TABLE talvo_pec.dia (
  id_dia                             numeric NOT NULL,
  numero_dia                         numeric,
  CONSTRAINT pk_dia PRIMARY KEY (id_dia)
);

CREATE TABLE talvo_pec.entrada_desossa_retorno (
  id_entrada_desossa_retorno         numeric NOT NULL,
  id_item_recepcao_produto           numeric,
  id_lote_entrada_lido               numeric,
  id_lote_entrada_retorno            numeric,
  id_ordem_producao                  numeric,
  peso_retorno                       numeric,
  qtde_pecas_retorno                 numeric,
  CONSTRAINT pk_entrada_desossa_retorno PRIMARY KEY (id_entrada_desossa_retorno)
);
CREATE INDEX ix_entrada_desossa_retorno_id_ordem_producao ON talvo_pec.entrada_desossa_retorno (id_ordem_producao);
CREATE INDEX ix_entrada_desossa_retorno_id_lote_entrada_lido ON talvo_pec.entrada_desossa_retorno (id_lote_entrada_lido);
CREATE INDEX ix_entrada_desossa_retorno_id_lote_entrada_retorno ON talvo_pec.entrada_desossa_retorno (id_lote_entrada_retorno);

CREATE TABLE talvo_pec.especie_gado (
  id_especie_gado                    numeric NOT NULL,
  descricao                          varchar,
  id_especie                         numeric,
  CONSTRAINT pk_especie_gado PRIMARY KEY (id_especie_gado)
);

CREATE TABLE talvo_pec.historico_abertura_camara (
  id_historico_abertura_camara       numeric NOT NULL,
  data_abertura_camara               timestamp(0),
  data_fechamento_camara             timestamp(0),
  id_camara                          numeric,
  maturacao                          numeric,
  CONSTRAINT pk_historico_abertura_camara PRIMARY KEY (id_historico_abertura_camara)
);
CREATE INDEX ix_historico_abertura_camara_id_camara ON talvo_pec.historico_abertura_camara (id_camara);

CREATE TABLE talvo_pec.historico_abertura_camara_item (
  id_historico_abertura_camara_item  numeric NOT NULL,
  resultado_classificacao            varchar,
  valor_ph                           numeric,
  id_historico_abertura_camara       numeric,
  id_registro_abate                  numeric,
  CONSTRAINT pk_historico_abertura_camara_item PRIMARY KEY (id_historico_abertura_camara_item)
);
CREATE INDEX ix_historico_abertura_camara_item_id_registro_abate ON talvo_pec.historico_abertura_camara_item (id_registro_abate);

CREATE TABLE talvo_pec.historico_anomalia (
  id_historico_anomalia              numeric NOT NULL,
  banda                              varchar,
  id_registro_abate                  numeric,
  motivo_desclassificacao            varchar,
  CONSTRAINT pk_historico_anomalia PRIMARY KEY (id_historico_anomalia)
);
CREATE INDEX ix_historico_anomalia_id_registro_abate_banda ON talvo_pec.historico_anomalia (id_registro_abate, banda);

CREATE TABLE talvo_pec.idade (
  id_idade                           numeric NOT NULL,
  meses_fim                          numeric,
  meses_inicio                       numeric,
  CONSTRAINT pk_idade PRIMARY KEY (id_idade)
);

CREATE TABLE talvo_pec.lote_abate (
  id_lote_abate                      numeric NOT NULL,
  id_destino_abate                   numeric,
  numero_lote                        numeric,
  sequencia                          numeric,
  data_abate                         timestamp(0),
  CONSTRAINT pk_lote_abate PRIMARY KEY (id_lote_abate)
);
CREATE INDEX ix_lote_abate_id_destino_abate ON talvo_pec.lote_abate (id_destino_abate);

CREATE TABLE talvo_pec.parametros (
  codigo_empresa                     numeric NOT NULL,
  habilitado_ue                      numeric,
  CONSTRAINT pk_parametros PRIMARY KEY (codigo_empresa)
);

CREATE TABLE talvo_pec.pesagem_desossa (
  id_pesagem_desossa                 numeric NOT NULL,
  banda                              numeric,
  codigo_material                    numeric,
  data_movimento                     timestamp(0),
  etiqueta_rastreabilidade           varchar,
  forma_entrada                      varchar,
  id_endereco_almoxarifado           numeric,
  id_especie_gado                    numeric,
  id_local_producao                  numeric,
  id_lote_entrada                    numeric,
  id_ordem_producao                  numeric,
  id_parametro_lote                  numeric,
  id_qualidade_carcaca               numeric,
  id_recipiente_industrial           numeric,
  id_registro_abate                  numeric,
  id_tipificacao_gado                numeric,
  nome_terminal                      varchar,
  numero                             numeric,
  pesagem_gerada_processo_autom      numeric,
  peso                               numeric,
  peso_recipiente                    numeric,
  qtde_vara                          numeric,
  sequencial_produto                 numeric,
  tara_balancim                      numeric,
  tara_carretilha                    numeric,
  tara_carretilha_produto            numeric,
  tara_gancheira                     numeric,
  tara_gancheira_produto             numeric,
  tara_total_vara                    numeric,
  usuario                            varchar,
  sq_conta_corrente_entrada          numeric,
  sq_conta_corrente_saida            numeric,
  CONSTRAINT pk_pesagem_desossa PRIMARY KEY (id_pesagem_desossa)
);
CREATE INDEX ix_pesagem_desossa_id_ordem_producao_numero ON talvo_pec.pesagem_desossa (id_ordem_producao, numero);
CREATE INDEX ix_pesagem_desossa_id_lote_entrada ON talvo_pec.pesagem_desossa (id_lote_entrada);
CREATE INDEX ix_pesagem_desossa_id_ordem_producao_etiqueta_rastreabilidade ON talvo_pec.pesagem_desossa (id_ordem_producao, etiqueta_rastreabilidade);
CREATE INDEX ix_pesagem_desossa_sequencial_produto_data_movimento ON talvo_pec.pesagem_desossa (sequencial_produto, data_movimento);
CREATE INDEX ix_pesagem_desossa_nome_terminal_data_movimento ON talvo_pec.pesagem_desossa (nome_terminal, data_movimento);
CREATE INDEX ix_pesagem_desossa_id_registro_abate ON talvo_pec.pesagem_desossa (id_registro_abate);

CREATE TABLE talvo_pec.pesagem_desossa_log (
  id_pesagem_desossa_log             numeric NOT NULL,
  data                               timestamp(0),
  descricao                          varchar,
  id_ordem_producao                  numeric,
  id_pesagem_desossa                 numeric,
  liberacao                          numeric,
  username                           varchar,
  CONSTRAINT pk_pesagem_desossa_log PRIMARY KEY (id_pesagem_desossa_log)
);
CREATE INDEX ix_pesagem_desossa_log_id_ordem_producao ON talvo_pec.pesagem_desossa_log (id_ordem_producao);

CREATE TABLE talvo_pec.pesagem_desossa_saida_auto (
  id_pesagem_desossa_saida_auto      numeric NOT NULL,
  id_lote_entrada                    numeric,
  id_pesagem_desossa                 numeric,
  CONSTRAINT pk_pesagem_desossa_saida_auto PRIMARY KEY (id_pesagem_desossa_saida_auto)
);
CREATE INDEX ix_pesagem_desossa_saida_auto_id_lote_entrada ON talvo_pec.pesagem_desossa_saida_auto (id_lote_entrada);
CREATE INDEX ix_pesagem_desossa_saida_auto_id_pesagem_desossa ON talvo_pec.pesagem_desossa_saida_auto (id_pesagem_desossa);

CREATE TABLE talvo_pec.qualidade_carcaca (
  id_qualidade_carcaca               numeric NOT NULL,
  descricao                          varchar,
  CONSTRAINT pk_qualidade_carcaca PRIMARY KEY (id_qualidade_carcaca)
);

CREATE TABLE talvo_pec.registro_abate (
  id_registro_abate                  numeric NOT NULL,
  id_carcaca_pesagem                 numeric,
  id_lote_abate                      numeric,
  procedencia_final                  numeric,
  procedencia_final_b                numeric,
  resultado_classificacao            varchar,
  classificacao_chile_a              varchar,
  classificacao_chile_b              varchar,
  id_idade                           numeric,
  id_dia                             numeric,
  data_abate                         timestamp(0),
  id_especie                         numeric,
  id_tipificacao                     numeric,
  id_qualidade                       numeric,
  a1                                 numeric,
  a2                                 numeric,
  a3                                 numeric,
  b1                                 numeric,
  b2                                 numeric,
  b3                                 numeric,
  id_endereco_almoxarifado           numeric,
  CONSTRAINT pk_registro_abate PRIMARY KEY (id_registro_abate)
);
CREATE INDEX ix_registro_abate_id_carcaca_pesagem ON talvo_pec.registro_abate (id_carcaca_pesagem);
CREATE INDEX ix_registro_abate_id_lote_abate ON talvo_pec.registro_abate (id_lote_abate);

CREATE TABLE talvo_pec.tipificacao_gado (
  id_tipificacao_gado                numeric NOT NULL,
  descricao                          varchar,
  sigla                              varchar,
  desconto                           numeric,
  CONSTRAINT pk_tipificacao_gado PRIMARY KEY (id_tipificacao_gado)
);
