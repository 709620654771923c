#pragma once
// Production stops of this workstation: a stop starts on "Parar" or after the
// terminal has been idle for the company's configured time while an order is
// active; the full-screen red panel then counts the stopped time and stays
// until a stop category and motive are chosen.

#include "C_Form5.h"

#include <QDateTime>
#include <QEvent>

#include <functional>
#include <memory>

class QLabel;
class QGridLayout;
class QScrollBar;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace talvo {

class JanelaGrade;
class Query;

enum class TPrograma { EntradaProducao, SaidaProducao };

// Event type a screen posts (QCoreApplication::postEvent to qApp) to count as
// operator activity: the weighing screen posts it on each weighing so an
// automatic weighing never looks idle.
QEvent::Type EventoAtividadeOperador();

class TF_ControleParadaProducao : public TDialogoFechamento {
    Q_OBJECT
public:
    explicit TF_ControleParadaProducao(QWidget* parent = nullptr);
    ~TF_ControleParadaProducao() override;

    // Sets the panel up for this terminal; an open stop left from an earlier
    // session is shown at once.
    void gerenciarParada(TPrograma programa, qint64 idLinhaPadrao);
    // The line chosen on the production-entry screen; stops the idle timer.
    void atualizaLinhaProducao(qint64 idLinhaProducao);
    // The order table the next stop is for; 0 = any active order of today.
    void setIdTabelaPCP(qint64 idTabelaPcp);
    // "Parar": a stop from now, with its messages.
    void ativaParadaProducao();

    // Idle interval taken from the company parameters, in milliseconds.
    int intervaloOcioso() const;

    // Ends one process by id (exit code 0); replaceable in tests.
    std::function<void(qint64 pid)> EncerraProcesso;
    // Executable of the host program (default: this program's).
    QString executavelHost;

    // Components.
    std::unique_ptr<Query> Q_ControleParadaProducao;
    std::unique_ptr<Query> Q_CategoriaParada;
    std::unique_ptr<Query> Q_CategoriaParadaMotivo;
    std::unique_ptr<Query> Q_Parametros;
    std::unique_ptr<Query> Q_PesquisaOPAtivaEntradaProducao;
    std::unique_ptr<Query> Q_PesquisaOPAtivaSaidaProducao;
    QTimer* TimerOcioso = nullptr;
    QTimer* cronoTimer = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblParadoDesde = nullptr;
    QLabel* lblCronometro = nullptr;
    QWidget* DBCtrlGrid1 = nullptr;
    QWidget* DBCtrlGrid2 = nullptr;
    // Scroll through the categories and motives that do not fit the grids.
    QScrollBar* sbCategoriaParada = nullptr;
    QScrollBar* sbMotivoParada = nullptr;
    QLabel* lblLinhaProducao = nullptr;
    QLabel* lblEstacaoTrabalho = nullptr;
    QLabel* lblOperador = nullptr;
    QToolButton* B_Logoff = nullptr;
    QToolButton* B_Voltar = nullptr;

    // Handlers.
    void TimerOciosoTimer();
    void cronoTimerTimer();
    void B_LogoffClick();

    // The operator's choices (0 = none).
    qint64 categoriaSelecionada() const { return vUltimaCategoriaParadaSelecionada; }
    qint64 motivoSelecionado() const { return vUltimoMotivoParadaSelecioado; }
    QDateTime inicioParada() const { return dataInicial; }

protected:
    bool podeFechar() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Tile;
    void RegistraParadaEntrada(bool mostraMensagem);
    void RegistraParadaSaida(bool mostraMensagem);
    void registraParada(Query& opAtiva, bool mostraMensagem);
    void exibePainel();
    void preencheRodape();
    void abreCategorias();
    void abreMotivos(qint64 idCategoria);
    void mostraCategorias();
    void mostraMotivos();
    static void rolaParaOInicio(QScrollBar& barra, const JanelaGrade& janela, int total);
    // The tiles of the rows the grid shows from its scrolled-to row.
    static void preencheGrade(Query& q, QWidget* grade, const JanelaGrade& janela, int linhaInicial, const QString& campoId,
                              const QString& nomeTile, const std::function<void(Tile*)>& clique);
    void efeitoBotoes(QWidget* tile);
    void limpaEscolha(QWidget* grade);
    void EncerraProcessoHost(const QString& executavel);
    void instalaGanchos();
    void removeGanchos();
    void AplicacaoOciosa();
    void abreParadas();

    QString nomeTerminal;
    TPrograma programaAtivo = TPrograma::EntradaProducao;
    qint64 vIdLinhaProducaoAtiva = 0;
    qint64 vIdTabelaPCP = 0;
    qint64 vUltimaCategoriaParadaSelecionada = 0;
    qint64 vUltimoMotivoParadaSelecioado = 0;
    QDateTime dataInicial;
    int intervaloOcioso_ = 30000;
    QTimer* agendaOcioso_ = nullptr;
    bool exibindo_ = false;
    bool ganchos_ = false;
};

} // namespace talvo
