#pragma once
// Raw senders of labels: one text to a port, a file or a print queue, and a
// label file of the label thread to its port. Every failure is raised as
// ErroImpressao carrying the operator's message.
//
// Print queues are the print system's (CUPS): a text goes out as one raw job,
// its bytes unchanged, to the first queue whose name holds the given name.

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

namespace talvo {

// A label that did not reach its printer; what() is the operator's message.
class ErroImpressao : public std::runtime_error {
public:
    explicit ErroImpressao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Sends one text to a port: nothing when the text is blank; "GENERIC" (any
// case) is the first print queue whose name holds "Generic"; "TSPRN"
// (exactly) the default printer as a text device; any other text a device or
// file opened for writing, the text in UTF-8 followed by CR LF. Raises
// "Problemas ao abrir conexão com a porta X da impressora !" on any failure.
void EnviaTextoImpressora(const QString& texto, const QString& porta);

// Sends the text in UTF-8 as one raw job named "Spooler Document Name" to the
// first print queue (in the print system's order) whose name holds nome,
// ignoring case. Raises when no queue's name holds it (label printer code must
// not reach an office printer) and when the print system refuses the job.
void EnviaImpressoraSpooler(const QString& nome, const QString& texto);

// The label thread's port sender: the file's lines (Windows-1252) joined
// without separators go to the port followed by CR LF: "GENERIC" (any case)
// to the print queue of that name, "TSPRN" and "PRN" to the default printer
// as a text device, any other port as a device or file in Windows-1252.
// false, with no message, when the file does not exist; raises with the
// message of the step that failed.
bool EnviaArquivoImpressora(const QString& arquivo, const QString& porta);

} // namespace talvo
