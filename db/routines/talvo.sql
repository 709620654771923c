-- Routines of schema TALVO: the session's company and permission flags,
-- session formats, company permission, operator texts of database errors,
-- and date-time differences.
--
-- Package state lives in settings of the connection under the prefix talvo.
-- (a routine SCHEMA.PKG_NAME.ROUTINE is the function SCHEMA.PKG_NAME_ROUTINE).

-- The company the session works for; a session that never set one works for
-- the configured default company (CONFIG_TALVO.CODIGO_EMPRESA_PADRAO, else 1).
CREATE OR REPLACE FUNCTION talvo.pkg_talvo_get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('talvo.empresa', true), '')::numeric,
                  (SELECT max(c.codigo_empresa_padrao) FROM talvo.config_talvo c),
                  1)
$$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_set_empresa(p_codigo_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM talvo_fis.empresa e WHERE e.codigo_empresa = p_codigo_empresa) THEN
    RAISE EXCEPTION 'Empresa % não cadastrada!', coalesce(p_codigo_empresa::text, '(nula)');
  END IF;
  PERFORM set_config('talvo.empresa', p_codigo_empresa::text, false);
END $$;

-- Program permissions of the session: 1 when it may not insert / update /
-- delete, null when nobody said. The enterprise system sets them when it
-- opens a program (talvo.pkg_talvo_set_permissoes).
CREATE OR REPLACE FUNCTION talvo.pkg_talvo_get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('talvo.no_insert', true), '')::numeric $$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('talvo.no_update', true), '')::numeric $$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('talvo.no_delete', true), '')::numeric $$;

CREATE OR REPLACE FUNCTION talvo.pkg_talvo_set_permissoes(p_no_insert numeric, p_no_update numeric, p_no_delete numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT set_config('talvo.no_insert', coalesce(p_no_insert::text, ''), false),
         set_config('talvo.no_update', coalesce(p_no_update::text, ''), false),
         set_config('talvo.no_delete', coalesce(p_no_delete::text, ''), false);
$$;

-- Session language and formats: Brazilian Portuguese, dates typed as
-- day/month/year, decimal comma and thousands point for texts the server
-- formats. Date-times still travel in ISO form, which the client parses.
CREATE OR REPLACE FUNCTION talvo.set_nls_parameters() RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('DateStyle', 'ISO, DMY', false),
         set_config('talvo.nls_language', 'BRAZILIAN PORTUGUESE', false),
         set_config('talvo.nls_date_format', 'DD/MM/YYYY', false),
         set_config('talvo.nls_numeric_characters', ',.', false);
$$;

-- 1 when the session's database user may work for the company, else 0.
CREATE OR REPLACE FUNCTION talvo.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM talvo.usuario_empresa u
                            WHERE u.usuario = session_user
                              AND u.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END::numeric
$$;

-- The operator text for a database error text: the first rule of
-- TALVO.MENSAGEM_ERRO whose pattern matches, with \1..\9 replaced by the
-- pattern's groups; a text no rule knows comes back unchanged.
CREATE OR REPLACE FUNCTION talvo.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  r      record;
  grupos text[];
  texto  text;
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;
  FOR r IN SELECT m.padrao, m.mensagem FROM talvo.mensagem_erro m ORDER BY m.ordem, m.id_mensagem_erro LOOP
    grupos := regexp_match(p_mensagem, r.padrao);
    IF grupos IS NOT NULL THEN
      texto := r.mensagem;
      FOR i IN 1 .. least(coalesce(array_length(grupos, 1), 0), 9) LOOP
        texto := replace(texto, '\' || i, coalesce(grupos[i], ''));
      END LOOP;
      RETURN texto;
    END IF;
  END LOOP;
  RETURN p_mensagem;
END $$;

-- The time from p_inicio to p_fim, and that time in hours (with fraction).
CREATE OR REPLACE FUNCTION talvo.diferenca_data_hora(p_inicio timestamp, p_fim timestamp) RETURNS interval
LANGUAGE sql IMMUTABLE AS $$ SELECT p_fim - p_inicio $$;

CREATE OR REPLACE FUNCTION talvo.horas(p_diferenca interval) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT round(extract(epoch FROM p_diferenca) / 3600, 6) $$;

-- Replication mode of the session: statements run while it is on are not
-- sent to the other plants' databases.
CREATE OR REPLACE FUNCTION talvo.pkg_rpl_enable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('talvo.replicacao', '1', false) $$;

CREATE OR REPLACE FUNCTION talvo.pkg_rpl_disable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('talvo.replicacao', '0', false) $$;
