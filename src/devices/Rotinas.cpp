/*
 * Reads a terminal's device configuration from the database and converts its text codes. One
 * SELECT joins the station row (P) with its scale item (PBI) and the item's scale model (B). For
 * shared columns, NVL makes the item's value win over the station's or the model's, and a missing
 * item leaves the station's values. The row found fills a TParametrizacaoPeriferico through small
 * typed readers. With no row, the record keeps its defaults and Parametrizado stays false, which
 * sends the port code to PORT.INI instead.
 */
#include "Rotinas.h"

#include "Query.h"

namespace talvo {

// A leading '/' marks a device or file path, which is kept exactly. Anything else is upper-cased,
// so "com3" becomes "COM3", and an empty text stays empty.
QString NomePorta(const QString& texto)
{
    return texto.startsWith(QLatin1Char('/')) ? texto : texto.toUpper();
}

TParidadePeriferico ParidadeDoTexto(const QString& texto)
{
    // Upper-casing first makes the match case-free. QString::toUpper maps "í" to "Í", so "ímpar"
    // is odd parity, while "impar" without the accent, like empty text, falls through to space
    // parity.
    const QString t = texto.toUpper();
    if (t == QLatin1String("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (t == QLatin1String("PAR"))
        return TParidadePeriferico::ppPar;
    if (t == QString::fromUtf8("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (t == QLatin1String("MARCA"))
        return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

TControleFluxo ControleFluxoDoTexto(const QString& texto)
{
    // Only HARDWARE and SOFTWARE are recognized; NENHUM, empty text or any other text means no
    // flow control.
    const QString t = texto.toUpper();
    if (t == QLatin1String("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

namespace {

// Columns of the station's item that override the station's own.
const char* const ColunasDoItem[] = {
    "ARMAZENA_BUFFER", "BITS_DADOS", "BITS_PARADA", "BITS_SEGUNDOS", "CARACTER_ESTAB", "CARACTER_ZERADA",
    "CASAS_DECIMAIS_ARREDONDA_PESO", "CONTROLE_FLUXO", "FIM_STRING", "INICIO_STRING", "INTERVALO_PESO",
    "MASCARA_STRING_PESO", "NUMERO_DECIMAIS", "PARIDADE", "PORTA", "POSICOES_ESTAB", "POSICOES_PESO",
    "QUANTIDADE_VERIFICACAO_PESO", "SLEEP", "TAMANHO_STRING", "UTILIZA_ESTABILIZACAO_BALANCA",
    "VARIACAO_VERIFICACAO_PESO"};

// Columns of the station row alone.
const char* const ColunasDaEstacao[] = {
    "PORTA_LEITOR", "TIPO_LEITOR", "STRING_INICIO_LEITOR", "STRING_FIM_LEITOR", "BITS_SEGUNDOS_LEITOR",
    "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR", "PARIDADE_LEITOR", "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL", "ATIVA_LEITOR_2", "PORTA_LEITOR_2", "TIPO_LEITOR_2", "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2", "BITS_DADOS_LEITOR_2", "BITS_PARADA_LEITOR_2",
    "PARIDADE_LEITOR_2", "CONTROLE_FLUXO_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2", "PORTA_LEITOR_PH",
    "TIPO_LEITOR_PH", "BITS_SEGUNDOS_LEITOR_PH", "BITS_DADOS_LEITOR_PH", "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH", "CONTROLE_FLUXO_LEITOR_PH", "UTILIZA_LEITOR_PH", "STRING_INICIO_LEITOR_PH",
    "STRING_FIM_LEITOR_PH", "TAMANHO_MEDICAO_PH", "POSICAO_INICIO_MEDICAO_PH", "NUMERO_DECIMAIS_MEDICAO_PH",
    "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL", "UTILIZA_RFID", "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR", "EQUIP_CLAS_CARC_FIM_STR", "EQUIP_CLAS_PORTA", "EQUIP_CLAS_BITS_SEGUNDOS",
    "EQUIP_CLAS_BITS_DADOS", "EQUIP_CLAS_BITS_PARADA", "EQUIP_CLAS_PARIDADE", "EQUIP_CLAS_CONTROLE_FLUXO",
    "EQUIP_CLAS_INICIO_TOUCINHO", "EQUIP_CLAS_TAMANHO_TOUCINHO", "EQUIP_CLAS_INICIO_LOMBO",
    "EQUIP_CLAS_TAMANHO_LOMBO", "EQUIP_CLAS_INICIO_PCM", "EQUIP_CLAS_TAMANHO_PCM", "PORTA_IMPRESSORA_1",
    "PORTA_IMPRESSORA_2", "UTILIZA_ESTABILIZACAO_BALANCAO", "TERMINAL_DIF", "TROCAR_PROD_BALANCA_ZERADA",
    "ID_PARAMETRO_BALANCA"};

// Columns of the item alone.
const char* const ColunasSoDoItem[] = {"COMANDO_LEITURA_BALANCA", "PROTOCOLO_CAPTURA_PESO", "COMUNICACAO", "IP",
                                       "IP_PORTA", "ID_PARAMETRO_BALANCA_ITEM", "DETECTAR_PORTA_SERIAL"};

// Builds the SELECT one line per column in a fixed order. It lists item columns falling back to
// the station, then model-related columns, then item-only columns, then station-only columns.
// Every select line ends in a comma, and the comma of the last one is removed before FROM.
QStringList consultaParametrizacao()
{
    QStringList select{QStringLiteral("SELECT /*ROTINASBALANCA*/")};
    // NVL(PBI.X, P.X) X gives the item's value when it is not null, otherwise the station's, under
    // the column's own name, so the reader needs one name either way. For example, an item with
    // PORTA null and a station with PORTA "COM2" gives PORTA "COM2".
    for (const char* c : ColunasDoItem)
        select << QStringLiteral("       NVL(PBI.%1, P.%1) %1,").arg(QLatin1String(c));
    // With no item or no model row, the model name falls back to the station's BALANCA and ROTINA
    // to 'G'. TAMANHO_BUFFER comes only from the item and is 0 without one.
    select << QStringLiteral("       NVL(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,")
           << QStringLiteral("       NVL(B.ROTINA, 'G') ROTINA,")
           << QStringLiteral("       NVL(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,");
    // These three prefer the item and fall back to the model, not the station; with neither row
    // they are null.
    for (const char* c : {"FORMA_ENVIO_PESO", "POSICAO_INICIO_SEQ_PESAGEM", "TAMANHO_SEQ_PESAGEM"})
        select << QStringLiteral("       NVL(PBI.%1, B.%1) %1,").arg(QLatin1String(c));
    // Item-only columns are null whenever no item row joined.
    for (const char* c : ColunasSoDoItem)
        select << QStringLiteral("       PBI.%1,").arg(QLatin1String(c));
    for (const char* c : ColunasDaEstacao)
        select << QStringLiteral("       P.%1,").arg(QLatin1String(c));
    // chop(1) drops the comma of the last station column; this relies on that list coming last and
    // being non-empty.
    select.last().chop(1);
    // The LEFT JOINs keep the station row even without an item or a model; the company code and
    // station name pick the row.
    select << QStringLiteral("  FROM TALVO_PCP.PARAMETRO_BALANCA P")
           << QStringLiteral("  LEFT JOIN TALVO_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA")
           << QStringLiteral("  LEFT JOIN TALVO_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA")
           << QStringLiteral(" WHERE P.ESTACAO = :NOME_ESTACAO")
           << QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    return select;
}

} // namespace

// itemBalanca 0 picks the station's default item, or the bare station when it has no items. Any
// other value matches that item id only, so an item of another station or company yields no row.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(qint32 codigoEmpresa, const QString& nomeEstacao,
                                                         qint32 itemBalanca)
{
    TParametrizacaoPeriferico r;
    Query q;
    q.sql() = consultaParametrizacao();
    // The item filter stays in WHERE (not in the join): a station without
    // items still answers for item 0, and an unknown item gives no row.
    if (itemBalanca != 0)
        q.sql() << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    else
        q.sql() << QStringLiteral("   AND NVL(PBI.PADRAO, 1) = 1 AND :ITEM_BALANCA = :ITEM_BALANCA");
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setValue(nomeEstacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    // ITEM_BALANCA appears in the SQL in both forms; the default-item form compares it with
    // itself, which holds for the non-null 0. The binding therefore has a target either way.
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setValue(itemBalanca);
    q.open();
    // When there is no row for this company, station and item, the defaults return with
    // Parametrizado false, and AbrePortaBalanca and AbrePortaLeitor then load PORT.INI.
    if (q.isEmpty())
        return r;

    // Readers of the result by column name. Each assignment below uses the one matching its
    // field's type.
    const auto texto = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
    const auto maiusculo = [&](const char* c) { return texto(c).toUpper(); };
    const auto porta = [&](const char* c) { return NomePorta(texto(c)); };
    // primeiro keeps only the first character, so "SS" yields "S" and an empty column yields an
    // empty string.
    const auto primeiro = [&](const char* c) { return texto(c).left(1); };
    // The casts narrow the database integer to the field's width: qint32 here, and qint16 in
    // curto.
    const auto inteiro = [&q](const char* c) { return static_cast<qint32>(q.fieldByName(QLatin1String(c)).asInteger()); };
    const auto curto = [&](const char* c) { return static_cast<qint16>(inteiro(c)); };
    const auto real = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asFloat(); };
    // um is true only for exactly 1; any other value is false.
    const auto um = [&](const char* c) { return inteiro(c) == 1; };
    const auto paridade = [&](const char* c) { return ParidadeDoTexto(texto(c)); };
    const auto fluxo = [&](const char* c) { return ControleFluxoDoTexto(texto(c)); };
    // A null key becomes QVariant(0), the record's own default, so a missing item or station id
    // reads the same as one never loaded. Any other value keeps the type the database gave it.
    const auto chave = [&q](const char* c) {
        const QVariant v = q.fieldByName(QLatin1String(c)).value();
        return v.isNull() ? QVariant(0) : v;
    };

    // Set as soon as a row exists, even when its columns are null.
    r.Parametrizado = true;
    r.ArmazenaBuffer = um("ARMAZENA_BUFFER");
    // The model name and routine are upper-cased, so "toledo" is held as "TOLEDO".
    r.Balanca = maiusculo("NOME_MODELO_BALANCA");
    r.TipoRotinaBalanca = maiusculo("ROTINA");
    r.PortaComunicacao = porta("PORTA");
    r.TempoEspera = inteiro("SLEEP");
    r.CaracterEstab = primeiro("CARACTER_ESTAB");
    r.CaracterOsc = primeiro("CARACTER_ZERADA");
    r.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    r.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    r.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    r.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    r.TamanhoString = inteiro("TAMANHO_STRING");
    r.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    r.CaracterInicio = inteiro("INICIO_STRING");
    r.CaracterFim = inteiro("FIM_STRING");
    r.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    r.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    r.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    r.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");
    r.BitsSegundos = inteiro("BITS_SEGUNDOS");
    r.BitsDados = inteiro("BITS_DADOS");
    // Stop bits are read as a real because 1.5 is a valid choice; configura maps 1, 1.5 and
    // anything else to one, one and a half and two.
    r.BitsParada = real("BITS_PARADA");
    r.Paridade = paridade("PARIDADE");
    r.ControleFluxo = fluxo("CONTROLE_FLUXO");
    r.IntervaloPeso = inteiro("INTERVALO_PESO");
    r.PortaComunicacaoLeitor = porta("PORTA_LEITOR");
    r.TipoLeitor = texto("TIPO_LEITOR");
    r.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    r.StringFimLeitor = texto("STRING_FIM_LEITOR");
    r.BitsSegundosLeitor = inteiro("BITS_SEGUNDOS_LEITOR");
    r.BitsDadosLeitor = inteiro("BITS_DADOS_LEITOR");
    r.BitsParadaLeitor = real("BITS_PARADA_LEITOR");
    r.ParidadeLeitor = paridade("PARIDADE_LEITOR");
    r.ControleFluxoLeitor = fluxo("CONTROLE_FLUXO_LEITOR");
    r.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    r.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    r.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    r.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");
    r.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    r.PortaComunicacaoLeitor2 = porta("PORTA_LEITOR_2");
    r.TipoLeitor2 = texto("TIPO_LEITOR_2");
    r.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    r.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    r.BitsSegundosLeitor2 = inteiro("BITS_SEGUNDOS_LEITOR_2");
    r.BitsDadosLeitor2 = inteiro("BITS_DADOS_LEITOR_2");
    r.BitsParadaLeitor2 = real("BITS_PARADA_LEITOR_2");
    r.ParidadeLeitor2 = paridade("PARIDADE_LEITOR_2");
    r.ControleFluxoLeitor2 = fluxo("CONTROLE_FLUXO_LEITOR_2");
    r.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");
    r.PortaComunicacaoLeitorPH = porta("PORTA_LEITOR_PH");
    r.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    r.BitsSegundosLeitorPH = inteiro("BITS_SEGUNDOS_LEITOR_PH");
    r.BitsDadosLeitorPH = inteiro("BITS_DADOS_LEITOR_PH");
    r.BitsParadaLeitorPH = real("BITS_PARADA_LEITOR_PH");
    r.ParidadeLeitorPH = paridade("PARIDADE_LEITOR_PH");
    r.ControleFluxoLeitorPH = fluxo("CONTROLE_FLUXO_LEITOR_PH");
    r.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    r.StringInicioLeitorPH = texto("STRING_INICIO_LEITOR_PH");
    r.StringFimLeitorPH = texto("STRING_FIM_LEITOR_PH");
    r.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    r.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    r.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");
    r.UsaSpoolImpressaoEtiqueta = um("USA_SPOOL_IMPRESSAO_ETIQUETA");
    r.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    r.utilizaRFID = inteiro("UTILIZA_RFID");
    r.EquipClasConfirmacaoAuto = um("EQUIP_CLAS_CONFIRMACAO_AUTO");
    r.EquipClasCarcIniStr = texto("EQUIP_CLAS_CARC_INI_STR");
    r.EquipClasCarcFimStr = texto("EQUIP_CLAS_CARC_FIM_STR");
    r.EquipClasPortaComunicacao = porta("EQUIP_CLAS_PORTA");
    r.EquipClasBitsSegundos = inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    r.EquipClasBitsDados = inteiro("EQUIP_CLAS_BITS_DADOS");
    r.EquipClasBitsParada = inteiro("EQUIP_CLAS_BITS_PARADA");
    r.EquipClasParidade = paridade("EQUIP_CLAS_PARIDADE");
    r.EquipClasControleFluxo = fluxo("EQUIP_CLAS_CONTROLE_FLUXO");
    r.PosicaoInicialToucinho = curto("EQUIP_CLAS_INICIO_TOUCINHO");
    r.TamanhoToucinho = curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    r.PosicaoInicialLombo = curto("EQUIP_CLAS_INICIO_LOMBO");
    r.TamanhoLombo = curto("EQUIP_CLAS_TAMANHO_LOMBO");
    r.PosicaoCarneMagra = curto("EQUIP_CLAS_INICIO_PCM");
    r.TamanhoCarneMagra = curto("EQUIP_CLAS_TAMANHO_PCM");
    // Both COMANDO_LEITURA_BALANCA and PROTOCOLO_CAPTURA_PESO come from the item alone, so they
    // are 0-valued or null when no item row joined.
    r.ComandoLeituraPrix = curto("COMANDO_LEITURA_BALANCA");
    r.protocoloBalancaPrix = curto("PROTOCOLO_CAPTURA_PESO");
    r.trocarProdBalancaZerada = curto("TROCAR_PROD_BALANCA_ZERADA");
    // PROTOCOLO_CAPTURA_PESO also fills protocoloBalancaPrix above, so both fields hold the same
    // loaded value.
    r.protocoloCapturaPeso = curto("PROTOCOLO_CAPTURA_PESO");
    r.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    r.portaImpressora2 = texto("PORTA_IMPRESSORA_2");
    r.balancaComunicacao = texto("COMUNICACAO");
    r.balancaIP = texto("IP");
    // IP_PORTA is read as a 64-bit value, so its range is checked before narrowing. 9100 stays
    // 9100, while 0, negatives and 70000 all become 0.
    const qint64 ipPorta = q.fieldByName(QStringLiteral("IP_PORTA")).asInteger();
    r.balancaIpPorta = ipPorta > 0 && ipPorta <= 65535 ? static_cast<quint16>(ipPorta) : 0;
    r.terminalDIF = curto("TERMINAL_DIF");
    r.detectar_porta_serial = curto("DETECTAR_PORTA_SERIAL");
    r.id_parametro_balanca_item = chave("ID_PARAMETRO_BALANCA_ITEM");
    r.id_parametro_balanca = chave("ID_PARAMETRO_BALANCA");
    return r;
}

// Item 0 selects the station's default item, as in the three-argument form.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(qint32 codigoEmpresa, const QString& nomeEstacao)
{
    return CarregaParametrizacaoPeriferico(codigoEmpresa, nomeEstacao, 0);
}

} // namespace talvo
