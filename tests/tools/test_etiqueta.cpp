// The label command as a plant engineer runs it, on a copy of the demo plant:
// its three layouts rendered to standard output and to a port, and a layout
// that does not exist refused with the label thread's message.

#include "PgTest.h"
#include "QtPrint.h"

#include <QProcess>
#include <QTemporaryDir>

namespace talvo::test {
namespace {

struct Saida {
    int codigo = -1;
    QString saida;
    QString erro;
};

class EtiquetaComando : public PlantTest {
protected:
    Saida executa(QStringList argumentos) const
    {
        argumentos.prepend(QString::fromStdString(plant().conninfo()));
        argumentos.prepend(QStringLiteral("--conninfo"));
        QProcess p;
        p.start(TALVO_ETIQUETA, argumentos);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

const QString Destino = QString::fromUtf8(
    "^XA^CI27^PW800^LL400\n"
    "^FO30,25^A0N,34,34^FDFrigorífico Serra Azul S.A.^FS\n"
    "^FO30,70^A0N,30,30^FDRASTREABILIDADE DO ABATE^FS\n"
    "^FO30,120^A0N,30,30^FDLOTE: 0042    DIA: 15  ^FS\n"
    "^FO30,165^A0N,30,30^FDABATE: 01/12/2026   PRODUÇÃO: 02/12/2026^FS\n"
    "^FO30,210^A0N,30,30^FDVALIDADE: 12/12/2026^FS\n"
    "^FO30,260^A0N,26,26^FDS.I.F. 2154 - PRODUTO SOB INSPEÇÃO FEDERAL^FS\n"
    "^XZ\n");
const QStringList ParametrosDestino{"--param", "LOTE=0042", "--param", "DIA=15", "--param", "DATA_ABATE=01/12/2026",
                                    "--param", "DATA_PRODUCAO=02/12/2026"};

TEST_F(EtiquetaComando, RendersTheDemoPlantsThreeLayouts)
{
    // The slaughter-destination field layout, for parameters given by hand.
    Saida s = executa(QStringList{"--layout", "2"} + ParametrosDestino);
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(s.saida, Destino);

    // The line's field layout, for a weighing of the demo.
    s = executa({"--layout", "1", "--pesagem", "5"});
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
    const QStringList linha = s.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linha.size(), 10) << s.saida.toStdString();
    EXPECT_EQ(linha.first(), "^XA^CI27^PW800^LL480");
    EXPECT_TRUE(linha.contains(QString::fromUtf8("^FO30,135^A0N,30,30^FDLinha: Desossa Bovinos  OP: 1001  Peça: 0005^FS")))
        << s.saida.toStdString();
    EXPECT_EQ(linha.last(), "^XZ");

    // The materials' template layout, for a box, at the printer's three resolutions.
    for (const auto& [resolucao, largura] : {std::pair{"1", "^PW800"}, {"2", "^PW1200"}, {"3", "^PW2400"}}) {
        s = executa({"--layout", "3", "--caixa", "1", "--resolucao", resolucao});
        EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
        EXPECT_TRUE(s.saida.startsWith(QStringLiteral("^XA\n^CI28\n") + largura)) << s.saida.toStdString();
        EXPECT_TRUE(s.saida.contains("^FD00012001^FS")) << "the box's number in its bar code";
        EXPECT_TRUE(s.saida.endsWith("^XZ\n"));
    }
}

TEST_F(EtiquetaComando, SendsToAPortAsTheTerminalDoes)
{
    QTemporaryDir pasta;
    const QString porta = pasta.filePath("etiqueta.prn");
    const Saida s = executa(QStringList{"--layout", "2", "--porta", porta} + ParametrosDestino);
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(s.saida, QString());
    QFile f(porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The label file's lines joined, in the label printers' code page.
    QString esperado = Destino;
    esperado.remove('\n');
    EXPECT_EQ(f.readAll(), esperado.toLatin1() + "\r\n");
}

TEST_F(EtiquetaComando, RefusesWhatItCannotRender)
{
    Saida s = executa({"--layout", "99"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.saida, QString());
    EXPECT_EQ(s.erro.trimmed(), QString::fromUtf8("Verifique a existência do Layout Informado(99)!"));

    // The materials' template without a box: no label.
    s = executa({"--layout", "3"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.saida, QString());
    EXPECT_EQ(s.erro.trimmed(), QString::fromUtf8("O SQL do layout não devolveu nenhuma linha com esses parâmetros."));

    // A template whose statement declares a parameter nobody gives.
    db().exec("INSERT INTO talvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta)"
              " VALUES (97, 'Outro', 1, 1, 'SELECT CAST(:OUTRO AS varchar) AS \"O\"', '<<O>>')");
    s = executa({"--layout", "97"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.erro.trimmed(), QString::fromUtf8("Parâmetro (OUTRO) informado no SQL do Layout de Etiqueta (97) "
                                                  "não previsto na Rotina de Impressão"));
    // Given by hand, it is bound.
    s = executa({"--layout", "97", "--param", "outro=valor"});
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(s.saida, "valor\n");
}

TEST(EtiquetaAjuda, SaysHow)
{
    QProcess p;
    p.start(TALVO_ETIQUETA, {"--help"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* opcao : {"--layout", "--caixa", "--pesagem", "--param", "--porta", "--resolucao", "GENERIC"})
        EXPECT_TRUE(ajuda.contains(QLatin1String(opcao))) << opcao;
}

} // namespace
} // namespace talvo::test
