// Pallet labels read on the session itself, no screen: a pallet walked box by
// box in "Leitor" and recorded whole by the server, or not at all; a tendal
// pallet loaded in "Leitor e Balança" and its weight shared out over its
// boxes by their label weights.
//
// Demo pallets: 1 holds trimmings boxes 11 to 14 (product 4001, line 2's
// order 20011); 3 holds hindquarters 40 to 42 (product 1001, order 10011).
// And lot-grouped labels: the boxes of an order table or reception weighed
// as one, replaced where the weight does not take them whole.

#include "SessaoPesagemTeste.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class SessaoPalletTest : public SessaoPesagemTest {
protected:
    TSessaoPesagem& abreOrdem(qint64 ordem, qint64 linha, int forma)
    {
        TSessaoPesagem& s = abreNaForma(ordem, linha, forma);
        s.MarcaAutomatica(false);
        return s;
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

// A lot-grouped label: "OP" + yesterday's order table 1000 + product 4002
// stands for its boxes 20 to 23 (19.850, 20.120, 20.400, 19.960 kg, in
// stock in warehouse 1), weighed on the scale for line 2's order 20012.
class SessaoAgrupadoTest : public SessaoPalletTest {
protected:
    TSessaoPesagem& leGrupo()
    {
        TSessaoPesagem& s = abreOrdem(20012, 2, feLeitorBalanca);
        le("OP00000100000004002");
        EXPECT_EQ(operador.mensagens, QStringList());
        EXPECT_TRUE(s.emCurso().vLendoPalletAgrupadoPorLote);
        return s;
    }
    // What warehouse 1 holds of product 4002, by its stock account.
    double estoque4002() const
    {
        return std::stod(valor("SELECT coalesce(sum(CASE operacao WHEN 'E' THEN quantidade ELSE -quantidade END), 0)"
                               " FROM talvo_ven.conta_corrente_produto WHERE sequencial_produto = 302"
                               " AND codigo_almoxarifado = 1"));
    }
    // The group's boxes in stock: "id:weight", by id.
    std::string caixasDoGrupo() const
    {
        return valor("SELECT string_agg(id_lote_entrada || ':' || to_char(peso, 'FM990.000'), ' ' ORDER BY id_lote_entrada)"
                     " FROM talvo_pcp.lote_entrada WHERE sequencial_produto = 302 AND coalesce(cancelado, 0) = 0");
    }
    std::string ultimaPesagem() const
    {
        return valor("SELECT to_char(p.peso, 'FM990.000') || ':' || (p.etiqueta_rastreabilidade = le.numero_caixa) || ':' ||"
                     " le.cancelado FROM talvo_pec.pesagem_desossa p JOIN talvo_pcp.lote_entrada le"
                     " ON le.id_lote_entrada = p.id_lote_entrada WHERE p.id_ordem_producao = 20012"
                     " ORDER BY p.numero DESC LIMIT 1");
    }
};

// A weight between boxes: the boxes it covers give way to a box of that
// weight, weighed, and one of what remains; the warehouse holds exactly that
// weight less.
class SessaoAgrupadoEntreCaixas : public SessaoAgrupadoTest {};
TEST_F(SessaoAgrupadoEntreCaixas, TheCoveredBoxesAreReplacedByTheWeighedOneAndTheRest)
{
    TSessaoPesagem& s = leGrupo();
    const double antes = estoque4002();
    const int pesagens = PesagensDaOrdem(db(), 20012);
    pesaLiquido(30.0);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(PesagensDaOrdem(db(), 20012), pesagens + 1);
    EXPECT_EQ(ultimaPesagem(), "30.000:true:1") << "the new box, weighed and consumed";
    const std::string caixas = caixasDoGrupo();
    EXPECT_EQ(caixas.substr(0, caixas.find(' ', caixas.find(' ') + 1)), "22:20.400 23:19.960");
    EXPECT_NE(caixas.find(":9.970"), std::string::npos) << "the rest of boxes 20 and 21: " << caixas;
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_lote_entrada IN (20, 21)"), "0");
    EXPECT_NEAR(estoque4002(), antes - 30.0, 1e-9);
    EXPECT_FALSE(s.emCurso().vLendoPalletAgrupadoPorLote);
}

// A weight that is one box's label weight takes that box as it is.
class SessaoAgrupadoCaixaExata : public SessaoAgrupadoTest {};
TEST_F(SessaoAgrupadoCaixaExata, TheBoxOfThatWeightIsUsedUnchanged)
{
    TSessaoPesagem& s = leGrupo();
    const double antes = estoque4002();
    pesaLiquido(20.12);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(valor("SELECT id_lote_entrada FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20012"
                    " ORDER BY numero DESC LIMIT 1"),
              "21");
    EXPECT_EQ(caixasDoGrupo(), "20:19.850 22:20.400 23:19.960");
    EXPECT_NEAR(estoque4002(), antes - 20.12, 1e-9);
}

// The whole group: one box of that weight, nothing left.
class SessaoAgrupadoTodo : public SessaoAgrupadoTest {};
TEST_F(SessaoAgrupadoTodo, TheWholeGroupMakesOneBoxAndNoRest)
{
    TSessaoPesagem& s = leGrupo();
    pesaLiquido(80.33);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(ultimaPesagem(), "80.330:true:1");
    EXPECT_EQ(caixasDoGrupo(), "<null>") << "no box of the group is left in stock";
}

// Refusals before and under the locks: nothing is written or deleted.
class SessaoAgrupadoRecusas : public SessaoAgrupadoTest {};
TEST_F(SessaoAgrupadoRecusas, AWeightAboveTheGroupIsRefused)
{
    TSessaoPesagem& s = leGrupo();
    const std::string antes = estoque();
    pesaLiquido(90.0);
    s.Confirma();
    EXPECT_EQ(operador.grandes,
              QStringList{QStringLiteral("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!")});
    EXPECT_EQ(estoque(), antes);
    EXPECT_TRUE(s.emCurso().vLendoPalletAgrupadoPorLote) << "the operator weighs again";
}

class SessaoAgrupadoConcorrente : public SessaoAgrupadoTest {};
TEST_F(SessaoAgrupadoConcorrente, ABoxTakenByAnotherTerminalAfterTheReadRefusesTheWeighing)
{
    TSessaoPesagem& s = leGrupo();
    // Another terminal takes box 20 after the label was read.
    db().exec("UPDATE talvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 20");
    pesaLiquido(30.0);
    s.Confirma();
    EXPECT_EQ(operador.mensagens,
              QStringList{QStringLiteral("As caixas desta etiqueta mudaram depois da leitura! Leia a etiqueta novamente.")});
    EXPECT_EQ(caixasDoGrupo(), "21:20.120 22:20.400 23:19.960") << "nothing deleted";
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20012"),
              valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20012 AND numero <= 5"));
}

// A reception's lot-grouped label: "RP" + reception 1 + product 4001 stands
// for its boxes 24 (item 1, 25.500 kg) and 25 (item 2, 24.800 kg), received
// three days ago, in stock in warehouse 1; weighed on the scale for line 2's
// order 20011.
class SessaoRecepcaoTest : public SessaoPalletTest {
protected:
    TSessaoPesagem& leRecepcao()
    {
        TSessaoPesagem& s = abreOrdem(20011, 2, feLeitorBalanca);
        le("RP00000000100004001");
        EXPECT_EQ(operador.mensagens, QStringList());
        EXPECT_TRUE(s.emCurso().vLendoPalletAgrupadoPorLote);
        return s;
    }
    // What warehouse 1 holds of product 4001, by its stock account.
    double estoque4001() const
    {
        return std::stod(valor("SELECT coalesce(sum(CASE operacao WHEN 'E' THEN quantidade ELSE -quantidade END), 0)"
                               " FROM talvo_ven.conta_corrente_produto WHERE sequencial_produto = 301"
                               " AND codigo_almoxarifado = 1"));
    }
    // The reception's items by id, "weight:box consumed:box stock entries", each
    // with its one box of its own number and weight (else "?").
    std::string itensDaRecepcao() const
    {
        return valor("SELECT string_agg(to_char(irp.peso, 'FM990.000') || ':' ||"
                     " CASE WHEN le.numero_caixa = irp.numero_caixa AND le.peso = irp.peso"
                     " THEN coalesce(le.cancelado, 0)::text ELSE '?' END || ':' ||"
                     " (SELECT count(*) FROM talvo_ven.conta_corrente_produto c"
                     "   WHERE c.id_lote_entrada = le.id_lote_entrada AND c.operacao = 'E'),"
                     " ' ' ORDER BY irp.id_item_recepcao_produto)"
                     " FROM talvo_ven.item_recepcao_produto irp"
                     " LEFT JOIN talvo_pcp.lote_entrada le ON le.id_item_recepcao_produto = irp.id_item_recepcao_produto"
                     " WHERE irp.id_recepcao_produto = 1");
    }
};

// The weight taken from the reception's boxes, oldest first: a box of that
// weight as it is; otherwise the items of the boxes it covers give way to an
// item of that weight, whose box is weighed, and one of all the rest of those
// boxes. The warehouse holds exactly the weight less.
class SessaoRecepcao : public SessaoRecepcaoTest,
                       public ::testing::WithParamInterface<std::pair<double, const char*>> {
protected:
    void SetUp() override
    {
        plantaNova();
        SessaoRecepcaoTest::SetUp();
    }
};
TEST_P(SessaoRecepcao, TheWeightIsTakenFromTheReceptionsBoxes)
{
    const auto [peso, itens] = GetParam();
    TSessaoPesagem& s = leRecepcao();
    const double antes = estoque4001();
    const int pesagens = PesagensDaOrdem(db(), 20011);
    pesaLiquido(peso);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(PesagensDaOrdem(db(), 20011), pesagens + 1);
    EXPECT_EQ(itensDaRecepcao(), itens);
    EXPECT_EQ(valor("SELECT to_char(p.peso, 'FM990.000') || ':' || (p.etiqueta_rastreabilidade = le.numero_caixa) ||"
                    " ':' || (le.id_item_recepcao_produto IS NOT NULL) FROM talvo_pec.pesagem_desossa p"
                    " JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = p.id_lote_entrada"
                    " WHERE p.id_ordem_producao = 20011 ORDER BY p.numero DESC LIMIT 1"),
              QString::number(peso, 'f', 3).toStdString() + ":true:true")
        << "the weighing is of a box of the reception";
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c WHERE c.id_lote_entrada IS NOT NULL"
                    " AND NOT EXISTS (SELECT 1 FROM talvo_pcp.lote_entrada le WHERE le.id_lote_entrada = c.id_lote_entrada)"),
              "0")
        << "no stock entry is left of a box replaced";
    EXPECT_NEAR(estoque4001(), antes - peso, 1e-9);
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_pallet = 1"), "4")
        << "the reception is no pallet: pallet 1 stays whole";
    EXPECT_FALSE(s.emCurso().vLendoPalletAgrupadoPorLote);
}
INSTANTIATE_TEST_SUITE_P(
    Pesos, SessaoRecepcao,
    ::testing::Values(
        // Within the oldest box: only its item is replaced, by 10 kg weighed and 15.5 kg left.
        std::make_pair(10.0, "24.800:0:1 10.000:1:1 15.500:0:1"),
        // Across both boxes: what is left is all the rest of both, not of the oldest alone.
        std::make_pair(30.0, "30.000:1:1 20.300:0:1"),
        // One box's weight: that box, unchanged.
        std::make_pair(24.8, "25.500:0:1 24.800:1:1"),
        // The whole reception: one item, nothing left.
        std::make_pair(50.3, "50.300:1:1")));

// Refusals before and under the locks leave the reception as it was.
class SessaoRecepcaoRecusas : public SessaoRecepcaoTest {};
TEST_F(SessaoRecepcaoRecusas, AWeightAboveTheReceptionIsRefused)
{
    TSessaoPesagem& s = leRecepcao();
    const std::string antes = estoque();
    pesaLiquido(50.301);
    s.Confirma();
    EXPECT_EQ(operador.grandes,
              QStringList{QStringLiteral("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!")});
    EXPECT_EQ(estoque(), antes);
    EXPECT_EQ(itensDaRecepcao(), "25.500:0:1 24.800:0:1");
    EXPECT_TRUE(s.emCurso().vLendoPalletAgrupadoPorLote) << "the operator weighs again";
}

TEST_F(SessaoRecepcaoRecusas, ABoxConsumedByAnotherTerminalFirstRefusesTheWeighing)
{
    TSessaoPesagem& s = leRecepcao();
    const std::string contas = valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto");
    const int pesagens = PesagensDaOrdem(db(), 20011);
    pesaLiquido(30.0);
    // Another terminal consumes box 24 while this one confirms.
    PgConnection outro(plant().conninfo());
    outro.exec("BEGIN");
    outro.exec("UPDATE talvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 24");
    EXPECT_TRUE(confirmaEsperando(outro)) << "the weighing waited for the box";
    EXPECT_EQ(operador.mensagens,
              QStringList{QStringLiteral("As caixas desta etiqueta mudaram depois da leitura! Leia a etiqueta novamente.")});
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"), contas) << "nothing written";
    EXPECT_EQ(PesagensDaOrdem(db(), 20011), pesagens);
    EXPECT_EQ(itensDaRecepcao(), "25.500:1:1 24.800:0:1") << "nothing deleted";
}

} // namespace
} // namespace talvo::test
