-- Schema TALVO_VEN: products, receptions, stock account, sales orders, label layouts.

CREATE SEQUENCE talvo_ven.sq_conta_corrente_produto;
CREATE SEQUENCE talvo_ven.sq_item_recepcao_produto;

CREATE TABLE talvo_ven.composicao (
  sequencial_produto                 numeric NOT NULL,
  sequencial_produto_filho           numeric NOT NULL,
  CONSTRAINT pk_composicao PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);
CREATE INDEX ix_composicao_sequencial_produto_filho ON talvo_ven.composicao (sequencial_produto_filho);

CREATE TABLE talvo_ven.composicao_rastreabilidade (
  sequencial_produto                 numeric NOT NULL,
  sequencial_produto_filho           numeric NOT NULL,
  CONSTRAINT pk_composicao_rastreabilidade PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

CREATE TABLE talvo_ven.conta_corrente_produto (
  sequencial_conta_corrente          numeric NOT NULL,
  banda_carcaca                      numeric,
  codigo_almoxarifado                numeric,
  codigo_objeto_custo                numeric,
  codigo_tipo_movimentacao           numeric,
  data_digitacao                     timestamp(0),
  data_saldo                         timestamp(0),
  documento                          varchar,
  especie                            varchar,
  historico                          varchar,
  id_abate_sanitario                 numeric,
  id_carcaca_pesagem                 numeric,
  id_endereco_almoxarifado           numeric,
  id_item_pedido_lote                numeric,
  id_lote_entrada                    numeric,
  id_lote_validade                   numeric,
  id_pesagem_desossa                 numeric,
  id_pesagem_produto                 numeric,
  id_quarteio                        numeric,
  id_tabela_pcp                      numeric,
  nome_terminal                      varchar,
  operacao                           varchar,
  origem                             varchar,
  quantidade2                        numeric,
  quebra                             numeric,
  sequencial_lote                    numeric,
  sequencial_produto                 numeric,
  usuario                            varchar,
  valor_total                        numeric,
  valor_unitario                     numeric,
  quantidade                         numeric,
  CONSTRAINT pk_conta_corrente_produto PRIMARY KEY (sequencial_conta_corrente)
);
CREATE INDEX ix_conta_corrente_produto_id_lote_entrada ON talvo_ven.conta_corrente_produto (id_lote_entrada);
CREATE INDEX ix_conta_corrente_produto_id_pesagem_desossa_operacao ON talvo_ven.conta_corrente_produto (id_pesagem_desossa, operacao);

CREATE TABLE talvo_ven.embalagem (
  id_embalagem                       numeric NOT NULL,
  peso                               numeric,
  CONSTRAINT pk_embalagem PRIMARY KEY (id_embalagem)
);

CREATE TABLE talvo_ven.item_pedido_lote (
  id_item_pedido_lote                numeric NOT NULL,
  sequencial_item_pedido             numeric,
  CONSTRAINT pk_item_pedido_lote PRIMARY KEY (id_item_pedido_lote)
);

CREATE TABLE talvo_ven.item_recepcao_material (
  id_item_recepcao_material          numeric NOT NULL,
  id_recepcao_produto                numeric,
  codigo_material                    numeric,
  CONSTRAINT pk_item_recepcao_material PRIMARY KEY (id_item_recepcao_material)
);
CREATE INDEX ix_item_recepcao_material_id_recepcao_produto_codigo_material ON talvo_ven.item_recepcao_material (id_recepcao_produto, codigo_material);

CREATE TABLE talvo_ven.item_recepcao_produto (
  id_item_recepcao_produto           numeric NOT NULL,
  banda                              numeric,
  codigo_almoxarifado                numeric,
  data_abate                         timestamp(0),
  data_producao                      timestamp(0),
  data_validade                      timestamp(0),
  etiqueta_fornecedor                varchar,
  forma_entrada                      varchar,
  id_destino_recepcao_produto        numeric,
  id_gancheira                       numeric,
  id_historico_abertura_camara       numeric,
  id_idioma                          numeric,
  id_ordem_transferencia_item        numeric,
  id_pallet                          numeric,
  id_recepcao_item_rastreado         numeric,
  id_recepcao_produto                numeric,
  id_registro_abate                  numeric,
  nome_terminal                      varchar,
  numero_caixa                       varchar,
  numero_lote                        numeric,
  numero_nota_entrada                numeric,
  peso                               numeric,
  peso_bruto                         numeric,
  quantidade                         numeric,
  quantidade_gancheira               numeric,
  resultado_classificacao            varchar,
  sequencial_produto                 numeric,
  sequencial_produto_origem          numeric,
  sequencia_rastreabilidade          numeric,
  sif                                varchar,
  tara_caixa                         numeric,
  tara_embalagem                     numeric,
  tara_total                         numeric,
  usuario                            varchar,
  valor_ph                           numeric,
  CONSTRAINT pk_item_recepcao_produto PRIMARY KEY (id_item_recepcao_produto)
);
CREATE INDEX ix_item_recepcao_produto_id_recepcao_produto_sequencial_produto ON talvo_ven.item_recepcao_produto (id_recepcao_produto, sequencial_produto);
CREATE INDEX ix_item_recepcao_produto_numero_caixa ON talvo_ven.item_recepcao_produto (numero_caixa);

CREATE TABLE talvo_ven.layout_exp (
  id_layout_exp                      numeric NOT NULL,
  ativo                              numeric,
  descricao                          varchar,
  extensao                           varchar,
  id_idioma                          numeric,
  novo_layout                        numeric,
  prefixo                            varchar,
  sql                                text,
  tipo                               varchar,
  layout_etiqueta                    text,
  layout_etiqueta_300dpi             text,
  layout_etiqueta_600dpi             text,
  data_ultima_utilizacao             timestamp(0),
  CONSTRAINT pk_layout_exp PRIMARY KEY (id_layout_exp)
);

CREATE TABLE talvo_ven.layout_exp_campo (
  id_layout_exp_campo                numeric NOT NULL,
  conteudo                           varchar,
  elimina_espaco_vazio               numeric,
  formato                            varchar,
  id_layout_exp_registro             numeric,
  nome                               varchar,
  ordem                              numeric,
  tamanho                            numeric,
  tipo                               varchar,
  CONSTRAINT pk_layout_exp_campo PRIMARY KEY (id_layout_exp_campo)
);
CREATE INDEX ix_layout_exp_campo_id_layout_exp_registro_ordem ON talvo_ven.layout_exp_campo (id_layout_exp_registro, ordem);

CREATE TABLE talvo_ven.layout_exp_grf (
  id_layout_exp                      numeric NOT NULL,
  id_pacote_grf                      numeric NOT NULL,
  CONSTRAINT pk_layout_exp_grf PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

CREATE TABLE talvo_ven.layout_exp_registro (
  id_layout_exp_registro             numeric NOT NULL,
  fixo                               numeric,
  id_layout_exp                      numeric,
  ordem                              numeric,
  CONSTRAINT pk_layout_exp_registro PRIMARY KEY (id_layout_exp_registro)
);
CREATE INDEX ix_layout_exp_registro_id_layout_exp_ordem ON talvo_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE talvo_ven.linha (
  sequencial_linha                   numeric NOT NULL,
  origem                             varchar,
  CONSTRAINT pk_linha PRIMARY KEY (sequencial_linha)
);

CREATE TABLE talvo_ven.ordem_venda (
  id_ordem_venda                     numeric NOT NULL,
  id_destino_abate                   numeric,
  CONSTRAINT pk_ordem_venda PRIMARY KEY (id_ordem_venda)
);

CREATE TABLE talvo_ven.parametros (
  codigo_empresa                     numeric NOT NULL,
  almoxarifado_devolucao             numeric,
  CONSTRAINT pk_parametros PRIMARY KEY (codigo_empresa)
);

CREATE TABLE talvo_ven.peso_bruto_produto (
  sequencial_produto                 numeric NOT NULL,
  quantidade_pecas                   numeric NOT NULL,
  peso_bruto                         numeric,
  CONSTRAINT pk_peso_bruto_produto PRIMARY KEY (sequencial_produto, quantidade_pecas)
);

CREATE TABLE talvo_ven.produto (
  sequencial_produto                 numeric NOT NULL,
  apuracao_quantidade_expedida       numeric,
  codigo_almoxarifado                numeric,
  codigo_material                    numeric,
  codigo_produto                     varchar,
  codigo_unidade_medida              varchar,
  descricao                          varchar,
  descricao_ministerio               varchar,
  embalagem_coletiva                 numeric,
  embalagem_individual               numeric,
  forma_movimentacao                 varchar,
  id_embalagem                       numeric,
  id_grupo                           numeric,
  movimentacao_producao              varchar,
  peso_bruto                         numeric,
  quantidade_embalagem               numeric,
  registro_rotulo                    varchar,
  sequencial_linha                   numeric,
  sexo                               varchar,
  tara_balancim                      numeric,
  tara_carretilha                    numeric,
  tara_gancheira                     numeric,
  tara_vara                          numeric,
  tipo_classificacao                 varchar,
  utiliza_gancheira                  numeric,
  utiliza_recipiente_industrial      numeric,
  romaneio_composicao                numeric,
  dias_validade                      numeric,
  imprimir_etiqueta_producao         numeric,
  CONSTRAINT pk_produto PRIMARY KEY (sequencial_produto),
  CONSTRAINT uk_produto_codigo_produto UNIQUE (codigo_produto)
);
CREATE INDEX ix_produto_codigo_material ON talvo_ven.produto (codigo_material);

CREATE TABLE talvo_ven.recepcao_produto (
  id_recepcao_produto                numeric NOT NULL,
  codigo_empresa                     numeric,
  id_destino_abate                   numeric,
  tipo_recepcao                      varchar,
  CONSTRAINT pk_recepcao_produto PRIMARY KEY (id_recepcao_produto)
);
