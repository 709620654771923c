// Reversals on the session itself, no screen: F10 on a box weighing (Yes
// and No), on a hanger's box (every box of the hanger in one go, or nothing
// when one box has no weighing), a composite box weighed twice, a
// slaughter label whose automatic quartering is reversed with it, and the
// rules of the reversal dialog: a box, a slaughter and a hanger label read.

#include "SessaoPesagemTeste.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

class EstornoTest : public SessaoPesagemTest {
protected:
    TSessaoPesagem& abreLeitor(qint64 ordem, qint64 linha) { return abreNaForma(ordem, linha, feLeitor); }
    // The stock account, the boxes cancelled and the weighings, whole.
    std::string estoque() const
    {
        return valor("SELECT (SELECT count(*) || ':' || sum(quantidade) FROM talvo_ven.conta_corrente_produto) || '/' ||"
                     " (SELECT string_agg(id_lote_entrada::text, ',' ORDER BY id_lote_entrada) FROM talvo_pcp.lote_entrada"
                     "   WHERE cancelado = 1 OR data_cancelamento IS NOT NULL) || '/' ||"
                     " (SELECT count(*) FROM talvo_pec.pesagem_desossa)");
    }
    // Answers the operator gives to the questions, in order.
    void responde(std::initializer_list<bool> respostas)
    {
        operador.perguntas.clear();
        operador.respostas = respostas;
    }
};

// Line 2 weighs box 19 (label 00012019) into order 20011.
class EstornoUltimaCaixa : public EstornoTest {};
TEST_F(EstornoUltimaCaixa, YesRemovesTheWeighingAndItsMovementsAndTheBoxCanBeWeighedAgain)
{
    TSessaoPesagem& s = abreLeitor(20011, 2);
    // Taken before the box is read, so the equality checked after the reversal means reading and
    // then reversing leave the stock, the cancellations and the weighings exactly as they started.
    const std::string antes = estoque();
    // Kept so the test can show that the reversal leaves the carcass counter where it was.
    const int carcaca = s.numeroCarcaca();
    digita(QStringLiteral("00012019"));
    // Reading the label cancels box 19; the ASSERT stops the test here if the read failed, and
    // prints the operator's messages to show why.
    ASSERT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19"), "1")
        << operador.mensagens.join(QStringLiteral(" | ")).toStdString();

    // One Yes answers the single question this reversal asks.
    responde({true});
    s.EstornaUltimaPesagem();
    EXPECT_EQ(operador.perguntas, QStringList{QStringLiteral("Deseja estornar a ultima pesagem?")});
    EXPECT_EQ(estoque(), antes) << "the weighing, its two movements and the box's cancellation are gone";
    EXPECT_EQ(s.numeroCarcaca(), carcaca);
    EXPECT_EQ(operador.mensagens, QStringList());

    // This second read succeeds only because the reversal cleared the box's cancellation; a count
    // of exactly 1 shows one new weighing and nothing left over from the first.
    digita(QStringLiteral("00012019"));
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_lote_entrada = 19"), "1")
        << "the box is in stock again: " << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
}

class EstornoUltimaNao : public EstornoTest {};
// Answering No to the same question must leave everything that the read created in place.
TEST_F(EstornoUltimaNao, NoChangesNothing)
{
    TSessaoPesagem& s = abreLeitor(20011, 2);
    digita(QStringLiteral("00012019"));
    // Snapshot after the weighing, so equality below means No reverted nothing.
    const std::string pesado = estoque();
    responde({false});
    s.EstornaUltimaPesagem();
    EXPECT_EQ(operador.perguntas, QStringList{QStringLiteral("Deseja estornar a ultima pesagem?")});
    EXPECT_EQ(estoque(), pesado);
    // The box stays cancelled, since it is still weighed.
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19"), "1");
}

// Order 10011 weighs on the scale: an open weighing closes with F10,
// whatever the answer, and Yes removes the weighing of the highest number.
class EstornoUltimaBalanca : public EstornoTest {};
// Order 10011 weighs on the scale, not through a label, so F1 with product 1001 starts a weighing
// that is still in progress.
TEST_F(EstornoUltimaBalanca, TheOpenWeighingClosesAndYesRemovesTheHighestNumber)
{
    TSessaoPesagem& s = abre(10011);
    s.DigitaProduto(QStringLiteral("1001"));
    // With the automatic mark off, F1 leaves the weighing in progress; the ASSERT on Pesando
    // checks this before F10 is pressed.
    s.MarcaAutomatica(false);
    s.F1();
    ASSERT_TRUE(s.aquisicao().Pesando());
    // Lists the order's weighing numbers in ascending order; the fixture already holds numbers 1
    // to 5, so a removal of the highest shows as "1,2,3,4".
    const std::string numeros = "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM talvo_pec.pesagem_desossa"
                                " WHERE id_ordem_producao = 10011";
    ASSERT_EQ(valor(numeros), "1,2,3,4,5");

    // No still ends the open weighing: Pesando and f1Encerra both turn false, but the numbers stay
    // "1,2,3,4,5".
    responde({false});
    s.EstornaUltimaPesagem();
    EXPECT_FALSE(s.aquisicao().Pesando());
    EXPECT_FALSE(s.tela().f1Encerra);
    EXPECT_EQ(valor(numeros), "1,2,3,4,5");

    // Yes on the second F10 removes number 5, the highest, and reports nothing.
    responde({true});
    s.EstornaUltimaPesagem();
    EXPECT_EQ(valor(numeros), "1,2,3,4");
    EXPECT_EQ(operador.mensagens, QStringList());
}

// Order 10012 reads hanger 1 (boxes 7, 8 and 9) in "Leitor".
class EstornoGancheiraTest : public EstornoTest {
protected:
    // The parameter is changed before the session opens, so the session opens with it already set;
    // antes_ is taken after opening but before "G1" is read, which makes it the state a full
    // hanger reversal must restore.
    TSessaoPesagem& leGancheira()
    {
        db().exec("UPDATE talvo_pcp.parametros SET utiliza_quebra_frio_desossa = 0");
        TSessaoPesagem& s = abreLeitor(10012, 1);
        antes_ = estoque();
        // Reading "G1" weighs boxes 7, 8 and 9 at once, so the count of weighings for them must be
        // 3.
        digita(QStringLiteral("G1"));
        EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_lote_entrada IN (7, 8, 9)"), "3")
            << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
        // Cleared so later assertions see only the messages that the reversal produces.
        operador.mensagens.clear();
        return s;
    }
    // Compared word for word, newline included, against the second entry of operador.perguntas.
    static QString PerguntaGancheira()
    {
        return QStringLiteral("Esta etiqueta está na gancheira 1. Serão estornadas todas as etiquetas desta gancheira.\n"
                              "Deseja continuar?");
    }
    // Snapshot from before the hanger was read; only leGancheira sets it.
    std::string antes_;
};

class EstornoGancheira : public EstornoGancheiraTest {};
TEST_F(EstornoGancheira, TheLastBoxOfAHangerReversesEveryBoxWithItsOwnMovements)
{
    TSessaoPesagem& s = leGancheira();
    // Two Yes answers: the first to the last-weighing question, the second to the hanger question
    // that follows because the last box belongs to hanger 1.
    responde({true, true});
    s.EstornaUltimaPesagem();
    EXPECT_EQ(operador.perguntas, (QStringList{QStringLiteral("Deseja estornar a ultima pesagem?"), PerguntaGancheira()}));
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(estoque(), antes_) << "three weighings, their six movements and three cancellations gone";
}

class EstornoGancheiraIncompleta : public EstornoGancheiraTest {};
TEST_F(EstornoGancheiraIncompleta, NoToTheHangerOrABoxWithoutWeighingReversesNothing)
{
    TSessaoPesagem& s = leGancheira();
    const std::string pesado = estoque();

    // Yes to the first question and No to the hanger question: both questions are asked, and the
    // stock is unchanged.
    responde({true, false});
    s.EstornaUltimaPesagem();
    EXPECT_EQ(operador.perguntas.size(), 2);
    EXPECT_EQ(estoque(), pesado);

    // Box 10 joins the hanger without being weighed in this order.
    db().exec("UPDATE talvo_pcp.lote_entrada SET id_gancheira = 1 WHERE id_lote_entrada = 10");
    // Box 10 now belongs to hanger 1 but has no weighing in this order, so even with two Yes
    // answers the whole hanger is refused.
    responde({true, true});
    // Taken before the call, so the check below proves exactly one error sound came from this
    // reversal.
    const int sons = operador.sonsErro;
    s.EstornaUltimaPesagem();
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta de Gancheira não encontrada nessa Pesagem !")});
    EXPECT_EQ(operador.sonsErro, sons + 1);
    EXPECT_EQ(estoque(), pesado) << "no box of the hanger is reversed";
}

// A box of a composite product (box 19 received with an origin product),
// weighed twice in order 20011 the way the recording writes it: the box
// leaves the stock whole, each weighing has its entry and consumption.
class EstornoComposto : public EstornoTest {
protected:
    // Builds a composite box 19 before each test: a reception item with an origin product, the
    // box's own stock movements, its cancellation, and two weighings with their movements.
    void SetUp() override
    {
        EstornoTest::SetUp();
        // Item 90 carries product 301 with origin product 101 and the same box number as the
        // label; the next update links box 19 to it.
        db().exec("INSERT INTO talvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,"
                  " sequencial_produto, sequencial_produto_origem, numero_caixa, peso, quantidade)"
                  " VALUES (90, 1, 301, 101, '00012019', 24.9, 1)");
        db().exec("UPDATE talvo_pcp.lote_entrada SET id_item_recepcao_produto = 90 WHERE id_lote_entrada = 19");
        // Records the box's stock movement through the package function with the box's own fields;
        // these rows have no weighing id and appear as "-" in movimentosDaCaixa.
        db().exec("SELECT talvo_pcp.pkg_lote_entrada_incluir_conta_corrente(localtimestamp(0), especie_movimento,"
                  " id_lote_entrada, peso, sequencial_produto, tipo_movimento, numero_caixa, 0, 0, 0, 1,"
                  " id_parametro_lote, quantidade, 2, codigo_almoxarifado, 0, 0, 'S', NULL)"
                  " FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19");
        // Marks the box cancelled by user OPERADOR, the state a weighing leaves it in, so the
        // reversal has a cancellation to clear.
        db().exec("UPDATE talvo_pcp.lote_entrada SET cancelado = 1, data_cancelamento = trunc(localtimestamp(0)),"
                  " usuario_cancelamento = 'OPERADOR' WHERE id_lote_entrada = 19");
        // Weighings 9001 and 9002 get numbers 11 and 12 (id minus 8990), 12.4 each, both on label
        // 00012019; each is followed by its entry and its consumption, E and S, from the package
        // call.
        for (int id : {9001, 9002}) {
            db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, numero, peso, id_ordem_producao,"
                      " sequencial_produto, forma_entrada, id_lote_entrada, etiqueta_rastreabilidade, data_movimento,"
                      " usuario) SELECT " + std::to_string(id) + ", " + std::to_string(id - 8990) +
                      ", 12.4, 20011, o.sequencial_produto, 'L', 19, '00012019', localtimestamp(0), 'OPERADOR'"
                      " FROM talvo_pcp.ordem_producao o WHERE o.id_ordem_producao = 20011");
            db().exec("SELECT talvo_pec.pkg_pesagem_desossa_inserir_registro_capote(" + std::to_string(id) + ")");
        }
    }
    // Lists operation and weighing id in account order for the box or either weighing, so a
    // movement that one of them leaves behind still shows; "-" marks a row with no weighing id.
    std::string movimentosDaCaixa() const
    {
        return valor("SELECT string_agg(operacao || ':' || coalesce(id_pesagem_desossa::text, '-'), ','"
                     " ORDER BY sequencial_conta_corrente) FROM talvo_ven.conta_corrente_produto"
                     " WHERE id_lote_entrada = 19 OR id_pesagem_desossa IN (9001, 9002)");
    }
};

TEST_F(EstornoComposto, BothWeighingsGoWithAllTheirMovementsAndTheBoxComesBackWhole)
{
    TSessaoPesagem& s = abreLeitor(20011, 2);
    ASSERT_EQ(movimentosDaCaixa(), "E:-,S:-,E:9001,S:9001,E:9002,S:9002");

    // A label that names only weighing 9001; the test shows that both weighings of the box go with
    // it.
    pesagem::TEtiqueta etiqueta;
    etiqueta.idPesagemDesossa = 9001;
    etiqueta.idLoteEntrada = 19;
    // ConfimadoEstorno is still false, so estornarEtiquetas must reverse nothing.
    s.estornarEtiquetas(etiqueta);
    EXPECT_EQ(movimentosDaCaixa(), "E:-,S:-,E:9001,S:9001,E:9002,S:9002") << "not confirmed: nothing reversed";

    // Once confirmed, the movements of both weighings are removed and a third E:- entry returns
    // the whole box to stock.
    etiqueta.ConfimadoEstorno = true;
    s.estornarEtiquetas(etiqueta);
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(movimentosDaCaixa(), "E:-,S:-,E:-") << "the whole box leaves and comes back; the weighings' movements are gone";
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_lote_entrada = 19"), "0");
    // The cancellation is fully cleared: cancelado reads 0 and usuario_cancelamento is NULL, shown
    // here as '-'.
    EXPECT_EQ(valor("SELECT coalesce(cancelado, 0) || ':' || coalesce(usuario_cancelamento, '-')"
                    " FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19"),
              "0:-");

    // Another terminal reversed it first: the second reversal changes nothing and says so.
    const std::string depois = estoque();
    // Weighing 9002 went with the box, so asking for it again returns false, changes nothing and
    // gives exactly one message that names the id.
    EXPECT_FALSE(s.EstornaPesagens({9002}));
    EXPECT_EQ(estoque(), depois);
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens.first().contains(QStringLiteral("Pesagem 9002 não encontrada!")))
        << operador.mensagens.first().toStdString();
}

// Reuses the composite box 19 and its weighings 9001 and 9002.
class EstornoConcorrente : public EstornoComposto {};
TEST_F(EstornoConcorrente, TwoTerminalsReversingOneBoxReverseItOnce)
{
    TSessaoPesagem& s = abreLeitor(20011, 2);
    // A second connection reverses 9001 inside an open transaction that is not committed, while
    // this session asks for 9002 through esperando.
    PgConnection outro(plant().conninfo());
    outro.exec("BEGIN");
    outro.exec("SELECT talvo_pec.pkg_pesagem_desossa_estornar('{9001}')");
    bool estornou = true;
    EXPECT_TRUE(esperando(outro, [&] { estornou = s.EstornaPesagens({9002}); })) << "this reversal waited for the rows";
    // The session's own reversal finds 9002 already gone, returns false, and leaves the box
    // returned only once.
    EXPECT_FALSE(estornou);
    EXPECT_EQ(movimentosDaCaixa(), "E:-,S:-,E:-") << "the whole box came back once";
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens.first().contains(QStringLiteral("Pesagem 9002 não encontrada!")));
}

// A hindquarter box (36) quartered automatically at this scale from the
// side 1 of slaughter record ...0007, and weighed into order 10021 through
// a label: by the slaughter label, or by a box label.
class EstornoQuarteioTest : public EstornoTest {
protected:
    // Sets gerar_estoque_abate, adds a quartering rule for the product of order 10021, records
    // quartering 900 of side 1 for box 36, and runs the automatic quartering; then adds weighing
    // 9101 (number 99, 79.5) of box 36 with the given traceability label, its movements, and box
    // 36's cancellation.
    void pesaCaixaDoQuarteio(const char* etiqueta)
    {
        db().exec("UPDATE talvo.config_talvo SET gerar_estoque_abate = 'X'");
        db().exec("INSERT INTO talvo_pcp.regra_quarteio_automatico (sequencial_produto) SELECT sequencial_produto"
                  " FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10021");
        db().exec("INSERT INTO talvo_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, id_lote_entrada,"
                  " origem, data_movimentacao, id_linha_producao) VALUES (900, 1000000000007, 1, 1, 36, 'D',"
                  " localtimestamp(0), 1)");
        db().exec("SELECT talvo_pcp.pkg_quarteio_gerar_quarteio_automatico(1000000000007, 1, 900, sequencial_produto)"
                  " FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 36");
        db().exec(std::string("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, numero, peso, id_ordem_producao,"
                              " sequencial_produto, forma_entrada, id_lote_entrada, id_registro_abate, banda,"
                              " etiqueta_rastreabilidade, data_movimento, usuario) SELECT 9101, 99, 79.5, 10021,"
                              " o.sequencial_produto, 'L', 36, 1000000000007, 1, '") + etiqueta +
                  "', localtimestamp(0), 'OPERADOR' FROM talvo_pcp.ordem_producao o WHERE o.id_ordem_producao = 10021");
        db().exec("SELECT talvo_pec.pkg_pesagem_desossa_inserir_registro_capote(9101)");
        db().exec("UPDATE talvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 36");
    }
    // The quartering, its box and the flags of record ...0007.
    std::string quarteio() const
    {
        // Four parts joined by '/': whether the quartering has both a reversal date and a user,
        // the count of movements of quartering 900, box 36's cancelled flag, and the six flags
        // a1..b3 of record ...0007; "false/1/1/100000" means not reversed, one movement, box
        // cancelled, a1 set.
        return valor("SELECT (q.data_estorno IS NOT NULL AND q.usuario_estorno IS NOT NULL) || '/' ||"
                     " (SELECT count(*) FROM talvo_ven.conta_corrente_produto c WHERE c.id_quarteio = 900) || '/' ||"
                     " (SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 36) || '/' ||"
                     " (SELECT concat(a1, a2, a3, b1, b2, b3) FROM talvo_pec.registro_abate"
                     "   WHERE id_registro_abate = 1000000000007)"
                     " FROM talvo_pcp.quarteio q WHERE q.id_quarteio = 900");
    }
};

class EstornoQuarteioRastreabilidade : public EstornoQuarteioTest {};
TEST_F(EstornoQuarteioRastreabilidade, ASlaughterLabelClearsItsPieceAndReversesTheQuartering)
{
    TSessaoPesagem& s = abreLeitor(10021, 1);
    // Weighs through the slaughter label for side A, piece 1 of record ...0007.
    pesaCaixaDoQuarteio("R1000000000007A1");
    ASSERT_EQ(quarteio(), "false/1/1/100000");
    EXPECT_TRUE(s.EstornaPesagens({9101})) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
    // After the reversal only a1 is cleared; box 36 stays cancelled while its quartering movement
    // is removed.
    EXPECT_EQ(quarteio(), "true/0/1/000000")
        << "side A is side 1; the quartering's box leaves the stock; the piece can be read again";
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 9101"), "0");
}

class EstornoQuarteioCaixa : public EstornoQuarteioTest {};
TEST_F(EstornoQuarteioCaixa, ABoxLabelLeavesTheQuarteringAlone)
{
    TSessaoPesagem& s = abreLeitor(10021, 1);
    // Weighs the same box with its box label instead of the slaughter label.
    pesaCaixaDoQuarteio("00012036");
    EXPECT_TRUE(s.EstornaPesagens({9101})) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
    // Here the box's cancellation is cleared, while the quartering stays unreversed and keeps its
    // movement.
    EXPECT_EQ(quarteio(), "false/1/0/000000")
        << "the quartering and its movement stay; the box is back in stock";
}

class EstornoDialogoRastreabilidade : public EstornoQuarteioTest {};
TEST_F(EstornoDialogoRastreabilidade, ASlaughterLabelFindsTheWeighingByItsTraceabilityCode)
{
    TSessaoPesagem& s = abreLeitor(10021, 1);
    pesaCaixaDoQuarteio("R1000000000007A1");
    s.AbreEstorno();
    // The leading space and trailing carriage return are stripped: the dialog shows the label as
    // "R1000000000007A1", and the serial number shows side A as 1.
    s.LocalizaEtiquetaEstorno(QStringLiteral(" R1000000000007A1\r"));
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_TRUE(s.estorno().okHabilitado);
    EXPECT_EQ(s.estorno().numeroSerie, QStringLiteral("R100000000000711"));
    EXPECT_EQ(s.estorno().etiqueta, QStringLiteral("R1000000000007A1"));
    EXPECT_EQ(s.etiqueta().idPesagemDesossa, 9101);
    // Clears the product, so the check at the end proves that the reversal itself set product 1001
    // on the screen.
    s.DigitaProduto(QString());
    // ConfirmaEstorno returns true and FechaEstorno follows it; after the dialog closes the
    // quartering is reversed and ConfimadoEstorno is back to false.
    ASSERT_TRUE(s.ConfirmaEstorno());
    s.FechaEstorno();
    EXPECT_EQ(quarteio(), "true/0/1/000000");
    EXPECT_FALSE(s.etiqueta().ConfimadoEstorno);
    EXPECT_EQ(s.tela().produto, QStringLiteral("1001")) << "the product quartered here is the one weighed next";
}

class EstornoDialogoCaixa : public EstornoTest {};
TEST_F(EstornoDialogoCaixa, ABoxLabelShowsItsWeighingAndOnlyOkReversesIt)
{
    TSessaoPesagem& s = abreLeitor(20011, 2);
    const std::string antes = estoque();
    digita(QStringLiteral("00012019"));
    const std::string pesado = estoque();
    ASSERT_NE(pesado, antes);

    s.AbreEstorno();
    // Box 18 was not weighed in this order, so the lookup fails, OK stays disabled and
    // ConfirmaEstorno returns false.
    s.LocalizaEtiquetaEstorno(QStringLiteral("00012018"));
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta não Encontrada !")}) << "a box not weighed here";
    EXPECT_FALSE(s.estorno().okHabilitado);
    EXPECT_FALSE(s.ConfirmaEstorno());

    operador.mensagens.clear();
    s.LocalizaEtiquetaEstorno(QStringLiteral("00012019"));
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_TRUE(s.estorno().okHabilitado);
    EXPECT_EQ(s.estorno().numeroSerie, QStringLiteral("00012019"));
    // Quantity is padded to four digits and weights carry three decimals; gross is net plus tare,
    // 24.900 + 0.900 = 25.800.
    EXPECT_EQ(s.estorno().quantidade, QStringLiteral("0001"));
    EXPECT_EQ(s.estorno().pesoLiquido, QStringLiteral("24.900"));
    EXPECT_EQ(s.estorno().tara, QStringLiteral("0.900"));
    EXPECT_EQ(s.estorno().pesoBruto, QStringLiteral("25.800"));
    EXPECT_FALSE(s.estorno().usuario.isEmpty());

    // Cancel followed by closing the dialog reverses nothing.
    s.CancelaEstorno();
    s.FechaEstorno();
    EXPECT_EQ(estoque(), pesado) << "cancelled: nothing reversed";

    s.AbreEstorno();
    s.LocalizaEtiquetaEstorno(QStringLiteral("00012019"));
    // Confirming returns true but changes nothing yet; the stock returns to its state before the
    // read only when FechaEstorno runs.
    ASSERT_TRUE(s.ConfirmaEstorno());
    EXPECT_EQ(estoque(), pesado) << "the reversal follows the dialog";
    s.FechaEstorno();
    EXPECT_EQ(estoque(), antes);
}

class EstornoDialogoGancheira : public EstornoGancheiraTest {};
TEST_F(EstornoDialogoGancheira, ABoxOfAHangerIsRefusedAndTheHangerGoesWholeOrNotAtAll)
{
    TSessaoPesagem& s = leGancheira();
    const std::string pesado = estoque();
    s.AbreEstorno();
    // Box 8 belongs to hanger 1, so it is refused by label and OK stays disabled.
    s.LocalizaEtiquetaEstorno(QStringLiteral("00012008"));
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("A Etiqueta lida pertence à Gancheira 1.\n"
                                                             "Para estornar informe a etiqueta da Gancheira!")});
    EXPECT_FALSE(s.estorno().okHabilitado);

    operador.mensagens.clear();
    // The hanger label is accepted: quantity 0003 and net 175.870 cover all three boxes of the
    // hanger.
    s.LocalizaEtiquetaEstorno(QStringLiteral("G1"));
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_TRUE(s.estorno().okHabilitado);
    EXPECT_EQ(s.estorno().etiquetaGancheira.toInt(), 1);
    EXPECT_EQ(s.estorno().quantidade, QStringLiteral("0003"));
    EXPECT_EQ(s.estorno().pesoLiquido, QStringLiteral("175.870"));

    // Box 10 joins the hanger after the lookup, so ConfirmaEstorno checks the hanger again when it
    // is called, refuses it and keeps the dialog open.
    db().exec("UPDATE talvo_pcp.lote_entrada SET id_gancheira = 1 WHERE id_lote_entrada = 10");
    EXPECT_FALSE(s.ConfirmaEstorno()) << "the dialog stays open";
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta de Gancheira não encontrada nessa Pesagem !")});
    EXPECT_EQ(estoque(), pesado);

    // With box 10 out of the hanger again, confirming succeeds, and closing the dialog restores
    // the stock from before the hanger was read.
    db().exec("UPDATE talvo_pcp.lote_entrada SET id_gancheira = NULL WHERE id_lote_entrada = 10");
    EXPECT_TRUE(s.ConfirmaEstorno());
    s.FechaEstorno();
    EXPECT_EQ(estoque(), antes_);
}

} // namespace
} // namespace talvo::test
