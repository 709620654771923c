// Slaughter traceability labels read on the session itself, no screen: a
// piece read in "Leitor e Balança" and weighed on the scale, the refusals of
// a label and what they leave, the labels of a hook's pieces collected in
// the summary and recorded one row each, and the piece flags of the
// slaughter record set by a weighing and cleared when it is removed.
//
// The demo's EU order 10021 weighs hindquarters (product 1001) of slaughter
// lot 1; the hindquarters of records ...0007 and ...0008 are in stock, each
// box numbered by its label ("R" + record + side + piece).

#include "SessaoPesagemTeste.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

constexpr qint64 Ordem = 10021;

class SessaoRastreabilidadeTest : public SessaoPesagemTest {
protected:
    TSessaoPesagem& abreOrdem(int forma = feLeitorBalanca, qint64 ordem = Ordem)
    {
        TSessaoPesagem& s = abreNaForma(ordem, 1, forma);
        s.MarcaAutomatica(false);
        return s;
    }
    int pesagens() const { return PesagensDaOrdem(db(), Ordem); }
    // The flags of a slaughter record, A1..B3.
    std::string flags(qint64 registro) const
    {
        return valor("SELECT concat(a1, a2, a3, b1, b2, b3) FROM talvo_pec.registro_abate WHERE id_registro_abate = " +
                     std::to_string(registro));
    }
    std::string estoque() const
    {
        return valor("SELECT (SELECT count(*) FROM talvo_ven.conta_corrente_produto) || '/' ||"
                     " (SELECT count(*) FROM talvo_pcp.lote_entrada WHERE cancelado = 1) || '/' ||"
                     " (SELECT count(*) FROM talvo_pec.pesagem_desossa)");
    }
    static constexpr const char* UltimasPesagens =
        "SELECT string_agg(id_registro_abate || ':' || banda || ':' || id_lote_entrada || ':' || etiqueta_rastreabilidade"
        " || ':' || to_char(peso, 'FM990.000') || ':' || to_char(tara_gancheira, 'FM990.000'), ' ' ORDER BY numero)"
        " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10021 AND numero > 2";
};

// One hindquarter: the label opens the weighing, the scale's weight records
// one row of its record and side, its box leaves the stock and the record
// marks the piece read; the label cannot be weighed twice.
class SessaoPecaRastreada : public SessaoRastreabilidadeTest {};
TEST_F(SessaoPecaRastreada, ALabelOpensTheWeighingAndTheScaleRecordsThePiece)
{
    TSessaoPesagem& s = abreOrdem();
    ASSERT_EQ(flags(1000000000007), "000000");
    le("R1000000000007A1");
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(s.tela().etiqueta, QStringLiteral("R100000000000711")) << "the side as a digit";
    EXPECT_TRUE(s.leitura().LeuEtiquetaRastreabilidade);
    EXPECT_EQ(s.leitura().id_registro_abate, 1000000000007.0);
    EXPECT_EQ(s.leitura().banda, QStringLiteral("1"));
    EXPECT_EQ(s.leitura().tipo_peca, 1);
    EXPECT_EQ(s.tela().especie.toInt(), 1) << "the record's species";
    EXPECT_EQ(s.tela().tipificacao.toInt(), 1);
    EXPECT_TRUE(s.aquisicao().Pesando()) << "the weighing is open for the scale";
    EXPECT_EQ(s.resumo(), nullptr) << "a single piece needs no summary";

    const int antes = pesagens();
    pesaLiquido(79.5);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(pesagens(), antes + 1);
    EXPECT_EQ(valor(UltimasPesagens), "1000000000007:1:36:R100000000000711:79.500:0.000");
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 36"), "1");
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto c JOIN talvo_pec.pesagem_desossa p"
                    " ON c.sequencial_conta_corrente = p.sq_conta_corrente_saida WHERE p.id_lote_entrada = 36"),
              "1")
        << "the box leaves the stock";
    EXPECT_EQ(flags(1000000000007), "100000");
    EXPECT_FALSE(s.leitura().LeuEtiquetaRastreabilidade);

    // Its box is gone: the label finds nothing to weigh.
    operador.esquece();
    const std::string depois = estoque();
    le("R100000000000711");
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta não localizada no estoque!")});
    pesaLiquido(79.5);
    s.Confirma();
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_EQ(estoque(), depois);
}

// The piece flags follow the weighings: a weighing that records the piece
// (here another order's, whose box stayed in stock) refuses the label; once
// that weighing is removed the label is read again.
class SessaoPecaLida : public SessaoRastreabilidadeTest {};
TEST_F(SessaoPecaLida, APieceWeighedElsewhereIsRefusedUntilThatWeighingIsRemoved)
{
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
              " data_movimento, forma_entrada, usuario, nome_terminal, etiqueta_rastreabilidade, id_registro_abate, banda)"
              " VALUES (9001, 10011, 90, 79.1, 101, localtimestamp(0), 'A', 'OPERADOR', 'OUTRO', 'R1000000000008B1',"
              " 1000000000008, 2)");
    EXPECT_EQ(flags(1000000000008), "000100") << "recorded with the side as a letter, the piece is B1";
    TSessaoPesagem& s = abreOrdem();
    const std::string antes = estoque();
    le("R100000000000821");
    EXPECT_EQ(operador.grandes, QStringList{QStringLiteral("A Etiqueta já foi lida!")});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{23});
    EXPECT_EQ(operador.sonsErro, 1);
    EXPECT_TRUE(s.marcas().v_erro);
    EXPECT_FALSE(s.leitura().LeuEtiquetaRastreabilidade);
    EXPECT_FALSE(s.aquisicao().Pesando()) << "no weight is taken for a refused label";
    EXPECT_EQ(estoque(), antes);

    db().exec("DELETE FROM talvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 9001");
    EXPECT_EQ(flags(1000000000008), "000000");
    operador.esquece();
    le("R100000000000821");
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_TRUE(s.aquisicao().Pesando());

    // Two weighings of one piece: the flag stays until the last one goes.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
              " data_movimento, forma_entrada, usuario, nome_terminal, etiqueta_rastreabilidade, id_registro_abate, banda)"
              " VALUES (9002, 10011, 91, 40, 101, localtimestamp(0), 'A', 'OPERADOR', 'OUTRO', 'R100000000000813',"
              " 1000000000008, 1), (9003, 10011, 92, 39, 101, localtimestamp(0), 'A', 'OPERADOR', 'OUTRO',"
              " 'R1000000000008A3', 1000000000008, 1)");
    EXPECT_EQ(flags(1000000000008), "001000");
    db().exec("DELETE FROM talvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 9002");
    EXPECT_EQ(flags(1000000000008), "001000");
    db().exec("DELETE FROM talvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 9003");
    EXPECT_EQ(flags(1000000000008), "000000");
}

// The label already weighed in this order, written either way, is refused.
class SessaoPecaPesadaNaOrdem : public SessaoRastreabilidadeTest {};
TEST_F(SessaoPecaPesadaNaOrdem, ALabelWeighedInThisOrderIsRefusedWhicheverWayItsSideIsWritten)
{
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
              " data_movimento, forma_entrada, usuario, nome_terminal, etiqueta_rastreabilidade)"
              " VALUES (9004, 10021, 90, 79.1, 101, localtimestamp(0), 'A', 'OPERADOR', 'OUTRO', 'R1000000000007B1')");
    // The record's own flag does not tell (another system cleared it): the order's weighings do.
    db().exec("UPDATE talvo_pec.registro_abate SET b1 = 0 WHERE id_registro_abate = 1000000000007");
    abreOrdem();
    for (const char* codigo : {"R100000000000721", "R1000000000007B1"}) {
        SCOPED_TRACE(codigo);
        operador.esquece();
        le(codigo);
        EXPECT_EQ(operador.grandes, QStringList{QStringLiteral("Etiqueta já Lida!")});
        EXPECT_EQ(operador.tamanhos, std::vector<int>{30});
    }
}

// Each refusal of a piece's label: its message, where it shows, its sound,
// and nothing written. The domestic order 10011 takes hindquarters of any
// slaughter lot; boxes numbered by the odd codes are put in stock so that
// the codes get past the entry's look-up.
class SessaoRecusasPeca : public SessaoRastreabilidadeTest {};
TEST_F(SessaoRecusasPeca, EachRefusalOfAPieceLabel)
{
    // Codes of 15 characters carry their whole box number too.
    db().exec("INSERT INTO talvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)"
              " VALUES (9, 15, 'Meia carcaça')");
    db().exec("INSERT INTO talvo_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras,"
              " id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos) VALUES (9, 9, 'NUMERO_CAIXA', 1, 15)");
    struct Caso {
        const char* codigo;
        QString mensagem;
        int tamanho;
        bool grande;  // the large form with its caption panel
        bool som;
        std::string preparo = {};
    };
    const std::vector<Caso> casos = {
        {"R10000000000071", QStringLiteral("Etiqueta inválida!"), 27, false, true},
        {"R100000000000714", QStringLiteral("Código de Barras com Origem (4) Inválida!"), 23, true, true},
        {"R10000000000X711", QStringLiteral("Registro Abate(10000000000X7) Inválido!"), 20, true, true},
        {"R100000000009911", QStringLiteral("Registro Abate (1000000000099) não encontrado!"), 20, true, true},
        {"R100000000000711", QStringLiteral("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 20, false,
         true, "UPDATE talvo_pec.registro_abate SET id_carcaca_pesagem = 0 WHERE id_registro_abate = 1000000000007"},
        {"R100000000000711",
         QStringLiteral("Operação não permitida!\rEsta etiqueta pertence ao abate de \"%1\", diferente da data de abate "
                        "informada no lote \"%2\"!")
             .arg(QDate::currentDate().addDays(-3).toString(QStringLiteral("dd/MM/yyyy")),
                  QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"))),
         20, false, true,
         "UPDATE talvo_pec.registro_abate SET data_abate = current_date - 3 WHERE id_registro_abate = 1000000000007;"
         " UPDATE talvo_pcp.ordem_producao SET data_abate = current_date - 2 WHERE id_ordem_producao = 10011"},
    };
    int caixa = 950;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (!c.preparo.empty())
            db().exec(c.preparo);
        if (valor(std::string("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE numero_caixa = '") + c.codigo + "'") == "0")
            poeCaixa(caixa++, c.codigo, 101, 80.2);
        TSessaoPesagem& s = abreOrdem(feLeitorBalanca, 10011);
        s.DigitaProduto(QStringLiteral("1001"));
        s.SaiProduto();
        operador.esquece();
        const std::string antes = estoque();
        le(c.codigo);
        EXPECT_EQ(operador.mensagens, QStringList{c.mensagem});
        EXPECT_EQ(operador.tamanhos, std::vector<int>{c.tamanho});
        EXPECT_EQ(operador.grandes.size(), c.grande ? 1 : 0);
        EXPECT_EQ(operador.sonsErro, c.som ? 1 : 0);
        EXPECT_TRUE(s.marcas().v_erro);
        EXPECT_FALSE(s.leitura().LeuEtiquetaRastreabilidade) << "a refused label is no label for the confirmation";
        EXPECT_FALSE(s.aquisicao().Pesando()) << "the weighing does not open";
        EXPECT_EQ(estoque(), antes);
        if (!c.preparo.empty())
            db().exec("UPDATE talvo_pec.registro_abate SET id_carcaca_pesagem = 70007, data_abate = current_date - 2"
                      " WHERE id_registro_abate = 1000000000007");
    }
}

// Where a label goes by the entry form and whether quarter labels are printed.
class SessaoCaminhoRastreabilidade : public SessaoRastreabilidadeTest {};
TEST_F(SessaoCaminhoRastreabilidade, TheEntryFormAndTheQuarterLabelsChooseThePath)
{
    const QString leitorBalanca = QStringLiteral("Operação não permitida!\rPara ler etiqueta da Rastreabilidade é "
                                                 "necessário informar a forma entrada \"Leitor e Balança\"!");
    TSessaoPesagem& s = abreOrdem(feLeitor);
    ASSERT_TRUE(s.parametros().ProcessoEtiqueta);
    le("R100000000000711");
    EXPECT_EQ(operador.mensagens, QStringList{leitorBalanca});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{20});
    EXPECT_EQ(pesagens(), 2);

    // Without quarter labels the label names its quartering's box, read as a
    // box label (on a plant that reads quartered boxes in "Leitor").
    db().exec("UPDATE talvo.config_talvo SET imprimir_etq_quarteio = 0");
    db().exec("UPDATE talvo_pcp.parametros SET utiliza_quebra_frio_desossa = 0");
    TSessaoPesagem& semEtiquetas = abreOrdem(feLeitor);
    ASSERT_FALSE(semEtiquetas.parametros().ProcessoEtiqueta);
    le("R100000000000711");
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(pesagens(), 3) << "in \"Leitor\" the box is recorded with its label's weight";
    EXPECT_EQ(valor("SELECT id_lote_entrada || ':' || to_char(peso, 'FM990.000') FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 10021 AND numero = 3"),
              "36:79.860");
    le("R100000000000911");
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta não localizada no estoque!")});
}

// A piece the destination refuses (on a plant enabled for the EU, record
// ...0002's pH of 6.12 is above the 6.0 the EU takes for a matured carcass)
// adds no label to the hook's summary and records nothing.
class SessaoPecaDestino : public SessaoRastreabilidadeTest {};
TEST_F(SessaoPecaDestino, APieceTheDestinationRefusesJoinsNoHook)
{
    poeCaixa(960, "R100000000000213", 101, 58.2);
    db().exec("UPDATE talvo_pec.parametros SET habilitado_ue = 1");
    TSessaoPesagem& s = abreOrdem();
    s.MarcaGancheira(true);
    s.DefinePecasGancheira(3);
    le("R100000000000711");
    ASSERT_NE(s.resumo(), nullptr) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
    operador.esquece();
    const std::string antes = estoque();
    le("R100000000000213");
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens.front().startsWith(QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = 6.12")))
        << operador.mensagens.front().toStdString();
    EXPECT_EQ(s.resumo()->lidas(), 1);
    EXPECT_TRUE(s.leitura().LeuEtiquetaRastreabilidade) << "the hook's first label still stands";
    EXPECT_EQ(estoque(), antes);
}

// A hook of three hindquarters: every label joins the summary once, the
// hook's count cannot go below the labels read, the third label opens the
// weighing and the scale's weight records one row per label.
class SessaoGancheiraRastreadaTest : public SessaoRastreabilidadeTest {
protected:
    TSessaoPesagem& leDuas()
    {
        TSessaoPesagem& s = abreOrdem();
        s.MarcaGancheira(true);
        s.DefinePecasGancheira(3);
        s.DigitaTaraGancheira(3.3);
        s.SaiTaraGancheira();
        le("R100000000000711");
        le("R1000000000007B1");
        return s;
    }
    static std::string contadores(const TResumoEtiquetas& r)
    {
        return (TResumoEtiquetas::contador(r.qtd_registros) + QLatin1Char('/') + TResumoEtiquetas::contador(r.lidas()) +
                QLatin1Char('/') + TResumoEtiquetas::contador(r.restantes()))
            .toStdString();
    }
};

class SessaoGancheiraRastreada : public SessaoGancheiraRastreadaTest {};
TEST_F(SessaoGancheiraRastreada, ThreeLabelsRecordThreeRowsEachWithItsOwnPiece)
{
    TSessaoPesagem& s = leDuas();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_NE(s.resumo(), nullptr);
    EXPECT_TRUE(s.resumo()->visivel());
    EXPECT_EQ(contadores(*s.resumo()), "003/002/001");
    EXPECT_EQ(s.resumo()->etiqueta(2)->CODBAR_ETIQUETA, QStringLiteral("R100000000000721"));

    // The same label twice.
    le("R100000000000721");
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta já Lida!")});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{30});
    EXPECT_EQ(operador.sonsErro, 0);
    EXPECT_EQ(s.resumo()->lidas(), 2);

    // OK and the frame refuse an incomplete reading; the window stays.
    operador.esquece();
    EXPECT_FALSE(s.OkResumo());
    EXPECT_FALSE(s.FechaResumo());
    EXPECT_EQ(operador.mensagens,
              (QStringList{QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\r"
                                          "Cancele a operação ou complete a leitura!"),
                           QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão "
                                          "\"Cancela\" para sair desse tela!")}));
    EXPECT_TRUE(s.resumo()->visivel());

    // The hook's count: never below the labels read; raised at once.
    operador.esquece();
    s.DefinePecasGancheira(1);
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Existem 2 Etiquetas da Rastreabilidade lidas!\n"
                                                             "A quantidade mínima deve ser 2!")});
    EXPECT_EQ(s.tela().pecasGancheira, 3);
    s.DefinePecasGancheira(4);
    EXPECT_EQ(contadores(*s.resumo()), "004/002/002");
    s.DefinePecasGancheira(3);
    // Nor can the hook be switched off.
    operador.esquece();
    s.MarcaGancheira(false);
    EXPECT_TRUE(s.tela().gancheira);
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Está iniciado a leitura de Etiquetas da Rastreabilidade!\n"
                                                             "Termine esse processo para poder alterar a gancheira!")});

    operador.esquece();
    le("R100000000000811");
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(contadores(*s.resumo()), "003/003/000");
    EXPECT_FALSE(s.resumo()->visivel()) << "complete: the window goes";
    EXPECT_TRUE(s.aquisicao().Pesando()) << "and the weighing opens";

    const double taraGancheira = s.taras().gancheira;
    ASSERT_GT(taraGancheira, 0);
    const int antes = pesagens();
    pesaLiquido(240);
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(pesagens(), antes + 3);
    const std::string tara = QString::number(taraGancheira / 3, 'f', 3).toStdString();
    EXPECT_EQ(valor(UltimasPesagens),
              "1000000000007:1:36:R100000000000711:80.000:" + tara + " 1000000000007:2:37:R100000000000721:80.000:" + tara +
                  " 1000000000008:1:38:R100000000000811:80.000:" + tara);
    EXPECT_EQ(valor("SELECT string_agg(cancelado || ':' || to_char(tara_total, 'FM990.000'), ' ' ORDER BY id_lote_entrada)"
                    " FROM talvo_pcp.lote_entrada WHERE id_lote_entrada BETWEEN 36 AND 39"),
              "1:" + tara + " 1:" + tara + " 1:" + tara + " 0:0.000");
    EXPECT_EQ(flags(1000000000007), "100100");
    EXPECT_EQ(flags(1000000000008), "100000");
    EXPECT_EQ(s.resumo(), nullptr) << "the labels are used up with the hook";
}

// Once every piece has its label, a further label is refused and the reading stands.
class SessaoGancheiraCompleta : public SessaoGancheiraRastreadaTest {};
TEST_F(SessaoGancheiraCompleta, AFourthLabelIsRefused)
{
    TSessaoPesagem& s = leDuas();
    le("R100000000000811");
    operador.esquece();
    le("R100000000000821");
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Já foram lidas todas as 3 etiquetas informadas na Gancheira!\n"
                                                             "Pese o Produto ou aumente a quantidade de Peças da Gancheira.")});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{20});
    EXPECT_TRUE(s.marcas().v_erro);
    ASSERT_NE(s.resumo(), nullptr);
    EXPECT_EQ(s.resumo()->lidas(), 3);
    EXPECT_TRUE(s.leitura().LeuEtiquetaRastreabilidade) << "the hook's labels still stand";
}

// A reading given up leaves nothing a later weighing could record.
class SessaoGancheiraCancelada : public SessaoGancheiraRastreadaTest {};
TEST_F(SessaoGancheiraCancelada, CancelDropsTheLabelsAndAConfirmationRecordsNone)
{
    TSessaoPesagem& s = leDuas();
    s.CancelaResumo();
    EXPECT_EQ(s.resumo(), nullptr);
    EXPECT_FALSE(s.leitura().LeuEtiquetaRastreabilidade);
    EXPECT_EQ(s.leitura().id_registro_abate, 0);
    const std::string antes = estoque();
    if (!s.tela().f1Encerra)
        s.F1();
    pesaLiquido(240);
    operador.esquece();
    s.Confirma();
    // The EU order demands the carcass's data, which a given-up reading no longer has.
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_TRUE(operador.mensagens.front().startsWith(QStringLiteral("A etiqueta lida não foi gerada pela pesagem de Quarteio!")))
        << operador.mensagens.front().toStdString();
    EXPECT_EQ(estoque(), antes);

    // A new hook starts from its first label.
    le("R100000000000811");
    ASSERT_NE(s.resumo(), nullptr);
    EXPECT_EQ(s.resumo()->etiqueta(1)->CODBAR_ETIQUETA, QStringLiteral("R100000000000811"));
}

// A hook confirmed by hand before its labels are all read records nothing.
class SessaoGancheiraIncompleta : public SessaoGancheiraRastreadaTest {};
TEST_F(SessaoGancheiraIncompleta, AConfirmationWithLabelsMissingIsRefused)
{
    TSessaoPesagem& s = leDuas();
    const std::string antes = estoque();
    if (!s.tela().f1Encerra)
        s.F1();
    pesaLiquido(240);
    operador.esquece();
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na "
                                                             "gancheira!\rCancele a operação ou complete a leitura!")});
    EXPECT_EQ(estoque(), antes);
    ASSERT_NE(s.resumo(), nullptr);
    EXPECT_EQ(s.resumo()->lidas(), 2) << "the labels wait for the third";
}

} // namespace
} // namespace talvo::test
