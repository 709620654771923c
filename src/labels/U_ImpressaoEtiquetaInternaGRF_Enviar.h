#pragma once
// Sends the checked graphic files to the printer through the graphic-download
// port, each file on its own: one that fails does not stop the others, and
// every file sent is logged in TALVO_PCP.ARQUIVOS_GRF_IMPRESSAO and committed
// at once, so a later failure does not undo the log.
//
// Ports: "TSPRN" and "PRN" are the default printer as a text device;
// "GENERIC" is refused; any other text is a device (DOS-style names through
// the terminal's device map) or file opened for writing.

#include "U_ImpressaoEtiquetaInternaGRF.h"

class QPlainTextEdit;

namespace talvo {

class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString& porta, QWidget* parent = nullptr);

    // Lists the files of the packages under the key of TALVO.CLAUSULA_IN,
    // all checked; false when there is none.
    bool CarregaArquivos(int chavePacotes);

    QString sPorta;

    QToolButton* B_Enviar = nullptr;
    TGradeDados* cxGrid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    Query Q_Arquivos;

private:
    void B_EnviarClick();
    // Writes one file to the port and logs it; false when the port cannot be opened.
    bool EnviaArquivo(int linha, const QString& terminal);

    std::unique_ptr<TGradeSelecao> arquivos_;
};

} // namespace talvo
