-- Oracle compatibility: orafce, and what orafce lacks, in schema talvo_compat.
-- Every plant database puts both on its search_path (talvo_compat.ajusta_banco).

CREATE EXTENSION IF NOT EXISTS orafce;

CREATE SCHEMA IF NOT EXISTS talvo_compat;

-- Database-level settings are not copied when a database is cloned from a
-- template: every new plant database runs this once.
CREATE OR REPLACE FUNCTION talvo_compat.ajusta_banco() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path TO oracle, talvo_compat, "$user", public, pg_catalog',
                 current_database());
END $$;

-- TO_CHAR(number, mask, 'NLS_NUMERIC_CHARACTERS=''dg''') as the label layouts
-- use it: D and G of the mask print the given decimal and group characters
-- (for example ',.' gives 1.234,500). A mask without D or G prints as PostgreSQL's.
CREATE OR REPLACE FUNCTION talvo_compat.to_char(valor numeric, mascara text, nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET lc_numeric = 'C' AS $$
DECLARE
  caracteres text;
  resultado  text := pg_catalog.to_char(valor, mascara);
BEGIN
  caracteres := substring(nls FROM '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''?([^''\s]{2})');
  IF caracteres IS NULL THEN
    RAISE EXCEPTION 'parâmetro NLS inválido: %', nls USING ERRCODE = '22023';
  END IF;
  IF mascara ~* '[DG]' THEN
    -- Under the C locale D prints '.' and G prints ','.
    resultado := translate(resultado, '.,', caracteres);
  END IF;
  RETURN resultado;
END $$;

CREATE OR REPLACE FUNCTION talvo_compat.to_char(valor double precision, mascara text, nls text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT talvo_compat.to_char(valor::numeric, mascara, nls) $$;

-- ALL_USERS(USERNAME, USER_ID, CREATED): the database's login roles.
CREATE OR REPLACE VIEW talvo_compat.all_users AS
SELECT r.rolname::varchar AS username,
       r.oid::bigint::numeric AS user_id,
       NULL::timestamp(0) AS created
  FROM pg_catalog.pg_roles r
 WHERE r.rolcanlogin;
