-- Roles. TALVO_USER holds the rights of the terminals' database users; each
-- login role of an operator is a member of it. Roles belong to the whole
-- server, so this file only creates what is missing.

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvo_user') THEN
    CREATE ROLE talvo_user NOLOGIN;
  END IF;
END $$;
