#pragma once
// The weighing screen's weight acquisition without widgets: what a scale
// reading shows (gross, net and their colour), whether it takes the weight,
// and the zero-return interlock that lets a weight be taken once per piece.
// The screen feeds it readings and binds the results to its controls.

#include <QString>

#include <optional>

namespace talvo {

struct TLeituraBalancaFixa;

enum class TCorPeso { Verde, Amarelo, Vermelho };

// The four tares that make up the total tare, in kilograms.
struct TTarasPesagem {
    double carretilha = 0;  // trolley
    double gancheira = 0;   // hook
    double recipiente = 0;  // industrial container with its rods
    double balancim = 0;    // balance bar
    double total() const { return carretilha + gancheira + recipiente + balancim; }
};

// What the screen does with one reading.
struct TResultadoLeitura {
    bool exibe = false;  // show gross and net (in cor)
    double bruto = 0;
    double liquido = 0;
    TCorPeso cor = TCorPeso::Verde;
    // The weight is taken: the weight edit gets Peso_Gravar, confirm is
    // enabled and, with automatic weighing, pressed.
    bool tomaPeso = false;
    // When set, confirm becomes enabled exactly when manual weighing or the
    // request/response protocol is on; otherwise it stays as it is.
    bool restringeConfirma = false;
};

class TAquisicaoPeso {
public:
    // A reading of the configurable parser. taraExibida is the tare the
    // screen shows (its absolute value is used for a stable weight); taras
    // are the tare edits (used while the weight moves and with the session
    // closed). pesoLinhaGrade is the weight of the weighings grid's current
    // row, compared while the new-weighing check is armed. liberado is false
    // while the stock-control version 2 screen has not yet read the piece's
    // raw-material labels.
    TResultadoLeitura LeituraGenerica(double bruto, bool estavel, double taraExibida, const TTarasPesagem& taras,
                                      std::optional<double> pesoLinhaGrade, bool liberado);
    // A frame of a fixed-model scale, read by its model; nothing happens
    // while the session is closed or when the frame is not a frame.
    TResultadoLeitura LeituraFixa(const TLeituraBalancaFixa& leitura, double taraExibida, const TTarasPesagem& taras);

    // The session (F1): while it is closed readings show nothing and take nothing.
    void AbreSessao() { Pesando_ = true; }
    void FechaSessao() { Pesando_ = false; }
    // The scale switch: on starts the pair check afresh; off disarms the
    // interlock until the scale returns to zero.
    void Liga();
    void Desliga();
    // A weighing was confirmed, or a reading failed: the next weight needs a
    // return to zero.
    void Confirmado() { Nova_Pesagem_ = false; }
    // The entry form changed or a piece is ready by hand: a weight may be taken.
    void Arma() { Nova_Pesagem_ = true; }
    // The weight typed in the manual forms is the one to record.
    void DefinePesoDigitado(double peso) { Peso_Gravar_ = peso; }
    // After a confirmation, recorded or not, no weight waits to be recorded.
    void DescartaPeso() { Peso_Gravar_ = 0; }
    // The scale went silent: what it showed is no weight to record, and the
    // next one needs a return to zero.
    void PerdeBalanca()
    {
        Peso_Gravar_ = 0;
        Nova_Pesagem_ = false;
    }
    // The product's minimum gross weight (its colour and the return to zero).
    void DefinePesoMinimo(double peso) { PesoMinimoBalanca_ = peso; }
    // The next stable weight is not taken when it equals the selected grid row's.
    void ValidaProximaPesagem() { v_validar_nova_pesagem_ = true; }

    bool Pesando() const { return Pesando_; }
    bool NovaPesagem() const { return Nova_Pesagem_; }
    double PesoGravar() const { return Peso_Gravar_; }
    double PesoMinimoBalanca() const { return PesoMinimoBalanca_; }
    bool ValidandoNovaPesagem() const { return v_validar_nova_pesagem_; }
    int Contador() const { return contador_; }

private:
    void ReiniciaPar();
    // The take rule shared by both readers.
    void Toma(TResultadoLeitura& r, double liquido, bool condicao);

    bool Pesando_ = false;              // a weighing session is open
    bool Nova_Pesagem_ = false;         // the scale returned to zero since the last weighing
    bool v_validar_nova_pesagem_ = false;
    double Peso_Gravar_ = 0;            // the net weight to record
    double PesoMinimoBalanca_ = 0;      // the product's minimum gross weight
    int contador_ = 0;                  // fixed readers: stable frames since the pair started
    double nPeso1_ = 1.0;
    double nPeso2_ = 2.0;
};

} // namespace talvo
