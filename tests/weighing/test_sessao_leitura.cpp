// Codes read on the session itself, no screen: a box label recorded once in
// "Leitor", each kind of code in each entry form, the checks that refuse a
// box before anything is written, a hanger walked whole or not at all, two
// terminals on one box, and the serial reader on a pseudo-terminal.

#include "SessaoPesagemTeste.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>


namespace talvo::test {
namespace {

// Line 2 weighs trimmings boxes (product 4001, moved by its labels) into
// order 20011 with the keyboard reader; boxes 11 to 19 are 4001 in stock.
constexpr qint64 Ordem = 20011;
constexpr qint64 Linha = 2;

class SessaoLeituraTest : public SessaoPesagemTest {
protected:
    TSessaoPesagem& abreLinha2(int forma = feLeitor) { return abreNaForma(Ordem, Linha, forma); }
    // Counts the weighings of one order; the tests compare the count before and after a read
    // rather than an absolute number, so weighings already in the demo data never matter.
    int pesagens(qint64 ordem = Ordem) const { return PesagensDaOrdem(db(), ordem); }
    // Converts the code from Latin-1 and asks the session for its box number; a code the session
    // rejects yields an empty optional, mapped to "<invalid>" so every outcome compares as a plain
    // string.
    static std::string NumeroCaixaDoCodigoDe(TSessaoPesagem& s, const char* codigo)
    {
        return s.NumeroCaixaDoCodigo(QString::fromLatin1(codigo)).value_or(QStringLiteral("<invalid>")).toStdString();
    }
    // Rows of the stock account and the boxes cancelled: what a refusal must leave as it was.
    std::string estoque() const
    {
        // Joins three counts with '/', for example "120/5/40": rows of the stock account,
        // cancelled boxes and weighings. Any account entry, cancellation or new weighing changes
        // one of the numbers, so one string comparison catches a write to any of the three tables.
        return valor("SELECT (SELECT count(*) FROM talvo_ven.conta_corrente_produto) || '/' ||"
                     " (SELECT count(*) FROM talvo_pcp.lote_entrada WHERE cancelado = 1) || '/' ||"
                     " (SELECT count(*) FROM talvo_pec.pesagem_desossa)");
    }
};

// Each empty subclass only gives its tests their own suite name; all helpers come from
// SessaoLeituraTest.
class SessaoLeituraCaixa : public SessaoLeituraTest {};
// Reads box 19 once and then again: the first read records it and consumes it, and the second
// finds nothing left in stock.
TEST_F(SessaoLeituraCaixa, ABoxReadInLeitorIsRecordedOnceWithTheLabelsWeight)
{
    TSessaoPesagem& s = abreLinha2();
    ASSERT_EQ(s.forma(), feLeitor);
    ASSERT_TRUE(s.tela().leituraManual) << "a keyboard reader types into the label entry";
    // The spy keeps every foco emission, so after the read the test can check which field got the
    // focus last.
    QSignalSpy focos(&s, &TSessaoPesagem::foco);
    const int antes = pesagens();

    digita(QStringLiteral("00012019"));
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(pesagens(), antes + 1);
    // The newest weighing of order 20011 by numero must be form 'L', the label's 24.900, box 19,
    // and the traceability label equal to the code that was read.
    EXPECT_EQ(valor("SELECT forma_entrada || ':' || to_char(peso, 'FM990.000') || ':' || id_lote_entrada || ':' ||"
                    " etiqueta_rastreabilidade FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011"
                    " ORDER BY numero DESC LIMIT 1"),
              "L:24.900:19:00012019");
    // cancelado = 1 is what takes box 19 out of stock; the second read below depends on it.
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 19"), "1");
    // Matches account rows to the weighing through its entry and exit sequentials; sorted, the two
    // operations must be exactly "E,S".
    EXPECT_EQ(valor("SELECT string_agg(c.operacao, ',' ORDER BY c.operacao) FROM talvo_ven.conta_corrente_produto c"
                    " JOIN talvo_pec.pesagem_desossa p ON c.sequencial_conta_corrente IN (p.sq_conta_corrente_entrada,"
                    " p.sq_conta_corrente_saida) WHERE p.id_lote_entrada = 19"),
              "E,S")
        << "the weighing enters the product and takes the box out of stock";
    // After a recorded read the label entry is cleared and stays enabled, ready for the next box.
    EXPECT_TRUE(s.tela().etiqueta.isEmpty());
    EXPECT_TRUE(s.tela().etiquetaHabilitada);
    ASSERT_FALSE(focos.isEmpty());
    EXPECT_EQ(focos.last().at(0).value<TCampo>(), TCampo::Etiqueta) << "the entry waits for the next code";

    // The same code again: box 19 is now cancelled, so the lookup fails, the operator gets the
    // out-of-stock message and the weighing count stays at antes + 1.
    digita(QStringLiteral("00012019"));
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta não localizada no estoque!")});
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_TRUE(s.tela().etiqueta.isEmpty());
    EXPECT_TRUE(s.tela().etiquetaHabilitada);
}

// Every kind of code in every entry form: where it goes and what the
// operator is told.
class SessaoLeituraTabela : public SessaoLeituraTest {};
// Every case opens its own session and feeds one code. Each case checks the one message, or none,
// the count of new weighings, and, when nothing is recorded, that stock is untouched.
TEST_F(SessaoLeituraTabela, EachKindOfCodeInEachEntryForm)
{
    const QString gancheira = QStringLiteral("É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! ");
    const QString agrupado = QStringLiteral("É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de "
                                            "Produtos Agrupados por Lote! ");
    // Pallets of boxes are walked in "Leitor"; "P" alone names no pallet.
    const QString pallet = QStringLiteral("É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! ");
    const QString semPallet = QStringLiteral("Não foi encontrado o Pallet , verifique se o mesmo foi desmontado!");
    // Read in "Leitor e Balança", the lot-grouped label sets its product, which order 20011 does not take.
    const QString agrupadoLido = QStringLiteral("O Produto 4002 não está cadastrado como Matéria-Prima na OP 2001! Verifique!");
    const QString foraDoEstoque = QStringLiteral("Etiqueta não localizada no estoque!");
    const QString inexistente = QStringLiteral("Etiqueta Inexistente!");
    const QString desmontada = QStringLiteral("Etiqueta da Gancheira já foi desmontada em ") +
                               QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral(" pelo usuário OPERADOR! ");
    const QString naoEncontrada = QStringLiteral("A Etiqueta de Gancheira não Encontrada no Sistema! ");
    // The scale form records only what the scale weighs: a box's own weight is no scale weight.
    const QString pesoInvalido = QStringLiteral("Peso Inválido !!! 0.00 abaixo do peso mínimo 12.50");
    // Nada writes nothing; Grava writes exactly one weighing in the case's form; Espera writes
    // nothing yet but leaves the box loaded and the scale acquisition running.
    enum Resultado { Nada, Grava, Espera };
    struct Caso {
        int forma;
        const char* codigo;
        QString mensagem;  // empty: none
        // The value expected in operador.tamanhos for the message; it is only compared when the
        // case expects a message.
        int tamanho;
        Resultado resultado;
    };
    // The same code can end differently in each form. "0001201" is "Etiqueta Inexistente!" at 24
    // on the scale form, but out of stock at 27 in both reader forms. A leading STX with a
    // trailing CR LF, or a tab with a trailing space, still reaches box 19 or box 14 like the bare
    // code. Blank or empty input gives no message and writes nothing.
    const std::vector<Caso> casos = {
        {feBalanca, "00012011", pesoInvalido, 16, Nada},
        {feBalanca, "\x02" "00012011\r\n", pesoInvalido, 16, Nada},
        {feBalanca, "G1", gancheira, 20, Nada},
        {feBalanca, "P1", pallet, 20, Nada},
        {feBalanca, "OP00000100000004002", agrupado, 20, Nada},
        {feBalanca, "R100000000000111", foraDoEstoque, 20, Nada},
        {feBalanca, "0001201", inexistente, 24, Nada},
        {feBalanca, "   ", QString(), 0, Nada},
        {feManual, "00012012", QString(), 0, Grava},
        {feManual, "G1", gancheira, 20, Nada},
        {feManual, "RP00000000100000301", agrupado, 20, Nada},
        {feManual, "123456789", inexistente, 24, Nada},
        {feLeitor, "00012013", QString(), 0, Grava},
        {feLeitor, "\x02" "00012019\r\n", QString(), 0, Grava},
        {feLeitor, "G2", desmontada, 18, Nada},
        {feLeitor, "G99", naoEncontrada, 20, Nada},
        {feLeitor, "GABC", naoEncontrada, 20, Nada},
        {feLeitor, "P", semPallet, 16, Nada},
        {feLeitor, "OP00000100000004002", agrupado, 20, Nada},
        {feLeitor, "R100000000000111", foraDoEstoque, 20, Nada},
        {feLeitor, "0001201", foraDoEstoque, 27, Nada},
        {feLeitor, "123456789", foraDoEstoque, 27, Nada},
        {feLeitor, "", QString(), 0, Nada},
        {feLeitorBalanca, "00012014", QString(), 0, Espera},
        {feLeitorBalanca, "\t00012014 ", QString(), 0, Espera},
        {feLeitorBalanca, "G1", gancheira, 20, Nada},
        {feLeitorBalanca, "P1", pallet, 20, Nada},
        {feLeitorBalanca, "OP00000100000004002", agrupadoLido, 20, Nada},
        {feLeitorBalanca, "R100000000000111", foraDoEstoque, 20, Nada},
        {feLeitorBalanca, "0001201", foraDoEstoque, 27, Nada},
    };
    // abreLinha2 is called for every case, so a box consumed by an earlier Grava case cannot block
    // a later case that reads a different box.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "form " << c.forma << " code [" << c.codigo << "]");
        TSessaoPesagem& s = abreLinha2(c.forma);
        const int antes = pesagens();
        const std::string estoqueAntes = estoque();
        // The raw code goes straight to DataPacketLeitorPacket, so its control characters and
        // spaces reach the session exactly as written in the table.
        s.DataPacketLeitorPacket(QString::fromLatin1(c.codigo));
        // At most one message per code: a refusal that also showed a second message would fail
        // this comparison.
        EXPECT_EQ(operador.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(operador.tamanhos, std::vector<int>{c.tamanho});
        }
        // Only Grava may add a weighing; Espera must not add one, because the box has not been
        // weighed yet.
        EXPECT_EQ(pesagens() - antes, c.resultado == Grava ? 1 : 0);
        if (c.resultado == Grava) {
            // CodigoFormaEntrada gives the stored code of the case's form, so a read in feManual
            // cannot pass by being stored as 'L'.
            EXPECT_EQ(valor("SELECT forma_entrada FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 20011"
                            " ORDER BY numero DESC LIMIT 1"),
                      CodigoFormaEntrada(c.forma).toStdString());
        } else {
            // Espera falls here too, so a box waiting for the scale must not yet be cancelled or
            // entered in the account.
            EXPECT_EQ(estoque(), estoqueAntes) << "nothing written";
        }
        if (c.resultado == Espera) {
            EXPECT_TRUE(s.tela().mensagemVisivel) << "the operator now puts the box on the scale";
            EXPECT_TRUE(s.aquisicao().Pesando());
            // Both Espera cases must load box 14, which shows the tab and trailing space around
            // "00012014" are dropped before the lookup.
            EXPECT_EQ(s.leitura().id_lote_entrada, 14);
        }
    }
}


// The checks that refuse a box before anything is written: each leaves the
// weighings, the stock account and the boxes as they were.
class SessaoLeituraRecusas : public SessaoLeituraTest {};
// Each case bends one fact of the demo data, opens a session, reads one box and expects exactly
// one refusal. The refusal must set v_erro and leave weighings, account and boxes as they were;
// the data is then put back for the next case.
TEST_F(SessaoLeituraRecusas, EachCheckRefusesTheBoxAndWritesNothing)
{
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        const char* nome;
        std::vector<const char*> prepara;  // statements run before the session opens
        int forma;
        const char* codigo;
        QString mensagem;
        int tamanho;
        bool grande;  // the caption panel's form
    };
    // Most cases read box 13, which the cleanup below restores. Others read boxes whose own data
    // refuses them: box 18 has expired, 17 has a quality block, and 32 and 31 are in the returns
    // warehouse or come from an open return. In the "without validity" case the date in the
    // message is empty, so the parentheses stay empty.
    const std::vector<Caso> casos = {
        {"expired", {}, feLeitor, "00012018",
         QStringLiteral("Operação não permitida! Produto com data validade vencida (") + ontem + QStringLiteral(")! Verifique!"), 20,
         false},
        {"without validity, on a line that blocks expired boxes",
         {"UPDATE talvo_pcp.lote_entrada SET data_validade = NULL WHERE id_lote_entrada = 13"}, feLeitor, "00012013",
         QStringLiteral("Operação não permitida! Produto com data validade vencida ()! Verifique!"), 20, false},
        {"blocked by quality", {}, feLeitor, "00012017",
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-Garantia da Qualidade! Pelo "
                        "motivo: 2-Temperatura acima do limite! Verifique!"),
         20, false},
        {"blocked with no open block",
         {"UPDATE talvo_pcp.lote_entrada SET bloqueado = 1 WHERE id_lote_entrada = 13"}, feLeitor, "00012013",
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro "
                        "deste Pallet! Verifique!"),
         20, false},
        {"in the returns warehouse", {}, feLeitor, "00012032",
         QStringLiteral("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"Devolução / Controle de "
                        "Qualidade\".\n É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para "
                        "o Almoxarifado de Produção!"),
         18, false},
        {"an open return", {}, feLeitor, "00012031",
         QStringLiteral("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto! "
                        "É necessário concluir a Devolução para efetuar a saida desta etiqueta!"),
         20, false},
        {"another inspection number", {"UPDATE talvo_pcp.ordem_producao SET sif = '9999' WHERE id_ordem_producao = 20011"},
         feLeitor, "00012013",
         QStringLiteral("Não é permitido gravar o SIF 2154!\nO lote de Matéria-Prima 20011, da Ordem de Produção 2001 "
                        "pertence ao SIF 9999!"),
         25, false},
        {"already weighed, never consumed",
         {"INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
          " data_movimento, forma_entrada, usuario, nome_terminal, id_lote_entrada) VALUES"
          " (nextval('talvo_pec.sq_pesagem_desossa'), 20031, 99, 25.34, 301, localtimestamp(0), 'L', 'OPERADOR', 'OUTRO', 13)"},
         feLeitor, "00012013", QStringLiteral("Etiqueta já lida na Desossa!"), 24, true},
        {"the order demands a traced box",
         {"UPDATE talvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 5 WHERE id_ordem_producao = 20011"}, feLeitor,
         "00012013", QStringLiteral("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"), 20, false},
        {"another trace",
         {"UPDATE talvo_pcp.ordem_producao SET id_recepcao_item_rastreado = 5 WHERE id_ordem_producao = 20011",
          "UPDATE talvo_pcp.lote_entrada SET id_rastreio_origem = 7 WHERE id_lote_entrada = 13"},
         feLeitor, "00012013",
         QStringLiteral("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta "
                        "Lida ( 7 ) !"),
         20, false},
        {"a box without the order's reception",
         {"UPDATE talvo_pcp.ordem_producao SET id_recepcao_produto = 1 WHERE id_ordem_producao = 20011"}, feLeitor,
         "00012013",
         QStringLiteral("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( 1) "), 12,
         true},
        {"a box of another reception",
         {"UPDATE talvo_pcp.ordem_producao SET id_recepcao_produto = 2 WHERE id_ordem_producao = 20011"}, feLeitor,
         "00012024",
         QStringLiteral("Esta etiqueta possui entrada de Recepção Física (1) e a matéria-prima Informada está com à ( 2) "), 12,
         true},
        {"label reading switched off on the order",
         {"UPDATE talvo_pcp.ordem_producao SET ignora_leitura_etiqueta = 1 WHERE id_ordem_producao = 20011"}, feLeitor,
         "00012013",
         QStringLiteral("Leitura de Etiqueta desativada na Ordem de Produção (2001) para esta Matéria-Prima!"), 14, true},
        {"a product production may not move by label",
         {"UPDATE talvo_ven.produto SET movimentacao_producao = 'M' WHERE sequencial_produto = 301"}, feLeitor, "00012013",
         QStringLiteral("Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!"),
         20, false},
        {"automatic quartering without a tendal order",
         {"UPDATE talvo.config_talvo SET gerar_estoque_abate = 'X'",
          "INSERT INTO talvo_pcp.regra_quarteio_automatico (sequencial_produto) VALUES (301)"},
         feLeitor, "00012013",
         QStringLiteral("Não é possível iniciar/estornar a pesagem! \nNão existe Ordem de Produção Tendal ativa  para a "
                        "empresa 1 !"),
         27, false},
        {"a code too short for its layout, outside the reader forms",
         {"UPDATE talvo_pcp.item_parametro_codigo_barras SET posicao = 4 WHERE id_item_parametro_codigo_barras = 2",
          "UPDATE talvo_pcp.parametro_numero_etiqueta SET imprime_empresa = 1"},
         feManual, "78900012013", QStringLiteral("Código de Barras Inválido!"), 24, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The preparation runs in one committed transaction before the session opens, so the
        // session sees every changed value.
        db().exec("BEGIN");
        for (const char* sql : c.prepara)
            db().exec(sql);
        db().exec("COMMIT");
        TSessaoPesagem& s = abreLinha2(c.forma);
        const int antes = pesagens();
        const std::string estoqueAntes = estoque();
        digita(QString::fromLatin1(c.codigo));
        EXPECT_EQ(operador.mensagens, QStringList{c.mensagem});
        EXPECT_EQ(operador.tamanhos, std::vector<int>{c.tamanho});
        // Only cases flagged grande may put one entry in operador.grandes; the list is cleared at
        // the end of each case, so counts do not carry over.
        EXPECT_EQ(operador.grandes.size(), c.grande ? 1 : 0);
        EXPECT_TRUE(s.marcas().v_erro);
        EXPECT_EQ(pesagens(), antes);
        EXPECT_EQ(estoque(), estoqueAntes);
        // Only forms with a reader are expected to clear and re-enable the entry; the last case,
        // in feManual, skips this check.
        if (FormaComLeitor(c.forma)) {
            EXPECT_TRUE(s.tela().etiqueta.isEmpty() && s.tela().etiquetaHabilitada) << "the entry is ready for the next code";
        }
        operador.grandes.clear();
        // Back to the demo plant for the next case.
        sessao_.reset();
        // The cleanup undoes every statement in the cases' prepara lists. A new case that changes
        // other data must add its undo here, or every later case runs on the changed plant.
        db().exec("UPDATE talvo_pcp.lote_entrada SET data_validade = current_date + 4, bloqueado = 0,"
                  " id_rastreio_origem = NULL WHERE id_lote_entrada = 13");
        // Removes the weighing that the "already weighed" case inserted for box 13 under order
        // 20031.
        db().exec("DELETE FROM talvo_pec.pesagem_desossa WHERE numero = 99 AND id_ordem_producao = 20031");
        db().exec("UPDATE talvo_pcp.ordem_producao SET sif = NULL, id_recepcao_item_rastreado = 0, id_recepcao_produto = NULL,"
                  " ignora_leitura_etiqueta = 0 WHERE id_ordem_producao = 20011");
        db().exec("UPDATE talvo_ven.produto SET movimentacao_producao = NULL WHERE sequencial_produto = 301");
        db().exec("UPDATE talvo.config_talvo SET gerar_estoque_abate = NULL");
        db().exec("DELETE FROM talvo_pcp.regra_quarteio_automatico");
        db().exec("UPDATE talvo_pcp.parametro_numero_etiqueta SET imprime_empresa = 0");
        db().exec("UPDATE talvo_pcp.item_parametro_codigo_barras SET posicao = 1 WHERE id_item_parametro_codigo_barras = 2");
    }
}

// The demo's codes of 11 characters carry the 8-digit number and the 3
// factory digits. A company that prints its factory code on its box numbers
// has all 11 in the number, and every place that looks a box up looks for
// all 11; the demo company's numbers are the 8 digits.
class SessaoLeituraFabrica : public SessaoLeituraTest {};
TEST_F(SessaoLeituraFabrica, AFactoryCodeIsPartOfTheBoxNumberEverywhere)
{
    {
        TSessaoPesagem& s = abreLinha2();
        // Before the company prints its factory code, the 11-character code gives the 8-digit
        // number: the trailing "001" is dropped.
        EXPECT_EQ(NumeroCaixaDoCodigoDe(s, "00012016001"), "00012016");
    }
    // Both updates together: the company prints the factory code, and boxes 13 and 16 get "001"
    // appended, so their stored numbers have the 11 characters of their codes.
    db().exec("UPDATE talvo_pcp.parametro_numero_etiqueta SET imprime_empresa = 1");
    db().exec("UPDATE talvo_pcp.lote_entrada SET numero_caixa = numero_caixa || '001' WHERE id_lote_entrada IN (13, 16)");
    // A new session is opened after the updates; the first one only checked the 8-digit behaviour.
    TSessaoPesagem& s = abreLinha2();
    const int antes = pesagens();
    // Box 13's 11-character code must find the box stored as "00012013001", record it and cancel
    // it.
    digita(QStringLiteral("00012013001"));
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagens(), antes + 1);
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 13"), "1");
    EXPECT_EQ(NumeroCaixaDoCodigoDe(s, "00012016001"), "00012016001");
    // An 8-character code has no factory field to add, so its number stays the 8 digits even with
    // the company printing its code.
    EXPECT_EQ(NumeroCaixaDoCodigoDe(s, "00012016"), "00012016") << "a code of 8 has no factory field";
}

// Hanger 1 holds three forequarters (boxes 7 to 9, product 1002) of order
// 10012 on line 1. Read in "Leitor", each box is recorded with its label's
// weight, all in one transaction.
class SessaoGancheira : public SessaoLeituraTest {
protected:
    // Switches off cold-weighing, opens order 10012 and selects "Leitor". It then clears the
    // messages and sizes left by opening, so assertions see only what the hanger read shows.
    TSessaoPesagem& abreGancheira()
    {
        // Quarters read one by one go through "Leitor e Balança" where the plant weighs them cold;
        // this plant reads its hangers in "Leitor".
        db().exec("UPDATE talvo_pcp.parametros SET utiliza_quebra_frio_desossa = 0");
        TSessaoPesagem& s = abre(10012);
        s.EscolheForma(feLeitor);
        operador.mensagens.clear();
        operador.tamanhos.clear();
        return s;
    }
    // Hanger 1's boxes as id:cancelado in id order; the untouched demo gives "7:0,8:0,9:0".
    std::string caixas() const
    {
        return valor("SELECT string_agg(id_lote_entrada || ':' || cancelado, ',' ORDER BY id_lote_entrada)"
                     " FROM talvo_pcp.lote_entrada WHERE id_gancheira = 1");
    }
    // The print file in the operator's folder; whether it exists tells whether any label has been
    // printed.
    QString etiquetas() const { return operador.pasta.filePath(QStringLiteral("etiquetas.prn")); }
};

TEST_F(SessaoGancheira, EveryBoxOfTheHangerIsRecordedAndItsLabelsPrintAfterTheCommit)
{
    // Only the destination's label, which carries the slaughter lot and day of the quarter read.
    db().exec("UPDATE talvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 0 WHERE id_linha_producao = 1");
    TSessaoPesagem& s = abreGancheira();
    const int antes = pesagens(10012);
    // The labels wait for the walk's end: while it runs nothing reaches the printer.
    bool etiquetaDuranteALeitura = false;
    // aoMostrar runs whenever the operator is shown something; the flag latches true if the label
    // file already exists at any such moment during the walk.
    operador.aoMostrar = [&] { etiquetaDuranteALeitura = etiquetaDuranteALeitura || QFile::exists(etiquetas()); };
    digita(QStringLiteral("G1"));
    EXPECT_EQ(pesagens(10012), antes + 3) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
    // Three weighings in numero order, one per box, each in form 'L' with its own label's weight,
    // for example box 8 at 59.750.
    EXPECT_EQ(valor("SELECT string_agg(forma_entrada || ':' || id_lote_entrada || ':' || etiqueta_rastreabilidade || ':' ||"
                    " to_char(peso, 'FM990.000'), ',' ORDER BY numero) FROM talvo_pec.pesagem_desossa"
                    " WHERE id_ordem_producao = 10012 AND id_lote_entrada IS NOT NULL"),
              "L:7:00012007:58.300,L:8:00012008:59.750,L:9:00012009:57.820");
    EXPECT_EQ(caixas(), "7:1,8:1,9:1");
    EXPECT_FALSE(etiquetaDuranteALeitura);
    QFile etiqueta(etiquetas());
    ASSERT_TRUE(etiqueta.open(QIODevice::ReadOnly)) << "the labels went out once the hanger was recorded";
    const QByteArray texto = etiqueta.readAll();
    // The label text must carry the slaughter lot and day of the last box read, box 9.
    EXPECT_TRUE(texto.contains("LOTE: 0002    DIA: 8")) << "the last box's slaughter lot and day: " << texto.toStdString();
    // After the walk, lendo_gancheira is cleared and the confirmation is shown.
    EXPECT_FALSE(s.emCurso().lendo_gancheira);
    EXPECT_TRUE(s.tela().confirmadoVisivel);

    // All three boxes are cancelled now, so reading the hanger again adds no weighing.
    digita(QStringLiteral("G1"));
    EXPECT_EQ(pesagens(10012), antes + 3) << "a hanger read again records nothing";
}

class SessaoGancheiraFalha : public SessaoGancheira {};
TEST_F(SessaoGancheiraFalha, AFailureOnTheThirdBoxLeavesTheWholeHangerUnrecorded)
{
    // The trigger raises only on the insert for box 9, the third of hanger 1, after boxes 7 and 8
    // are already inserted. The checks below show those two inserts are rolled back as well,
    // because the walk runs in one transaction.
    db().exec("CREATE FUNCTION public.falha_terceira_caixa() RETURNS trigger LANGUAGE plpgsql AS $$"
              " BEGIN IF NEW.id_lote_entrada = 9 THEN RAISE EXCEPTION 'falha na terceira caixa'; END IF; RETURN NEW; END $$");
    db().exec("CREATE TRIGGER falha BEFORE INSERT ON talvo_pec.pesagem_desossa FOR EACH ROW"
              " EXECUTE FUNCTION public.falha_terceira_caixa()");
    TSessaoPesagem& s = abreGancheira();
    const int antes = pesagens(10012);
    const std::string estoqueAntes = estoque();
    digita(QStringLiteral("G1"));
    EXPECT_EQ(pesagens(10012), antes);
    // No box of the hanger is cancelled: every one is still in stock.
    EXPECT_EQ(caixas(), "7:0,8:0,9:0");
    EXPECT_EQ(estoque(), estoqueAntes);
    EXPECT_FALSE(QFile::exists(etiquetas())) << "no label for a box that was not recorded";
    ASSERT_FALSE(operador.mensagens.isEmpty());
    // The last message carries the database's error text and ends with the process-cancelled text.
    EXPECT_TRUE(operador.mensagens.last().contains(QStringLiteral("falha na terceira caixa")));
    EXPECT_TRUE(operador.mensagens.last().endsWith(QStringLiteral("Problemas ao confirmar processo. Processo cancelado!")));
    EXPECT_FALSE(s.tela().confirmadoVisivel) << "nothing was confirmed";
    EXPECT_TRUE(s.marcas().v_erro);
    EXPECT_FALSE(s.emCurso().lendo_gancheira);
}

// "Leitor e Balança": the box read waits for the scale, and the weight the
// scale shows is the one recorded.
class SessaoLeitorBalanca : public SessaoLeituraTest {
protected:
    // Opens in "Leitor e Balança" with MarcaAutomatica(false), reads the code and checks that it
    // is accepted and waiting. It then empties the scale and puts 26.0 on it, and returns the
    // session with the confirm button enabled; the callers call Confirma themselves.
    TSessaoPesagem& leCaixaNaBalanca(const char* codigo)
    {
        TSessaoPesagem& s = abreLinha2(feLeitorBalanca);
        s.MarcaAutomatica(false);
        digita(QString::fromLatin1(codigo));
        EXPECT_EQ(operador.mensagens, QStringList());
        EXPECT_TRUE(s.tela().mensagemVisivel);
        esvazia();
        pesa(26.0);
        EXPECT_TRUE(s.tela().confirmaHabilitado) << "the scale's weight is taken";
        return s;
    }
};

TEST_F(SessaoLeitorBalanca, TheBoxIsRecordedWithTheScalesWeightAndALaterWeighingFindsNoBox)
{
    TSessaoPesagem& s = leCaixaNaBalanca("00012014");
    const int antes = pesagens();
    s.Confirma();
    EXPECT_EQ(operador.mensagens, QStringList());
    ASSERT_EQ(pesagens(), antes + 1);
    // The newest weighing of order 20011 as form, box or '-' when it has none, and weight.
    const std::string ultima = "SELECT forma_entrada || ':' || coalesce(id_lote_entrada::text, '-') || ':' ||"
                               " to_char(peso, 'FM990.000') FROM talvo_pec.pesagem_desossa"
                               " WHERE id_ordem_producao = 20011 ORDER BY numero DESC LIMIT 1";
    const std::string gravada = valor(ultima);
    // 'A' is the stored form of "Leitor e Balança"; the weighing is tied to box 14.
    EXPECT_EQ(gravada.substr(0, 5), "A:14:");
    // 25.340 is box 14's label weight, so the recorded weight must differ from it.
    EXPECT_NE(gravada, "A:14:25.340") << "the scale's weight, not the label's";
    EXPECT_EQ(valor("SELECT cancelado FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 14"), "1");

    // The next piece, weighed on the scale alone, consumes no box.
    s.EscolheForma(feBalanca);
    // A product is chosen for the scale-only weighing; F1 starts the acquisition only if it is not
    // already running.
    s.DigitaProduto(QStringLiteral("4001"));
    s.SaiProduto();
    s.MarcaAutomatica(false);
    if (!s.aquisicao().Pesando())
        s.F1();
    esvazia();
    pesa(27.0);
    s.Confirma();
    EXPECT_EQ(pesagens(), antes + 2) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
    // 'B' with '-' means a scale weighing tied to no box, so the box consumed before does not
    // carry over to the next piece.
    EXPECT_EQ(valor(ultima).substr(0, 4), "B:-:");
}

// Two terminals read the same box; the other records it first, while this
// one confirms: this one waits for the box, finds it consumed and records nothing.
class SessaoCaixaConcorrente : public SessaoLeitorBalanca {};
// Box 14 waits for its confirmation while a second connection locks the box's row, records its own
// weighing of box 14 and cancels the box, all in a transaction still open.
TEST_F(SessaoCaixaConcorrente, TwoTerminalsConfirmingOneBoxMakeOneWeighing)
{
    leCaixaNaBalanca("00012014");
    PgConnection outro(plant().conninfo());
    outro.exec("BEGIN");
    // FOR UPDATE holds box 14's row until outro ends its transaction, so a confirmation that locks
    // the same row must wait.
    outro.exec("SELECT id_lote_entrada FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 14 FOR UPDATE");
    outro.exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso,"
               " sequencial_produto, data_movimento, forma_entrada, usuario, nome_terminal, id_lote_entrada)"
               " VALUES (nextval('talvo_pec.sq_pesagem_desossa'), 20031, 50, 25.34, 301, localtimestamp(0), 'A',"
               " 'OPERADOR', 'OUTRO', 14)");
    outro.exec("UPDATE talvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 14");
    const int antes = pesagens();
    // confirmaEsperando gets the open connection; a true result means this terminal's confirmation
    // waited on the locked box.
    EXPECT_TRUE(confirmaEsperando(outro)) << "this confirmation waited for the box";
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta já lida na Desossa!")});
    EXPECT_EQ(pesagens(), antes);
    // Only the other terminal's weighing of box 14 exists, so the box is consumed once.
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa WHERE id_lote_entrada = 14"), "1");
}

// The demo's rack 3 carries trimmings to line 2: its label records every box.
class SessaoGancheiraDemo : public SessaoLeituraTest {};
TEST_F(SessaoGancheiraDemo, TheTrimmingsRackIsReadWholeInLeitor)
{
    TSessaoPesagem& s = abreLinha2();
    // The operator chooses the rack's product, then reads its label.
    s.DigitaProduto(QStringLiteral("4001"));
    s.SaiProduto();
    const int antes = pesagens();
    digita(QStringLiteral("G3"));
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagens(), antes + 3);
    EXPECT_EQ(valor("SELECT string_agg(id_lote_entrada || ':' || cancelado, ',' ORDER BY id_lote_entrada)"
                    " FROM talvo_pcp.lote_entrada WHERE id_gancheira = 3"),
              "33:1,34:1,35:1");
}

// With the company's LOCALIZA_MATERIA_PRIMA_DESOSSA a box read chooses the
// started order of its product; two of them are refused.
class SessaoMateriaPrima : public SessaoLeituraTest {};
TEST_F(SessaoMateriaPrima, ABoxChoosesTheOnlyStartedOrderOfItsProduct)
{
    // The flag is set before the session opens; order 20012 is the one open when the box is read.
    db().exec("UPDATE talvo_pcp.parametros SET localiza_materia_prima_desossa = 1");
    TSessaoPesagem& s = abre(20012, Linha);  // acém em cubos
    operador.mensagens.clear();
    const int antes = pesagens();
    digita(QStringLiteral("00012013"));
    EXPECT_EQ(operador.mensagens, QStringList());
    // Box 13 is product 4001, whose only started order is 20011, so the screen moves from 20012 to
    // it and records the box there.
    EXPECT_EQ(s.tela().ordem.toLongLong(), Ordem) << "the trimmings' order";
    EXPECT_EQ(pesagens(), antes + 1);
}

TEST_F(SessaoMateriaPrima, TwoStartedOrdersOfTheProductRefuseTheBox)
{
    db().exec("UPDATE talvo_pcp.parametros SET localiza_materia_prima_desossa = 1");
    // A started row for tabela 2002 gives product 4001 a second started order, so the box cannot
    // choose between 2001 and 2002.
    db().exec("INSERT INTO talvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)"
              " VALUES (2002, 'A', localtimestamp(0), 'SUPERVISOR')");
    TSessaoPesagem& s = abre(20012, Linha);
    operador.mensagens.clear();
    const std::string antes = estoque();
    digita(QStringLiteral("00012014"));
    ASSERT_FALSE(operador.mensagens.isEmpty());
    // The first message names both started orders with their raw material, one after the other.
    EXPECT_EQ(operador.mensagens.first(),
              QStringLiteral("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima O.P: 2001 - "
                             "Hambúrguer bovino, Matéria-Prima: Retalho Bovino 80/20 (caixa),O.P: 2002 - Almôndega bovina, "
                             "Matéria-Prima: Retalho Bovino 80/20 (caixa)\n"));
    EXPECT_EQ(estoque(), antes);
    EXPECT_TRUE(s.marcas().v_erro);
}

// A line that validates origins takes the boxes of the origins its order
// accepts: hindquarters of the EU slaughter lot on the domestic order are refused.
class SessaoProcedencia : public SessaoLeituraTest {};
TEST_F(SessaoProcedencia, ABoxOfAnOriginTheOrderDoesNotAcceptIsRefused)
{
    db().exec("UPDATE talvo_pcp.linha_producao SET ativar_validacao_procedencia = 1 WHERE id_linha_producao = 1");
    // Box 1, read on order 10011, is refused for its "UE" origin; read on order 10021, it is
    // accepted and waits for the scale.
    for (const auto& [ordem, recusada] : {std::pair{qint64(10011), true}, std::pair{qint64(10021), false}}) {
        SCOPED_TRACE(ordem);
        TSessaoPesagem& s = abre(ordem);
        s.EscolheForma(feLeitorBalanca);
        operador.mensagens.clear();
        // The spy is created after the session opens, so only the foco signals of the read are
        // counted.
        QSignalSpy focos(&s, &TSessaoPesagem::foco);
        digita(QStringLiteral("00012001"));
        bool ordemFocada = false;
        // True if any focus during the read went to the order field, not only the last one.
        for (const QList<QVariant>& f : focos)
            ordemFocada = ordemFocada || f.at(0).value<TCampo>() == TCampo::Ordem;
        EXPECT_EQ(ordemFocada, recusada) << "a refused origin sends the operator back to the order";
        const QString recusa = QStringLiteral("Erro: Não é possível fazer a Entrada dessa MP, a procedência da mesma é "
                                              "\"UE\" e não está permitida para esta Ordem de Produção! Procedências "
                                              "permitidas: (MI)!");
        EXPECT_EQ(operador.mensagens.contains(recusa), recusada) << operador.mensagens.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(s.tela().mensagemVisivel, !recusada) << "an accepted box waits for the scale";
    }
}

// Stock-control version 2: the box read sets the product, whose order flags
// choose the entry form (a product moved by its labels is weighed on the
// scale, so its box goes to the traceability reading); a traceability code
// must have its 16 characters.
class SessaoVersao2 : public SessaoLeituraTest {};
TEST_F(SessaoVersao2, TheBoxSetsTheProductAndAShortTraceabilityCodeIsInvalid)
{
    // Stock-control version 2 is set before the session opens, and the parameters check confirms
    // the session took it.
    db().exec("UPDATE talvo.config_talvo SET versao_controle_estoque = 2");
    TSessaoPesagem& s = abreLinha2();
    ASSERT_EQ(s.parametros().versaoControleEstoque, 2);
    const int antes = pesagens();
    digita(QStringLiteral("00012013"));
    // Reading box 13 sets product 4001 and switches the form to feBalanca. The read is then
    // refused with the message that traceability needs "Leitor e Balança", and nothing is
    // recorded.
    EXPECT_EQ(s.tela().produto, QStringLiteral("4001"));
    EXPECT_EQ(s.forma(), feBalanca);
    EXPECT_EQ(operador.mensagens,
              QStringList{QStringLiteral("Operação não permitida!\rPara ler etiqueta da Rastreabilidade é necessário "
                                         "informar a forma entrada \"Leitor e Balança\"!")});
    EXPECT_EQ(pesagens(), antes);
    operador.mensagens.clear();
    operador.tamanhos.clear();

    // Box 900 is put in stock under a traceability code shorter than 16 characters; reading it is
    // refused as invalid at size 16 before anything is recorded.
    poeCaixa(900, "R10000000000011", 301, 25, "PRD", 3);
    digita(QStringLiteral("R10000000000011"));
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta Inválida!")});
    EXPECT_EQ(operador.tamanhos, std::vector<int>{16});
    EXPECT_EQ(pesagens(), antes);
}

// On an order table that finds its orders by slaughter lot, a slaughter
// label chooses the order of its record's lot and of its product; a label of
// another slaughter day is refused.
class SessaoLoteAbate : public SessaoLeituraTest {
protected:
    // Clears both message lists before the read, so the tests count only what the label read
    // shows.
    TSessaoPesagem& leQuarto()
    {
        // A hindquarter of record ...0003 (EU slaughter lot 1) in stock under its label's code.
        poeCaixa(901, "R100000000000321", 101, 80.2);
        TSessaoPesagem& s = abre(10022);  // EU dianteiro: its table finds orders by slaughter lot
        s.EscolheForma(feLeitorBalanca);
        operador.mensagens.clear();
        operador.grandes.clear();
        digita(QStringLiteral("R100000000000321"));
        return s;
    }
};

TEST_F(SessaoLoteAbate, TheLabelChoosesTheOrderOfItsLotAndProduct)
{
    TSessaoPesagem& s = leQuarto();
    // The label's slaughter lot and product move the screen from order 10022 to 10021 and product
    // 1001.
    EXPECT_EQ(s.tela().ordem.toLongLong(), 10021);
    EXPECT_EQ(s.tela().produto, QStringLiteral("1001"));
}

class SessaoLoteAbateOutroDia : public SessaoLoteAbate {};
TEST_F(SessaoLoteAbateOutroDia, ALabelOfAnotherSlaughterDayIsRefused)
{
    // The slaughter record of the quarter read gets a date five days back, so its day no longer
    // matches the order's raw material.
    db().exec("UPDATE talvo_pec.registro_abate SET data_abate = current_date - 5 WHERE id_registro_abate = 1000000000003");
    const std::string antes = estoque();
    TSessaoPesagem& s = leQuarto();
    const QString dia = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(operador.grandes,
              QStringList{QStringLiteral("Data de Abate lido(") + dia + QStringLiteral(") diferente da Matéria-Prima Informada na OP!")});
    // The refusal goes to the large panel, with only one plain message in the read. The order
    // stays 10022, v_erro is set and stock is unchanged.
    EXPECT_EQ(operador.mensagens.size(), 1) << "the read ends with its refusal";
    EXPECT_EQ(s.tela().ordem.toLongLong(), 10022);
    EXPECT_TRUE(s.marcas().v_erro);
    EXPECT_EQ(estoque(), antes);
}

// Pallet 2 comes apart as soon as one of its boxes is read; pallet 1 stays whole.
class SessaoPalletAutomatico : public SessaoLeituraTest {};
TEST_F(SessaoPalletAutomatico, ABoxReadDismantlesItsPalletWhenThePalletSaysSo)
{
    // Counts the boxes still carrying a pallet id.
    const auto noPallet = [this](int pallet) {
        return valor("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_pallet = " + std::to_string(pallet));
    };
    // Pallet 2 starts with two boxes; pallet 1's count is kept so it can be compared after both
    // reads.
    ASSERT_EQ(noPallet(2), "2");
    const std::string palletUm = noPallet(1);
    abreLinha2();
    const int antes = pesagens();
    digita(QStringLiteral("00012015"));
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_EQ(pesagens(), antes + 1);
    // Recording box 15 leaves pallet 2 with no boxes.
    EXPECT_EQ(noPallet(2), "0") << "its boxes in stock left it";
    // Box 12 is recorded too, yet pallet 1 keeps the same count it had before either read.
    digita(QStringLiteral("00012012"));
    EXPECT_EQ(pesagens(), antes + 2);
    EXPECT_EQ(noPallet(1), palletUm) << "a pallet that is not dismantled automatically keeps its boxes";
}

// The quieter validation of the pallet weighings: the box is checked and
// loaded, nothing is opened, confirmed or written.
class SessaoValidacaoCaixa : public SessaoLeituraTest {};
TEST_F(SessaoValidacaoCaixa, ABoxIsLoadedWithoutRecordingAndAWeighedBoxIsRefused)
{
    TSessaoPesagem& s = abreLinha2();
    s.DigitaProduto(QStringLiteral("4001"));
    s.SaiProduto();
    const std::string antes = estoque();
    // Only CodBarra is set; RegistraLeitura hands it to the session, and validarEtiqueta checks
    // and loads the box without opening, confirming or writing.
    TLeituraEtiqueta leitura;
    leitura.CodBarra = QStringLiteral("00012013");
    s.RegistraLeitura(leitura);
    s.validarEtiqueta();
    EXPECT_EQ(operador.mensagens, QStringList());
    EXPECT_FALSE(s.marcas().v_erro);
    EXPECT_EQ(s.leitura().id_lote_entrada, 13);
    // The loaded weight is box 13's label weight, 24.62, and no count of estoque changed.
    EXPECT_DOUBLE_EQ(s.tela().peso, 24.62) << "the label's weight";
    EXPECT_EQ(estoque(), antes) << "nothing recorded";

    // A weighing of box 13 under order 20031 marks the box as already read, so the same reading,
    // registered again, is now refused and sets v_erro.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
              " data_movimento, forma_entrada, usuario, nome_terminal, id_lote_entrada) VALUES"
              " (nextval('talvo_pec.sq_pesagem_desossa'), 20031, 99, 25.34, 301, localtimestamp(0), 'L', 'OPERADOR', 'OUTRO', 13)");
    s.RegistraLeitura(leitura);
    s.validarEtiqueta();
    EXPECT_EQ(operador.mensagens, QStringList{QStringLiteral("Etiqueta já lida na Desossa!")});
    EXPECT_TRUE(s.marcas().v_erro);
}

// Stock-control version 1: a slaughter label whose side is 1 or 2 ("A" or
// "B" alike) is a piece for the traceability reading, which opens the
// weighing for the scale; side 0 is read as a box, here one without quartering.
class SessaoRastreabilidadeV1 : public SessaoLeituraTest {};
TEST_F(SessaoRastreabilidadeV1, TheSideDecidesBetweenThePieceAndTheBox)
{
    // Box 910 is put in stock under the code of the third case; even so, that code is refused,
    // because it is read as a box that is not found.
    poeCaixa(910, "R100000000000701", 101, 80.2);
    struct Caso {
        const char* codigo;
        QString mensagem;  // empty: the piece is read
    };
    // The first two codes are read as pieces, with no message and LeuEtiquetaRastreabilidade set.
    // The third gets the not-found message and leaves the flag false.
    for (const Caso& c : {Caso{"R1000000000007A1", QString()}, Caso{"R100000000000711", QString()},
                          Caso{"R100000000000701", QStringLiteral("A Etiqueta lida não foi localizada no sistema!")}}) {
        SCOPED_TRACE(c.codigo);
        // Each code gets a new session on order 10021 in "Leitor e Balança", so one code's piece
        // reading cannot leak into the next.
        TSessaoPesagem& s = abre(10021);
        s.EscolheForma(feLeitorBalanca);
        operador.mensagens.clear();
        digita(QString::fromLatin1(c.codigo));
        EXPECT_EQ(operador.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(s.leitura().LeuEtiquetaRastreabilidade, c.mensagem.isEmpty());
    }
}

} // namespace
} // namespace talvo::test
