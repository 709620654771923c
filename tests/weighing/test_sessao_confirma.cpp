// Confirming a weighing on the session itself, no screen: the pieces a
// weight is split into, each refusal leaving the database as it was, a
// failure inside the recording undoing all of it, two terminals on one
// order, the box read consumed, and the plant's day.

#include "SessaoPesagemTeste.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace talvo::test {
namespace {

// Order 10011 (table 1001, product 1001: gross weight 80 kg, so with the
// demo's limits of 50 % a piece must weigh 40 to 120 kg) has five weighings.
constexpr qint64 Ordem = 10011;

class SessaoConfirmaTest : public SessaoPesagemTest {
protected:
    // The session on the order, scale form, product 1001 typed, automatic weighing off, weighing open.
    TSessaoPesagem& prepara()
    {
        TSessaoPesagem& s = abre(Ordem);
        s.DigitaProduto(QStringLiteral("1001"));
        s.MarcaAutomatica(false);
        s.F1();
        EXPECT_TRUE(s.aquisicao().Pesando());
        return s;
    }
    // The scale settles on this gross weight; true when the weight was taken.
    bool toma(double bruto)
    {
        pesa(bruto);
        return sessao_->tela().confirmaHabilitado;
    }
    int pesagens() const { return PesagensDaOrdem(db(), Ordem); }
    std::vector<std::string> novas() const { return PesagensNovas(db(), Ordem); }
};

class SessaoPecas : public SessaoConfirmaTest {};
TEST_F(SessaoPecas, AHookOfThreePiecesSharesTheWeightToTheGram)
{
    TSessaoPesagem& s = prepara();
    s.MarcaGancheira(true);
    s.DefinePecasGancheira(3);
    ASSERT_TRUE(toma(13.3));
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList()) << "a hook of several pieces is not held to one piece's limits";
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:3.333", "7:3.333", "8:3.334"}));
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10011"
                    " AND numero > 5 AND tara_gancheira = 0"),
              "3")
        << "the hook tare is not charged to each piece";
    EXPECT_EQ(s.numeroCarcaca(), 9);
}

class SessaoQuantidadeManual : public SessaoConfirmaTest {};
TEST_F(SessaoQuantidadeManual, TwoPointSevenIsTwoPieces)
{
    TSessaoPesagem& s = prepara();
    s.EscolheForma(feManual);
    ASSERT_TRUE(s.tela().quantidadeVisivel);
    s.DigitaPeso(50.0);
    s.DigitaQuantidade(2.7);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:25.000", "7:25.000"}));
    EXPECT_EQ(valor("SELECT string_agg(DISTINCT forma_entrada, ',') FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 10011 AND numero > 5"),
              "M");
}

class SessaoRendimento : public SessaoConfirmaTest {};
TEST_F(SessaoRendimento, BeforeThePlantsDayStartsTheWeighingCountsForThePreviousDay)
{
    const std::string agora = valor("SELECT to_char(localtimestamp(0), 'HH24:MI')");
    if (agora >= "23:58")
        GTEST_SKIP() << "too close to midnight to place the plant's day start after now";
    db().exec("UPDATE talvo.config_talvo SET utiliza_rendimento = 1");
    struct Caso {
        const char* inicioDia;
        const char* dia;  // of the weighing's movement date
    };
    int numero = 6;
    for (const Caso& c : {Caso{"23:59", "- interval '1 day'"}, Caso{"00:00", ""}}) {
        SCOPED_TRACE(c.inicioDia);
        db().exec(std::string("UPDATE talvo_pcp.parametros SET hora_inicio_dia = '") + c.inicioDia + "'");
        TSessaoPesagem& s = prepara();
        ASSERT_TRUE(toma(85.0));
        s.Confirma();
        EXPECT_EQ(operador.mensagens, QStringList());
        EXPECT_EQ(valor("SELECT date_trunc('day', data_movimento) = date_trunc('day', localtimestamp(0)) " +
                        std::string(c.dia) + " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10011 AND numero = " +
                        std::to_string(numero++)),
                  "t");
    }
}

// A label of another producer's composite product was read.
void leComposto(TSessaoPesagem& s)
{
    TLeituraEtiqueta leitura = s.leitura();
    leitura.flagProdutoComposto = 1;
    s.RegistraLeitura(leitura);
}

// Each refusal: its message, the error mark, and not a row more. The cases
// share one database, so each undoes what it changed.
struct Recusa {
    const char* nome;
    const char* dado;    // changes the plant before the session opens
    const char* desfaz;  // and gives it back
    std::function<void(TSessaoPesagem&)> acao;
    QString mensagem;
    double bruto = 85.0;
    bool formularioPesagem = false;  // shown in the weighing message form
};

const std::vector<Recusa>& recusas()
{
    static const std::vector<Recusa> casos = {
        // The family rule comes before the empty product's own check.
        {"no product", nullptr, nullptr, [](TSessaoPesagem& s) { s.DigitaProduto(QString()); },
         QStringLiteral("O Produto  não pertence à Família Quartos Bovinos")},
        {"product of another family", nullptr, nullptr, [](TSessaoPesagem& s) { s.DigitaProduto(QStringLiteral("4001")); },
         QStringLiteral("O Produto 4001 não pertence à Família Quartos Bovinos")},
        {"order table concluded", "UPDATE talvo_pcp.tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = 1001",
         "UPDATE talvo_pcp.tabela_pcp SET situacao = 'A' WHERE id_tabela_pcp = 1001", nullptr,
         QStringLiteral("Operação não Permitida! Ordem de Produção já conclúida! ")},
        {"product not received", "UPDATE talvo_pcp.ordem_producao SET id_recepcao_produto = 1 WHERE id_ordem_producao = 10011",
         "UPDATE talvo_pcp.ordem_producao SET id_recepcao_produto = NULL WHERE id_ordem_producao = 10011", nullptr,
         QStringLiteral("Produto não permitido!\nO lote de matéria prima 10011 da Ordem de Produção 1001 está relacionado "
                        "à recepção [1] e este produto não foi recepcionado!")},
        {"pieces exhausted",
         "UPDATE talvo_pcp.ordem_producao SET codigo_unidade_medida = 'UN', quantidade = 5 WHERE id_ordem_producao = 10011",
         "UPDATE talvo_pcp.ordem_producao SET codigo_unidade_medida = 'KG', quantidade = 2400 WHERE id_ordem_producao = 10011",
         nullptr, QStringLiteral("Operação não Permitida! Quantidade de peças esgotada! ")},
        {"lot missing in a yield plant", "UPDATE talvo.config_talvo SET utiliza_rendimento = 1",
         "UPDATE talvo.config_talvo SET utiliza_rendimento = 0",
         [](TSessaoPesagem& s) {
             s.DigitaLote(QString());
         },
         QStringLiteral("É necessário informar o Lote!!!"), 85.0, true},
        // Lot 2 is of the entry's family, but not one the operator may use.
        {"lot not allowed to the operator",
         "UPDATE talvo.config_talvo SET utiliza_rendimento = 1;"
         "INSERT INTO talvo_pcp.familia_lote (id_familia, id_parametro_lote) VALUES (4, 2)",
         "UPDATE talvo.config_talvo SET utiliza_rendimento = 0;"
         "DELETE FROM talvo_pcp.familia_lote WHERE id_familia = 4 AND id_parametro_lote = 2",
         [](TSessaoPesagem& s) {
             s.DigitaLote(QStringLiteral("2"));
             s.SaiLote();
         },
         QStringLiteral("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!"),
         85.0, true},
        {"label not read in reader and scale", nullptr, nullptr, [](TSessaoPesagem& s) { s.EscolheForma(feLeitorBalanca); },
         QStringLiteral("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! ")},
        {"composite product outside reader and scale", nullptr, nullptr, leComposto,
         QStringLiteral("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com "
                        "produto composto!")},
        {"weight above the maximum", nullptr, nullptr, nullptr,
         QStringLiteral("Peso Inválido !!! 125.00 acima do peso máximo 120.00"), 128.3, true},
    };
    return casos;
}

class SessaoRecusas : public SessaoConfirmaTest, public ::testing::WithParamInterface<size_t> {};
TEST_P(SessaoRecusas, LeaveTheDatabaseAsItWas)
{
    const Recusa& c = recusas()[GetParam()];
    SCOPED_TRACE(c.nome);
    const std::string antes = valor("SELECT codigo_unidade_medida || quantidade || NVL(id_recepcao_produto::text, '-')"
                                    " FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011");
    if (c.dado)
        db().exec(c.dado);
    TSessaoPesagem& s = prepara();
    if (c.acao)
        c.acao(s);
    pesa(c.bruto);
    const std::string contas = valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto");
    s.Confirma();
    EXPECT_EQ(operador.mensagens.join(QLatin1Char('|')).toStdString(), c.mensagem.toStdString());
    EXPECT_EQ(operador.pesagem.size(), c.formularioPesagem ? 1 : 0) << "the weighing message form";
    EXPECT_EQ(operador.sonsOk, 0) << "no OK sound for a weighing not recorded";
    EXPECT_EQ(pesagens(), 5);
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"), contas);
    EXPECT_TRUE(s.marcas().v_erro);
    if (c.desfaz)
        db().exec(c.desfaz);
    ASSERT_EQ(valor("SELECT codigo_unidade_medida || quantidade || NVL(id_recepcao_produto::text, '-')"
                    " FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011"),
              antes)
        << "the case gave the order back";
}
INSTANTIATE_TEST_SUITE_P(Todas, SessaoRecusas, ::testing::Range(size_t{0}, recusas().size()));

// A product refused closes the weighing, and nothing is confirmed under it
// until a product is accepted: in the manual form F5 is refused, on the
// scale no weight is taken.
class SessaoProdutoRecusado : public SessaoConfirmaTest {};
TEST_F(SessaoProdutoRecusado, NothingIsRecordedUnderARefusedProduct)
{
    const QString recusa = QStringLiteral("O Produto 3001 não está cadastrado como Matéria-Prima na OP 1001! Verifique!");
    TSessaoPesagem& s = prepara();
    s.DigitaProduto(QStringLiteral("3001"));
    s.SaiProduto();
    EXPECT_EQ(operador.mensagens, QStringList{recusa});
    EXPECT_FALSE(s.aquisicao().Pesando()) << "the refusal closes the weighing";
    EXPECT_FALSE(s.tela().f1Encerra);
    pesa(0);
    pesa(85.0);
    EXPECT_FALSE(s.tela().confirmaHabilitado) << "no weight is taken";

    operador.mensagens.clear();
    s.EscolheForma(feManual);
    s.DigitaPeso(50.0);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList{recusa});
    EXPECT_EQ(pesagens(), 5);
    EXPECT_EQ(operador.sonsOk, 0);

    operador.mensagens.clear();
    s.DigitaProduto(QStringLiteral("1001"));
    s.SaiProduto();
    s.DigitaPeso(50.0);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:50.000"}));
    EXPECT_EQ(operador.sonsOk, 1) << "the OK sound for the weighing recorded";
}

// "Gancheira" clicked and F8 give the same hook tare: the product's own hook
// tare (1002: 12.5 kg), else its trolley's (1001: 3.3 kg).
class SessaoTaraGancheira : public SessaoConfirmaTest {};
TEST_F(SessaoTaraGancheira, TheClickAndF8AgreeOnTheHookTare)
{
    struct Caso {
        qint64 ordem;
        const char* produto;
        double tara;
    };
    for (const Caso& c : {Caso{10011, "1001", 3.3}, Caso{10012, "1002", 12.5}}) {
        SCOPED_TRACE(c.produto);
        for (bool tecla : {false, true}) {
            TSessaoPesagem& s = abre(c.ordem);
            s.DigitaProduto(QString::fromLatin1(c.produto));
            s.SaiProduto();
            if (s.tela().gancheira)
                s.MarcaGancheira(false);
            if (tecla)
                s.F8(true);
            else
                s.MarcaGancheira(true);
            EXPECT_TRUE(s.tela().gancheira);
            EXPECT_DOUBLE_EQ(s.taras().gancheira, c.tara) << (tecla ? "F8" : "click");
        }
    }
}

// Switching to "Leitor e Balança" closes an open weighing, whose F1 then reads "F1-&Abrir".
class SessaoFormaLeitorBalanca : public SessaoConfirmaTest {};
TEST_F(SessaoFormaLeitorBalanca, TheSwitchClosesTheWeighing)
{
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(s.tela().f1Encerra);
    s.EscolheForma(feLeitorBalanca);
    EXPECT_FALSE(s.aquisicao().Pesando());
    EXPECT_FALSE(s.tela().f1Encerra);
    EXPECT_FALSE(s.tela().ligada);
}

// Over-production: what remains goes below zero, and the order stays in production.
class SessaoSobreproducao : public SessaoConfirmaTest {};
TEST_F(SessaoSobreproducao, RemainingFiguresGoBelowZeroAndTheOrderStaysInProduction)
{
    // The table's weighings already exceed its orders' 100 kg each.
    db().exec("UPDATE talvo_pcp.ordem_producao SET quantidade = 100 WHERE id_tabela_pcp = 1001");
    db().exec("UPDATE talvo_pcp.ordem_producao SET situacao = NULL WHERE id_ordem_producao = 10011");
    TSessaoPesagem& s = prepara();
    const double antes = s.totais().pesoRestanteOP.toDouble();
    EXPECT_LT(antes, 0);
    ASSERT_TRUE(toma(85.0));
    s.Confirma();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
    EXPECT_NEAR(s.totais().pesoRestanteOP.toDouble(), antes - 81.7, 0.001);
    EXPECT_EQ(valor("SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011"), "P");
}

// Never a weight the scale does not show now: lifted off (straight from a
// stable weight to a stable empty scale), or a scale gone silent.
class SessaoPesoRetirado : public SessaoConfirmaTest {};
TEST_F(SessaoPesoRetirado, AWeightLiftedOffIsNotRecorded)
{
    TSessaoPesagem& s = prepara();
    pesa(0);
    ASSERT_TRUE(toma(48.5));
    pesa(0);
    EXPECT_FALSE(s.tela().confirmaHabilitado);
    s.Confirma();
    EXPECT_EQ(pesagens(), 5);
}

class SessaoBalancaSilenciosa : public SessaoConfirmaTest {};
TEST_F(SessaoBalancaSilenciosa, ASilentScaleShowsOfflineAndRecordsNothingUntilItReturnsToZero)
{
    TSessaoPesagem& s = prepara();
    pesa(0);
    ASSERT_TRUE(toma(48.5));
    EXPECT_FALSE(s.tela().balancaSilenciosa);
    QTest::qWait(2500);
    EXPECT_TRUE(s.tela().balancaSilenciosa);
    EXPECT_EQ(s.tela().liquido, QStringLiteral("SEM SINAL"));
    EXPECT_FALSE(s.tela().confirmaHabilitado);
    s.Confirma();
    EXPECT_EQ(pesagens(), 5);

    // The scale speaks again: offline no more, but the piece on it needs a return to zero first.
    EXPECT_FALSE(toma(48.5));
    EXPECT_FALSE(s.tela().balancaSilenciosa);
    pesa(0);
    ASSERT_TRUE(toma(48.5));
    s.Confirma();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:45.200"}));
    // The display waits for the next piece with its usual decimals.
    EXPECT_EQ(s.tela().bruto, QStringLiteral("0.000"));
    EXPECT_EQ(s.tela().liquido, QStringLiteral("0.000"));
}

class SessaoFalha : public SessaoConfirmaTest {};
TEST_F(SessaoFalha, AFailureInsideTheRecordingUndoesEveryPiece)
{
    // The second piece of the hook cannot be recorded.
    db().exec("CREATE OR REPLACE FUNCTION public.falha_segunda_peca() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
              " IF NEW.numero = 7 THEN RAISE EXCEPTION 'balança desconectada no meio da gravação'; END IF;"
              " RETURN NEW; END $$");
    db().exec("CREATE TRIGGER falha BEFORE INSERT ON talvo_pec.pesagem_desossa FOR EACH ROW"
              " EXECUTE FUNCTION public.falha_segunda_peca()");
    const std::string contas = valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto");
    TSessaoPesagem& s = prepara();
    s.MarcaGancheira(true);
    s.DefinePecasGancheira(3);
    ASSERT_TRUE(toma(13.3));
    s.Confirma();
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].startsWith(QStringLiteral(".:: Erro ::.: "))) << operador.mensagens[0].toStdString();
    EXPECT_TRUE(operador.mensagens[0].contains(QStringLiteral("balança desconectada no meio da gravação")));
    EXPECT_TRUE(operador.mensagens[0].endsWith(QStringLiteral("\nProblemas ao confirmar processo. Processo cancelado!")));
    EXPECT_FALSE(s.tela().confirmadoVisivel) << "no \"Peso Confirmado!\" for a weighing not recorded";
    EXPECT_EQ(pesagens(), 5) << "the first piece went with the second";
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"), contas);
    EXPECT_EQ(s.numeroCarcaca(), 6);

    db().exec("DROP TRIGGER falha ON talvo_pec.pesagem_desossa");
    esvazia();
    ASSERT_TRUE(toma(13.3));
    s.Confirma();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:3.333", "7:3.333", "8:3.334"}));
    EXPECT_TRUE(s.tela().confirmadoVisivel);
}

// Another terminal records on the same order while this one confirms: the
// other's row is locked in first, and this terminal's number follows it.
class SessaoConcorrencia : public SessaoConfirmaTest {};
TEST_F(SessaoConcorrencia, TwoTerminalsOnOneOrderNeverShareANumber)
{
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(toma(85.0));
    EXPECT_EQ(s.numeroCarcaca(), 6) << "both terminals see 6 as the next number";

    PgConnection outro(plant().conninfo());
    outro.exec("BEGIN");
    outro.exec("SELECT id_ordem_producao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011 FOR UPDATE");
    outro.exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso,"
               " sequencial_produto, data_movimento, forma_entrada, usuario, nome_terminal)"
               " VALUES (nextval('talvo_pec.sq_pesagem_desossa'), 10011, 6, 77.7, 101, localtimestamp(0), 'B',"
               " 'OPERADOR', 'OUTRO')");
    // The other terminal commits once this one waits for the order's lock.
    EXPECT_TRUE(confirmaEsperando(outro)) << "the confirmation waited for the other terminal";
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(valor("SELECT string_agg(numero || ':' || nome_terminal, ',' ORDER BY numero) FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 10011 AND numero > 5"),
              "6:OUTRO,7:TERMSESSAO");
    EXPECT_EQ(s.numeroCarcaca(), 8);
}

// Reader and scale: the box read (a quartering of order 10011's product) is
// consumed by the weighing, with the session's replication flags reset.
class SessaoCaixa : public SessaoConfirmaTest {
protected:
    TSessaoPesagem& leCaixa(const char* numero)
    {
        TSessaoPesagem& s = prepara();
        s.EscolheForma(feLeitorBalanca);
        s.MarcaPesagemManual(true);
        TLeituraEtiqueta leitura;
        leitura.CodBarra = QLatin1String(numero);
        leitura.LeuEtiquetaRastreabilidade = true;
        s.RegistraLeitura(leitura);
        s.AbreLoteEntrada(leitura.CodBarra);
        s.DigitaEtiqueta(leitura.CodBarra);
        s.DigitaPeso(78.0);
        return s;
    }
    std::string sessao(const char* nome)
    {
        return host().value(std::string("SELECT current_setting('") + nome + "', true)").value_or("<null>");
    }
};

TEST_F(SessaoCaixa, TheBoxReadIsConsumedByTheWeighing)
{
    TSessaoPesagem& s = leCaixa("00012001");
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(valor("SELECT id_lote_entrada || ':' || etiqueta_rastreabilidade || ':' || forma_entrada"
                    " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10011 AND numero = 6"),
              "1:00012001:A");
    EXPECT_EQ(valor("SELECT cancelado || ':' || usuario_cancelamento FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 1"),
              "1:OPERADOR");
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c JOIN talvo_pec.pesagem_desossa p"
                    " ON p.sq_conta_corrente_saida = c.sequencial_conta_corrente"
                    " WHERE p.numero = 6 AND p.id_ordem_producao = 10011 AND c.id_lote_entrada = 1 AND c.operacao = 'S'"),
              "1");
    EXPECT_EQ(sessao("talvo.replicacao"), "0");
    EXPECT_EQ(sessao("talvo.v_setando_expedido_cancelado"), "0");
    EXPECT_TRUE(s.leitura().CodBarra.isEmpty()) << "the label read is used up";
    EXPECT_EQ(s.leitura().id_lote_entrada, 0);
}

TEST_F(SessaoCaixa, ACompositeBoxLeavesTheStockWhole)
{
    const auto movimentos = [this] {
        return valor("SELECT string_agg(operacao || ':' || to_char(quantidade, 'FM990.000'), ','"
                     " ORDER BY sequencial_conta_corrente) FROM talvo_ven.conta_corrente_produto WHERE id_lote_entrada = 2");
    };
    const std::string antes = movimentos();
    TSessaoPesagem& s = leCaixa("00012002");
    leComposto(s);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 2"), "1");
    EXPECT_EQ(movimentos(), antes + ",S:80.150,S:80.150") << "the whole box, then its consumption by the weighing";
}

// A refusal met inside the recording is shown once nothing is held: the
// order's row is free for the other terminals while the operator reads it.
class SessaoRecusaGravando : public SessaoConfirmaTest {};
TEST_F(SessaoRecusaGravando, TheOrderIsNotLockedWhileTheMessageWaits)
{
    // A product whose packaging tare is negative refuses its automatic quartering.
    db().exec("UPDATE talvo.config_talvo SET gerar_estoque_abate = 'X'");
    db().exec("INSERT INTO talvo_pcp.regra_quarteio_automatico (sequencial_produto) VALUES (101)");
    db().exec("INSERT INTO talvo_ven.peso_bruto_produto (sequencial_produto, quantidade_pecas, peso_bruto)"
              " VALUES (101, 1, -1)");
    TSessaoPesagem& s = prepara();
    ASSERT_TRUE(toma(85.0));
    bool livre = false;
    const auto naMensagem = [&] {
        PgConnection outro(plant().conninfo());
        outro.exec("SET lock_timeout = '200ms'");
        try {
            outro.exec("SELECT 1 FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011 FOR UPDATE");
            livre = true;
        } catch (const std::exception&) {
        }
    };
    operador.aoMostrar = naMensagem;
    s.Confirma();
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens[0].startsWith(QStringLiteral("Valor da tara do produto não pode ser menor que zero!")));
    EXPECT_TRUE(livre) << "the order's row was still locked while the message waited";
    EXPECT_EQ(pesagens(), 5);
}

} // namespace
} // namespace talvo::test

namespace talvo::test {
namespace {

// A market's refusal of the carcass read is the keyboard reader's to see
// while its entry is on: order 10021 serves the EU, which refuses the
// domestic lot of record ...0004.
class SessaoDestino : public SessaoPesagemTest {};
TEST_F(SessaoDestino, ARefusalMarksTheKeyboardReadersFlowOnlyWhileItsEntryIsOn)
{
    TSessaoPesagem& s = abre(10021);
    ASSERT_EQ(s.forma(), feLeitor);
    ASSERT_TRUE(s.tela().leituraManual) << "the demo terminal's reader is a keyboard";
    TLeituraEtiqueta carcaca;
    carcaca.id_registro_abate = 1000000000004.0;
    carcaca.id_carcaca_pesagem = 70004;
    carcaca.CodBarra = QStringLiteral("R1000000000004A1");
    const QString texto = QStringLiteral(
        "Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o Mercado de Destino UE!");

    s.MarcaLeituraManual(false);
    s.RegistraLeitura(carcaca);
    EXPECT_FALSE(s.ValidaExigenciasDestino(QStringLiteral("1")));
    EXPECT_EQ(operador.mensagens, QStringList{texto});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{18});
    EXPECT_TRUE(s.marcas().v_erro);
    EXPECT_FALSE(s.marcas().erroUSB);
    EXPECT_EQ(operador.sonsErro, 0) << "a market's refusal is told without the error sound";

    s.MarcaLeituraManual(true);
    s.RegistraLeitura(carcaca);
    EXPECT_FALSE(s.ValidaExigenciasDestino(QStringLiteral("1")));
    EXPECT_TRUE(s.marcas().erroUSB);
}

} // namespace
} // namespace talvo::test
