#pragma once
// The small message of the label dialogs (second copy, return reversal): the
// text in Panel1, "&Sim", "&Não" and "&OK" as the caller chooses, and the
// error sound when it shows.

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;

namespace talvo {

class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;  // &Sim
    QPushButton* SpeedButton3 = nullptr;  // &Não
    QPushButton* SpeedButton1 = nullptr;  // &OK
    QMenu* PopupMenu1 = nullptr;          // "&Não"

    // Shows the text with the buttons asked for, modally; answers resultado.
    int Mostra(const QString& texto, bool sim, bool nao, bool ok);
    // The text with only "&OK".
    void Informa(const QString& texto) { Mostra(texto, false, false, true); }
    // 6 after "&Sim", 7 after "&Não", 1 after "&OK"; 0 before an answer.
    int resultado() const { return resultado_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void responde(int resultado, int codigo);
    int resultado_ = 0;
};

} // namespace talvo
