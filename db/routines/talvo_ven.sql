-- Routines of schema TALVO_VEN: label layouts.

-- Records that a label layout was used today.
CREATE OR REPLACE FUNCTION talvo_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
LANGUAGE sql AS $$
  UPDATE talvo_ven.layout_exp l
     SET data_ultima_utilizacao = date_trunc('day', localtimestamp(0))
   WHERE l.id_layout_exp = p_id_layout_exp;
$$;
