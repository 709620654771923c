#pragma once
// The rules of a field layout, without the database: the column expression
// each field becomes in the generated statement, and how a row of that
// statement turns into label lines.
//
// Every field of a register becomes one column named "X" + the register's
// ORDEM, so all columns of one register share a name; the data-access layer
// names the repeated ones X1_1, X1_2, ... and the line key of a column is its
// name up to the first "_".

#include <QString>
#include <QStringList>

namespace talvo {

// The weighing screen's renderer, or the label thread's (which honours
// ELIMINA_ESPACO_VAZIO and prints "U" fields as Unicode).
enum class VarianteLayout { Tela, Thread };

// The kind of a data-statement column as the renderer formats it; a column of
// any other kind (small integer, date without time, bytes, ...) prints nothing.
enum class TipoColunaLayout { Numero, DataHora, Texto, Outro };

// The kind of a column of the server's type (a PostgreSQL type oid).
TipoColunaLayout TipoColunaDoServidor(unsigned int oid);

// One row of the field query: a field with its register.
struct CampoLayout {
    QString ordemRegistro;  // ORDEM of the register, as text
    bool fixo = false;      // fixed-width register
    QString tipo;           // "V" column, "U" column printed as Unicode, anything else constant
    QString formato;        // TO_CHAR mask of number and date-time columns
    int tamanho = 0;        // width in a fixed-width register
    QString conteudo;       // the column's name or the constant text
    bool eliminaEspacoVazio = false;
};

// Whether the variant reads the field as a column of the data statement.
bool CampoVariavel(const CampoLayout& campo, VarianteLayout variante);

// The field's column expression with its " AS X<ordem>" name; empty when the
// field adds nothing (a column of another kind). tipoColuna matters only for
// variable fields.
QString ExpressaoCampoLayout(const CampoLayout& campo, TipoColunaLayout tipoColuna, VarianteLayout variante);

// Appends an expression to the select list under construction: "SELECT "
// before the first, ", " before the others (the thread puts a line break
// after the comma). An empty expression appends nothing.
void AcrescentaExpressao(QString& sql, const QString& expressao, VarianteLayout variante);

// The statement the label is printed from: the select list over the layout's
// data statement, or one null line per row when no field produced a column.
QString SqlEtiqueta(const QString& listaColunas, const QString& sqlDados);

// The line a result column belongs to: its name up to the first "_".
QString ChaveLinha(const QString& nomeColuna);

// The lines of one row of the generated statement: the values of consecutive
// columns with the same line key joined into one line, each line without
// blanks or control characters at either end.
QStringList LinhasDaEtiqueta(const QStringList& nomesColunas, const QStringList& valores);

// The label thread's Unicode output of one row: every value in order, with
// nothing between them and nothing trimmed; a column whose name holds
// "UNICODE" (in any case) gives its value decoded from hexadecimal.
QString TextoUnicodeDaLinha(const QStringList& nomesColunas, const QStringList& valores);

} // namespace talvo
