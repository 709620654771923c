// Pallet labels read on the session itself, no screen: a pallet walked box by
// box in "Leitor" and recorded whole by the server, or not at all; a tendal
// pallet loaded in "Leitor e Balança" and its weight shared out over its
// boxes by their label weights.
//
// Demo pallets: 1 holds trimmings boxes 11 to 14 (product 4001, line 2's
// order 20011); 3 holds hindquarters 40 to 42 (product 1001, order 10011).

#include "SessaoPesagemTeste.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class SessaoPalletTest : public SessaoPesagemTest {
protected:
    TSessaoPesagem& abreOrdem(qint64 ordem, qint64 linha, int forma)
    {
        TSessaoPesagem& s = abre(ordem, linha);
        if (s.forma() != forma)
            s.EscolheForma(forma);
        s.MarcaAutomatica(false);
        operador.mensagens.clear();
        operador.tamanhos.clear();
        operador.pesagem.clear();
        return s;
    }
    void le(const char* codigo) { sessao_->DataPacketLeitorPacket(QString::fromLatin1(codigo)); }
    void pesaLiquido(double liquido)
    {
        esvazia();
        pesa(liquido + sessao_->taras().pesagem().total());
    }
    // The weighings of boxes first..last: "box:weight:form:label" in box order.
    std::string pesagensDasCaixas(int primeira, int ultima) const
    {
        return valor("SELECT coalesce(string_agg(id_lote_entrada || ':' || to_char(peso, 'FM990.000') || ':' ||"
                     " forma_entrada || ':' || etiqueta_rastreabilidade, ' ' ORDER BY id_lote_entrada), '-')"
                     " FROM talvo_pec.pesagem_desossa WHERE id_lote_entrada BETWEEN " + std::to_string(primeira) +
                     " AND " + std::to_string(ultima));
    }
    std::string canceladas(int primeira, int ultima) const
    {
        return valor("SELECT string_agg(coalesce(cancelado, 0)::text, '' ORDER BY id_lote_entrada)"
                     " FROM talvo_pcp.lote_entrada WHERE id_lote_entrada BETWEEN " + std::to_string(primeira) +
                     " AND " + std::to_string(ultima));
    }
    std::string estoque() const
    {
        return valor("SELECT (SELECT count(*) FROM talvo_ven.conta_corrente_produto) || '/' ||"
                     " (SELECT count(*) FROM talvo_pcp.lote_entrada WHERE cancelado = 1) || '/' ||"
                     " (SELECT count(*) FROM talvo_pec.pesagem_desossa)");
    }
};

// The walk: every box weighed with its label's weight and taken out of
// stock; the pallet read again is gone.
class SessaoPalletLeitor : public SessaoPalletTest {};
TEST_F(SessaoPalletLeitor, EveryBoxIsRecordedAndThePalletIsGone)
{
    TSessaoPesagem& s = abreOrdem(20011, 2, feLeitor);
    le("P1");
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagensDasCaixas(11, 14),
              "11:24.850:L:00012011 12:25.100:L:00012012 13:24.620:L:00012013 14:25.340:L:00012014");
    EXPECT_EQ(canceladas(11, 14), "1111");
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c JOIN talvo_pec.pesagem_desossa p"
                    " ON c.sequencial_conta_corrente IN (p.sq_conta_corrente_entrada, p.sq_conta_corrente_saida)"
                    " WHERE p.id_lote_entrada BETWEEN 11 AND 14"),
              "8")
        << "each box enters the product and leaves as raw material";
    EXPECT_EQ(valor("SELECT string_agg(DISTINCT id_ordem_producao::text, ',') FROM talvo_pec.pesagem_desossa"
                    " WHERE id_lote_entrada BETWEEN 11 AND 14"),
              "20011");
    EXPECT_FALSE(s.tela().progressoVisivel);
    EXPECT_FALSE(s.marcas().v_erro);

    const std::string depois = estoque();
    le("P1");
    EXPECT_EQ(operador.mensagens,
              QStringList{QStringLiteral("Não foi encontrado o Pallet 1, verifique se o mesmo foi desmontado!")});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{16});
    EXPECT_EQ(estoque(), depois);
}

// A failure on the third box undoes the whole pallet and tells the operator.
class SessaoPalletFalha : public SessaoPalletTest {};
TEST_F(SessaoPalletFalha, AFailureOnTheThirdBoxRecordsNothing)
{
    db().exec("CREATE FUNCTION talvo_pec.falha_caixa_13() RETURNS trigger LANGUAGE plpgsql AS $$"
              " BEGIN IF NEW.id_lote_entrada = 13 THEN RAISE EXCEPTION 'Falha provocada na caixa 13'; END IF;"
              " RETURN NEW; END $$");
    db().exec("CREATE TRIGGER falha_caixa_13 BEFORE INSERT ON talvo_pec.pesagem_desossa"
              " FOR EACH ROW EXECUTE FUNCTION talvo_pec.falha_caixa_13()");
    TSessaoPesagem& s = abreOrdem(20011, 2, feLeitor);
    const std::string antes = estoque();
    le("P1");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens.front().startsWith(QStringLiteral(".:: Erro ::.: ")));
    EXPECT_TRUE(operador.mensagens.front().contains(QStringLiteral("Falha provocada na caixa 13")));
    EXPECT_TRUE(operador.mensagens.front().endsWith(QStringLiteral("\nProblemas ao confirmar processo. Processo cancelado!")));
    EXPECT_EQ(estoque(), antes);
    EXPECT_EQ(pesagensDasCaixas(11, 14), "-");
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_pallet = 1 AND coalesce(cancelado, 0) = 0"),
              "4")
        << "the pallet is intact";
    EXPECT_FALSE(s.tela().progressoVisivel);
    EXPECT_TRUE(s.marcas().v_erro);
}

// A pallet that is not of tendal products is walked in "Leitor" only.
class SessaoPalletForma : public SessaoPalletTest {};
TEST_F(SessaoPalletForma, APalletOfBoxesNeedsTheReaderForm)
{
    abreOrdem(20011, 2, feLeitorBalanca);
    const std::string antes = estoque();
    le("P1");
    EXPECT_EQ(operador.mensagens,
              QStringList{QStringLiteral("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! ")});
    EXPECT_EQ(estoque(), antes);
}

// The tendal pallet: loaded by its label, then one weight on the scale shared
// out over its boxes; each box weighed, consumed, the pallet gone.
class SessaoPalletTendal : public SessaoPalletTest {};
TEST_F(SessaoPalletTendal, TheWeightIsSharedOutOverTheBoxesToTheGram)
{
    // Three boxes of 10 kg; the product's limits around 10 kg.
    db().exec("UPDATE talvo_pcp.lote_entrada SET peso = 10 WHERE id_lote_entrada BETWEEN 40 AND 42");
    db().exec("UPDATE talvo_ven.produto SET peso_bruto = 10 WHERE codigo_produto = '1001'");
    TSessaoPesagem& s = abreOrdem(10011, 1, feLeitorBalanca);
    le("P3");
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_TRUE(s.emCurso().vLendoPalletTendal);
    EXPECT_TRUE(s.aquisicao().Pesando()) << "the pallet waits for the scale";
    EXPECT_EQ(pesagensDasCaixas(40, 42), "-");

    pesaLiquido(29.999);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagensDasCaixas(40, 42), "40:10.000:A:00012040 41:10.000:A:00012041 42:9.999:A:00012042");
    EXPECT_EQ(canceladas(40, 42), "111");
    EXPECT_FALSE(s.emCurso().vLendoPalletTendal);
    EXPECT_EQ(operador.sonsOk, 1);

    le("P3");
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Pallet não Encontrado!")});
}

// A share outside the product's limits cancels the whole pallet; no
// supervisor can release it.
class SessaoPalletTendalLimite : public SessaoPalletTest {};
TEST_F(SessaoPalletTendalLimite, AShareOutsideTheLimitsRecordsNothing)
{
    db().exec("UPDATE talvo_pcp.lote_entrada SET peso = 10 WHERE id_lote_entrada BETWEEN 40 AND 42");
    TSessaoPesagem& s = abreOrdem(10011, 1, feLeitorBalanca);
    operador.libera = true;
    le("P3");
    const std::string antes = estoque();
    pesaLiquido(30);
    s.Confirma();
    EXPECT_EQ(operador.pesagem, QStringList{QStringLiteral("Peso Inválido !!! 10.00 abaixo do peso mínimo 40.00")});
    EXPECT_EQ(estoque(), antes);
    EXPECT_EQ(canceladas(40, 42), "000");
    EXPECT_FALSE(s.emCurso().vLendoPalletTendal) << "the pallet is read again";
    EXPECT_EQ(operador.sonsOk, 0);
}

// A tendal pallet partly weighed already is still a tendal pallet: the
// boxes left are judged, not every box it ever held.
class SessaoPalletTendalParcial : public SessaoPalletTest {};
TEST_F(SessaoPalletTendalParcial, WhatIsLeftOfAPalletIsWeighed)
{
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
              " data_movimento, forma_entrada, usuario, nome_terminal, id_lote_entrada) VALUES"
              " (nextval('talvo_pec.sq_pesagem_desossa'), 10011, 90, 79.12, 101, localtimestamp(0), 'A', 'OPERADOR',"
              " 'OUTRO', 40)");
    TSessaoPesagem& s = abreOrdem(10011, 1, feLeitorBalanca);
    le("P3");
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_TRUE(s.emCurso().vLendoPalletTendal);
    pesaLiquido(158.0);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagensDasCaixas(41, 42), "41:80.128:A:00012041 42:77.872:A:00012042");
}

} // namespace
} // namespace talvo::test
