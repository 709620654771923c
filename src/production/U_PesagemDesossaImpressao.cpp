/*
 * Builds the "Resumo de Pesagem para Desossa" report for the production order the list has
 * selected, in an analytic or a synthetic (summary) form. The dialog's radio group picks the form
 * and its checkbox turns quality subtotals on or off. `produz` fills the chosen main query from
 * the `ContextoEntradaProducao` (company, production date, order) and opens it. It then builds the
 * matching `RelatorioPesagemDesossa` subclass and hands it to a callback that previews, prints or
 * saves a PDF. The base class walks the rows and calls the subclass hooks for detail lines, group
 * footers and the grand total. The analytic form opens the dialog's totals queries for those; the
 * synthetic form sums the rows itself.
 */
#include "U_PesagemDesossaImpressao.h"

#include "ContextoEntradaProducao.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "Relatorio.h"
#include "SqlEntradaProducao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace talvo {

namespace {

const QString Sistema = QStringLiteral("Talvo");

// Takes the mask as a Latin-1 literal so the call sites can pass plain string constants.
QString formata(const QVariant& valor, const char* mascara)
{
    return FormataMascara(valor, QString::fromLatin1(mascara));
}

// Rows of the chosen kind's query walked by species and product, under the
// order's header; the kinds fill in the detail and the totals.
class RelatorioPesagemDesossa : public Relatorio {
public:
    RelatorioPesagemDesossa(const QString& titulo, TF_PesagemDesossaImpressao& tela, Query& dados)
        : Relatorio(titulo), tela_(tela), dados_(dados)
    {
        setSistema(Sistema);
    }

protected:
    // Species and product of a row.
    struct Grupo {
        QVariant especie;
        QVariant produto;
    };

    // The main query must already be open; `produz` opens it and only builds a report when it
    // returned rows.
    void monta() override
    {
        carregaEmpresa();
        dados_.first();
        // The order id comes from the first row and is bound into every totals query that `abre`
        // and the analytic detail open.
        ordem_ = campo("ID_ORDEM_PRODUCAO").value();
        setCamposCabecalho({
            {QStringLiteral("Ordem de Produção:"), campo("ID_ORDEM_PRODUCAO").asString()},
            {QStringLiteral("Procedência:"), campo("DESCRICAO_PROCEDENCIA").asString()},
            {QStringLiteral("Data:"), formata(campo("DATA").value(), "dd/mm/yyyy")},
            {QStringLiteral("Placa:"), campo("PLACA").asString()},
            {QStringLiteral("Total Estimado:"), campo("QUANTIDADE").asString()},
            {QStringLiteral("N. Certificado:"), campo("NUMERO_CERTIFICADO").asString()},
        });
        defineColunas({{QString(), 5},
                       {QStringLiteral("Peças"), 1.6, Qt::AlignRight},
                       {QStringLiteral("Kg"), 1.8, Qt::AlignRight},
                       {QString(), 2.4, Qt::AlignRight}});
        Grupo anterior;
        bool primeiro = true;
        for (; !dados_.eof(); dados_.next()) {
            const Grupo atual{campo("ID_ESPECIE_GADO").value(), campo("SEQUENCIAL_PRODUTO").value()};
            // Trace for rows (species A, product 1), (A,1), (A,2), (B,3). Row 1 prints both
            // headers. Row 2 prints only a detail with `novoProduto` false. Row 3 closes product
            // A/1 and opens product 2. Row 4 closes A/2, then species A, then opens B and product
            // 3.
            const bool novaEspecie = primeiro || atual.especie != anterior.especie;
            const bool novoProduto = novaEspecie || atual.produto != anterior.produto;
            // Footers of the previous group come before the new headers, the product footer first,
            // because a species change is also a product change.
            if (!primeiro && novoProduto)
                rodapeProduto(anterior);
            if (!primeiro && novaEspecie)
                rodapeEspecie(anterior);
            if (novaEspecie)
                cabecalhoGrupo(QStringLiteral("Espécie: ") + campo("DESCRICAO_ESPECIE_GADO").asString());
            if (novoProduto)
                cabecalhoGrupo(QStringLiteral("Produto: %1 - %2")
                                   .arg(campo("CODIGO_PRODUTO").asString(), campo("DESCRICAO_PRODUTO").asString()),
                               1);
            detalhe(atual, novoProduto);
            anterior = atual;
            primeiro = false;
        }
        // Closes the last product and species, which the loop never reaches because no following
        // row differs from them.
        rodapeProduto(anterior);
        rodapeEspecie(anterior);
        totalGeral();
    }

    // The current row; novoProduto when it opens a product group.
    virtual void detalhe(const Grupo& grupo, bool novoProduto) = 0;
    virtual void rodapeProduto(const Grupo& grupo) = 0;
    virtual void rodapeEspecie(const Grupo& grupo) = 0;
    virtual void totalGeral() = 0;

    Field& campo(const char* nome) { return dados_.fieldByName(QString::fromLatin1(nome)); }
    // Read when the report is built; the same checkbox was also bound as QUEBRA_QUALIDADE (1 or 0)
    // into the main query.
    bool quebra() const { return tela_.ckBoxQuebra->isChecked(); }

    // Opens a totals query for the order and as much of the group as it asks for.
    void abre(Query& q, const Grupo& grupo)
    {
        q.close();
        // Only parameters the query declares are bound, matched case-insensitively. So the
        // grand-total query gets just the order, while the group totals also get species and
        // product.
        const QStringList parametros = q.paramNames();
        auto liga = [&](const QString& nome, const QVariant& valor) {
            if (parametros.contains(nome, Qt::CaseInsensitive))
                q.paramByName(nome).setValue(valor);
        };
        liga(QStringLiteral("ORDEM_PRODUCAO"), ordem_);
        liga(QStringLiteral("ESPECIE"), grupo.especie);
        liga(QStringLiteral("SEQUENCIAL_PRODUTO"), grupo.produto);
        q.open();
    }

    TF_PesagemDesossaImpressao& tela_;
    Query& dados_;
    QVariant ordem_;
};

class RelatorioAnalitico : public RelatorioPesagemDesossa {
public:
    explicit RelatorioAnalitico(TF_PesagemDesossaImpressao& tela)
        : RelatorioPesagemDesossa(QStringLiteral("Resumo de Pesagem para Desossa - Analítico"), tela, tela.Q_Relatorio)
    {
    }

protected:
    // The weights of a quality group, once for the group (its rows differ only in their tares).
    void detalhe(const Grupo& grupo, bool novoProduto) override
    {
        const QVariant qualidade = campo("ID_QUALIDADE_CARCACA").value();
        // `qualidade_` persists across rows. A new product always reopens the weights, even if its
        // first quality equals the last one printed.
        if (!novoProduto && qualidade == qualidade_)
            return;
        qualidade_ = qualidade;
        tela_.SubTotalPeca = 0;
        tela_.SubTotalPeso = 0;
        Query& q = tela_.Q_Peso;
        q.close();
        q.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setValue(ordem_);
        q.paramByName(QStringLiteral("QUALIDADE")).setValue(qualidade);
        q.paramByName(QStringLiteral("ESPECIE")).setValue(grupo.especie);
        q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(grupo.produto);
        q.open();
        // The piece count is the number of weight rows returned for the quality, not a summed
        // quantity column.
        tela_.SubTotalPeca = q.recordCount();
        QString pesos;
        for (q.first(); !q.eof(); q.next()) {
            // Each weight is followed by " -"; two weights 12.5 and 13 give roughly " 12,500 -
            // 13,000 -", subject to FormataMascara's formatting.
            pesos += QLatin1Char(' ') + formata(q.fieldByName(QStringLiteral("PESO")).value(), "#,##0.000") +
                     QStringLiteral(" -");
            tela_.SubTotalPeso += q.fieldByName(QStringLiteral("PESO")).asFloat();
        }
        q.close();
        paragrafo(pesos, 2);
        if (quebra())
            linha({QStringLiteral("Subtotal    Qualidade: ") + campo("DESCRICAO_QUALIDADE_CARCACA").asString(),
                   formata(tela_.SubTotalPeca, "#,##0.00"), formata(tela_.SubTotalPeso, "#,##0.000")});
        // The subtotal fields on the dialog are shared scratch values, zeroed again so nothing
        // carries into the next quality group.
        tela_.SubTotalPeca = 0;
        tela_.SubTotalPeso = 0;
    }

    void rodapeProduto(const Grupo& grupo) override
    {
        Query& q = tela_.Q_SomaProduto;
        abre(q, grupo);
        rodapeGrupo({QStringLiteral("Total do Produto: "),
                     formata(q.fieldByName(QStringLiteral("QUANTIDADE")).value(), "#,##0.00") + QStringLiteral(" Peças"),
                     formata(q.fieldByName(QStringLiteral("PESO")).value(), "#,##0.00") + QStringLiteral(" Kg"),
                     QStringLiteral("Tara Média ") +
                         formata(q.fieldByName(QStringLiteral("TARA_MEDIA")).value(), "#,##0.000") +
                         QStringLiteral(" Kg")});
        q.close();
        espaco(alturaLinha() / 2);
    }

    void rodapeEspecie(const Grupo& grupo) override
    {
        Query& q = tela_.Q_SomaEspecie;
        abre(q, grupo);
        rodapeGrupo({QStringLiteral("Total da Espécie: "),
                     formata(q.fieldByName(QStringLiteral("QUANTIDADE")).value(), "#,##0.00"),
                     formata(q.fieldByName(QStringLiteral("PESO")).value(), "#,##0.00")});
        q.close();
        espaco(alturaLinha());
    }

    void totalGeral() override
    {
        Query& q = tela_.Q_SomaTotal;
        // An empty group leaves species and product null; `abre` binds them only if the query asks
        // for them.
        abre(q, {});
        resumo({QStringLiteral("Total Geral"), formata(q.fieldByName(QStringLiteral("QUANTIDADE")).value(), "#,##0.000"),
                formata(q.fieldByName(QStringLiteral("PESO")).value(), "#,##0.000")});
        q.close();
    }

private:
    QVariant qualidade_;
};

class RelatorioSintetico : public RelatorioPesagemDesossa {
public:
    explicit RelatorioSintetico(TF_PesagemDesossaImpressao& tela)
        : RelatorioPesagemDesossa(QStringLiteral("Resumo de Pesagem para Desossa - Sintético"), tela,
                                  tela.Q_RelatorioSintetico)
    {
    }

protected:
    // Pieces and weight summed from the rows' TOTAL_PECAS and TOTAL_PESO.
    struct Soma {
        double pecas = 0;
        double peso = 0;
    };

    void detalhe(const Grupo&, bool) override
    {
        const Soma linha_{campo("TOTAL_PECAS").asFloat(), campo("TOTAL_PESO").asFloat()};
        // Each row feeds all three levels at once; the product and species sums are emptied by
        // their footers, the grand total never is.
        for (Soma* s : {&produto_, &especie_, &geral_}) {
            s->pecas += linha_.pecas;
            s->peso += linha_.peso;
        }
        if (quebra())
            linha(celulas(QStringLiteral("Qualidade: ") + campo("DESCRICAO_QUALIDADE_CARCACA").asString(), linha_));
    }
    void rodapeProduto(const Grupo&) override
    {
        // `std::exchange` prints the accumulated product sum and resets it to zero in one step, so
        // the next product starts from nothing.
        rodapeGrupo(celulas(QStringLiteral("Total Produto:"), std::exchange(produto_, {})));
        espaco(alturaLinha() / 2);
    }
    void rodapeEspecie(const Grupo&) override
    {
        rodapeGrupo(celulas(QStringLiteral("Total Espécie:"), std::exchange(especie_, {})));
        espaco(alturaLinha());
    }
    // `geral_` is never reset, so each report object yields one grand total; `produz` builds a
    // fresh object on each call.
    void totalGeral() override { resumo(celulas(QStringLiteral("Total Geral:"), geral_)); }

private:
    static QStringList celulas(const QString& rotulo, const Soma& s)
    {
        return {rotulo, formata(s.pecas, "#,0;-#,0") + QStringLiteral(" Peças"),
                formata(s.peso, "#,0.000;-#,0.000") + QStringLiteral(" Kg")};
    }

    Soma produto_, especie_, geral_;
};

} // namespace

TCF_PesagemDesossaImpressao::TCF_PesagemDesossaImpressao(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossaImpressao"));
    setWindowTitle(QStringLiteral("Impressão Pesagens Desossa"));

    rgTipoImpressao = new QGroupBox(QStringLiteral("Tipo de Impressão do Relatório"), Conteudo);
    rgTipoImpressao->setObjectName(QStringLiteral("rgTipoImpressao"));
    rbAnalitico = new QRadioButton(QStringLiteral("&Analítico"), rgTipoImpressao);
    rbAnalitico->setObjectName(QStringLiteral("rbAnalitico"));
    rbSintetico = new QRadioButton(QStringLiteral("&Sintético (Resumo)"), rgTipoImpressao);
    rbSintetico->setObjectName(QStringLiteral("rbSintetico"));
    grupoTipo = new QButtonGroup(this);
    // The button ids are the `TipoImpressao` values, which `tipoImpressao` reads back through
    // `checkedId`.
    grupoTipo->addButton(rbAnalitico, Analitico);
    grupoTipo->addButton(rbSintetico, Sintetico);
    // Analytic with quality breaks is the default selection.
    rbAnalitico->setChecked(true);
    auto* tipos = new QVBoxLayout(rgTipoImpressao);
    tipos->addWidget(rbAnalitico);
    tipos->addWidget(rbSintetico);

    ckBoxQuebra = new QCheckBox(QStringLiteral("Fazer Quebra Pela Qualidade da Carcaça"), Conteudo);
    ckBoxQuebra->setObjectName(QStringLiteral("ckBoxQuebra"));
    ckBoxQuebra->setChecked(true);

    auto* layout = new QVBoxLayout(Conteudo);
    layout->addWidget(rgTipoImpressao);
    layout->addWidget(ckBoxQuebra);
    layout->addStretch(1);
}

TCF_PesagemDesossaImpressao::TipoImpressao TCF_PesagemDesossaImpressao::tipoImpressao() const
{
    // Any id other than Sintetico, including -1 when no button is checked, means Analitico.
    return grupoTipo->checkedId() == Sintetico ? Sintetico : Analitico;
}

TF_PesagemDesossaImpressao::TF_PesagemDesossaImpressao(const ContextoEntradaProducao& contexto, QWidget* parent)
    : TCF_PesagemDesossaImpressao(parent), contexto_(contexto)
{
    Q_Relatorio.sql() = sqlentrada::RelatorioAnalitico;
    Q_RelatorioSintetico.sql() = sqlentrada::RelatorioSintetico;
    Q_Peso.sql() = sqlentrada::PesosDoProduto;
    Q_SomaProduto.sql() = sqlentrada::SomaProduto;
    Q_SomaEspecie.sql() = sqlentrada::SomaEspecie;
    Q_SomaTotal.sql() = sqlentrada::SomaTotal;

    // Preview and print both route here; `B_VisualizaClick` tells them apart by the sender.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
}

TF_PesagemDesossaImpressao::~TF_PesagemDesossaImpressao() = default;

bool TF_PesagemDesossaImpressao::produz(const std::function<void(Relatorio&)>& saida)
{
    const bool analitico = tipoImpressao() == Analitico;
    Query& q = analitico ? Q_Relatorio : Q_RelatorioSintetico;
    // Both queries are closed on every path.
    struct Fecha {
        TF_PesagemDesossaImpressao& t;
        ~Fecha()
        {
            t.Q_Relatorio.close();
            t.Q_RelatorioSintetico.close();
        }
    } fecha{*this};
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.ordem(QStringLiteral("CODIGO_EMPRESA")));
    q.paramByName(QStringLiteral("DATA_DESOSSA")).setValue(contexto_.dataProducao());
    q.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setValue(contexto_.ordem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    // The quality-break choice also shapes the main query itself, not only the subtotal lines.
    q.paramByName(QStringLiteral("QUEBRA_QUALIDADE")).setValue(ckBoxQuebra->isChecked() ? 1 : 0);
    q.open();
    // An empty result shows a warning and returns false without calling the callback.
    if (q.isEmpty()) {
        Interacao::atual().mensagem(windowTitle(), QStringLiteral("Não há nada a ser impresso!!!"),
                                    Interacao::Icone::Aviso);
        return false;
    }
    if (analitico) {
        RelatorioAnalitico relatorio(*this);
        saida(relatorio);
    } else {
        RelatorioSintetico relatorio(*this);
        saida(relatorio);
    }
    return true;
}

void TF_PesagemDesossaImpressao::B_VisualizaClick(QObject* sender)
{
    produz([this, sender](Relatorio& relatorio) {
        // Only the print button prints; any other sender, including a null one, gets a preview.
        if (sender == B_Imprime)
            Imprime(relatorio);
        else
            Preview(relatorio);
    });
}

bool TF_PesagemDesossaImpressao::SalvaPdf(const QString& arquivo)
{
    // Stays false when there is nothing to print, because the callback then never runs.
    bool gravou = false;
    produz([&](Relatorio& relatorio) { gravou = relatorio.salvaPdf(arquivo); });
    return gravou;
}

} // namespace talvo
