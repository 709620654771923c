#pragma once
// Every statement of the labels module, in one place and one style: the text
// with :NAME parameters, values always bound. (A layout's own data statement
// is the layout's, stored with it.)

#include "Instrucoes.h"

#include <QStringList>

#include <vector>

namespace talvo::sqletiquetas {

// A layout's fields in register and field order: the weighing screen's
// query, and the label thread's, which also reads ELIMINA_ESPACO_VAZIO.
extern const QStringList CamposLayout;
extern const QStringList CamposLayoutThread;
// The graphic packages, checked when a layout in use (scratch list :CHAVE) needs them.
extern const QStringList PacotesGrf;
// The layouts in use (scratch list :CHAVE).
extern const QStringList LayoutsGrf;
// The files of the packages chosen (scratch list :CHAVE), and one file's printer commands.
extern const QStringList ArquivosGrf;
extern const QStringList ConteudoArquivoGrf;
// The record of a file sent to a printer.
extern const QStringList LogArquivoGrf;

// A layout's header as the label thread reads it (NOVO_LAYOUT null read as 0).
extern const QStringList CabecalhoLayout;
// A template layout: its data statement and its three templates.
extern const QStringList LayoutModelo;
// The label printer resolution of a terminal of a company.
extern const QStringList ResolucaoImpressora;
// The box numbering of the company of a production line.
extern const QStringList NumeracaoCaixa;
// A second copy: the box marked (answering its mark before), the mark put
// back, and the copy's record.
extern const QStringList MarcaSegundaVia;
extern const QStringList RestauraSegundaVia;
extern const QStringList LogSegundaVia;
// The screens' session as a label job takes it (role, formats, company), and
// the same settings put on the label thread's own connection.
// The label data of a box, and of a weighing, for the label command.
extern const QStringList CaixaEtiqueta;
extern const QStringList PesagemEtiqueta;
// The second-copy dialog: a box (:ID_LOTE_ENTRADA) still in stock and on no
// order's lot, with what it shows; the motives for the search.
extern const QStringList EtiquetaSegundaVia;
extern const QStringList BuscaMotivo;

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqletiquetas
