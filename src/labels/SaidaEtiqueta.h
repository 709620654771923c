#pragma once
// Where labels and printer graphics go: a port text. The texts that name the
// default printer (for labels "TSPRN", exactly so) make it a text device;
// any other text is opened for writing, created or truncated: a DOS-style
// device name (PRN, LPT1, COM1) through the terminal's device map, anything
// else a file or device path. Label lines are written in the Windows-1252
// code page the label printers are set to, each ended by CR LF; a text is
// written as it is, in UTF-8.

#include "ImpressoraTexto.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace talvo {

// The port's device or file could not be opened.
class ErroAberturaPorta : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaidaEtiqueta {
public:
    // Opens the port; raises ErroAberturaPorta with the reason when it cannot
    // be opened (for the default printer, with ImpressoraTexto's reason).
    explicit SaidaEtiqueta(const QString& porta, const QStringList& impressoras = {QStringLiteral("TSPRN")});
    // Closes the output when Fecha did not, without raising.
    ~SaidaEtiqueta();
    SaidaEtiqueta(const SaidaEtiqueta&) = delete;
    SaidaEtiqueta& operator=(const SaidaEtiqueta&) = delete;

    // A label written now and sent to the port later (the labels of a walk
    // of several boxes go out once its transaction committed): nothing is
    // opened until Envia.
    static std::unique_ptr<SaidaEtiqueta> Adiada(const QString& porta,
                                                 const QStringList& impressoras = {QStringLiteral("TSPRN")});

    void EscreveLinha(const QString& linha);
    void EscreveTexto(const QString& texto);
    // Closes the output (printing, for the text device); raises when that fails.
    void Fecha();
    // An output made by Adiada: opens its port and writes what it kept;
    // raises as opening, writing and closing do.
    void Envia() const;

private:
    struct Adiamento {};
    SaidaEtiqueta(Adiamento, const QString& porta, const QStringList& impressoras);
    void grava(const QByteArray& bytes);

    QString porta_;
    std::unique_ptr<ImpressoraTexto> impressora_;
    QFile arquivo_;
    // Adiada: the port's printers, and what was written, as lines or as texts.
    bool adiada_ = false;
    QStringList impressoras_;
    QList<QPair<bool, QString>> trechos_;
};

// The text in the Windows-1252 code page; characters it lacks become "?".
QByteArray TextoWindows1252(const QString& texto);
// Windows-1252 bytes as text; the five bytes the code page leaves unused become "?".
QString TextoDeWindows1252(const QByteArray& bytes);

} // namespace talvo
