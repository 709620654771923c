#pragma once
// Random and damaged scale frames for the robustness tests, and the check
// that a weight is one the frame actually spells.

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace talvo::test {

class QuadrosAleatorios {
public:
    explicit QuadrosAleatorios(unsigned semente) : gerador_(semente) {}

    int ate(int maximo) { return std::uniform_int_distribution<int>(0, maximo)(gerador_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(gerador_); }

    // A character a scale line may carry, damaged or not.
    QChar caracter()
    {
        static const QString alfabeto = QStringLiteral("0123456789 .,-+SMEIUAe[]\r\n\x02\x03");
        return alfabeto[ate(alfabeto.size() - 1)];
    }

    // The frame as it came, or with a character changed, inserted or lost,
    // cut short, doubled, or replaced by line noise.
    QString estraga(const QString& bom)
    {
        QString quadro = bom;
        switch (ate(6)) {
        case 0:
            if (!quadro.isEmpty())
                quadro[ate(quadro.size() - 1)] = caracter();
            break;
        case 1:
            quadro.insert(ate(quadro.size()), caracter());
            break;
        case 2:
            if (!quadro.isEmpty())
                quadro.remove(ate(quadro.size() - 1), 1);
            break;
        case 3:
            quadro.truncate(ate(quadro.size()));
            break;
        case 4:
            quadro += bom.left(ate(bom.size()));
            break;
        case 5:
            quadro.clear();
            for (int n = ate(30); n > 0; --n)
                quadro += caracter();
            break;
        default:
            break;
        }
        return quadro;
    }

private:
    std::mt19937 gerador_;
};

// A frame as failure messages show it: control characters as \xNN.
inline std::string Visivel(const QString& quadro)
{
    std::string texto;
    for (const QChar c : quadro) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(c.unicode()) & 0xFFFFu);
            texto += hex;
        } else {
            texto += char(c.unicode());
        }
    }
    return texto;
}

inline QString Digitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
    return digitos;
}

// The digits |peso| x 10^decimais is written with, its decimal point moved
// right by 0 to n places while it stays a whole number of at most 15 digits.
inline QStringList Escritas(double peso, double decimais, qsizetype n)
{
    QStringList escritas;
    for (qsizetype deslocamento = 0; deslocamento <= n; ++deslocamento) {
        const double valor = std::abs(peso) * std::pow(10.0, decimais + deslocamento);
        if (valor > 1e15)
            break;
        const double inteiro = std::round(valor);
        if (std::abs(valor - inteiro) <= 1e-6 * std::max(1.0, valor))
            escritas << QString::number(static_cast<long long>(inteiro));
    }
    return escritas;
}

// Whether the weight is written with exactly these digits (leading zeros aside).
inline bool SoletraDigitos(const QString& digitos, double peso, double decimais)
{
    QString semZeros = digitos;
    while (semZeros.size() > 1 && semZeros.front() == u'0')
        semZeros.remove(0, 1);
    return !semZeros.isEmpty() && Escritas(peso, decimais, digitos.size()).contains(semZeros);
}

// Whether the weight's digits appear, in order, among the frame's digits.
inline bool DigitosNoQuadro(const QString& quadro, double peso, double decimais)
{
    const QString todos = Digitos(quadro);
    for (const QString& procurado : Escritas(peso, decimais, todos.size())) {
        qsizetype j = 0;
        for (qsizetype i = 0; i < todos.size() && j < procurado.size(); ++i)
            if (todos[i] == procurado[j])
                ++j;
        if (j == procurado.size())
            return true;
    }
    return false;
}

} // namespace talvo::test
