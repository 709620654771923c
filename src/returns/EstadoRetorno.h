#pragma once
// What the return screen and its reversal dialog show, and the rules that
// move it: the screens' handlers decide from these states and change them
// through their verbs, and each screen writes its state to its controls.
// No widgets here.

#include <QString>

namespace talvo {

// A code field whose code is looked up when the field is left, once: leaving
// it again after the look-up's messages moved the focus looks up nothing.
class TCodigoConsultado {
public:
    const QString& texto() const { return texto_; }
    // Typed or read: looked up when the field is left.
    void digita(const QString& texto);
    // Written by the screen (a search's choice, the newest return found):
    // the code last looked up is kept, so it is not looked up again.
    void escreve(const QString& texto) { texto_ = texto; }
    void limpa() { texto_.clear(); }
    // The code is looked up again when the field is left (a search asked for).
    void esqueceConsulta() { consultado_.clear(); }
    // A code is in the field and was not looked up as it stands.
    bool pendente() const;
    // The code as it is looked up (completed); leaving the field again looks up nothing.
    void consultado(const QString& completo);

private:
    QString texto_;
    QString consultado_;
};

// The keys' buttons of the return screen.
enum class TBotaoRetorno { AbrirPesagem, Estorno, SegundaVia, Confirma, Produto, Caixa };

// What F5 (or the scale's answer) does.
enum class TConfirmacaoRetorno {
    PedeAbertura,  // the scale answers requests and the weighing is closed: the operator is told to open it
    PedeBalanca,   // the scale answers requests: the request goes, its answer confirms
    Verifica,      // the weighing is checked and, when it may be, recorded
};

// "Pesagem Retorno de Matéria-Prima": the weighing open or closed ("F1"),
// the typed code ("<F6>Etiqueta:"), the automatic weighing, the confirmation,
// a reversal under way, the product and the weight shown.
class TEstadoRetorno {
public:
    // The screen shows, the weighing closed. leitorTeclado: the terminal's
    // reader types on the keyboard ("<F6>Etiqueta:" starts checked); prix:
    // the scale answers requests (F5 asks it; no automatic weighing).
    void inicia(bool leitorTeclado, bool prix);

    // F1.
    bool aberta() const { return aberta_; }
    // Opened on the order's product; the code field emptied.
    void abre(const QString& produtoOrdem);
    // Closed: product, code, confirmation and reversal mark cleared.
    void fecha();

    // "<F6>Etiqueta:": checked, the code is typed (the field is editable
    // while the weighing is open) and the serial reader is closed; checking
    // it empties the field.
    bool manual() const { return manual_; }
    void marcaManual(bool marcado);
    void alternaManual() { marcaManual(!manual_); }
    bool codigoEditavel() const { return manual_ && aberta_; }

    // "Pesagem Automática", which a scale answering requests does not offer.
    bool automatica() const { return automatica_; }
    bool automaticaHabilitada() const { return !prix_; }
    void marcaAutomatica(bool marcada) { automatica_ = marcada; }

    // The confirmation: F5 on while a weight stable after a return to zero
    // was taken (always under requests).
    bool confirmaHabilitado() const { return confirma_; }
    TConfirmacaoRetorno confirmacao(bool daBalanca) const;
    // A weight taken: F5 goes on; whether it is confirmed at once (automatic weighing).
    bool tomaPeso();
    // The weight left the taken one without a return to zero.
    void restringeConfirma() { confirma_ = prix_; }
    // A confirmation records only while F5 is on and no reversal runs.
    bool confirmacaoGrava() const { return confirma_ && !estorno_; }
    // After a confirmation that could record: F5 back as at the start, the code field emptied.
    void confirmado();

    // A reversal under way: nothing is recorded.
    bool emEstorno() const { return estorno_; }
    void iniciaEstorno() { estorno_ = true; }
    void terminaEstorno() { estorno_ = false; }

    // Whether a key presses its button now.
    bool disponivel(TBotaoRetorno botao) const;

    // The box code.
    TCodigoConsultado& codigo() { return codigo_; }
    const TCodigoConsultado& codigo() const { return codigo_; }

    // The product: editable, and searched, while the weighing is open.
    const QString& produto() const { return produto_; }
    void mudaProduto(const QString& produto) { produto_ = produto; }
    bool produtoEditavel() const { return aberta_; }
    const QString& descricaoProduto() const { return descricaoProduto_; }
    void mostraDescricao(const QString& descricao) { descricaoProduto_ = descricao; }

    // The weight read: its net is what a confirmation records.
    void leitura(double bruto, double tara);
    double liquido() const { return liquido_; }
    // The weight display: zeroed, or the last weight read.
    bool visorZerado() const { return visorZerado_; }
    double visorBruto() const { return visorBruto_; }
    double visorTara() const { return visorTara_; }
    double visorLiquido() const { return visorBruto_ - visorTara_; }
    // The reading starts again: nothing read, F5 as at the start, "Aguardando Pesagem..." hidden.
    void reinicia();

    // "Aguardando Pesagem...": shown a while after a reading starts again under requests.
    bool aguardando() const { return aguardando_; }
    void mostraAguardando() { aguardando_ = true; }

    // The message under the weight (the last return recorded).
    const QString& mensagem() const { return mensagem_; }
    void mostraMensagem(const QString& mensagem) { mensagem_ = mensagem; }

private:
    bool prix_ = false;
    bool aberta_ = false;
    bool manual_ = false;
    bool automatica_ = false;
    bool confirma_ = false;
    bool estorno_ = false;
    bool aguardando_ = false;
    TCodigoConsultado codigo_;
    QString produto_;
    QString descricaoProduto_;
    double liquido_ = 0;
    bool visorZerado_ = true;
    double visorBruto_ = 0;
    double visorTara_ = 0;
    QString mensagem_;
};

// "Estorno Pesagem": how the box is given ("Leitor" or "Manual") and which
// return is undone ("<F2> Última Pesagem", the order's newest, or "<F3>
// Etiqueta", the box named).
enum class TEntradaEstorno { Leitor, Manual };
enum class TEscolhaEstorno { UltimaPesagem, Etiqueta };

class TEstadoEstornoRetorno {
public:
    // The dialog shows: a keyboard reader (leitorTeclado) offers only the
    // manual entry, otherwise the reader's entry is taken.
    void inicia(bool leitorTeclado);
    bool leitorHabilitado() const { return leitorHabilitado_; }

    TEntradaEstorno entrada() const { return entrada_; }
    // An entry chosen: the newest return is taken, OK off until it is found.
    void escolheEntrada(TEntradaEstorno entrada);
    // F2 and F3 choose only under the manual entry.
    bool escolhasHabilitadas() const { return entrada_ == TEntradaEstorno::Manual; }

    TEscolhaEstorno escolha() const { return escolha_; }
    // The newest return: its box is shown, not typed.
    void escolheUltimaPesagem() { escolha_ = TEscolhaEstorno::UltimaPesagem; }
    // A box named: the field emptied, OK off; typed and searched under the manual entry.
    void escolheEtiqueta();
    bool etiquetaEditavel() const
    {
        return escolha_ == TEscolhaEstorno::Etiqueta && entrada_ == TEntradaEstorno::Manual;
    }

    // The box number.
    TCodigoConsultado& etiqueta() { return etiqueta_; }
    const TCodigoConsultado& etiqueta() const { return etiqueta_; }

    // OK: on while the return to undo was found.
    bool okHabilitado() const { return ok_; }
    void encontrado(bool achou) { ok_ = achou; }

private:
    bool leitorHabilitado_ = true;
    TEntradaEstorno entrada_ = TEntradaEstorno::Leitor;
    TEscolhaEstorno escolha_ = TEscolhaEstorno::UltimaPesagem;
    TCodigoConsultado etiqueta_;
    bool ok_ = false;
};

} // namespace talvo
