#pragma once
// Label jobs in the background, so the floor never waits on a printer. One
// worker thread takes the jobs in the order they were queued (labels never
// interleave): it numbers the box when needed, records a second copy, renders
// the box's layout (field or template), sends it to the printer and tells the
// operator of any problem through the interaction seam, on the screens'
// thread. Its statements run on a connection of its own, opened with the
// session the screens had when the job was queued: libpq connections are not
// shared between threads, and a job's statements must never land inside a
// transaction the screens have open.

#include "Connection.h"
#include "FormatSettings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <thread>

namespace talvo {

// One label job: one or more labels of a box. What the callers of this system
// set; every other field keeps its zero value.
struct TEtiqueta {
    bool imprimeTesteira = false;  // print the label
    bool seta2ViaImpressa = false; // a second copy: mark the box and record the copy
    QVariant idMotivoSegundaVia;
    QString usuarioSegundaVia;     // the login that allowed the copy; blank: the job's database user
    int qtdEtiquetas = 0;          // labels of the job; 0 or less is one
    QString nomeTerminal;
    QString portaImpressora;
    QString numeroCaixa;           // "ISENTO" (any case): no box number ever
    QVariant idLoteEntrada;        // the box, when it exists
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;  // below 1: none
    QVariant idIdioma;
    double idLinhaProducao = 0;    // 0: none
    QVariant codigoEmpresa;
    QString sqlFixaImpressao;      // replaces the layout's data statement when not blank

    // The box's label data, for the layouts' parameters.
    double sequencialProduto = 0;
    QString codigoProduto;
    int qtdPC = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    QDateTime dataValidade;
    QVariant dataAbate;
    double numeroLote = 0;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QString cracha;
    QVariant idCarcacaPesagem;
    int banda = 0;
    QString codigoFabricaCodBar;   // the line's factory code, read when the box is numbered
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    QString rastreabilidade;
};

class TGeraEtiquetaTesteira : public QObject {
    Q_OBJECT
public:
    // Starts the worker; made on the screens' thread, which shows its messages.
    explicit TGeraEtiquetaTesteira(QObject* parent = nullptr);
    // Stops the worker (Encerra).
    ~TGeraEtiquetaTesteira() override;

    // Queues a job: a private copy of etq, with the session of the screens'
    // connection (server, user, role, session formats, company), the
    // terminal's name and the process-wide formats taken now, on the
    // screens' thread. A job for a recording is queued once it committed:
    // inside an open transaction of that connection it raises DatabaseError.
    // Returns the job's number, which etiquetaTerminada reports (0 once the
    // queue was stopped).
    quint64 CriarEtq(const TEtiqueta& etq,
                     const QString& alias = QString::fromLatin1(Connection::SharedAlias));

    // Stops taking jobs, ends the one running between two of its steps (a
    // message waiting for the operator is withdrawn) and waits for the
    // worker; jobs still queued are dropped. Nothing of a job runs afterwards.
    void Encerra();

signals:
    // A job has ended (on the screens' thread): impressa is false when a label
    // of it was not printed. A job dropped by Encerra reports nothing.
    void etiquetaTerminada(quint64 job, bool impressa);

private:
    struct Estado;
    class Execucao;

    void executa();

    std::shared_ptr<Estado> estado_;
    std::thread worker_;
};

// A new box number for a production line: the next SQ_NUMERO_CAIXA through
// the mask of the line's company ("00000000" without one) and, when the
// company prints it, the factory code given as "000". Raises when no number
// can be made, so that no box is stored without one.
QString GeraNumeroCaixa(const QVariant& idLinhaProducao, const QVariant& codigoFabrica, const FormatSettings& formatos,
                        const QString& alias = QString::fromLatin1(Connection::SharedAlias));

// The operator's messages for a layout that does not exist, and for an
// inactive field layout.
QString MensagemLayoutInexistente(double idLayout);
QString MensagemLayoutInativo(double idLayout);

// Writes a field layout's lines (Windows-1252, CR LF) to a new label file
// "etiqueta_" + the box number in the temporary folder's TALVO folder; when
// that name is taken (a file an earlier run left), the time is appended.
// The box number's characters other than letters, digits, "-" and "_" become
// "_". The file's path; raises ErroImpressao when it cannot be written.
QString GravaArquivoEtiqueta(const QStringList& linhas, const QString& numeroCaixa);

// The library's label queue, made on first use (on the screens' thread).
TGeraEtiquetaTesteira& FilaEtiquetas();
// Stops the library's label queue and waits for its worker (LibExit);
// nothing when it was never made.
void EncerraFilaEtiquetas();

} // namespace talvo
