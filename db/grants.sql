-- Rights of the terminals' database users (members of TALVO_USER).
GRANT USAGE ON SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven, talvo_compat TO talvo_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven TO talvo_user;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA talvo, talvo_fis, talvo_mat, talvo_pcp, talvo_pec, talvo_rh, talvo_ven TO talvo_user;
GRANT SELECT ON ALL TABLES IN SCHEMA talvo_compat TO talvo_user;
-- The error rules and the company rights are maintained by administrators.
REVOKE INSERT, UPDATE, DELETE ON talvo.mensagem_erro, talvo.usuario_empresa FROM talvo_user;
