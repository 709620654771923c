// The terminal's device configuration as the database describes it: item
// values over station values, the default item, and the text mappings.

#include "DataAccessTest.h"
#include "Rotinas.h"

namespace talvo::test {
namespace {

// The station rows are inserted once for the whole suite, in SetUpTestSuite, and every test reads
// the same data.
class Configuracao : public DataAccessTest {
protected:
    static void SetUpTestSuite()
    {
        // The base suite setup runs first, before db() is used for the inserts.
        DataAccessTest::SetUpTestSuite();
        // Station 9501: a station-wide serial setup and three items (9511 default,
        // 9512 with its own values, 9513 a TCP scale on a high port).
        db().exec(R"(
            INSERT INTO talvo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso) VALUES
              (9501, 'lider', 'f', 1);
            INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, balanca, porta,
              bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, caracter_estab, inicio_string, fim_string,
              posicoes_peso, tamanho_string, numero_decimais, utiliza_estabilizacao_balanca, tipo_leitor, porta_leitor,
              paridade_leitor, controle_fluxo_leitor, bits_parada_leitor, usa_spool_impressao_etiqueta)
            VALUES (9501, 1, 'BANCADA01', 'toledo', 'com2', 4800, 7, 2, 'PAR', 'hardware', 'SE', 2, 3, 4, 6, 3, 1,
                    'S', '/dev/ttyUSB1', 'ímpar', 'X', 1.5, 1);
            INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao,
              porta, bits_segundos, paridade, caracter_estab, id_balanca, comunicacao, protocolo_captura_peso)
            VALUES (9511, 9501, 1, NULL, NULL, NULL, NULL, NULL, 'S', 0),
                   (9512, 9501, 0, '/dev/ttyACM0', 9600, 'marca', 'E', 9501, 'S', 1);
            INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao,
              comunicacao, ip, ip_porta)
            VALUES (9513, 9501, 0, 'I', '10.1.2.3', 40000);
            -- A station without items, one whose items are none default, one with two defaults.
            INSERT INTO talvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, porta, paridade)
            VALUES (9502, 1, 'SEM_ITENS', 'COM5', 'nenhum'), (9503, 1, 'SEM_PADRAO', 'COM6', NULL),
                   (9504, 1, 'DOIS_PADROES', 'COM7', NULL);
            INSERT INTO talvo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta)
            VALUES (9531, 9503, 0, 'COM8'), (9541, 9504, 1, 'COM9'), (9542, 9504, NULL, 'COM10');
        )");
    }
};

TEST_F(Configuracao, DefaultItemTakesTheStationsValuesWhereItHasNone)
{
    // Without an item id the station's default item 9511 is loaded; all its columns are NULL, so
    // each value comes from station 9501.
    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "BANCADA01");
    EXPECT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.id_parametro_balanca_item.toInt(), 9511);
    EXPECT_EQ(r.id_parametro_balanca.toInt(), 9501);
    // The port 'com2' is upper-cased, and of the stability text 'SE' only the first character is
    // taken.
    EXPECT_EQ(r.PortaComunicacao, "COM2");
    EXPECT_EQ(r.BitsSegundos, 4800);
    EXPECT_EQ(r.BitsDados, 7);
    EXPECT_DOUBLE_EQ(r.BitsParada, 2);
    EXPECT_EQ(r.Paridade, TParidadePeriferico::ppPar);
    EXPECT_EQ(r.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_EQ(r.CaracterEstab, "S") << "first character only";
    EXPECT_EQ(r.CaracterInicio, 2);
    EXPECT_EQ(r.CaracterFim, 3);
    EXPECT_EQ(r.PosicoesInicioPeso, 4);
    EXPECT_EQ(r.TamanhoString, 6);
    EXPECT_EQ(r.NumeroDecimais, 3);
    // No scale model on the item: the station's model name and the configurable parser.
    EXPECT_EQ(r.Balanca, "TOLEDO");
    // With no scale model on the item, the model name is the station's 'toledo' upper-cased and
    // the parser type is "G".
    EXPECT_EQ(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.TamanhoBuffer, 0);
    // Reader and spool come from the station; a device path keeps its case.
    EXPECT_EQ(r.TipoLeitor, "S");
    EXPECT_EQ(r.PortaComunicacaoLeitor, "/dev/ttyUSB1");
    // 'ímpar' maps to odd parity; the reader flow control 'X' is unknown and maps to none.
    EXPECT_EQ(r.ParidadeLeitor, TParidadePeriferico::ppImpar);
    EXPECT_EQ(r.ControleFluxoLeitor, TControleFluxo::cfNenhum);
    EXPECT_DOUBLE_EQ(r.BitsParadaLeitor, 1.5);
    EXPECT_TRUE(r.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(r.balancaComunicacao, "S");
}

TEST_F(Configuracao, AChosenItemOverridesTheStation)
{
    // Item 9512 gives its own port, speed, parity and stability character, while its NULL data
    // bits fall back to the station's 7.
    const TParametrizacaoPeriferico serial = CarregaParametrizacaoPeriferico(1, "BANCADA01", 9512);
    EXPECT_EQ(serial.PortaComunicacao, "/dev/ttyACM0");
    EXPECT_EQ(serial.BitsSegundos, 9600);
    EXPECT_EQ(serial.BitsDados, 7) << "the station's, the item has none";
    EXPECT_EQ(serial.Paridade, TParidadePeriferico::ppMarca);
    EXPECT_EQ(serial.CaracterEstab, "E");
    // The item's id_balanca 9501 selects the model row: 'lider' upper-cased, rotina 'f' as "F",
    // and forma_envio_peso 1.
    EXPECT_EQ(serial.Balanca, "LIDER");
    EXPECT_EQ(serial.TipoRotinaBalanca, "F");
    EXPECT_EQ(serial.FormaEnvioPeso, 1) << "from the scale model";
    EXPECT_EQ(serial.protocoloBalancaPrix, 1);
    EXPECT_EQ(serial.protocoloCapturaPeso, 1);

    const TParametrizacaoPeriferico tcp = CarregaParametrizacaoPeriferico(1, "BANCADA01", 9513);
    EXPECT_EQ(tcp.balancaComunicacao, "I");
    EXPECT_EQ(tcp.balancaIP, "10.1.2.3");
    // 40000 is above 32767, so the port is held in a type wider than a signed 16-bit value.
    EXPECT_EQ(tcp.balancaIpPorta, 40000) << "the whole TCP port range fits";

    // An unknown item id, or a company other than 1, leaves the result unconfigured.
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "BANCADA01", 9999).Parametrizado);
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(2, "BANCADA01", 9512).Parametrizado) << "another company";
}

TEST_F(Configuracao, StationsWithoutOneDefaultItem)
{
    // A station with no items is still configured from its own row, with item id 0.
    const TParametrizacaoPeriferico semItens = CarregaParametrizacaoPeriferico(1, "SEM_ITENS");
    EXPECT_TRUE(semItens.Parametrizado);
    EXPECT_EQ(semItens.PortaComunicacao, "COM5");
    EXPECT_EQ(semItens.Paridade, TParidadePeriferico::ppNenhum);
    EXPECT_EQ(semItens.id_parametro_balanca_item.toInt(), 0);

    // Items exist but none is default: nothing loads, and the fields keep their initial values,
    // empty port, stabilization 1 and no parity.
    const TParametrizacaoPeriferico semPadrao = CarregaParametrizacaoPeriferico(1, "SEM_PADRAO");
    EXPECT_FALSE(semPadrao.Parametrizado);
    EXPECT_EQ(semPadrao.PortaComunicacao, "");
    EXPECT_EQ(semPadrao.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(semPadrao.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(semPadrao.Paridade, TParidadePeriferico::ppNenhum) << "initial value, not the null mapping";

    // Item 9541 has padrao 1 and 9542 has NULL; the test accepts the port of either, so which one
    // is loaded is not fixed here.
    const TParametrizacaoPeriferico doisPadroes = CarregaParametrizacaoPeriferico(1, "DOIS_PADROES");
    EXPECT_TRUE(doisPadroes.Parametrizado);
    EXPECT_TRUE(doisPadroes.PortaComunicacao == "COM9" || doisPadroes.PortaComunicacao == "COM10");
    EXPECT_EQ(doisPadroes.Paridade, TParidadePeriferico::ppEspaco) << "a null parity is space parity";

    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "NAO_EXISTE").Parametrizado);
}

TEST(TextosDePortas, ParityFlowControlAndPortNames)
{
    struct Paridade {
        const char* texto;
        TParidadePeriferico esperada;
    };
    // Matching ignores case, and "ímpar" and "ÍMPAR" both give odd parity, but the unaccented
    // "IMPAR", an unknown text and the empty text give space parity.
    for (const Paridade p : {Paridade{"NENHUM", TParidadePeriferico::ppNenhum}, Paridade{"par", TParidadePeriferico::ppPar},
                             Paridade{"ímpar", TParidadePeriferico::ppImpar}, Paridade{"ÍMPAR", TParidadePeriferico::ppImpar},
                             Paridade{"IMPAR", TParidadePeriferico::ppEspaco}, Paridade{"Marca", TParidadePeriferico::ppMarca},
                             Paridade{"X", TParidadePeriferico::ppEspaco}, Paridade{"", TParidadePeriferico::ppEspaco}})
        EXPECT_EQ(ParidadeDoTexto(QString::fromUtf8(p.texto)), p.esperada) << p.texto;
    struct Fluxo {
        const char* texto;
        TControleFluxo esperado;
    };
    // Flow control ignores case; an unknown text or the empty text gives none.
    for (const Fluxo f : {Fluxo{"hardware", TControleFluxo::cfHardware}, Fluxo{"SOFTWARE", TControleFluxo::cfSoftware},
                          Fluxo{"NENHUM", TControleFluxo::cfNenhum}, Fluxo{"X", TControleFluxo::cfNenhum},
                          Fluxo{"", TControleFluxo::cfNenhum}})
        EXPECT_EQ(ControleFluxoDoTexto(f.texto), f.esperado) << f.texto;
    // A COM name is upper-cased; a device path keeps its case.
    EXPECT_EQ(NomePorta("com3"), "COM3");
    EXPECT_EQ(NomePorta("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

} // namespace
} // namespace talvo::test
