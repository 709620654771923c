#pragma once
// A field layout rendered from the database: the layout's data statement is
// opened once to learn the kinds of its columns, its fields become the
// columns of a statement over it, and each row of that statement is one
// label whose registers are its lines.

#include "FormatSettings.h"
#include "Query.h"
#include "RegrasLayout.h"

#include <QList>
#include <QPair>

#include <functional>

namespace talvo {

class SaidaEtiqueta;

class TLayoutCampos {
public:
    using Parametros = QList<QPair<QString, QVariant>>;

    explicit TLayoutCampos(const QString& alias = QString::fromLatin1(Connection::SharedAlias));

    // Prints every label of the layout on the output. Each parameter is bound
    // by name: a data statement without one of them raises the error naming
    // it, as does a field naming a column the statement does not return.
    void Imprime(const QVariant& idLayout, const Parametros& parametros, SaidaEtiqueta& saida);

    // The layout as the label thread renders it over the data statement
    // sqlDados, values as text under formatos.
    struct EtiquetaThread {
        int registros = 0;     // rows of the data statement: labels
        bool unicode = false;  // a "U" field: texto instead of linhas
        QStringList linhas;
        QString texto;
    };
    EtiquetaThread Renderiza(const QVariant& idLayout, const QString& sqlDados, const Parametros& parametros,
                             const FormatSettings& formatos);

    // Opens the layout's fields in register and field order (the label
    // thread's query also reads ELIMINA_ESPACO_VAZIO).
    void AbreCampos(const QVariant& idLayout, VarianteLayout variante);
    // Appends the column of the field query's current row to sqlEtiqueta:
    // the weighing screen's form, and the label thread's (which also switches
    // to Unicode output at a "U" field). Q_Dados must be open on the data statement.
    void AdicionaCampoLayout();
    void MontaCampoLayout();
    bool saidaUnicode() const { return unicode_; }

    Query Q_Dados;   // the layout's data statement, with the parameters bound
    Query Q_Campos;  // the layout's fields
    QString sqlEtiqueta;  // the statement under construction

private:
    // Builds the label statement over sqlDados and hands each of its rows
    // (column names, values as text) to linha; the number of rows.
    int percorre(const QVariant& idLayout, const QString& sqlDados, const Parametros& parametros,
                 VarianteLayout variante, const FormatSettings& formatos,
                 const std::function<void(const QStringList& nomes, const QStringList& valores)>& linha);
    void acrescentaCampo(VarianteLayout variante);
    void vinculaParametros(Query& query, const Parametros& parametros);

    bool unicode_ = false;
};

} // namespace talvo
