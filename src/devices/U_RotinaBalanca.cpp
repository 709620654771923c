/*
 * Turns raw scale frames into a weight and a stable flag for a TBalanca. geraStringLeitura cuts
 * fixed-length frames out of the serial stream after the start character. processarString then
 * takes one of three paths: a weighing-number check that reports zero when the number changes, the
 * bracketed protocol (ProtocoloCapturaPeso 2), or the generic fixed-position field. Each path
 * keeps FPesoAnterior, FPesoEstavelAnterior and the repetition counters as the history, and an
 * unusable frame brings back the previous reading through Restaura. The free helpers read numbers
 * without the process-wide format and cut text by 1-based positions.
 */
#include "U_RotinaBalanca.h"

#include "FormatSettings.h"
#include "Rotinas.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace talvo {

namespace {

QString SemQuebras(const QString& texto)
{
    // Text with no CR or LF is returned as it is, so the common frame needs no copy.
    if (!texto.contains(u'\r') && !texto.contains(u'\n'))
        return texto;
    QString limpo = texto;
    return limpo.remove(u'\r').remove(u'\n');
}

// Removes only the first occurrence; later ones stay, which lets NumeroDoCampo and
// ColchetesValidos count what remains.
void RemovePrimeiro(QString& texto, QChar caracter)
{
    const qsizetype posicao = texto.indexOf(caracter);
    if (posicao >= 0)
        texto.remove(posicao, 1);
}

// Counts consecutive equal readings; the count stops growing at its maximum.
void Conta(bool igual, qint32& contador)
{
    if (!igual)
        contador = 0;
    else if (contador < std::numeric_limits<qint32>::max())
        ++contador;
}

// A weight or weighing-number field: the first "," and the first "." are
// dropped, after which only digits, blanks and one decimal point may remain.
std::optional<double> NumeroDoCampo(QString campo)
{
    // Example: "001.50" with CasasDecimaisPeso 2 loses its "." here and becomes "00150", which is
    // read as 150 and divided to 1.5 by PesoDoCampo. "1,234.5" becomes "12345". A second "."
    // survives as the decimal point, so "1.234.5" reads as 1234.5.
    RemovePrimeiro(campo, u',');
    RemovePrimeiro(campo, u'.');
    // conferencia drops one more "." and the blanks, and the field passes only if digits alone are
    // left. This rejects signs and letters: for "-12", "12" differs from "-12".
    QString conferencia = campo;
    RemovePrimeiro(conferencia, u'.');
    conferencia.remove(u' ');
    if (SomenteNumeros(campo) != conferencia)
        return std::nullopt;
    return NumeroBalanca(campo);
}

// A bracketed frame holds one "[", one "]", one ".", and a "U" (moving) only
// as its first character inside the brackets.
bool ColchetesValidos(const QString& stringBalanca)
{
    if (stringBalanca.count(u'[') > 1 || stringBalanca.count(u']') > 1)
        return false;
    QString copia = stringBalanca;
    RemovePrimeiro(copia, u'[');
    RemovePrimeiro(copia, u']');
    // Searching from index 1 allows a "U" only as the first character once "[" is gone, as in
    // "[U12.3]".
    return copia.count(u'.') <= 1 && copia.indexOf(u'U', 1) < 0;
}

} // namespace

void TBalanca::processarString(const QVariant& stringBalanca)
{
    // This is cleared first, so every early return below reports an unprocessed frame, except the
    // one for a weighing-number change.
    FStringProcessada = false;
    QString quadro = stringBalanca.toString();

    // Frames longer than a positive TamanhoBuffer are cut to it and shorter ones are rejected.
    // With TamanhoBuffer 0 or below, a frame of any length goes on.
    if (FTamanhoBuffer >= 1 && quadro.size() > FTamanhoBuffer)
        quadro.truncate(FTamanhoBuffer);
    if (FTamanhoBuffer > 0 && quadro.size() < FTamanhoBuffer) {
        Restaura();
        return;
    }

    if (FFormaEnvioPeso == 1) {
        // ExtraiSequenciaPesagem also moves PosicaoInicioPeso behind the weighing number, so it
        // must run before the weight field is read below.
        const double sequencia = ExtraiSequenciaPesagem(quadro);
        if (sequencia != vSeqPesagemAnterior) {
            // A new weighing number: report zero once, so the screen sees the scale return to zero.
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = sequencia;
            return;
        }
    }

    if (FProtocoloCapturaPeso == 2) {
        if (!ColchetesValidos(quadro)) {
            Restaura();
            return;
        }
        // ExtraiPesoColchetes also sets FPesoEstavel and updates the repetition history.
        FPeso = ExtraiPesoColchetes(quadro);
        // A new weight counts only once it has been read three times in a row.
        Conta(FPeso == FPesoAnteriorChecagem, QuantidadeChecagemPeso);
        FPesoAnteriorChecagem = FPeso;
        // Readings 7, 7, 7 count 0, 1, 2, so the third one is the first to be processed.
        FStringProcessada = QuantidadeChecagemPeso >= 2;
        if (!FStringProcessada) {
            // Until then the screen keeps showing the weight that ExtraiPesoColchetes has just
            // stored in FPesoAnterior.
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
        }
        return;
    }

    // A weight field that spells no weight is no reading: counting it as the
    // previous weight again would make that weight stable by repetition, or
    // confirm it a second time under the request/response protocol.
    const std::optional<double> peso = PesoDoCampo(quadro);
    if (!peso) {
        Restaura();
        return;
    }
    FPeso = *peso;
    // This compares with the previous weight before FPesoAnterior is overwritten two lines below.
    Conta(FPeso == FPesoAnterior, QuantidadeVezesPesoVerificado);
    FPesoEstavel = EstabilidadeGenerica(quadro);
    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

bool TBalanca::EstabilidadeGenerica(const QString& stringBalanca) const
{
    // The checks run in priority order: the request/response protocol, then no rule at all, then
    // weighing-number frames, then the stability character, then repetition.
    if (FUtilizaProtocoloPrt1)
        return true;
    if (SemRegraDeEstabilidade())
        return false;
    if (FFormaEnvioPeso == 1)
        return true;
    if (FUtilizaEstabilizacaoBalanca == 1 &&
        CaracterEstavel(LeCaracterEstabilizacao(stringBalanca), FCaracterPesoEstavel))
        return true;
    // A stability mode other than 0 and 1 is unstable, and so is mode 1 with a different
    // character; repetition applies only in mode 0.
    if (FUtilizaEstabilizacaoBalanca != 0)
        return false;
    // Example: with QuantidadeVerificacoesPeso 3 and readings 5, 5, 5, 5 after a 0, the counter
    // goes 0, 1, 2, 3, so the fourth 5 is the first stable one.
    return QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso;
}

bool TBalanca::SemRegraDeEstabilidade() const
{
    return FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0;
}

void TBalanca::Restaura()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

QString TBalanca::geraStringLeitura(const QString& texto)
{
    // Bytes build up across calls until a whole frame after the start character is present.
    FStringSerial += texto;
    const qsizetype tamanho = FTamanhoBuffer > 0 ? FTamanhoBuffer : 25;
    if (FStringSerial.size() < tamanho)
        return {};

    QString resultado;
    const qsizetype inicio = PosicaoCaracter(FStringSerial, FCaracterInicioString);
    // inicio is 1-based, so mid(inicio, …) begins just after the start character and the removal
    // drops the start character along with the frame. While the frame is still incomplete, only
    // the bytes before the start character are dropped.
    if (inicio > 0) {
        if (FStringSerial.size() - inicio < tamanho) {
            FStringSerial.remove(0, inicio - 1);
        } else {
            resultado = FStringSerial.mid(inicio, tamanho);
            FStringSerial.remove(0, tamanho + inicio);
        }
    }
    // With no start character nothing is removed, so the buffer keeps only its last 200
    // characters.
    if (FStringSerial.size() > 200)
        FStringSerial = FStringSerial.right(200);
    return resultado;
}

QString TBalanca::LeCaracterEstabilizacao(const QString& stringBalanca) const
{
    return Copia(SemQuebras(stringBalanca), FPosicaoCaracterEstabilizacao, 1);
}

double TBalanca::FatorDecimais() const
{
    // A negative CasasDecimaisPeso gives a factor below 1, which multiplies the field instead of
    // dividing it.
    return std::pow(10.0, FCasasDecimaisPeso);
}

std::optional<double> TBalanca::PesoDoCampo(const QString& stringBalanca) const
{
    const std::optional<double> numero =
        NumeroDoCampo(Copia(SemQuebras(stringBalanca), FPosicaoInicioPeso, FTamanhoPeso));
    if (!numero)
        return std::nullopt;
    const double peso = *numero / FatorDecimais();
    // A quotient that overflows counts as no weight, so it never reaches FPeso.
    return std::isfinite(peso) ? std::optional<double>(peso) : std::nullopt;
}

double TBalanca::ExtraiPeso(const QString& stringBalanca) const
{
    return PesoDoCampo(stringBalanca).value_or(FPesoAnterior);
}

double TBalanca::ExtraiSequenciaPesagem(const QString& stringBalanca)
{
    const QString quadro = SemQuebras(stringBalanca);
    // Example: with PosicaoInicioIndicadorPesagem 1 and frame "12 0001.50", the first space is at
    // index 2. The indicator is then 3 characters, "12 ", read as 12, and the weight starts at
    // position 4. With no space the length is 0, the field is empty and the last number is kept.
    const qsizetype espaco = Copia(quadro, FPosicaoInicioIndicadorPesagem, quadro.size()).indexOf(u' ') + 1;
    FTamanhoIndicadorPesagem = static_cast<qint16>(espaco);
    FPosicaoInicioPeso = static_cast<qint16>(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    const std::optional<double> numero =
        NumeroDoCampo(Copia(quadro, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem));
    return numero ? *numero : vSeqPesagemAnterior;
}

double TBalanca::ExtraiPesoColchetes(const QString& stringBalanca)
{
    QString quadro = SemQuebras(stringBalanca);
    RemovePrimeiro(quadro, u'[');
    RemovePrimeiro(quadro, u']');

    const QChar primeiro = quadro.isEmpty() ? QChar() : quadro.front();
    // Stability comes from the first character alone: a digit or "-" is stable, while "U" or
    // anything else is not.
    FPesoEstavel = primeiro == u'-' || (primeiro >= u'0' && primeiro <= u'9');
    if (primeiro == u'U')
        quadro.remove(0, 1);

    const std::optional<double> numero = NumeroBalanca(quadro);
    // An unreadable number leaves both the repetition counter and FPesoAnterior untouched.
    if (!numero)
        return FPesoAnterior;
    Conta(*numero == FPesoAnterior, QuantidadeVezesPesoVerificado);
    // In repetition mode, too few equal readings override the character-based stability; so does
    // having no rule configured at all.
    if ((FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso) ||
        SemRegraDeEstabilidade())
        FPesoEstavel = false;
    // FPeso still holds the last reading here, because processarString assigns the result only
    // after this returns.
    FPesoAnterior = FPeso;
    return *numero;
}

void ConfiguraObjBalanca(TBalanca& balanca, const TParametrizacaoPeriferico& parametro)
{
    balanca.setPosicaoCaracterEstabilizacao(static_cast<qint16>(parametro.PosicoesInicioEstab));
    balanca.setCaracterPesoEstavel(parametro.CaracterEstab);
    balanca.setPosicaoInicioPeso(static_cast<qint16>(parametro.PosicoesInicioPeso));
    balanca.setTamanhoPeso(static_cast<qint16>(parametro.TamanhoString));
    balanca.setCasasDecimaisPeso(static_cast<qint16>(parametro.NumeroDecimais));
    balanca.setUtilizaEstabilizacaoBalanca(static_cast<qint16>(parametro.UtilizaEstabilizacaoBalanca));
    balanca.setQuantidadeVerificacoesPeso(static_cast<qint16>(parametro.QuantidadeVerificacaoPeso));
    balanca.setUtilizaProtocoloPrt1(parametro.protocoloBalancaPrix == 1);
}

QString SomenteNumeros(const QString& texto)
{
    QString numeros;
    numeros.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            numeros.append(c);
    return numeros;
}

void AjustaSeparadores()
{
    FormatSettings& formato = FormatSettings::current();
    formato.decimalSeparator = u'.';
    formato.thousandSeparator = u',';
}

QString Copia(const QString& texto, qsizetype posicao, qsizetype quantidade)
{
    // Example: Copia("ABCDE", 0, 2) gives "AB" and Copia("ABCDE", 4, 5) gives "DE". A count of
    // zero or less, or a start past the end, gives empty text.
    const qsizetype inicio = std::max<qsizetype>(posicao, 1) - 1;
    if (quantidade <= 0 || inicio >= texto.size())
        return {};
    return texto.mid(inicio, std::min(quantidade, texto.size() - inicio));
}

qsizetype PosicaoCaracter(const QString& texto, qint32 codigo)
{
    // A code outside 16 bits cannot be a single QChar and is reported as absent.
    if (codigo < 0 || codigo > 0xFFFF)
        return 0;
    return texto.indexOf(QChar(static_cast<char16_t>(codigo))) + 1;
}

std::optional<double> NumeroBalanca(const QString& texto, QChar separador)
{
    // Only the outer blanks are trimmed, so a blank inside the number fails it.
    const QStringView numero = QStringView(texto).trimmed();
    QVarLengthArray<char, 64> escrito;
    bool digito = false;
    bool decimal = false;
    // The text is rebuilt as ASCII for std::from_chars: digits are copied, the first separator
    // becomes ".", a leading "-" is kept and a leading "+" is dropped. Any other character ends
    // the parse with no value.
    for (qsizetype i = 0; i < numero.size(); ++i) {
        const QChar c = numero[i];
        if (c >= u'0' && c <= u'9') {
            escrito.append(static_cast<char>(c.unicode()));
            digito = true;
        } else if (c == separador && !decimal) {
            escrito.append('.');
            decimal = true;
        } else if (i == 0 && c == u'-') {
            escrito.append('-');
        } else if (i != 0 || c != u'+') {
            return std::nullopt;
        }
    }
    if (!digito)
        return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(escrito.data(), escrito.data() + escrito.size(), valor,
                                             std::chars_format::fixed);
    // The number is rejected if from_chars leaves anything unread or the result is out of range.
    if (erro != std::errc() || fim != escrito.data() + escrito.size() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

bool CaracterEstavel(const QString& lido, const QString& caracterPesoEstavel)
{
    return !lido.isEmpty() && lido == caracterPesoEstavel;
}

} // namespace talvo
