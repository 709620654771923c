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

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Usuario = nullptr;  // upper case
    QLineEdit* Senha = nullptr;    // lower case
    QPushButton* B_OK = nullptr;
    TConexaoLogin* Database_Login = nullptr;

    bool Conectou = false;
    // For callers.
    bool encerra_item = false;

    void B_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace talvo
