// The destination markets' demands on the carcass read at the scale, over
// the demo plant. Order 10021 serves the European Union (sales order 5002):
// slaughter date, pH 5.4 to 5.8 (matured 5.4 to 6.0), 24 h of maturation and
// 0 to 30 months. Order 10011 serves the domestic market, which demands
// nothing. The EU slaughter lot holds records ...0001 to ...0003 (origin
// "UE", pH typed in matured room 1, closed 33.5 h); the domestic lot, which
// the EU does not take, records ...0004 to ...0006.

#include "DataAccessTest.h"
#include "ExigenciasDestino.h"
#include "FormatSettings.h"
#include "Query.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

// Order ids read by abre(): OrdemUE is the one whose sales order sets demands, OrdemMI the one
// used where the markets demand nothing.
constexpr qint64 OrdemUE = 10021;
constexpr qint64 OrdemMI = 10011;
// Record ids the carcass reads are built from; carcaca() derives both the weighing id and the
// label code from them.
constexpr qint64 Registro1 = 1000000000001;
constexpr qint64 Registro2 = 1000000000002;
constexpr qint64 Registro4 = 1000000000004;

// What one check answered.
struct Resultado {
    // Only a refusal fills texto, tamanho and som (see valida), so an accepted result always has
    // empty text, size 0 and no sound.
    bool aceito = false;
    QString texto;
    int tamanho = 0;
    bool som = false;
};

// Lets gtest print a result after a failed check, e.g. "refused [18] Operação não permitida!...",
// so the failure shows what the check answered.
std::ostream& operator<<(std::ostream& os, const Resultado& r)
{
    return os << (r.aceito ? "accepted" : "refused") << " [" << r.tamanho << "] " << r.texto.toStdString();
}

// The check on its own, as the session runs it: an order, the carcass or box
// read, the box list and the order's destinations. No screen.
class DestinoTest : public DataAccessTest {
protected:
    // Does not chain to the base SetUp. It logs in on terminal TERMDESTINO and forces a '.'
    // decimal separator, saving the old one. Decimal numbers built through these settings then
    // match the expected messages, which write 33.5 and 5.81 with a point.
    void SetUp() override
    {
        entraComoOperador("TERMDESTINO");
        separador_ = FormatSettings::current().decimalSeparator;
        FormatSettings::current().decimalSeparator = QLatin1Char('.');
    }
    // Restores the saved separator and closes both queries the check filled, all before the base
    // tear-down, which runs last.
    void TearDown() override
    {
        FormatSettings::current().decimalSeparator = separador_;
        caixaLida_.close();
        destino_.close();
        DataAccessTest::TearDown();
    }

    // The order's production entry as the session reads it; a carcass of a
    // record read from its traceability label (side A, hindquarter), its age
    // class not yet known.
    void abreCarcaca(qint64 ordem, qint64 registro)
    {
        // The order must come first: abre() resets entrada_ as a whole, reading included, so a
        // carcass set before it would be lost.
        abre(ordem);
        carcaca(registro);
    }
    void abre(qint64 ordem)
    {
        // Reads the order's operation and slaughter date, joined through its PCP table; an unknown
        // id leaves the fields empty.
        Query q;
        q.sql() << "SELECT T.OPERACAO, O.DATA_ABATE FROM TALVO_PCP.ORDEM_PRODUCAO O"
                << "  JOIN TALVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP"
                << " WHERE O.ID_ORDEM_PRODUCAO = :ID";
        q.paramByName("ID").setValue(ordem);
        q.open();
        // A fresh entry per order, so nothing set by an earlier case (habilitadoUE, the reading)
        // carries over. That is why the loops below call abreCarcaca on every pass.
        entrada_ = TEntradaDestino{};
        entrada_.idOrdemProducao = ordem;
        // The company is fixed at 1 for every check.
        entrada_.codigoEmpresa = 1;
        entrada_.operacao = q.fieldByName("OPERACAO").asString();
        entrada_.dataAbateOrdem = q.fieldByName("DATA_ABATE").value();
        // An entry with a slaughter date opens in "Leitor", whose box read stays as read.
        leitor_ = !entrada_.dataAbateOrdem.isNull();
        // Drops a box opened for an earlier order; only the "Leitor" case below opens one on
        // purpose.
        caixaLida_.close();
    }
    void carcaca(qint64 registro)
    {
        TLeituraEtiqueta& l = entrada_.leitura;
        // Each read starts from an empty reading, so an age class set by a test or learnt by the
        // last check does not survive a new carcass.
        l = TLeituraEtiqueta{};
        l.id_registro_abate = double(registro);
        // E.g. Registro1 gives 70000 + 1 = 70001, the weighing id the box read of record 1 is also
        // expected to yield. Zero gives 0 and an empty code, the state caixa() builds on.
        l.id_carcaca_pesagem = registro ? double(70000 + (registro - 1000000000000)) : 0;
        l.CodBarra = registro ? QStringLiteral("R%1A1").arg(registro) : QString();
        // Each read starts outside a hook walk; lida() and some tests set it back to true after
        // this call.
        lendoGancheira_ = false;
    }
    // A box read instead of a label: no carcass known yet.
    void caixa(const QString& numero)
    {
        // Clears any record first, then puts the box number where the label code goes; valida
        // passes it on as the box number.
        carcaca(0);
        entrada_.leitura.CodBarra = numero;
    }

    Resultado valida(const QString& banda)
    {
        entrada_.banda = banda;
        // The box is reopened unless the entry is in "Leitor" (order with a slaughter date) and
        // not walking a hook. E.g. OrdemUE with lendoGancheira_ false keeps caixaLida_ as the test
        // left it.
        entrada_.reabreCaixa = !leitor_ || lendoGancheira_;
        // The box number is always whatever code was read: a label code for a carcass, the box
        // number for a box.
        entrada_.numeroCaixa = entrada_.leitura.CodBarra;
        const TResultadoDestino r = ValidaExigenciasDestino(entrada_, caixaLida_, destino_);
        // Copies back what the check learnt, such as a record found through a box or the age class
        // taken from the record. Tests assert on entrada_.leitura afterwards, and the next call
        // starts from it unless carcaca() resets it.
        entrada_.leitura = r.leitura;
        Resultado resultado;
        resultado.aceito = r.aceito;
        // The market checks here must only refuse with the large floor message, never as a
        // hook-label failure; every refusal is checked for both.
        if (!r.aceito) {
            resultado.texto = r.recusa.texto;
            resultado.tamanho = r.recusa.tamanho;
            resultado.som = r.recusa.som;
            EXPECT_EQ(r.recusa.forma, TRecusa::Forma::Grande) << "the floor's large message";
            EXPECT_FALSE(r.recusa.gancheira) << "a market's demand is no hook-label failure";
        }
        return resultado;
    }

    // Accepted without a word.
    static void aceita(const Resultado& r) { EXPECT_TRUE(r.aceito) << r; }
    // Refused with exactly this large message (lines split by "\n").
    static void recusa(const Resultado& r, const QString& texto, int tamanho, bool som = false)
    {
        EXPECT_FALSE(r.aceito) << r;
        EXPECT_EQ(r.texto, texto);
        EXPECT_EQ(r.tamanho, tamanho) << r;
        EXPECT_EQ(r.som, som) << r;
    }

    // Runs a one-value query. When it yields no value, "<null>" stands in for the date, so a
    // mismatch shows it instead of an empty string.
    QString data(const std::string& sql) const { return QString::fromStdString(db().value(sql).value_or("<null>")); }
    // The order's slaughter date, formatted as DD/MM/YYYY the way the refusal messages write it.
    QString dataOrdem(qint64 ordem) const
    {
        return data("SELECT to_char(data_abate, 'DD/MM/YYYY') FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = " +
                    std::to_string(ordem));
    }
    // The record's slaughter date, in the same format as the order's.
    QString dataRegistro(qint64 registro) const
    {
        return data("SELECT to_char(data_abate, 'DD/MM/YYYY') FROM talvo_pec.registro_abate WHERE id_registro_abate = " +
                    std::to_string(registro));
    }

    // The check's input: built by abre() and carcaca(), completed by valida(), and updated from
    // each result.
    TEntradaDestino entrada_;
    // True when the order has a slaughter date; it decides, with lendoGancheira_, whether the box
    // is reopened.
    bool leitor_ = false;
    bool lendoGancheira_ = false;
    // Both queries are passed by reference to ValidaExigenciasDestino and kept open between calls
    // until abre() or TearDown closes them.
    Query caixaLida_;
    Query destino_;
    QChar separador_;
};

// The refusal for a box with no quartering behind it, expected with size 16 and sound on.
const QString SemQuarteio = QStringLiteral(
    "A etiqueta lida não foi gerada pela pesagem de Quarteio!\n"
    "Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem "
    "de Venda desta O.P. !\n"
    "Esta etiqueta não pode ser lida nesta O.P.!");

// ------------------------------------------------------------ demo plant as loaded

class DestinoLeitura : public DestinoTest {};

// carcaca() leaves the age class unset, so the 0-24 and 24-30 bounds asserted come from each
// record through the check.
TEST_F(DestinoLeitura, EuCarcassesPassOnTheEuOrderAndTakeTheirAgeClassFromTheRecord)
{
    abreCarcaca(OrdemUE, Registro1);
    aceita(valida(QStringLiteral("1")));
    EXPECT_EQ(entrada_.leitura.minimoMesesCronologia, 0);
    EXPECT_EQ(entrada_.leitura.maximoMesesCronologia, 24);
    // Record 2 is a 24-30 months carcass with "NE" pH: the EU demands neither "EX" (no model) nor a range here.
    carcaca(Registro2);
    aceita(valida(QStringLiteral("1")));
    EXPECT_EQ(entrada_.leitura.minimoMesesCronologia, 24);
    EXPECT_EQ(entrada_.leitura.maximoMesesCronologia, 30);
}

// Record 4 is in the domestic lot: refused on the EU order with size 18.
TEST_F(DestinoLeitura, DomesticLotIsDisqualifiedForTheEu)
{
    abreCarcaca(OrdemUE, Registro4);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o Mercado de "
                          "Destino UE!"),
           18);
}

// Box 00012011 yields no carcass and is refused. Box 00012001 leads to record 1 and weighing
// 70001, both written back into the reading.
TEST_F(DestinoLeitura, WithoutARecordTheBoxNumberLeadsToTheCarcassOrTheReadIsRefused)
{
    abre(OrdemUE);
    caixa(QStringLiteral("00012011"));  // trimmings: never quartered
    recusa(valida(QStringLiteral("1")), SemQuarteio, 16, true);

    caixa(QStringLiteral("00012001"));  // hindquarter of record 1, side A
    aceita(valida(QStringLiteral("1")));
    EXPECT_EQ(qint64(entrada_.leitura.id_registro_abate), Registro1);
    EXPECT_EQ(qint64(entrada_.leitura.id_carcaca_pesagem), 70001);
}

// On the domestic order even the box that the EU order refuses, and record 4, pass, on either
// side.
TEST_F(DestinoLeitura, AnOrderWhoseMarketsDemandNothingTakesAnyPieceOfAQualifiedLot)
{
    abre(OrdemMI);
    caixa(QStringLiteral("00012011"));
    aceita(valida(QStringLiteral("1")));
    carcaca(Registro4);
    aceita(valida(QStringLiteral("2")));
}

// ------------------------------------------------------------ disqualified lot

// The EU lot's own destination disqualifies it for the domestic market.
class DestinoLoteDesclassificado : public DestinoTest {};

TEST_F(DestinoLoteDesclassificado, RefusedEvenWhereTheMarketDemandsNothing)
{
    // Disqualifies the EU lot for the domestic destination, so the domestic order now refuses it.
    db().exec("INSERT INTO talvo_pec.desclassifica_destino_abate VALUES (2, 2, 1, 'Lote exclusivo de exportação')");
    const QString texto = QStringLiteral(
        "Operação não permitida!\nEsta carcaça pertence a um lote desclassificado para o Mercado de Destino MI!");
    abreCarcaca(OrdemMI, Registro1);
    recusa(valida(QStringLiteral("1")), texto, 18);
    // Read as a box: the record is found through its quartering.
    caixa(QStringLiteral("00012002"));
    lendoGancheira_ = true;  // the box read is reopened
    recusa(valida(QStringLiteral("2")), texto, 18);
}

// ------------------------------------------------------------ pH

class DestinoFaixaPH : public DestinoTest {};

// With the EU destination's tempo_maturacao at 0, each case changes only room 1's maturation flag
// and record 1's pH.
TEST_F(DestinoFaixaPH, EveryPhMustLieInTheRangeOfItsRoom)
{
    db().exec("UPDATE talvo_pec.destino_abate SET tempo_maturacao = 0 WHERE id_destino_abate = 2");
    struct Caso {
        int maturada;
        const char* ph;
        const char* faixa;  // null: accepted
    };
    // E.g. unmatured, 5.81 lies above 5.8 and is refused with "5.4 a 5.8". Matured, 5.95 passes
    // and 6.01 is refused with "5.4 a 6", the bound written without trailing zeros.
    for (const Caso& c : {Caso{0, "5.8", nullptr}, Caso{0, "5.4", nullptr}, Caso{0, "5.81", "5.4 a 5.8"},
                          Caso{0, "5.39", "5.4 a 5.8"}, Caso{1, "5.95", nullptr}, Caso{1, "6.01", "5.4 a 6"}}) {
        SCOPED_TRACE(std::string(c.ph) + (c.maturada ? " matured" : ""));
        db().exec("UPDATE talvo_pec.historico_abertura_camara SET maturacao = " + std::to_string(c.maturada) +
                  " WHERE id_historico_abertura_camara = 1");
        db().exec(std::string("UPDATE talvo_pec.historico_abertura_camara_item SET valor_ph = ") + c.ph +
                  " WHERE id_registro_abate = " + std::to_string(Registro1));
        abreCarcaca(OrdemUE, Registro1);
        // Set after abreCarcaca, since abre() resets the entry and would clear it.
        entrada_.habilitadoUE = true;
        const Resultado r = valida(QStringLiteral("1"));
        if (!c.faixa)
            aceita(r);
        else
            recusa(r,
                   QStringLiteral("Esta carcaça não está classificada por PH!\nPH Carcaça = %1\nPH Mercado Destino = %2")
                       .arg(QLatin1String(c.ph), QLatin1String(c.faixa)),
                   22);
    }
}

// Without a pH row for record 1, the refusal names the record's slaughter date and sequence 1,
// with size 22.
TEST_F(DestinoFaixaPH, ACarcassWithoutPhIsRefusedWithItsDateAndSequence)
{
    db().exec("DELETE FROM talvo_pec.historico_abertura_camara_item WHERE id_registro_abate = " +
              std::to_string(Registro1));
    abreCarcaca(OrdemUE, Registro1);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("PH não informado para esta Carcaça!\nData Abate: %1\nSequência: 1").arg(dataRegistro(Registro1)),
           22);
}

// Without the EU enabling, the pH classification typed is what counts.
class DestinoClassificacaoPH : public DestinoTest {};

TEST_F(DestinoClassificacaoPH, TheTraceabilityModelChoosesTheClassificationsAccepted)
{
    const QString soEX = QStringLiteral(
        "Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. \n"
        "E o destino informado na Ordem de Venda exige que o PH seja verificado.!!");
    const QString exOuNE = QStringLiteral(
        "Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não Exportável na Digitação de PH. \n"
        "E o destino informado na Ordem de Venda exige que o PH seja verificado.!!");
    struct Caso {
        const char* modelo;
        const char* resultado;
        const QString* recusa;
    };
    // Model 'S' or 'B' accepts only 'EX'; model 'N' accepts 'NE' but refuses NULL; a NULL model
    // refuses 'XX' with the two-classification text.
    for (const Caso& c : {Caso{"'S'", "'EX'", nullptr}, Caso{"'S'", "'NE'", &soEX}, Caso{"'B'", "'NE'", &soEX},
                          Caso{"'N'", "'NE'", nullptr}, Caso{"'N'", "NULL", &exOuNE}, Caso{"NULL", "'XX'", &exOuNE}}) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.resultado);
        db().exec(std::string("UPDATE talvo_pec.destino_abate SET modelo_rastreabilidade = ") + c.modelo +
                  " WHERE id_destino_abate = 2");
        db().exec(std::string("UPDATE talvo_pec.historico_abertura_camara_item SET resultado_classificacao = ") +
                  c.resultado + " WHERE id_registro_abate = " + std::to_string(Registro1));
        abreCarcaca(OrdemUE, Registro1);
        const Resultado r = valida(QStringLiteral("1"));
        if (!c.recusa)
            aceita(r);
        else
            recusa(r, *c.recusa, 22);
    }
}

// ------------------------------------------------------------ maturation

class DestinoMaturacao : public DestinoTest {};

TEST_F(DestinoMaturacao, TheRoomMustBeMaturedForLongEnough)
{
    // The demo room's times follow the clock: 33.5 h closed, whenever the test runs.
    db().exec("UPDATE talvo_pec.historico_abertura_camara"
              "   SET data_fechamento_camara = data_abertura_camara - interval '33 hours 30 minutes'"
              " WHERE id_historico_abertura_camara = 1");
    abreCarcaca(OrdemUE, Registro1);
    aceita(valida(QStringLiteral("1")));  // of the 24 demanded

    // A demand equal to the 33.5 h the room was closed is accepted: equal is enough.
    db().exec("UPDATE talvo_pec.destino_abate SET qtde_tempo_maturacao = 33.5 WHERE id_destino_abate = 2");
    abreCarcaca(OrdemUE, Registro1);
    aceita(valida(QStringLiteral("1")));

    // 40 h exceeds the 33.5 h, so the refusal names both figures and the room.
    db().exec("UPDATE talvo_pec.destino_abate SET qtde_tempo_maturacao = 40 WHERE id_destino_abate = 2");
    abreCarcaca(OrdemUE, Registro1);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("A quantidade de tempo de maturação - 40 hora(s) -  é maior que o intervalo entre o fechamento "
                          "e a abertura da câmara (1 - Câmara de Resfriamento de Carcaças) - 33.5 hora(s) -. \n"
                          "E o destino informado na Ordem de Venda exige que seja maior ou igual.!!"),
           20);

    // A room not marked as matured is refused with its own message, size 22, whatever the time.
    db().exec("UPDATE talvo_pec.historico_abertura_camara SET maturacao = 0 WHERE id_historico_abertura_camara = 1");
    abreCarcaca(OrdemUE, Registro1);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"), 22);
}

// ------------------------------------------------------------ chronology

class DestinoCronologia : public DestinoTest {};

TEST_F(DestinoCronologia, TheCarcassAgeClassMustLieInsideTheMarketsRange)
{
    const auto fora = [](const char* faixa) {
        return QStringLiteral("Esta carcaça possui uma cronologia(%1) não válida para o Destino da Ordem de Venda \n"
                              "que prevê Cronologia de \"0 à 30\". \n"
                              "O destino informado na Ordem de Venda exige que a Cronologia seja válida!!")
            .arg(QLatin1String(faixa));
    };
    struct Caso {
        double minimo, maximo;
        const char* recusa;
    };
    abreCarcaca(OrdemUE, Registro1);
    // The market's range is 0 to 30 months. 0-24 and 24-30 lie inside it; 30-36 and 24-31 pass 30
    // and are refused, naming the carcass's range.
    for (const Caso& c : {Caso{0, 24, nullptr}, Caso{24, 30, nullptr}, Caso{30, 36, "30 - 36"}, Caso{24, 31, "24 - 31"}}) {
        SCOPED_TRACE(c.maximo);
        carcaca(Registro1);
        // Set after carcaca(), which clears the reading and with it any age class.
        entrada_.leitura.minimoMesesCronologia = c.minimo;
        entrada_.leitura.maximoMesesCronologia = c.maximo;
        const Resultado r = valida(QStringLiteral("1"));
        if (!c.recusa)
            aceita(r);
        else
            recusa(r, fora(c.recusa), 20);
    }
    // A piece read without its age class is judged by the record's.
    db().exec("UPDATE talvo_pec.registro_abate SET id_idade = 4 WHERE id_registro_abate = " + std::to_string(Registro1));
    // The reading is reset, so the age class comes from the record's id_idade, which now gives "36
    // - 99".
    carcaca(Registro1);
    recusa(valida(QStringLiteral("1")), fora("36 - 99"), 20);
}

// ------------------------------------------------------------ origin

class DestinoProcedencia : public DestinoTest {};

TEST_F(DestinoProcedencia, TheMarketsMustAcceptTheCarcassOriginOfTheSideRead)
{
    // Adds destination 4, a market with no origin rules, used as a carcass origin in the last two
    // cases.
    db().exec("INSERT INTO talvo_pec.destino_abate (id_destino_abate, sigla, descricao, ativo, tipo_destino, mercado_interno)"
              " VALUES (4, 'RU', 'Rússia', 1, 'E', 0)");
    const QString naoPermite = QStringLiteral(
        "O Mercado Destino \"UE\" - União Europeia da O.V. não permite carcaças habilitada para \"MI\" - Mercado Interno");
    const QString semRegras = QStringLiteral(
        "Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.\n"
        "Acesse o cadastro de \"Destino Abate\" e informe as procedências permitidas!!!");
    struct Caso {
        int ladoA, ladoB;  // final origin of each side
        const char* banda;
        bool habilitadoUE;
        const QString* recusa;
    };
    // Each side is judged by its own origin: e.g. with 1/2, side 1 is refused and side 2 accepted,
    // and "B" follows side B. Origin 4 is refused for lack of rules only with the EU enabling on;
    // with it off, every case passes.
    for (const Caso& c : {Caso{2, 2, "1", true, nullptr}, Caso{1, 2, "1", true, &naoPermite},
                          Caso{1, 2, "2", true, nullptr}, Caso{2, 1, "2", true, &naoPermite},
                          Caso{2, 1, "B", true, &naoPermite}, Caso{1, 1, "1", false, nullptr},
                          Caso{4, 2, "1", true, &semRegras}, Caso{4, 2, "1", false, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.ladoA) + "/" + std::to_string(c.ladoB) + " side " + c.banda +
                     (c.habilitadoUE ? " EU enabled" : ""));
        db().exec("UPDATE talvo_pec.registro_abate SET procedencia_final = " + std::to_string(c.ladoA) +
                  ", procedencia_final_b = " + std::to_string(c.ladoB) +
                  " WHERE id_registro_abate = " + std::to_string(Registro1));
        abreCarcaca(OrdemUE, Registro1);
        // Set after abreCarcaca, since abre() resets the entry.
        entrada_.habilitadoUE = c.habilitadoUE;
        const Resultado r = valida(QLatin1String(c.banda));
        if (!c.recusa)
            aceita(r);
        else
            recusa(r, *c.recusa, 18);
    }
}

// The EU order's sales order goes to Chile, which takes classifications "V" and "A" only.
class DestinoChile : public DestinoTest {};

TEST_F(DestinoChile, TheChileClassificationOfTheSideReadMustBeAllowed)
{
    db().exec("UPDATE talvo_ven.ordem_venda SET id_destino_abate = 3 WHERE id_ordem_venda = 5002");
    // Side A is 'A', which Chile takes; side B is 'X', which it does not.
    db().exec("UPDATE talvo_pec.registro_abate SET classificacao_chile_a = 'A', classificacao_chile_b = 'X'"
              " WHERE id_registro_abate = " + std::to_string(Registro1));
    const QString texto = QStringLiteral("O Mercado Destino \"Chile\" da O.V. não permite a Classificação Chile \"X\"");
    abreCarcaca(OrdemUE, Registro1);
    aceita(valida(QStringLiteral("1")));
    // The reading is reset between sides, so each check starts from the record alone.
    carcaca(Registro1);
    recusa(valida(QStringLiteral("2")), texto, 18);
    carcaca(Registro1);
    recusa(valida(QStringLiteral("B")), texto, 18);
}

// ------------------------------------------------------------ anomalies

// The EU classifies at the slaughter: record 2 has an abscess on side B.
class DestinoAnomalia : public DestinoTest {};

TEST_F(DestinoAnomalia, AnomaliesOfTheSideReadOrOfTheWholeCarcassDisqualifyIt)
{
    db().exec("UPDATE talvo_pec.destino_abate SET classificado_abate = 1 WHERE id_destino_abate = 2");
    // Gives record 1 an anomaly on sides AB that the EU does not list; record 1 is still accepted
    // below.
    db().exec("INSERT INTO talvo_pec.historico_anomalia VALUES (10, 'AB', " + std::to_string(Registro1) + ", 'Hematoma')");
    const QString inicio =
        QStringLiteral("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino UE\nMotivo(s) :");
    // Side 2 carries the abscess and is refused; side 1 has none and passes.
    abreCarcaca(OrdemUE, Registro2);
    recusa(valida(QStringLiteral("2")), inicio + QStringLiteral("Abscesso"), 18);
    carcaca(Registro2);
    aceita(valida(QStringLiteral("1")));
    carcaca(Registro1);  // an anomaly the EU does not list
    aceita(valida(QStringLiteral("1")));

    // An anomaly on both sides: side 1 is now refused for it alone, and side 2 lists both reasons,
    // joined by " , ".
    db().exec("INSERT INTO talvo_pec.historico_anomalia VALUES (11, 'AB', " + std::to_string(Registro2) +
              ", 'Cisticercose')");
    carcaca(Registro2);
    recusa(valida(QStringLiteral("1")), inicio + QStringLiteral("Cisticercose"), 18);
    carcaca(Registro2);
    recusa(valida(QStringLiteral("2")), inicio + QStringLiteral("Abscesso , Cisticercose"), 18);
}

// ------------------------------------------------------------ slaughter date

class DestinoDataAbate : public DestinoTest {};

TEST_F(DestinoDataAbate, TheCarcassMustBeSlaughteredOnTheOrdersDate)
{
    // Moves record 1's date a day past the order's, so the refusal shows two different dates.
    db().exec("UPDATE talvo_pec.registro_abate SET data_abate = data_abate + interval '1 day' WHERE id_registro_abate = " +
              std::to_string(Registro1));
    const QString fim = QStringLiteral("E o destino informado na Ordem de Venda exige que essas datas sejam iguais!");
    abreCarcaca(OrdemUE, Registro1);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). \n")
                   .arg(dataOrdem(OrdemUE), dataRegistro(Registro1)) + fim,
           20);
    // A record that does not exist has no date.
    carcaca(Registro1 + 98);
    entrada_.leitura.id_carcaca_pesagem = 0;
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (). \n")
                   .arg(dataOrdem(OrdemUE)) + fim,
           20);
}

// The domestic market demands the slaughter date too.
class DestinoDataAbateMI : public DestinoTest {};

TEST_F(DestinoDataAbateMI, TheOrderNeedsItsDateAndAnOrderWithoutSalesOrdersNamesTheDomesticMarket)
{
    // The domestic destination now demands the slaughter date, and order 10031 gets one three days
    // back.
    db().exec("UPDATE talvo_pec.destino_abate SET data_abate = 1 WHERE id_destino_abate = 1");
    db().exec("UPDATE talvo_pcp.ordem_producao SET data_abate = current_date - 3 WHERE id_ordem_producao = 10031");
    // OrdemMI has no slaughter date: refused with size 20 and sound on, before any date is
    // compared.
    abreCarcaca(OrdemMI, Registro1);
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba "
                          "\"Lote Matéria-Prima\"."),
           20, true);

    // The refusal names the M.I. destination instead of the sales order.
    abreCarcaca(10031, Registro1);  // offal: no sales order, the domestic market by default
    recusa(valida(QStringLiteral("1")),
           QStringLiteral("A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). \n"
                          "E o destino M.I. exige que essas datas sejam iguais!")
               .arg(dataOrdem(10031), dataRegistro(Registro1)),
           20);
}

// ------------------------------------------------------------ boxes made by orders

// Boxes 20 and 21 were made by order items; box 1 also carries a quartering.
class DestinoCaixaOrdem : public DestinoTest {
protected:
    void SetUp() override
    {
        DestinoTest::SetUp();
        // Ties lots 1, 20 and 21 to order item 1 and gives lot 21 a number in the
        // traceability-label form.
        db().exec("UPDATE talvo_pcp.lote_entrada SET id_item_tabela_pcp = 1 WHERE id_lote_entrada IN (1, 20, 21)");
        db().exec("UPDATE talvo_pcp.lote_entrada SET numero_caixa = 'R200000000000111' WHERE id_lote_entrada = 21");
    }
    // A box read while walking a hook, its carcass refused by its age if ever looked at.
    void lida(const QString& numero)
    {
        caixa(numero);
        lendoGancheira_ = true;
        entrada_.leitura.minimoMesesCronologia = 30;
        entrada_.leitura.maximoMesesCronologia = 36;
    }
};

// Box 20 passes at once. Box 21 (label form) and box 11 (no item) are refused. Box 1, quartered,
// reaches its carcass and is refused on age.
TEST_F(DestinoCaixaOrdem, ABoxMadeByAnOrderWithoutQuarteringPassesAtOnce)
{
    abre(OrdemUE);
    lida(QStringLiteral("00012020"));
    aceita(valida(QStringLiteral("0")));
    lida(QStringLiteral("R200000000000111"));  // a traceability number is a carcass
    recusa(valida(QStringLiteral("0")), SemQuarteio, 16, true);
    lida(QStringLiteral("00012011"));  // no order item
    recusa(valida(QStringLiteral("0")), SemQuarteio, 16, true);
    lida(QStringLiteral("00012001"));  // quartered: its carcass is checked
    const Resultado r = valida(QStringLiteral("1"));
    EXPECT_FALSE(r.aceito);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("Esta carcaça possui uma cronologia(30 - 36)"))) << r;

    // A product moved by unit is always checked.
    entrada_.formaMovimentacao = QStringLiteral("S");
    lida(QStringLiteral("00012020"));
    recusa(valida(QStringLiteral("0")), SemQuarteio, 16, true);
    // Cleared by hand: abre() is not called again, and it is the only step that resets the entry.
    entrada_.formaMovimentacao.clear();

    // "Leitor" outside a hook walk keeps the box the reading opened.
    lida(QStringLiteral("00012011"));
    lendoGancheira_ = false;
    ASSERT_TRUE(leitor_);
    AbreLoteEntrada(caixaLida_, QStringLiteral("00012020"), 1);
    aceita(valida(QStringLiteral("0")));
}

class DestinoCaixaOrdemReprocesso : public DestinoCaixaOrdem {};

TEST_F(DestinoCaixaOrdemReprocesso, AReprocessingOrderChecksEveryBox)
{
    // With operation 'R' on the order's PCP table, box 20, which passed above, is refused.
    db().exec("UPDATE talvo_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 1002");
    abre(OrdemUE);
    lida(QStringLiteral("00012020"));
    recusa(valida(QStringLiteral("0")), SemQuarteio, 16, true);
}

} // namespace
} // namespace talvo::test
