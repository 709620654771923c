/*
 * Builds one label statement over a layout's data statement and walks its rows. percorre first
 * opens Q_Dados so each variable field's server column type is known. It then reads the fields
 * through Q_Campos, adds one column per field to sqlEtiqueta, wraps the result around the data
 * statement with SqlEtiqueta, and hands every row to a callback. Imprime writes each row's lines
 * to an output, while Renderiza collects them for the label thread. Q_Dados, Q_Campos, sqlEtiqueta
 * and unicode_ carry state between these steps, so the order inside percorre matters.
 */
#include "LayoutCampos.h"

#include "DatabaseError.h"
#include "RotinasBanco.h"
#include "SaidaEtiqueta.h"
#include "SqlEtiquetas.h"

namespace talvo {

TLayoutCampos::TLayoutCampos(const QString& alias) : Q_Dados(alias), Q_Campos(alias) {}

void TLayoutCampos::vinculaParametros(Query& query, const Parametros& parametros)
{
    // Used for both the data statement and the label statement, which embeds sqlDados and so needs
    // the same values bound again.
    for (const auto& [nome, valor] : parametros)
        query.paramByName(nome).setValue(valor);
}

void TLayoutCampos::Imprime(const QVariant& idLayout, const Parametros& parametros, SaidaEtiqueta& saida)
{
    // The data statement is the layout row's SQL column. A blank one stops here, before any query
    // is opened.
    const QString sqlDados = BuscaValor(QStringLiteral("TALVO_VEN.LAYOUT_EXP"), QStringLiteral("SQL"),
                                        QStringLiteral("ID_LAYOUT_EXP"), QString(), idLayout)
                                 .toString();
    if (sqlDados.trimmed().isEmpty())
        throw DatabaseError(
            QStringLiteral("O Layout (%1) não tem a instrução SQL dos dados da etiqueta!").arg(idLayout.toString()));

    // Each row's lines are written as soon as that row is read, so a failure on a later row leaves
    // the earlier labels already written.
    percorre(idLayout, sqlDados, parametros, VarianteLayout::Tela, FormatSettings::current(),
             [&saida](const QStringList& nomes, const QStringList& valores) {
                 for (const QString& linha : LinhasDaEtiqueta(nomes, valores))
                     saida.EscreveLinha(linha);
             });
}

TLayoutCampos::EtiquetaThread TLayoutCampos::Renderiza(const QVariant& idLayout, const QString& sqlDados,
                                                       const Parametros& parametros, const FormatSettings& formatos)
{
    EtiquetaThread etiqueta;
    QList<QPair<QStringList, QStringList>> registros;
    etiqueta.registros = percorre(idLayout, sqlDados, parametros, VarianteLayout::Thread, formatos,
                                  [&registros](const QStringList& nomes, const QStringList& valores) {
                                      registros.append({nomes, valores});
                                  });
    // Unicode output is on once any field is a "U" field, for every row.
    etiqueta.unicode = unicode_;
    // Each row contributes either its Unicode text or its lines. registros is the label
    // statement's row count as returned by percorre.
    for (const auto& [nomes, valores] : registros) {
        if (etiqueta.unicode)
            etiqueta.texto += TextoUnicodeDaLinha(nomes, valores);
        else
            etiqueta.linhas += LinhasDaEtiqueta(nomes, valores);
    }
    return etiqueta;
}

int TLayoutCampos::percorre(const QVariant& idLayout, const QString& sqlDados, const Parametros& parametros,
                            VarianteLayout variante, const FormatSettings& formatos,
                            const std::function<void(const QStringList&, const QStringList&)>& linha)
{
    // Q_Dados must be open on sqlDados before any field is added, because acrescentaCampo reads
    // its column type oids.
    Q_Dados.close();
    Q_Dados.sql() = QStringList{sqlDados};
    vinculaParametros(Q_Dados, parametros);
    Q_Dados.open();

    AbreCampos(idLayout, variante);
    // sqlEtiqueta is emptied before the build and again after use, so no columns from an earlier
    // call end up in this statement.
    sqlEtiqueta.clear();
    for (Q_Campos.first(); !Q_Campos.eof(); Q_Campos.next())
        acrescentaCampo(variante);

    // A separate query on the same database runs the wrapped statement, leaving Q_Dados open on
    // the plain data statement.
    Query etiquetas(Q_Dados.databaseName());
    etiquetas.sql() = QStringList{SqlEtiqueta(sqlEtiqueta, sqlDados)};
    sqlEtiqueta.clear();
    vinculaParametros(etiquetas, parametros);
    etiquetas.open();
    QStringList nomes;
    // Column names are read once. Every row's values are turned into text with formatos, and both
    // lists reach the callback in column order.
    for (int c = 0; c < etiquetas.fieldCount(); ++c)
        nomes << etiquetas.field(c).name();
    for (etiquetas.first(); !etiquetas.eof(); etiquetas.next()) {
        QStringList valores;
        for (int c = 0; c < etiquetas.fieldCount(); ++c)
            valores << formatos.toText(etiquetas.field(c).value());
        linha(nomes, valores);
    }
    return etiquetas.recordCount();
}

void TLayoutCampos::AbreCampos(const QVariant& idLayout, VarianteLayout variante)
{
    const bool thread = variante == VarianteLayout::Thread;
    // Reset here, so unicode_ reflects only the fields of the layout being opened.
    unicode_ = false;
    Q_Campos.close();
    Q_Campos.sql() = thread ? sqletiquetas::CamposLayoutThread : sqletiquetas::CamposLayout;
    Q_Campos.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setValue(idLayout);
    Q_Campos.open();
}

void TLayoutCampos::AdicionaCampoLayout()
{
    acrescentaCampo(VarianteLayout::Tela);
}

void TLayoutCampos::MontaCampoLayout()
{
    acrescentaCampo(VarianteLayout::Thread);
}

void TLayoutCampos::acrescentaCampo(VarianteLayout variante)
{
    CampoLayout campo;
    campo.ordemRegistro = Q_Campos.fieldByName(QStringLiteral("ORDEM_REGISTRO")).asString();
    campo.fixo = Q_Campos.fieldByName(QStringLiteral("FIXO")).asInteger() == 1;
    campo.tipo = Q_Campos.fieldByName(QStringLiteral("TIPO")).asString();
    campo.formato = Q_Campos.fieldByName(QStringLiteral("FORMATO")).asString();
    campo.tamanho = int(Q_Campos.fieldByName(QStringLiteral("TAMANHO")).asInteger());
    campo.conteudo = Q_Campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
    // Only the thread's field query returns this column, so only that variant reads it.
    if (variante == VarianteLayout::Thread)
        campo.eliminaEspacoVazio = Q_Campos.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger() == 1;

    TipoColunaLayout tipoColuna = TipoColunaLayout::Texto;
    // Variable fields get their kind from the type of the Q_Dados column named by CONTEUDO; any
    // other field keeps the Texto kind.
    if (CampoVariavel(campo, variante))
        tipoColuna = TipoColunaDoServidor(Q_Dados.fieldByName(campo.conteudo).typeOid());
    AcrescentaExpressao(sqlEtiqueta, ExpressaoCampoLayout(campo, tipoColuna, variante), variante);
    // One "U" field is enough to switch the whole label to Unicode output.
    if (variante == VarianteLayout::Thread && campo.tipo == QLatin1String("U"))
        unicode_ = true;
}

} // namespace talvo
