#pragma once
// "Impressão Pesagens Desossa": the deboning weighings of the order chosen on
// the production-entry screen, every weight listed (analytic) or summed by
// quality (summary), on the preview, a printer or a PDF file.

#include "C_Print_Form5.h"
#include "Query.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace talvo {

class ContextoEntradaProducao;
class Relatorio;

// The screen's frame: report kind and the quality break.
class TCF_PesagemDesossaImpressao : public TF_Print_Form5 {
    Q_OBJECT
public:
    enum TipoImpressao { Analitico = 0, Sintetico = 1 };

    explicit TCF_PesagemDesossaImpressao(QWidget* parent = nullptr);

    QGroupBox* rgTipoImpressao = nullptr;
    QRadioButton* rbAnalitico = nullptr;
    QRadioButton* rbSintetico = nullptr;
    QButtonGroup* grupoTipo = nullptr;
    QCheckBox* ckBoxQuebra = nullptr;

    TipoImpressao tipoImpressao() const;
};

class TF_PesagemDesossaImpressao : public TCF_PesagemDesossaImpressao {
    Q_OBJECT
public:
    // The order, company and date come from the production-entry screen when a report is produced.
    explicit TF_PesagemDesossaImpressao(const ContextoEntradaProducao& contexto, QWidget* parent = nullptr);
    ~TF_PesagemDesossaImpressao() override;

    Query Q_Relatorio;
    Query Q_RelatorioSintetico;
    Query Q_Peso;
    Query Q_SomaProduto;
    Query Q_SomaEspecie;
    Query Q_SomaTotal;

    // Pieces and kilograms of the current quality group of the analytic report.
    double SubTotalPeca = 0;
    double SubTotalPeso = 0;

    // "&Visualiza" shows the preview, "&Imprime" prints.
    void B_VisualizaClick(QObject* sender);
    // The chosen report written to a PDF file; false when there is nothing to print.
    bool SalvaPdf(const QString& arquivo);

private:
    // Opens the chosen kind's query and hands its report to the output;
    // false, after the message, when the order has no weighings.
    bool produz(const std::function<void(Relatorio&)>& saida);

    const ContextoEntradaProducao& contexto_;
};

} // namespace talvo
