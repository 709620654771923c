#pragma once
// On-screen preview of a report: one page at a time at a chosen zoom, with
// page navigation from the toolbar and from the keys of the page-number edit,
// and printing of the report.

#include "C_Form5.h"

#include <QScrollArea>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;

namespace talvo {

class Relatorio;
class TNumEdit;

// Shows the print dialog for the report (page range, copies, printing to a
// file) and prints on the printer when it is confirmed; false when cancelled
// or when the printer cannot be painted on.
bool ImprimeRelatorio(Relatorio& relatorio, QPrinter& impressora, QWidget* pai = nullptr);

// The page view: the current page on grey, scrolled inside the view.
class TVisualizadorRelatorio : public QScrollArea {
    Q_OBJECT
public:
    enum class Zoom { LarguraPagina, PaginaInteira, Percentual };

    explicit TVisualizadorRelatorio(QWidget* parent = nullptr);

    // Shows nothing until the report's pages are generated.
    void setRelatorio(Relatorio* relatorio);
    Relatorio* relatorio() const { return relatorio_; }
    // Generates the report's pages (once for the report) and shows the first.
    void geraPaginas();
    int paginas() const { return paginas_; }
    // Page shown, from 1; 0 before the pages are generated.
    int pagina() const { return pagina_; }
    // Shows a page, the nearest one when there is no such page; at its top or its bottom.
    void irPara(int pagina, bool noFim = false);

    // Percentual: percentual points per 100 of the page at its real size.
    void setZoom(Zoom zoom, int percentual = 100);
    // Screen pixels per point of the page.
    double escala() const { return escala_; }

    // Scrolling by steps of the scroll bars.
    void rola(int passos);
    void rolaLado(int passos);
    void rolaTopo();
    void rolaFim();
    // Page Up and Page Down: ten steps, or the page before (ending at its
    // bottom) / after (from its top) when already at the top / bottom.
    void paginaAcima();
    void paginaAbaixo();

    QString status() const;

signals:
    void paginaMudou(int pagina);
    void statusMudou(const QString& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Folha;
    void ajustaEscala();

    Relatorio* relatorio_ = nullptr;
    Folha* folha_ = nullptr;
    int paginas_ = 0;
    int pagina_ = 0;
    Zoom zoom_ = Zoom::LarguraPagina;
    int percentual_ = 100;
    double escala_ = 1;
};

class TF_Preview : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report to the viewer and shows the preview modally.
    int Execute(Relatorio& relatorio);
    // The printer "&Imprime" prints on; the preview's own unless set.
    void setImpressora(QPrinter* impressora) { impressora_ = impressora; }

    TVisualizadorRelatorio* Visualizador = nullptr;
    QLabel* L_Status = nullptr;
    QToolButton* B_Imprime = nullptr;
    QLabel* L_Paginacao = nullptr;
    QToolButton* B_Primeira = nullptr;
    QToolButton* B_Anterior = nullptr;
    QToolButton* B_Proxima = nullptr;
    QToolButton* B_Ultima = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QComboBox* CB_Zoom = nullptr;

    // The pages were generated to the viewer since the preview was shown.
    bool Executed = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void B_ImprimeClick();
    void CB_ZoomChange(int indice);
    // Goes to the page typed in the page edit.
    void VaiParaPagina();
    bool TeclaPagina(const QKeyEvent& tecla);

    std::unique_ptr<QPrinter> impressoraPropria_;
    QPrinter* impressora_ = nullptr;
};

} // namespace talvo
