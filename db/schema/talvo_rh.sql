-- Schema TALVO_RH: employees and their weighing permissions.

CREATE TABLE talvo_rh.funcionario (
  id_funcionario                     numeric NOT NULL,
  permite_pesagem_desossa_manual     numeric,
  permitir_pesagem_desossa_aut       numeric,
  pesagem_desossa_leitor             numeric,
  pesagem_desossa_manual             numeric,
  username                           varchar,
  permite_impressao_2_via            numeric,
  nome                               varchar,
  CONSTRAINT pk_funcionario PRIMARY KEY (id_funcionario),
  CONSTRAINT uk_funcionario_username UNIQUE (username)
);
