// The weighing session's product, lot and species: the candidate products
// of the order, what a product loads (tares, minimum weight, movement form),
// the lot parameters and the species' weighing classes.

#include "SessaoPesagem.h"

#include "ContextoEntradaProducao.h"
#include "RotinasBanco.h"
#include "SqlPesagem.h"

namespace talvo {

namespace {

// A number as typed or kept as text: bound as a number, or as NULL (matching
// nothing) when it is none.
QVariant numeroOuNulo(const QString& texto)
{
    bool ok = false;
    // Trimmed first, so " 12 " binds 12 while "" or "abc" binds NULL.
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

TSessaoPesagem::TPesquisa TSessaoPesagem::sqlBuscaProduto(bool FiltroPesquisa) const
{
    const QVariant idFamilia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    sqlpesagem::TOpcoesProduto o;
    o.versaoControleEstoque = parametros_.versaoControleEstoque;
    // Family yield applies only with utiliza_rendimento 1 and a family that is neither null nor
    // zero; raw material from the order is demanded only under stock version 1.
    o.rendimentoComFamilia = parametros_.utiliza_rendimento == 1 && !idFamilia.isNull() && idFamilia.toDouble() != 0;
    o.exigeMateriaPrimaOP = parametros_.versaoControleEstoque == 1 && parametros_.exigeMateriaPrimaOP == 1;
    o.reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() == 1;
    o.substitui = linha(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD")).toInt() == 1;
    o.pesquisa = FiltroPesquisa;
    // ID_FAMILIA is always bound, even null, alongside the current order's table and product
    // sequence.
    return {sqlpesagem::BuscaProduto(o),
            {{QStringLiteral("ID_TABELA_PCP"), ordemAtual(QStringLiteral("ID_TABELA_PCP"))},
             {QStringLiteral("SEQUENCIAL_PRODUTO"), ordemAtual(QStringLiteral("SEQUENCIAL_PRODUTO"))},
             {QStringLiteral("ID_FAMILIA"), idFamilia}}};
}

TSessaoPesagem::TPesquisa TSessaoPesagem::sqlBuscaLote() const
{
    const bool rendimento = parametros_.utiliza_rendimento == 1;
    TPesquisa p{sqlpesagem::BuscaLote(rendimento),
                {{QStringLiteral("CODIGO_EMPRESA"), empresa()},
                 {QStringLiteral("USUARIO"), UsuarioBanco().trimmed()},
                 {QStringLiteral("ID_ESPECIE_GADO"), numeroOuNulo(tela_.especie.toString())}}};
    // ID_FAMILIA is added only for the yield variant, which is the one BuscaLote(rendimento)
    // builds.
    if (rendimento)
        p.parametros.insert(QStringLiteral("ID_FAMILIA"), contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    return p;
}

void TSessaoPesagem::DigitaProduto(const QString& codigo)
{
    tela_.produto = codigo;
}

void TSessaoPesagem::ProdutoEscolhido(const QVariant& codigo)
{
    // A null choice keeps the code already typed.
    if (!codigo.isNull())
        tela_.produto = codigo.toString();
    const QString produto = tela_.produto.trimmed();
    // An empty code or "0" means no product: the screen is only notified.
    if (produto.isEmpty() || produto == QLatin1String("0")) {
        mudou();
        return;
    }
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    // Only a null family is checked here, so a zero family still takes the family variant, unlike
    // sqlBuscaProduto.
    const bool daFamilia = parametros_.utiliza_rendimento == 1 && !familia.isNull();
    Query q;
    q.sql() = daFamilia ? sqlpesagem::DescricaoProdutoDaFamilia : sqlpesagem::DescricaoProduto;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    if (daFamilia)
        q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.open();
    tela_.descricaoProduto = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    // SaiProduto redoes the full load and overwrites this description.
    SaiProduto();
}

void TSessaoPesagem::descartaLeitura()
{
    // The label read and the entry are cleared, and a product the operator
    // may not type is taken off the screen.
    tela_.etiqueta.clear();
    leitura_.CodBarra.clear();
    tela_.etiquetaHabilitada = true;
    LimpaDados();
    if (tela_.produtoSomenteLeitura)
        tela_.produto.clear();
}

void TSessaoPesagem::SaiProduto()
{
    const QString codigo = tela_.produto.trimmed();
    // Any earlier refusal is cleared first, so a later refusal in this pass is the one kept.
    recusaProduto_.clear();
    if (!codigo.isEmpty() && codigo != QLatin1String("0")) {
        // The balance-arm tare is cleared before the new product loads its own.
        produto_.vTaraBalancim = 0;
        marcas_.v_erro = false;

        const QVariant lote = contexto_.ordem(QStringLiteral("NUMERO_LOTE"));
        // The order's lot is copied only when the product code differs from the last one and the
        // order has a lot, so re-entering the same product keeps the lot typed.
        if (codigo != produto_.codigoProdutoOld && !lote.isNull()) {
            produto_.codigoProdutoOld = codigo;
            tela_.lote = lote.toString();
            tela_.descricaoLote = contexto_.ordem(QStringLiteral("DESCRICAO_LOTE")).toString();
        }

        // Panel visibility is decided before the container is suggested, and the tare is computed
        // last from both.
        habilitaPaineisTara();
        SugereRecipiente();
        setTaraRecipiente();

        if (parametros_.versaoControleEstoque == 2) {
            // The order of this table that carries the product becomes the current one.
            const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));
            const QVariant atual = ordemAtual(QStringLiteral("ID_ORDEM_PRODUCAO"));
            QVariant achada;
            // The first order of the current table carrying this product wins.
            for (Q_OrdemProducao.first(); !Q_OrdemProducao.eof(); Q_OrdemProducao.next()) {
                if (Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asString() == tabela.toString() &&
                    Q_OrdemProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() == codigo) {
                    achada = Q_OrdemProducao.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value();
                    break;
                }
            }
            // The cursor moves to the order found, or back to the current one when none matches.
            Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), achada.isNull() ? atual : achada);
            if (!achada.isNull()) {
                tela_.ordem = achada;
                contexto_.localizaOrdem(achada);
                AtualizaNumeroCarcaca();
            }
        }

        const TPesquisa candidatos = sqlBuscaProduto(false);
        Q_Produto.close();
        Q_Produto.sql() = QStringList{candidatos.sql};
        Q_Produto.bindParams(candidatos.parametros);
        Q_Produto.open();
        const QString tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString();

        // With no candidate product, F1 is disabled. Under version 2 the message is skipped when
        // erroUSB is set and the label read is discarded; otherwise focus returns to the product.
        if (Q_Produto.isEmpty()) {
            tela_.f1Habilitado = false;
            if (parametros_.versaoControleEstoque == 2) {
                recusaProduto(tr("Este Produto não está cadastrado como Matéria-Prima na OP ") + tabela +
                                  tr("! Verifique!"),
                              !marcas_.erroUSB);
                descartaLeitura();
            } else {
                recusaProduto(tr("Este Produto não pertence à Família ") +
                                  contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() +
                                  tr(" ou não é o produto selecionado na Ordem de Produção!"),
                              true);
                emit foco(TCampo::Produto);
            }
            mudou();
            return;
        }
        tela_.descricaoProduto = QStringLiteral("-");

        // A code missing from the candidates is refused, the read is discarded, and the
        // acquisition is re-armed for the next piece.
        if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), codigo)) {
            recusaProduto(tr("O Produto ") + codigo + tr(" não está cadastrado como Matéria-Prima na OP ") + tabela +
                              tr("! Verifique!"),
                          true);
            descartaLeitura();
            emCurso_.ValidandoPallet = false;
            aquisicao_.Arma();
            mudou();
            return;
        }

        tela_.descricaoProduto = Q_Produto.fieldByName(QStringLiteral("DESCRICAO")).asString();
        produto_.vFormaMovimentacao = Q_Produto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString();
        Query bruto;
        bruto.sql() = sqlpesagem::PesoBrutoProduto;
        bruto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigo);
        bruto.open();
        produto_.PesoMedioProduto = bruto.isEmpty() ? 0 : bruto.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat();
        // Minimum weight is LIMITE_PESO_MINIMO percent of the product's average gross: 10 and 30
        // kg give 3 kg. A product without gross weight gives 0.
        produto_.PesoMinimo =
            Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat() * produto_.PesoMedioProduto / 100;
        aquisicao_.DefinePesoMinimo(produto_.PesoMinimo);

        // With a container shown the container tare replaces these product tares.
        if (!tela_.recipienteVisivel) {
            // The product's own tares, else the company's fixed ones.
            const auto taraProduto = [this](double& tara, const char* coluna) {
                // A positive product value wins; otherwise the company's fixed value applies if
                // tares are fixed, else the tare keeps its previous value.
                const double doProduto = Q_Produto.fieldByName(QLatin1String(coluna)).asFloat();
                if (doProduto > 0)
                    tara = doProduto;
                else if (parametros_.tara_fixa)
                    tara = ParametroProducao(QLatin1String(coluna));
            };
            taraProduto(taras_.carretilha, "TARA_CARRETILHA");
            produto_.vTaraCarretilha = taras_.carretilha;
            produto_.vTaraGancheira = Q_Produto.fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat();
            produto_.vTaraBalancim = Q_Produto.fieldByName(QStringLiteral("TARA_BALANCIM")).asFloat();
            // Rechecks the balance-arm box against the new product's tare and may uncheck it.
            balancimMudou();
            if (tela_.taraGancheiraVisivel)
                taraProduto(taras_.gancheira, "TARA_GANCHEIRA");
        }

        atualizaTaras();
        // The weight to record becomes the displayed gross minus the new tare total.
        tela_.peso = brutoExibido() - taras_.pesagem().total();

        const int forma = tela_.forma;
        if (forma == feBalanca || forma == feManual) {
            // F1 is enabled when a lot parameter is known, and F1 runs unless it is set to close.
            if (id_parametro_lote_ > 0)
                tela_.f1Habilitado = true;
            if (!tela_.f1Encerra)
                F1();
        }

        if (parametros_.versaoControleEstoque == 2)
            AjustaFormaEntrada();

        // The order panel shows only for movement form "L".
        tela_.opVisivel = produto_.vFormaMovimentacao == QLatin1String("L");
        if (habilitado(tela_.etiquetaHabilitada))
            emit foco(TCampo::Etiqueta);
    }
    // The product tare copies are taken even when no product was entered.
    taras_.tara_carretilha_produto = taras_.carretilha;
    taras_.tara_gancheira_produto = taras_.gancheira;
    AtualizaGrids();
    mudou();
}

// A product refused: the weighing closes and nothing is confirmed under it
// until a product is accepted.
void TSessaoPesagem::recusaProduto(const QString& texto, bool mostra)
{
    recusaProduto_ = texto;
    marcas_.v_erro = true;
    // The session closes before the message shows; with mostra false the refusal is only recorded.
    fechaSessao();
    if (mostra)
        apresentacao_.mensagem(texto, 20);
}

void TSessaoPesagem::DigitaLote(const QString& numero)
{
    tela_.lote = numero;
}

void TSessaoPesagem::SaiLote()
{
    const QString numero = tela_.lote.trimmed();
    // Lots are checked only under stock version 1 and for a non-empty number.
    if (parametros_.versaoControleEstoque != 1 || numero.isEmpty())
        return;
    if (parametros_.utiliza_rendimento == 1) {
        Query q;
        q.sql() = sqlpesagem::LoteDaFamilia;
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
        q.paramByName(QStringLiteral("NUMERO_LOTE")).setValue(numeroOuNulo(numero));
        q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
        q.open();
        // A lot of the order's family enables F1 only for scale or manual forms; any other lot
        // clears the parameter, disables F1 and warns.
        if (!q.isEmpty()) {
            id_parametro_lote_ = q.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
            if (tela_.forma == feBalanca || tela_.forma == feManual)
                tela_.f1Habilitado = true;
        } else {
            id_parametro_lote_ = 0;
            tela_.f1Habilitado = false;
            apresentacao_.aviso(tr("Erro"),
                                tr("Este Lote não pertence à Família ") +
                                    contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() + QStringLiteral("!"),
                                Interacao::Icone::Erro);
        }
    } else {
        Query q;
        q.sql() = sqlpesagem::LoteDaEmpresa;
        q.paramByName(QStringLiteral("NUMERO_LOTE")).setValue(numeroOuNulo(numero));
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
        q.open();
        // Without family yield an unknown lot only sets the parameter to 0, with no warning.
        id_parametro_lote_ = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
    }
    // The description is read by the parameter id, so an unknown lot looks up id 0.
    tela_.descricaoLote = BuscaValor(QStringLiteral("TALVO_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("ID_PARAMETRO_LOTE"), QString(), id_parametro_lote_)
                              .toString();
    mudou();
}

void TSessaoPesagem::LoteEscolhido(const QVariant& numero)
{
    // A closed or empty choice changes nothing.
    if (numero.isNull())
        return;
    tela_.lote = numero.toString();
    SaiLote();
}

void TSessaoPesagem::AbreLote()
{
    // Reopened with the current species, lot parameter and family, so it lists the lots valid now.
    Q_Lote.close();
    Q_Lote.sql() = sqlpesagem::LotesPermitidos;
    Q_Lote.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    Q_Lote.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    Q_Lote.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(numeroOuNulo(tela_.especie.toString()));
    Q_Lote.paramByName(QStringLiteral("ID_PARAMETRO_LOTE")).setValue(id_parametro_lote_);
    Q_Lote.paramByName(QStringLiteral("ID_FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    Q_Lote.open();
}

void TSessaoPesagem::EscolheEspecie(const QVariant& id)
{
    tela_.especie = id;
}

void TSessaoPesagem::FechaListaEspecie()
{
    // Applies only under stock version 1 with family yield.
    if (parametros_.versaoControleEstoque != 1 || parametros_.utiliza_rendimento != 1)
        return;
    AbreLote();
    // With no permitted lot the lot fields are cleared.
    if (Q_Lote.isEmpty()) {
        tela_.lote.clear();
        tela_.descricaoLote.clear();
        mudou();
        return;
    }
    const QString numero = Q_Lote.fieldByName(QStringLiteral("NUMERO_LOTE")).asString();
    // The first permitted lot replaces the typed one only when they differ, and is then validated
    // through SaiLote.
    if (numero != tela_.lote.trimmed()) {
        tela_.lote = numero;
        SaiLote();
    }
    mudou();
}

bool TSessaoPesagem::SaiEspecie()
{
    // A disabled species list never blocks.
    if (!habilitado(tela_.especiesHabilitadas))
        return true;
    Query q;
    q.sql() = sqlpesagem::EspecieComFaixa;
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(numeroOuNulo(tela_.especie.toString()));
    q.open();
    // The species passes when it has a weight class range; otherwise focus returns and false stops
    // the caller.
    if (!q.isEmpty())
        return true;
    apresentacao_.aviso(tr("Informação"),
                        tr("Não existe faixa cadastrada para a espécie selecionada! Cadastre antes de "
                                       "dar continuidade ao processo!"),
                        Interacao::Icone::Informacao);
    emit foco(TCampo::Especie);
    return false;
}

void TSessaoPesagem::EscolheTipificacao(const QVariant& id)
{
    tela_.tipificacao = id;
}

void TSessaoPesagem::EscolheQualidade(const QVariant& id)
{
    tela_.qualidade = id;
}

void TSessaoPesagem::EscolheEndereco(const QVariant& id)
{
    tela_.endereco = id;
}

bool TSessaoPesagem::ProdutoPertenceFamilia(const QString& codigoProduto)
{
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    const bool temFamilia = !familia.isNull() && familia.toDouble() != 0;
    // Under version 1 the check runs with family yield and a non-zero family, or when the order
    // takes no leftover; the leftover query is skipped in the first case.
    const bool aplica = parametros_.versaoControleEstoque == 1 &&
                        ((parametros_.utiliza_rendimento == 1 && temFamilia) || !ExigeSobra());
    if (!aplica)
        return true;
    Query q;
    q.sql() = sqlpesagem::ProdutoDaFamilia;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigoProduto);
    q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.open();
    if (!q.isEmpty())
        return true;
    // A refused product shows the message and returns false.
    apresentacao_.mensagem(tr("O Produto ") + codigoProduto + tr(" não pertence à Família ") +
                               contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString(),
                           27);
    return false;
}

bool TSessaoPesagem::ExigeSobra()
{
    Query q;
    // Uses the product on the screen, not an argument, with the current order's table.
    q.sql() = sqlpesagem::OrdemTomaSobra;
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    q.open();
    return !q.isEmpty();
}

void TSessaoPesagem::AjustaFormaEntrada()
{
    Query q;
    q.sql() = sqlpesagem::FormaDaOrdem;
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    q.open();
    const bool ignoraLeitura = q.fieldByName(QStringLiteral("IGNORA_LEITURA_ETIQUETA")).asInteger() == 1;
    const bool ignoraPesagem = q.fieldByName(QStringLiteral("IGNORA_PESAGEM_CONFERENCIA")).asInteger() == 1;
    const bool automaticaLivre = tela_.automaticaVisivel && parametroPeriferico_.protocoloBalancaPrix != 1;
    int forma = feBalanca;
    // A reading is required unless the order ignores labels or the movement form is "S". Weighing
    // with it gives feLeitorBalanca, without it feLeitor; otherwise the form is feBalanca.
    if (!ignoraLeitura && produto_.vFormaMovimentacao != QLatin1String("S")) {
        tela_.confLeitorVisivel = true;
        if (!ignoraPesagem) {
            forma = feLeitorBalanca;
            tela_.mensagem = tr("Aguardando Pesagem");
            if (tela_.automaticaVisivel)
                tela_.automaticaHabilitada = true;
        } else {
            forma = feLeitor;
            tela_.mensagem.clear();
            // In reader-only mode, automatic mode is forced on and locked, but only when its box
            // is shown and the protocol is not 1.
            if (automaticaLivre) {
                tela_.automatica = true;
                tela_.automaticaHabilitada = false;
            }
        }
    } else {
        tela_.confLeitorVisivel = false;
        tela_.mensagem.clear();
        // In scale-only mode automatic mode is forced on but stays editable.
        if (automaticaLivre) {
            tela_.automaticaHabilitada = true;
            tela_.automatica = true;
        }
    }
    // A new mode switches the devices as the operator's choice would.
    if (tela_.forma != forma) {
        tela_.forma = forma;
        mudaForma();
    }
    mudou();
}

} // namespace talvo
