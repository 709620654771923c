-- Demo plant: one small beef plant (company 1) with a deboning line and an
-- industrialised-products line, dated relative to today so it never goes
-- stale. Loaded by db/plant.sql after install.sql, in the same psql run:
--   -v demo_password=...  password of the demo database users
--   -v terminal=...       this machine's terminal name (ESTACAO of its scale row)
\set ON_ERROR_STOP 1

-- Database users (server-wide roles): outside the data transaction.
\ir papeis.sql

BEGIN;

-- Time helpers of this load. The demo day's events happen before 11:00; when
-- the plant is loaded earlier than that, the schedule is compressed into the
-- hours gone by today, so every moment stays in the past and in order.
CREATE FUNCTION pg_temp.hoje(p_hora text) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
  SELECT (current_date + p_hora::time::interval
                         * least(1, extract(epoch FROM localtime) / (11 * 3600)))::timestamp(0)
$$;

-- A day relative to today, at midnight.
CREATE FUNCTION pg_temp.dia(p_dias integer) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$ SELECT (current_date + p_dias)::timestamp(0) $$;

-- The moment p_hora of the day p_dias relative to today.
CREATE FUNCTION pg_temp.momento(p_dias integer, p_hora text) RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$ SELECT (current_date + p_dias + p_hora::time)::timestamp(0) $$;

\ir empresa.sql
\ir produtos.sql
\ir abate.sql
\ir linhas.sql
\ir terminais.sql
\ir etiquetas.sql
\ir estoque.sql
\ir producao.sql
\ir sequencias.sql

COMMIT;
