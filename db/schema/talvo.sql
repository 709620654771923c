-- Schema TALVO: system configuration, per-session rows and scratch lists,
-- company permissions and operator texts of database errors.

-- The session key of the calling connection: its server process and the
-- moment that process started (in microseconds since the epoch, whatever the
-- session's time zone), so a reused process id is a new session. Read from
-- the server's own record of this process every time: nothing the session
-- can set changes it.
CREATE OR REPLACE FUNCTION talvo.id_sessao() RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT a.pid::text || '@' || (EXTRACT(EPOCH FROM a.backend_start) * 1000000)::bigint::text
    FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;

-- Name/value rows that the host leaves for the library in its own session.
-- Each connection sees and deletes only its own rows, as with a temporary table.
CREATE TABLE talvo.talvo_session_dados (
  id_sessao                          varchar NOT NULL DEFAULT talvo.id_sessao(),
  name                               varchar NOT NULL,
  c_value                            varchar,
  n_value                            numeric
);
CREATE INDEX ix_talvo_session_dados_id_sessao ON talvo.talvo_session_dados (id_sessao, name);

CREATE VIEW talvo.talvo_session AS
SELECT name, c_value, n_value
  FROM talvo.talvo_session_dados
 WHERE id_sessao = talvo.id_sessao();

-- Scratch lists of values per key (long IN lists), private to each connection
-- so two terminals using the same key do not clear each other's list. Rows a
-- broken connection leaves behind are never seen again.
CREATE TABLE talvo.clausula_in_dados (
  id_sessao                          varchar NOT NULL DEFAULT talvo.id_sessao(),
  chave                              numeric NOT NULL,
  numero                             numeric,
  data                               timestamp(0),
  caracter                           varchar
);
CREATE INDEX ix_clausula_in_dados_id_sessao_chave ON talvo.clausula_in_dados (id_sessao, chave);

CREATE VIEW talvo.clausula_in AS
SELECT chave, numero, data, caracter
  FROM talvo.clausula_in_dados
 WHERE id_sessao = talvo.id_sessao();

-- Companies a database user may work for (talvo.permissao_empresa).
CREATE TABLE talvo.usuario_empresa (
  usuario                            varchar NOT NULL,
  codigo_empresa                     numeric NOT NULL,
  CONSTRAINT pk_usuario_empresa PRIMARY KEY (usuario, codigo_empresa)
);

-- Operator texts for database error texts (talvo.pkg_erro_mensagem_erro):
-- the first rule, in ORDEM, whose PADRAO (a regular expression) matches the
-- error text gives MENSAGEM, where \1, \2, ... stand for the PADRAO's groups.
CREATE TABLE talvo.mensagem_erro (
  id_mensagem_erro                   numeric NOT NULL,
  ordem                              numeric NOT NULL,
  padrao                             varchar NOT NULL,
  mensagem                           varchar NOT NULL,
  CONSTRAINT pk_mensagem_erro PRIMARY KEY (id_mensagem_erro)
);

CREATE TABLE talvo.config_talvo (
  gerar_estoque_abate                varchar,
  utiliza_rendimento                 numeric,
  versao_controle_estoque            numeric,
  arquivo_balanca_desossa            varchar,
  imprimir_etq_quarteio              numeric,
  codigo_empresa_padrao              numeric DEFAULT 1
);
