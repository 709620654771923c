// The weighing session: opening, the order list, the parameters, the
// look-ups, the weighings grid, the totals and the devices.

#include "SessaoPesagem.h"

#include "Apresentador.h"
#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GravacaoPesagem.h"
#include "Portas.h"
#include "RotinasBanco.h"
#include "SqlPesagem.h"
#include "U_ControleParadaProducao.h"
#include "VigiaConexao.h"

#include <QCoreApplication>

#include <algorithm>

namespace talvo {

namespace {

// One code per entry-form index from 0 to 3; CodigoFormaEntrada returns an empty string for any
// index outside that range.
const char* const CodigosFormaEntrada[] = {"B", "M", "L", "A"};

// The key of an open list's first row; null when the list is empty.
QVariant primeiro(Query& q, const QString& chave)
{
    // Also null when the list was never opened.
    if (!q.active() || q.isEmpty())
        return {};
    // Moves the list's cursor to the first row as a side effect, so callers also find that row
    // current afterwards.
    q.first();
    return q.fieldByName(chave).value();
}

} // namespace

QString CodigoFormaEntrada(int indice)
{
    return indice >= 0 && indice < 4 ? QLatin1String(CodigosFormaEntrada[indice]) : QString();
}

int FormaEntradaInicial(const QString& formaEntradaPadrao, bool temDataAbate)
{
    int indice = feBalanca;
    // An empty or unknown default code falls back to the scale.
    if (formaEntradaPadrao == QLatin1String("L"))
        indice = feLeitor;
    else if (formaEntradaPadrao == QLatin1String("A"))
        indice = feLeitorBalanca;
    else if (formaEntradaPadrao == QLatin1String("M"))
        indice = feManual;
    // Carcass pieces with a slaughter date come from labels.
    if (temDataAbate && (indice == feBalanca || indice == feManual))
        indice = feLeitor;
    return indice;
}

void TApresentacaoAdiavel::mostra(std::function<void()> mensagem)
{
    // While deferring, each message is queued as a closure and shown later by libera, in the order
    // it arrived.
    if (adiando_)
        adiadas_.push_back(std::move(mensagem));
    else
        mensagem();
}

void TApresentacaoAdiavel::libera()
{
    adiando_ = false;
    // The queue is moved out before it runs and adiando_ is already false, so a message raised
    // from inside one of these closures is shown at once and never touches the list being walked.
    const auto adiadas = std::move(adiadas_);
    adiadas_.clear();
    for (const auto& mensagem : adiadas)
        mensagem();
}

void TApresentacaoAdiavel::mensagem(const QString& texto, int tamanho)
{
    mostra([this, texto, tamanho] { destino_.mensagem(texto, tamanho); });
}

void TApresentacaoAdiavel::mensagemGrande(const QString& texto, int tamanho)
{
    mostra([this, texto, tamanho] { destino_.mensagemGrande(texto, tamanho); });
}

bool TApresentacaoAdiavel::liberaPeso(const PedidoLiberacao& pedido)
{
    // A release the operator can grant is asked at once and its answer returned. One that cannot
    // be granted is only shown, possibly deferred, and always counts as not released.
    if (pedido.liberavel)
        return destino_.liberaPeso(pedido);
    mostra([this, pedido] { destino_.liberaPeso(pedido); });
    return false;
}

void TApresentacaoAdiavel::aviso(const QString& titulo, const QString& texto, Interacao::Icone icone)
{
    mostra([this, titulo, texto, icone] { destino_.aviso(titulo, texto, icone); });
}

void TApresentacaoAdiavel::som(bool erro)
{
    mostra([this, erro] { destino_.som(erro); });
}

TSessaoPesagem::TSessaoPesagem(ContextoEntradaProducao& contexto, TApresentacaoPesagem& apresentacao, QObject* parent)
    : QObject(parent), contexto_(contexto), apresentacao_(apresentacao)
{
    // The recorder keeps references to parametros_ and to the session's queries rather than
    // copies, so what Mostra loads into them later is what each recording sees.
    gravacao_ = std::make_unique<TGravacaoPesagem>(contexto_, parametros_, Q_Parametros, Q_ParametroNumeroEtiqueta,
                                                   Q_LoteEntrada, Q_VerificaDestino, Q_RegistroAbate);
    vUltimoCodigoBarraConfirmado.clear();
    parametros_.PastaTemp = PastaTemporaria();
    ConectaProtegido(&dispositivos_, &TDispositivosBalanca::leituraBalanca, this,
                     [this](const QString& frame, bool porPacote) { LeituraBalanca(frame, porPacote); });
    ConectaProtegido(&dispositivos_, &TDispositivosBalanca::leituraLeitor, this,
                     [this](const QString& codigo) { DataPacketLeitorPacket(codigo); });
    // A scale that sends its readings continuously and goes silent is offline.
    vigiaBalanca_.setSingleShot(true);
    vigiaBalanca_.setInterval(TempoSemLeitura);
    ConectaProtegido(&vigiaBalanca_, &QTimer::timeout, this, [this] { balancaSilenciosa(); });
    // Connection loss and recovery are followed only when the shared connection has a watcher;
    // without one, this constructor never wires PerdeuConexao or RecuperouConexao.
    if (VigiaConexao* vigia = connectionByAlias(QString::fromLatin1(Connection::SharedAlias)).vigia()) {
        ConectaProtegido(vigia, &VigiaConexao::conexaoPerdida, this, [this] { PerdeuConexao(); });
        ConectaProtegido(vigia, &VigiaConexao::conexaoRestabelecida, this, [this] { RecuperouConexao(); });
    }
}

TSessaoPesagem::~TSessaoPesagem()
{
    // The parser and the scale devices go with the session.
    dispositivos_.Libera();
}

QVariant TSessaoPesagem::ordemAtual(const QString& campo) const
{
    return Q_OrdemProducao.valorAtual(campo);
}

QVariant TSessaoPesagem::linha(const QString& campo) const
{
    return contexto_.linha(campo);
}

QVariant TSessaoPesagem::empresa() const
{
    return linha(QStringLiteral("CODIGO_EMPRESA"));
}

bool TSessaoPesagem::entradaEncerrada() const
{
    // The entry counts as closed when the order's SITUACAO is A.
    return contexto_.ordem(QStringLiteral("SITUACAO")).toString() == QLatin1String("A");
}

// ------------------------------------------------------------------ showing

void TSessaoPesagem::Mostra()
{
    // Clears the in-progress reading flags so that a session shown again starts with no pallet or
    // RFID reading pending.
    emCurso_.utiliza_rfid = false;
    tela_.opVisivel = false;
    emCurso_.ValidandoPallet = false;
    emCurso_.vLendoPallet = false;

    // The order list is opened first: it sets tela_.ordem to its first row, which
    // AtualizaNumeroCarcaca and the grids use below.
    abreOrdens();
    tela_.terminalVisivel = contexto_.parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).toInt() != 0;
    tela_.aliasTerminal = contexto_.aliasTerminal();

    tela_.confirmadoVisivel = false;
    tela_.etiquetaVisivel = false;

    // Loads versaoControleEstoque and utiliza_rendimento, which the steps further down branch on.
    leConfiguracao();

    const auto codigoEmpresa = static_cast<qint32>(empresa().toInt());
    dispositivos_.AbreListaBalancas(codigoEmpresa, contexto_.nomeTerminal());
    // The terminal's first scale becomes the selection, or null when the terminal has none; the
    // peripheral parameters below are loaded for that item.
    tela_.balanca = primeiro(dispositivos_.qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
    AtualizaComboBalanca();

    parametroPeriferico_ = CarregaParametrizacaoPeriferico(codigoEmpresa, contexto_.nomeTerminal(),
                                                           static_cast<qint32>(tela_.balanca.toInt()));
    // A start or stop character of zero leaves the framing string empty.
    dispositivos_.ComDataPacketBalanca.StartString =
        parametroPeriferico_.CaracterInicio ? QByteArray(1, static_cast<char>(parametroPeriferico_.CaracterInicio)) : QByteArray();
    dispositivos_.ComDataPacketBalanca.StopString =
        parametroPeriferico_.CaracterFim ? QByteArray(1, static_cast<char>(parametroPeriferico_.CaracterFim)) : QByteArray();
    // The reader is opened only on a terminal that has a serial port.
    if (parametroPeriferico_.TerminalSemPortaSerial == 0)
        AbreLeitor();
    {
        // CriaListaDeBalancas works on a copy, so nothing it does to the item reaches
        // parametroPeriferico_.
        TParametrizacaoPeriferico item = parametroPeriferico_;
        dispositivos_.CriaListaDeBalancas(codigoEmpresa, contexto_.nomeTerminal(), item);
    }

    // Loads the permissions and Q_Parametros, so it must run before the entry form and the hook
    // maximum are worked out below.
    abreParametros();

    indexFormaEntradaAntigo = -1;
    const bool temDataAbate = !contexto_.ordem(QStringLiteral("DATA_ABATE")).isNull();
    int forma = FormaEntradaInicial(linha(QStringLiteral("FORMA_ENTRADA_PADRAO")).toString(), temDataAbate);
    // Manual entry needs both permissions.
    const bool manual = permissoes_.PERMITE_PESAGEM_DESOSSA_MANUAL && permissoes_.PESAGEM_DESOSSA_MANUAL;
    tela_.manualPermitido = manual;
    // Without both permissions, a manual default falls back to the scale.
    if (!manual && forma == feManual)
        forma = feBalanca;
    tela_.forma = forma;

    // Automatic weighing needs the operator's permission and a scale whose protocoloBalancaPrix is
    // not 1.
    const bool automatica = permissoes_.PERMITIR_PESAGEM_DESOSSA_AUT && parametroPeriferico_.protocoloBalancaPrix != 1;
    tela_.automaticaVisivel = automatica;
    tela_.automatica = automatica;

    // At least one piece per hook, even when the parameter is missing or zero; a hook count chosen
    // earlier is cut down to the new maximum.
    tela_.pecasMaximo = std::max(1, static_cast<int>(Q_Parametros.fieldByName(QStringLiteral("PECAS_MAXIMA_GANCHEIRA")).asInteger()));
    tela_.pecasGancheira = std::min(tela_.pecasGancheira, tela_.pecasMaximo);
    const QVariant endereco = linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    // The line's default address is kept only if the warehouse's address list contains it;
    // otherwise no address is selected.
    tela_.endereco = !endereco.isNull() && Q_Enderecamento.locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), endereco)
                         ? Q_Enderecamento.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).value()
                         : QVariant();
    parametros_.usuarioBanco = UsuarioBanco();

    tela_.f1Habilitado = false;
    if (!tela_.recipienteVisivel)
        taras_.carretilha = 3.3;
    taras_.gancheira = 0;
    LeTaraFixa();
    mostraBruto(0, MascaraPeso);
    atualizaTaras();
    tela_.confirmaHabilitado = false;

    parametros_.arquivo_balanca = LeConfig(QStringLiteral("ARQUIVO_BALANCA_DESOSSA")).toString();

    AtualizaNumeroCarcaca();
    F8(false);

    abreEspecies();
    abreGradePesagens();

    const bool rendimento = parametros_.utiliza_rendimento == 1;
    tela_.loteHabilitado = rendimento;
    tela_.buscaLoteHabilitada = rendimento;
    tela_.f11Habilitado = rendimento;
    // With yield in use the lot fields and F11 are enabled and the cursor starts on the lot;
    // otherwise it starts on the product.
    emit foco(rendimento ? TCampo::Lote : TCampo::Produto);

    // A lot carried by the order fills the lot fields and id_parametro_lote_; an order whose
    // NUMERO_LOTE is 0 leaves them as they were.
    if (contexto_.ordem(QStringLiteral("NUMERO_LOTE")).toDouble() != 0) {
        tela_.lote = contexto_.ordem(QStringLiteral("NUMERO_LOTE")).toString();
        tela_.descricaoLote = contexto_.ordem(QStringLiteral("DESCRICAO_LOTE")).toString();
        id_parametro_lote_ = contexto_.ordem(QStringLiteral("ID_PARAMETRO_LOTE")).toDouble();
    }

    // UE is on only when the company's HABILITADO_UE is exactly 1.
    parametros_.habilitadoUE = BuscaValor(QStringLiteral("TALVO_PEC.PARAMETROS"), QStringLiteral("HABILITADO_UE"),
                                          QStringLiteral("CODIGO_EMPRESA"), QString(), empresa())
                                   .toInt() == 1;

    // The grids are loaded twice in Mostra: here for the list's first order, and again below once
    // tela_.ordem has been matched against the context's order.
    AtualizaGrids();
    F8(false);
    mudaForma();

    const QString operacao = contexto_.ordem(QStringLiteral("OPERACAO")).toString();
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() == 1;
    // Stock version 2 hides the entry forms and locks the lot. The product stays editable only for
    // a reprocess order (R), movement form S or reclassification; in that case automatic weighing
    // is switched off but may still be turned back on.
    if (parametros_.versaoControleEstoque == 2) {
        tela_.formasVisiveis = false;
        tela_.loteSomenteLeitura = true;
        if (operacao != QLatin1String("R") &&
            contexto_.ordem(QStringLiteral("FORMA_MOVIMENTACAO")).toString() != QLatin1String("S") && !reclassifica) {
            tela_.produtoSomenteLeitura = true;
            tela_.buscaProdutoHabilitada = false;
        } else {
            tela_.produtoSomenteLeitura = false;
            if (tela_.automaticaVisivel) {
                tela_.automaticaHabilitada = true;
                tela_.automatica = false;
            }
        }
    } else if (reclassifica) {
        tela_.produtoSomenteLeitura = false;
        if (tela_.automaticaVisivel) {
            tela_.automaticaHabilitada = true;
            tela_.automatica = false;
        }
    }

    tela_.mensagemVisivel = false;
    // Reprocess orders ask for a reprocess label, and every other operation asks for a
    // traceability label.
    tela_.tituloEtiqueta = operacao == QLatin1String("R") ? tr("Etiqueta Reprocesso")
                                                           : tr("Etiqueta Rastreabilidade");

    const QVariant op = contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
    // The context's order is looked up in the list. When it is missing, the selection is cleared
    // instead of staying on the first row abreOrdens chose.
    if (Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), op))
        tela_.tabelaOrdem = Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asString();
    tela_.ordem = Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), op) ? op : QVariant();
    parametros_.nomeTerminal = contexto_.nomeTerminal();
    AtualizaGrids();

    const bool retorno = linha(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA")).toInt() == 1;
    tela_.retornarVisivel = retorno;
    tela_.pararVisivel = contexto_.parametros(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).toInt() == 1;
    tela_.especieVisivel = contexto_.ordem(QStringLiteral("ORIGEM")).toString() != QLatin1String("I");

    habilitaPaineisTara();
    SugereRecipiente();
    setTaraRecipiente();

    // The layouts are opened last, once the order is settled, because they come from its
    // destination and materials.
    abreLayouts();
    gancheiraMudou();
    mudou();
}

void TSessaoPesagem::Fecha()
{
    dispositivos_.FechaLeitor(parametroPeriferico_);
}

void TSessaoPesagem::bloqueia()
{
    tela_.bloqueada = true;
}

// ------------------------------------------------------------------ data

void TSessaoPesagem::abreOrdens()
{
    // The process filter applies only to lines with production stages; other lines pass 0.
    const bool etapas = linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).toInt() == 1;
    Q_OrdemProducao.close();
    Q_OrdemProducao.sql() = sqlpesagem::Ordens;
    Q_OrdemProducao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    // The production date is passed as a date-time at 00:00.
    Q_OrdemProducao.paramByName(QStringLiteral("DATA_DESOSSA")).setValue(QDateTime(contexto_.dataProducao(), QTime(0, 0)));
    Q_OrdemProducao.paramByName(QStringLiteral("ID_PROCESSO")).setValue(etapas ? contexto_.idProcesso() : 0);
    Q_OrdemProducao.paramByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"))
        .setValue(contexto_.parametros(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).toInt());
    Q_OrdemProducao.paramByName(QStringLiteral("TERMINAL")).setValue(contexto_.nomeTerminal());
    Q_OrdemProducao.open();
    // The first order in the list becomes the screen's selection, or null when the line has none
    // for the day.
    tela_.ordem = primeiro(Q_OrdemProducao, QStringLiteral("ID_ORDEM_PRODUCAO"));
    emit listasMudaram();
}

void TSessaoPesagem::leConfiguracao()
{
    parametros_.versaoControleEstoque = LeConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toInt();
    // Any value other than 2, including a missing one, is treated as version 1.
    if (parametros_.versaoControleEstoque != 2)
        parametros_.versaoControleEstoque = 1;
    parametros_.utiliza_rendimento = LeConfig(QStringLiteral("UTILIZA_RENDIMENTO")).toInt();
    parametros_.exigeMateriaPrimaOP = static_cast<int>(ParametroProducao(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")));
    parametros_.utiliza_controle_producao = static_cast<int>(ParametroProducao(QStringLiteral("UTILIZA_CONTROLE_PRODUCAO")));
}

double TSessaoPesagem::ParametroProducao(const QString& coluna) const
{
    // A lost connection is rethrown so the session can react to it; any other failure reads the
    // parameter as 0.
    try {
        return BuscaValor(QStringLiteral("TALVO_PCP.PARAMETROS"), coluna, QStringLiteral("CODIGO_EMPRESA"), QString(),
                          empresa())
            .toDouble();
    } catch (const ConexaoPerdida&) {
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

void TSessaoPesagem::abreParametros()
{
    // Closes the query and loads its SQL, setting the company only when the text declares that
    // parameter. The caller sets any other parameters and opens it.
    const auto abre = [this](Query& q, const QStringList& sql) {
        q.close();
        q.sql() = sql;
        if (q.paramNames().contains(QStringLiteral("CODIGO_EMPRESA")))
            q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    };
    abre(Q_Parametros, sqlpesagem::Parametros);
    Q_Parametros.open();
    abre(Q_ParametrosVendas, sqlpesagem::ParametrosVendas);
    Q_ParametrosVendas.open();
    abre(Q_ParametroNumeroEtiqueta, sqlpesagem::ParametroNumeroEtiqueta);
    Q_ParametroNumeroEtiqueta.open();

    Query config;
    config.sql() = sqlpesagem::ImprimeEtiquetaQuarteio;
    config.open();
    const QVariant imprime = config.valorAtual(QStringLiteral("IMPRIMIR_ETQ_QUARTEIO"));
    // A missing IMPRIMIR_ETQ_QUARTEIO counts as printing on; only a stored 0 turns it off.
    parametros_.ProcessoEtiqueta = imprime.isNull() || imprime.toDouble() != 0;

    abre(Q_Enderecamento, sqlpesagem::Enderecamento);
    Q_Enderecamento.paramByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    Q_Enderecamento.open();
    tela_.endereco = primeiro(Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));

    abre(Q_Funcionario, sqlpesagem::Funcionario);
    Q_Funcionario.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    Q_Funcionario.open();
    // A permission holds only when its column is exactly 1; null or any other value denies it.
    const auto permite = [this](const char* campo) { return Q_Funcionario.valorAtual(QLatin1String(campo)).toInt() == 1; };
    permissoes_.PERMITE_PESAGEM_DESOSSA_MANUAL = permite("PERMITE_PESAGEM_DESOSSA_MANUAL");
    permissoes_.PERMITIR_PESAGEM_DESOSSA_AUT = permite("PERMITIR_PESAGEM_DESOSSA_AUT");
    permissoes_.PESAGEM_DESOSSA_MANUAL = permite("PESAGEM_DESOSSA_MANUAL");
    permissoes_.PESAGEM_DESOSSA_LEITOR = permite("PESAGEM_DESOSSA_LEITOR");
    emit listasMudaram();
}

void TSessaoPesagem::abreEspecies()
{
    Q_Especie.close();
    Q_Especie.sql() = sqlpesagem::Especies;
    Q_Especie.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    Q_Especie.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    Q_Especie.paramByName(QStringLiteral("FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    Q_Especie.paramByName(QStringLiteral("ORIGEM")).setValue(contexto_.ordem(QStringLiteral("ORIGEM")).toString());
    Q_Especie.open();
    // Each list's first row becomes the screen's default, or null when the list is empty; the same
    // holds for the typing and quality lists below.
    tela_.especie = primeiro(Q_Especie, QStringLiteral("ID_ESPECIE_GADO"));

    Q_SiglaTipificacao.close();
    Q_SiglaTipificacao.sql() = sqlpesagem::Tipificacoes;
    Q_SiglaTipificacao.open();
    tela_.tipificacao = primeiro(Q_SiglaTipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"));

    Q_QualidadeCarcaca.close();
    Q_QualidadeCarcaca.sql() = sqlpesagem::Qualidades;
    Q_QualidadeCarcaca.open();
    tela_.qualidade = primeiro(Q_QualidadeCarcaca, QStringLiteral("ID_QUALIDADE_CARCACA"));
    emit listasMudaram();
}

void TSessaoPesagem::abreGradePesagens()
{
    // Without the database the grid keeps what it showed until the session is back.
    if (semBanco())
        return;
    Q_Principal.close();
    Q_Principal.sql() = sqlpesagem::Pesagens;
    // Uses the order selected on screen when there is one, otherwise the context's order.
    Q_Principal.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO"))
        .setValue(tela_.ordem.isValid() ? tela_.ordem : contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_Principal.paramByName(QStringLiteral("ID_LOCAL_PRODUCAO")).setValue(contexto_.localProducao());
    Q_Principal.open();
    // The first weighing is selected, or -1 when there is none; F10 is enabled only when the grid
    // has rows.
    linhaPesagem_ = Q_Principal.isEmpty() ? -1 : 0;
    tela_.f10Habilitado = !Q_Principal.isEmpty();
    tela_.especiesHabilitadas = true;
    emit pesagensMudaram();
}

void TSessaoPesagem::SelecionaPesagem(int linha)
{
    // A row outside the grid means no weighing is selected.
    linhaPesagem_ = linha >= 0 && linha < Q_Principal.recordCount() ? linha : -1;
}

void TSessaoPesagem::AtualizaGrids()
{
    if (semBanco())
        return;
    const QString produtoPrincipal = ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString();
    // Totals are for the product typed on screen, or for the order's main product when that field
    // is blank.
    const QString produto = tela_.produto.trimmed().isEmpty() ? produtoPrincipal : tela_.produto.trimmed();
    const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));
    const QString origem = contexto_.ordem(QStringLiteral("ORIGEM")).toString();
    Q_Total.close();
    Q_Total.sql() = sqlpesagem::Totais;
    // A null PCP table is sent as 0.
    Q_Total.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(tabela.isNull() ? QVariant(0) : tabela);
    Q_Total.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    Q_Total.paramByName(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL")).setValue(produtoPrincipal);
    Q_Total.paramByName(QStringLiteral("TIPO_LINHA")).setValue(origem);
    Q_Total.paramByName(QStringLiteral("DATA_PRODUCAO")).setValue(QDateTime(contexto_.dataProducao(), QTime(0, 0)));
    Q_Total.open();

    const auto valor = [this](const char* campo) { return Q_Total.fieldByName(QLatin1String(campo)).value(); };
    TTotaisPesagem t;
    t.qtdeRegistradoOP = valor("QTDE_REGISTRADO_OP");
    t.pesoRegistradoOP = valor("PESO_REGISTRADO_OP");
    t.qtdeRestanteOP = valor("QTDE_RESTANTE_OP");
    t.pesoRestanteOP = valor("PESO_RESTANTE_OP");
    t.qtdeRegistradoDia = valor("QTDE_REGISTRADO_DIA");
    t.pesoRegistradoDia = valor("PESO_REGISTRADO_DIA");
    t.qtdeRestanteDia = valor("QTDE_RESTANTE_DIA");
    t.pesoRestanteDia = valor("PESO_RESTANTE_DIA");
    t.qtdeRegistradoProduto = valor("QTDE_REGISTRADO_PRODUTO");
    t.pesoRegistradoProduto = valor("PESO_REGISTRADO_PRODUTO");
    t.qtdeRestanteProduto = valor("QTDE_RESTANTE_PRODUTO");
    t.pesoRestanteProduto = valor("PESO_RESTANTE_PRODUTO");
    if (origem == QLatin1String("I")) {
        t.opVisivel = false;
        t.diaVisivel = false;
        t.qtdeProdutoVisivel = false;
        t.unidadeProduto = Q_Total.fieldByName(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")).asString();
    } else if (origem != QLatin1String("P")) {
        t.diaVisivel = false;
    }
    totais_ = t;

    // When there is a stop control, it follows the current order's PCP table.
    if (auto* parada = contexto_.paradaProducao())
        parada->setIdTabelaPCP(tabela.toLongLong());

    // The weighings grid is reloaded along with the totals, so a caller of AtualizaGrids gets
    // both.
    abreGradePesagens();
    tela_.tabelaOrdem = tabela.toString();
}

void TSessaoPesagem::AtualizaNumeroCarcaca()
{
    if (semBanco())
        return;
    Query q;
    q.sql() = sqlpesagem::NumeroCarcaca;
    // Uses the same choice of order as the weighings grid: the screen's selection, or else the
    // context's order.
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO"))
        .setValue(tela_.ordem.isValid() ? tela_.ordem : contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    q.open();
    numero_carcaca_ = static_cast<int>(q.fieldByName(QStringLiteral("NUMERO")).asInteger());
}

void TSessaoPesagem::abreDestino()
{
    AbreVerificaDestino(Q_VerificaDestino, contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
}

void TSessaoPesagem::abreLayouts()
{
    const QVariant op = contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"));
    abreDestino();
    Query materiais;
    materiais.sql() = sqlpesagem::EtiquetasMaterial;
    materiais.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
    materiais.open();

    // The destination's, the weighed materials' and the line's layouts.
    layoutsEmUso_ = {Q_VerificaDestino.valorAtual(QStringLiteral("LAYOUT"))};
    for (materiais.first(); !materiais.eof(); materiais.next())
        layoutsEmUso_ << materiais.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).value();
    layoutsEmUso_ << linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
    constexpr int LayoutsEmUso = 33;
    // The clause is cleared before it is refilled, so layouts of a previously chosen order do not
    // linger.
    LimpaClausulaIn(LayoutsEmUso);
    for (const QVariant& layout : layoutsEmUso_)
        if (!layout.isNull())
            InsereClausulaIn(LayoutsEmUso, layout.toDouble());
}

void TSessaoPesagem::AtualizaLayouts()
{
    abreLayouts();
}

void TSessaoPesagem::AbreLoteEntrada(const QString& numeroCaixa)
{
    talvo::AbreLoteEntrada(Q_LoteEntrada, numeroCaixa, empresa());
}

void TSessaoPesagem::EscolheOrdem(const QVariant& idOrdemProducao)
{
    // The screen's order changes even when the list cannot find it. The totals refresh only when
    // the context finds the order, but the carcass number is always read again.
    tela_.ordem = idOrdemProducao;
    Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    if (contexto_.localizaOrdem(idOrdemProducao))
        AtualizaGrids();
    AtualizaNumeroCarcaca();
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() == 1;
    // Under stock version 2 the product is fixed (cleared, greyed, search off, label entry shown)
    // unless the order is a reprocess, has movement form S or is reclassifying. In those cases
    // automatic weighing is turned off instead. Under version 1 the product is always cleared.
    if (parametros_.versaoControleEstoque == 2) {
        const bool fixo = contexto_.ordem(QStringLiteral("OPERACAO")).toString() != QLatin1String("R") &&
                          contexto_.ordem(QStringLiteral("FORMA_MOVIMENTACAO")).toString() != QLatin1String("S") &&
                          !reclassifica;
        tela_.produtoSomenteLeitura = fixo;
        tela_.produtoCinza = fixo;
        tela_.buscaProdutoHabilitada = !fixo;
        if (fixo) {
            tela_.produto.clear();
            tela_.etiquetaVisivel = true;
        } else if (tela_.automaticaVisivel) {
            tela_.automatica = false;
        }
    } else {
        tela_.produto.clear();
    }
    const QString forma = contexto_.ordem(QStringLiteral("FORMA_MOVIMENTACAO")).toString();
    // An order without a movement form keeps the previous formaMovimentacaoEntrada.
    if (!forma.isEmpty())
        formaMovimentacaoEntrada = forma;
    mudou();
}

// ------------------------------------------------------------------ devices

void TSessaoPesagem::AtualizaComboBalanca()
{
    // The combo is enabled unless the list holds exactly one scale, and it is disabled while the
    // list is closed.
    tela_.balancaVisivel = FormaComBalanca(tela_.forma);
    tela_.balancaHabilitada = dispositivos_.qryBalanca.active() && dispositivos_.qryBalanca.recordCount() != 1;
}

void TSessaoPesagem::carregaBalanca(const QVariant& item)
{
    // The packet parser is detached from the old port before the new scale's parameters are
    // loaded.
    dispositivos_.ComDataPacketBalanca.setComPort(nullptr);
    dispositivos_.qryBalanca.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item);
    parametroPeriferico_ = CarregaParametrizacaoPeriferico(static_cast<qint32>(empresa().toInt()), contexto_.nomeTerminal(),
                                                           static_cast<qint32>(item.toInt()));
    // A terminal without a serial port stops here, after the parser has been detached, and no
    // scale is opened.
    if (parametroPeriferico_.TerminalSemPortaSerial != 0)
        return;
    // Only routine type G configures objBalanca.
    if (parametroPeriferico_.TipoRotinaBalanca == QLatin1String("G"))
        ConfiguraObjBalanca(objBalanca, parametroPeriferico_);
    AbreBalanca();
}

void TSessaoPesagem::AbreBalanca()
{
    // The fixed-model readers take their layout from the terminal's row.
    parametroFixo_ = TParametroBalancaFixa{};
    parametroFixo_.Balanca = contexto_.parametroBalanca(QStringLiteral("BALANCA")).toString();
    parametroFixo_.InicioString = contexto_.parametroBalanca(QStringLiteral("INICIO_STRING")).toInt();
    parametroFixo_.FimString = contexto_.parametroBalanca(QStringLiteral("FIM_STRING")).toInt();
    parametroFixo_.PosicoesEstab = contexto_.parametroBalanca(QStringLiteral("POSICOES_ESTAB")).toInt();
    parametroFixo_.PosicoesPeso = contexto_.parametroBalanca(QStringLiteral("POSICOES_PESO")).toInt();
    parametroFixo_.TamanhoString = contexto_.parametroBalanca(QStringLiteral("TAMANHO_STRING")).toInt();
    parametroFixo_.CaracterEstab = contexto_.parametroBalanca(QStringLiteral("CARACTER_ESTAB")).toString();
    parametroFixo_.NumeroDecimais = contexto_.numeroDecimais();
    dispositivos_.AbreBalanca(parametroPeriferico_);
}

void TSessaoPesagem::AbreLeitor()
{
    dispositivos_.AbreLeitor(parametroPeriferico_);
}

void TSessaoPesagem::EscolheBalanca(const QVariant& item)
{
    tela_.balanca = item;
    carregaBalanca(item);
    // Protocol 1 shows the waiting indicator and turns automatic weighing off. Otherwise automatic
    // weighing is switched on only with the permission; without it the flags stay as they were.
    if (parametroPeriferico_.protocoloBalancaPrix == 1) {
        tela_.aguardandoVisivel = true;
        tela_.automaticaVisivel = false;
        tela_.automatica = false;
    } else if (permissoes_.PERMITIR_PESAGEM_DESOSSA_AUT) {
        tela_.automaticaVisivel = true;
        tela_.automatica = true;
        tela_.aguardandoVisivel = false;
    }
    mudou();
}

void TSessaoPesagem::LiberaDispositivos()
{
    // Closes the reader, detaches the parser from its port, then closes the socket, and closes the
    // serial port only when one exists.
    dispositivos_.FechaLeitor(parametroPeriferico_);
    dispositivos_.ComDataPacketBalanca.setComPort(nullptr);
    FechaPorta(&dispositivos_.ssClientBalanca);
    if (dispositivos_.ComPortBalanca)
        FechaPorta(dispositivos_.ComPortBalanca);
}

void TSessaoPesagem::ReabreDispositivos()
{
    // Reopens the reader and then the scale with the peripheral parameters already loaded.
    AbreLeitor();
    AbreBalanca();
}

void TSessaoPesagem::Parar()
{
    // Does nothing unless stop control is in use. When tela_.f1Encerra is set, F1 runs before the
    // stop is recorded.
    if (!tela_.pararVisivel)
        return;
    if (tela_.f1Encerra)
        F1();
    auto* parada = contexto_.paradaProducao();
    if (!parada)
        return;
    // The stop is tied to the current order's PCP table before it is started.
    parada->setIdTabelaPCP(ordemAtual(QStringLiteral("ID_TABELA_PCP")).toLongLong());
    parada->ativaParadaProducao();
}

} // namespace talvo
