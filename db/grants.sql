-- Rights of the terminals' database users (members of TALVO_USER).
GRANT USAGE ON SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven, talvo_compat TO talvo_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven TO talvo_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven TO talvo_user;
GRANT SELECT ON ALL TABLES IN SCHEMA talvo_compat TO talvo_user;
-- Per-connection rows (session parameters, scratch lists, pending accounting
-- inconsistencies): whichever way a terminal reaches their tables, it reads,
-- changes, deletes and writes only rows of its own connection.
ALTER TABLE talvo.talvo_session_dados ENABLE ROW LEVEL SECURITY;
ALTER TABLE talvo.clausula_in_dados ENABLE ROW LEVEL SECURITY;
ALTER TABLE talvo_fis.inconsistencia_contabil_pendente ENABLE ROW LEVEL SECURITY;
CREATE POLICY sessao_propria ON talvo.talvo_session_dados
  USING (id_sessao = talvo.id_sessao()) WITH CHECK (id_sessao = talvo.id_sessao());
CREATE POLICY sessao_propria ON talvo.clausula_in_dados
  USING (id_sessao = talvo.id_sessao()) WITH CHECK (id_sessao = talvo.id_sessao());
CREATE POLICY sessao_propria ON talvo_fis.inconsistencia_contabil_pendente
  USING (id_sessao = talvo.id_sessao()) WITH CHECK (id_sessao = talvo.id_sessao());
-- The error rules and the company rights are maintained by administrators.
REVOKE INSERT, UPDATE, DELETE ON talvo.mensagem_erro, talvo.usuario_empresa FROM talvo_user;
