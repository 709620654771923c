// Label jobs in the background against the plant database: the worker's own
// connection with the screens' session, jobs one after the other, box
// numbers, second copies, field layouts through the label file, messages
// through the interaction seam, and stopping the worker.

#include "DataAccessTest.h"
#include "Dialogos.h"
#include "FormatSettings.h"
#include "PortaTeste.h"
#include "Query.h"
#include "U_GeraEtiquetaProducao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace talvo::test {
namespace {

// TMPDIR points at the scratch folder, so the worker's label files land under its TALVO folder,
// where restosEtiquetas looks.
class GeraEtiquetaTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        ASSERT_TRUE(temporaria.isValid());
        tmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // The worker is destroyed first, while its temporary folder and the database fixture still
        // exist. Only then do TMPDIR and the database go back.
        fila.reset();
        qputenv("TMPDIR", tmpAnterior);
        DataAccessTest::TearDown();
    }

    int modelo(const std::string& sql, const std::string& texto)
    {
        // Static and pre-incremented, so ids run 8301, 8302 and on across the whole run.
        const int id = ++ultimo;
        CriaModelo(db(), id, sql, texto);
        return id;
    }
    // A field layout of one free register: "^XA" + the column NOME + "^XZ" on
    // two lines.
    int campos(const std::string& sql, int ativo = 1)
    {
        const int id = ++ultimo;
        db().exec("INSERT INTO talvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)"
                  " VALUES ($1::numeric, 'Campos', $2::numeric, 0, $3)",
                  {std::to_string(id), std::to_string(ativo), sql});
        const std::string r1 = std::to_string(id * 10 + 1), r2 = std::to_string(id * 10 + 2);
        db().exec("INSERT INTO talvo_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)"
                  " VALUES ($1::numeric, $3::numeric, 1, 0), ($2::numeric, $3::numeric, 2, 0)",
                  {r1, r2, std::to_string(id)});
        db().exec("INSERT INTO talvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo,"
                  " conteudo) VALUES ($1::numeric * 10 + 1, $1::numeric, 1, 'C', '^XA^FD'),"
                  " ($1::numeric * 10 + 2, $1::numeric, 2, 'V', 'NOME'), ($2::numeric * 10 + 1, $2::numeric, 1, 'C', '^XZ')",
                  {r1, r2});
        return id;
    }

    // The baseline job is one label on station DESOSSA09, the station the second-copy log is
    // expected to record.
    TEtiqueta etiqueta(double layout, const QString& porta)
    {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.nomeTerminal = QStringLiteral("DESOSSA09");
        e.idLayoutImpressao = layout;
        e.portaImpressora = porta;
        return e;
    }
    // Built on first use. The spy is attached at once, so no etiquetaTerminada emitted by any
    // later job is missed.
    TGeraEtiquetaTesteira& worker()
    {
        if (!fila) {
            fila = std::make_unique<TGeraEtiquetaTesteira>();
            terminados = std::make_unique<QSignalSpy>(fila.get(), &TGeraEtiquetaTesteira::etiquetaTerminada);
        }
        return *fila;
    }
    // Waits for the job (answering its messages); whether its labels were printed.
    std::optional<bool> espera(quint64 job)
    {
        std::optional<bool> impressa;
        (void)QTest::qWaitFor(
            [&] {
                for (const QList<QVariant>& sinal : *terminados)
                    if (sinal.at(0).toULongLong() == job)
                        impressa = sinal.at(1).toBool();
                return impressa.has_value();
            },
            20000);
        return impressa;
    }
    QStringList mensagens() const
    {
        QStringList textos;
        for (const auto& v : operador.vistos)
            textos << v.texto;
        return textos;
    }
    QByteArray arquivo(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Label files the worker left under $TMPDIR/TALVO, by name.
    QStringList restosEtiquetas() const
    {
        return QDir(temporaria.filePath("TALVO")).entryList(QDir::Files);
    }

    DialogosRoteirizados operador;
    QTemporaryDir temporaria;
    QByteArray tmpAnterior;
    std::unique_ptr<TGeraEtiquetaTesteira> fila;
    std::unique_ptr<QSignalSpy> terminados;
    static inline int ultimo = 8300;
};

TEST_F(GeraEtiquetaTest, AJobRunsOnItsOwnConnectionUnderTheScreensSession)
{
    const int id = modelo("SELECT pg_backend_pid() AS \"PID\", current_user AS \"PAPEL\","
                          " talvo.pkg_talvo_get_empresa() AS \"EMPRESA\", current_setting('DateStyle') AS \"DATAS\"",
                          "<<PID>>|<<PAPEL>>|<<EMPRESA>>|<<DATAS>>");
    // This Query runs on the screens' connection. It takes the role and formats a job is expected
    // to copy, then records that connection's backend pid.
    Query tela;
    tela.sql() = QStringList{"SET ROLE talvo_user"};
    tela.execSql();
    tela.sql() = QStringList{"SELECT talvo.set_nls_parameters()"};
    tela.execSql();
    tela.sql() = QStringList{"SELECT pg_backend_pid() AS PID"};
    tela.open();
    const qint64 pidTela = tela.fieldByName("PID").asInteger();

    // The job runs while the screen has a transaction open (the first job
    // holds the worker on its message until then): the transaction neither
    // holds the job back nor takes its statements.
    const QString porta = temporaria.filePath("porta.prn");
    // 8995 names no layout row, so this job ends in the message that holds the worker.
    worker().CriarEtq(etiqueta(8995, porta));
    const quint64 job = worker().CriarEtq(etiqueta(id, porta));
    shared().startTransaction();
    // While the screen's transaction is open, queuing a job is expected to raise DatabaseError.
    EXPECT_THROW(worker().CriarEtq(etiqueta(id, porta)), DatabaseError) << "a label only for what was committed";
    EXPECT_EQ(espera(job), std::optional(true)) << mensagens().join('\n').toStdString();
    shared().rollback();

    // The port file holds one line, "pid|role|company|DateStyle", from the job's own connection.
    const QStringList campos = QString::fromUtf8(arquivo(porta)).trimmed().split('|');
    ASSERT_EQ(campos.size(), 4) << campos.join('|').toStdString();
    // A different backend pid shows the job did not use the screen's connection.
    EXPECT_NE(campos[0].toLongLong(), pidTela);
    EXPECT_EQ(campos.mid(1), (QStringList{"talvo_user", "1", "ISO, DMY"}));
    // The job's own connection committed the use date, so the screen's rollback cannot undo it.
    EXPECT_EQ(db().value("SELECT to_char(data_ultima_utilizacao, 'YYYY') FROM talvo_ven.layout_exp"
                         " WHERE id_layout_exp = $1::numeric",
                         {std::to_string(id)}),
              db().value("SELECT to_char(localtimestamp, 'YYYY')"))
        << "the layout's use stays recorded after the screen's rollback";
}

TEST_F(GeraEtiquetaTest, JobsPrintOneAfterTheOtherWithTheFormatsOfWhenTheyWereQueued)
{
    const int tres = modelo("SELECT n AS \"N\", 1.5 AS \"V\" FROM generate_series(1, 3) n", "^XA<<N>> <<V>>^XZ");
    PortaTeste porta;
    // These formats are process-wide. They are saved here and restored only after the last job has
    // finished.
    FormatSettings& formatos = FormatSettings::current();
    const FormatSettings anteriores = formatos;
    formatos.decimalSeparator = QLatin1Char(',');

    // The first job waits on its message while the others are queued.
    const quint64 semLayout = worker().CriarEtq(etiqueta(8999, porta.porta()));
    const quint64 a = worker().CriarEtq(etiqueta(tres, porta.porta()));
    // a was queued with the comma, and b is queued after the switch to '.'. The output shows that
    // each job keeps the formats it was queued with.
    formatos.decimalSeparator = QLatin1Char('.');
    const quint64 b = worker().CriarEtq(etiqueta(tres, porta.porta()));
    const auto depois = espera(b);
    formatos = anteriores;

    EXPECT_EQ(espera(semLayout), std::optional(false));
    EXPECT_EQ(espera(a), std::optional(true));
    EXPECT_EQ(depois, std::optional(true));
    EXPECT_EQ(mensagens(), QStringList{"Verifique a existência do Layout Informado(8999)!"});
    // All of a's labels come before any of b's: jobs run one after the other, never interleaved.
    EXPECT_EQ(porta.recebido(), QByteArray("^XA1 1,5^XZ\r\n^XA2 1,5^XZ\r\n^XA3 1,5^XZ\r\n"
                                           "^XA1 1.5^XZ\r\n^XA2 1.5^XZ\r\n^XA3 1.5^XZ\r\n"));
    ASSERT_EQ(terminados->size(), 3);
    EXPECT_EQ(terminados->at(0).at(0).toULongLong(), semLayout);
    EXPECT_EQ(terminados->at(2).at(0).toULongLong(), b);
}

TEST_F(GeraEtiquetaTest, BoxNumbers)
{
    const int id = modelo("SELECT CAST(:NUMERO_CAIXA AS varchar) AS \"CAIXA\"", "<<CAIXA>>");
    struct Caso {
        const char* descricao;
        bool fabrica;        // the company prints the factory code (7) of the line
        QString numero;
        QVariant caixa;      // the box's id, when it exists
        int etiquetas;
        QByteArray impresso;
        QString mensagem;
    };
    // Even 0 labels print one. A given number comes first, then numbers from the sequence;
    // "isento" repeats as given. An existing box without a number prints nothing and produces a
    // message.
    const Caso casos[] = {
        {"a new box", false, "", QVariant(), 0, "00005001\r\n", ""},
        {"a new box with the factory code", true, "", QVariant(), 1, "00005001007\r\n", ""},
        {"the given number first, then new ones", false, "00000042", QVariant(), 3,
         "00000042\r\n00005001\r\n00005002\r\n", ""},
        {"exempt", false, "isento", QVariant(), 2, "isento\r\nisento\r\n", ""},
        {"a box that exists keeps its number", false, "00012001", 1.0, 2, "00012001\r\n00012001\r\n", ""},
        {"a box that exists without a number", false, "", 1.0, 1, "",
         "A caixa (1) não tem número: a etiqueta não foi impressa."},
    };
    for (const Caso& c : casos) {
        // The sequence is reset so its next value is 5001, printed zero-padded as "00005001". With
        // the factory code 7 it becomes "00005001007".
        db().exec("SELECT setval('talvo_pcp.sq_numero_caixa', 5000)");
        db().exec("UPDATE talvo_pcp.parametro_numero_etiqueta SET imprime_empresa = $1::numeric", {c.fabrica ? "1" : "0"});
        db().exec("UPDATE talvo_pcp.linha_producao SET codigo_fabrica = 7 WHERE id_linha_producao = 1");
        // Messages are cleared so each case sees only its own.
        operador.vistos.clear();
        PortaTeste porta;
        TEtiqueta e = etiqueta(id, porta.porta());
        e.idLinhaProducao = 1;
        e.numeroCaixa = c.numero;
        // The box id is null for a new box and 1.0 for an existing one.
        e.idLoteEntrada = c.caixa;
        e.qtdEtiquetas = c.etiquetas;
        // A case prints only when it expects no message.
        EXPECT_EQ(espera(worker().CriarEtq(e)), std::optional(c.mensagem.isEmpty())) << c.descricao;
        EXPECT_EQ(porta.recebido(), c.impresso) << c.descricao;
        EXPECT_EQ(mensagens(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.descricao;
    }
}

TEST_F(GeraEtiquetaTest, ASecondCopyIsMarkedOnItsBoxAndAFailedOnePutsTheMarkBack)
{
    const int imprime = modelo("SELECT CAST(:ID_LOTE_ENTRADA AS numeric) AS \"ID\"", "<<ID>>");
    const int inativo = campos("SELECT 'x' AS \"NOME\"", 0);
    // Box 2 carries box 1's number: only the box of the job is touched.
    db().exec("UPDATE talvo_pcp.lote_entrada SET numero_caixa = '00012001', segunda_via = 1 WHERE id_lote_entrada = 2");
    struct Caso {
        const char* descricao;
        std::optional<std::string> antes;
        int layout;
        std::optional<std::string> depois;
    };
    const Caso casos[] = {
        {"printed", "0", imprime, "1"},
        {"failed, an earlier copy's mark kept", "1", inativo, "1"},
        {"failed, never marked", std::nullopt, inativo, std::nullopt},
        {"failed on a missing layout", "0", 8998, "0"},
    };
    const QString porta = temporaria.filePath("segunda.prn");
    for (const Caso& c : casos) {
        // Box 1's mark before the job: "0", "1", or NULL when std::nullopt is bound.
        db().exec("UPDATE talvo_pcp.lote_entrada SET segunda_via = $1::numeric WHERE id_lote_entrada = 1", {c.antes});
        // The log is emptied, so its single row must be this case's copy.
        db().exec("DELETE FROM talvo_pcp.segunda_via");
        TEtiqueta e = etiqueta(c.layout, porta);
        e.seta2ViaImpressa = true;
        e.idMotivoSegundaVia = 3;
        e.idLoteEntrada = 1.0;
        e.numeroCaixa = QStringLiteral("00012001");
        // The return value is not needed; everything is checked in the tables.
        espera(worker().CriarEtq(e));
        // A printed copy leaves 1. A failure brings back the earlier value, NULL included, and a
        // missing layout leaves the earlier "0".
        EXPECT_EQ(db().value("SELECT segunda_via FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 1"), c.depois)
            << c.descricao;
        EXPECT_EQ(db().value("SELECT segunda_via FROM talvo_pcp.lote_entrada WHERE id_lote_entrada = 2"), "1")
            << c.descricao;
        const PgResult log = db().exec("SELECT id_lote_entrada, id_motivo_segunda_via, estacao FROM talvo_pcp.segunda_via");
        // The second-copy record stays even when the print failed.
        ASSERT_EQ(log.rows(), 1) << c.descricao << ": the copy stays recorded";
        EXPECT_EQ(log.text(0, 0) + " " + log.text(0, 1) + " " + log.text(0, 2), "1 3 DESOSSA09") << c.descricao;
    }
}

TEST_F(GeraEtiquetaTest, AFieldLayoutGoesThroughALabelFileThatIsRemoved)
{
    // The 'Peça' text checks that the field layout's bytes reach the port in Windows-1252, where ç
    // is E7.
    const int id = campos("SELECT CAST('Peça ' || :NUMERO_CAIXA AS varchar) AS \"NOME\"");
    // A file an earlier run left with the box's name stays as it was.
    QDir().mkpath(temporaria.filePath("TALVO"));
    QFile resto(temporaria.filePath("TALVO/etiqueta_777"));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("antigo");
    resto.close();

    const QString porta = temporaria.filePath("campos.prn");
    TEtiqueta e = etiqueta(id, porta);
    e.numeroCaixa = QStringLiteral("777");
    EXPECT_EQ(espera(worker().CriarEtq(e)), std::optional(true)) << mensagens().join('\n').toStdString();
    // Both registers' lines reach the port joined into one line with a single CR LF.
    EXPECT_EQ(arquivo(porta), QByteArray("^XA^FDPe\xe7" "a 777^XZ\r\n"));
    // Only the earlier file is left: the job removed its own label file and did not touch that
    // one.
    EXPECT_EQ(restosEtiquetas(), QStringList{"etiqueta_777"});
    EXPECT_EQ(arquivo(resto.fileName()), QByteArray("antigo"));
}

TEST_F(GeraEtiquetaTest, AFieldLayoutThatCannotPrintSaysWhy)
{
    // Both parameters are used, but the filter leaves no row, which triggers the "no rows" message
    // listing them.
    const std::string semLinhas = "SELECT 'x' AS \"NOME\" WHERE :NUMERO_CAIXA = 'nenhuma' AND :ID_LOTE_ENTRADA = 0";
    struct Caso {
        const char* descricao;
        std::string sql;
        int ativo;
        QString porta;  // empty: a file of the test
        QString mensagem;  // %1 the layout's id
    };
    const QString semPasta = temporaria.filePath("sem/pasta");
    const Caso casos[] = {
        {"inactive", "SELECT 'x' AS \"NOME\"", 0, "", "O Layout Informado(%1) encontra-se inativo! Por favor, verifique!"},
        {"no rows", semLinhas, 1, "",
         "Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: NUMERO_CAIXA = 00012001\r"
         "ID_LOTE_ENTRADA = 1\rTotal parametros: 2"},
        {"a port that does not open", "SELECT 'x' AS \"NOME\"", 1, semPasta,
         QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(semPasta)},
        {"a field the statement lacks", "SELECT 'x' AS \"OUTRO\"", 1, "", "Erro ao Imprimir Etiqueta."},
    };
    for (const Caso& c : casos) {
        operador.vistos.clear();
        const int id = campos(c.sql, c.ativo);
        // Cases without a port of their own use falha.prn, which no failure may create.
        const QString porta = c.porta.isEmpty() ? temporaria.filePath("falha.prn") : c.porta;
        TEtiqueta e = etiqueta(id, porta);
        e.numeroCaixa = QStringLiteral("00012001");
        e.idLoteEntrada = 1.0;
        EXPECT_EQ(espera(worker().CriarEtq(e)), std::optional(false)) << c.descricao;
        // Each failure shows exactly one message, through the F_MensagemPadrao form.
        ASSERT_EQ(operador.vistos.size(), 1u) << c.descricao;
        EXPECT_EQ(operador.vistos[0].objeto, "F_MensagemPadrao");
        QString esperada = c.mensagem.contains("%1") ? c.mensagem.arg(id) : c.mensagem;
        // The \r in the expected text appears as \n in what the operator saw. Only the start is
        // compared, since the text may go on.
        EXPECT_TRUE(operador.vistos[0].texto.startsWith(esperada.replace('\r', '\n')))
            << c.descricao << ": " << operador.vistos[0].texto.toStdString();
        EXPECT_FALSE(QFile::exists(temporaria.filePath("falha.prn"))) << c.descricao;
        // No failure leaves a label file behind.
        EXPECT_TRUE(restosEtiquetas().isEmpty()) << c.descricao;
    }
}

TEST_F(GeraEtiquetaTest, AJobThatCannotConnectSaysSo)
{
    const int id = modelo("SELECT 1 AS \"N\"", "<<N>>");
    // Connections to the plant database are refused, so the worker's own connection fails.
    const PgConnection administrador(adminConninfo());
    administrador.exec("ALTER DATABASE " + plant().name() + " ALLOW_CONNECTIONS false");
    const auto job = worker().CriarEtq(etiqueta(id, temporaria.filePath("n.prn")));
    const auto impressa = espera(job);
    // Connections are allowed again before any assertion, so a failing check cannot leave the
    // database closed to the following tests.
    administrador.exec("ALTER DATABASE " + plant().name() + " ALLOW_CONNECTIONS true");
    EXPECT_EQ(impressa, std::optional(false));
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_TRUE(operador.vistos[0].texto.startsWith("A etiqueta não foi impressa:")) << operador.vistos[0].texto.toStdString();
    EXPECT_FALSE(QFile::exists(temporaria.filePath("n.prn")));
}

TEST_F(GeraEtiquetaTest, StoppingWhileTheOperatorHasTheJobsMessage)
{
    // The operator's message is open when the worker is told to stop (a host
    // calling LibExit from it): the stop returns, and the job ends there.
    operador.padrao = [this](QDialog&) {
        // Encerra is called from inside the message's dialog, while the worker is still in that
        // job.
        fila->Encerra();
        return int(QDialog::Accepted);
    };
    const int id = modelo("SELECT 1 AS \"N\"", "<<N>>");
    const QString porta = temporaria.filePath("depois.prn");
    // 8997 names no layout, so this job opens the message. The real job is queued behind it.
    worker().CriarEtq(etiqueta(8997, porta));
    worker().CriarEtq(etiqueta(id, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !operador.vistos.empty(); }, 20000));
    // Once stopped, the worker is expected to take no job and return 0.
    EXPECT_EQ(worker().CriarEtq(etiqueta(id, porta)), 0u) << "no job after the stop";
    // Pending events are processed, so any message shown after the stop would be recorded.
    QTest::qWait(0);
    EXPECT_EQ(operador.vistos.size(), 1u);
    EXPECT_FALSE(QFile::exists(porta)) << "the queued job was dropped";
}

TEST_F(GeraEtiquetaTest, TheLibrarysQueueStopsWithAJobWaitingOnItsMessage)
{
    // The library's queue, not the fixture's worker, gets a job with no layout (8996), whose
    // message is pending.
    FilaEtiquetas().CriarEtq(etiqueta(8996, temporaria.filePath("x.prn")));
    // The message may already wait on this thread's event queue: the stop
    // neither waits for the operator nor lets it show afterwards.
    EncerraFilaEtiquetas();
    QTest::qWait(0);
    EXPECT_TRUE(operador.vistos.empty());
    // A second stop, on a queue already stopped, is expected to return without error.
    EncerraFilaEtiquetas();
}

} // namespace
} // namespace talvo::test
