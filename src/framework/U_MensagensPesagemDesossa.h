#pragma once
// The weighing message: tells why a weight was refused and lets a
// supervisor release it through the release login; the event goes to the
// weighing log.

#include "C_Form5.h"

#include <QVariant>

class QLabel;
class QPushButton;

namespace talvo {

// The look: a large red text and two large buttons, no toolbar.
class TCF_MensagensPesagemDesossa : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TCF_MensagensPesagemDesossa(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* B_Continuar = nullptr;
    QPushButton* B_Cancelar = nullptr;
};

// The weighing screen sets Label1 (text and font), may hide B_Continuar,
// fills the log data and shows the dialog; afterwards the weighing goes on
// only when Cancelou is false, which only a successful release leaves.
class TF_MensagensPesagemDesossa : public TCF_MensagensPesagemDesossa {
    Q_OBJECT
public:
    explicit TF_MensagensPesagemDesossa(QWidget* parent = nullptr);

    // The log row's weighing (the weighing grid's current row), order and description.
    QVariant IdPesagemDesossa;
    QVariant IdOrdemProducao;
    QString Mensagem;

    bool Cancelou = false;

    // Release login; on success the event is logged and the dialog closes
    // with Accepted. A refused or cancelled login leaves the dialog open.
    void B_ContinuarClick();
    void B_CancelarClick();
    // One row of TALVO_PEC.PESAGEM_DESOSSA_LOG under the session's account,
    // at the server's clock, marked as released.
    void GravaLog();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace talvo
