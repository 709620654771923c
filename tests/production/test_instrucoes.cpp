// Every statement of the weighing session, the production-entry list, the
// labels module and the return weighing, prepared by the server against the
// plant's schema: a statement on a rare branch that names a table, column or
// function the schema lacks fails here, not on the floor.

#include "DataAccessTest.h"
#include "DatabaseError.h"
#include "Query.h"
#include "SqlEntradaProducao.h"
#include "SqlEstorno.h"
#include "SqlEtiquetas.h"
#include "SqlLeitura.h"
#include "SqlPesagem.h"
#include "SqlRetorno.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace talvo::test {
namespace {

std::vector<TInstrucao> todas()
{
    std::vector<TInstrucao> instrucoes;
    for (auto&& modulo : {sqlpesagem::Instrucoes(), sqlleitura::Instrucoes(), sqlentrada::Instrucoes(), sqletiquetas::Instrucoes(),
                          sqlestorno::Instrucoes(), sqlretorno::Instrucoes()})
        instrucoes.insert(instrucoes.end(), modulo.begin(), modulo.end());
    return instrucoes;
}

// The names of the statements the server refuses to prepare, with its reason.
QStringList recusadas()
{
    QStringList falhas;
    for (const TInstrucao& i : todas()) {
        Query q;
        q.sql() = QStringList{i.texto};
        try {
            q.prepare();
        } catch (const DatabaseError& e) {
            falhas << i.nome + QStringLiteral(": ") + e.message();
        }
    }
    return falhas;
}

class InstrucoesTest : public DataAccessTest {
protected:
    void SetUp() override { entraComoOperador("TERMINSTRUCOES"); }
};

TEST_F(InstrucoesTest, EveryStatementPreparesAgainstThePlantSchema)
{
    const std::vector<TInstrucao> instrucoes = todas();
    // The composed statements come in every composition.
    EXPECT_GT(std::count_if(instrucoes.begin(), instrucoes.end(),
                            [](const TInstrucao& i) { return i.nome.startsWith(QStringLiteral("BuscaProduto/")); }),
              1);
    const QStringList falhas = recusadas();
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

// A column one statement names, dropped from the schema (of this suite's own
// database): the test names the statement that can no longer run.
class InstrucoesEsquemaAlterado : public InstrucoesTest {};
TEST_F(InstrucoesEsquemaAlterado, AColumnDroppedFromTheSchemaFailsTheStatementsThatNameIt)
{
    db().exec("ALTER TABLE talvo_pec.pesagem_desossa DROP COLUMN tara_total_vara CASCADE");
    const QStringList falhas = recusadas();
    ASSERT_EQ(falhas.size(), 1) << falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("GravaPesagem: "))) << falhas[0].toStdString();
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("tara_total_vara"))) << falhas[0].toStdString();
}

} // namespace
} // namespace talvo::test
