#pragma once
// Printer graphics for the label layouts in use: the packages linked to
// those layouts start checked; "&Arquivos" lists the files of the checked
// packages for sending through the graphic-download port.
//
// Scratch lists of TALVO.CLAUSULA_IN: key 99 holds the layouts in use while
// the form is open, key 1 the packages whose files are listed.

#include "C_Form5.h"
#include "Query.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QPushButton;
class QTabWidget;

namespace talvo {

class TColunaGrade;
class TGradeDados;

// The rows of a query in a grid whose first column, bound to the field
// SELECIONADO (0 or 1), checks a row; a click on a check cell flips it.
// Changes to the rows stay on the terminal: the query holds them as cached
// updates that are never applied.
class TGradeSelecao {
public:
    static const QString Campo;

    // Adds the check column (component name nomeColuna) to the empty grid.
    TGradeSelecao(Query& query, TGradeDados& grade, const QString& nomeColuna);

    // Opens the query and shows its rows.
    void abre();
    bool selecionada(int linha) const;
    bool algumaSelecionada() const;
    // New values of fields of one row; the row becomes the current one.
    void altera(int linha, const QList<std::pair<QString, QVariant>>& valores);
    // Every row's selection becomes what nova says for its current one; the current row stays.
    void selecionaTodas(const std::function<bool(bool)>& nova);

private:
    void posiciona(int linha);

    Query& query_;
    TGradeDados& grade_;
};

class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget* parent = nullptr);

    QToolButton* B_Arquivos = nullptr;
    QToolButton* B_Porta = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // Pacotes
    QWidget* TabSheet2 = nullptr;  // Layouts Utilizados
    TGradeDados* cxGrid1 = nullptr;
    TGradeDados* cxGrid2 = nullptr;
    QPushButton* btnSelecionarTodos = nullptr;
    QPushButton* btnDesmarcarTodos = nullptr;
    QPushButton* btnInverterSelecao = nullptr;

    Query Q_Pacotes;
    Query Q_Layouts;

protected:
    void showEvent(QShowEvent* event) override;
    void B_SairClick() override;

private:
    void FormShow();
    void B_ArquivosClick();
    void B_PortaClick();

    std::unique_ptr<TGradeSelecao> pacotes_;
};

// "&Carregar GRF" of the weighing screen: the layouts in use (nulls left
// out) go to key 99 and the package form is shown modally.
void CarregaPacotesGrf(const QList<QVariant>& layouts);

} // namespace talvo
