#pragma once
// The rules of template labels and label jobs, without the database: filling
// a template from a row, the template a printer resolution takes, a label
// parameter's value as its data type, a box number from its sequence, and
// the part of a file name a box number may become.

#include "FormatSettings.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo {

// Data types of a label parameter, by their codes.
enum TipoDadosEtiqueta : int { ftString = 1, ftInteger = 3, ftFloat = 6, ftDateTime = 11 };

// One result column of a template's data statement: its name as the server
// returns it and its value as text.
struct ColunaModelo {
    QString nome;
    QString valor;
};

// The template with its placeholders filled: "<<" + name + ">>" of a column,
// in exactly that letter case, becomes the column's value, every occurrence;
// "<<UNICODE " + name + ">>" the value read as hexadecimal and decoded
// (HexParaTexto). The template is read once, left to right: a value is never
// read again, so a value that looks like a placeholder stays as it is. Any
// other "<<...>>" stays as written.
QString PreencheModelo(const QString& modelo, const QList<ColunaModelo>& colunas);

// Which template a printer resolution takes: "1" the 203 dpi one (0), "2"
// the 300 dpi one (1), "3" the 600 dpi one (2); nullopt for any other text.
std::optional<int> ModeloDaResolucao(const QString& resolucao);

// The value bound for a parameter of that data type: text, whole number,
// number or date-time; null stays null. nullopt when the value cannot be read
// as that type (or the type is none of the four). Text is read under formatos.
std::optional<QVariant> ValorDoParametro(const QVariant& valor, int tipoDados, const FormatSettings& formatos);

// A new box number: the sequence's value with the company's mask ("00000000"
// when it has none) and, when a factory code is given, the code as "000".
QString NumeroCaixaFormatado(double sequencial, const QString& formato, const QVariant& codigoFabrica,
                             const FormatSettings& formatos);

// A number written plainly, as layout ids and box ids appear in messages
// (12, not 12.0 nor 12,0).
QString TextoNumero(double valor);

// A text as part of a file name: every character other than an ASCII letter,
// a digit, "-" and "_" becomes "_", so no box number reaches another folder.
QString TrechoNomeArquivo(const QString& texto);

} // namespace talvo
