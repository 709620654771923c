/*
 * Holds the named parameters of a label print job and fills ZPL templates with rows from the
 * layout's data statement. GeraEtiquetasZPL chooses the template column by printer resolution and
 * checks that every parameter the statement declares is in the list. It then binds their converted
 * values and passes one filled template per data row to a callback, and ImprimeEtiquetaZPL sends
 * each one to a port. ParametrosDoVocabulario maps the declared names to values of a TEtiqueta. It
 * uses the machine and companies that BuscaFontesParametros looks up beforehand, and only for
 * names the statement declares.
 */
#include "ParametrosEtiqueta.h"

#include "EnvioImpressora.h"
#include "Query.h"
#include "RotinasBanco.h"
#include "SqlEtiquetas.h"
#include "U_GeraEtiquetaProducao.h"

namespace talvo {

TParametrosEtiquetaList::TParametrosEtiquetaList(TSessaoEtiqueta sessao) : sessao_(std::move(sessao)) {}

// The list owns each item. Get and GetParam return plain pointers, which keep pointing at the item
// even as the vector grows.
int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> parametro)
{
    itens_.push_back(std::move(parametro));
    return int(itens_.size()) - 1;
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int indice) const
{
    // at() raises std::out_of_range for a bad index; a negative one converts to a huge size_t and
    // raises too.
    return itens_.at(size_t(indice)).get();
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& nome) const
{
    // Names match ignoring case; among duplicates the first one added is returned, and nullptr
    // means no match.
    const QString procurado = nome.toUpper();
    for (const auto& p : itens_)
        if (p->nome.toUpper() == procurado)
            return p.get();
    return nullptr;
}

QString TParametrosEtiquetaList::resolucaoDaEstacao() const
{
    Query q(sessao_.alias);
    q.sql() = sqletiquetas::ResolucaoImpressora;
    q.paramByName(QStringLiteral("codigo_empresa")).setValue(sessao_.empresa);
    q.paramByName(QStringLiteral("estacao")).setValue(sessao_.terminal);
    q.open();
    // A station without a row, or whose row names none, prints at 203 dpi.
    const QString resolucao = q.isEmpty() ? QString() : q.field(0).value().toString().trimmed();
    return resolucao.isEmpty() ? QStringLiteral("1") : resolucao;
}

void TParametrosEtiquetaList::GeraEtiquetasZPL(const QString& sqlFixa, const QString& resolucao, double idLayout,
                                               const std::function<void(const QString&)>& etiqueta)
{
    const QString id = TextoNumero(idLayout);
    // A non-empty resolucao passed in overrides the station's; only an empty one triggers the
    // station lookup.
    const QString escolhida = resolucao.isEmpty() ? resolucaoDaEstacao() : resolucao;

    Query layout(sessao_.alias);
    layout.sql() = sqletiquetas::LayoutModelo;
    layout.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setValue(idLayout);
    layout.open();
    if (layout.isEmpty())
        throw ErroImpressao(tr("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    if (layout.fieldByName(QStringLiteral("SQL")).value().toString().trimmed().isEmpty())
        throw ErroImpressao(tr("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
    // Its index selects both the template column and the empty-template message below, which are
    // listed in the same order.
    const std::optional<int> indice = ModeloDaResolucao(escolhida);
    if (!indice)
        throw ErroImpressao(tr("A resolução de impressora (%1) do Layout Etiqueta (%2) não é 1, 2 nem 3. Por favor verifique.")
                   .arg(escolhida, id));
    static const char* const Colunas[] = {"LAYOUT_ETIQUETA", "LAYOUT_ETIQUETA_300DPI", "LAYOUT_ETIQUETA_600DPI"};
    const QString modelo = layout.fieldByName(QLatin1String(Colunas[*indice])).value().toString();
    if (modelo.trimmed().isEmpty()) {
        const QString mensagens[] = {
            tr("O campo Código ZPL 203 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique."),
            tr("O campo Código ZPL 300 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique."),
            tr("O campo Código ZPL 600 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.")};
        throw ErroImpressao(mensagens[*indice].arg(id));
    }

    Query dados(sessao_.alias);
    // A non-blank sqlFixa replaces the layout's own SQL, yet the layout's SQL must still be
    // non-blank to get this far.
    dados.sql() = QStringList{sqlFixa.trimmed().isEmpty() ? layout.fieldByName(QStringLiteral("SQL")).value().toString()
                                                           : sqlFixa};
    // Every declared name is checked before any is bound, so a single unknown name fails the job
    // before the query is touched.
    const QStringList declarados = dados.paramNames();
    for (const QString& nome : declarados)
        if (!GetParam(nome))
            throw ErroImpressao(tr("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                       .arg(nome, id));
    for (const QString& nome : declarados) {
        const TParametrosEtiqueta& p = *GetParam(nome);
        // Each value is converted by its declared type under the session formats. A failed
        // conversion stops the job with the parameter's name, value and type.
        const std::optional<QVariant> valor = ValorDoParametro(p.valor, p.tipoDados, sessao_.formatos);
        if (!valor)
            throw ErroImpressao(tr("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                       .arg(nome, sessao_.formatos.toText(p.valor))
                       .arg(p.tipoDados));
        dados.paramByName(nome).setValue(*valor);
    }

    // Each data row becomes one label: its columns, paired with their values as text, fill a fresh
    // copy of the template.
    dados.open();
    for (dados.first(); !dados.eof(); dados.next()) {
        QList<ColunaModelo> colunas;
        for (int c = 0; c < dados.fieldCount(); ++c)
            colunas.append({dados.field(c).name(), sessao_.formatos.toText(dados.field(c).value())});
        etiqueta(PreencheModelo(modelo, colunas));
    }
}

bool TParametrosEtiquetaList::ImprimeEtiquetaZPL(const QString& porta, const QString& sqlFixa, const QString& resolucao,
                                                 double idLayout)
{
    // Each label is sent as soon as it is filled, and the layout's use is marked after each send.
    // A failure mid-way therefore leaves the earlier labels printed and marked.
    GeraEtiquetasZPL(sqlFixa, resolucao, idLayout, [&](const QString& etiqueta) {
        EnviaTextoImpressora(etiqueta, porta);
        MarcaUsoLayout(sessao_.alias, idLayout);
    });
    // Always true; every failure arrives as an exception from the steps above.
    return true;
}

std::vector<TParametrosEtiqueta> ParametrosDoVocabulario(const TEtiqueta& e, const QStringList& declarados,
                                                         UsoParametros uso, const FontesParametros& fontes)
{
    const bool modelo = uso == UsoParametros::Modelo;
    // The production line's company, when it was looked up, wins over the job's. Outside model
    // use, a null from that lookup falls back to the job's company; in model use the null stays.
    QVariant empresa = fontes.empresaLinha.value_or(e.codigoEmpresa);
    if (!modelo && empresa.isNull())
        empresa = e.codigoEmpresa;
    // A date the job does not carry binds as null.
    const auto data = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Outside model use only the date of the expiry is kept, at midnight, so 14:30 on a day binds
    // as 00:00 of that day. An invalid date still binds as null.
    const QVariant validade = data(modelo ? e.dataValidade : QDateTime(e.dataValidade.date(), QTime(0, 0)));

    struct Entrada {
        const char* nome;
        int tipo;
        QVariant valor;
        // Marks DATA, RASTREABILIDADE, ID_TABELA_PCP and ID_ITEM_TABELA_PCP, which are offered
        // only in model use.
        bool soModelo = false;
    };
    const Entrada vocabulario[] = {
        {"ID_LOTE_ENTRADA", ftFloat, e.idLoteEntrada},
        {"NUMERO_CAIXA", ftString, e.numeroCaixa},
        {"ID_IDIOMA", ftFloat, e.idIdioma},
        {"MAQUINA", ftString, fontes.maquina},
        {"DATA_IMPRESSA", ftDateTime, data(e.dataImpressa)},
        {"DATA_PRODUCAO", ftDateTime, data(e.dataProducao)},
        {"DATA", ftDateTime, data(e.dataProducao), true},
        {"PESO", ftFloat, e.pesoLiquido},
        {"NUMERO_LOTE", ftFloat, e.numeroLote},
        {"DATA_VALIDADE", ftDateTime, validade},
        {"QUANTIDADE", ftFloat, e.qtdPC},
        {"CODIGO_PRODUTO", ftString, e.codigoProduto},
        {"TARA_CAIXA", ftFloat, e.taraCaixa},
        {"TARA_EMBALAGEM", ftFloat, e.taraEmbalagem},
        {"PESO_BRUTO", ftFloat, e.pesoBruto},
        {"PESO_LIQUIDO", ftFloat, e.pesoLiquido},
        {"SEQUENCIAL_PRODUTO", ftFloat, e.sequencialProduto},
        {"CODIGO_EMPRESA", ftFloat, empresa},
        {"EMPRESA", ftFloat, empresa},
        {"CLIENTE", ftFloat, e.codigoCliente},
        {"CODIGO_FABRICA", ftString, e.codigoFabricaCodBar},
        {"PRODUTO_SIMILAR", ftString, e.codigoProdutoSimilar},
        {"SEQUENCIAL_PRODUTO_SIMILAR", ftFloat, e.sequencialProdutoSimilar},
        {"ID_CARCACA_PESAGEM", ftFloat, e.idCarcacaPesagem},
        {"CRACHA", ftString, e.cracha},
        {"DATA_ABATE", ftDateTime, e.dataAbate},
        {"EMPRESA_CONECTADA", ftFloat, fontes.empresaConectada},
        {"ID_PALLET", ftFloat, e.idPallet},
        {"ID_GANCHEIRA", ftFloat, e.idGancheira},
        {"BANDA", ftInteger, e.banda},
        {"RASTREABILIDADE", ftString, e.rastreabilidade, true},
        {"ID_TABELA_PCP", ftFloat, e.idTabelaPcp, true},
        {"ID_ITEM_TABELA_PCP", ftFloat, e.idItemTabelaPcp, true},
    };
    std::vector<TParametrosEtiqueta> parametros;
    // The result follows the declared order and keeps each name's own spelling. A name that is not
    // in the table, or that is model-only outside model use, gets no entry.
    for (const QString& nome : declarados)
        for (const Entrada& v : vocabulario)
            if (nome.compare(QLatin1String(v.nome), Qt::CaseInsensitive) == 0 && (modelo || !v.soModelo)) {
                parametros.push_back({nome, v.valor, v.tipo});
                break;
            }
    return parametros;
}

FontesParametros BuscaFontesParametros(const TEtiqueta& e, const QStringList& declarados, const TSessaoEtiqueta& sessao)
{
    const auto declara = [&declarados](const char* nome) { return declarados.contains(QLatin1String(nome), Qt::CaseInsensitive); };
    FontesParametros fontes;
    // Each lookup runs only when the statement declares a name that needs it, so undeclared names
    // cost no query.
    if (declara("MAQUINA"))
        fontes.maquina = BuscaValor(QStringLiteral("TALVO_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                                    QStringLiteral("UPPER(ESTACAO)"), QString(), sessao.terminal.toUpper(), sessao.alias);
    // A job with idLinhaProducao 0 leaves empresaLinha empty, so ParametrosDoVocabulario uses the
    // job's own company.
    if ((declara("CODIGO_EMPRESA") || declara("EMPRESA")) && e.idLinhaProducao != 0)
        fontes.empresaLinha = BuscaValor(QStringLiteral("TALVO_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                         QStringLiteral("ID_LINHA_PRODUCAO"), QString(), e.idLinhaProducao, sessao.alias);
    // The connected company is always filled from the session, whether or not it is declared.
    fontes.empresaConectada = sessao.empresa;
    return fontes;
}

} // namespace talvo
