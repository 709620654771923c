#pragma once
// The presenter of the exceptions that reach the screens: the server turns
// the raw text into the operator's message, which the error form shows; the
// raw text stays available to copy for support. A failure of the on-line
// accounting run ("CTB_ONLINE") shows the accounting-inconsistency report
// instead.

#include "C_Form5.h"
#include "Query.h"

#include <QDialog>

#include <exception>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QTextDocument;

namespace talvo {

class ResultModel;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;  // background
    QLabel* Image2 = nullptr;  // icon
    QPushButton* SpeedButton1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* CopiarInformacoesTecnicas1 = nullptr;
    QAction* Fechar1 = nullptr;
    // The exception's own text, as raised.
    QString sMensagemTecnica;

    // Presents an exception: the server's rules turn its primary message into
    // the operator's; the whole text is the technical one. A failure of the
    // statement that reads the operator's message is not caught here.
    void Translate(const std::exception& E);
    // Puts the operator's and the technical message on the clipboard.
    void CopiarInformacoesTecnicas1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApresentaInconsistenciasContabeis();
    Query Q_MensagemErro;
};

// The inconsistencies that a failed accounting run recorded, with a
// report printed straight to the printer.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    Query Q_Inconsistencia;
    QTableView* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;  // the grid's footer under "Empresa"
    QToolButton* B_Imprime = nullptr;
    // The report's header captions.
    QString EmpresaRelatorio;
    QString PeriodoRelatorio;

    // Reopens the query; whether it has rows.
    bool Abre();
    // The report of the rows, ready to print.
    std::unique_ptr<QTextDocument> Relatorio() const;
    void Imprime(QPrinter& impressora) const;

private:
    void B_ImprimeClick();
    ResultModel* modelo_ = nullptr;
};

} // namespace talvo
