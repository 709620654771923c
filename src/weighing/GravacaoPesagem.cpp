// The recording of a confirmed weighing in one transaction.

#include "GravacaoPesagem.h"

#include "CodigoLido.h"
#include "Connection.h"
#include "ContextoEntradaProducao.h"
#include "DatabaseError.h"
#include "ExigenciasDestino.h"
#include "Query.h"
#include "RegrasEtiqueta.h"
#include "RegrasPesagem.h"
#include "RotinasBanco.h"
#include "SaidaEtiqueta.h"
#include "SqlLeitura.h"
#include "SqlPesagem.h"
#include "Transacao.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace talvo {

namespace {

// Turns a zero id or amount into a null value, so a missing reference is stored as NULL instead of
// 0; for example, an id_lote_entrada of 0 binds as null, and any other value binds as the double
// itself.
QVariant nuloSeZero(double valor)
{
    return valor != 0 ? QVariant(valor) : QVariant();
}

// Runs the statement with every parameter bound to the piece's value of
// that name (null when the piece has none).
void executa(const QStringList& sql, const QHash<QString, QVariant>& valores)
{
    Query q;
    q.sql() = sql;
    // Each parameter name is uppercased before the lookup because the callers' hashes are keyed in
    // upper case, so a parameter written :id_lote_entrada still finds ID_LOTE_ENTRADA; a name the
    // hash lacks binds as an invalid QVariant.
    for (const QString& nome : q.paramNames())
        q.paramByName(nome).setValue(valores.value(nome.toUpper()));
    q.execSql();
}

// For statements without parameters, such as the replication and package-flag switches around
// consomeCaixa.
void executa(const QStringList& sql)
{
    Query q;
    q.sql() = sql;
    q.execSql();
}

// A refusal in one of the message forms: the large form ("form N") or the
// weighing message form ("message form").
TRecusa recusaEm(TRecusa::Forma forma, const QString& texto, int tamanho)
{
    // The caller sets any further fields, such as foco, limpaEtiqueta or fechaSessao, on the
    // returned copy before throwing it inside Recusada.
    TRecusa r;
    r.texto = texto;
    r.tamanho = tamanho;
    r.forma = forma;
    return r;
}

} // namespace

// Q_LoteEntrada, Q_VerificaDestino and Q_RegistroAbate are read later, as they stand at that
// moment, by gravaPecas, verificaCaixaExpedida and imprimeEtiquetas; none of them is opened by
// this constructor.
TGravacaoPesagem::TGravacaoPesagem(ContextoEntradaProducao& contexto, const TParametrosSessao& parametros,
                                   Query& qParametros, Query& qParametroNumeroEtiqueta, Query& qLoteEntrada,
                                   Query& qVerificaDestino, Query& qRegistroAbate)
    : contexto_(contexto),
      parametros_(parametros),
      Q_Parametros(qParametros),
      Q_ParametroNumeroEtiqueta(qParametroNumeroEtiqueta),
      Q_LoteEntrada(qLoteEntrada),
      Q_VerificaDestino(qVerificaDestino),
      Q_RegistroAbate(qRegistroAbate)
{
}

// Maps every outcome to one result instead of letting it escape. A Recusada thrown by any check
// becomes Recusada, and any other std::exception becomes Falhou with its text. Both branches drop
// the warnings and queued labels, so nothing gathered for a weighing that was not recorded is
// returned. On success, r.leitura holds the reading as gravaPecas last changed it.
TResultadoGravacao TGravacaoPesagem::Grava(const TEntradaGravacao& entrada, const QString& portaEtiquetas)
{
    TResultadoGravacao r;
    r.leitura = entrada.leitura;
    bool commitEnviado = false;
    try {
        // When transacaoPropria is false the weighing joins the caller's transaction (a hook
        // walk), and propria() reports false. In that case labels are collected into r.etiquetas
        // rather than printed.
        TransacaoEscopo transacao(connectionByAlias(QString::fromLatin1(Connection::SharedAlias)),
                                  entrada.transacaoPropria);
        gravaPecas(entrada, r.leitura);
        // A label that cannot be printed undoes the weighing: the operator
        // weighs again instead of leaving a box without its label. Inside a
        // walk the labels wait for the walk's commit.
        if (!entrada.caixaDePallet)
            imprimeEtiquetas(portaEtiquetas, r.avisos, transacao.propria() ? nullptr : &r.etiquetas);
        // Set just before commit and only for an own transaction, so commitEnviado is true only
        // when this call itself sent the commit.
        commitEnviado = transacao.propria();
        transacao.commit();
        r.resultado = TResultadoGravacao::Resultado::Gravada;
    } catch (const Recusada& recusa) {
        r.resultado = TResultadoGravacao::Resultado::Recusada;
        r.recusa = recusa.recusa;
        r.avisos.clear();
        r.etiquetas.clear();
    } catch (const std::exception& e) {
        r.resultado = TResultadoGravacao::Resultado::Falhou;
        r.erro = QString::fromUtf8(e.what());
        // A connection lost after the commit was sent leaves it unknown whether the rows were
        // stored; emDuvida reports exactly that case. Any other failure, or one during a joined
        // transaction, is a plain failure.
        r.emDuvida = commitEnviado && dynamic_cast<const ConexaoPerdida*>(&e);
        r.avisos.clear();
        r.etiquetas.clear();
    }
    return r;
}

// Read fresh for each piece inside gravaPecas. It therefore runs after the previous piece's rows
// were written in the same transaction and under the order lock taken at the start.
int TGravacaoPesagem::numeroCarcaca(const QVariant& idOrdemProducao)
{
    Query q;
    q.sql() = sqlpesagem::NumeroCarcaca;
    q.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(idOrdemProducao);
    q.open();
    return static_cast<int>(q.fieldByName(QStringLiteral("NUMERO")).asInteger());
}

// Writes one weighing row per part of the weight, together with its box bookkeeping, all under the
// order lock. l is the caller's reading, and it is updated in place as pieces of a hook are
// processed.
void TGravacaoPesagem::gravaPecas(const TEntradaGravacao& e, TLeituraEtiqueta& l)
{
    const QVariant op = e.idOrdemProducao;

    // One order is recorded by one terminal at a time: its row stays locked
    // until this transaction ends, and the numbers are counted under the lock.
    Query trava;
    trava.sql() = sqlpesagem::TravaOrdem;
    trava.paramByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setValue(op);
    // Must run before anything is read or written for the order, so that the numbers and checks
    // below see no concurrent terminal's work on it.
    trava.open();

    Query dadosProduto;
    dadosProduto.sql() = sqlpesagem::DadosProduto;
    dadosProduto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(e.produto);
    dadosProduto.open();
    // A missing product is a DatabaseError, not a Recusada, so Grava reports it as a failure with
    // this text.
    if (dadosProduto.isEmpty())
        throw DatabaseError(tr("Produto %1 não encontrado!").arg(e.produto));
    const QVariant sequencial = dadosProduto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    const QString movimentacao = dadosProduto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString();

    // The && chain short-circuits, so the QuarteioAutomatico query runs only when the weighing is
    // not a pallet box, the GERAR_ESTOQUE_ABATE setting is "X" and the product is not moved by
    // unit ("S").
    const bool automatico = !e.caixaDePallet &&
                            LeConfig(QStringLiteral("GERAR_ESTOQUE_ABATE")).toString() == QLatin1String("X") &&
                            movimentacao != QLatin1String("S") && [&] {
                                Query q;
                                q.sql() = sqlpesagem::QuarteioAutomatico;
                                q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(sequencial);
                                q.open();
                                return q.fieldByName(QStringLiteral("R")).asInteger() == 1;
                            }();

    const bool rendimento = parametros_.utiliza_rendimento == 1;
    const QDateTime servidor = DataServidor();
    // With yield tracking the date comes from DataMovimento, given the server time and the
    // HORA_INICIO_DIA parameter; otherwise it is the server's calendar date. The server clock is
    // used in both cases, not the terminal's.
    const QDate dataMovimento =
        rendimento ? DataMovimento(servidor, Q_Parametros.fieldByName(QStringLiteral("HORA_INICIO_DIA")).asString())
                   : servidor.date();
    const bool leitura = FormaComLeitor(e.forma);
    // Captured once before the loop; it decides the fallback box and the composite-product
    // stock-out for every piece.
    const bool caixaLida = Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty();

    // The first part uses the id supplied by the caller, and each later part draws a new one. For
    // example, 3 parts give e.idPesagem followed by two new SQ_PESAGEM_DESOSSA values.
    double idPesagem = e.idPesagem;
    QSet<qint64> caixasTravadas;
    // The loop runs once per part that DividePecas returns for the weight and piece count.
    const std::vector<double> partes = DividePecas(e.peso, e.pecas);
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i > 0)
            idPesagem = ProximoSequencial(QStringLiteral("TALVO_PEC.SQ_PESAGEM_DESOSSA"));

        // A piece of a hook is the carcass piece of its own label.
        const TEtiquetaLida* etiqueta = i < e.etiquetasGancheira.size() ? &e.etiquetasGancheira[i] : nullptr;
        // Overwrites the caller's reading with this piece's label. id_lote_entrada is reset to 0
        // so the box is looked up again for this piece instead of carrying over the previous
        // piece's box.
        if (etiqueta) {
            l.id_registro_abate = etiqueta->ID_REGISTRO_ABATE;
            l.tipo_peca = etiqueta->TIPO_PECA;
            l.banda = QString::number(etiqueta->BANDA);
            l.CodBarra = etiqueta->CODBAR_ETIQUETA;
            l.id_carcaca_pesagem = etiqueta->ID_CARCACA_PESAGEM;
            l.id_endereco_almoxarifado = etiqueta->ID_ENDERECO_ALMOXARIFADO;
            l.id_lote_entrada = 0;
        }

        // The box this piece comes from: a quartering of the carcass read, or the box read.
        Query quarteio;
        // Searched for every piece; whether the search finds an open quartering also decides, at
        // insereQuarteio, whether a new quartering is created.
        AbreRegistroQuarteio(quarteio, l.id_registro_abate, l.tipo_peca, BandaNumerica(l.banda), l.CodBarra);
        // Only an unknown box is filled in, by this priority: the quartering found, then the
        // label's own box, then the box read. For example, with no quartering and no label, the id
        // comes from Q_LoteEntrada when it is open and not empty.
        if (l.id_lote_entrada == 0) {
            if (!quarteio.isEmpty())
                l.id_lote_entrada = quarteio.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
            else if (etiqueta)
                l.id_lote_entrada = etiqueta->idLoteEntrada;
            else if (caixaLida)
                l.id_lote_entrada = Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        }

        QHash<QString, QVariant> v;
        // A new quartering box is created only under automatic quartering and only when no open
        // one exists for this piece.
        const bool insereQuarteio = automatico && quarteio.isEmpty();
        v[QStringLiteral("ID_TABELA_PCP_TENDAL")] = nuloSeZero(l.id_tabela_pcp_tendal);
        v[QStringLiteral("NUMERO")] = numeroCarcaca(op);
        v[QStringLiteral("ID_PESAGEM_DESOSSA")] = idPesagem;
        v[QStringLiteral("ID_ORDEM_PRODUCAO")] = op;
        v[QStringLiteral("SEQUENCIAL_PRODUTO")] = sequencial;
        v[QStringLiteral("USUARIO")] = e.usuario;
        v[QStringLiteral("FORMA_ENTRADA")] = CodigoFormaEntrada(e.forma);
        // Checked per piece under the lock, before any row is written. When both tares are
        // negative, the hook tare is reported and focused. For example, carretilha −1 with
        // gancheira −2 gives the gancheira message.
        if (e.taras.carretilha < 0 || e.taras.gancheira < 0) {
            const bool gancheira = e.taras.gancheira < 0;
            TRecusa r = recusaEm(TRecusa::Forma::Formulario, gancheira ? tr("Valor da tara gancheira não pode ser menor que zero!")
                                             : tr("Valor da tara carretilha não pode ser menor que zero!"),
                                   20);
            r.foco = gancheira ? TCampo::TaraGancheira : TCampo::TaraCarretilha;
            throw Recusada{r};
        }
        v[QStringLiteral("TARA_CARRETILHA")] = e.taras.carretilha;
        v[QStringLiteral("TARA_BALANCIM")] = e.taras.balancim;
        // The hook tare is stored only for a single-piece weighing. With several pieces it is null
        // unless a hook label below sets the share per piece.
        v[QStringLiteral("TARA_GANCHEIRA")] = e.pecas <= 1 ? QVariant(e.taras.gancheira) : QVariant();
        v[QStringLiteral("TARA_CARRETILHA_PRODUTO")] = e.taras.tara_carretilha_produto;
        v[QStringLiteral("TARA_GANCHEIRA_PRODUTO")] = e.taras.tara_gancheira_produto;
        // The slaughter record is bound only for reader forms; a zero record still binds as null.
        v[QStringLiteral("ID_REGISTRO_ABATE")] = leitura ? nuloSeZero(l.id_registro_abate) : QVariant();
        v[QStringLiteral("PESO")] = partes[i];
        const int bandaPeca = BandaNumerica(l.banda);
        // Only sides 1 and 2 are stored; any other numeric side binds as null.
        v[QStringLiteral("BANDA")] = bandaPeca == 1 || bandaPeca == 2 ? QVariant(bandaPeca) : QVariant();
        if (e.especieVisivel) {
            v[QStringLiteral("ID_ESPECIE_GADO")] = e.especie;
            v[QStringLiteral("ID_TIPIFICACAO_GADO")] = e.tipificacao;
            v[QStringLiteral("ID_QUALIDADE_CARCACA")] = e.qualidade;
        }
        if (leitura)
            v[QStringLiteral("ETIQUETA_RASTREABILIDADE")] = e.etiqueta.trimmed();
        // Scale and manual weighings use the address the operator chose. Other forms prefer the
        // address carried by the reading, falling back to the chosen one when it is 0.
        if (e.forma == feBalanca || e.forma == feManual)
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = e.endereco;
        else
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] =
                l.id_endereco_almoxarifado != 0 ? QVariant(l.id_endereco_almoxarifado) : e.endereco;
        // After a scale weighing the reading keeps no address, so the next reading starts without
        // one.
        if (e.forma == feBalanca)
            l.id_endereco_almoxarifado = 0;
        // A piece from a hook takes product, order, species, label, address, slaughter record and
        // side from its own label, replacing every value set above.
        if (etiqueta) {
            v[QStringLiteral("SEQUENCIAL_PRODUTO")] = etiqueta->SEQUENCIAL_PRODUTO;
            v[QStringLiteral("ID_ORDEM_PRODUCAO")] = etiqueta->ID_ORDEM_PRODUCAO;
            if (e.especieVisivel) {
                v[QStringLiteral("ID_ESPECIE_GADO")] = etiqueta->ID_ESPECIE;
                v[QStringLiteral("ID_TIPIFICACAO_GADO")] = etiqueta->ID_TIPIFICACAO;
                v[QStringLiteral("ID_QUALIDADE_CARCACA")] = etiqueta->ID_QUALIDADE;
            }
            v[QStringLiteral("ETIQUETA_RASTREABILIDADE")] = etiqueta->CODBAR_ETIQUETA;
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = etiqueta->ID_ENDERECO_ALMOXARIFADO;
            v[QStringLiteral("ID_REGISTRO_ABATE")] = nuloSeZero(etiqueta->ID_REGISTRO_ABATE);
            v[QStringLiteral("BANDA")] = etiqueta->BANDA;
            // The hook's tare, shared by its pieces, also becomes each piece's box tare.
            v[QStringLiteral("TARA_GANCHEIRA")] = std::round(e.taras.gancheira / e.pecas * 1000) / 1000;
            v[QStringLiteral("ATUALIZA_TARA_GANCHEIRA")] = 1;
            // The lot-and-species permission is checked with the label's species, and only when
            // yield tracking is on.
            if (rendimento)
                verificaLoteEspecie(e, etiqueta->ID_ESPECIE);
        }
        v[QStringLiteral("ID_LOTE_ENTRADA")] = nuloSeZero(l.id_lote_entrada);
        v[QStringLiteral("ID_LOCAL_PRODUCAO")] =
            contexto_.usandoLocalProducao() ? QVariant(contexto_.localProducao()) : QVariant();

        // Runs per piece, so a part whose product fails the family checks refuses the whole
        // weighing and rolls back the rows of the earlier parts.
        if (rendimento) {
            verificaFamiliaRendimento(e, l, dadosProduto);
            v[QStringLiteral("ID_PARAMETRO_LOTE")] = nuloSeZero(e.idParametroLote);
        }
        // Joins the movement date with the server's time of day, so a weighing placed on the
        // previous production day keeps its real hour.
        v[QStringLiteral("DATA_MOVIMENTO")] = QDateTime(dataMovimento, servidor.time());
        v[QStringLiteral("NOME_TERMINAL")] = e.nomeTerminal;

        // Runs before any statement of this piece writes, so a shipped piece is refused before its
        // box is locked or consumed.
        verificaCaixaExpedida(e, l);

        // The recipient weight is its total tare less the sticks' tare; for example, 5.0 − 1.2
        // gives 3.8.
        v[QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")] = e.recipiente ? e.taras.idRecipiente : QVariant();
        v[QStringLiteral("PESO_RECIPIENTE")] =
            e.recipiente ? QVariant(e.taras.vTaraTotalRecipiente - e.taras.vTaraTotalVara) : QVariant();
        v[QStringLiteral("QTDE_VARA")] = e.taras.varas;
        v[QStringLiteral("TARA_TOTAL_VARA")] = e.taras.vTaraTotalVara;
        // A new quartering box is placed at the production line's address instead of the piece's,
        // and preparaQuarteio adds the new box's fields to the same hash.
        if (insereQuarteio) {
            v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO")] = contexto_.linha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
            preparaQuarteio(e, l, v, dadosProduto, partes[i]);
        }

        // The set keeps the loop from locking or rechecking the same box twice when several parts
        // share it.
        travaCaixa(v[QStringLiteral("ID_LOTE_ENTRADA")], e.leituraManual, caixasTravadas);

        // For a composite product, the box read is written off with its own product, weight,
        // quantity and warehouse fields, plus the line's production line.
        if (l.flagProdutoComposto == 1 && caixaLida) {
            const auto caixa = [&](const char* campo) { return Q_LoteEntrada.fieldByName(QLatin1String(campo)).value(); };
            v[QStringLiteral("ID_LOTE_ENTRADA_COMPOSTO")] = caixa("ID_LOTE_ENTRADA");
            v[QStringLiteral("ESPECIE_MOVIMENTO_COMPOSTO")] = caixa("ESPECIE_MOVIMENTO");
            v[QStringLiteral("PESO_COMPOSTO")] = caixa("PESO");
            v[QStringLiteral("SEQUENCIAL_PRODUTO_COMPOSTO")] = caixa("SEQUENCIAL_PRODUTO");
            v[QStringLiteral("TIPO_MOVIMENTO_COMPOSTO")] = caixa("TIPO_MOVIMENTO");
            v[QStringLiteral("NUMERO_CAIXA_COMPOSTO")] = caixa("NUMERO_CAIXA");
            v[QStringLiteral("QUANTIDADE_COMPOSTO")] = caixa("QUANTIDADE_CAIXA");
            v[QStringLiteral("ID_LINHA_PRODUCAO_COMPOSTO")] = contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO"));
            v[QStringLiteral("CODIGO_ALMOXARIFADO_COMPOSTO")] = caixa("CODIGO_ALMOXARIFADO");
            executa(sqlpesagem::BaixaComposto, v);
            executa(sqlpesagem::ContaCorrenteComposto, v);
        }
        // The four quartering statements run in this order, before the weighing row. When no
        // quartering is created, a hook piece with a known box instead gets the per-piece hook
        // tare written to that box.
        if (insereQuarteio) {
            executa(sqlpesagem::GravaQuarteio, v);
            executa(sqlpesagem::GravaCaixaQuarteio, v);
            executa(sqlpesagem::LigaQuarteio, v);
            executa(sqlpesagem::GeraQuarteio, v);
        } else if (etiqueta && !v[QStringLiteral("ID_LOTE_ENTRADA")].isNull()) {
            executa(sqlpesagem::TaraGancheiraCaixa, v);
        }
        // The weighing row comes before its box is consumed, and the RegistroCapote statement runs
        // for every part whatever path was taken.
        executa(sqlpesagem::GravaPesagem, v);
        consomeCaixa(v[QStringLiteral("ID_LOTE_ENTRADA")]);

        executa(sqlpesagem::RegistroCapote, v);
    }
}

// An empty result means the user, company, lot parameter, species and order family combination is
// not permitted, and the weighing is refused with the species code in the message.
void TGravacaoPesagem::verificaLoteEspecie(const TEntradaGravacao& e, const QVariant& especie)
{
    Query lote;
    lote.sql() = sqlpesagem::LotesPermitidos;
    lote.bindParams({{QStringLiteral("CODIGO_EMPRESA"), contexto_.linha(QStringLiteral("CODIGO_EMPRESA"))},
                     {QStringLiteral("USUARIO"), e.usuario.trimmed()},
                     {QStringLiteral("ID_ESPECIE_GADO"), especie},
                     {QStringLiteral("ID_PARAMETRO_LOTE"), e.idParametroLote},
                     {QStringLiteral("ID_FAMILIA"), contexto_.ordem(QStringLiteral("ID_FAMILIA"))}});
    lote.open();
    if (!lote.isEmpty())
        return;
    TRecusa r;
    r.texto = tr("Lote Informado não permitido para o usuário ou Espécie de Gado código ") + especie.toString() +
              tr(". Checar Cadastro de permissões do Lote e Espécies de Gado!!!");
    r.tamanho = 20;
    throw Recusada{r};
}

// Fills the hash for a new quartering box: a fresh formatted box number, new quartering and box
// ids, and the box's tares and validity. It writes nothing to the database itself.
void TGravacaoPesagem::preparaQuarteio(const TEntradaGravacao& e, const TLeituraEtiqueta& l,
                                       QHash<QString, QVariant>& v, Query& produto, double peso)
{
    const QVariant empresa = contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
    const double numero = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_NUMERO_CAIXA"));
    // The production line id goes into the box number only when IMPRIME_EMPRESA is 1.
    const bool comFabrica = Q_ParametroNumeroEtiqueta.valorAtual(QStringLiteral("IMPRIME_EMPRESA")).toInt() == 1;
    const QString caixa =
        NumeroCaixaFormatado(numero, Q_ParametroNumeroEtiqueta.valorAtual(QStringLiteral("FORMATO_NUMERO_CAIXA")).toString(),
                             comFabrica ? contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO")) : QVariant(),
                             FormatSettings::current());
    // Uses the whole weighing's piece count, not a per-part count; for example, collective 0.5
    // plus individual 0.1 × 3 pieces gives 0.8.
    const double embalagem = produto.fieldByName(QStringLiteral("EMBALAGEM_COLETIVA")).asFloat() +
                             produto.fieldByName(QStringLiteral("EMBALAGEM_INDIVIDUAL")).asFloat() * e.pecas;
    Query bruto;
    bruto.sql() = sqlpesagem::PesoBrutoEmbalagem;
    bruto.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(v.value(QStringLiteral("SEQUENCIAL_PRODUTO")));
    bruto.open();
    const double taraTotal = bruto.fieldByName(QStringLiteral("TARA_TOTAL")).asFloat();
    // A negative product tare refuses the weighing before any box field is put into the hash.
    if (taraTotal < 0)
        throw Recusada{recusaEm(TRecusa::Forma::Formulario, tr("Valor da tara do produto não pode ser menor que zero! Verifique no "
                                                 "cadastro do produto as embalagens cadastradas, embalagem individual e "
                                                 "coletiva!"),
                                  20)};
    v[QStringLiteral("NUMERO_CAIXA")] = caixa;
    v[QStringLiteral("ID_QUARTEIO")] = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_QUARTEIO"));
    v[QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO")] = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_LOTE_ENTRADA"));
    v[QStringLiteral("CODIGO_ALMOXARIFADO")] = contexto_.linha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
    v[QStringLiteral("ID_CARCACA_PESAGEM")] = nuloSeZero(l.id_carcaca_pesagem);
    v[QStringLiteral("ID_ENDERECO_ALMOXARIFADO_ABATE")] = QVariant();
    // The absolute value is used, so a tare shown as −0.4 is stored as 0.4.
    v[QStringLiteral("TARA")] = std::fabs(e.taraExibida);
    v[QStringLiteral("FORMA_PESAGEM")] = QStringLiteral("Q");
    v[QStringLiteral("TIPO_PECA")] = l.tipo_peca;
    v[QStringLiteral("ID_LINHA_PRODUCAO")] = contexto_.linha(QStringLiteral("ID_LINHA_PRODUCAO"));
    v[QStringLiteral("TIPO_MOVIMENTO")] = Q_Parametros.fieldByName(QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA")).value();
    v[QStringLiteral("ESPECIE_MOVIMENTO")] = Q_Parametros.fieldByName(QStringLiteral("ESPECIE_RELACIONADA")).value();
    // The expiry is the production date plus the product's DIAS_VALIDADE, at midnight; for
    // example, 90 days after the production date.
    v[QStringLiteral("DATA_VALIDADE")] =
        QDateTime(contexto_.dataProducao().addDays(produto.fieldByName(QStringLiteral("DIAS_VALIDADE")).asInteger()), QTime(0, 0));
    v[QStringLiteral("QUANTIDADE")] = 1;
    v[QStringLiteral("TIPO_EMBALAGEM")] = 1;
    v[QStringLiteral("TARA_EMBALAGEM")] = embalagem;
    v[QStringLiteral("TARA_TOTAL")] = taraTotal;
    v[QStringLiteral("TARA_CAIXA")] = produto.fieldByName(QStringLiteral("PESO_EMBALAGEM")).asFloat();
    v[QStringLiteral("CODIGO_SIF")] = BuscaValor(QStringLiteral("TALVO_FIS.EMPRESA"), QStringLiteral("SIF"),
                                                 QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    v[QStringLiteral("PESO")] = peso;
}

// Two independent checks. The first matches the piece type of a reader-and-scale weighing to the
// product's material family. The second requires that the product belong to the order's family,
// unless one of its skip conditions applies.
void TGravacaoPesagem::verificaFamiliaRendimento(const TEntradaGravacao& e, const TLeituraEtiqueta& l, Query& produto)
{
    if (e.forma == feLeitorBalanca && l.tipo_peca != 0) {
        // Piece type 9 is checked as type 2. The message then names family 1 as the Traseiro, 2 as
        // the PA and any other type as the Dianteiro.
        const int peca = l.tipo_peca == 9 ? 2 : l.tipo_peca;
        Query q;
        q.sql() = sqlpesagem::FamiliaDaPeca;
        q.paramByName(QStringLiteral("TIPO_PECA")).setValue(peca);
        q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(produto.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
        q.open();
        if (!q.isEmpty())
            return;
        const QString fim = peca == 1   ? tr(" não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!")
                            : peca == 2 ? tr(" não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!")
                                        : tr(" não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!");
        throw Recusada{recusaEm(TRecusa::Forma::Pesagem, tr("O produto ") + e.produto + QStringLiteral(" - ") +
                                      produto.fieldByName(QStringLiteral("DESCRICAO")).asString() + fim,
                                  14)};
    }
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    // A box read that carries a PCP table item skips the order family check, as do an order
    // without family, a reprocessing order ("R") and a product moved by unit.
    const bool semItemOp = Q_LoteEntrada.valorAtual(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull();
    if (familia.isNull() || contexto_.ordem(QStringLiteral("OPERACAO")).toString() == QLatin1String("R") ||
        produto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString() == QLatin1String("S") || !semItemOp)
        return;
    Query q;
    q.sql() = sqlpesagem::FamiliaDaOrdem;
    q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(produto.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    q.open();
    if (!q.isEmpty())
        return;
    TRecusa r = recusaEm(TRecusa::Forma::Pesagem, tr("Produto não permitido porque não pertence à Família ") +
                               contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() + QLatin1Char('!'),
                           12);
    // This refusal, unlike the others here, also asks for the session to be closed and puts the
    // focus on the lot.
    r.fechaSessao = true;
    r.foco = TCampo::Lote;
    throw Recusada{r};
}

void TGravacaoPesagem::verificaCaixaExpedida(const TEntradaGravacao& e, const TLeituraEtiqueta& l)
{
    // Without a slaughter record there is no carcass piece to look for, so nothing is checked.
    if (l.id_registro_abate == 0)
        return;
    Query q;
    q.sql() = sqlpesagem::CaixaExpedida;
    q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(l.id_registro_abate);
    q.paramByName(QStringLiteral("BANDA")).setValue(BandaNumerica(l.banda));
    q.paramByName(QStringLiteral("TIPO_PECA")).setValue(l.tipo_peca);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    // The box id is passed only for a reader form with the box query open and not empty; otherwise
    // 0 is bound.
    const bool caixaLida = FormaComLeitor(e.forma) && Q_LoteEntrada.active() && !Q_LoteEntrada.isEmpty();
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA"))
        .setValue(caixaLida ? Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat() : 0.0);
    q.open();
    if (q.isEmpty())
        return;
    TRecusa r = recusaEm(TRecusa::Forma::Formulario, tr("Esta etiqueta ja foi expedida no sistema!!"), 20);
    // The label field is cleared only when the label was read by hand.
    r.limpaEtiqueta = e.leituraManual;
    throw Recusada{r};
}

void TGravacaoPesagem::travaCaixa(const QVariant& idLoteEntrada, bool leituraManual, QSet<qint64>& travadas)
{
    // The id is marked before the lock query runs, so a second part of the same box skips both the
    // lock and the checks.
    if (idLoteEntrada.isNull() || travadas.contains(idLoteEntrada.toLongLong()))
        return;
    travadas.insert(idLoteEntrada.toLongLong());
    Query trava;
    trava.sql() = sqlleitura::TravaCaixa;
    trava.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    trava.open();
    // An empty lock result leaves nothing to check, and the piece goes on.
    if (trava.isEmpty())
        return;
    // A new statement sees what the other terminal committed while we waited for the lock.
    Query pesagem;
    pesagem.sql() = sqlleitura::VerificaPesagem;
    pesagem.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(idLoteEntrada);
    pesagem.open();
    const bool cancelada = trava.fieldByName(QStringLiteral("CANCELADO")).asInteger() == 1;
    if (!cancelada && pesagem.isEmpty())
        return;
    TRecusa r;
    // A box that was already weighed is reported before a cancelled one; a box that is both
    // weighed and cancelled gets the "já lida" message.
    r.texto = !pesagem.isEmpty() ? tr("Etiqueta já lida na Desossa!")
                                 : tr("Esta etiqueta está cancelada no sistema!");
    r.tamanho = 24;
    r.limpaEtiqueta = leituraManual;
    throw Recusada{r};
}

// The consume statement runs between switching replication mode and the package flag on and then
// off again. The switches are turned off on both the normal and the exception path.
void TGravacaoPesagem::consomeCaixa(const QVariant& idLoteEntrada)
{
    if (idLoteEntrada.isNull())
        return;
    // Replication mode and the package flag are reset whatever happens.
    const auto desliga = [] {
        executa(sqlpesagem::DesligaReplicacao);
        executa(sqlpesagem::DesmarcaExpedidoCancelado);
    };
    executa(sqlpesagem::LigaReplicacao);
    executa(sqlpesagem::MarcaExpedidoCancelado);
    try {
        executa(sqlpesagem::ConsomeCaixa, {{QStringLiteral("ID_LOTE_ENTRADA"), idLoteEntrada}});
    } catch (...) {
        desliga();
        throw;
    }
    desliga();
}

// Prints up to two labels: the destination's layout when the destination summary asks for
// printing, and the production line's entry layout when the line locates orders by barcode. A
// missing or inactive layout adds a silent warning instead of refusing, so the weighing still
// commits.
void TGravacaoPesagem::imprimeEtiquetas(const QString& porta, std::vector<TRecusa>& avisos,
                                        std::vector<std::shared_ptr<const SaidaEtiqueta>>* adiadas)
{
    const auto aviso = [&](const QString& texto) {
        TRecusa r = recusaEm(TRecusa::Forma::Formulario, texto, 15);
        r.som = false;
        r.gancheira = false;
        avisos.push_back(r);
    };
    // Reopened for the order each time, so the layout and active flags read below reflect the
    // current destination.
    AbreVerificaDestino(Q_VerificaDestino, contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    if (Q_VerificaDestino.fieldByName(QStringLiteral("IMPRIME_ETIQUETA")).asInteger() == 1) {
        const QVariant layout = Q_VerificaDestino.valorAtual(QStringLiteral("LAYOUT"));
        if (layout.isNull())
            aviso(tr("É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"));
        else if (Q_VerificaDestino.valorAtual(QStringLiteral("ATIVO")).toInt() == 0)
            aviso(tr("O Layout (") + layout.toString() + tr(") encontra-se inativo! Por favor, verifique! "));
        else
            imprime(porta, layout,
                    {{QStringLiteral("LOTE"), Q_RegistroAbate.valorAtual(QStringLiteral("LOTE_ETIQUETA"))},
                     {QStringLiteral("DATA_PRODUCAO"), QVariant(contexto_.dataProducao())},
                     {QStringLiteral("DATA_ABATE"), contexto_.ordem(QStringLiteral("DATA_ABATE"))},
                     {QStringLiteral("DIA"), Q_RegistroAbate.valorAtual(QStringLiteral("DIA"))}},
                    adiadas);
    }
    if (contexto_.linha(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA")).toInt() != 1)
        return;
    const QVariant layout = contexto_.linha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
    if (layout.isNull())
        aviso(tr("É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"));
    else if (contexto_.linha(QStringLiteral("ETIQUETA_ATIVA")).toInt() == 0)
        aviso(tr("O Layout (") + contexto_.linha(QStringLiteral("DESCRICAO_ETIQUETA")).toString() +
              tr(") encontra-se inativo! Por favor, verifique! "));
    else
        imprime(porta, layout, {{QStringLiteral("ID_ORDEM_PRODUCAO"), contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO"))}},
                adiadas);
}

// With a deferred list, the output is built now, kept unclosed and handed to the caller. Otherwise
// it is printed and closed at once.
void TGravacaoPesagem::imprime(const QString& porta, const QVariant& idLayout, const TLayoutCampos::Parametros& parametros,
                               std::vector<std::shared_ptr<const SaidaEtiqueta>>* adiadas)
{
    try {
        if (adiadas) {
            std::shared_ptr<SaidaEtiqueta> saida = SaidaEtiqueta::Adiada(porta);
            layoutCampos.Imprime(idLayout, parametros, *saida);
            adiadas->push_back(std::move(saida));
            return;
        }
        SaidaEtiqueta saida(porta);
        layoutCampos.Imprime(idLayout, parametros, saida);
        saida.Fecha();
    } catch (const ConexaoPerdida&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

} // namespace talvo
