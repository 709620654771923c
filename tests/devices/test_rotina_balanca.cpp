// The configurable scale frame parser: weight field, stability rules, the
// length and weighing-number gates, the bracketed protocol, the stream
// accumulator, its set-up from the scale item, and damaged frames.

#include "FormatSettings.h"
#include "QtPrint.h"
#include "QuadrosAleatorios.h"
#include "Rotinas.h"
#include "U_RotinaBalanca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace talvo::test {
namespace {

// The scale item's frame settings as the tests vary them.
struct Ajustes {
    qint16 PosicaoEstab = 1;
    const char* Caracter = "S";
    qint16 PosicaoPeso = 2;
    qint16 TamanhoPeso = 6;
    qint16 Decimais = 3;
    qint16 UtilizaEstab = 1;
    qint16 Verificacoes = 0;
    bool Prt1 = false;
    qint16 TamanhoBuffer = 0;
    qint16 Protocolo = 0;
};

void Ajusta(TBalanca& balanca, const Ajustes& a)
{
    balanca.setPosicaoCaracterEstabilizacao(a.PosicaoEstab);
    balanca.setCaracterPesoEstavel(QString::fromLatin1(a.Caracter));
    balanca.setPosicaoInicioPeso(a.PosicaoPeso);
    balanca.setTamanhoPeso(a.TamanhoPeso);
    balanca.setCasasDecimaisPeso(a.Decimais);
    balanca.setUtilizaEstabilizacaoBalanca(a.UtilizaEstab);
    balanca.setQuantidadeVerificacoesPeso(a.Verificacoes);
    balanca.setUtilizaProtocoloPrt1(a.Prt1);
    balanca.setTamanhoBuffer(a.TamanhoBuffer);
    balanca.setProtocoloCapturaPeso(a.Protocolo);
}

// One frame and what the parser shows after it.
struct Passo {
    const char* quadro;
    double peso;
    bool estavel;
    bool processada;
};

void Percorre(TBalanca& balanca, std::initializer_list<Passo> passos)
{
    int n = 0;
    for (const Passo& p : passos) {
        ++n;
        const QString quadro = QString::fromLatin1(p.quadro);
        balanca.processarString(quadro);
        EXPECT_DOUBLE_EQ(balanca.Peso(), p.peso) << "frame " << n << ": " << Visivel(quadro);
        EXPECT_EQ(balanca.PesoEstavel(), p.estavel) << "frame " << n << ": " << Visivel(quadro);
        EXPECT_EQ(balanca.StringProcessada(), p.processada) << "frame " << n << ": " << Visivel(quadro);
    }
}

// The weighing screens read scale data under the scale's separators; each
// test leaves the process-wide format as it found it.
class RotinaBalancaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        salvo_ = FormatSettings::current();
        AjustaSeparadores();
    }
    void TearDown() override { FormatSettings::current() = salvo_; }

private:
    FormatSettings salvo_;
};

TEST_F(RotinaBalancaTest, CampoDePesoPorPosicaoTamanhoEDecimais)
{
    constexpr double anterior = 777;  // the previous weight, which a refused field repeats
    struct Caso {
        const char* quadro;
        qint16 posicao;
        qint16 tamanho;
        qint16 decimais;
        double peso;
    };
    const Caso casos[] = {
        {"AB001234CD", 3, 6, 2, 12.34},
        {"XX  1.234", 3, 7, 3, 1.234},          // blanks lead; the one "." is dropped
        {"XX 1,234.5", 3, 8, 1, 1234.5},        // the first "," and the first "." go
        {"1.2.5", 1, 5, 0, 12.5},               // a second "." is the decimal point
        {"\r\n001234", 1, 6, 2, 12.34},         // CR and LF go before the cut
        {"001234\r\n", 1, 8, 2, 12.34},
        {"0012", 3, 6, 2, 0.12},                // cut short at the end of the frame
        {"001234", 0, 6, 2, 12.34},             // a position below 1 counts as 1
        {"000000", 1, 6, 3, 0},
        {"1234", 1, 4, 0, 1234},
        {"XX-01234", 3, 6, 2, anterior},        // a sign is never read
        {"+01234", 1, 6, 2, anterior},
        {"1.2.3.4", 1, 7, 0, anterior},         // three separators
        {"12A34", 1, 5, 0, anterior},
        {"12 34", 1, 5, 0, anterior},           // a blank inside the number
        {"      ", 1, 6, 2, anterior},
        {"AB", 3, 6, 2, anterior},              // the field lies past the frame
        {"1e5000", 1, 6, 0, anterior},
    };
    for (const Caso& c : casos) {
        TBalanca balanca;
        Ajusta(balanca, {.PosicaoPeso = 1, .TamanhoPeso = 3, .Decimais = 0});
        balanca.processarString(QStringLiteral("777"));
        ASSERT_EQ(balanca.Peso(), anterior);
        balanca.setPosicaoInicioPeso(c.posicao);
        balanca.setTamanhoPeso(c.tamanho);
        balanca.setCasasDecimaisPeso(c.decimais);
        const QString quadro = QString::fromLatin1(c.quadro);
        EXPECT_DOUBLE_EQ(balanca.ExtraiPeso(quadro), c.peso) << Visivel(quadro);
    }
}

TEST_F(RotinaBalancaTest, EstabilidadePorCaracterPorRepeticaoOuPorProtocolo)
{
    // Frames: stability character at 1, weight at 2..7 with 3 decimals.
    struct Caso {
        const char* nome;
        Ajustes ajustes;
        QStringList quadros;
        const char* estaveis;
    };
    const Caso casos[] = {
        {"character S", {}, {"S001234", "M001234", "S001500"}, "TFT"},
        {"CR and LF go before the character is read", {}, {"\r\nS001234", "\r\nM001234"}, "TF"},
        {"repetition ignored while the character rules", {.Verificacoes = 2},
         {"M001234", "M001234", "M001234", "M001234"}, "FFFF"},
        {"character rule with any other value: never stable", {.UtilizaEstab = 2}, {"S001234", "S001234"}, "FF"},
        {"fourth equal frame in a row", {.UtilizaEstab = 0, .Verificacoes = 3},
         {"M001234", "S001234", "M001234", "M001234", "M001500", "M001500"}, "FFFTFF"},
        {"a refused weight is no reading and does not count", {.UtilizaEstab = 0, .Verificacoes = 2},
         {"M001234", "M-01234", "MABCDEF", "M001234", "M001234"}, "FFFFT"},
        {"neither rule: never stable", {.UtilizaEstab = 0, .Verificacoes = 0}, {"S001234", "S001234", "S001234"},
         "FFF"},
        {"request/response: every reading stable", {.UtilizaEstab = 0, .Verificacoes = 0, .Prt1 = true},
         {"M001234", "M001500"}, "TT"},
        {"request/response over the character", {.Prt1 = true}, {"M001234"}, "T"},
        {"frame too short for the character", {.PosicaoEstab = 9, .Caracter = ""}, {"S001234"}, "F"},
    };
    for (const Caso& c : casos) {
        TBalanca balanca;
        Ajusta(balanca, c.ajustes);
        QString estaveis;
        for (const QString& quadro : c.quadros) {
            balanca.processarString(quadro);
            estaveis += balanca.PesoEstavel() ? u'T' : u'F';
        }
        EXPECT_EQ(estaveis, QString::fromLatin1(c.estaveis)) << c.nome;
    }
}

TEST_F(RotinaBalancaTest, TamanhoDoQuadroCortaOsLongosERepeteALeituraNosCurtos)
{
    struct Caso {
        qint16 tamanhoBuffer;
        const char* quadro;
        double peso;
        bool estavel;
        bool processada;
    };
    const Caso casos[] = {
        {7, "M0015", 9.999, true, false},  // short: the previous reading again
        {7, "", 9.999, true, false},
        {7, "M001500", 1.5, false, true},
        {7, "M0015009", 1.5, false, true},     // what lies past the length is not read
        {8, "\r\nM001500", 0.15, false, true},  // CR and LF count in the length
        {0, "M0015", 0.015, false, true},     // 0: any length
        {-1, "M0015", 0.015, false, true},
    };
    for (const Caso& c : casos) {
        TBalanca balanca;
        Ajusta(balanca, {});
        balanca.processarString(QStringLiteral("S009999"));
        balanca.setTamanhoBuffer(c.tamanhoBuffer);
        balanca.processarString(QString::fromLatin1(c.quadro));
        EXPECT_DOUBLE_EQ(balanca.Peso(), c.peso) << Visivel(QString::fromLatin1(c.quadro));
        EXPECT_EQ(balanca.PesoEstavel(), c.estavel) << Visivel(QString::fromLatin1(c.quadro));
        EXPECT_EQ(balanca.StringProcessada(), c.processada) << Visivel(QString::fromLatin1(c.quadro));
    }
}

TEST_F(RotinaBalancaTest, NumeroDaPesagemZeraACadaPesagemNova)
{
    TBalanca balanca;
    Ajusta(balanca, {.Caracter = "X", .PosicaoPeso = 0});
    balanca.setFormaEnvioPeso(1);
    balanca.setPosicaoInicioIndicadorPesagem(1);

    Percorre(balanca, {{"0001 001234", 0, true, true}});  // new weighing: zero, once
    EXPECT_EQ(balanca.TamanhoIndicadorPesagem(), 5);
    EXPECT_EQ(balanca.PosicaoInicioPeso(), 6);
    EXPECT_EQ(balanca.vSeqPesagemAnterior, 1);
    Percorre(balanca, {
                          {"0001 001234", 1.234, true, true},  // same weighing: its weight, always stable
                          {"0001 001250", 1.25, true, true},
                          {"0002 001300", 0, true, true},
                          // A refused weight is no reading: the one before the new weighing shows again.
                          {"0002 -01300", 1.25, true, false},
                          {"0002 001300", 1.3, true, true},
                          // Two new weighings in a row: the zero of the first becomes the previous reading.
                          {"0003 001400", 0, true, true},
                          {"0004 001500", 0, true, true},
                          {"0004 -01500", 0, true, false},
                      });
    // An unreadable number is taken as the same weighing; the weight then starts where the number does.
    Percorre(balanca, {{"00021300", 0.213, true, true}});
    EXPECT_EQ(balanca.TamanhoIndicadorPesagem(), 0);
    EXPECT_EQ(balanca.PosicaoInicioPeso(), 1);

    balanca.setPosicaoInicioIndicadorPesagem(3);
    Percorre(balanca, {{"XX0007 000500", 0, true, true}, {"XX0007 000500", 0.5, true, true}});
    EXPECT_EQ(balanca.PosicaoInicioPeso(), 8);
}

TEST_F(RotinaBalancaTest, ColchetesMalFormadosRepetemALeituraAnterior)
{
    struct Caso {
        const char* quadro;
        double peso;
        bool estavel;
        bool processada;
    };
    const Caso casos[] = {
        {"[12.5]", 12.5, true, true},
        {"[U12.5]", 12.5, false, true},  // moving
        {"[-1.5]", -1.5, true, true},
        {"[12.5]\r\n", 12.5, true, true},
        {"12.5", 12.5, true, true},
        {"[ 12.5 ]", 12.5, false, true},
        {"[[12.5]", 7, true, false},
        {"[12.5]]", 7, true, false},
        {"[1.2.5]", 7, true, false},
        {"[12U.5]", 7, true, false},
        {"[UU12.5]", 7, true, false},
        {"[ U12.5]", 7, true, false},
        {"[12.5]U", 7, true, false},
    };
    for (const Caso& c : casos) {
        TBalanca balanca;
        Ajusta(balanca, {.Protocolo = 2});
        for (int i = 0; i < 4; ++i)
            balanca.processarString(QStringLiteral("[7.0]"));
        ASSERT_EQ(balanca.Peso(), 7);
        for (int i = 0; i < 3; ++i)
            balanca.processarString(QString::fromLatin1(c.quadro));
        EXPECT_DOUBLE_EQ(balanca.Peso(), c.peso) << Visivel(QString::fromLatin1(c.quadro));
        EXPECT_EQ(balanca.PesoEstavel(), c.estavel) << Visivel(QString::fromLatin1(c.quadro));
        EXPECT_EQ(balanca.StringProcessada(), c.processada) << Visivel(QString::fromLatin1(c.quadro));
    }
}

TEST_F(RotinaBalancaTest, ColchetesContamSoNaTerceiraLeituraIgual)
{
    TBalanca balanca;
    Ajusta(balanca, {.Protocolo = 2});
    Percorre(balanca, {
                          {"[12.5]", 0, true, false},
                          {"[12.5]", 0, true, false},
                          {"[12.5]", 12.5, true, true},
                          {"[U13.0]", 12.5, false, false},
                          {"[U13.0]", 12.5, false, false},
                          {"[U13.0]", 13, false, true},
                          // Right after a new weight counts, the fall-back is the weight before it,
                          // with the stability of the last frame that did not count.
                          {"[1.2.5]", 12.5, false, false},
                          {"[13.0]", 13, true, true},
                          {"[1.2.5]", 12.5, false, false},
                          {"[abc]", 12.5, false, false},
                          {"[13.0]", 12.5, true, false},
                      });
}

TEST_F(RotinaBalancaTest, ColchetesEstabilidadePorRepeticao)
{
    TBalanca porRepeticao;
    Ajusta(porRepeticao, {.UtilizaEstab = 0, .Verificacoes = 2, .Protocolo = 2});
    Percorre(porRepeticao, {
                               {"[5.0]", 0, false, false},
                               {"[5.0]", 0, false, false},
                               {"[5.0]", 5, false, true},
                               {"[5.0]", 5, false, true},
                               {"[5.0]", 5, false, true},
                               {"[5.0]", 5, true, true},
                               {"[U5.0]", 5, false, true},
                           });

    // Neither rule: never stable; the request/response flag does not reach bracketed frames.
    TBalanca semRegra;
    Ajusta(semRegra, {.UtilizaEstab = 0, .Verificacoes = 0, .Prt1 = true, .Protocolo = 2});
    for (int i = 0; i < 6; ++i) {
        semRegra.processarString(QStringLiteral("[5.0]"));
        EXPECT_FALSE(semRegra.PesoEstavel()) << "frame " << i + 1;
    }
    EXPECT_EQ(semRegra.Peso(), 5);
}

TEST_F(RotinaBalancaTest, AjustaSeparadoresFixesTheDisplayFormats)
{
    FormatSettings::current() = FormatSettings{u',', u'.', QStringLiteral("dd/MM/yyyy")};
    AjustaSeparadores();
    EXPECT_EQ(FormatSettings::current().decimalSeparator, u'.');
    EXPECT_EQ(FormatSettings::current().thousandSeparator, u',');
}

// Scales write a decimal point: the same frames read the same weights
// whatever separators the process shows numbers with.
TEST_F(RotinaBalancaTest, FramesReadTheSameUnderEveryProcessFormat)
{
    for (const FormatSettings& formatos : {FormatSettings{u',', u'.', QStringLiteral("dd/MM/yyyy")},
                                           FormatSettings{u'.', u',', QStringLiteral("dd/MM/yyyy")}}) {
        SCOPED_TRACE(QString(formatos.decimalSeparator).toStdString());
        FormatSettings::current() = formatos;
        TBalanca colchetes;
        Ajusta(colchetes, {.Protocolo = 2});
        for (int i = 0; i < 3; ++i)
            colchetes.processarString(QStringLiteral("[12.5]"));
        EXPECT_DOUBLE_EQ(colchetes.Peso(), 12.5);

        TBalanca generica;
        Ajusta(generica, {.PosicaoPeso = 1, .TamanhoPeso = 5, .Decimais = 0});
        generica.processarString(QStringLiteral("00007"));
        EXPECT_DOUBLE_EQ(generica.Peso(), 7);
        generica.processarString(QStringLiteral("1.2.5"));
        EXPECT_DOUBLE_EQ(generica.Peso(), 12.5);
        generica.processarString(QStringLiteral("1,2.5"));
        EXPECT_DOUBLE_EQ(generica.Peso(), 125);
        generica.processarString(QStringLiteral("1,2,5"));
        EXPECT_DOUBLE_EQ(generica.Peso(), 125) << "a second comma is no number: the previous reading stays";
    }
}

TEST_F(RotinaBalancaTest, DigitosENumerosDeBalanca)
{
    const std::pair<const char*, const char*> digitos[] = {
        {"", ""}, {"a1b2c3", "123"}, {"-12.5 kg", "125"}, {"\x02" "007\r\n", "007"}};
    for (const auto& [texto, esperado] : digitos)
        EXPECT_EQ(SomenteNumeros(QString::fromLatin1(texto)), QString::fromLatin1(esperado)) << texto;
    EXPECT_EQ(SomenteNumeros(QString::fromUtf8("١٢3")), "3");  // other scripts' digits are not digits here

    const std::pair<const char*, std::optional<double>> numeros[] = {
        {" 12.5 ", 12.5}, {"-1.5", -1.5}, {"+2", 2}, {".5", 0.5}, {"007", 7},
        {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt},
        {"12,5", std::nullopt}, {"1 2", std::nullopt}, {"- 1", std::nullopt}, {"1-", std::nullopt},
        {"1e5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}};
    for (const auto& [texto, esperado] : numeros)
        EXPECT_EQ(NumeroBalanca(QString::fromLatin1(texto)), esperado) << texto;
    // A display's own separator, when the caller names it.
    EXPECT_EQ(NumeroBalanca(QStringLiteral("12,5"), u','), 12.5);
    EXPECT_EQ(NumeroBalanca(QStringLiteral("12.5"), u','), std::nullopt);
}

TEST_F(RotinaBalancaTest, AcumuladorDeFluxoEntregaQuadrosCompletos)
{
    struct Caso {
        const char* nome;
        qint16 tamanhoBuffer;
        std::vector<std::pair<QString, QString>> partes;  // text in, frame out
    };
    const QString stx = QStringLiteral("\x02");
    const Caso casos[] = {
        {"frame in pieces", 5, {{stx + "12", ""}, {"345X", "12345"}, {stx + "678", ""}, {"90", "67890"}}},
        {"noise before the start", 5, {{"ABCDEFG", ""}, {stx + "12345", "12345"}}},
        {"25 characters when unset", 0, {{stx + QString(23, u'A'), ""}, {"BC", QString(23, u'A') + "BC"}}},
        {"two frames in one piece", 5, {{stx + "11111" + stx + "22222", "11111"}, {"", "22222"}}},
        {"past 200 characters the oldest are lost", 5,
         {{stx + "11111" + stx + "22222" + QString(250, u'Z'), "11111"}, {"", ""}}},
    };
    for (const Caso& c : casos) {
        TBalanca balanca;
        balanca.setCaracterInicioString(2);
        balanca.setTamanhoBuffer(c.tamanhoBuffer);
        for (const auto& [entrada, saida] : c.partes)
            EXPECT_EQ(balanca.geraStringLeitura(entrada), saida) << c.nome;
    }
}

TEST_F(RotinaBalancaTest, ConfiguracaoPeloItemDaBalancaGuardaOHistorico)
{
    TBalanca balanca;
    Ajusta(balanca, {.PosicaoPeso = 1, .TamanhoPeso = 3, .Decimais = 0});
    balanca.processarString(QStringLiteral("777"));

    TParametrizacaoPeriferico item;
    item.PosicoesInicioEstab = 65536 + 2;  // every number is cut to 16 bits
    item.CaracterEstab = QStringLiteral("E");
    item.PosicoesInicioPeso = 4;
    item.TamanhoString = 6;
    item.NumeroDecimais = 65536 + 3;
    item.UtilizaEstabilizacaoBalanca = 1;
    item.QuantidadeVerificacaoPeso = 5;
    item.protocoloBalancaPrix = 1;
    // Settings the screens never hand to the parser.
    item.TamanhoBuffer = 30;
    item.FormaEnvioPeso = 1;
    item.protocoloCapturaPeso = 2;
    item.PosicaoInicioIndicadorPesagem = 5;
    item.CaracterInicio = 2;
    ConfiguraObjBalanca(balanca, item);

    EXPECT_EQ(balanca.PosicaoCaracterEstabilizacao(), 2);
    EXPECT_EQ(balanca.CaracterPesoEstavel(), "E");
    EXPECT_EQ(balanca.PosicaoInicioPeso(), 4);
    EXPECT_EQ(balanca.TamanhoPeso(), 6);
    EXPECT_EQ(balanca.CasasDecimaisPeso(), 3);
    EXPECT_EQ(balanca.UtilizaEstabilizacaoBalanca(), 1);
    EXPECT_EQ(balanca.QuantidadeVerificacoesPeso(), 5);
    EXPECT_TRUE(balanca.UtilizaProtocoloPrt1());
    EXPECT_EQ(balanca.TamanhoBuffer(), 0);
    EXPECT_EQ(balanca.FormaEnvioPeso(), 0);
    EXPECT_EQ(balanca.ProtocoloCapturaPeso(), 0);
    EXPECT_EQ(balanca.PosicaoInicioIndicadorPesagem(), 0);
    EXPECT_EQ(balanca.CaracterInicioString(), 0);

    // The history survives: a refused weight still shows the reading taken before.
    EXPECT_EQ(balanca.Peso(), 777);
    balanca.processarString(QStringLiteral("\x02M -12345"));
    EXPECT_EQ(balanca.Peso(), 777);
    balanca.processarString(QStringLiteral("\x02M 012345"));
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.345);

    item.protocoloBalancaPrix = 2;
    ConfiguraObjBalanca(balanca, item);
    EXPECT_FALSE(balanca.UtilizaProtocoloPrt1());
}

// Many random and damaged frames after a good reading: the weight shown is
// the previous reading or one the frame spells; nothing else.
class QuadrosDanificadosTest : public RotinaBalancaTest {
protected:
    static constexpr int kQuadros = 100000;
    QuadrosAleatorios gerador_{20240611};

    QString pesoAleatorio() { return QString::number(gerador_.ate(999999)).rightJustified(6, u'0'); }
};

TEST_F(QuadrosDanificadosTest, GenericoSoMostraOAnteriorOuOQueOCampoSoletra)
{
    for (const qint16 tamanhoBuffer : {qint16(0), qint16(10)}) {
        SCOPED_TRACE(tamanhoBuffer);
        // The weighing screen's layout: "S 012345\r\n", stability at 1, weight at 3..8, 3 decimals.
        TBalanca balanca;
        Ajusta(balanca, {.PosicaoPeso = 3, .TamanhoBuffer = tamanhoBuffer});
        balanca.processarString(QStringLiteral("S 012345\r\n"));
        ASSERT_DOUBLE_EQ(balanca.Peso(), 12.345);

        QString bom;
        int novos = 0;
        int restaurados = 0;
        for (int i = 0; i < kQuadros; ++i) {
            if (bom.isEmpty() || gerador_.chance(0.3))
                bom = (gerador_.chance(0.5) ? "S " : "M ") + pesoAleatorio() + "\r\n";
            const QString quadro = gerador_.chance(0.3) ? bom : gerador_.estraga(bom);
            const double antes = balanca.Peso();
            const bool estavelAntes = balanca.PesoEstavel();
            balanca.processarString(quadro);

            if (!balanca.StringProcessada()) {
                ASSERT_EQ(balanca.Peso(), antes) << Visivel(quadro);
                ASSERT_EQ(balanca.PesoEstavel(), estavelAntes) << Visivel(quadro);
                ++restaurados;
            } else if (balanca.Peso() != antes) {
                QString lido = tamanhoBuffer > 0 ? quadro.left(tamanhoBuffer) : quadro;
                lido.remove(u'\r').remove(u'\n');
                ASSERT_GE(balanca.Peso(), 0) << Visivel(quadro);
                ASSERT_TRUE(SoletraDigitos(Digitos(lido.mid(2, 6)), balanca.Peso(), 3))
                    << Visivel(quadro) << " gave " << balanca.Peso();
                ++novos;
            }
        }
        EXPECT_GT(novos, kQuadros / 4);
        if (tamanhoBuffer > 0) {
            EXPECT_GT(restaurados, kQuadros / 20);
        }
    }
}

TEST_F(QuadrosDanificadosTest, ColchetesSoMostramLeiturasRecentesOuPesoLidoTresVezes)
{
    TBalanca balanca;
    Ajusta(balanca, {.Protocolo = 2});
    for (int i = 0; i < 4; ++i)
        balanca.processarString(QStringLiteral("[1.000]\r\n"));
    ASSERT_EQ(balanca.Peso(), 1);

    // A refused frame falls back to the weight before the last bracketed
    // reading, so the weight shown is one of the last two readings, or a new
    // one read three times: here and in two recent frames (malformed frames
    // in between do not break the run, hence a window).
    double anterior = 1;
    double penultimo = 0;
    std::deque<QString> recentes;
    QString bom;
    int novos = 0;
    for (int i = 0; i < kQuadros; ++i) {
        if (bom.isEmpty() || gerador_.chance(0.1))
            bom = QStringLiteral("[%1%2]\r\n").arg(gerador_.chance(0.3) ? "U" : "").arg(gerador_.ate(99999) / 100.0);
        const QString quadro = gerador_.chance(0.6) ? bom : gerador_.estraga(bom);
        balanca.processarString(quadro);
        const double peso = balanca.Peso();

        if (peso != anterior && peso != penultimo) {
            ASSERT_TRUE(balanca.StringProcessada()) << Visivel(quadro);
            ASSERT_TRUE(DigitosNoQuadro(quadro, peso, 0)) << Visivel(quadro) << " gave " << peso;
            ASSERT_TRUE(peso >= 0 || quadro.contains(u'-')) << Visivel(quadro) << " gave " << peso;
            ASSERT_GE(std::count_if(recentes.begin(), recentes.end(),
                                    [peso](const QString& q) { return DigitosNoQuadro(q, peso, 0); }),
                      2)
                << Visivel(quadro) << " gave " << peso;
            ++novos;
        }
        recentes.push_back(quadro);
        if (recentes.size() > 64)
            recentes.pop_front();
        if (peso != anterior) {
            penultimo = anterior;
            anterior = peso;
        }
    }
    EXPECT_GT(novos, kQuadros / 100);
}

} // namespace
} // namespace talvo::test
