/*
 * Runs the full-screen production-stop panel and decides when a stop starts. An event filter on
 * the whole application restarts an idle countdown on each key press, left or right click, or
 * posted activity event. When the countdown ends, or on ativaParadaProducao, registraParada looks
 * up the active order for the terminal, appends a stop row and shows the panel. Category and
 * motive tiles are built from their queries into two scrollable grids. podeFechar lets the panel
 * close only after both are chosen, and then writes the end time and motive.
 * Q_ControleParadaProducao holds the open stop across all these steps, and its changes are cached
 * until applyUpdates and commitUpdates.
 */
#include "U_ControleParadaProducao.h"

#include "Apresentador.h"
#include "Interacao.h"
#include "InteracaoDialogos.h"
#include "JanelaGrade.h"
#include "Query.h"
#include "RotinasBanco.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

namespace {

const QString Aviso = QStringLiteral("Aviso");
const QColor VermelhoClaro(236, 0, 0);
const QColor VermelhoEscuro(140, 0, 0);
const QColor RosaClaro(255, 206, 206);
// The category column and the motive grid show five rows at a time; their
// scroll bars reach the rest.
const JanelaGrade JanelaCategorias(5, 1);
const JanelaGrade JanelaMotivos(5, 3);

// Sets only the Window role, which is painted only on widgets with autoFillBackground on, as the
// dialog and each Tile are.
void corDeFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
}

// Builds a bold label in the given point size and text colour, parented to pai so Qt deletes it
// with the dialog.
QLabel* rotulo(const QString& texto, int pontos, const QColor& cor, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setPointSize(pontos);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

// Each process of this user whose executable is the given file; the name
// alone (ignoring case) is not enough, the path must be the host's own.
std::vector<qint64> processosDoExecutavel(const QString& executavel)
{
    std::vector<qint64> pids;
    // An empty canonical path means the file does not resolve, so no process can match and the
    // list stays empty.
    const QString alvo = QFileInfo(executavel).canonicalFilePath();
    if (alvo.isEmpty())
        return pids;
    const uid_t usuario = getuid();
    // Each purely numeric entry under /proc is a process id; the other entries are skipped by the
    // toLongLong check.
    const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& nome : entradas) {
        bool numero = false;
        const qint64 pid = nome.toLongLong(&numero);
        if (!numero)
            continue;
        const QByteArray pasta = QByteArrayLiteral("/proc/") + nome.toLatin1();
        // The owner of the /proc directory is the process owner; a failed stat or another user's
        // process is skipped before its exe link is read.
        struct stat info {};
        if (stat(pasta.constData(), &info) != 0 || info.st_uid != usuario)
            continue;
        // The exe link target of an unreadable process comes back empty and so never equals the
        // canonical path.
        const QString exe = QFileInfo(QString::fromLatin1(pasta + "/exe")).symLinkTarget();
        if (exe.compare(alvo, Qt::CaseInsensitive) == 0)
            pids.push_back(pid);
    }
    return pids;
}

} // namespace

QEvent::Type EventoAtividadeOperador()
{
    // The static local registers the type once, so every call returns the same value and posted
    // events compare equal in eventFilter.
    static const auto tipo = static_cast<QEvent::Type>(QEvent::registerEventType());
    return tipo;
}

// A tile of a choice grid: a word-wrapped bold label on light pink that
// reports its clicks.
class TF_ControleParadaProducao::Tile : public QLabel {
public:
    Tile(qint64 id, const QString& texto, QWidget* pai) : QLabel(texto, pai), id(id)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        // Sixty pixels is the smallest height, so a row stays a finger-sized target even when five
        // rows share a short grid.
        setMinimumHeight(60);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(12);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, VermelhoEscuro);
        setPalette(p);
        corDeFundo(this, RosaClaro);
    }
    const qint64 id;
    std::function<void()> clique;

protected:
    // Only a left press with a handler set runs it, through ExecutaProtegido; other buttons do
    // nothing here but still reach the application filter as activity.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && clique)
            ExecutaProtegido(clique);
    }
};

TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* parent)
    : TDialogoFechamento(parent),
      Q_ControleParadaProducao(std::make_unique<Query>()),
      Q_CategoriaParada(std::make_unique<Query>()),
      Q_CategoriaParadaMotivo(std::make_unique<Query>()),
      Q_Parametros(std::make_unique<Query>()),
      Q_PesquisaOPAtivaEntradaProducao(std::make_unique<Query>()),
      Q_PesquisaOPAtivaSaidaProducao(std::make_unique<Query>())
{
    setObjectName(QStringLiteral("F_ControleParadaProducao"));
    setWindowTitle(QStringLiteral("Controle Parada Produção"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    corDeFundo(this, VermelhoClaro);
    executavelHost = QCoreApplication::applicationFilePath();
    // The default ends the current process with std::_Exit(0), which runs no destructors or atexit
    // handlers, and sends SIGTERM to any other pid.
    EncerraProcesso = [](qint64 pid) {
        if (pid == QCoreApplication::applicationPid())
            std::_Exit(0);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    };

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setOrientation(Qt::Vertical);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setStyleSheet(QStringLiteral("QToolBar { background: rgb(140,0,0); border: none; }"
                                        "QToolButton { color: white; font-weight: bold; }"));
    auto botao = [&](const QString& nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(barra);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(dica);
        b->setMinimumSize(80, 60);
        barra->addWidget(b);
        return b;
    };
    B_Logoff = botao(QStringLiteral("B_Logoff"), QStringLiteral("&Logoff"), QStringLiteral("Logoff na aplicação"));
    B_Voltar = botao(QStringLiteral("B_Voltar"), QStringLiteral("&Voltar"), QStringLiteral("Fechar a tela"));
    raiz->addWidget(barra);

    auto* area = new QVBoxLayout;
    area->setContentsMargins(16, 16, 16, 8);
    raiz->addLayout(area, 1);
    lblTitulo = rotulo(QStringLiteral("Estação de Trabalho Parada"), 28, Qt::white, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    area->addWidget(lblTitulo);
    auto* desde = new QHBoxLayout;
    desde->addStretch();
    desde->addWidget(rotulo(QStringLiteral("Parado desde"), 16, Qt::white, this));
    lblParadoDesde = rotulo(QString(), 16, Qt::white, this);
    lblParadoDesde->setObjectName(QStringLiteral("lblParadoDesde"));
    desde->addWidget(lblParadoDesde);
    desde->addStretch();
    area->addLayout(desde);
    lblCronometro = rotulo(QStringLiteral("00:00:00"), 48, Qt::yellow, this);
    lblCronometro->setObjectName(QStringLiteral("lblCronometro"));
    lblCronometro->setAlignment(Qt::AlignCenter);
    area->addWidget(lblCronometro);

    auto* escolhas = new QHBoxLayout;
    // A grid of tiles with its scroll bar, wide enough for a finger.
    auto grade = [&](const char* nome, const char* nomeBarra, const JanelaGrade& janela, QScrollBar*& barra) {
        auto* g = new QWidget(this);
        g->setObjectName(QLatin1String(nome));
        auto* tiles = new QGridLayout(g);
        for (int linha = 0; linha < janela.linhas(); ++linha)
            tiles->setRowStretch(linha, 1);
        for (int coluna = 0; coluna < janela.colunas(); ++coluna)
            tiles->setColumnStretch(coluna, 1);
        // Filtering the grid widget lets eventFilter see its Paint events and reset the tile
        // colours.
        g->installEventFilter(this);
        barra = new QScrollBar(Qt::Vertical, this);
        barra->setObjectName(QLatin1String(nomeBarra));
        barra->setMinimumWidth(40);
        // One page of the scroll bar is one screenful of rows, for example five for both grids.
        barra->setPageStep(janela.linhas());
        barra->hide();
        // The stretch factor equals the column count, so the three-column motive grid gets three
        // times the width of the one-column category grid.
        escolhas->addWidget(g, janela.colunas());
        escolhas->addWidget(barra);
        return g;
    };
    DBCtrlGrid1 = grade("DBCtrlGrid1", "sbCategoriaParada", JanelaCategorias, sbCategoriaParada);
    DBCtrlGrid2 = grade("DBCtrlGrid2", "sbMotivoParada", JanelaMotivos, sbMotivoParada);
    area->addLayout(escolhas, 1);

    auto* rodape = new QHBoxLayout;
    auto campo = [&](const QString& titulo, const QString& nome) {
        rodape->addWidget(rotulo(titulo, 11, Qt::white, this));
        QLabel* valor = rotulo(QString(), 11, Qt::yellow, this);
        valor->setObjectName(nome);
        rodape->addWidget(valor);
        rodape->addSpacing(24);
        return valor;
    };
    lblLinhaProducao = campo(QStringLiteral("Linha de Produção"), QStringLiteral("lblLinhaProducao"));
    lblEstacaoTrabalho = campo(QStringLiteral("Estação de Trabalho"), QStringLiteral("lblEstacaoTrabalho"));
    lblOperador = campo(QStringLiteral("Operador"), QStringLiteral("lblOperador"));
    rodape->addStretch();
    area->addLayout(rodape);

    // The idle interval starts at the 30000 ms default until gerenciarParada reads the company
    // parameter.
    TimerOcioso = new QTimer(this);
    TimerOcioso->setObjectName(QStringLiteral("TimerOcioso"));
    TimerOcioso->setInterval(intervaloOcioso_);
    cronoTimer = new QTimer(this);
    cronoTimer->setObjectName(QStringLiteral("cronoTimer"));
    cronoTimer->setInterval(1000);
    // Fires once the event queue has drained: the application is idle.
    agendaOcioso_ = new QTimer(this);
    agendaOcioso_->setSingleShot(true);
    agendaOcioso_->setInterval(0);

    ConectaProtegido(TimerOcioso, &QTimer::timeout, this, [this] { TimerOciosoTimer(); });
    ConectaProtegido(cronoTimer, &QTimer::timeout, this, [this] { cronoTimerTimer(); });
    ConectaProtegido(agendaOcioso_, &QTimer::timeout, this, [this] { AplicacaoOciosa(); });
    ConectaProtegido(B_Voltar, &QToolButton::clicked, this, [this] { close(); });
    ConectaProtegido(B_Logoff, &QToolButton::clicked, this, [this] { B_LogoffClick(); });
    ConectaProtegido(sbCategoriaParada, &QScrollBar::valueChanged, this, [this] { mostraCategorias(); });
    ConectaProtegido(sbMotivoParada, &QScrollBar::valueChanged, this, [this] { mostraMotivos(); });

    // With cached updates, append, edit and post change only the local copy; nothing reaches the
    // table until applyUpdates and commitUpdates.
    Q_ControleParadaProducao->setCachedUpdates(true);
    // Only stops with no DATA_HORA_FINAL for this workstation are read, so the result is the open
    // stop, if any.
    Q_ControleParadaProducao->sql()
        << QStringLiteral("SELECT CPP.ID_CONTROLE_PARADA_PRODUCAO, CPP.ID_LINHA_PRODUCAO, CPP.ID_TABELA_PCP,")
        << QStringLiteral("       CPP.ESTACAO_TRABALHO, CPP.DATA_HORA_INICIO, CPP.DATA_HORA_FINAL, CPP.OPERADOR,")
        << QStringLiteral("       CPP.ORIGEM_PARADA, CPP.ID_CATEGORIA_PARADA_MOTIVO,")
        << QStringLiteral("       LP.DESCRICAO AS DESCRICAO_LINHA_PRODUCAO,")
        << QStringLiteral("       (SELECT MAX(PB.NOME_ALIAS) FROM TALVO_PCP.PARAMETRO_BALANCA PB")
        << QStringLiteral("         WHERE PB.ESTACAO = :ESTACAO_TRABALHO")
        << QStringLiteral("           AND PB.CODIGO_EMPRESA = LP.CODIGO_EMPRESA) AS DESCRICAO_ESTACAO_TRABALHO")
        << QStringLiteral("  FROM TALVO_PCP.CONTROLE_PARADA_PRODUCAO CPP")
        << QStringLiteral("  LEFT JOIN TALVO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = CPP.ID_LINHA_PRODUCAO")
        << QStringLiteral(" WHERE CPP.ESTACAO_TRABALHO = :ESTACAO_TRABALHO")
        << QStringLiteral("   AND CPP.DATA_HORA_FINAL IS NULL");
    // The INSERT lists only table columns; DESCRICAO_LINHA_PRODUCAO and DESCRICAO_ESTACAO_TRABALHO
    // set on a new row serve the footer and are not written.
    auto& gravacao = Q_ControleParadaProducao->updateSql();
    gravacao.insertSql << QStringLiteral("INSERT INTO TALVO_PCP.CONTROLE_PARADA_PRODUCAO")
                       << QStringLiteral("  (ID_CONTROLE_PARADA_PRODUCAO, ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO,")
                       << QStringLiteral("   DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA)")
                       << QStringLiteral("VALUES")
                       << QStringLiteral("  (:ID_CONTROLE_PARADA_PRODUCAO, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO,")
                       << QStringLiteral("   :DATA_HORA_INICIO, :OPERADOR, :ORIGEM_PARADA)");
    // The row is found by its OLD_ id, so the update targets the key the row had when it was read.
    gravacao.modifySql << QStringLiteral("UPDATE TALVO_PCP.CONTROLE_PARADA_PRODUCAO")
                       << QStringLiteral("   SET OPERADOR = :OPERADOR,")
                       << QStringLiteral("       DATA_HORA_FINAL = :DATA_HORA_FINAL,")
                       << QStringLiteral("       ID_CATEGORIA_PARADA_MOTIVO = :ID_CATEGORIA_PARADA_MOTIVO")
                       << QStringLiteral(" WHERE ID_CONTROLE_PARADA_PRODUCAO = :OLD_ID_CONTROLE_PARADA_PRODUCAO");

    Q_CategoriaParada->sql() << QStringLiteral("SELECT ID_CATEGORIA_PARADA, DESCRICAO")
                             << QStringLiteral("  FROM TALVO_PCP.CATEGORIA_PARADA")
                             << QStringLiteral(" ORDER BY DESCRICAO");
    Q_CategoriaParadaMotivo->sql() << QStringLiteral("SELECT 0 AS SELECIONADO, ID_CATEGORIA_PARADA_MOTIVO, DESCRICAO")
                                   << QStringLiteral("  FROM TALVO_PCP.CATEGORIA_PARADA_MOTIVO")
                                   << QStringLiteral(" WHERE ID_CATEGORIA_PARADA = :ID_CATEGORIA_PARADA")
                                   << QStringLiteral(" ORDER BY DESCRICAO");
    Q_Parametros->sql() << QStringLiteral("SELECT TEMPO_OCIOSO_CTRL_PARADAS")
                        << QStringLiteral("  FROM TALVO_PCP.PARAMETROS")
                        << QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");

    // Finds the orders still open that this terminal weighed for the line, newest movement first,
    // so the first row is the most recent.
    Q_PesquisaOPAtivaEntradaProducao->sql()
        << QStringLiteral("SELECT LP.CODIGO_EMPRESA, LP.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,")
        << QStringLiteral("       LP.DESCRICAO AS DESCRICAO_LINHA_PRODUCAO")
        << QStringLiteral("  FROM TALVO_PEC.PESAGEM_DESOSSA PD")
        << QStringLiteral("  JOIN TALVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO")
        << QStringLiteral("  JOIN TALVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP")
        << QStringLiteral("  JOIN TALVO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO")
        << QStringLiteral(" WHERE PD.NOME_TERMINAL = :NOME_TERMINAL")
        << QStringLiteral("   AND T.DATA_ENCERRAMENTO IS NULL")
        << QStringLiteral("   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")
        << QStringLiteral("   AND ((:ID_TABELA_PCP = 0 AND TRUNC(PD.DATA_MOVIMENTO) = TRUNC(localtimestamp(0)))")
        << QStringLiteral("     OR (:ID_TABELA_PCP > 0 AND T.ID_TABELA_PCP = :ID_TABELA_PCP))")
        << QStringLiteral(" ORDER BY PD.DATA_MOVIMENTO DESC");
    // Same search for the exit program, through the input lots; the line is taken from the lot
    // rather than from the order table.
    Q_PesquisaOPAtivaSaidaProducao->sql()
        << QStringLiteral("SELECT LP.CODIGO_EMPRESA, LP.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,")
        << QStringLiteral("       LP.DESCRICAO AS DESCRICAO_LINHA_PRODUCAO")
        << QStringLiteral("  FROM TALVO_PCP.LOTE_ENTRADA LE")
        << QStringLiteral("  JOIN TALVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = LE.ID_ORDEM_PRODUCAO")
        << QStringLiteral("  JOIN TALVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP")
        << QStringLiteral("  JOIN TALVO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LE.ID_LINHA_PRODUCAO")
        << QStringLiteral(" WHERE LE.NOME_TERMINAL = :NOME_TERMINAL")
        << QStringLiteral("   AND T.DATA_ENCERRAMENTO IS NULL")
        << QStringLiteral("   AND LE.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")
        << QStringLiteral("   AND ((:ID_TABELA_PCP = 0 AND LE.DATA_PRODUCAO = TRUNC(localtimestamp(0)))")
        << QStringLiteral("     OR (:ID_TABELA_PCP > 0 AND T.ID_TABELA_PCP = :ID_TABELA_PCP))")
        << QStringLiteral(" ORDER BY LE.DATA_PRODUCAO DESC");
}

TF_ControleParadaProducao::~TF_ControleParadaProducao()
{
    // The application-wide filter is removed before the object dies, so qApp never calls
    // eventFilter on a destroyed dialog.
    removeGanchos();
    DBCtrlGrid1->removeEventFilter(this);
    DBCtrlGrid2->removeEventFilter(this);
}

int TF_ControleParadaProducao::intervaloOcioso() const
{
    return intervaloOcioso_;
}

// Must run before any stop is registered, because it sets the terminal name, program and line that
// registraParada and abreParadas use.
void TF_ControleParadaProducao::gerenciarParada(TPrograma programa, qint64 idLinhaPadrao)
{
    nomeTerminal = NomeTerminal().trimmed();
    programaAtivo = programa;
    vIdLinhaProducaoAtiva = idLinhaPadrao;

    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
    Q_Parametros->open();
    // With no parameter row, or a value of zero or less, the interval falls back to 30000 ms; for
    // example 2.5 minutes gives 150000 ms.
    const double minutos = Q_Parametros->isEmpty() ? 0 : Q_Parametros->fieldByName(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS")).asFloat();
    intervaloOcioso_ = minutos > 0 ? static_cast<int>(minutos * 60000) : 30000;
    TimerOcioso->setInterval(intervaloOcioso_);

    abreParadas();
    instalaGanchos();

    // An open stop left by an earlier session is taken over by the current user and committed at
    // once.
    if (!Q_ControleParadaProducao->isEmpty()) {
        Query& q = *Q_ControleParadaProducao;
        q.first();
        q.edit();
        q.fieldByName(QStringLiteral("OPERADOR")).setValue(UsuarioBanco());
        q.post();
        q.applyUpdates();
        q.commitUpdates();
        // The row is put back into edit state so podeFechar can write the end time and motive on
        // it later.
        q.edit();
        // Choices start empty, so the operator must pick a category and a motive again.
        vUltimaCategoriaParadaSelecionada = 0;
        vUltimoMotivoParadaSelecioado = 0;
        dataInicial = q.fieldByName(QStringLiteral("DATA_HORA_INICIO")).asDateTime();
        exibePainel();
    }
}

void TF_ControleParadaProducao::atualizaLinhaProducao(qint64 idLinhaProducao)
{
    // Changing the line counts as activity: the countdown stops and starts again once the queue is
    // idle, but only while the hooks are installed.
    vIdLinhaProducaoAtiva = idLinhaProducao;
    TimerOcioso->stop();
    if (ganchos_)
        agendaOcioso_->start();
}

void TF_ControleParadaProducao::setIdTabelaPCP(qint64 idTabelaPcp)
{
    vIdTabelaPCP = idTabelaPcp;
}

void TF_ControleParadaProducao::ativaParadaProducao()
{
    // A manual stop starts now on the server clock, and its "no active order" message is shown.
    dataInicial = DataServidor();
    if (programaAtivo == TPrograma::EntradaProducao)
        RegistraParadaEntrada(true);
    else
        RegistraParadaSaida(true);
}

void TF_ControleParadaProducao::abreParadas()
{
    Query& q = *Q_ControleParadaProducao;
    // Pending cached changes are dropped before the requery, so reopening never carries over a
    // half-written stop.
    q.cancelUpdates();
    q.close();
    q.paramByName(QStringLiteral("ESTACAO_TRABALHO")).setValue(nomeTerminal);
    q.open();
}

void TF_ControleParadaProducao::instalaGanchos()
{
    // Calling this twice installs the filter only once.
    if (ganchos_)
        return;
    qApp->installEventFilter(this);
    ganchos_ = true;
    // Starts the first idle countdown without waiting for any activity.
    agendaOcioso_->start();
}

void TF_ControleParadaProducao::removeGanchos()
{
    if (!ganchos_)
        return;
    // Both timers are stopped as well, so no idle stop can start after the hooks are gone.
    qApp->removeEventFilter(this);
    ganchos_ = false;
    agendaOcioso_->stop();
    TimerOcioso->stop();
}

void TF_ControleParadaProducao::AplicacaoOciosa()
{
    // Activity has already stopped TimerOcioso, so this starts a full interval from the moment the
    // queue drained.
    if (!TimerOcioso->isActive())
        TimerOcioso->start();
}

bool TF_ControleParadaProducao::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    // Each repaint of a grid resets recoloured tiles and zeroes that grid's choice through
    // limpaEscolha.
    if ((watched == DBCtrlGrid1 || watched == DBCtrlGrid2) && tipo == QEvent::Paint)
        limpaEscolha(static_cast<QWidget*>(watched));
    if (ganchos_) {
        // Key presses and the posted activity event count as activity; a mouse press counts only
        // for the left or right button.
        bool atividade = tipo == QEvent::KeyPress || tipo == EventoAtividadeOperador();
        if (tipo == QEvent::MouseButtonPress) {
            const auto botao = static_cast<QMouseEvent*>(event)->button();
            atividade = botao == Qt::LeftButton || botao == Qt::RightButton;
        }
        // The event is still passed on, because the filter only watches and never consumes events.
        if (atividade) {
            TimerOcioso->stop();
            agendaOcioso_->start();
        }
    }
    return TDialogoFechamento::eventFilter(watched, event);
}

void TF_ControleParadaProducao::TimerOciosoTimer()
{
    // Stopping first makes the timer fire once per idle period; the next countdown needs new
    // activity or a new schedule.
    TimerOcioso->stop();
    // While the panel is already shown, an idle period starts no second stop.
    if (exibindo_)
        return;
    // The stop is backdated by the idle interval to when activity ceased; for example, with 150000
    // ms at 10:05:00 it starts at 10:02:30.
    dataInicial = DataServidor().addMSecs(-intervaloOcioso_);
    if (programaAtivo == TPrograma::EntradaProducao)
        RegistraParadaEntrada(false);
    else
        RegistraParadaSaida(false);
}

void TF_ControleParadaProducao::RegistraParadaEntrada(bool mostraMensagem)
{
    // Does nothing unless the entry program is active, so the entry search never runs for the exit
    // program.
    if (programaAtivo == TPrograma::EntradaProducao)
        registraParada(*Q_PesquisaOPAtivaEntradaProducao, mostraMensagem);
}

void TF_ControleParadaProducao::RegistraParadaSaida(bool mostraMensagem)
{
    if (programaAtivo == TPrograma::SaidaProducao)
        registraParada(*Q_PesquisaOPAtivaSaidaProducao, mostraMensagem);
}

void TF_ControleParadaProducao::registraParada(Query& opAtiva, bool mostraMensagem)
{
    // The order search is bound to the terminal, line and order table, then reopened fresh each
    // time.
    opAtiva.close();
    opAtiva.paramByName(QStringLiteral("NOME_TERMINAL")).setValue(nomeTerminal);
    opAtiva.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(vIdLinhaProducaoAtiva);
    opAtiva.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(vIdTabelaPCP);
    opAtiva.open();
    // Without an active order no stop is recorded; the message is shown only for a manual stop, so
    // idle stops fail silently.
    if (opAtiva.isEmpty()) {
        if (mostraMensagem)
            Interacao::atual().mensagem(Aviso, QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa."),
                                        Interacao::Icone::Aviso);
        return;
    }
    Query& q = *Q_ControleParadaProducao;
    try {
        // A query closed after a failure is reopened before the new row is appended.
        if (!q.active())
            abreParadas();
        q.append();
        q.fieldByName(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO"))
            .setValue(static_cast<qint64>(ProximoSequencial(QStringLiteral("TALVO_PCP.SQ_CONTROLE_PARADA_PRODUCAO"))));
        q.fieldByName(QStringLiteral("DATA_HORA_INICIO")).setValue(dataInicial);
        q.fieldByName(QStringLiteral("ESTACAO_TRABALHO")).setValue(nomeTerminal);
        q.fieldByName(QStringLiteral("OPERADOR")).setValue(UsuarioBanco());
        // ORIGEM_PARADA is 0 for a stop from the entry program and 1 for one from the exit
        // program.
        q.fieldByName(QStringLiteral("ORIGEM_PARADA")).setValue(programaAtivo == TPrograma::EntradaProducao ? 0 : 1);
        // The station alias is looked up so the footer shows it for the new row; MAX returns a
        // single row even when several or no matches exist.
        Query estacao;
        estacao.sql() << QStringLiteral("SELECT MAX(NOME_ALIAS) AS NOME_ALIAS FROM TALVO_PCP.PARAMETRO_BALANCA")
                      << QStringLiteral(" WHERE ESTACAO = :ESTACAO AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
        estacao.paramByName(QStringLiteral("ESTACAO")).setValue(nomeTerminal);
        estacao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(EmpresaAtual());
        estacao.open();
        q.fieldByName(QStringLiteral("DESCRICAO_ESTACAO_TRABALHO")).setValue(estacao.fieldByName(QStringLiteral("NOME_ALIAS")).value());
        opAtiva.first();
        // The most recent order supplies the order table, the line and the line's description for
        // the new stop.
        for (const char* coluna : {"ID_TABELA_PCP", "ID_LINHA_PRODUCAO", "DESCRICAO_LINHA_PRODUCAO"})
            q.fieldByName(QString::fromLatin1(coluna)).setValue(opAtiva.fieldByName(QString::fromLatin1(coluna)).value());
        // post, applyUpdates and commitUpdates write the stop, and edit reopens the row for
        // podeFechar.
        q.post();
        q.applyUpdates();
        q.commitUpdates();
        q.edit();
    } catch (const std::exception&) {
        q.cancelUpdates();
        abreParadas();
        Interacao::atual().mensagem(Aviso, QStringLiteral("Erro na inserção da Parada!"), Interacao::Icone::Aviso);
        return;
    }
    exibePainel();
}

void TF_ControleParadaProducao::preencheRodape()
{
    Query& q = *Q_ControleParadaProducao;
    lblParadoDesde->setText(q.fieldByName(QStringLiteral("DATA_HORA_INICIO")).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    lblLinhaProducao->setText(q.fieldByName(QStringLiteral("DESCRICAO_LINHA_PRODUCAO")).asString());
    lblEstacaoTrabalho->setText(q.fieldByName(QStringLiteral("DESCRICAO_ESTACAO_TRABALHO")).asString());
    lblOperador->setText(q.fieldByName(QStringLiteral("OPERADOR")).asString());
}

void TF_ControleParadaProducao::exibePainel()
{
    // The footer comes from the current row of Q_ControleParadaProducao, so it must be on the stop
    // being shown.
    preencheRodape();
    lblCronometro->setText(QStringLiteral("00:00:00"));
    setWindowState(windowState() | Qt::WindowFullScreen);
    // exibindo_ stays true for the whole exibe call; podeFechar and TimerOciosoTimer check it.
    exibindo_ = true;
    Interacao::atual().exibe(*this);
    exibindo_ = false;
    // The idle countdown starts again once the panel's exibe call returns.
    if (ganchos_)
        agendaOcioso_->start();
}

void TF_ControleParadaProducao::showEvent(QShowEvent* event)
{
    TDialogoFechamento::showEvent(event);
    // Categories are reloaded on each show, so the first category's motives appear and both
    // choices start empty.
    abreCategorias();
    // Called once at once so the stopwatch shows the elapsed time before the first one-second
    // tick.
    cronoTimerTimer();
    cronoTimer->start();
}

// The stop-watch runs only while the panel shows.
void TF_ControleParadaProducao::hideEvent(QHideEvent* event)
{
    cronoTimer->stop();
    TDialogoFechamento::hideEvent(event);
}

void TF_ControleParadaProducao::cronoTimerTimer()
{
    // Elapsed seconds since the stop began, on the server clock; for example, 90061 s is reduced
    // modulo 86400 to 3661 and shows 01:01:01.
    const qint64 segundos = dataInicial.secsTo(DataServidor());
    const QTime hora = QTime(0, 0).addSecs(static_cast<int>(segundos % 86400));
    lblCronometro->setText(hora.toString(QStringLiteral("hh:mm:ss")));
}

void TF_ControleParadaProducao::abreCategorias()
{
    Query& q = *Q_CategoriaParada;
    q.close();
    q.open();
    // Resetting the bar before filling shows the first rows and hides the bar when every category
    // fits.
    rolaParaOInicio(*sbCategoriaParada, JanelaCategorias, q.recordCount());
    mostraCategorias();
    // preencheGrade left the cursor past the shown tiles, so it moves back to read the first
    // category; with no categories, motives for id 0 are loaded.
    q.first();
    abreMotivos(q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_CATEGORIA_PARADA")).asInteger());
}

void TF_ControleParadaProducao::abreMotivos(qint64 idCategoria)
{
    Query& q = *Q_CategoriaParadaMotivo;
    q.close();
    q.paramByName(QStringLiteral("ID_CATEGORIA_PARADA")).setValue(idCategoria);
    q.open();
    rolaParaOInicio(*sbMotivoParada, JanelaMotivos, q.recordCount());
    mostraMotivos();
}

void TF_ControleParadaProducao::rolaParaOInicio(QScrollBar& barra, const JanelaGrade& janela, int total)
{
    // The blocker keeps the range and value changes from emitting valueChanged, which would refill
    // the grid before the caller does.
    const QSignalBlocker semMostrar(barra);
    barra.setRange(0, janela.rolagemMaxima(total));
    barra.setValue(0);
    // The bar is visible only when there are rows to scroll to.
    barra.setVisible(barra.maximum() > 0);
}

void TF_ControleParadaProducao::mostraCategorias()
{
    preencheGrade(*Q_CategoriaParada, DBCtrlGrid1, JanelaCategorias, sbCategoriaParada->value(),
                  QStringLiteral("ID_CATEGORIA_PARADA"), QStringLiteral("lblCategoriaParada"), [this](Tile* tile) {
                      // The category's motives are loaded first, which also zeroes the motive
                      // choice through mostraMotivos.
                      abreMotivos(tile->id);
                      efeitoBotoes(tile);
                      // The id is stored after efeitoBotoes, whose processEvents can handle a grid
                      // paint that zeroes the choice through limpaEscolha.
                      vUltimaCategoriaParadaSelecionada = tile->id;
                  });
    // Refilling or scrolling the category grid drops the category choice.
    vUltimaCategoriaParadaSelecionada = 0;
}

void TF_ControleParadaProducao::mostraMotivos()
{
    preencheGrade(*Q_CategoriaParadaMotivo, DBCtrlGrid2, JanelaMotivos, sbMotivoParada->value(),
                  QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO"), QStringLiteral("lblMotivoParada"), [this](Tile* tile) {
                      // Stored after the flash for the same reason as for categories, so a paint
                      // handled in processEvents does not undo the choice.
                      efeitoBotoes(tile);
                      vUltimoMotivoParadaSelecioado = tile->id;
                  });
    // Refilling or scrolling the motive grid drops the motive choice.
    vUltimoMotivoParadaSelecioado = 0;
}

void TF_ControleParadaProducao::preencheGrade(Query& q, QWidget* grade, const JanelaGrade& janela, int linhaInicial,
                                              const QString& campoId, const QString& nomeTile,
                                              const std::function<void(Tile*)>& clique)
{
    // Old tiles are deleted first; only direct Tile children go, so the layout itself is kept.
    qDeleteAll(grade->findChildren<Tile*>(Qt::FindDirectChildrenOnly));
    auto* tiles = static_cast<QGridLayout*>(grade->layout());
    // Tile positions come from JanelaGrade: the first record index for the scrolled-to row, and
    // how many tiles that window holds.
    const int primeiro = janela.primeiro(linhaInicial);
    const int quantos = janela.quantos(linhaInicial, q.recordCount());
    q.first();
    // Skips records up to the first shown one; eof ends both loops early when the list is shorter.
    for (int i = 0; i < primeiro && !q.eof(); ++i)
        q.next();
    for (int n = 0; n < quantos && !q.eof(); ++n, q.next()) {
        auto* tile = new Tile(q.fieldByName(campoId).asInteger(), q.fieldByName(QStringLiteral("DESCRICAO")).asString(), grade);
        tile->setObjectName(nomeTile);
        // The handler captures the tile pointer; the tile lives until the next refill deletes it.
        tile->clique = [clique, tile] { clique(tile); };
        // Fills row by row: in the three-column motive grid, the fifth tile (n = 4) goes to row 1,
        // column 1.
        tiles->addWidget(tile, n / janela.colunas(), n % janela.colunas());
        tile->show();
    }
}

void TF_ControleParadaProducao::efeitoBotoes(QWidget* tile)
{
    // Flashes the tile dark, forcing an immediate paint, then turns it yellow as the chosen tile.
    corDeFundo(tile, palette().color(QPalette::Dark));
    tile->repaint();
    // processEvents lets the dark frame reach the screen before the colour changes again.
    QCoreApplication::processEvents();
    corDeFundo(tile, Qt::yellow);
    tile->repaint();
}

void TF_ControleParadaProducao::limpaEscolha(QWidget* grade)
{
    // Only recoloured tiles are reset, so tiles already pink are not given a new palette on every
    // paint.
    for (Tile* tile : grade->findChildren<Tile*>(Qt::FindDirectChildrenOnly))
        if (tile->palette().color(QPalette::Window) != RosaClaro)
            corDeFundo(tile, RosaClaro);
    // The grid tells which choice to clear: the category for DBCtrlGrid1, otherwise the motive.
    if (grade == DBCtrlGrid1)
        vUltimaCategoriaParadaSelecionada = 0;
    else
        vUltimoMotivoParadaSelecioado = 0;
}

bool TF_ControleParadaProducao::podeFechar()
{
    // Without a stop on show there is nothing to give a motive for (the
    // hidden panel closes with its owner).
    if (!exibindo_)
        return true;
    // Both a category and a motive are required; otherwise the panel stays open with a warning.
    if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
        Interacao::atual().mensagem(Aviso, QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!"),
                                    Interacao::Icone::Aviso);
        return false;
    }
    Query& q = *Q_ControleParadaProducao;
    try {
        // The stop row is normally still in edit state after registraParada or gerenciarParada;
        // edit is called only when it is not.
        if (q.state() != Query::State::Edit)
            q.edit();
        q.fieldByName(QStringLiteral("DATA_HORA_FINAL")).setValue(DataServidor());
        q.fieldByName(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")).setValue(vUltimoMotivoParadaSelecioado);
        q.post();
        q.applyUpdates();
        q.commitUpdates();
    } catch (const std::exception&) {
        Interacao::atual().mensagem(QStringLiteral("Erro"), QStringLiteral("Erro ao gravar o motivo da parada!"),
                                    Interacao::Icone::Erro);
    }
    // Only open stops are kept: the next one starts from a fresh list.
    abreParadas();
    return true;
}

void TF_ControleParadaProducao::B_LogoffClick()
{
    Query& q = *Q_ControleParadaProducao;
    // A pending edit or insert is written before the question, so the stop is saved whichever
    // answer is given.
    if (q.state() == Query::State::Edit || q.state() == Query::State::Insert) {
        q.post();
        q.applyUpdates();
        q.commitUpdates();
        q.edit();
    }
    // Only a Yes ends the host program's processes.
    if (Pergunta(Aviso, QStringLiteral("Confirma o Logoff da Aplicação?"), QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        EncerraProcessoHost(executavelHost);
}

void TF_ControleParadaProducao::EncerraProcessoHost(const QString& executavel)
{
    // The own pid is read so this process can be told apart in the list.
    const qint64 proprio = QCoreApplication::applicationPid();
    const std::vector<qint64> pids = processosDoExecutavel(executavel);
    // Other instances first: this process ends last.
    for (qint64 pid : pids)
        if (pid != proprio)
            EncerraProcesso(pid);
    // This pass ends this process last, since the default EncerraProcesso exits at once and no
    // later call would run.
    for (qint64 pid : pids)
        if (pid == proprio)
            EncerraProcesso(pid);
}

} // namespace talvo
