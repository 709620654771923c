#pragma once
// The configurable scale frame parser (scale items whose routine is "G"):
// positions, lengths, decimals and the stability rule come from the scale
// configuration. One TBalanca per weighing screen; it keeps the history that
// stability by repetition and the fall-back to the previous reading need.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo {

struct TParametrizacaoPeriferico;

class TBalanca {
public:
    // Parses one frame, the text of the variant (a null variant is empty
    // text), and updates Peso, PesoEstavel, StringProcessada and the history.
    // Never throws: a frame that cannot be used shows the previous reading.
    void processarString(const QVariant& stringBalanca);
    // Accumulates a byte stream: returns the TamanhoBuffer characters (25 when
    // TamanhoBuffer is not positive) that follow a CaracterInicioString, or
    // empty while no such frame is complete.
    QString geraStringLeitura(const QString& texto);

    // The character at PosicaoCaracterEstabilizacao once CR and LF are gone;
    // empty when the frame does not reach it.
    QString LeCaracterEstabilizacao(const QString& stringBalanca) const;
    // 10 raised to CasasDecimaisPeso.
    double FatorDecimais() const;
    // The weight field (TamanhoPeso characters at PosicaoInicioPeso) with its
    // implied decimals; the previous weight when the field holds anything but
    // digits, blanks and up to two separators.
    double ExtraiPeso(const QString& stringBalanca) const;
    // The weighing number that runs from PosicaoInicioIndicadorPesagem to the
    // next space; the weight field starts after that space. The last number
    // seen when there is none.
    double ExtraiSequenciaPesagem(const QString& stringBalanca);
    // The weight of a bracketed frame ("[12.345]", "[U12.345]" while the scale
    // moves); sets PesoEstavel.
    double ExtraiPesoColchetes(const QString& stringBalanca);

    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 valor) { FPosicaoCaracterEstabilizacao = valor; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& valor) { FCaracterPesoEstavel = valor; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 valor) { FPosicaoInicioPeso = valor; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 valor) { FTamanhoPeso = valor; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 valor) { FCasasDecimaisPeso = valor; }
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 valor) { FUtilizaEstabilizacaoBalanca = valor; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 valor) { FQuantidadeVerificacoesPeso = valor; }
    double Peso() const { return FPeso; }
    void setPeso(double valor) { FPeso = valor; }
    bool PesoEstavel() const { return FPesoEstavel; }
    void setPesoEstavel(bool valor) { FPesoEstavel = valor; }
    bool StringProcessada() const { return FStringProcessada; }
    void setStringProcessada(bool valor) { FStringProcessada = valor; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool valor) { FUtilizaProtocoloPrt1 = valor; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 valor) { FProtocoloCapturaPeso = valor; }
    qint32 CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(qint32 valor) { FCaracterInicioString = valor; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& valor) { FUltimaLeituraBalanca = valor; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 valor) { FTamanhoBuffer = valor; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 valor) { FFormaEnvioPeso = valor; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 valor) { FPosicaoInicioIndicadorPesagem = valor; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(qint16 valor) { FTamanhoIndicadorPesagem = valor; }

private:
    // The weight the field spells; none when it holds anything but digits,
    // blanks and up to two separators.
    std::optional<double> PesoDoCampo(const QString& stringBalanca) const;
    // The previous reading again; StringProcessada stays false.
    void Restaura();
    // Stability of a generic frame whose weight was just read.
    bool EstabilidadeGenerica(const QString& stringBalanca) const;
    // Neither the stability character nor repetition is configured: never stable.
    bool SemRegraDeEstabilidade() const;

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    qint32 FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;  // carried, never maintained
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;

public:
    qint32 QuantidadeVezesPesoVerificado = 0;  // consecutive equal readings
    qint32 QuantidadeChecagemPeso = 0;         // consecutive equal readings of the bracketed protocol
    double vSeqPesagemAnterior = 0;            // last weighing number seen
};

// The parser set up from the scale item, as the weighing screens do whenever
// a scale item with routine "G" is loaded: the eight frame settings (each
// number cut to 16 bits) and the request/response protocol. The history and
// the settings the screens never assign are left as they are.
void ConfiguraObjBalanca(TBalanca& balanca, const TParametrizacaoPeriferico& parametro);

// Only the characters "0" to "9" of a text, in order.
QString SomenteNumeros(const QString& texto);

// Fixes the process-wide number format to decimal "." and thousands ",", as
// the weighing screens show weights. Reading a frame does not depend on it.
void AjustaSeparadores();

// Text helpers shared by the scale readers.

// Up to quantidade characters from the 1-based posicao; a position below 1
// counts as 1, and the part is cut short at the end of the text.
QString Copia(const QString& texto, qsizetype posicao, qsizetype quantidade);
// 1-based position of the first character with the given code; 0 when absent.
qsizetype PosicaoCaracter(const QString& texto, qint32 codigo);
// A number in plain decimal notation: optional sign, digits with at most one
// decimal separator (the scales write "."), blanks around. No exponents, no
// infinities. The process-wide formats play no part.
std::optional<double> NumeroBalanca(const QString& texto, QChar separador = u'.');
// Whether a character read from a frame marks a stable weight: it is the
// configured character. A frame too short to hold it is never stable.
bool CaracterEstavel(const QString& lido, const QString& caracterPesoEstavel);

} // namespace talvo
