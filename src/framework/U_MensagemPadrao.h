#pragma once
// The standard message: a dialog without system buttons, on top, centred,
// with a bold red text and the buttons "Ok" (QMessageBox::Ok), "&Sim"
// (QMessageBox::Yes) and "&Não" (QMessageBox::No) as its result codes; the
// error sound plays on show when DisparaSomErro is set.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace talvo {

class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnSim = nullptr;
    QPushButton* btnNao = nullptr;
    bool DisparaSomErro = false;

    void SomErro();

protected:
    void showEvent(QShowEvent* event) override;
    // Only the buttons close it.
    void reject() override {}

private:
    void FormShow();
};

// The text (without surrounding blanks) at the font size (points), with the
// error sound when tocaSom is set, and only "Ok"; shown modally.
void MostraMensagemPadrao(const QString& texto, int tamanhoFonte, bool tocaSom);

} // namespace talvo
