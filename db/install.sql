-- Creates the plant database's objects in the current database:
--   psql -v ON_ERROR_STOP=1 -d DBNAME -f db/install.sql
\set ON_ERROR_STOP 1
BEGIN;
\ir roles.sql
\ir compat.sql
\ir schema/schemas.sql
\ir schema/talvo.sql
\ir schema/talvo_fis.sql
\ir schema/talvo_mat.sql
\ir schema/talvo_pcp.sql
\ir schema/talvo_pec.sql
\ir schema/talvo_rh.sql
\ir schema/talvo_ven.sql
\ir schema/foreign_keys.sql
\ir routines/talvo.sql
\ir routines/talvo_fis.sql
\ir routines/talvo_pcp.sql
\ir routines/talvo_pec.sql
\ir routines/talvo_ven.sql
\ir base_data.sql
\ir grants.sql
SELECT talvo_compat.ajusta_banco();
COMMIT;
