/*
 * This file builds the select list of a field layout's label statement, field by field, and splits
 * its rows into printed lines. TipoColunaDoServidor classifies a server column type.
 * ExpressaoCampoLayout uses that class to turn one field into a formatted column named X<ordem>.
 * AcrescentaExpressao joins those expressions, and SqlEtiqueta wraps the list around the layout's
 * data statement. Each result row is then split by LinhasDaEtiqueta, or read by
 * TextoUnicodeDaLinha for the thread's Unicode output, through the names the expressions gave.
 */
#include "RegrasLayout.h"

#include "Textos.h"

namespace talvo {

namespace {

// PostgreSQL type oids the layouts format.
constexpr unsigned int NAME = 19, INT8 = 20, INT4 = 23, TEXT = 25, FLOAT4 = 700, FLOAT8 = 701, BPCHAR = 1042,
                       VARCHAR = 1043, TIMESTAMP = 1114, TIMESTAMPTZ = 1184, NUMERIC = 1700;

// Numbers print with the decimal comma and the thousands point.
const QString NlsNumerico = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");

} // namespace

TipoColunaLayout TipoColunaDoServidor(unsigned int oid)
{
    switch (oid) {
    case INT4: case INT8: case FLOAT4: case FLOAT8: case NUMERIC:
        return TipoColunaLayout::Numero;
    case TIMESTAMP: case TIMESTAMPTZ:
        return TipoColunaLayout::DataHora;
    case NAME: case TEXT: case BPCHAR: case VARCHAR:
        return TipoColunaLayout::Texto;
    // Any type not listed above gives Outro, which makes ExpressaoCampoLayout return an empty
    // expression.
    default:
        return TipoColunaLayout::Outro;
    }
}

bool CampoVariavel(const CampoLayout& campo, VarianteLayout variante)
{
    // On the weighing screen a "U" field is therefore a constant.
    return campo.tipo == QLatin1String("V") ||
           (variante == VarianteLayout::Thread && campo.tipo == QLatin1String("U"));
}

QString ExpressaoCampoLayout(const CampoLayout& campo, TipoColunaLayout tipoColuna, VarianteLayout variante)
{
    const bool variavel = CampoVariavel(campo, variante);
    // A constant is always handled as text, whatever tipoColuna says.
    const TipoColunaLayout tipo = variavel ? tipoColuna : TipoColunaLayout::Texto;
    QString valor;
    // Constants become quoted literals of conteudo; columns are referenced through
    // IdentificadorSql, and numbers also get the comma-decimal NLS setting.
    if (!variavel)
        valor = LiteralSql(campo.conteudo);
    else if (tipo == TipoColunaLayout::Numero)
        valor = QStringLiteral("TO_CHAR(%1, %2, %3)").arg(IdentificadorSql(campo.conteudo), LiteralSql(campo.formato),
                                                          NlsNumerico);
    else if (tipo == TipoColunaLayout::DataHora)
        valor = QStringLiteral("TO_CHAR(%1, %2)").arg(IdentificadorSql(campo.conteudo), LiteralSql(campo.formato));
    else if (tipo == TipoColunaLayout::Texto)
        valor = IdentificadorSql(campo.conteudo);
    else
        return {};

    QString expressao;
    // In the thread variant, trimming takes precedence over fixed width, so a field that is both
    // is trimmed but never padded. For a fixed register, numbers are trimmed before RPAD pads them
    // to tamanho.
    if (variante == VarianteLayout::Thread && campo.eliminaEspacoVazio)
        expressao = QStringLiteral("TRIM(%1)").arg(valor);
    else if (campo.fixo)
        expressao = QStringLiteral("RPAD(%1, %2)")
                        .arg(tipo == TipoColunaLayout::Numero ? QStringLiteral("TRIM(%1)").arg(valor) : valor)
                        .arg(campo.tamanho);
    else
        expressao = valor;

    QString nome = QStringLiteral("X") + campo.ordemRegistro;
    // The "UNICODE" suffix lets TextoUnicodeDaLinha find the column; it also gives the column a
    // line key different from plain X<ordem>.
    if (variante == VarianteLayout::Thread && campo.tipo == QLatin1String("U"))
        nome += QStringLiteral("UNICODE");
    return expressao + QStringLiteral(" AS ") + nome;
}

void AcrescentaExpressao(QString& sql, const QString& expressao, VarianteLayout variante)
{
    if (expressao.isEmpty())
        return;
    // The first non-empty expression starts the list, so skipped fields never leave a stray comma.
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT ");
    else
        sql += variante == VarianteLayout::Thread ? QStringLiteral(",\n") : QStringLiteral(", ");
    sql += expressao;
}

QString SqlEtiqueta(const QString& listaColunas, const QString& sqlDados)
{
    // The server wants a name for a sub-select in FROM.
    const QString fonte = QStringLiteral("(") + sqlDados + QStringLiteral(") DADOS_ETIQUETA");
    if (listaColunas.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM ") + fonte;
    return listaColunas + QStringLiteral("   FROM ") + fonte;
}

QString ChaveLinha(const QString& nomeColuna)
{
    const qsizetype sublinhado = nomeColuna.indexOf(QLatin1Char('_'));
    // "X1_2" gives "X1"; a name without "_" is its own key.
    return sublinhado < 0 ? nomeColuna : nomeColuna.left(sublinhado);
}

// valores needs at least as many entries as nomesColunas; an empty name list yields one empty
// line.
QStringList LinhasDaEtiqueta(const QStringList& nomesColunas, const QStringList& valores)
{
    QStringList linhas;
    QString linha;
    QString chave = nomesColunas.isEmpty() ? QString() : ChaveLinha(nomesColunas.first());
    for (qsizetype i = 0; i < nomesColunas.size(); ++i) {
        const QString chaveColuna = ChaveLinha(nomesColunas.at(i));
        const QString& valor = valores.at(i);
        // A key is compared only with the previous column's key, so a key that returns after
        // another one starts a new line. Example: X1, X1_1 and X2 with "A ", "B" and "C" give "A
        // B" and "C".
        if (chaveColuna != chave) {
            linhas << Apara(linha);
            linha = valor;
        } else {
            linha += valor;
        }
        chave = chaveColuna;
    }
    linhas << Apara(linha);
    return linhas;
}

QString TextoUnicodeDaLinha(const QStringList& nomesColunas, const QStringList& valores)
{
    QString texto;
    for (qsizetype i = 0; i < nomesColunas.size(); ++i)
        texto += nomesColunas.at(i).contains(QLatin1String("UNICODE"), Qt::CaseInsensitive)
                     ? HexParaTexto(valores.at(i).toLatin1())
                     : valores.at(i);
    return texto;
}

} // namespace talvo
