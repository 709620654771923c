#pragma once
// Label parameters and template labels. A template layout (NOVO_LAYOUT = 1)
// holds the printer-language text of its label once per printer resolution,
// with placeholders named after the columns of its data statement; the
// parameters the statement declares come from a parameter list, and every
// row of the statement is one label sent raw to the printer port.

#include "RegrasEtiqueta.h"
#include "SessaoEtiqueta.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace talvo {

struct TEtiqueta;

// One parameter: its name as the data statement declares it (compared
// ignoring case), the value to bind (may be null) and its data type code.
struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;
    int tipoDados = ftString;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

class TParametrosEtiquetaList {
    Q_DECLARE_TR_FUNCTIONS(TParametrosEtiquetaList)
public:
    // The list renders under the session (connection, company, terminal and
    // formats) it is given.
    explicit TParametrosEtiquetaList(TSessaoEtiqueta sessao);

    // Appends a parameter (the list owns it); its index.
    int Add(std::unique_ptr<TParametrosEtiqueta> parametro);
    PParametrosEtiqueta Get(int indice) const;
    // The first parameter of that name, ignoring case; nullptr when none.
    PParametrosEtiqueta GetParam(const QString& nome) const;
    int Count() const { return int(itens_.size()); }

    // Prints the template layout idLayout: every row of its data statement
    // (sqlFixa when not blank) is the template of the resolution (the station's
    // when resolucao is empty) filled from the row, sent to porta with
    // EnviaTextoImpressora; each label sent records the layout's use on the
    // session's connection. Raises ErroImpressao with the operator's message
    // before anything is sent when the layout, its statement or its template
    // is missing, the resolution is unknown, or a declared parameter is not in
    // the list or cannot be read as its type; a statement without rows prints
    // nothing. true once done.
    bool ImprimeEtiquetaZPL(const QString& porta, const QString& sqlFixa, const QString& resolucao, double idLayout);

    // What ImprimeEtiquetaZPL does with each label, handed to etiqueta instead
    // of a port (the label command shows them); the layout's use is not recorded.
    void GeraEtiquetasZPL(const QString& sqlFixa, const QString& resolucao, double idLayout,
                          const std::function<void(const QString& etiqueta)>& etiqueta);

private:
    QString resolucaoDaEstacao() const;

    TSessaoEtiqueta sessao_;
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// Who uses the vocabulary of label parameters: a template layout (through
// TParametrosEtiquetaList) or the label thread's field layouts, which lack
// DATA, RASTREABILIDADE, ID_TABELA_PCP and ID_ITEM_TABELA_PCP, bind
// DATA_VALIDADE as a date without time, and take the job's company whenever
// the line's comes back empty.
enum class UsoParametros { Modelo, Campos };

// What the vocabulary reads from the database for a job, only when the data
// statement declares it.
struct FontesParametros {
    QVariant maquina;           // the terminal's PARAMETRO_BALANCA row
    std::optional<QVariant> empresaLinha;  // CODIGO_EMPRESA of the job's line; none when the job has no line
    QVariant empresaConectada;  // the session's company
};

// One parameter for every name of declarados (a data statement's parameters,
// in its order) that the vocabulary knows, from the label record; the others
// are left out.
std::vector<TParametrosEtiqueta> ParametrosDoVocabulario(const TEtiqueta& etiqueta, const QStringList& declarados,
                                                         UsoParametros uso, const FontesParametros& fontes);

// The sources the declared parameters need, read over the session's connection.
FontesParametros BuscaFontesParametros(const TEtiqueta& etiqueta, const QStringList& declarados,
                                       const TSessaoEtiqueta& sessao);

} // namespace talvo
