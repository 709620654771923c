#pragma once
// "Etiquetas Lidas": the labels read for the pieces of one hook, on top of
// the weighing screen without blocking it (the reader keeps feeding the
// screen), with how many pieces the hook carries, how many labels were read
// and how many remain, and an entry for a label the reader cannot read. The
// window shows the session's summary (TResumoEtiquetas) and hands the
// operator's actions to the session.

#include "C_Form5.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace talvo {

class TSessaoPesagem;
class TResumoEtiquetas;

class TF_PesagemDesossaLeituraEtiqueta : public TFilter5 {
    Q_OBJECT
public:
    TF_PesagemDesossaLeituraEtiqueta(TSessaoPesagem& sessao, QWidget* parent = nullptr);

    QLabel* lblEtiquetaManual = nullptr;
    QLineEdit* edtCodBarManual = nullptr;
    QCheckBox* cbCodBarManual = nullptr;  // "F12 - Manual "
    QTableWidget* grdEtq = nullptr;
    QWidget* pnlResumo = nullptr;
    QLabel* lblGancheira = nullptr;
    QLabel* lblLidas = nullptr;
    QLabel* lblRestantes = nullptr;

    // The summary as it stands: the list, the counters and the manual entry.
    void mostra(const TResumoEtiquetas& resumo);

protected:
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    // Esc gives the reading up, as "&Cancela" does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtCodBarManualExit();

    TSessaoPesagem& sessao_;
    bool manual_ = false;
    bool lendo_ = false;
};

} // namespace talvo
