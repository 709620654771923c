#pragma once
// The labels read for the pieces of one hook: how many pieces the hook
// carries, the traceability label of each piece read so far (in the order
// read) and what the operator may do with the reading — confirm it once
// complete, give it up, or type a label the reader cannot read. The summary
// window ("Etiquetas Lidas") shows this; the confirmation records one
// weighing row per label.

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <vector>

namespace talvo {

// One label read (a row of qEtq).
struct TEtiquetaLida {
    int ID_ETIQUETA = 0;  // 1 for the first label read, then 2, 3, ...
    double ID_REGISTRO_ABATE = 0;
    QVariant ID_ESPECIE;
    QVariant ID_TIPIFICACAO;
    QVariant ID_QUALIDADE;
    QString CODBAR_ETIQUETA;
    int BANDA = 0;
    int TIPO_PECA = 0;
    double ID_CARCACA_PESAGEM = 0;
    double ID_ENDERECO_ALMOXARIFADO = 0;
    QVariant SEQUENCIAL_PRODUTO;
    QVariant ID_ORDEM_PRODUCAO;
    // The stock box the label was read from (its quarter), 0 when none.
    double idLoteEntrada = 0;
};

class TResumoEtiquetas {
    Q_DECLARE_TR_FUNCTIONS(TResumoEtiquetas)

public:
    enum class Resultado { Lendo, Ok, Cancelado };

    // Pieces declared on the hook.
    int qtd_registros = 0;

    const std::vector<TEtiquetaLida>& qEtq() const { return qEtq_; }
    int lidas() const { return static_cast<int>(qEtq_.size()); }
    int restantes() const { return qtd_registros - lidas(); }
    bool completa() const { return lidas() >= qtd_registros; }
    // The label is in the list already (as read).
    bool contem(const QString& codigo) const;
    // The i-th label read (ID_ETIQUETA = i); null when there is none.
    const TEtiquetaLida* etiqueta(int idEtiqueta) const;
    // Appends a label, numbered after the last one.
    void adiciona(TEtiquetaLida etiqueta);

    // The counters as the window shows them: at least three digits.
    static QString contador(int valor);

    Resultado resultado() const { return resultado_; }
    bool visivel() const { return visivel_; }
    void mostra() { visivel_ = true; }
    void esconde() { visivel_ = false; }
    // Labels missing for some pieces: the message; empty when every piece has its label.
    QString incompleta() const;
    // OK: accepted once every piece has its label (the window closes);
    // otherwise the message, and the reading goes on.
    QString ok();
    // The reading given up: the window closes, its labels are dropped.
    void cancela();
    // The window's frame cannot close it while labels are read: the message; empty once it may close.
    QString recusaFechar() const;

    // The manual entry of the window: "F12 - Manual " and its edit.
    bool manual() const { return manual_; }
    bool manualHabilitado() const { return manualHabilitado_; }
    // The window opens: with a keyboard reader typing on the weighing screen
    // the window's own entry takes the codes, and stays on.
    void abre(bool leitorTeclado);
    void marcaManual(bool marcada) { manual_ = marcada; }
    // F12, also while the check box is disabled.
    void alternaManual() { manual_ = !manual_; }

private:
    std::vector<TEtiquetaLida> qEtq_;
    Resultado resultado_ = Resultado::Lendo;
    bool visivel_ = false;
    bool manual_ = false;
    bool manualHabilitado_ = true;
};

} // namespace talvo
