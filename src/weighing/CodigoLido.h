#pragma once
// The codes the weighing screen's readers deliver, recognised by their shape,
// and the box number a box label carries, cut out by the bar-code layout of
// the code's length. No database: the layouts come in as values.

#include <QString>

#include <optional>

namespace talvo {

// Kinds of code, decided in this order: "G" hanger, "P" pallet, "OP"/"RP"
// lot-grouped label, "R" slaughter traceability label, anything else a box.
enum class TTipoCodigo { Vazio, Gancheira, Pallet, AgrupadoLote, Rastreabilidade, Caixa };
TTipoCodigo TipoCodigo(const QString& codigo);

// The number in characters inicio to inicio + tamanho - 1 (from 1) of a code,
// blanks around it ignored; none when that part is empty (a length of zero or
// less among them) or holds anything but digits.
std::optional<qint64> NumeroNoCodigo(const QString& codigo, int inicio, int tamanho);
// "G" + the hanger id in characters 2 to 16.
std::optional<qint64> IdGancheira(const QString& codigo);
// "R" + the slaughter record id in characters 2 to 14.
std::optional<qint64> RegistroAbateDoCodigo(const QString& codigo);
// The character at a position (from 1) read as a digit; none otherwise.
std::optional<int> DigitoNaPosicao(const QString& codigo, int posicao);
// A carcass side as labels write it: "1" or "A" is side 1, "2" or "B" side 2;
// 0 for anything else.
int BandaNumerica(const QString& banda);

// A slaughter traceability code with its side written as a digit: a side
// "A" or "B" in character 15 becomes "1" or "2" and whatever follows
// character 16 is dropped; any other code is returned as it is.
QString BandaComoDigito(const QString& codigo);
// The two ways a label writes one piece: its side as a digit and as a letter.
struct TFormasEtiqueta {
    QString digito;
    QString letra;
};
TFormasEtiqueta FormasEtiquetaRastreabilidade(const QString& codigo);
// The slaughter record's flag of a side (1 or 2) and piece (1 to 3): "A1" to
// "B3"; empty for any other side or piece.
QString CampoPecaLida(int banda, int peca);

// Where a box number sits in codes of one length: the NUMERO_CAIXA field of
// the layout (start from 1, digits) and the digits of its CODIGO_FABRICA field.
// A length with no layout has no field: an empty box number.
struct TLayoutCaixa {
    int posicao = 0;
    int digitos = 0;
    int digitosFabrica = 0;
};

// The box number of a code: the layout's digits from its start, followed by
// the factory code's digits when the company prints them on its box numbers.
// None when the code is too short to hold them all.
std::optional<QString> NumeroCaixa(const QString& codigo, const TLayoutCaixa& layout, bool comFabrica);

} // namespace talvo
