// The weighing screen's controls showing the session: the state, the live
// weight, the lists, the weighings grid and the totals, and the focus the
// session asks for.

#include "U_PesagemDesossaDetalhe.h"

#include "GradeDados.h"
#include "HabilitaControles.h"
#include "MostraControles.h"
#include "NumEdit.h"
#include "U_PesagemDesossaLeituraEtiqueta.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace talvo {

namespace {

// Returns style-sheet colour names for the net weight. Vermelho, and any value outside the cases,
// give red.
QString corPeso(TCorPeso cor)
{
    switch (cor) {
    case TCorPeso::Verde: return QStringLiteral("lime");
    case TCorPeso::Amarelo: return QStringLiteral("yellow");
    case TCorPeso::Vermelho: break;
    }
    return QStringLiteral("red");
}

void valor(TNumEdit* edit, double v)
{
    // Writes only when the value differs or the edit shows blank. Signals are blocked, so the
    // display does not run the edit's own handlers.
    if (edit->value() != v || edit->text().isEmpty()) {
        const QSignalBlocker bloqueio(edit);
        edit->setValue(v);
    }
}

// A look-up combo on the item whose key is the session's choice (none when it has none).
void escolhe(QComboBox* combo, const QVariant& chave)
{
    const QSignalBlocker bloqueio(combo);
    // An invalid or null key clears the selection. An unknown key does the same, because findData
    // returns -1.
    combo->setCurrentIndex(chave.isValid() && !chave.isNull() ? combo->findData(chave.toString()) : -1);
}

// Fills a look-up combo from an open list: the text of one field, the key of another.
void carrega(QComboBox* combo, Query& q, const QString& textoCampo, const QString& chave, bool chaveTexto = true)
{
    // Signals are blocked so that refilling does not run the combo's handlers. The combo is
    // cleared first, so any earlier choice is lost until escolhe runs.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    // An inactive list leaves the combo empty.
    if (!q.active())
        return;
    const int atual = q.recNo();
    for (q.first(); !q.eof(); q.next()) {
        const QVariant k = q.fieldByName(chave).value();
        // Keys are stored as text by default, matching escolhe, which searches with
        // chave.toString(). The scale list keeps its native keys, which mostra matches directly.
        combo->addItem(q.fieldByName(textoCampo).asString(), chaveTexto ? QVariant(k.toString()) : k);
    }
    // The dataset's cursor is returned by stepping recNo() rows from the first, so the caller's
    // cursor is not left at eof.
    q.first();
    for (int i = 0; i < atual; ++i)
        q.next();
}

QString mascara(const QVariant& v, const char* m)
{
    return FormataMascara(v, QLatin1String(m));
}

} // namespace

// Adds one band and the grid's columns in the order listed. An empty format leaves a column with
// no mask.
void TF_PesagemDesossaDetalhe::montaGrade()
{
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
        const char* formato;
    };
    // The ninth column is the label read for the piece.
    const Coluna colunas[] = {
        {"colNumero", "NUMERO", QT_TR_NOOP("Número"), "0000"},
        {"colCodigoProduto", "CODIGO_PRODUTO", QT_TR_NOOP("Produto"), ""},
        {"colDescricaoProduto", "DESCRICAO_PRODUTO", QT_TR_NOOP("Descrição"), ""},
        {"colPeso", "PESO", QT_TR_NOOP("Peso"), "##,###,##0.000"},
        {"colFormaEntrada", "DESC_FORMA_ENTRADA", QT_TR_NOOP("Forma Entrada"), ""},
        {"colEspecie", "DESCRICAO_ESPECIE", QT_TR_NOOP("Espécie"), ""},
        {"colLote", "NUMERO_LOTE", QT_TR_NOOP("Lote"), ""},
        {"colTipificacao", "DESCRICAO_TIPIFICACAO", QT_TR_NOOP("Tipificação"), ""},
        {"colEtiqueta", "ETIQUETA_RASTREABILIDADE", QT_TR_NOOP("Etiqueta Rastreabilidade"), ""},
        {"colQualidade", "DESCRICAO_QUALIDADE", QT_TR_NOOP("Qualidade"), ""},
        {"colDataMovimento", "DATA_MOVIMENTO", QT_TR_NOOP("Data"), "dd/mm/yyyy hh:nn:ss"},
        {"colUsuario", "USUARIO", QT_TR_NOOP("Usuário"), ""},
    };
    cxGrid1->adicionaBanda();
    for (const Coluna& c : colunas) {
        // Titles are marked with QT_TR_NOOP and translated here with tr.
        TColunaGrade* col = cxGrid1->adicionaColuna(QLatin1String(c.nome), QLatin1String(c.campo),
                                                    tr(c.titulo));
        if (*c.formato)
            col->setFormato(QLatin1String(c.formato));
    }
    // Weights are right-aligned, so the digits line up.
    cxGrid1->coluna(QStringLiteral("colPeso"))->setAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1->setColunasAjustadas(true);
}

// Shows the gross, tare and net weight the session computed.
void TF_PesagemDesossaDetalhe::mostraPeso()
{
    const TTelaPesagem& t = sessao_->tela();
    MostraTexto(Label8, t.bruto);
    MostraTexto(Label19, t.tara);
    MostraTexto(Label22, t.liquido);
    const QString cor = corPeso(t.corLiquido);
    // The style sheet is rewritten only when the colour changes, with the last one kept in
    // corLiquido_.
    if (cor != corLiquido_) {
        corLiquido_ = cor;
        Label22->setStyleSheet(QStringLiteral("color: %1; font-size: 30pt; font-weight: bold;").arg(cor));
    }
    valor(Edit2, t.peso);
    // A blocked lot keeps confirmation off, whatever the session allows.
    B_Confirma->setEnabled(t.confirmaHabilitado && !t.bloqueada);
}

void TF_PesagemDesossaDetalhe::mostraLeitura()
{
    mostraPeso();
    // A reading shows now, even when the session goes on working (a confirmation).
    Label8->repaint();
    Label22->repaint();
}

// Draws the whole screen from the session's state and tares, setting every control's visibility,
// enabled state and value.
void TF_PesagemDesossaDetalhe::mostra()
{
    const TTelaPesagem& t = sessao_->tela();
    const TTarasSessao& taras = sessao_->taras();

    // Order and terminal.
    lblTerminal->setVisible(t.terminalVisivel);
    lblAliasTerminal->setVisible(t.terminalVisivel);
    MostraTexto(lblAliasTerminal, t.aliasTerminal);
    MostraTexto(txtOrdemProducao, t.tabelaOrdem);
    escolhe(cmbOrdemProducao, t.ordem);

    // Entry form and scale.
    if (t.forma >= 0 && t.forma < 4)
        MostraMarca(rbFormaEntrada[t.forma], true);
    cxRadioGroup1->setVisible(t.formasVisiveis);
    lblFormaEntrada->setVisible(t.formasVisiveis);
    rbFormaEntrada[feManual]->setEnabled(t.manualPermitido);
    cmbBalanca->setVisible(t.balancaVisivel);
    lblBalanca->setVisible(t.balancaVisivel);
    cmbBalanca->setEnabled(t.balancaHabilitada);
    MostraEstilo(cmbBalanca, t.balancaHabilitada ? QStringLiteral("QComboBox { background: palette(base); }")
                                                 : QStringLiteral("QComboBox { background: palette(button); }"));
    {
        const QSignalBlocker bloqueio(cmbBalanca);
        // The scale key is matched in its native type, because carrega stored it with chaveTexto
        // false.
        cmbBalanca->setCurrentIndex(t.balanca.isValid() ? cmbBalanca->findData(t.balanca) : -1);
    }
    CheckBox1->setVisible(t.automaticaVisivel);
    CheckBox1->setEnabled(t.automaticaHabilitada);
    MostraMarca(CheckBox1, t.automatica);
    ChkPesagemManual->setVisible(t.pesagemManualVisivel);
    MostraMarca(ChkPesagemManual, t.pesagemManual);
    lblAguardando->setVisible(t.aguardandoVisivel);

    // Product, lot, species, number, address.
    MostraTexto(Edit3, t.produto);
    Edit3->setReadOnly(t.produtoSomenteLeitura);
    MostraEstilo(Edit3, t.produtoCinza ? QStringLiteral("background: rgb(240,240,240);") : QString());
    btnBuscaProduto->setEnabled(t.buscaProdutoHabilitada);
    MostraTexto(Label13, t.descricaoProduto);
    MostraTexto(Edit4, t.lote);
    Edit4->setEnabled(t.loteHabilitado);
    Edit4->setReadOnly(t.loteSomenteLeitura);
    btnBuscaLote->setEnabled(t.buscaLoteHabilitada);
    MostraTexto(lblDescricaoLote, t.descricaoLote);
    btnF11->setEnabled(t.f11Habilitado);
    pnlEspecie->setVisible(t.especieVisivel);
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(t.especiesHabilitadas);
    escolhe(DBLookupComboBox1, t.especie);
    escolhe(DBLookupComboBox2, t.tipificacao);
    escolhe(DBLookupComboBox3, t.qualidade);
    MostraTexto(edtNumero, QString::number(sessao_->numeroCarcaca()));
    pnlEnderecamento->setVisible(t.enderecamentoVisivel);
    escolhe(DBLookupComboBox4, t.endereco);

    // Label reading.
    pnlEtiqueta->setVisible(t.etiquetaVisivel);
    CheckBox2->setVisible(t.leituraManualVisivel);
    MostraMarca(CheckBox2, t.leituraManual);
    MostraTexto(Edit6, t.etiqueta);
    Edit6->setEnabled(t.etiquetaHabilitada);
    MostraEstilo(Edit6, t.leituraManual ? QString() : QStringLiteral("background: rgb(240,240,240);"));
    B_ConfLeitor->setVisible(t.confLeitorVisivel);
    btnOp->setVisible(t.opVisivel);
    pnlMensagem->setVisible(t.mensagemVisivel);
    lblSemConexao->setVisible(t.semConexao);
    MostraTexto(lblSemConexao, ConexaoPerdida::Mensagem());
    MostraTexto(lblMensagem, t.mensagem);
    if (t.progressoVisivel) {
        // The range always starts at 1, and the value is clamped to the maximum. A maximum of 0
        // and a value of 5 give a range of 1 to 1 with value 1.
        ProgressBarProgressoValidacao->setRange(1, std::max(1, t.progressoMaximo));
        ProgressBarProgressoValidacao->setValue(std::min(t.progressoValor, std::max(1, t.progressoMaximo)));
        // The progress panel is centred over the grid, 20 pixels from its top, and raised above
        // it.
        pnlProgresso->move((cxGrid1->width() - pnlProgresso->width()) / 2, 20);
        pnlProgresso->raise();
    }
    pnlProgresso->setVisible(t.progressoVisivel);

    // Weight.
    pnlPeso->setVisible(t.pesoVisivel);
    b_Liga->setVisible(t.ligaVisivel);
    b_Liga->setEnabled(t.ligaHabilitada);
    MostraMarca(b_Liga, t.ligada);
    Edit2->setReadOnly(t.pesoSomenteLeitura);
    Label28->setVisible(t.confirmadoVisivel);
    pnlQtdManual->setVisible(t.quantidadeVisivel);
    valor(nEdtQtdManual, t.quantidade);
    mostraPeso();

    // Tares.
    pnlTara->setEnabled(t.tarasHabilitadas);
    lblTaraCarretilha->setEnabled(t.rotuloCarretilhaHabilitado);
    NumEdit1->setEnabled(t.carretilhaHabilitada);
    valor(NumEdit1, taras.carretilha);
    // The hook panel and the container panel never show together.
    pnlGancheira->setVisible(!t.recipienteVisivel);
    cbGancheira->setEnabled(t.gancheiraHabilitada);
    MostraMarca(cbGancheira, t.gancheira);
    SpinGancheira->setEnabled(t.contadorHabilitado);
    {
        const QSignalBlocker bloqueio(SpinGancheira);
        // The maximum is set before the value, so the old maximum does not clamp the new count.
        SpinGancheira->setMaximum(t.pecasMaximo);
        SpinGancheira->setValue(t.pecasGancheira);
    }
    lblTaraGancheira->setVisible(t.rotuloTaraGancheiraVisivel);
    edtTaraGancheira->setVisible(t.taraGancheiraVisivel);
    edtTaraGancheira->setEnabled(t.taraGancheiraHabilitada);
    valor(edtTaraGancheira, taras.gancheira);
    MostraMarca(cbBalancim, t.balancim);
    edtTaraBalancim->setVisible(t.taraBalancimVisivel);
    valor(edtTaraBalancim, taras.balancim);
    pnlRecipiente->setVisible(t.recipienteVisivel);
    escolhe(cmbRecipiente, taras.idRecipiente);
    {
        const QSignalBlocker bloqueio(edtVaras);
        edtVaras->setValue(taras.varas);
    }
    MostraTexto(lblPesoRecipiente, t.pesoRecipiente);
    MostraTexto(lblTotalVaras, t.totalVaras);
    MostraTexto(lblTaraRecipiente, t.taraRecipiente);

    // Keys.
    SpeedButton10->setEnabled(t.f1Habilitado);
    // Edit3Exit compares the key's text with "F1-&Abrir" to decide whether to open the weighing.
    SpeedButton10->setText(t.f1Encerra ? tr("F1-E&ncerrar") : tr("F1-&Abrir"));
    // Disabled, it takes the screen's grey like every other key.
    MostraEstilo(SpeedButton10, QStringLiteral("QToolButton:enabled { color: %1; }")
                                    .arg(t.f1Encerra ? QStringLiteral("red") : QStringLiteral("green")));
    btnF10->setEnabled(t.f10Habilitado);
    btnRetornar->setVisible(t.retornarVisivel);
    btnRetornar->setEnabled(t.retornarVisivel);
    pnlParar->setVisible(t.pararVisivel);
    // The label column is retitled only when the title differs, and only when the column exists.
    if (auto* c = cxGrid1->coluna(QStringLiteral("colEtiqueta")); c && c->titulo() != t.tituloEtiqueta)
        c->setTitulo(t.tituloEtiqueta);

    // Totals.
    const TTotaisPesagem& total = sessao_->totais();
    // Quantities show four digits, and weights two decimals, one fewer than the grid's weight
    // column.
    const char* const Qtde = "0000";
    const char* const Peso = "##,###,##0.00";
    MostraTexto(lblQtdeRegistradaOP, mascara(total.qtdeRegistradoOP, Qtde));
    MostraTexto(lblPesoRegistradoOP, mascara(total.pesoRegistradoOP, Peso));
    MostraTexto(lblQtdeRestanteOP, mascara(total.qtdeRestanteOP, Qtde));
    MostraTexto(lblPesoRestanteOP, mascara(total.pesoRestanteOP, Peso));
    MostraTexto(lblQtdeRegistradaDia, mascara(total.qtdeRegistradoDia, Qtde));
    MostraTexto(lblPesoRegistradoDia, mascara(total.pesoRegistradoDia, Peso));
    MostraTexto(lblQtdeRestanteDia, mascara(total.qtdeRestanteDia, Qtde));
    MostraTexto(lblPesoRestanteDia, mascara(total.pesoRestanteDia, Peso));
    MostraTexto(lblQtdeRegistradaProduto, mascara(total.qtdeRegistradoProduto, Qtde));
    MostraTexto(lblPesoRegistradoProduto, mascara(total.pesoRegistradoProduto, Peso));
    MostraTexto(lblQtdeRestanteProduto, mascara(total.qtdeRestanteProduto, Qtde));
    MostraTexto(lblPesoRestanteProduto, mascara(total.pesoRestanteProduto, Peso));
    pnlTotalOP->setVisible(total.opVisivel);
    pnlTotalDia->setVisible(total.diaVisivel);
    lblQtdeRegistradaProduto->setVisible(total.qtdeProdutoVisivel);
    lblQtdeRestanteProduto->setVisible(total.qtdeProdutoVisivel);
    for (QLabel* u : {lblUnidadeOP, lblUnidadeDia})
        MostraTexto(u, QStringLiteral("KG"));
    MostraTexto(lblUnidadeProduto, total.unidadeProduto);
    MostraTexto(lblUnidadeProduto2, total.unidadeProduto);

    // A closed raw-material lot: every input disabled but "&Sair".
    if (t.bloqueada) {
        HabilitaControles(this, false);
        B_Sair->setEnabled(true);
    }
}

void TF_PesagemDesossaDetalhe::mostraListas()
{
    // Every combo is refilled first. Because carrega clears choices, mostra then selects them
    // again.
    carrega(cmbOrdemProducao, sessao_->ordens(), QStringLiteral("DESCRICAO_OP"), QStringLiteral("ID_ORDEM_PRODUCAO"));
    carrega(cmbBalanca, sessao_->balancas(), QStringLiteral("DESCRICAO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"),
            false);
    carrega(DBLookupComboBox1, sessao_->especies(), QStringLiteral("DESCRICAO"), QStringLiteral("ID_ESPECIE_GADO"));
    carrega(DBLookupComboBox2, sessao_->tipificacoes(), QStringLiteral("DESCRICAO"), QStringLiteral("ID_TIPIFICACAO_GADO"));
    carrega(DBLookupComboBox3, sessao_->qualidades(), QStringLiteral("DESCRICAO"), QStringLiteral("ID_QUALIDADE_CARCACA"));
    carrega(DBLookupComboBox4, sessao_->enderecos(), QStringLiteral("DESCRICAO"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    carrega(cmbRecipiente, sessao_->recipientes(), QStringLiteral("DESCRICAO"), QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"));
    mostra();
}

void TF_PesagemDesossaDetalhe::mostraPesagens()
{
    // The grid's signals are blocked while it reloads, so its handlers do not run for each change.
    const QSignalBlocker bloqueio(cxGrid1);
    cxGrid1->carrega(sessao_->pesagens());
}

void TF_PesagemDesossaDetalhe::focaliza(TCampo campo)
{
    // The controls as the session left them first: a field it enables takes the focus.
    mostra();
    // A field outside the cases leaves destino null.
    QWidget* destino = nullptr;
    switch (campo) {
    case TCampo::Ordem: destino = cmbOrdemProducao; break;
    case TCampo::Produto: destino = Edit3; break;
    case TCampo::Lote: destino = Edit4; break;
    case TCampo::Peso: destino = Edit2; break;
    case TCampo::Etiqueta: destino = Edit6; break;
    case TCampo::TaraCarretilha: destino = NumEdit1; break;
    case TCampo::TaraGancheira: destino = edtTaraGancheira; break;
    case TCampo::ContadorGancheira: destino = SpinGancheira; break;
    case TCampo::Recipiente: destino = cmbRecipiente; break;
    case TCampo::Especie: destino = DBLookupComboBox1; break;
    }
    destino->setFocus();
}

// The hook's labels: their window comes with the first label, shows the
// summary, hides once every piece has its label and goes with the weighing.
void TF_PesagemDesossaDetalhe::mostraResumo()
{
    // Without a summary the window goes. The pointer is cleared, so the next summary creates a new
    // window.
    const TResumoEtiquetas* resumo = sessao_->resumo();
    if (!resumo) {
        // Cancel may come from the window's own button: it goes once that returned.
        if (F_PesagemDesossaLeituraEtiqueta) {
            F_PesagemDesossaLeituraEtiqueta->hide();
            // deleteLater waits for the event loop, so a cancel from the window's own button
            // returns first.
            F_PesagemDesossaLeituraEtiqueta->deleteLater();
            F_PesagemDesossaLeituraEtiqueta = nullptr;
        }
        return;
    }
    if (!F_PesagemDesossaLeituraEtiqueta)
        F_PesagemDesossaLeituraEtiqueta = new TF_PesagemDesossaLeituraEtiqueta(*sessao_, this);
    F_PesagemDesossaLeituraEtiqueta->mostra(*resumo);
    // The window is shown or hidden only when its visibility differs from what the summary asks.
    if (resumo->visivel() && !F_PesagemDesossaLeituraEtiqueta->isVisible())
        F_PesagemDesossaLeituraEtiqueta->show();
    else if (!resumo->visivel() && F_PesagemDesossaLeituraEtiqueta->isVisible())
        F_PesagemDesossaLeituraEtiqueta->hide();
}

} // namespace talvo
