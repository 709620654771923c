#pragma once
// Settings files of a terminal in the program's folder (".\PORT.INI",
// ".\PORTIMPRESSORA.INI"), read and written line by line: sections and keys
// match ignoring case, and every line this code does not change stays as it
// was and where it was. PORT.INI starts with a one-line record ("[PORTA] COM2")
// that is not a section and must stay the file's first line.

#include <QString>

namespace talvo {

// The file of that name in the current folder.
QString ArquivoNaPastaAtual(const QString& nome);

// The value of chave in secao; padrao when the file, the section or the key is missing.
QString LeIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao);
// Sets chave in secao (adding the section at the end, the key at the end of
// its section); raises std::runtime_error when the file cannot be written.
void GravaIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);

// The graphic-download port of PORT.INI's first-line record: the text after
// "[PORTA]", trimmed; empty when the file is missing or does not start with
// the record.
QString LePortaGrf(const QString& arquivo);
// Stores "[PORTA] " + porta as the file's first line, in place of the record
// already there; every other line stays. Raises std::runtime_error when the
// file cannot be written.
void GravaPortaGrf(const QString& arquivo, const QString& porta);

} // namespace talvo
