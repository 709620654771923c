#pragma once
// The release login: a supervisor proves who they are before a manual
// order closing or a weight outside the allowed range is accepted.

#include "C_Login.h"

namespace talvo {

// Enter anywhere confirms, Esc cancels. The caller reads Conected after the
// dialog, and may read Username and UserCode.
class TF_LoginLiberacaoPesagemDesossa : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);

    // The last confirmed attempt succeeded.
    bool Conected = false;
    // The account that released, and its database id (0 when the database
    // knows no account spelled so).
    QString Username;
    qint64 UserCode = 0;

protected:
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace talvo
