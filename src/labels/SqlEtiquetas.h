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

// Every statement above by name.
std::vector<TInstrucao> Instrucoes();

} // namespace talvo::sqletiquetas
