// The weighing screen's product, lot and species entry: the candidate
// products of the order, what a product loads (tares, minimum weight,
// movement form), the lot parameters and the species' weighing classes.

#include "U_PesagemDesossaDetalhe.h"

#include "Apresentador.h"
#include "C_PesquisaGlobal5.h"
#include "ContextoEntradaProducao.h"
#include "Interacao.h"
#include "NumEdit.h"
#include "RotinasBanco.h"
#include "U_Mensagem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace talvo {

namespace {

// A number read from the database, written into a statement; NULL when absent.
QString numeroSql(const QVariant& valor)
{
    // Gets the text by converting the value to a 64-bit integer. A null value, or one that does
    // not convert, gives the literal NULL, so a comparison built with it matches no row. For
    // example, "12" gives 12 and "abc" gives NULL.
    bool ok = false;
    const qint64 n = valor.toLongLong(&ok);
    return valor.isNull() || !ok ? QStringLiteral("NULL") : QString::number(n);
}

// A number as typed or kept as text: bound as a number, or as NULL (matching
// nothing) when it is none.
QVariant numeroOuNulo(const QString& texto)
{
    // The text is trimmed before conversion, so " 15 " binds as 15.0. An empty or non-numeric text
    // gives an invalid QVariant, which binds as NULL.
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A product refused: the label read for it and the entry are cleared, and a
// product the operator may not type is taken off the screen.
void descartaProduto(TF_PesagemDesossaDetalhe& tela)
{
    // The label and its barcode are cleared, and Edit6 is left enabled whatever its state was, so
    // the next label can be read at once.
    tela.Edit6->clear();
    tela.CodBarra.clear();
    tela.Edit6->setEnabled(true);
    tela.LimpaDados();
    // An editable product code stays on screen, so the operator can correct it.
    if (tela.Edit3->isReadOnly())
        tela.Edit3->clear();
}

} // namespace

void TF_PesagemDesossaDetalhe::conectaProduto()
{
    // These handlers live under the devices object, a member of the screen:
    // they end with the screen's members, before the window's own destructor
    // hides it and the focus it loses would run them on a half-destroyed screen.
    const QObject* vida = &dispositivos_;
    // Leaving Edit3 runs the full product check, and the search button opens the candidate list.
    ConectaProtegido(Edit3, &QLineEdit::editingFinished, vida, [this] { Edit3Exit(); });
    ConectaProtegido(btnBuscaProduto, &QToolButton::clicked, vida, [this] { btnBuscaProdutoClick(); });
    // Leaving Edit4 checks the lot, and the lot button opens the lot search.
    ConectaProtegido(Edit4, &QLineEdit::editingFinished, vida, [this] { Edit4Exit(); });
    ConectaProtegido(btnBuscaLote, &QToolButton::clicked, vida, [this] { btnBuscaLoteClick(); });
    // QComboBox::activated fires only on a user choice, so species changes made in code through
    // escolhe do not reload the lots.
    ConectaProtegido(DBLookupComboBox1, &QComboBox::activated, vida, [this] { DBLookupComboBox1CloseUp(); });
    // Entering and leaving controls of this screen; focus going to or coming
    // from another window (a dialog) is neither.
    ConectaProtegido(qApp, &QApplication::focusChanged, vida, [this](QWidget* antigo, QWidget* novo) {
        // Both widgets must exist and belong to this window. Focus moving from Edit3 to a dialog's
        // button is therefore ignored.
        if (!novo || !antigo || novo->window() != this || antigo->window() != this)
            return;
        // The two checks are independent, so moving from the species combo straight into Edit3
        // runs both.
        if (novo == Edit3)
            Desliga();
        if (antigo == DBLookupComboBox1)
            DBLookupComboBox1Exit();
    });
}

// Builds the candidate list as a UNION ALL of product selects, with the order's values written in
// as literals by numeroSql. With FiltroPesquisa true it returns the two titled columns the search
// dialog shows. With it false it returns the columns Edit3Exit reads into Q_Produto: movement
// form, tares and weight settlement.
QString TF_PesagemDesossaDetalhe::sqlBuscaProduto(bool FiltroPesquisa)
{
    const QString tabela = numeroSql(ordemAtual(QStringLiteral("ID_TABELA_PCP")));
    const QString produtoOp = numeroSql(ordemAtual(QStringLiteral("SEQUENCIAL_PRODUTO")));
    const QVariant idFamilia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    const QString familia = numeroSql(idFamilia);
    // A null or zero family ID both count as no family.
    const bool temFamilia = !idFamilia.isNull() && idFamilia.toDouble() != 0;
    const bool reclassifica = contexto_.parametros(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).toInt() == 1;
    const bool substitui = contexto_.linha(QStringLiteral("PERMITIR_SUBST_MP_ENT_PROD")).toInt() == 1;
    // Demanding the order's raw material applies only to stock control version 1.
    const bool exigeOp = versaoControleEstoque == 1 && exigeMateriaPrimaOP == 1;

    const auto produtos = [](const QString& condicao) {
        return QStringLiteral("SELECT P.* FROM TALVO_VEN.PRODUTO P WHERE ") + condicao;
    };
    // Any product carried by any order of the current table.
    const QString naTabela = QStringLiteral(
        "EXISTS (SELECT 1 FROM TALVO_PCP.ORDEM_PRODUCAO OP"
        " WHERE OP.ID_TABELA_PCP = %1 AND OP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)").arg(tabela);
    // Narrower than naTabela: only the current order's own product. It matches nothing when that
    // product is NULL.
    const QString produtoDaOp = QStringLiteral(
        "EXISTS (SELECT 1 FROM TALVO_PCP.ORDEM_PRODUCAO OP"
        " WHERE OP.ID_TABELA_PCP = %1 AND OP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"
        " AND OP.SEQUENCIAL_PRODUTO = %2)").arg(tabela, produtoOp);
    // Materials of the order's family. With no family this becomes = NULL and matches nothing.
    const QString daFamilia = QStringLiteral(
        "P.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM TALVO_PCP.FAMILIA_MATERIA_PRIMA FMP"
        " WHERE FMP.ID_FAMILIA = %1)").arg(familia);
    // Products made of exactly one child that the table consumes.
    const QString composicao = produtos(QStringLiteral(
        "P.ROMANEIO_COMPOSICAO = 0"
        " AND (SELECT COUNT(*) FROM TALVO_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) = 1"
        " AND EXISTS (SELECT 1 FROM TALVO_VEN.COMPOSICAO C"
        " JOIN TALVO_PCP.ORDEM_PRODUCAO OP ON OP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO"
        " WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND OP.ID_TABELA_PCP = %1)").arg(tabela));
    // Materials the technical sheets of the table's products allow in place
    // of the order's product's material.
    const QString substitutos = QStringLiteral(
        "P.CODIGO_MATERIAL IN (SELECT FTIS.CODIGO_MATERIAL"
        " FROM TALVO_PCP.FICHA_TECNICA_ITEM_SUB FTIS"
        " JOIN TALVO_PCP.FICHA_TECNICA_ITEM FTI ON FTI.ID_FICHA_TECNICA_ITEM = FTIS.ID_FICHA_TECNICA_ITEM"
        " JOIN TALVO_PCP.ITEM_TABELA_PCP ITP ON ITP.SEQUENCIAL_PRODUTO = FTI.SEQUENCIAL_PRODUTO"
        " WHERE ITP.ID_TABELA_PCP = %1 AND FTI.ALTERACAO_PRODUCAO = 1"
        " AND EXISTS (SELECT 1 FROM TALVO_PCP.ORDEM_PRODUCAO OP"
        " JOIN TALVO_VEN.PRODUTO PM ON PM.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO"
        " WHERE OP.ID_TABELA_PCP = %1 AND OP.SEQUENCIAL_PRODUTO = %2"
        " AND PM.CODIGO_MATERIAL = FTI.CODIGO_MATERIAL))").arg(tabela, produtoOp);

    // Version 2 takes every product of the table. Otherwise, a yield family gives the family's
    // materials, narrowed to the order's product when exigeOp holds. Without a yield family, the
    // order's product is the base. Reclassified compositions and substitutes are added per flag in
    // each branch.
    QStringList partes;
    if (versaoControleEstoque == 2) {
        partes << produtos(naTabela);
        if (reclassifica)
            partes << composicao;
    } else if (utiliza_rendimento == 1 && temFamilia) {
        partes << produtos(exigeOp ? daFamilia + QStringLiteral(" AND ") + produtoDaOp : daFamilia);
        if (reclassifica)
            partes << composicao;
        if (exigeOp && substitui)
            partes << produtos(substitutos);
    } else {
        // Without a yield family the order's own product is the candidate,
        // whether or not the company demands the raw material of the order.
        partes << produtos(produtoDaOp);
        if (exigeOp && reclassifica)
            partes << composicao;
        // Here substitutes must also be family materials. With no family they contribute no rows.
        if (exigeOp && substitui)
            partes << produtos(substitutos + QStringLiteral(" AND ") + daFamilia);
    }
    // The search needs titled columns, while Edit3Exit needs the fields it reads into tares and
    // movement form.
    const QString colunas = FiltroPesquisa
                                ? QStringLiteral("CODIGO_PRODUTO AS \"Código\", DESCRICAO AS \"Descrição\"")
                                : QStringLiteral("FORMA_MOVIMENTACAO, SEQUENCIAL_PRODUTO, DESCRICAO, CODIGO_PRODUTO,"
                                                 " TARA_CARRETILHA, TARA_GANCHEIRA, APURACAO_QUANTIDADE_EXPEDIDA,"
                                                 " TARA_BALANCIM");
    // DISTINCT removes a product that several parts return. Without it, the list would show one
    // product twice, for example once through the family and once as a substitute.
    return QStringLiteral("SELECT DISTINCT %1 FROM (%2) TMP").arg(colunas, partes.join(QStringLiteral(" UNION ALL ")));
}

// A cancelled search leaves Edit3's text as it was, and that text is still checked below.
void TF_PesagemDesossaDetalhe::btnBuscaProdutoClick()
{
    TF_PesquisaGlobal pesquisa(this);
    const QVariant codigo =
        pesquisa.Open(sqlBuscaProduto(true), 1, QStringLiteral("Descrição"), pgStyle::pgWordSearch, 1, 2);
    // The search returns the product code, which replaces the typed one.
    if (!codigo.isNull())
        Edit3->setText(codigo.toString());
    const QString produto = Edit3->text().trimmed();
    // An empty code or "0" means no product, so nothing is checked.
    if (produto.isEmpty() || produto == QLatin1String("0"))
        return;
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    Query q;
    q.sql() << QStringLiteral("SELECT P.DESCRICAO FROM TALVO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    // The family filter is added only with yield on and a family present. The same condition
    // guards the bind below, so the parameter always exists when it is set.
    if (utiliza_rendimento == 1 && !familia.isNull())
        q.sql() << QStringLiteral("   AND P.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM TALVO_PCP.FAMILIA_MATERIA_PRIMA FMP")
                << QStringLiteral("                              WHERE FMP.ID_FAMILIA = :ID_FAMILIA)");
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(produto);
    if (utiliza_rendimento == 1 && !familia.isNull())
        q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.open();
    // A code outside the family leaves the description blank. Edit3Exit then runs the full
    // validation and sets Label13 again.
    Label13->setText(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    Edit3Exit();
}

// Validates the product in Edit3 against the candidate list and loads what it carries: the lot,
// tares, minimum weight and movement form. An empty code or "0" skips straight to recording the
// current tare values and refreshing the grids. v_erro is cleared at the start and set on each
// refusal.
void TF_PesagemDesossaDetalhe::Edit3Exit()
{
    const QString codigo = Edit3->text().trimmed();
    if (!codigo.isEmpty() && codigo != QLatin1String("0")) {
        vTaraBalancim = 0;
        v_erro = false;

        const QVariant lote = contexto_.ordem(QStringLiteral("NUMERO_LOTE"));
        // The order's lot fills Edit4 only when the code differs from the last one accepted.
        // Leaving Edit3 again with the same code therefore keeps a lot the operator typed.
        if (codigo != codigoProdutoOld && !lote.isNull()) {
            codigoProdutoOld = codigo;
            Edit4->setText(lote.toString());
            lblDescricaoLote->setText(contexto_.ordem(QStringLiteral("DESCRICAO_LOTE")).toString());
        }

        // Tare panels and the container are prepared before the product's tares are read below.
        habilitaPaineisTara();
        SugereRecipiente();
        setTaraRecipiente();

        if (versaoControleEstoque == 2) {
            // The order of this table that carries the product becomes the current one.
            const QVariant tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP"));
            const QVariant atual = ordemAtual(QStringLiteral("ID_ORDEM_PRODUCAO"));
            QVariant achada;
            // Linear scan comparing as strings, where the first order of the same table with this
            // product code wins.
            for (Q_OrdemProducao.first(); !Q_OrdemProducao.eof(); Q_OrdemProducao.next()) {
                if (Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).asString() == tabela.toString() &&
                    Q_OrdemProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() == codigo) {
                    achada = Q_OrdemProducao.fieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).value();
                    break;
                }
            }
            // The scan leaves the cursor at the match or at eof. It is moved back to the current
            // order when nothing matched, so later reads do not find the dataset at its end.
            Q_OrdemProducao.locate(QStringLiteral("ID_ORDEM_PRODUCAO"), achada.isNull() ? atual : achada);
            if (!achada.isNull()) {
                cmbOrdemProducao->setCurrentIndex(cmbOrdemProducao->findData(achada.toString()));
                // Only a found order moves the combo and the context and refreshes the carcass
                // number.
                contexto_.localizaOrdem(achada);
                AtualizaNumeroCarcaca();
            }
        }

        Q_Produto.close();
        // The list is built after the current order may have moved, so its literals follow that
        // order.
        Q_Produto.sql() = QStringList{sqlBuscaProduto(false)};
        Q_Produto.open();
        const QString tabela = ordemAtual(QStringLiteral("ID_TABELA_PCP")).toString();

        // An empty candidate list refuses the product. In version 2 the message is skipped while
        // erroUSB is set, and the product is discarded. Otherwise the code stays, and focus
        // returns to Edit3 for correction. The return skips the tare recording and grid refresh at
        // the end.
        if (Q_Produto.isEmpty()) {
            SpeedButton10->setEnabled(false);
            if (versaoControleEstoque == 2) {
                if (!erroUSB)
                    MostraMensagem(QStringLiteral("Este Produto não está cadastrado como Matéria-Prima na OP ") + tabela +
                                       QStringLiteral("! Verifique!"),
                                   20);
                descartaProduto(*this);
            } else {
                MostraMensagem(QStringLiteral("Este Produto não pertence à Família ") +
                                   contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() +
                                   QStringLiteral(" ou não é o produto selecionado na Ordem de Produção!"),
                               20);
                Edit3->setFocus();
            }
            v_erro = true;
            return;
        }
        // A placeholder until the code is found in the list.
        Label13->setText(QStringLiteral("-"));

        // The list has rows, but none carries this code. The product is discarded, pallet
        // validation is reset, and acquisition is armed again.
        if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), codigo)) {
            MostraMensagem(QStringLiteral("O Produto ") + codigo + QStringLiteral(" não está cadastrado como Matéria-Prima na OP ") +
                               tabela + QStringLiteral("! Verifique!"),
                           20);
            descartaProduto(*this);
            v_erro = true;
            ValidandoPallet = false;
            aquisicao_.Arma();
            return;
        }

        Label13->setText(Q_Produto.fieldByName(QStringLiteral("DESCRICAO")).asString());
        vFormaMovimentacao = Q_Produto.fieldByName(QStringLiteral("FORMA_MOVIMENTACAO")).asString();
        Q_PesoBruto.close();
        Q_PesoBruto.sql() = QStringList{
            QStringLiteral("SELECT NVL(PESO_BRUTO, 0) AS PESO_BRUTO FROM TALVO_VEN.PRODUTO"),
            QStringLiteral(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO")};
        Q_PesoBruto.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
            .setValue(Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value());
        Q_PesoBruto.open();
        // The minimum is LIMITE_PESO_MINIMO percent of the product's gross weight. A limit of 80
        // and a weight of 25 give 20, while a product with no row gives 0.
        PesoMedioProduto = Q_PesoBruto.isEmpty() ? 0 : Q_PesoBruto.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat();
        PesoMinimo = Q_Parametros.fieldByName(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat() * PesoMedioProduto / 100;
        aquisicao_.DefinePesoMinimo(PesoMinimo);

        // Product tares apply only when no container panel is shown, because containers bring
        // their own tare.
        if (!pnlRecipiente->isVisibleTo(this)) {
            // The product's own tares, else the company's fixed ones.
            const auto taraProduto = [this](TNumEdit* edit, const char* coluna) {
                // A tare above zero wins. A zero or negative tare falls back to the production
                // parameter of the same column when tara_fixa is set, and otherwise leaves the
                // edit untouched. For example, TARA_CARRETILHA 0 with tara_fixa takes the
                // parameter.
                const double tara = Q_Produto.fieldByName(QLatin1String(coluna)).asFloat();
                if (tara > 0)
                    edit->setValue(tara);
                else if (tara_fixa)
                    edit->setValue(ParametroProducao(QLatin1String(coluna)));
            };
            if (NumEdit1->isVisibleTo(this))
                taraProduto(NumEdit1, "TARA_CARRETILHA");
            // Read from the edit even when hidden, so a hidden edit keeps its previous value.
            vTaraCarretilha = NumEdit1->value();
            vTaraBalancim = Q_Produto.fieldByName(QStringLiteral("TARA_BALANCIM")).asFloat();
            // Runs after vTaraBalancim is set, so the balancim handler sees this product's value.
            cbBalancimClick();
            if (edtTaraGancheira->isVisibleTo(this))
                taraProduto(edtTaraGancheira, "TARA_GANCHEIRA");
        }

        atualizaTaras();
        // The net shown is the displayed gross minus the total tares refreshed just above.
        Edit2->setValue(brutoExibido() - taras().total());

        const int forma = FormaEntrada();
        // F1 is enabled only for scale or manual entry with a lot chosen. When the key still reads
        // "F1-&Abrir", it is clicked so the weighing opens by itself.
        if (forma == feBalanca || forma == feManual) {
            if (id_parametro_lote > 0)
                SpeedButton10->setEnabled(true);
            if (SpeedButton10->text() == QLatin1String("F1-&Abrir"))
                SpeedButton10Click();
        }

        if (versaoControleEstoque == 2)
            AjustaFormaEntrada();

        // The order button exists only for movement form "L".
        btnOp->setVisible(vFormaMovimentacao == QLatin1String("L"));
        if (Edit6->isEnabled())
            Edit6->setFocus();
    }
    // Runs for an empty code too, so these values follow whatever the edits hold.
    tara_carretilha_produto = NumEdit1->value();
    tara_gancheira_produto = edtTaraGancheira->value();
    AtualizaGrids();
}

// Checks only in stock control version 1, and only for a typed lot.
void TF_PesagemDesossaDetalhe::Edit4Exit()
{
    const QString numero = Edit4->text().trimmed();
    if (versaoControleEstoque != 1 || numero.isEmpty())
        return;
    const QVariant empresa = contexto_.linha(QStringLiteral("CODIGO_EMPRESA"));
    // With yield, the lot must belong to the order's family. A lot outside it is refused with
    // id_parametro_lote set to 0 and F1 disabled.
    if (utiliza_rendimento == 1) {
        Query q;
        q.sql() << QStringLiteral("SELECT PL.ID_PARAMETRO_LOTE FROM TALVO_PCP.PARAMETRO_LOTE PL")
                << QStringLiteral(" WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PL.NUMERO_LOTE = :NUMERO_LOTE")
                << QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_PCP.FAMILIA_LOTE FL")
                << QStringLiteral("                WHERE FL.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = :ID_FAMILIA)");
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        // A non-numeric lot binds NULL, finds no row and takes the error path.
        q.paramByName(QStringLiteral("NUMERO_LOTE")).setValue(numeroOuNulo(numero));
        q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
        q.open();
        if (!q.isEmpty()) {
            id_parametro_lote = q.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
            const int forma = FormaEntrada();
            // F1 is re-enabled only for scale or manual entry, as in Edit3Exit.
            if (forma == feBalanca || forma == feManual)
                SpeedButton10->setEnabled(true);
        } else {
            id_parametro_lote = 0;
            SpeedButton10->setEnabled(false);
            Interacao::atual().mensagem(QStringLiteral("Erro"),
                                        QStringLiteral("Este Lote não pertence à Família ") +
                                            contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString() + QStringLiteral("!"),
                                        Interacao::Icone::Erro);
        }
    } else {
        id_parametro_lote = BuscaValor(QStringLiteral("TALVO_PCP.PARAMETRO_LOTE"), QStringLiteral("ID_PARAMETRO_LOTE"),
                                       QStringLiteral("NUMERO_LOTE"),
                                       QStringLiteral("CODIGO_EMPRESA = ") + numeroSql(empresa), numeroOuNulo(numero))
                                .toDouble();
    }
    // The description is looked up by the ID chosen above, so it follows both branches.
    lblDescricaoLote->setText(BuscaValor(QStringLiteral("TALVO_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("ID_PARAMETRO_LOTE"), QString(), id_parametro_lote)
                                  .toString());
}

// Lists the lots of the company that the database user is linked to and that serve the selected
// species. A species combo with no data writes NULL and lists nothing.
void TF_PesagemDesossaDetalhe::btnBuscaLoteClick()
{
    QString sql = QStringLiteral(
        "SELECT PL.NUMERO_LOTE AS \"Número Lote\", PL.DESCRICAO AS \"Descrição\", PL.CODIGO_EMPRESA AS \"Empresa\","
        " PL.ORIGEM AS \"Origem\", PL.OPERACAO AS \"Operação\""
        " FROM TALVO_PCP.PARAMETRO_LOTE PL"
        " WHERE PL.CODIGO_EMPRESA = %1"
        " AND EXISTS (SELECT 1 FROM TALVO_PCP.PARAMETRO_LOTE_USUARIO PLU"
        " WHERE PLU.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND PLU.USUARIO LIKE %2)"
        " AND EXISTS (SELECT 1 FROM TALVO_PCP.PARAMETRO_LOTE_ESPECIE PLE"
        " WHERE PLE.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND PLE.ID_ESPECIE_GADO = %3)")
                      .arg(numeroSql(contexto_.linha(QStringLiteral("CODIGO_EMPRESA"))),
                           LiteralSql(UsuarioBanco().trimmed()), numeroSql(DBLookupComboBox1->currentData()));
    // The family filter applies only with yield, unlike AbreLote, which always requires it.
    if (utiliza_rendimento == 1)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TALVO_PCP.FAMILIA_LOTE FL"
                              " WHERE FL.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = %1)")
                   .arg(numeroSql(contexto_.ordem(QStringLiteral("ID_FAMILIA"))));
    TF_PesquisaGlobal pesquisa(this);
    const QVariant numero = pesquisa.Open(sql, 1, QStringLiteral("Número Lote"), pgStyle::pgSingle, 1, 1);
    // A cancelled search keeps the lot already typed.
    if (numero.isNull())
        return;
    Edit4->setText(numero.toString());
    // A chosen lot goes through the same check as a typed one.
    Edit4Exit();
}

// Opens the lots the user may take for the species and the order's family, ordered by lot number,
// so the first row is the lowest number.
void TF_PesagemDesossaDetalhe::AbreLote()
{
    Q_Lote.close();
    Q_Lote.sql() = QStringList{
        QStringLiteral("SELECT PL.ID_PARAMETRO_LOTE, PL.NUMERO_LOTE, PL.DESCRICAO FROM TALVO_PCP.PARAMETRO_LOTE PL"),
        QStringLiteral(" WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_PCP.PARAMETRO_LOTE_USUARIO PLU"),
        QStringLiteral("                WHERE PLU.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND PLU.USUARIO LIKE :USUARIO)"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_PCP.PARAMETRO_LOTE_ESPECIE PLE"),
        QStringLiteral("                WHERE PLE.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND PLE.ID_ESPECIE_GADO = :ID_ESPECIE_GADO)"),
        QStringLiteral("   AND (:ID_PARAMETRO_LOTE = 0 OR PL.ID_PARAMETRO_LOTE = :ID_PARAMETRO_LOTE)"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_PCP.FAMILIA_LOTE FL"),
        QStringLiteral("                WHERE FL.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND FL.ID_FAMILIA = :ID_FAMILIA)"),
        QStringLiteral(" ORDER BY PL.NUMERO_LOTE")};
    Q_Lote.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(contexto_.linha(QStringLiteral("CODIGO_EMPRESA")));
    Q_Lote.paramByName(QStringLiteral("USUARIO")).setValue(UsuarioBanco().trimmed());
    // The species key is kept as text in the combo, so it is converted back to a number, or NULL
    // when none is chosen.
    Q_Lote.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(numeroOuNulo(DBLookupComboBox1->currentData().toString()));
    Q_Lote.paramByName(QStringLiteral("ID_PARAMETRO_LOTE")).setValue(id_parametro_lote);
    Q_Lote.paramByName(QStringLiteral("ID_FAMILIA")).setValue(contexto_.ordem(QStringLiteral("ID_FAMILIA")));
    Q_Lote.open();
}

// Only version 1 with yield ties the lot to the species.
void TF_PesagemDesossaDetalhe::DBLookupComboBox1CloseUp()
{
    if (versaoControleEstoque != 1 || utiliza_rendimento != 1)
        return;
    // With no lot chosen, the lowest-numbered lot becomes the proposal. With one chosen, the
    // result is that lot alone when it still fits the new species.
    AbreLote();
    // No lot fits the species, so the lot shown is cleared.
    if (Q_Lote.isEmpty()) {
        Edit4->clear();
        lblDescricaoLote->clear();
        return;
    }
    const QString numero = Q_Lote.fieldByName(QStringLiteral("NUMERO_LOTE")).asString();
    // Edit4Exit runs only when the lot changes, so choosing the same species again shows no
    // repeated messages.
    if (numero != Edit4->text().trimmed()) {
        Edit4->setText(numero);
        Edit4Exit();
    }
}

// Checks that the species has at least one weighing class. A disabled combo is skipped, because
// the operator cannot change it.
void TF_PesagemDesossaDetalhe::DBLookupComboBox1Exit()
{
    if (!DBLookupComboBox1->isEnabled())
        return;
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PEC.CLASSIFICACAO_PESAGEM WHERE ID_ESPECIE_GADO = :ID_ESPECIE_GADO LIMIT 1");
    q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setValue(numeroOuNulo(DBLookupComboBox1->currentData().toString()));
    q.open();
    if (!q.isEmpty())
        return;
    Interacao::atual().mensagem(QStringLiteral("Informação"),
                                QStringLiteral("Não existe faixa cadastrada para a espécie selecionada! Cadastre antes de "
                                               "dar continuidade ao processo!"),
                                Interacao::Icone::Informacao);
    // Focus goes back to the combo, so the operator picks another species or registers the classes
    // first.
    DBLookupComboBox1->setFocus();
}

bool TF_PesagemDesossaDetalhe::ProdutoPertenceFamilia(const QString& codigoProduto)
{
    const QVariant familia = contexto_.ordem(QStringLiteral("ID_FAMILIA"));
    const bool temFamilia = !familia.isNull() && familia.toDouble() != 0;
    // The check applies only in version 1: with yield and a family, or when ExigeSobra is false.
    // ExigeSobra queries only when the first part is false. In every other case the product is
    // accepted.
    const bool aplica = versaoControleEstoque == 1 && ((utiliza_rendimento == 1 && temFamilia) || !ExigeSobra());
    if (!aplica)
        return true;
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_VEN.PRODUTO P")
            << QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO")
            << QStringLiteral("   AND P.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM TALVO_PCP.FAMILIA_MATERIA_PRIMA FMP")
            << QStringLiteral("                              WHERE FMP.ID_FAMILIA = :ID_FAMILIA)");
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(codigoProduto);
    // When the check applies only through ExigeSobra and the order has no family, the NULL family
    // matches no material and the product is refused.
    q.paramByName(QStringLiteral("ID_FAMILIA")).setValue(familia);
    q.open();
    if (!q.isEmpty())
        return true;
    MostraMensagem(QStringLiteral("O Produto ") + codigoProduto + QStringLiteral(" não pertence à Família ") +
                       contexto_.ordem(QStringLiteral("DESC_FAMILIA")).toString(),
                   27);
    return false;
}

// True when any order of the table for the product in Edit3 is marked SOBRA = 1. It reads Edit3,
// not a product passed in.
bool TF_PesagemDesossaDetalhe::ExigeSobra()
{
    Query q;
    q.sql() << QStringLiteral("SELECT 1 FROM TALVO_PCP.ORDEM_PRODUCAO OP")
            << QStringLiteral("  JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO")
            << QStringLiteral(" WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO")
            << QStringLiteral("   AND OP.SOBRA = 1");
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(Edit3->text().trimmed());
    q.open();
    return !q.isEmpty();
}

// Chooses the entry form from the flags of the table's orders for the product in Edit3 and from
// the movement form.
void TF_PesagemDesossaDetalhe::AjustaFormaEntrada()
{
    Query q;
    // MAX with NVL always yields one row. With no order both flags are 0, so the label is read and
    // the piece weighed.
    q.sql() << QStringLiteral("SELECT NVL(MAX(OP.IGNORA_PESAGEM_CONFERENCIA), 0) AS IGNORA_PESAGEM_CONFERENCIA,")
            << QStringLiteral("       NVL(MAX(OP.IGNORA_LEITURA_ETIQUETA), 0) AS IGNORA_LEITURA_ETIQUETA")
            << QStringLiteral("  FROM TALVO_PCP.ORDEM_PRODUCAO OP")
            << QStringLiteral("  JOIN TALVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO")
            << QStringLiteral(" WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setValue(contexto_.ordem(QStringLiteral("ID_TABELA_PCP")));
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(Edit3->text().trimmed());
    q.open();
    const bool ignoraLeitura = q.fieldByName(QStringLiteral("IGNORA_LEITURA_ETIQUETA")).asInteger() == 1;
    const bool ignoraPesagem = q.fieldByName(QStringLiteral("IGNORA_PESAGEM_CONFERENCIA")).asInteger() == 1;
    // Automatic weighing is forced on only when its checkbox is shown and protocoloBalancaPrix is
    // not 1.
    const bool automaticaLivre = CheckBox1->isVisibleTo(this) && parametroPeriferico_.protocoloBalancaPrix != 1;
    int forma = feBalanca;
    // The label is read unless the orders ignore reading or the movement form is "S". If weighing
    // is also kept, the form is reader plus scale. If weighing is ignored, the form is reader
    // alone, with automatic weighing checked and locked.
    if (!ignoraLeitura && vFormaMovimentacao != QLatin1String("S")) {
        B_ConfLeitor->show();
        if (!ignoraPesagem) {
            forma = feLeitorBalanca;
            lblMensagem->setText(QStringLiteral("Aguardando Pesagem"));
            if (CheckBox1->isVisibleTo(this))
                CheckBox1->setEnabled(true);
        } else {
            forma = feLeitor;
            lblMensagem->clear();
            if (automaticaLivre) {
                CheckBox1->setChecked(true);
                CheckBox1->setEnabled(false);
            }
        }
    } else {
        B_ConfLeitor->hide();
        lblMensagem->clear();
        if (automaticaLivre) {
            CheckBox1->setEnabled(true);
            CheckBox1->setChecked(true);
        }
    }
    // A new mode switches the devices as the operator's choice would.
    if (FormaEntrada() != forma) {
        // The new form is set before cxRadioGroup1Click, so the handler works on it. An unchanged
        // form does not restart the devices.
        DefineFormaEntrada(forma);
        cxRadioGroup1Click();
    }
}

} // namespace talvo
