#pragma once
// The large operator message of the weighing floor: borderless, on top,
// 760 by 222, confirmed with F5 or one big button; the error sound plays
// when it shows.
//
// Panel mode: the caller sets Panel1's caption (and font size), chooses
// which of "&Sim", "&Ok <F5>" and "&Não" are visible and shows the form;
// "&Sim" and "&Ok <F5>" give Accepted, "&Não" Rejected. With a blank caption
// the form shows the multi-line panel (lblPnlMsg and its "&Ok <F5>")
// instead, which is what MostraMensagem uses.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace talvo {

class TF_Mensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_Mensagem(QWidget* parent = nullptr);

    // The panel mode's page: Panel1, the caption, over the summary and the buttons.
    QFrame* pnlPainel = nullptr;
    QLabel* Panel1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;  // &Sim
    QPushButton* SpeedButton1 = nullptr;  // &Ok <F5>
    QPushButton* SpeedButton3 = nullptr;  // &Não
    // The weighing summary, hidden: captions and their values.
    QLabel* lblProduto = nullptr;
    QLabel* lblNumeroCaixa = nullptr;
    QLabel* lblPesoBruto = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblPesoLiquido = nullptr;

    QFrame* pnlMsgLinhas = nullptr;
    QLabel* lblPnlMsg = nullptr;
    QPushButton* btnOkMsg = nullptr;

    bool montagem_pallet = false;

    // The caption of Panel1 and its font size in points.
    void definePainel(const QString& texto, int tamanhoFonte);
    void SomErro();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Esc and closing the window do nothing: the operator answers with a button.
    void reject() override {}

private:
    void FormShow();
    void SpeedButton2Click();
    void SpeedButton3Click();
    QList<QLabel*> detalhes_;
};

// The multi-line message with the given font size (points), shown modally.
void MostraMensagem(const QString& texto, int tamanhoFonte);
// The caption panel's message with only its first button ("&Sim"; F5 still
// answers), shown modally.
void MostraMensagemPainel(const QString& texto, int tamanhoFonte);

// Shared by the message forms.
// The control's font at the given size in points.
void DefineTamanhoFonte(QWidget* controle, int tamanhoFonte);
// A message's text for a label: carriage returns become line breaks.
QString TextoMensagem(const QString& texto);
// Bold text in the messages' dark red, centred and word-wrapped.
void EstiloMensagem(QLabel* rotulo);
// Moves a window without parent to the middle of the screen.
void CentraNaTela(QWidget* janela);

} // namespace talvo
