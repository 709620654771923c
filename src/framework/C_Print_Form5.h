#pragma once
// The screen report screens derive from: "&Visualiza", "&Imprime" and
// "&Sair", a printer of its own, and a guard so that a report started twice
// (double click, Enter held) runs once.

#include "C_Form5.h"

#include <functional>
#include <memory>

class QPrinter;

namespace talvo {

class Relatorio;

class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;  // hidden
    QToolButton* B_Envia = nullptr;     // hidden
    QToolButton* B_Sair = nullptr;

    // The descendant's handlers of "&Visualiza" and "&Imprime", given the
    // button clicked. They run through the guard: the active control is
    // cleared, and while one of them runs further clicks are ignored.
    std::function<void(QObject* sender)> EventoVisualizaFilho;
    std::function<void(QObject* sender)> EventoImprimeFilho;
    // A report is running.
    bool BotaoClicado = false;

    // Shows the report in a preview of its own, released on every path.
    void Preview(Relatorio& relatorio);
    // Prints the report through the print dialog; false when cancelled.
    bool Imprime(Relatorio& relatorio);
    // Opens the printer dialog.
    void B_ConfiguraClick();
    // The printer of this screen, for its printing and previews.
    QPrinter& Impressora();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void executaFilho(const std::function<void(QObject*)>& evento, QObject* sender);

    std::unique_ptr<QPrinter> impressora_;
};

} // namespace talvo
