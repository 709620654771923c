#pragma once
// The production-entry list ("Entrada Produção"), the library's one
// top-level screen.

#include <QDialog>

namespace talvo {

class TF_PesagemDesossa : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesagemDesossa(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

} // namespace talvo
