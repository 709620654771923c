#pragma once
// The production-entry list ("Entrada Produção"), the library's one
// top-level screen: the day's production orders of a line, the actions on
// them, and the context the screens opened over it read.

#include "C_Form5.h"
#include "ContextoEntradaProducao.h"
#include "Query.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;

namespace talvo {

class TGradeDados;
struct TCelulaGrade;
class TF_ControleParadaProducao;
class TF_PesagemDesossaDetalhe;

// The list's frame: line, date, "Encerrar Ordem", legend and the banded grid.
class TCF_PesagemDesossa : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TCF_PesagemDesossa(QWidget* parent = nullptr);

    QWidget* pnlFiltro = nullptr;
    QLabel* lblLinha = nullptr;
    QComboBox* DBLookupComboBox2 = nullptr;
    QLabel* lblData = nullptr;
    QDateEdit* AdrockDateTimeEdit1 = nullptr;
    QToolButton* B_Encerra = nullptr;
    QWidget* pnlLegenda = nullptr;
    QLabel* lblLegendaProgramada = nullptr;
    QLabel* lblLegendaIniciada = nullptr;
    TGradeDados* cxGrid1 = nullptr;
};

class TF_PesagemDesossa : public TCF_PesagemDesossa, public ContextoEntradaProducao {
    Q_OBJECT
public:
    explicit TF_PesagemDesossa(QWidget* parent = nullptr);
    ~TF_PesagemDesossa() override;

    QLabel* lblProcesso = nullptr;
    QComboBox* cmbProcessos = nullptr;
    QLabel* lblTerminal = nullptr;
    QLabel* lblAliasTerminal = nullptr;
    QWidget* pnlFiltraSituacao = nullptr;
    QCheckBox* chkProgramada = nullptr;
    QCheckBox* chkIniciado = nullptr;
    QCheckBox* chkEncerrada = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QWidget* pnlIniciar = nullptr;
    QToolButton* btnIniciar = nullptr;
    QWidget* pnlParar = nullptr;
    QToolButton* btnParar = nullptr;
    QToolButton* B_EncerrarOP = nullptr;

    Query Q_Linha;
    Query Q_LinhaPadrao;
    Query Q_Processo;
    Query Q_Parametros;
    Query Q_Parametro_Balanca;
    Query Q_PesagemDesossa;
    Query Q_GravaLogEncerramento;
    Query Q_Encerramento;

    QString NomeTerminal;
    QString AliasTerminal;
    bool UsandoLocalProducao = false;
    int LocalProducao = 0;
    bool parametro_balanca = false;
    double numero_decimais = 2;
    QVariant v_utiliza_rendimento;

    void B_LocalizaClick() override;
    void b_detalheClick();
    // "&Retornar Matéria-Prima" of a weighing screen opened over this list:
    // the return screen with that screen's scale, reader, tare and label port.
    void retornoMateriaPrima(TF_PesagemDesossaDetalhe& pesagem);
    void btnPararClick();
    void B_EncerrarOPClick();
    void B_EncerraClick();
    void b_imprimeClick();

    // Context of the screens opened over this one.
    QVariant ordem(const QString& campo) const override;
    QVariant linha(const QString& campo) const override;
    QVariant parametros(const QString& campo) const override;
    QVariant parametroBalanca(const QString& campo) const override;
    qint64 idProcesso() const override;
    QDate dataProducao() const override;
    QString nomeTerminal() const override;
    QString aliasTerminal() const override;
    qint64 localProducao() const override;
    bool usandoLocalProducao() const override;
    int numeroDecimais() const override;
    bool localizaOrdem(const QVariant& idOrdemProducao) override;
    // A scale parameter row exists for the company and this terminal.
    bool parametroBalancaExiste() const { return parametro_balanca; }
    TF_ControleParadaProducao* paradaProducao() const override { return paradaProducao_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void montaGrade();
    void arrumaBarra();
    void FormShow();
    void AjustaTelaLinha();
    void Q_LinhaAfterScroll();
    void Q_PesagemDesossaAfterOpen();
    void Q_PesagemDesossaAfterScroll();
    void Q_Parametro_BalancaAfterOpen();
    void cxGrid1DBBandedTableView1CustomDrawCell(TCelulaGrade& celula) const;
    void abreProcessos();
    // Refuses a chosen date after the server's; false when refused.
    bool VerificaData();
    bool UsaProducaoPorLocal();
    int LocalProducaoUsuario();
    // The order table's situation as the server has it now; null without a row.
    QVariant VerificaSituacaoOP();
    void FinalizaOP();
    void erroLocalProducao();
    QString tipoProcesso() const;

    TF_ControleParadaProducao* paradaProducao_ = nullptr;
    bool mostrado_ = false;
    bool terminalVisivel_ = false;
    bool processoVisivel_ = false;
    bool filtraSituacao_ = false;
    bool pararVisivel_ = false;
    QAction* acaoParar_ = nullptr;
    QAction* acaoEncerrarOP_ = nullptr;
};

} // namespace talvo
