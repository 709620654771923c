-- Schema TALVO_MAT: materials, warehouses, cold rooms, movement types.

CREATE TABLE talvo_mat.almoxarifado (
  codigo_almoxarifado                numeric NOT NULL,
  codigo_empresa                     numeric,
  devolucao                          numeric,
  nome                               varchar,
  CONSTRAINT pk_almoxarifado PRIMARY KEY (codigo_almoxarifado)
);

CREATE TABLE talvo_mat.camara (
  id_camara                          numeric NOT NULL,
  descricao                          varchar,
  numero_camara                      numeric,
  CONSTRAINT pk_camara PRIMARY KEY (id_camara)
);

CREATE TABLE talvo_mat.endereco_almoxarifado (
  id_endereco_almoxarifado           numeric NOT NULL,
  busca                              varchar,
  codigo_almoxarifado                numeric,
  descricao                          varchar,
  CONSTRAINT pk_endereco_almoxarifado PRIMARY KEY (id_endereco_almoxarifado)
);
CREATE INDEX ix_endereco_almoxarifado_codigo_almoxarifado ON talvo_mat.endereco_almoxarifado (codigo_almoxarifado);

CREATE TABLE talvo_mat.material (
  codigo_material                    numeric NOT NULL,
  codigo_almoxarifado                numeric,
  id_layout_exp                      numeric,
  CONSTRAINT pk_material PRIMARY KEY (codigo_material)
);

CREATE TABLE talvo_mat.tipo_movimentacao (
  codigo_tipo_movimentacao           numeric NOT NULL,
  especie_relacionada                varchar,
  CONSTRAINT pk_tipo_movimentacao PRIMARY KEY (codigo_tipo_movimentacao)
);
