// The label command: renders a label layout of a plant database, a field
// layout or a template layout, as the label thread renders it, for a box, a
// weighing or parameters given by hand, and writes it to standard output or
// sends it to a printer port, a file or a print queue. Plant engineers use it
// to try a layout without a terminal.

#include "EnvioImpressora.h"
#include "LayoutCampos.h"
#include "ParametrosEtiqueta.h"
#include "Query.h"
#include "RotinasBanco.h"
#include "SessaoEtiqueta.h"
#include "SqlEtiquetas.h"
#include "U_GeraEtiquetaProducao.h"

#include <libpq-fe.h>

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace talvo;

namespace {

// Help text, shown by --help and also when --layout is missing.
const char* const Descricao =
    "Monta uma etiqueta de um layout (de campos ou ZPL) do banco da planta, como a thread de etiquetas do\n"
    "terminal a monta, e a escreve na saída padrão ou a envia a uma porta, a um arquivo ou a uma fila de\n"
    "impressão.\n"
    "\n"
    "Parâmetros do SQL do layout: --caixa dá os da caixa (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, ...),\n"
    "--pesagem os da pesagem (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, PESO, ...) e cada --param NOME=VALOR\n"
    "um parâmetro qualquer, como texto (vale sobre os outros). Um layout ZPL recusa o parâmetro que\n"
    "nenhum deles dá.\n"
    "\n"
    "Porta: \"-\" (padrão) a saída padrão, uma linha por linha da etiqueta; GENERIC a fila de impressão\n"
    "cujo nome contém Generic; TSPRN a impressora padrão; outro texto um dispositivo (LPT1, COM1, PRN\n"
    "pelo mapa do terminal) ou arquivo.\n"
    "\n"
    "Exemplos:\n"
    "  talvo_etiqueta --layout 3 --caixa 12013\n"
    "  talvo_etiqueta --layout 1 --param ID_ORDEM_PRODUCAO=1001 --porta /dev/usb/lp0\n"
    "  talvo_etiqueta --layout 2 --param LOTE=0042 --param DIA=15 --param DATA_ABATE=01/12/2026 \\\n"
    "                 --param DATA_PRODUCAO=02/12/2026 --porta GENERIC";

// Prints only the message and exits with status 1, the same status the exception handler in main
// returns.
[[noreturn]] void falha(const QString& texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::exit(1);
}

// Writes UTF-8 without adding a newline; callers append their own.
void escreve(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
}

// The first row of a statement with one parameter; falha when there is none.
void leRegistro(Query& q, const QStringList& sql, const QString& parametro, const QString& valor, const QString& oque)
{
    // The caller's query is reused: its statement is replaced and the single parameter is bound as
    // text. On return the query sits on the first row, which main then reads field by field. No
    // row gives, for example, "Caixa 12013 não encontrada.".
    q.sql() = sql;
    q.paramByName(parametro).setValue(valor);
    q.open();
    if (q.isEmpty())
        falha(QStringLiteral("%1 %2 não encontrada.").arg(oque, valor));
}

} // namespace

int main(int argc, char** argv)
{
    // The default printer as a text device (TSPRN, PRN) draws with fonts:
    // only then a graphical application, on the offscreen platform without a display.
    bool impressoraTexto = false;
    // The application type must be chosen before Qt parses the options, so argv is scanned by hand
    // for "--porta TSPRN" or "--porta PRN" given as two separate arguments.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--porta") == 0 && (qstrcmp(argv[i + 1], "TSPRN") == 0 || qstrcmp(argv[i + 1], "PRN") == 0))
            impressoraTexto = true;
    // The offscreen platform is forced only when no platform is set and no X or Wayland display
    // exists, so an explicit choice or a real display wins.
    if (impressoraTexto && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The unique_ptr owns whichever application was built; the reference lets the rest of main use
    // it either way.
    const std::unique_ptr<QCoreApplication> aplicacao(impressoraTexto ? new QGuiApplication(argc, argv)
                                                                      : new QCoreApplication(argc, argv));
    QCoreApplication& app = *aplicacao;
    QCommandLineParser o;
    o.setApplicationDescription(QString::fromUtf8(Descricao));
    o.addHelpOption();
    // Each option declares its value name; only some carry a default.
    const auto opcao = [&o](const char* nome, const char* ajuda, const char* valor, const char* padrao = nullptr) {
        QCommandLineOption c(QString::fromLatin1(nome), QString::fromUtf8(ajuda), QString::fromLatin1(valor));
        if (padrao)
            c.setDefaultValue(QString::fromLatin1(padrao));
        o.addOption(c);
    };
    opcao("conninfo", "conexão libpq com o banco da planta (ou TALVO_CONNINFO; senha por PGPASSWORD)", "conexão");
    opcao("layout", "o layout (ID_LAYOUT_EXP)", "id");
    opcao("caixa", "a caixa (ID_LOTE_ENTRADA) cujos dados a etiqueta recebe", "id");
    opcao("pesagem", "a pesagem (ID_PESAGEM_DESOSSA) cujos dados a etiqueta recebe", "id");
    opcao("param", "um parâmetro do SQL do layout; repita para vários", "NOME=VALOR");
    opcao("porta", "para onde a etiqueta vai", "porta", "-");
    opcao("resolucao", "resolução da impressora de um layout ZPL: 1 (203 dpi), 2 (300) ou 3 (600); sem ela, a da estação",
          "1|2|3");
    opcao("empresa", "a empresa da sessão (sem ela, a padrão do banco)", "código");
    opcao("estacao", "o nome do terminal (sem ela, o desta máquina)", "nome");
    o.process(app);
    // A run without a layout prints the help and exits with status 2.
    if (!o.isSet(QStringLiteral("layout")))
        o.showHelp(2);

    const QString conninfo = o.isSet(QStringLiteral("conninfo")) ? o.value(QStringLiteral("conninfo"))
                                                                  : qEnvironmentVariable("TALVO_CONNINFO");
    PGconn* pg = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(pg) != CONNECTION_OK)
        falha(QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    // Any exception from the database, the layout or the printer becomes its message and status 1.
    // The connection is still finished below.
    int resultado = 0;
    try {
        Connection banco;
        banco.adopt(pg);
        Query q;
        // Session parameters are set first, and the company, when given, is set before
        // TSessaoEtiqueta::Captura reads the session.
        q.sql() = QStringList{QStringLiteral("SELECT talvo.set_nls_parameters()")};
        q.open();
        if (o.isSet(QStringLiteral("empresa"))) {
            q.sql() = QStringList{QStringLiteral("SELECT talvo.pkg_talvo_set_empresa(:EMPRESA)")};
            q.paramByName(QStringLiteral("EMPRESA")).setValue(o.value(QStringLiteral("empresa")).toDouble());
            q.open();
        }
        TSessaoEtiqueta sessao = TSessaoEtiqueta::Captura();
        // --estacao replaces only the captured terminal name, after the capture.
        if (o.isSet(QStringLiteral("estacao")))
            sessao.terminal = o.value(QStringLiteral("estacao"));

        const double idLayout = o.value(QStringLiteral("layout")).toDouble();
        Query cabecalho;
        cabecalho.sql() = sqletiquetas::CabecalhoLayout;
        cabecalho.paramByName(QStringLiteral("ID_LAYOUT")).setValue(idLayout);
        cabecalho.open();
        if (cabecalho.isEmpty())
            falha(MensagemLayoutInexistente(idLayout));
        // NOVO_LAYOUT 1 selects the template path; any other value selects the field path. The
        // header's SQL column holds the statement that feeds the label.
        const bool modelo = cabecalho.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1;
        const QString sqlDados = cabecalho.fieldByName(QStringLiteral("SQL")).value().toString();

        // The label record of a box or a weighing, as the terminal fills it.
        TEtiqueta etq;
        etq.nomeTerminal = sessao.terminal;
        etq.codigoEmpresa = sessao.empresa;
        QList<QPair<QString, QVariant>> extras;
        // The weighing is read before the box. When both are given, the box's identifier, weight,
        // production date, sequence and product overwrite the weighing's. The weighing's two
        // identifiers stay as extras.
        if (o.isSet(QStringLiteral("pesagem"))) {
            leRegistro(q, sqletiquetas::PesagemEtiqueta, QStringLiteral("ID_PESAGEM_DESOSSA"),
                       o.value(QStringLiteral("pesagem")), QStringLiteral("Pesagem"));
            etq.pesoLiquido = q.fieldByName(QStringLiteral("PESO")).asFloat();
            etq.dataProducao = q.fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDateTime();
            etq.sequencialProduto = q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
            etq.codigoProduto = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
            etq.banda = int(q.fieldByName(QStringLiteral("BANDA")).asInteger());
            etq.idLoteEntrada = q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
            for (const char* nome : {"ID_PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO"})
                extras.append({QString::fromLatin1(nome), q.fieldByName(QString::fromLatin1(nome)).value()});
        }
        if (o.isSet(QStringLiteral("caixa"))) {
            leRegistro(q, sqletiquetas::CaixaEtiqueta, QStringLiteral("ID_LOTE_ENTRADA"), o.value(QStringLiteral("caixa")),
                       QStringLiteral("Caixa"));
            etq.idLoteEntrada = q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value();
            etq.numeroCaixa = q.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
            etq.pesoLiquido = q.fieldByName(QStringLiteral("PESO")).asFloat();
            etq.pesoBruto = q.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat();
            etq.taraCaixa = q.fieldByName(QStringLiteral("TARA_CAIXA")).asFloat();
            etq.taraEmbalagem = q.fieldByName(QStringLiteral("TARA_EMBALAGEM")).asFloat();
            etq.qtdPC = int(q.fieldByName(QStringLiteral("QUANTIDADE")).asInteger());
            etq.dataProducao = q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime();
            etq.dataValidade = q.fieldByName(QStringLiteral("DATA_VALIDADE")).asDateTime();
            etq.sequencialProduto = q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
            etq.codigoProduto = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
            etq.numeroLote = q.fieldByName(QStringLiteral("NUMERO_LOTE")).asFloat();
            etq.idTabelaPcp = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).value();
            etq.idPallet = q.fieldByName(QStringLiteral("ID_PALLET")).value();
            etq.idGancheira = q.fieldByName(QStringLiteral("ID_GANCHEIRA")).value();
        }
        // Splits at the first '=', so "A=B=C" gives A with the value "B=C". "=5" and "LOTE" are
        // rejected. Values stay text.
        for (const QString& p : o.values(QStringLiteral("param"))) {
            const qsizetype igual = p.indexOf(QLatin1Char('='));
            if (igual <= 0)
                falha(QStringLiteral("--param espera NOME=VALOR: %1").arg(p));
            extras.append({p.left(igual), p.mid(igual + 1)});
        }

        // The vocabulary's parameters the statement declares, then the extras over them.
        Query dados;
        dados.sql() = QStringList{sqlDados};
        // Only the parameters the layout's statement declares are built, in the mode that matches
        // the layout's kind.
        const QStringList declarados = dados.paramNames();
        std::vector<TParametrosEtiqueta> parametros =
            ParametrosDoVocabulario(etq, declarados, modelo ? UsoParametros::Modelo : UsoParametros::Campos,
                                    BuscaFontesParametros(etq, declarados, sessao));
        // An extra whose name matches an entry, ignoring case, replaces it whole with a text
        // value. Otherwise it is added only when the statement declares it, and silently dropped
        // when not. Extras apply in order, so a repeated --param LOTE keeps the last value.
        for (const auto& [nome, valor] : extras) {
            const auto igual = std::find_if(parametros.begin(), parametros.end(), [&nome = nome](const auto& p) {
                return p.nome.compare(nome, Qt::CaseInsensitive) == 0;
            });
            const TParametrosEtiqueta extra{nome, valor, ftString};
            if (igual != parametros.end())
                *igual = extra;
            else if (declarados.contains(nome, Qt::CaseInsensitive))
                parametros.push_back(extra);
        }

        const QString porta = o.value(QStringLiteral("porta"));
        const bool saidaPadrao = porta == QLatin1String("-");
        const QString nenhuma = QStringLiteral("O SQL do layout não devolveu nenhuma linha com esses parâmetros.");
        // Template path: each parameter is copied into a list bound to the session. Each label the
        // statement yields reaches the callback once, to be printed or sent. An empty --resolucao
        // is passed as it is.
        if (modelo) {
            // A trial: the layout's use is not recorded.
            TParametrosEtiquetaList lista(sessao);
            for (const TParametrosEtiqueta& p : parametros)
                lista.Add(std::make_unique<TParametrosEtiqueta>(p));
            int etiquetas = 0;
            lista.GeraEtiquetasZPL(QString(), o.value(QStringLiteral("resolucao")), idLayout,
                                   [&](const QString& etiqueta) {
                                       ++etiquetas;
                                       if (saidaPadrao)
                                           escreve(etiqueta + QLatin1Char('\n'));
                                       else
                                           EnviaTextoImpressora(etiqueta, porta);
                                   });
            // No label means the statement returned no row for these parameters.
            if (etiquetas == 0)
                falha(nenhuma);
        } else {
            // Only the field path refuses an inactive layout here.
            if (cabecalho.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
                falha(MensagemLayoutInativo(idLayout));
            TLayoutCampos::Parametros valores;
            for (const TParametrosEtiqueta& p : parametros)
                valores.append({p.nome, p.valor});
            TLayoutCampos layout;
            // The result carries the row count and, depending on its unicode flag, either one text
            // or a list of lines.
            const TLayoutCampos::EtiquetaThread etiqueta = layout.Renderiza(idLayout, sqlDados, valores, sessao.formatos);
            if (etiqueta.registros == 0)
                falha(nenhuma);
            if (saidaPadrao) {
                // On standard output both forms end with one newline; lines are joined with
                // newlines.
                escreve(etiqueta.unicode ? etiqueta.texto + QLatin1Char('\n')
                                         : etiqueta.linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            } else if (etiqueta.unicode) {
                EnviaTextoImpressora(etiqueta.texto, porta);
            } else {
                // Non-unicode lines reach the printer through a file written for the box number.
                // The guard removes that file after sending, also when sending throws.
                const QString arquivo = GravaArquivoEtiqueta(etiqueta.linhas, etq.numeroCaixa);
                const auto remove = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
                EnviaArquivoImpressora(arquivo, porta);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        resultado = 1;
    }
    // The Connection and every query have left the try scope before the handle they used is
    // closed.
    PQfinish(pg);
    return resultado;
}
