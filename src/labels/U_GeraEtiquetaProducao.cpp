/*
 * Runs label printing on a worker thread fed by a queue. CriarEtq, on the screens' thread,
 * captures the caller's session, numbers the job and pushes it into the shared Estado. The worker,
 * started by the constructor, pops jobs in order, reuses or opens its own connection and runs an
 * Execucao for each. Execucao numbers boxes, marks second copies and prints through a template or
 * a field layout. Operator messages are posted back to the queue object's thread while the worker
 * waits for them to close, and each finished job is reported through the queued etiquetaTerminada
 * signal. Encerra stops the queue and joins the worker.
 */
#include "U_GeraEtiquetaProducao.h"

#include "EnvioImpressora.h"
#include "LayoutCampos.h"
#include "ParametrosEtiqueta.h"
#include "Query.h"
#include "RotinasBanco.h"
#include "SaidaEtiqueta.h"
#include "SqlEtiquetas.h"
#include "Transacao.h"
#include "U_MensagemPadrao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace talvo {

// What the screens' thread and the worker share. Kept by a message waiting
// on the screens' thread too, so a message shown while the queue is being
// stopped finds it still there.
struct TGeraEtiquetaTesteira::Estado {
    // numero is given under the mutex in CriarEtq and starts at 1; CriarEtq returns 0 for a job it
    // refused.
    struct Trabalho {
        quint64 numero = 0;
        TEtiqueta etiqueta;
        TSessaoEtiqueta sessao;
    };

    // Guards every field below. sinal wakes both the worker waiting for jobs and a worker waiting
    // for a message to close.
    std::mutex mutex;
    std::condition_variable sinal;
    std::deque<Trabalho> fila;
    bool parar = false;
    quint64 ultimo = 0;
    // Messages are numbered in the order they are posted. They run one after another on a single
    // thread, so mensagensVistas >= n means message n has been closed.
    quint64 mensagens = 0;        // messages asked for
    quint64 mensagensVistas = 0;  // messages the operator closed

    bool parando()
    {
        const std::lock_guard trava(mutex);
        return parar;
    }
};

// One job, on the worker thread, over the worker's connection.
class TGeraEtiquetaTesteira::Execucao {
    Q_DECLARE_TR_FUNCTIONS(TGeraEtiquetaTesteira)
public:
    // Holds references into the Trabalho that executa's loop owns, so an Execucao must not outlive
    // the job it was built for.
    Execucao(TGeraEtiquetaTesteira& fila, Estado::Trabalho& trabalho)
        : fila_(fila), etq_(trabalho.etiqueta), sessao_(trabalho.sessao)
    {
    }

    // Every label of the job; false when one was not printed.
    bool Executa();

    // Shows a message on the screens' thread and waits for the operator to
    // close it; false when the queue is being stopped (the message is then
    // withdrawn, or left to close on its own).
    bool Mensagem(const QString& texto, int tamanhoFonte, bool somErro = true);

private:
    enum class Resultado { Impressa, Falhou, Interrompe };

    void numeraCaixa();
    std::optional<QVariant> marcaSegundaVia();
    void restauraSegundaVia(const std::optional<QVariant>& anterior);
    Resultado imprime(double idLayout);
    Resultado imprimeModelo(double idLayout, const QString& sqlDados);
    Resultado imprimeCampos(const Query& cabecalho, double idLayout, const QString& sqlDados);

    TGeraEtiquetaTesteira& fila_;
    TEtiqueta& etq_;
    const TSessaoEtiqueta& sessao_;
};

bool TGeraEtiquetaTesteira::Execucao::Mensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    // The lambda copies this shared_ptr, so the state it touches stays alive for as long as the
    // call is pending.
    const std::shared_ptr<Estado> estado = fila_.estado_;
    quint64 numero = 0;
    {
        const std::lock_guard trava(estado->mutex);
        if (estado->parar)
            return false;
        // For example, the first message of the queue's life gets 1, and its wait below ends once
        // mensagensVistas reaches 1.
        numero = ++estado->mensagens;
    }
    QMetaObject::invokeMethod(
        &fila_,
        [estado, texto = texto.trimmed(), tamanhoFonte, somErro, numero] {
            // When stopping, nothing is shown; the waiting worker is released because Encerra sets
            // parar and notifies.
            if (estado->parando())
                return;
            MostraMensagemPadrao(texto, tamanhoFonte, somErro);
            {
                const std::lock_guard trava(estado->mutex);
                // Set only after MostraMensagemPadrao returns.
                estado->mensagensVistas = numero;
            }
            estado->sinal.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock trava(estado->mutex);
    // Returns false when it was woken by a stop rather than by its own message being closed.
    estado->sinal.wait(trava, [&] { return estado->parar || estado->mensagensVistas >= numero; });
    return !estado->parar;
}

bool TGeraEtiquetaTesteira::Execucao::Executa()
{
    // Prints at least one label; a qtdEtiquetas of 0 or -3 gives one.
    const int quantidade = std::max(etq_.qtdEtiquetas, 1);
    // The comparison is case-insensitive, so "isento" also skips numbering.
    const bool isento = etq_.numeroCaixa.toUpper() == QLatin1String("ISENTO");
    const bool caixaExiste = etq_.idLoteEntrada.isValid() && !etq_.idLoteEntrada.isNull();
    bool todas = true;
    // parando is checked before each label, so Encerra stops a job between labels.
    for (int iteracao = 1; iteracao <= quantidade && !fila_.estado_->parando(); ++iteracao) {
        if (!isento && etq_.numeroCaixa.isEmpty() && caixaExiste) {
            // A number made up now would be printed on a box that does not carry it.
            Mensagem(tr("A caixa (%1) não tem número: a etiqueta não foi impressa.")
                         .arg(sessao_.formatos.toText(etq_.idLoteEntrada)),
                     20);
            // Stops the whole job; the remaining labels of the box are not attempted.
            return false;
        }
        // A box that exists keeps its number on every label; a new box is
        // numbered when it has none and anew for every further label.
        if (!isento && !caixaExiste && (etq_.numeroCaixa.isEmpty() || iteracao > 1))
            numeraCaixa();
        // Numbering still happens for a label that is not printed, and todas stays true.
        if (!etq_.imprimeTesteira)
            continue;

        std::optional<QVariant> anterior;
        // The mark is committed before printing and undone below if the print does not succeed.
        if (etq_.seta2ViaImpressa)
            anterior = marcaSegundaVia();
        Resultado resultado = Resultado::Falhou;
        try {
            resultado = imprime(etq_.idLayoutImpressao);
            if (resultado == Resultado::Impressa && etq_.idLayoutImpressaoSecundaria >= 1)
                resultado = imprime(etq_.idLayoutImpressaoSecundaria);
        } catch (...) {
            restauraSegundaVia(anterior);
            throw;
        }
        if (resultado != Resultado::Impressa) {
            restauraSegundaVia(anterior);
            todas = false;
        }
        // Interrompe stops the remaining labels, because a missing layout would fail them all the
        // same way.
        if (resultado == Resultado::Interrompe)
            break;
    }
    return todas;
}

void TGeraEtiquetaTesteira::Execucao::numeraCaixa()
{
    QVariant fabrica;
    try {
        // If the lookup throws, fabrica stays an invalid QVariant and the factory code on the
        // label is left as it was.
        fabrica = BuscaValor(QStringLiteral("TALVO_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_FABRICA"),
                             QStringLiteral("ID_LINHA_PRODUCAO"), QString(), etq_.idLinhaProducao, sessao_.alias);
        etq_.codigoFabricaCodBar = sessao_.formatos.toText(fabrica);
    } catch (const std::exception&) {
        // The factory code only matters when the company prints it.
    }
    try {
        etq_.numeroCaixa = GeraNumeroCaixa(etq_.idLinhaProducao, fabrica, sessao_.formatos, sessao_.alias);
    } catch (const std::exception&) {
        // An empty number makes the next iteration number the box again.
        etq_.numeroCaixa.clear();
    }
}

std::optional<QVariant> TGeraEtiquetaTesteira::Execucao::marcaSegundaVia()
{
    Connection& conexao = connectionByAlias(sessao_.alias);
    // The mark and the copy's record are committed together.
    TransacaoEscopo transacao(conexao);
    Query q(sessao_.alias);
    q.sql() = sqletiquetas::MarcaSegundaVia;
    q.paramByName(QStringLiteral("id_lote_entrada")).setValue(etq_.idLoteEntrada);
    q.open();
    // Left empty when there is no such box, so restauraSegundaVia does nothing.
    std::optional<QVariant> anterior;  // none: no such box, nothing to put back
    if (!q.isEmpty())
        anterior = q.field(0).value();
    q.close();
    q.sql() = sqletiquetas::LogSegundaVia;
    q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(etq_.idLoteEntrada);
    q.paramByName(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA")).setValue(etq_.idMotivoSegundaVia);
    q.paramByName(QStringLiteral("ESTACAO")).setValue(etq_.nomeTerminal);
    q.paramByName(QStringLiteral("USUARIO")).setValue(etq_.usuarioSegundaVia);
    q.execSql();
    transacao.commit();
    return anterior;
}

void TGeraEtiquetaTesteira::Execucao::restauraSegundaVia(const std::optional<QVariant>& anterior)
{
    if (!anterior)
        return;
    Query q(sessao_.alias);
    q.sql() = sqletiquetas::RestauraSegundaVia;
    q.paramByName(QStringLiteral("segunda_via")).setValue(*anterior);
    q.paramByName(QStringLiteral("id_lote_entrada")).setValue(etq_.idLoteEntrada);
    q.execSql();
}

// The header query picks the data statement and the branch: a header with NOVO_LAYOUT 1 prints
// from a template, and any other value prints from fields. No header row ends the job with
// Interrompe.
TGeraEtiquetaTesteira::Execucao::Resultado TGeraEtiquetaTesteira::Execucao::imprime(double idLayout)
{
    Query cabecalho(sessao_.alias);
    cabecalho.sql() = sqletiquetas::CabecalhoLayout;
    cabecalho.paramByName(QStringLiteral("ID_LAYOUT")).setValue(idLayout);
    cabecalho.open();
    if (cabecalho.isEmpty()) {
        Mensagem(MensagemLayoutInexistente(idLayout), 20);
        return Resultado::Interrompe;
    }
    // A sqlFixaImpressao made only of whitespace counts as blank, so the layout's stored SQL is
    // used.
    const QString sqlDados = etq_.sqlFixaImpressao.trimmed().isEmpty()
                                 ? cabecalho.fieldByName(QStringLiteral("SQL")).value().toString()
                                 : etq_.sqlFixaImpressao;
    if (cabecalho.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1)
        return imprimeModelo(idLayout, sqlDados);
    return imprimeCampos(cabecalho, idLayout, sqlDados);
}

TGeraEtiquetaTesteira::Execucao::Resultado TGeraEtiquetaTesteira::Execucao::imprimeModelo(double idLayout,
                                                                                           const QString& sqlDados)
{
    try {
        Query dados(sessao_.alias);
        dados.sql() = QStringList{sqlDados};
        // The parameters declared in the data statement decide which values are gathered for it.
        const QStringList declarados = dados.paramNames();
        TParametrosEtiquetaList lista(sessao_);
        for (const TParametrosEtiqueta& p : ParametrosDoVocabulario(
                 etq_, declarados, UsoParametros::Modelo, BuscaFontesParametros(etq_, declarados, sessao_)))
            lista.Add(std::make_unique<TParametrosEtiqueta>(p));
        lista.ImprimeEtiquetaZPL(etq_.portaImpressora, etq_.sqlFixaImpressao, QString(), idLayout);
        return Resultado::Impressa;
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), 20);
        return Resultado::Falhou;
    }
}

// First renders the label and either sends its text or writes it to a file; then marks the layout
// as used and sends the file. An inactive layout, zero data rows or any error gives Falhou, so
// later labels are still tried.
TGeraEtiquetaTesteira::Execucao::Resultado TGeraEtiquetaTesteira::Execucao::imprimeCampos(const Query& cabecalho,
                                                                                           double idLayout,
                                                                                           const QString& sqlDados)
{
    const QString id = TextoNumero(idLayout);
    QString arquivo;
    TLayoutCampos::EtiquetaThread etiqueta;
    try {
        if (cabecalho.valorAtual(QStringLiteral("ATIVO")).toInt() == 0) {
            Mensagem(MensagemLayoutInativo(idLayout), 20);
            return Resultado::Falhou;
        }
        Query dados(sessao_.alias);
        dados.sql() = QStringList{sqlDados};
        const QStringList declarados = dados.paramNames();
        TLayoutCampos::Parametros parametros;
        for (const TParametrosEtiqueta& p : ParametrosDoVocabulario(
                 etq_, declarados, UsoParametros::Campos, BuscaFontesParametros(etq_, declarados, sessao_)))
            parametros.append({p.nome, p.valor});
        TLayoutCampos layout(sessao_.alias);
        etiqueta = layout.Renderiza(idLayout, sqlDados, parametros, sessao_.formatos);
        // Zero rows from the data statement: the message lists each parameter as name = value,
        // separated by carriage returns, followed by their count.
        if (etiqueta.registros == 0) {
            QString lista;
            for (const auto& [nome, valor] : parametros)
                lista += nome + QStringLiteral(" = ") + sessao_.formatos.toText(valor) + QLatin1Char('\r');
            Mensagem(tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: ").arg(id) + lista +
                         tr("Total parametros: %1").arg(parametros.size()),
                     20);
            return Resultado::Falhou;
        }
        // Unicode labels go straight to the printer as text and leave arquivo empty; other labels
        // are written to a Windows-1252 file and sent in the second phase.
        if (etiqueta.unicode)
            EnviaTextoImpressora(etiqueta.texto, etq_.portaImpressora);
        else
            arquivo = GravaArquivoEtiqueta(etiqueta.linhas, etq_.numeroCaixa);
    } catch (const std::exception& e) {
        const QString descricao = cabecalho.valorAtual(QStringLiteral("DESCRICAO")).toString();
        Mensagem(tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !") + QLatin1Char('\r') + id +
                     QStringLiteral(" - ") + descricao + QStringLiteral("!\r\r") + QString::fromUtf8(e.what()),
                 9);
        return Resultado::Falhou;
    }
    Resultado resultado = Resultado::Impressa;
    try {
        // A layout id of 0 is not marked as used.
        if (idLayout != 0)
            MarcaUsoLayout(sessao_.alias, idLayout);
        if (!etiqueta.unicode && !EnviaArquivoImpressora(arquivo, etq_.portaImpressora))
            resultado = Resultado::Falhou;
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), 20);
        resultado = Resultado::Falhou;
    }
    // The label file never outlives its label.
    if (!arquivo.isEmpty())
        QFile::remove(arquivo);
    return resultado;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(QObject* parent)
    : QObject(parent), estado_(std::make_shared<Estado>()), worker_([this] { executa(); })
{
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    // Joins the worker, so destruction waits for any label being printed to finish.
    Encerra();
}

quint64 TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, const QString& alias)
{
    // The worker sees only what was committed: a label asked for inside the
    // recording's transaction would not find its box.
    if (connectionByAlias(alias).inTransaction())
        throw DatabaseError(Execucao::tr("A etiqueta só pode ser pedida depois de concluída a gravação."));
    // The session is captured on the caller's thread before locking, as Captura requires the
    // thread that owns the connection.
    Estado::Trabalho trabalho{0, etq, TSessaoEtiqueta::Captura(alias)};
    {
        const std::lock_guard trava(estado_->mutex);
        // Once the queue is stopping, the job is dropped and 0 is returned.
        if (estado_->parar)
            return 0;
        trabalho.numero = ++estado_->ultimo;
        estado_->fila.push_back(trabalho);
    }
    estado_->sinal.notify_all();
    return trabalho.numero;
}

// Pending jobs are discarded, so they are neither printed nor reported through etiquetaTerminada.
// A second call finds the worker no longer joinable and only sets parar again.
void TGeraEtiquetaTesteira::Encerra()
{
    {
        const std::lock_guard trava(estado_->mutex);
        estado_->parar = true;
        estado_->fila.clear();
    }
    estado_->sinal.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void TGeraEtiquetaTesteira::executa()
{
    // The worker's own connection, kept from job to job while the jobs go to
    // the same server as the same user.
    Connection conexao(QStringLiteral("Etiquetas_%1").arg(quintptr(this), 0, 16));
    for (;;) {
        Estado::Trabalho trabalho;
        {
            std::unique_lock trava(estado_->mutex);
            estado_->sinal.wait(trava, [&] { return estado_->parar || !estado_->fila.empty(); });
            // parar is checked before the queue, so a stop exits even while jobs are waiting.
            if (estado_->parar)
                break;
            trabalho = std::move(estado_->fila.front());
            estado_->fila.pop_front();
        }
        Execucao execucao(*this, trabalho);
        bool impressa = false;
        try {
            // The connection is reused only for identical libpq parameters, with the job's session
            // reapplied on it. Other parameters close it, and a failed reapply closes it as well.
            if (conexao.connected() && conexao.params() == trabalho.sessao.conexao) {
                try {
                    AplicaSessao(conexao, trabalho.sessao);
                } catch (const DatabaseError&) {
                    conexao.close();  // the server let it go: a new one below
                }
            } else {
                conexao.close();
            }
            if (!conexao.connected())
                ConectaSessao(conexao, trabalho.sessao);
            // Execucao's sessao_ refers to this same Trabalho, so every statement of the job runs
            // on the worker's connection rather than the screens'.
            trabalho.sessao.alias = conexao.alias();
            impressa = execucao.Executa();
        } catch (const std::exception& e) {
            // A connection outside a transaction is closed, so the next job opens a fresh one.
            if (!conexao.inTransaction())
                conexao.close();
            execucao.Mensagem(Execucao::tr("A etiqueta não foi impressa: %1").arg(QString::fromUtf8(e.what())), 20);
        }
        // No completion is reported once the queue is stopping.
        if (estado_->parando())
            break;
        // The signal is emitted on this object's thread through a queued call.
        QMetaObject::invokeMethod(
            this, [this, numero = trabalho.numero, impressa] { emit etiquetaTerminada(numero, impressa); },
            Qt::QueuedConnection);
    }
    conexao.close();
}

// Draws the next value from the box sequence and formats it with the company's
// FORMATO_NUMERO_CAIXA. The factory code is included only when IMPRIME_EMPRESA is 1. Throws when
// the result is blank, so callers never receive an empty number.
QString GeraNumeroCaixa(const QVariant& idLinhaProducao, const QVariant& codigoFabrica, const FormatSettings& formatos,
                        const QString& alias)
{
    Query numeracao(alias);
    numeracao.sql() = sqletiquetas::NumeracaoCaixa;
    numeracao.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinhaProducao);
    numeracao.open();
    const double sequencial = ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_NUMERO_CAIXA"), alias);
    const bool comFabrica = numeracao.valorAtual(QStringLiteral("IMPRIME_EMPRESA")).toInt() == 1;
    const QString numero =
        NumeroCaixaFormatado(sequencial, numeracao.valorAtual(QStringLiteral("FORMATO_NUMERO_CAIXA")).toString(),
                             comFabrica ? codigoFabrica : QVariant(), formatos);
    if (numero.trimmed().isEmpty())
        throw std::runtime_error("empty box number");
    return numero;
}

QString MensagemLayoutInexistente(double idLayout)
{
    // Uses the class's translation context, so these texts share the translations of the class's
    // tr calls.
    return QCoreApplication::translate("TGeraEtiquetaTesteira", "Verifique a existência do Layout Informado(%1)!")
        .arg(TextoNumero(idLayout));
}

QString MensagemLayoutInativo(double idLayout)
{
    return QCoreApplication::translate("TGeraEtiquetaTesteira",
                                       "O Layout Informado(%1) encontra-se inativo! Por favor, verifique!")
        .arg(TextoNumero(idLayout));
}

// Writes to TALVO under the temp folder, named etiqueta_ plus a piece of the box number. If that
// name exists, it appends a timestamp down to the second, and it gives up after 10 taken names.
// NewOnly makes the open fail if the file appears in between. Each line is written as Windows-1252
// ending in CRLF.
QString GravaArquivoEtiqueta(const QStringList& linhas, const QString& numeroCaixa)
{
    const QString pasta = QDir(QDir::tempPath()).filePath(QStringLiteral("TALVO")) + QLatin1Char('/');
    QDir().mkpath(pasta);
    const QString base = pasta + QStringLiteral("etiqueta_") + TrechoNomeArquivo(numeroCaixa);
    QString nome = base;
    for (int tentativa = 1; QFile::exists(nome); ++tentativa) {
        if (tentativa > 10)
            throw ErroImpressao(
                QCoreApplication::translate("TGeraEtiquetaTesteira", "Não há nome livre para o arquivo de impressão %1.")
                    .arg(base));
        nome = base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
    }
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ErroImpressao(arquivo.errorString());
    for (const QString& linha : linhas)
        arquivo.write(TextoWindows1252(linha) + "\r\n");
    if (!arquivo.flush()) {
        const QString erro = arquivo.errorString();
        // A file that could not be flushed is removed, so no partial label is left behind.
        arquivo.remove();
        throw ErroImpressao(erro);
    }
    return nome;
}

namespace {

TGeraEtiquetaTesteira*& filaDaBiblioteca()
{
    // A function-local static pointer holding the one queue created by FilaEtiquetas.
    static TGeraEtiquetaTesteira* fila = nullptr;
    return fila;
}

} // namespace

TGeraEtiquetaTesteira& FilaEtiquetas()
{
    TGeraEtiquetaTesteira*& fila = filaDaBiblioteca();
    // Created on first use without a parent. Queued calls run on the thread of this first call, so
    // messages and etiquetaTerminada arrive there.
    if (!fila)
        fila = new TGeraEtiquetaTesteira;
    return *fila;
}

void EncerraFilaEtiquetas()
{
    TGeraEtiquetaTesteira*& fila = filaDaBiblioteca();
    // The destructor stops and joins the worker; a later FilaEtiquetas call then creates a new
    // queue.
    delete fila;
    fila = nullptr;
}

} // namespace talvo
