// Recording and reversing returns on the plant database, without a screen:
// box 27 was weighed into order 20011 (line 2); its weighing is set to 10 kg.
// Two terminals are two connections of their own.

#include "DataAccessTest.h"
#include "DatabaseError.h"
#include "GravacaoRetorno.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <optional>
#include <thread>

namespace talvo::test {
namespace {

// Each test starts from the base fixture's SetUp followed by the weight change below; the helpers
// build the screen's entry and read back box 27's returns and the boxes recorded.
class GravacaoRetornoTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // Runs after the base SetUp on every test, so each test starts from the 10 kg weight
        // whatever an earlier test set.
        db().exec("UPDATE talvo_pec.pesagem_desossa SET peso = 10 WHERE id_pesagem_desossa = 23");
    }
    // A return of liquido kg from box 27 into order 20011, as the screen fills it.
    static TEntradaRetorno entrada(double liquido)
    {
        TEntradaRetorno e;
        e.idOrdemProducao = 20011;
        e.idLoteEntradaLido = 27;
        // Must agree with the weight set in SetUp; RetornoGramas changes both together.
        e.pesoDesossa = 10.0;
        e.liquido = liquido;
        e.pecas = 1;
        e.tara = 0.5;
        // The terminal name is what caixasNovas counts the recorded boxes by.
        e.nomeTerminal = QStringLiteral("TERMRETORNO");
        e.sequencialProduto = 301;
        e.dataProducao = QDateTime(QDate(2026, 12, 1), QTime(8, 30));
        // The 14:00 is expected to be dropped: the stored expiry keeps only the day.
        e.dataValidade = QDateTime(QDate(2026, 12, 19), QTime(14, 0));
        e.idTabelaPcp = 2001;
        e.idLinhaProducao = 2;
        e.tipoMovimento = 20;
        e.codigoAlmoxarifado = 2;
        e.idEnderecoAlmoxarifado = 5;
        return e;
    }
    std::string retornosCaixa27() const
    {
        // Yields "count:sum", "0:0" when there is none thanks to coalesce, e.g. "1:5" after one 5
        // kg return; "?" if no value comes back.
        return db().value("SELECT count(*) || ':' || coalesce(sum(peso_retorno), 0) FROM talvo_pec.entrada_desossa_retorno"
                          " WHERE id_lote_entrada_lido = 27").value_or("?");
    }
    std::string caixasNovas() const
    {
        return db().value("SELECT count(*) FROM talvo_pcp.lote_entrada WHERE nome_terminal = 'TERMRETORNO'").value_or("?");
    }
};

class GravaRetorno : public GravacaoRetornoTest {};
TEST_F(GravaRetorno, TheNewBoxAndItsReturnAreOneRecording)
{
    // One call creates the new box and its return row; the query below finds both through the
    // return's id and box 27.
    const TRetornoGravado r = TGravacaoRetorno::Grava(entrada(3.5));
    ASSERT_FALSE(r.numeroCaixa.isEmpty());
    // The join goes from the return row to the box it created, through id_lote_entrada_retorno.
    const PgResult caixa = db().exec(
        "SELECT le.numero_caixa, le.peso, le.tara_total, le.quantidade, le.data_validade, le.tipo_movimento,"
        "       le.id_tabela_pcp, r.id_ordem_producao, r.peso_retorno"
        "  FROM talvo_pec.entrada_desossa_retorno r"
        "  JOIN talvo_pcp.lote_entrada le ON le.id_lote_entrada = r.id_lote_entrada_retorno"
        " WHERE r.id_entrada_desossa_retorno = $1::numeric AND r.id_lote_entrada_lido = 27",
        {r.idRetorno.toString().toStdString()});
    ASSERT_EQ(caixa.rows(), 1);
    EXPECT_EQ(caixa.text(0, 0), r.numeroCaixa.toStdString());
    EXPECT_EQ(caixa.text(0, 1), "3.5");
    EXPECT_EQ(caixa.text(0, 2), "0.5");
    EXPECT_EQ(caixa.text(0, 3), "1");
    EXPECT_EQ(caixa.text(0, 4), "2026-12-19 00:00:00") << "the expiry truncated to the day";
    EXPECT_EQ(caixa.text(0, 5), "20");
    EXPECT_EQ(caixa.text(0, 6), "2001");
    EXPECT_EQ(caixa.text(0, 7), "20011");
    EXPECT_EQ(caixa.text(0, 8), "3.5");
}

// The server session lost while a return is recorded: cut before the box's
// INSERT nothing is stored and the operator is told so; cut at the COMMIT the
// client cannot know, and the operator is sent to the list.
class RetornoSemConexao : public GravacaoRetornoTest {
protected:
    void cortaAntesDe(const char* inicio, bool emDuvida, const char* aviso)
    {
        // The hook runs before each statement is sent and cuts the session on the first one
        // beginning with inicio.
        shared().antesDoEnvio = [this, inicio = QByteArray(inicio)](const QByteArray& sql) {
            if (!sql.trimmed().startsWith(inicio))
                return;
            // The hook clears itself before cutting, so no later statement is cut again.
            shared().antesDoEnvio = nullptr;
            derrubaSessao();
        };
        try {
            TGravacaoRetorno::Grava(entrada(3.5));
            ADD_FAILURE() << "recorded without a session";
        } catch (const ConexaoPerdida& perda) {
            // RetornoEmDuvida is caught as a ConexaoPerdida; emDuvida says whether the cut must
            // produce that kind.
            EXPECT_EQ(dynamic_cast<const RetornoEmDuvida*>(&perda) != nullptr, emDuvida);
            EXPECT_TRUE(TGravacaoRetorno::TextoFalha(perda).startsWith(QString::fromUtf8(aviso)))
                << TGravacaoRetorno::TextoFalha(perda).toStdString();
        }
        // Checked whatever was thrown: no return from box 27 and no new box remain, even after a
        // cut at the COMMIT.
        EXPECT_EQ(retornosCaixa27(), "0:0");
        EXPECT_EQ(caixasNovas(), "0");
    }
};
TEST_F(RetornoSemConexao, CutBeforeTheBoxNothingIsStoredAndTheOperatorIsTold)
{
    cortaAntesDe("INSERT", false, "O retorno NÃO foi gravado: sem conexão com o banco de dados.");
}
TEST_F(RetornoSemConexao, CutAtTheCommitTheReturnIsInDoubtAndTheListIsToBeChecked)
{
    cortaAntesDe("COMMIT", true, "A conexão com o banco de dados caiu durante a gravação do retorno");
}

class RetornoExcedente : public GravacaoRetornoTest {};
TEST_F(RetornoExcedente, OnlyWhatTheBoxStillHoldsIsAccepted)
{
    // 5 kg recorded first, leaving 5 of the 10 kg.
    TGravacaoRetorno::Grava(entrada(5.0));
    try {
        // 5 + 6 = 11 kg is over 10, so the refusal quotes both weights with three decimals.
        TGravacaoRetorno::Grava(entrada(6.0));
        ADD_FAILURE() << "11 kg returned from a 10 kg box";
    } catch (const RecusaRetorno& r) {
        EXPECT_EQ(r.texto(), QStringLiteral("Atenção! O Peso da Etiqueta Lida: 10.000 é Menor que o Peso de Retorno: 11.000 ! "));
    }
    EXPECT_EQ(retornosCaixa27(), "1:5");
    EXPECT_EQ(caixasNovas(), "1") << "no box without its return";
    // Exactly the 5 kg left is accepted, bringing the total to 10.
    TGravacaoRetorno::Grava(entrada(5.0));
    EXPECT_EQ(retornosCaixa27(), "2:10");
}

class RetornoGramas : public GravacaoRetornoTest {};
TEST_F(RetornoGramas, ThreeTenthsReturnedFromThreeTenths)
{
    // A 0.3 kg box takes three returns of 0.1 even though 0.1 + 0.1 + 0.1 exceeds 0.3 in floating
    // point; a fourth is refused.
    db().exec("UPDATE talvo_pec.pesagem_desossa SET peso = 0.3 WHERE id_pesagem_desossa = 23");
    TEntradaRetorno e = entrada(0.1);
    e.pesoDesossa = 0.3;
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(TGravacaoRetorno::Grava(e)) << "return " << i + 1;
    EXPECT_THROW(TGravacaoRetorno::Grava(e), RecusaRetorno);
    EXPECT_EQ(retornosCaixa27(), "3:0.3");
}

class RetornoSemNumero : public GravacaoRetornoTest {};
TEST_F(RetornoSemNumero, ABoxThatCannotBeNumberedIsNotStored)
{
    // Without the sequence under its name the box cannot be numbered, so the recording must fail
    // before storing anything.
    db().exec("ALTER SEQUENCE talvo_pcp.sq_numero_caixa RENAME TO sq_numero_caixa_fora");
    try {
        TGravacaoRetorno::Grava(entrada(3.5));
        ADD_FAILURE() << "a box without a number was stored";
    } catch (const RecusaRetorno& r) {
        EXPECT_EQ(r.texto(), QStringLiteral("Não foi possível gerar o número da caixa! O retorno não foi gravado."));
    }
    EXPECT_EQ(retornosCaixa27(), "0:0");
    EXPECT_EQ(caixasNovas(), "0");
    // The failed recording leaves no transaction open on the shared connection.
    EXPECT_FALSE(shared().inTransaction());
}

// Two terminals return 6 kg each from the 10 kg box at the same moment: the
// second waits on the box the first locked, then sees its return.
class RetornoConcorrente : public GravacaoRetornoTest {};
TEST_F(RetornoConcorrente, TwoTerminalsReturningFromOneBoxGetOnlyWhatItHolds)
{
    // The other terminal gets a database session of its own, adopted by a named Connection that
    // Grava is told to use.
    PgConnection outroHost(plant().conninfo());
    Connection outro(QStringLiteral("OutroTerminal"));
    outro.adopt(outroHost.handle());

    outro.startTransaction();
    // Its 6 kg stay uncommitted, holding box 27 until the commit below.
    TGravacaoRetorno::Grava(entrada(6.0), QStringLiteral("OutroTerminal"));  // recorded, not yet committed

    std::optional<bool> aceito;
    std::string falha;
    // The screens' terminal records its 6 kg on its own thread, so the main thread can watch it
    // wait and then commit the other.
    std::thread primeiro([&] {
        try {
            TGravacaoRetorno::Grava(entrada(6.0));
            aceito = true;
        } catch (const RecusaRetorno&) {
            aceito = false;
        } catch (const std::exception& e) {
            falha = e.what();
        }
    });
    // The screens' connection waits on the box's lock.
    QDeadlineTimer prazo(10000);
    bool esperando = false;
    while (!esperando && !prazo.hasExpired()) {
        esperando = db().value("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                               " AND wait_event_type = 'Lock'") == "1";
        if (!esperando)
            QThread::msleep(20);
    }
    EXPECT_TRUE(esperando) << "the second terminal did not wait for the box";
    // The commit releases the box; the waiting recording then sees 6 kg returned and must refuse 6
    // more.
    outro.commit();
    primeiro.join();
    // Any other exception would land in falha and fail here.
    EXPECT_EQ(falha, "");
    ASSERT_TRUE(aceito.has_value());
    EXPECT_FALSE(*aceito) << "the second 6 kg must be refused";
    // Only the committed 6 kg and its one box remain.
    EXPECT_EQ(retornosCaixa27(), "1:6");
    EXPECT_EQ(caixasNovas(), "1");
}

// ---------------------------------------------------------------- reversal

class EstornoRetornoTest : public GravacaoRetornoTest {
protected:
    void SetUp() override
    {
        GravacaoRetornoTest::SetUp();
        // Two returns, 2 kg then 3 kg, leaving 5 kg of the box; novo is the one recorded last.
        antigo = TGravacaoRetorno::Grava(entrada(2.0));
        novo = TGravacaoRetorno::Grava(entrada(3.0));
    }
    std::string existe(const TRetornoGravado& r) const
    {
        // Yields "return rows:box rows", "1:1" while both exist and "0:0" once reversed.
        return db().value("SELECT (SELECT count(*) FROM talvo_pec.entrada_desossa_retorno"
                          "         WHERE id_entrada_desossa_retorno = $1::numeric) || ':' ||"
                          "       (SELECT count(*) FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = $2::numeric)",
                          {r.idRetorno.toString().toStdString(), r.idLoteEntrada.toString().toStdString()})
            .value_or("?");
    }
    TRetornoGravado antigo, novo;
};

class EstornoRetorno : public EstornoRetornoTest {};
TEST_F(EstornoRetorno, TheReturnAndItsBoxGoOnceAndTheOthersStay)
{
    // The newer return is reversed first; the check below also keeps an earlier row with id 1 in
    // place.
    EXPECT_EQ(TGravacaoRetorno::Estorna(novo.idRetorno, 1), TResultadoEstorno::Estornado);
    EXPECT_EQ(existe(novo), "0:0");
    EXPECT_EQ(existe(antigo), "1:1");
    EXPECT_EQ(db().value("SELECT count(*) FROM talvo_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = 1"),
              "1");
    EXPECT_EQ(TGravacaoRetorno::Estorna(novo.idRetorno, 1), TResultadoEstorno::NaoEncontrado)
        << "a second reversal of the same return";
}

class EstornoRecusado : public EstornoRetornoTest {};
TEST_F(EstornoRecusado, AShippedOrCancelledBoxKeepsItsReturn)
{
    struct Caso {
        const char* marca;
        const char* expedido;
        const char* cancelado;
        TResultadoEstorno resultado;
    };
    for (const Caso& c : {Caso{"shipped", "1", "0", TResultadoEstorno::Expedido},
                          Caso{"cancelled", "0", "1", TResultadoEstorno::Cancelado}}) {
        SCOPED_TRACE(c.marca);
        // Both flags are written on every case, so the cancelled case does not keep the shipped
        // mark.
        db().exec("UPDATE talvo_pcp.lote_entrada SET expedido = $2::numeric, cancelado = $3::numeric"
                  " WHERE id_lote_entrada = $1::numeric",
                  {novo.idLoteEntrada.toString().toStdString(), c.expedido, c.cancelado});
        EXPECT_EQ(TGravacaoRetorno::Estorna(novo.idRetorno, 1), c.resultado);
        // A refused reversal keeps both the return and its box, and ends its transaction.
        EXPECT_EQ(existe(novo), "1:1");
        EXPECT_FALSE(shared().inTransaction());
    }
}

class EstornoReferenciado : public EstornoRetornoTest {};
TEST_F(EstornoReferenciado, ABoxReferencedElsewhereFailsAndBothRowsStay)
{
    // A weighing in order 20012 now points at novo's box, so removing that box must fail.
    db().exec("INSERT INTO talvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, id_lote_entrada, numero, peso)"
              " VALUES (9901, 20012, $1::numeric, 1, 3)",
              {novo.idLoteEntrada.toString().toStdString()});
    // The failure comes up as DatabaseError and both rows stay, with no transaction left open.
    EXPECT_THROW(TGravacaoRetorno::Estorna(novo.idRetorno, 1), DatabaseError);
    EXPECT_EQ(existe(novo), "1:1");
    EXPECT_FALSE(shared().inTransaction());
}

} // namespace
} // namespace talvo::test
