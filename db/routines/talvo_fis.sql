-- Routines of schema TALVO_FIS: inconsistencies of an on-line accounting run.
-- The run adds what it finds with ..._registra; when it fails, the error
-- presenter records them (grava) for the report and then resets them (zera).

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_registra(
  p_codigo_empresa numeric, p_chave varchar, p_especie varchar, p_documento varchar, p_descricao_erro text)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO talvo_fis.inconsistencia_contabil_pendente (codigo_empresa, chave, especie, documento, descricao_erro)
  VALUES (p_codigo_empresa, p_chave, p_especie, p_documento, p_descricao_erro);
$$;

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
LANGUAGE sql AS $$
  INSERT INTO talvo_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT p.codigo_empresa, localtimestamp(0), p.chave, p.especie, p.documento, p.descricao_erro
    FROM talvo_fis.inconsistencia_contabil_pendente p
   WHERE p.id_sessao = talvo.id_sessao();
$$;

CREATE OR REPLACE FUNCTION talvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
  DELETE FROM talvo_fis.inconsistencia_contabil_pendente p WHERE p.id_sessao = talvo.id_sessao();
$$;
