/*
 * These are the label rules that need no database. PreencheModelo builds a lookup of every
 * placeholder a row offers, then scans the template once, copying text and substituting the
 * placeholders it knows. ModeloDaResolucao maps a resolution code to a template index.
 * ValorDoParametro converts a parameter value to its data type, parsing text under the given
 * FormatSettings. The remaining functions format box numbers, plain numbers and file-name
 * fragments, and no function keeps state between calls.
 */
#include "RegrasEtiqueta.h"

#include "GradeDados.h"
#include "Textos.h"

#include <QHash>

namespace talvo {

QString PreencheModelo(const QString& modelo, const QList<ColunaModelo>& colunas)
{
    // Every placeholder of the row with what replaces it (the first column of
    // a name wins, as the first replacement would).
    QHash<QString, QString> substitutos;
    for (const ColunaModelo& c : colunas) {
        if (!substitutos.contains(c.nome))
            substitutos.insert(c.nome, c.valor);
        // The "UNICODE " key is filled for every column, whether or not the template uses it, by
        // decoding the value's Latin-1 bytes as hexadecimal.
        const QString unicode = QStringLiteral("UNICODE ") + c.nome;
        if (!substitutos.contains(unicode))
            substitutos.insert(unicode, HexParaTexto(c.valor.toLatin1()));
    }
    QString texto;
    texto.reserve(modelo.size());
    qsizetype i = 0;
    while (i < modelo.size()) {
        const qsizetype abre = modelo.indexOf(QLatin1String("<<"), i);
        if (abre < 0)
            break;
        const qsizetype fecha = modelo.indexOf(QLatin1String(">>"), abre + 2);
        // An opening "<<" with no ">>" after it ends the scan, and the rest of the template is
        // copied as written at the return.
        if (fecha < 0)
            break;
        const QString nome = modelo.mid(abre + 2, fecha - abre - 2);
        const auto s = substitutos.constFind(nome);
        // Example: template "a<<<X>>b" with column X = "1" gives a name of "<X" at the first "<<",
        // which is unknown, so "a<" is copied and the scan restarts one character on; there
        // "<<X>>" matches, and the result is "a<1b".
        if (s == substitutos.cend()) {
            // Not a placeholder of this row: its first "<" stays, and a
            // placeholder may still start at the next character.
            texto += modelo.mid(i, abre - i + 1);
            i = abre + 1;
            continue;
        }
        texto += modelo.mid(i, abre - i) + *s;
        // Resuming after ">>" keeps the inserted value out of the scan, so a value can never
        // expand into another placeholder.
        i = fecha + 2;
    }
    return texto + modelo.mid(i);
}

std::optional<int> ModeloDaResolucao(const QString& resolucao)
{
    // The match is exact, so " 1" or "01" also gives nullopt.
    if (resolucao == QLatin1String("1"))
        return 0;
    if (resolucao == QLatin1String("2"))
        return 1;
    if (resolucao == QLatin1String("3"))
        return 2;
    return std::nullopt;
}

std::optional<QVariant> ValorDoParametro(const QVariant& valor, int tipoDados, const FormatSettings& formatos)
{
    const bool nulo = !valor.isValid() || valor.isNull();
    const bool texto = !nulo && valor.metaType().id() == QMetaType::QString;
    switch (tipoDados) {
    case ftString:
        return nulo ? QVariant() : QVariant(formatos.toText(valor));
    case ftInteger:
    case ftFloat: {
        if (nulo)
            return QVariant();
        bool ok = !texto;
        double numero = 0;
        if (texto) {
            const auto lido = formatos.parseNumber(valor.toString());
            ok = lido.has_value();
            numero = lido.value_or(0);
        } else {
            numero = valor.toDouble(&ok);
        }
        if (!ok)
            return std::nullopt;
        if (tipoDados == ftFloat)
            return QVariant(numero);
        // A whole-number type rejects any fraction, so 2.5 gives nullopt while 3.0 gives 3.
        if (numero != static_cast<double>(static_cast<qint64>(numero)))
            return std::nullopt;
        return QVariant(static_cast<qint64>(numero));
    }
    case ftDateTime: {
        if (nulo)
            return QVariant();
        // A QDate becomes midnight of that day; any other value goes through toDateTime, and an
        // invalid result gives nullopt.
        const QDateTime data = texto ? formatos.parseDateTime(valor.toString())
                               : valor.metaType().id() == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0))
                                                                           : valor.toDateTime();
        if (!data.isValid())
            return std::nullopt;
        return QVariant(data);
    }
    default:
        // An unknown type code gives nullopt even for a null value.
        return std::nullopt;
    }
}

QString NumeroCaixaFormatado(double sequencial, const QString& formato, const QVariant& codigoFabrica,
                             const FormatSettings& formatos)
{
    // A whitespace-only format counts as none; an invalid codigoFabrica appends nothing.
    const QString mascara = formato.trimmed().isEmpty() ? QStringLiteral("00000000") : formato;
    QString numero = FormataMascara(sequencial, mascara, formatos);
    if (codigoFabrica.isValid())
        numero += FormataMascara(codigoFabrica, QStringLiteral("000"), formatos);
    return numero;
}

QString TextoNumero(double valor)
{
    // QString::number ignores the locale, so the decimal separator is always a point, and 15
    // significant digits drop trailing zeros: 12.0 gives "12".
    return QString::number(valor, 'g', 15);
}

QString TrechoNomeArquivo(const QString& texto)
{
    QString trecho = texto;
    // Each UTF-16 unit is tested separately, so "ç" becomes "_", a surrogate pair becomes "__",
    // and "../a" becomes "___a".
    for (QChar& c : trecho)
        if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))))
            c = QLatin1Char('_');
    return trecho;
}

} // namespace talvo
