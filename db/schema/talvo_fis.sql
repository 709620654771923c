-- Schema TALVO_FIS: companies and accounting.

CREATE TABLE talvo_fis.empresa (
  codigo_empresa                     numeric NOT NULL,
  sif                                varchar,
  razao_social                       varchar,
  logotipo                           bytea,
  CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa)
);

CREATE TABLE talvo_fis.inconsistencia_contabilizacao (
  data                               timestamp(0),
  descricao_erro                     text,
  especie                            varchar,
  codigo_empresa                     numeric,
  chave                              varchar,
  documento                          varchar
);

-- Inconsistencies an accounting run found in the current connection, waiting
-- for talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia to record them.
CREATE TABLE talvo_fis.inconsistencia_contabil_pendente (
  id_sessao                          varchar NOT NULL DEFAULT talvo.id_sessao(),
  codigo_empresa                     numeric,
  chave                              varchar,
  especie                            varchar,
  documento                          varchar,
  descricao_erro                     text
);
CREATE INDEX ix_inconsistencia_contabil_pendente_id_sessao ON talvo_fis.inconsistencia_contabil_pendente (id_sessao);
