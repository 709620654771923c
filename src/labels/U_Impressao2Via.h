#pragma once
// "Impressão Segunda Via ": the second copy of a box label. Shows a box that
// is still in stock and on no order's lot, and asks for the motive of the
// copy, which the caller records with the copy's label job.

#include "C_Form5.h"
#include "Query.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace talvo {

class TF_ImpressaoEtiquetasMensagem;

class TF_Impressao2Via : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_Impressao2Via(QWidget* parent = nullptr);

    QLabel* lblProduto = nullptr;
    QLabel* lblLote = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblPesoBruto = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblPesoLiquido = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblDataProducao = nullptr;
    QLabel* lblNumeroCaixa = nullptr;
    QLineEdit* edtMotivo = nullptr;
    QToolButton* btnMotivo = nullptr;
    QLabel* txtMotivo = nullptr;
    TF_ImpressaoEtiquetasMensagem* F_Mensagem = nullptr;

    // The box (idLoteEntrada) shown and the motive asked for: the motive's
    // code once the operator confirmed a motive that exists; nullopt when
    // the dialog was left without one, or when the box is not in stock (its
    // message, and no dialog).
    std::optional<QString> Executa(const QVariant& idLoteEntrada);

protected:
    void SpeedButton2Click() override;
    void keyPressEvent(QKeyEvent* event) override;
    // Enter in the motive checks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The motive typed: true when it names a motive that exists.
    bool VerificaMotivo();
    void btnMotivoClick();
    void mostraCaixa();

    Query Q_Etiqueta;
    bool motivoValido_ = false;
};

} // namespace talvo
