// Field layouts rendered against the plant database onto a file port: the
// generated statement over the layout's own data statement, one label per
// row, registers as lines; and the label port itself.

#include "ComPort.h"
#include "DataAccessTest.h"
#include "LayoutCampos.h"
#include "SaidaEtiqueta.h"
#include "SemImpressora.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <stdexcept>

namespace talvo::test {
namespace {

// A field: TIPO, CONTEUDO, FORMATO, TAMANHO.
struct Campo {
    const char* tipo;
    const char* conteudo;
    // A null format is stored as SQL NULL.
    const char* formato = nullptr;
    // Zero is stored as NULL through the NULLIF in `layout`.
    int tamanho = 0;
};
struct Registro {
    // Registers print in ascending `ordem`, not in the order they are listed.
    int ordem;
    // A fixed register pads each field to its `tamanho`.
    bool fixo;
    std::initializer_list<Campo> campos;
};

// Uses the database connection that DataAccessTest provides through db().
class LayoutCamposTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
    }

    // A new active field layout over this data statement; its id.
    int layout(const std::string& sql, std::initializer_list<Registro> registros)
    {
        // `ultimo` is static and shared by all tests, so each layout gets a new id: the first is
        // 9001. Register ids are id*100+ordem (900101), and field ids are register id*100 plus the
        // field's 1-based position (90010101). These ids stay unique only while both numbers
        // remain below 100. The thread test relies on this scheme to find its field.
        const int id = ++ultimo;
        db().exec("INSERT INTO talvo_ven.layout_exp (id_layout_exp, descricao, ativo, sql) VALUES ($1::numeric, 'Teste', 1, $2)",
                  {std::to_string(id), sql});
        for (const Registro& r : registros) {
            const int idRegistro = id * 100 + r.ordem;
            db().exec("INSERT INTO talvo_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
                      " VALUES ($1::numeric, $2::numeric, $3::numeric, $4::numeric)",
                      {std::to_string(idRegistro), std::to_string(id), std::to_string(r.ordem), r.fixo ? "1" : "0"});
            int ordem = 0;
            for (const Campo& c : r.campos) {
                ++ordem;
                // NULLIF turns the text '0' into NULL before the cast, so a field with no size has
                // no TAMANHO.
                db().exec("INSERT INTO talvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem,"
                          " tipo, conteudo, formato, tamanho) VALUES ($1::numeric, $2::numeric, $3::numeric, $4, $5, $6,"
                          " NULLIF($7, '0')::numeric)",
                          {std::to_string(idRegistro * 100 + ordem), std::to_string(idRegistro), std::to_string(ordem),
                           c.tipo, c.conteudo, c.formato ? std::optional<std::string>(c.formato) : std::nullopt,
                           std::to_string(c.tamanho)});
            }
        }
        return id;
    }

    // Renders the layout onto a file; the file's bytes.
    QByteArray imprime(int id, const TLayoutCampos::Parametros& parametros = {})
    {
        const QString arquivo = pasta.filePath(QStringLiteral("etiqueta.prn"));
        {
            SaidaEtiqueta saida(arquivo);
            TLayoutCampos renderizador;
            renderizador.Imprime(id, parametros, saida);
            saida.Fecha();
        }
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir pasta;
    static inline int ultimo = 9000;
};

TEST_F(LayoutCamposTest, WithoutRegistersEachRowIsOneEmptyLine)
{
    const int id = layout("SELECT g AS \"G\" FROM generate_series(1, 3) g", {});
    // With no registers the generated statement selects a single NULL column, so each of the three
    // rows still gives one line, and every line ends in CR LF.
    EXPECT_EQ(imprime(id), QByteArray("\r\n\r\n\r\n"));
}

TEST_F(LayoutCamposTest, FixedRegisterPadsEachFieldAndTheLineIsTrimmed)
{
    const int id = layout("SELECT CAST(12.5 AS numeric) AS \"VALOR\"",
                          {{1, true, {{"C", "ABC", nullptr, 5}, {"V", "VALOR", "990D00", 8}}}});
    // Traced: "ABC" padded to 5 gives "ABC  ". 12.5 in 990D00 with a decimal comma gives "12,50",
    // padded to 8 gives "12,50   ". The line is then trimmed on the right to "ABC  12,50".
    EXPECT_EQ(imprime(id), QByteArray("ABC  12,50\r\n"));
}

TEST_F(LayoutCamposTest, FieldsTakeTheirPlaceInTheirRegistersLine)
{
    // A date in the middle of its register; a constant with a quote; a bytes
    // column and a small integer that print nothing and shift nothing; a
    // number with thousands point and decimal comma.
    const int id = layout(
        "SELECT TIMESTAMP '2026-12-15 06:30:00' AS \"ABATE\", CAST('\\x01' AS bytea) AS \"BINARIO\","
        " CAST(7 AS smallint) AS \"PEQUENO\", CAST(1234.5 AS numeric) AS \"PESO\", CAST('Ana' AS varchar) AS \"NOME\"",
        {{2, false, {{"C", "Abate: "}, {"V", "ABATE", "DD/MM/YYYY HH24:MI"}, {"C", " h"}}},
         {1, false, {{"C", "D'ÁVILA "}, {"V", "BINARIO"}, {"V", "PEQUENO", "990"}, {"V", "NOME"}}},
         {3, true, {{"V", "PESO", "9G990D000", 12}, {"C", "kg", nullptr, 2}}}});
    // The label is written in a single-byte code page, so it is decoded as Latin-1 for the
    // comparison to keep the accented letter.
    EXPECT_EQ(QString::fromLatin1(imprime(id)),
              QStringLiteral("D'ÁVILA Ana\r\nAbate: 15/12/2026 06:30 h\r\n1.234,500   kg\r\n"));
}

TEST_F(LayoutCamposTest, EachRowIsOneCompleteLabel)
{
    // Every row runs through all three registers in order, so each label is wrapped by its own ^XA
    // and ^XZ; ORDER BY fixes which row prints first.
    const int id = layout("SELECT v AS \"V\" FROM (VALUES (1, 'um'), (2, 'dois')) t(n, v) ORDER BY n",
                          {{1, false, {{"C", "^XA"}}}, {2, false, {{"V", "V"}}}, {3, false, {{"C", "^XZ"}}}});
    EXPECT_EQ(imprime(id), QByteArray("^XA\r\num\r\n^XZ\r\n^XA\r\ndois\r\n^XZ\r\n"));
}

TEST_F(LayoutCamposTest, ParametersAreBoundByName)
{
    const int id = layout("SELECT CAST(:LOTE AS varchar) AS \"LOTE\", CAST(:DATA AS timestamp) AS \"DATA\"",
                          {{1, false, {{"V", "LOTE"}, {"C", "/"}, {"V", "DATA", "DD/MM"}}}});
    // :LOTE and :DATA are bound from the map by name, and the date in DD/MM gives "01/12".
    EXPECT_EQ(imprime(id, {{QStringLiteral("LOTE"), QStringLiteral("0042")},
                           {QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 1), QTime(0, 0))}}),
              QByteArray("0042/01/12\r\n"));
    // A null value is an empty piece.
    EXPECT_EQ(imprime(id, {{QStringLiteral("LOTE"), QVariant()}, {QStringLiteral("DATA"), QVariant()}}),
              QByteArray("/\r\n"));
}

TEST_F(LayoutCamposTest, ThreadVariantHonoursTrimmingAndUnicodeFields)
{
    const std::string dados = "SELECT CAST('  x  ' AS varchar) AS \"T\", CAST('4100' AS varchar) AS \"H\"";
    const int id = layout(dados, {{1, true, {{"V", "T", nullptr, 6}}}, {2, false, {{"U", "H"}}}});
    // (id*100+1)*100+1 is the first field of register 1, the fixed "T" field. Turning on
    // elimina_espaco_vazio makes the thread variant use TRIM instead of RPAD.
    db().exec("UPDATE talvo_ven.layout_exp_campo SET elimina_espaco_vazio = 1 WHERE id_layout_exp_campo = $1::numeric",
              {std::to_string((id * 100 + 1) * 100 + 1)});
    // The thread variant is driven step by step: open the data, open the layout's fields, then
    // build one expression per field row.
    TLayoutCampos renderizador;
    renderizador.Q_Dados.sql() = QStringList{QString::fromStdString(dados)};
    renderizador.Q_Dados.open();
    renderizador.AbreCampos(id, VarianteLayout::Thread);
    for (renderizador.Q_Campos.first(); !renderizador.Q_Campos.eof(); renderizador.Q_Campos.next())
        renderizador.MontaCampoLayout();
    // The padded field became TRIM, the "U" field's alias gained UNICODE, and the thread variant
    // joins expressions with a comma and a newline.
    EXPECT_EQ(renderizador.sqlEtiqueta, QString("SELECT TRIM(\"T\") AS X1,\n\"H\" AS X2UNICODE"));
    EXPECT_TRUE(renderizador.saidaUnicode());
}

TEST_F(LayoutCamposTest, ALayoutWithoutDataStatementIsRefused)
{
    const int id = layout("", {});
    try {
        // An empty data statement makes Imprime throw, with the layout id in the message.
        imprime(id);
        FAIL() << "no statement, no label";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O Layout (%1) não tem a instrução SQL dos dados da etiqueta!").arg(id));
    }
}

// The label port outside the database.
class PortaEtiqueta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir::setCurrent(pasta.path()));
    }
    void TearDown() override { QDir::setCurrent(anterior); }
    const QString anterior = QDir::currentPath();
    QTemporaryDir pasta;
};

TEST_F(PortaEtiqueta, TsprnInAnotherCaseIsAFileTruncatedOnEachLabel)
{
    // Lower-case "tsprn" is treated as an ordinary file. Each new output truncates it, so after
    // the longer first label only "segunda" remains, with no tail of the first.
    for (const char* linha : {"primeira etiqueta, mais longa", "segunda"}) {
        SaidaEtiqueta saida(QStringLiteral("tsprn"));
        saida.EscreveLinha(QString::fromLatin1(linha));
        saida.Fecha();
    }
    QFile f(pasta.filePath(QStringLiteral("tsprn")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("segunda\r\n"));
}

TEST_F(PortaEtiqueta, TsprnIsThePrintSystemsDefaultPrinter)
{
    // While `semImpressora` lives, opening TSPRN throws ErroAberturaPorta instead of creating a
    // file with that name.
    const SemImpressoraPadrao semImpressora;
    try {
        SaidaEtiqueta saida(QStringLiteral("TSPRN"));
        ADD_FAILURE() << "opened without a default printer";
    } catch (const ErroAberturaPorta& e) {
        EXPECT_STREQ(e.what(), "Nenhuma impressora instalada.");
    }
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("TSPRN")))) << "not a file";
}

TEST_F(PortaEtiqueta, DeviceNamesGoThroughTheTerminalsMap)
{
    // LPT2 is mapped to a file in the temporary folder. The empty path afterwards clears the
    // mapping so later tests do not inherit it.
    DefineDispositivo(QStringLiteral("LPT2"), pasta.filePath(QStringLiteral("lp1")));
    {
        SaidaEtiqueta saida(QStringLiteral("LPT2"));
        saida.EscreveLinha(QStringLiteral("^XA"));
    }
    DefineDispositivo(QStringLiteral("LPT2"), QString());
    QFile f(pasta.filePath(QStringLiteral("lp1")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("^XA\r\n")) << "written and closed without Fecha";
}

} // namespace
} // namespace talvo::test
