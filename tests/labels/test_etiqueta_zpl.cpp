// Template labels against the plant database, and the raw senders: to a
// port, a file, and a print queue of a private print system whose printer is
// a listener of the test.

#include "CupsPrivado.h"
#include "DataAccessTest.h"
#include "EnvioImpressora.h"
#include "ParametrosEtiqueta.h"
#include "PortaTeste.h"
#include "SaidaEtiqueta.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace talvo::test {
namespace {

using Texto = std::optional<std::string>;

// The label list is built on a session captured from the screens; each test then overrides the
// terminal and number formats.
class EtiquetaZplTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        sessao = TSessaoEtiqueta::Captura();
        // ZPLTESTE is the station name that the resolution test gives its parametro_balanca row,
        // so that row applies to this session.
        sessao.terminal = QStringLiteral("ZPLTESTE");
        // The comma decimal separator is why the expected labels show 1.5 and 2.25 as "1,5" and
        // "2,25".
        sessao.formatos = {QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy")};
    }

    // A new template layout; its id.
    int modelo(const Texto& sql, const Texto& t203, const Texto& t300 = std::nullopt, const Texto& t600 = std::nullopt)
    {
        // Ids are static and pre-incremented, so the first layout is 8101, the next 8102, and so
        // on. They never repeat within one test process.
        const int id = ++ultimo;
        CriaModelo(db(), id, sql, t203, t300, t600);
        return id;
    }
    // CriaModelo stamps 2020-01-01, so that value here means no print marked the layout used. An
    // empty string means the row is gone.
    std::string usadoEm(int id)
    {
        return db().value("SELECT to_char(data_ultima_utilizacao, 'YYYY-MM-DD') FROM talvo_ven.layout_exp"
                          " WHERE id_layout_exp = $1::numeric",
                          {std::to_string(id)})
            .value_or("");
    }
    // Falls back to "?" rather than "", so a missing row in usadoEm can never compare equal to
    // today.
    std::string hoje() { return db().value("SELECT to_char(localtimestamp, 'YYYY-MM-DD')").value_or("?"); }

    // The record is moved into the list inside a unique_ptr; the list owns it from then on.
    static void adiciona(TParametrosEtiquetaList& lista, const char* nome, const QVariant& valor, int tipo)
    {
        lista.Add(std::make_unique<TParametrosEtiqueta>(TParametrosEtiqueta{QString::fromLatin1(nome), valor, tipo}));
    }

    TSessaoEtiqueta sessao;
    static inline int ultimo = 8100;
};

TEST_F(EtiquetaZplTest, ParameterListFindsByNameIgnoringCaseAndOwnsItsRecords)
{
    TParametrosEtiquetaList lista(sessao);
    adiciona(lista, "Numero_Caixa", QStringLiteral("1"), ftString);
    // Two names that differ only in case are both kept (Count is 2). Lookup by name returns the
    // earlier one, and Get(1) still reaches the later.
    adiciona(lista, "NUMERO_CAIXA", QStringLiteral("2"), ftString);
    EXPECT_EQ(lista.Count(), 2);
    ASSERT_NE(lista.GetParam("numero_caixa"), nullptr);
    EXPECT_EQ(lista.GetParam("numero_caixa")->valor, QVariant(QStringLiteral("1"))) << "the first of that name";
    EXPECT_EQ(lista.Get(1)->valor, QVariant(QStringLiteral("2")));
    EXPECT_EQ(lista.GetParam("PESO"), nullptr);
}

TEST_F(EtiquetaZplTest, EveryRowIsOneLabelFilledAndSentInOrder)
{
    // :NUMERO_CAIXA is bound from an entry added as "numero_caixa", so binding ignores case. The
    // placeholder <<peso>>, in lowercase, is expected to come out literally, unlike <<PESO>>.
    const int id = modelo("SELECT CAST(:NUMERO_CAIXA AS varchar) || '-' || n AS \"CAIXA\", v AS \"PESO\","
                          " CAST('4100E300' AS varchar) AS \"NOME\", CAST(:ID_LOTE_ENTRADA AS numeric) AS \"LOTE\""
                          " FROM (VALUES (1, 1.5), (2, 2.25), (3, 10)) t(n, v) ORDER BY n",
                          "^XA^FD<<CAIXA>> <<PESO>> kg<<peso>>^FS^FD<<PESO>>|<<UNICODE NOME>>|<<LOTE>>^XZ");
    TParametrosEtiquetaList lista(sessao);
    adiciona(lista, "numero_caixa", QStringLiteral("00012013"), ftString);
    adiciona(lista, "ID_LOTE_ENTRADA", QStringLiteral("512"), ftFloat);
    PortaTeste porta;
    // An empty statement means the layout's own SQL. The resolution "1" picks the 203 dpi
    // template, as the resolution test shows.
    EXPECT_TRUE(lista.ImprimeEtiquetaZPL(porta.porta(), QString(), QStringLiteral("1"), id));
    // Each row becomes one label followed by CR LF, in the statement's ORDER BY order. The number
    // 10 prints as "10" and 2.25 as "2,25".
    EXPECT_EQ(QString::fromUtf8(porta.recebido()),
              QString::fromUtf8("^XA^FD00012013-1 1,5 kg<<peso>>^FS^FD1,5|Aã|512^XZ\r\n"
                                "^XA^FD00012013-2 2,25 kg<<peso>>^FS^FD2,25|Aã|512^XZ\r\n"
                                "^XA^FD00012013-3 10 kg<<peso>>^FS^FD10|Aã|512^XZ\r\n"));
    // A print that sends labels stamps the layout's last use with the database's date.
    EXPECT_EQ(usadoEm(id), hoje());
}

TEST_F(EtiquetaZplTest, AFixedStatementReplacesTheLayoutsAndNoRowsPrintNothing)
{
    const int id = modelo("SELECT 1 AS \"N\"", "<<N>>");
    TParametrosEtiquetaList lista(sessao);
    std::vector<QString> etiquetas;
    // A fixed statement given here replaces the layout's SQL. The callback receives each generated
    // label instead of a port.
    lista.GeraEtiquetasZPL("SELECT 'fixo' AS \"N\"", "1", id, [&](const QString& e) { etiquetas.push_back(e); });
    EXPECT_EQ(etiquetas, std::vector<QString>{"fixo"});
    PortaTeste porta;
    // A statement with no rows still counts as success: true is returned and nothing reaches the
    // port.
    EXPECT_TRUE(lista.ImprimeEtiquetaZPL(porta.porta(), "SELECT 1 AS \"N\" WHERE false", "1", id));
    EXPECT_EQ(porta.recebido(), QByteArray());
    // Neither the generation through the callback nor the empty print moved the use date off
    // 2020-01-01.
    EXPECT_EQ(usadoEm(id), "2020-01-01");
}

TEST_F(EtiquetaZplTest, TheStationsResolutionChoosesTheTemplate)
{
    // Each template is just its dpi as text, so the one label generated shows which template was
    // chosen.
    const int id = modelo("SELECT 1 AS \"N\"", "203", "300", "600");
    struct Caso {
        const char* descricao;
        bool comLinha;     // the station has its row
        Texto resolucao;   // RESOLUCAO_IMPRESSORA_ZEBRA of that row
        QString argumento;
        QString esperado;
    };
    // Without a station row, or with a row lacking a resolution, 203 is used. A non-empty argument
    // wins over the row, so "1" beats the row's "3".
    const Caso casos[] = {
        {"no row", false, std::nullopt, "", "203"},
        {"a row without resolution", true, std::nullopt, "", "203"},
        {"600 dpi", true, "3", "", "600"},
        {"300 dpi", true, "2", "", "300"},
        {"the argument first", true, "3", "1", "203"},
    };
    for (const Caso& c : casos) {
        // The station row has the fixed id 8101 and is deleted first, so a case without a row
        // really has none.
        db().exec("DELETE FROM talvo_pcp.parametro_balanca WHERE id_parametro_balanca = 8101");
        if (c.comLinha)
            db().exec("INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
                      " resolucao_impressora_zebra) VALUES (8101, $1::numeric, 'ZPLTESTE', $2)",
                      {std::to_string(sessao.empresa), c.resolucao});
        TParametrosEtiquetaList lista(sessao);
        QStringList etiquetas;
        lista.GeraEtiquetasZPL(QString(), c.argumento, id, [&](const QString& e) { etiquetas << e; });
        EXPECT_EQ(etiquetas, QStringList{c.esperado}) << c.descricao;
    }
}

TEST_F(EtiquetaZplTest, RefusalsSendNothingAndLeaveTheLayoutUnused)
{
    // Modelo is a template layout. Campos is the same row with novo_layout set to NULL. Nenhum is
    // a layout created and then deleted, so its id is known but has no row.
    enum Layout { Modelo, Campos, Nenhum };
    struct Caso {
        const char* descricao;
        Layout layout;
        Texto sql, t203, t300;
        QString resolucao;
        QVariant peso;
        QString mensagem;  // %1 the layout's id
    };
    // A missing layout and a field layout are expected to be refused with the same "not found"
    // message.
    const QString naoLocalizado = "Layout Etiqueta (%1) não localizado. Por favor verifique.";
    // A template holding only blanks (" " for 300 dpi) counts as empty. A resolution of "4" is
    // outside 1, 2 and 3 and is refused before anything is sent.
    const Caso casos[] = {
        {"no such layout", Nenhum, "SELECT 1", "x", std::nullopt, "1", 1.5, naoLocalizado},
        {"a field layout", Campos, "SELECT 1", "x", std::nullopt, "1", 1.5, naoLocalizado},
        {"a blank statement", Modelo, "  ", "x", std::nullopt, "1", 1.5,
         "O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique."},
        {"no 300 dpi template", Modelo, "SELECT 1", "x", " ", "2", 1.5,
         "O campo Código ZPL 300 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique."},
        {"no 203 dpi template", Modelo, "SELECT 1", std::nullopt, "x", "1", 1.5,
         "O campo Código ZPL 203 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique."},
        {"an unknown resolution", Modelo, "SELECT 1", "x", "x", "4", 1.5,
         "A resolução de impressora (4) do Layout Etiqueta (%1) não é 1, 2 nem 3. Por favor verifique."},
        {"a parameter outside the list", Modelo,
         "SELECT CAST(:PESO AS numeric) AS \"P\", CAST(:OUTRO AS varchar) AS \"O\"", "x", std::nullopt, "1", 1.5,
         "Parâmetro (OUTRO) informado no SQL do Layout de Etiqueta (%1) não previsto na Rotina de Impressão"},
        {"a value that is not of its type", Modelo, "SELECT CAST(:PESO AS numeric) AS \"P\"", "x", std::nullopt, "1",
         QStringLiteral("abc"), "Atenção Problemas no parâmetro PESO com valor abc e tipo de dados 6"},
    };
    for (const Caso& c : casos) {
        const int id = modelo(c.sql, c.t203, c.t300);
        if (c.layout == Campos)
            db().exec("UPDATE talvo_ven.layout_exp SET novo_layout = NULL WHERE id_layout_exp = $1::numeric",
                      {std::to_string(id)});
        if (c.layout == Nenhum)
            db().exec("DELETE FROM talvo_ven.layout_exp WHERE id_layout_exp = $1::numeric", {std::to_string(id)});
        TParametrosEtiquetaList lista(sessao);
        adiciona(lista, "PESO", c.peso, ftFloat);
        PortaTeste porta;
        // Any return without ErroImpressao is a failure, because every case here must be refused.
        try {
            lista.ImprimeEtiquetaZPL(porta.porta(), QString(), c.resolucao, id);
            ADD_FAILURE() << c.descricao << ": printed";
        } catch (const ErroImpressao& e) {
            // Only messages holding %1 get the layout id; the message for a wrong parameter type
            // has none.
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem.contains("%1") ? c.mensagem.arg(id) : c.mensagem)
                << c.descricao;
        }
        EXPECT_EQ(porta.recebido(), QByteArray()) << c.descricao;
        // A deleted layout has no row to read a date from, so only the others are checked for
        // being left unused.
        if (c.layout != Nenhum) {
            EXPECT_EQ(usadoEm(id), "2020-01-01") << c.descricao;
        }
    }
}

// The senders outside the database.
class EnvioImpressoraTest : public ::testing::Test {
protected:
    // The senders write into this folder, so the tests stop if it could not be made.
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }
    QString caminho(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }
    QByteArray conteudo(const char* nome) const
    {
        QFile f(caminho(nome));
        // "(missing)" keeps an absent file from ever matching an expected byte string, the empty
        // one included.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Writes the given bytes to etiqueta_1 in the scratch folder and returns its path, for use as
    // the thread's label file.
    QString arquivoEtiqueta(const QByteArray& bytes) const
    {
        QFile f(caminho("etiqueta_1"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir pasta;
};

TEST_F(EnvioImpressoraTest, TextGoesInUtf8WithCrLfAndBlankTextNowhere)
{
    // Text made only of blanks and line ends creates no file at the destination at all.
    EnviaTextoImpressora(QStringLiteral("   \r\n "), caminho("branco"));
    EXPECT_FALSE(QFile::exists(caminho("branco")));
    EnviaTextoImpressora(QString::fromUtf8("^XA^FDPeça^XZ"), caminho("tsprn"));
    // Text goes out in UTF-8, where ç is the two bytes C3 A7, and gets one CR LF appended.
    EXPECT_EQ(conteudo("tsprn"), QByteArray("^XA^FDPe\xc3\xa7" "a^XZ\r\n"));
    try {
        // A port inside a missing folder cannot be opened, which raises ErroImpressao with the
        // port named.
        EnviaTextoImpressora(QStringLiteral("^XA"), caminho("sem/pasta"));
        FAIL() << "sent";
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(caminho("sem/pasta")));
    }
}

TEST_F(EnvioImpressoraTest, TheThreadsLabelFileGoesOutAsOneLineInWindows1252)
{
    // The file's ç is the single byte E7. The expected output keeps that byte, joins the three
    // lines into one and ends with a single CR LF.
    const QString arquivo = arquivoEtiqueta(QByteArray("^XA\r\n^FDPe\xe7" "a^FS\r\n^XZ\r\n"));
    EXPECT_TRUE(EnviaArquivoImpressora(arquivo, caminho("porta")));
    EXPECT_EQ(conteudo("porta"), QByteArray("^XA^FDPe\xe7" "a^FS^XZ\r\n"));
    // A missing label file gives false, and the destination is never created.
    EXPECT_FALSE(EnviaArquivoImpressora(caminho("nenhum"), caminho("porta2")));
    EXPECT_FALSE(QFile::exists(caminho("porta2")));
}

TEST_F(EnvioImpressoraTest, TheThreadsPortSenderTellsWhichStepFailed)
{
    const QString arquivo = arquivoEtiqueta("^XA^XZ\r\n");
    struct Caso {
        QString porta;
        QString mensagem;
    };
    const Caso casos[] = {
        {caminho("sem/pasta"), QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(caminho("sem/pasta"))},
        {"/dev/full", "Problemas ao fechar a conexão com a impressora !"},
    };
    for (const Caso& c : casos) {
        try {
            EnviaArquivoImpressora(arquivo, c.porta);
            ADD_FAILURE() << c.porta.toStdString() << ": sent";
        } catch (const ErroImpressao& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        }
    }
}

TEST(FilaImpressao, GenericTextGoesAsItIsToTheFirstQueueOfThatName)
{
    // On a machine without cupsd the macro returns from the test, either skipping or failing it.
    INICIA_CUPS_PRIVADO(cups);
    // Two queues, each with its own listener; any connection to escritorio means a job went to the
    // wrong printer.
    OuvinteImpressora escritorio, zebra;
    ASSERT_EQ(cups.criaFila("Escritorio", escritorio.porta()), QString());
    ASSERT_EQ(cups.criaFila("ZebraGeneric01", zebra.porta()), QString());
    // The text uses bare \n line ends and non-ASCII letters, so any conversion or added line end
    // would show in the bytes received.
    const QString zpl = QString::fromUtf8("^XA\n^FDPeça Aã^FS\n^XZ");

    // The lowercase port name "generic" is expected to reach the queue ZebraGeneric01 and never
    // Escritorio.
    EnviaTextoImpressora(zpl, QStringLiteral("generic"));
    // Waits for the backend's connection to close, so every byte of the job is in recebido.
    ASSERT_TRUE(zebra.aguarda(1));
    EXPECT_EQ(zebra.recebido(), zpl.toUtf8()) << "the bytes unchanged, no line end added";
    EXPECT_EQ(cups.titulos("ZebraGeneric01"), QStringList{"Spooler Document Name"});
    EXPECT_EQ(escritorio.conexoes(), 0);

    // The thread's label file through the queue: its lines joined, CR LF at the end.
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath("etiqueta_1"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("^XA\r\n^XZ\r\n");
    arquivo.close();
    EXPECT_TRUE(EnviaArquivoImpressora(arquivo.fileName(), QStringLiteral("GENERIC")));
    // Ended connections are counted from the start, so 2 means the second job's connection has
    // closed too.
    ASSERT_TRUE(zebra.aguarda(2));
    // The listener's buffer keeps growing across connections, so the second job's bytes follow the
    // first's.
    EXPECT_EQ(zebra.recebido(), zpl.toUtf8() + "^XA^XZ\r\n");
    EXPECT_EQ(escritorio.conexoes(), 0);
}

TEST(FilaImpressao, ARefusedJobOrNoQueueOfThatNameIsAFailure)
{
    INICIA_CUPS_PRIVADO(cups);
    OuvinteImpressora escritorio, zebra;
    ASSERT_EQ(cups.criaFila("Escritorio", escritorio.porta()), QString());
    ASSERT_EQ(cups.criaFila("ZebraGeneric01", zebra.porta()), QString());
    // lpadmin -E made the queue accept jobs; cupsreject makes it refuse them while it stays
    // defined.
    ASSERT_EQ(cups.rejeita("ZebraGeneric01"), QString());
    try {
        EnviaTextoImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("GENERIC"));
        FAIL() << "a rejecting queue took the job";
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Problemas ao abrir conexão com a porta GENERIC da impressora !");
    }
    // Label code never goes to some other printer.
    EXPECT_THROW(EnviaImpressoraSpooler(QStringLiteral("Inexistente"), QStringLiteral("^XA^XZ")), ErroImpressao);
    EXPECT_EQ(escritorio.conexoes() + zebra.conexoes(), 0);
    // No job was even queued on Escritorio, not just left unsent.
    EXPECT_TRUE(cups.titulos("Escritorio").isEmpty());
}

} // namespace
} // namespace talvo::test
