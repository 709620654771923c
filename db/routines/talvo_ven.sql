-- Routines of schema TALVO_VEN: label layouts.

-- Records that a label layout was used today.
CREATE OR REPLACE FUNCTION talvo_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
LANGUAGE sql AS $$
  UPDATE talvo_ven.layout_exp l
     SET data_ultima_utilizacao = date_trunc('day', localtimestamp(0))
   WHERE l.id_layout_exp = p_id_layout_exp;
$$;

-- Gross packaging weight of a box of the product holding p_pecas pieces: the
-- weight stated for that count (PESO_BRUTO_PRODUTO), else the collective
-- packaging plus one individual packaging per piece.
CREATE OR REPLACE FUNCTION talvo_ven.peso_bruto_produto(p_sequencial_produto numeric, p_pecas numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT b.peso_bruto FROM talvo_ven.peso_bruto_produto b
                    WHERE b.sequencial_produto = p.sequencial_produto AND b.quantidade_pecas = p_pecas),
                  COALESCE(p.embalagem_coletiva, 0) + COALESCE(p.embalagem_individual, 0) * p_pecas)
    FROM talvo_ven.produto p
   WHERE p.sequencial_produto = p_sequencial_produto
$$;
