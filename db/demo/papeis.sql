-- Login roles of the demo operators, members of TALVO_USER. Roles belong to
-- the whole server: create them when missing, and set the password on every
-- load. psql does not expand variables inside a dollar-quoted body, so the
-- password travels in a setting of this session.
SELECT set_config('demo.senha', :'demo_password', false) IS NOT NULL AS senha_recebida;

DO $$
DECLARE
  v_senha     text := current_setting('demo.senha');
  v_papel     text;
  v_tentativa integer;
BEGIN
  FOREACH v_papel IN ARRAY ARRAY['OPERADOR', 'SUPERVISOR'] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = v_papel) THEN
      BEGIN
        EXECUTE format('CREATE ROLE %I LOGIN', v_papel);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN
        NULL;  -- another load created it meanwhile
      END;
    END IF;
    -- Another load may be changing the same role at this moment: retry.
    FOR v_tentativa IN 1 .. 5 LOOP
      BEGIN
        EXECUTE format('ALTER ROLE %I WITH LOGIN PASSWORD %L', v_papel, v_senha);
        IF NOT pg_catalog.pg_has_role(v_papel, 'talvo_user', 'MEMBER') THEN
          EXECUTE format('GRANT talvo_user TO %I', v_papel);
        END IF;
        EXIT;
      EXCEPTION WHEN OTHERS THEN
        IF v_tentativa = 5 THEN
          RAISE;
        END IF;
        PERFORM pg_catalog.pg_sleep(0.2 * v_tentativa);
      END;
    END LOOP;
  END LOOP;
END $$;

RESET demo.senha;
