#pragma once
// The password check: the account at the terminal gives its password again
// before a protected action (a label's second copy).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvo {

class TConexaoLogin;

// Stays open until the account and password match (or the window is
// closed); the caller reads Conectou and the Usuario text.
class TF_VerificaSenha : public QDialog {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Usuario;  // upper case
    QLineEdit* Senha;    // lower case
    QPushButton* B_OK;
    TConexaoLogin* Database_Login;

    bool Conectou = false;
    // For callers.
    bool encerra_item = false;

    void B_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace talvo
