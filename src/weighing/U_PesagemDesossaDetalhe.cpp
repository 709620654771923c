// The weighing screen: its controls, the operator's actions to the session, and the keys.

#include "U_PesagemDesossaDetalhe.h"

#include "Apresentador.h"
#include "ArquivoIni.h"
#include "C_PesquisaGlobal5.h"
#include "GradeDados.h"
#include "InteracaoDialogos.h"
#include "NumEdit.h"
#include "Sons.h"
#include "TF_ConfiguraPorta.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_MensagensPesagemDesossa.h"
#include "U_PesagemDesossaLeituraEtiqueta.h"
#include "U_PesagemQuarteioImpressora.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace talvo {

namespace {

// Without a name the label keeps an empty object name.
QLabel* rotulo(QWidget* dono, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, dono);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QWidget* painel(QWidget* dono, const char* nome)
{
    auto* p = new QWidget(dono);
    p->setObjectName(QLatin1String(nome));
    return p;
}

// An edit as wide as the longest text it takes, at its own font, and not much wider.
void larguraPara(QLineEdit* e, const QString& maisLongo)
{
    QStyleOptionFrame opcao;
    opcao.initFrom(e);
    // The frame width comes from the style, so sizeFromContents adds the frame the edit really
    // draws.
    opcao.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e);
    const QMargins margens = e->textMargins();
    // The edit's own inner margin of 2 pixels either side, and the caret's place.
    const int texto = e->fontMetrics().horizontalAdvance(maisLongo) + margens.left() + margens.right() + 2 * 2 + 2;
    // The style adds its own frame and padding around the text's size.
    const int largura = e->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(texto, e->fontMetrics().height()), e).width();
    e->setMinimumWidth(largura);
    // At least wide enough for the longest text, and at most 40 pixels wider.
    e->setMaximumWidth(largura + 40);
}

// Weights and tares go up to four digits before the point, signed.
TNumEdit* numero(QWidget* dono, const char* nome, int decimais)
{
    auto* e = new TNumEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setDecimals(static_cast<quint8>(decimais));
    e->setShowSeparator(false);
    // For example, 3 decimals measure "-9999.999" and 1 decimal "-9999.9".
    larguraPara(e, QStringLiteral("-9999.") + QString(decimais, QLatin1Char('9')));
    return e;
}

QComboBox* combo(QWidget* dono, const char* nome)
{
    auto* c = new QComboBox(dono);
    c->setObjectName(QLatin1String(nome));
    // A common floor; callers widen single combos.
    c->setMinimumWidth(160);
    return c;
}

// A big figure of the weight display, its caption right above it.
QLabel* visor(QWidget* dono, const char* nome, const QString& titulo, QGridLayout* grade, int coluna)
{
    // Caption in row 0 and figure in row 1 of the given column.
    auto* t = rotulo(dono, nullptr, titulo);
    t->setStyleSheet(QStringLiteral("color: white; font-size: 11pt;"));
    t->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    auto* v = rotulo(dono, nome, QStringLiteral("0"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setStyleSheet(QStringLiteral("color: white; font-size: 30pt; font-weight: bold;"));
    // Room for a three-digit weight (or a negative net of a tare) without the
    // figures moving the panel's columns as they change.
    QFont fonte = v->font();
    fonte.setPointSize(30);
    fonte.setBold(true);
    // Measured with a copy of the font set to the stylesheet's 30pt bold, since the label's own
    // font need not carry the stylesheet yet.
    v->setMinimumWidth(QFontMetrics(fonte).horizontalAdvance(QStringLiteral("999.999")) + 8);
    grade->addWidget(t, 0, coluna);
    grade->addWidget(v, 1, coluna);
    return v;
}

// One totals panel: registered and remaining quantity and weight, with the unit.
QWidget* painelTotal(QWidget* dono, const char* nome, const QString& titulo, QLabel** qtdeReg, QLabel** pesoReg,
                     QLabel** qtdeRest, QLabel** pesoRest, QLabel** unidade, const QString& prefixo)
{
    // Row 0 holds the registered quantity and weight with the unit, row 1 the remaining ones. The
    // labels go back through the out-parameters. prefixo makes their object names distinct across
    // the three panels.
    auto* p = new QGroupBox(titulo, dono);
    p->setObjectName(QLatin1String(nome));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 2, 4, 2);
    g->addWidget(new QLabel(TF_PesagemDesossaDetalhe::tr("Registrado"), p), 0, 0);
    g->addWidget(new QLabel(TF_PesagemDesossaDetalhe::tr("Restante"), p), 1, 0);
    auto cria = [&](const QString& n) {
        auto* l = new QLabel(p);
        l->setObjectName(n + prefixo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return l;
    };
    *qtdeReg = cria(QStringLiteral("lblQtdeRegistrada"));
    *pesoReg = cria(QStringLiteral("lblPesoRegistrado"));
    *qtdeRest = cria(QStringLiteral("lblQtdeRestante"));
    *pesoRest = cria(QStringLiteral("lblPesoRestante"));
    *unidade = new QLabel(QStringLiteral("KG"), p);
    (*unidade)->setObjectName(QStringLiteral("lblUnidade") + prefixo);
    g->addWidget(*qtdeReg, 0, 1);
    g->addWidget(*pesoReg, 0, 2);
    g->addWidget(*unidade, 0, 3);
    g->addWidget(*qtdeRest, 1, 1);
    g->addWidget(*pesoRest, 1, 2);
    return p;
}

} // namespace

TCF_PesagemDesossaDetalhe::TCF_PesagemDesossaDetalhe(QWidget* parent) : TF_DetailGrid5(parent)
{
    // The screen is built top to bottom in Conteudo's vertical layout. Nothing is connected here;
    // the derived screen connects the controls.
    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // Order, terminal.
    auto* topo = painel(Conteudo, "pnlTopo");
    auto* gTopo = new QGridLayout(topo);
    gTopo->setContentsMargins(0, 0, 0, 0);
    lblOrdemProducao = rotulo(topo, "lblOrdemProducao", tr("Ordem de Produção"));
    cmbOrdemProducao = combo(topo, "cmbOrdemProducao");
    // The order combo is widened beyond the common floor that combo() sets.
    cmbOrdemProducao->setMinimumWidth(420);
    txtOrdemProducao = rotulo(topo, "txtOrdemProducao", QString());
    txtOrdemProducao->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    btnOp = BotaoTela(topo, "btnOp", QStringLiteral("OP"));
    lblTerminal = rotulo(topo, "lblTerminal", tr("Terminal"));
    lblAliasTerminal = rotulo(topo, "lblAliasTerminal", QString());
    lblAliasTerminal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    gTopo->addWidget(lblOrdemProducao, 0, 0);
    gTopo->addWidget(cmbOrdemProducao, 0, 1);
    gTopo->addWidget(txtOrdemProducao, 0, 2);
    gTopo->addWidget(btnOp, 0, 3);
    gTopo->setColumnStretch(4, 1);
    gTopo->addWidget(lblTerminal, 0, 5);
    gTopo->addWidget(lblAliasTerminal, 0, 6);
    layout->addWidget(topo);

    // The database session lost: said across the screen until it is back.
    lblSemConexao = rotulo(Conteudo, "lblSemConexao", ConexaoPerdida::Mensagem());
    lblSemConexao->setAlignment(Qt::AlignCenter);
    lblSemConexao->setStyleSheet(
        QStringLiteral("background: rgb(200,0,0); color: white; font-weight: bold; font-size: 26pt; padding: 8px;"));
    // Starts hidden.
    lblSemConexao->hide();
    layout->addWidget(lblSemConexao);

    // Entry form, scale, weighing options.
    auto* formas = painel(Conteudo, "pnlFormaEntrada");
    auto* hFormas = new QHBoxLayout(formas);
    hFormas->setContentsMargins(0, 0, 0, 0);
    lblFormaEntrada = rotulo(formas, "lblFormaEntrada", tr("Forma de Entrada"));
    cxRadioGroup1 = new QGroupBox(formas);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    auto* hRadio = new QHBoxLayout(cxRadioGroup1);
    hRadio->setContentsMargins(4, 2, 4, 2);
    // The button ids 0 to 3 follow the legends' order; idClicked hands that id to EscolheForma.
    grupoFormaEntrada = new QButtonGroup(cxRadioGroup1);
    const QString legendas[] = {tr("Balança"), tr("Manual"), tr("Leitor"),
                                tr("Leitor e Balança")};
    for (int i = 0; i < 4; ++i) {
        rbFormaEntrada[i] = new QRadioButton(legendas[i], cxRadioGroup1);
        rbFormaEntrada[i]->setObjectName(QStringLiteral("rbFormaEntrada%1").arg(i));
        grupoFormaEntrada->addButton(rbFormaEntrada[i], i);
        hRadio->addWidget(rbFormaEntrada[i]);
    }
    lblBalanca = rotulo(formas, "lblBalanca", tr("Balança"));
    cmbBalanca = combo(formas, "cmbBalanca");
    cmbBalanca->setMinimumWidth(220);
    CheckBox1 = new QCheckBox(tr("&Pesagem Automática"), formas);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ChkPesagemManual = new QCheckBox(tr("Pesagem Manual"), formas);
    ChkPesagemManual->setObjectName(QStringLiteral("ChkPesagemManual"));
    // Starts hidden, as does the waiting label below.
    ChkPesagemManual->hide();
    lblAguardando = rotulo(formas, "lblAguardando", tr("Aguardando Pesagem ..."));
    lblAguardando->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    lblAguardando->hide();
    hFormas->addWidget(lblFormaEntrada);
    hFormas->addWidget(cxRadioGroup1);
    hFormas->addWidget(lblBalanca);
    hFormas->addWidget(cmbBalanca);
    hFormas->addWidget(CheckBox1);
    hFormas->addWidget(ChkPesagemManual);
    hFormas->addWidget(lblAguardando);
    hFormas->addStretch();
    layout->addWidget(formas);

    auto* meio = new QHBoxLayout;
    layout->addLayout(meio);

    // Product, lot, species, carcass number, storage address.
    auto* dados = painel(Conteudo, "pnlDados");
    auto* gDados = new QGridLayout(dados);
    gDados->setContentsMargins(0, 0, 0, 0);
    lblProduto = rotulo(dados, "lblProduto", tr("Produto <Ctrl+F3>"));
    // Product codes and lot numbers of up to eight digits, as the labels carry them.
    Edit3 = new QLineEdit(dados);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    larguraPara(Edit3, QStringLiteral("00000000"));
    btnBuscaProduto = BotaoTela(dados, "btnBuscaProduto", QStringLiteral("..."));
    btnBuscaProduto->setMinimumHeight(0);
    // Descriptions wrap instead of widening the column or being cut.
    Label13 = rotulo(dados, "Label13", QStringLiteral("-"));
    Label13->setWordWrap(true);
    lblLote = rotulo(dados, "lblLote", tr("Lote<Ctrl+F2>"));
    Edit4 = new QLineEdit(dados);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    larguraPara(Edit4, QStringLiteral("00000000"));
    btnBuscaLote = BotaoTela(dados, "btnBuscaLote", QStringLiteral("..."));
    btnBuscaLote->setMinimumHeight(0);
    lblDescricaoLote = rotulo(dados, "lblDescricaoLote", QString());
    lblDescricaoLote->setWordWrap(true);
    gDados->addWidget(lblProduto, 0, 0);
    gDados->addWidget(Edit3, 0, 1);
    gDados->addWidget(btnBuscaProduto, 0, 2);
    gDados->addWidget(Label13, 0, 3);
    gDados->addWidget(lblLote, 1, 0);
    gDados->addWidget(Edit4, 1, 1);
    gDados->addWidget(btnBuscaLote, 1, 2);
    gDados->addWidget(lblDescricaoLote, 1, 3);
    pnlEspecie = painel(dados, "pnlEspecie");
    // The panels' captions share the width of the captions above, so all the fields line up.
    const int larguraLegendas = std::max(lblProduto->sizeHint().width(), lblLote->sizeHint().width());
    // Column 0 of the data grid and of the panels below gets the wider of the two captions.
    gDados->setColumnMinimumWidth(0, larguraLegendas);
    auto* gEspecie = new QGridLayout(pnlEspecie);
    gEspecie->setContentsMargins(0, 0, 0, 0);
    gEspecie->setColumnMinimumWidth(0, larguraLegendas);
    gEspecie->setColumnStretch(2, 1);
    DBLookupComboBox1 = combo(pnlEspecie, "DBLookupComboBox1");
    DBLookupComboBox2 = combo(pnlEspecie, "DBLookupComboBox2");
    DBLookupComboBox3 = combo(pnlEspecie, "DBLookupComboBox3");
    gEspecie->addWidget(rotulo(pnlEspecie, nullptr, tr("Espécie")), 0, 0);
    gEspecie->addWidget(DBLookupComboBox1, 0, 1);
    gEspecie->addWidget(rotulo(pnlEspecie, nullptr, tr("Tipificação")), 1, 0);
    gEspecie->addWidget(DBLookupComboBox2, 1, 1);
    gEspecie->addWidget(rotulo(pnlEspecie, nullptr, tr("Qualidade")), 2, 0);
    gEspecie->addWidget(DBLookupComboBox3, 2, 1);
    gDados->addWidget(pnlEspecie, 2, 0, 1, 4);
    lblNumero = rotulo(dados, "lblNumero", tr("Número"));
    edtNumero = new QLineEdit(dados);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setReadOnly(true);
    larguraPara(edtNumero, QStringLiteral("00000"));
    gDados->addWidget(lblNumero, 3, 0);
    gDados->addWidget(edtNumero, 3, 1);
    pnlEnderecamento = painel(dados, "pnlEnderecamento");
    auto* hEnd = new QGridLayout(pnlEnderecamento);
    hEnd->setContentsMargins(0, 0, 0, 0);
    hEnd->setColumnMinimumWidth(0, larguraLegendas);
    DBLookupComboBox4 = combo(pnlEnderecamento, "DBLookupComboBox4");
    hEnd->addWidget(rotulo(pnlEnderecamento, nullptr, tr("Endereço")), 0, 0);
    hEnd->addWidget(DBLookupComboBox4, 0, 1);
    hEnd->setColumnStretch(2, 1);
    gDados->addWidget(pnlEnderecamento, 4, 0, 1, 4);
    gDados->setColumnStretch(3, 1);
    gDados->setRowStretch(5, 1);  // spare height below the fields, which stay together
    meio->addWidget(dados, 3);

    // The weight: gross, tare, net, the switch and the weight to confirm.
    pnlPeso = painel(Conteudo, "pnlPeso");
    pnlPeso->setAutoFillBackground(true);
    // The id selector limits the black background to the panel itself, not its children.
    pnlPeso->setStyleSheet(QStringLiteral("#pnlPeso { background: black; }"));
    auto* gPeso = new QGridLayout(pnlPeso);
    Label8 = visor(pnlPeso, "Label8", tr("Bruto"), gPeso, 0);
    Label19 = visor(pnlPeso, "Label19", tr("Tara"), gPeso, 1);
    Label22 = visor(pnlPeso, "Label22", tr("Líquido"), gPeso, 2);
    b_Liga = new QCheckBox(tr("Liga"), pnlPeso);
    b_Liga->setObjectName(QStringLiteral("b_Liga"));
    b_Liga->setStyleSheet(QStringLiteral("color: white;"));
    gPeso->addWidget(b_Liga, 2, 0);
    Label28 = rotulo(pnlPeso, "Label28", tr("Peso Confirmado!"));
    Label28->setStyleSheet(QStringLiteral("color: yellow; font-size: 16pt; font-weight: bold;"));
    gPeso->addWidget(Label28, 2, 1, 1, 2);
    meio->addWidget(pnlPeso, 4);

    auto* pesoEdit = painel(Conteudo, "pnlPesoConfirmar");
    auto* gEdit = new QGridLayout(pesoEdit);
    gEdit->setContentsMargins(0, 0, 0, 0);
    Edit2 = numero(pesoEdit, "Edit2", 3);
    QFont fontePeso = Edit2->font();
    fontePeso.setPointSize(16);
    fontePeso.setBold(true);
    Edit2->setFont(fontePeso);
    // Measured again after the font grows to 16pt bold. The width numero() set was computed at the
    // old font and would cut the text.
    larguraPara(Edit2, QStringLiteral("-9999.999"));
    gEdit->addWidget(rotulo(pesoEdit, nullptr, tr("Peso")), 0, 0);
    gEdit->addWidget(Edit2, 1, 0);
    pnlQtdManual = painel(pesoEdit, "pnlQtdManual");
    auto* hQtd = new QHBoxLayout(pnlQtdManual);
    hQtd->setContentsMargins(0, 0, 0, 0);
    nEdtQtdManual = numero(pnlQtdManual, "nEdtQtdManual", 3);
    hQtd->addWidget(rotulo(pnlQtdManual, nullptr, tr("Quantidade")));
    hQtd->addWidget(nEdtQtdManual);
    gEdit->addWidget(pnlQtdManual, 2, 0);
    gEdit->setColumnStretch(1, 1);
    // The weight to confirm above the tares, right of the display.
    auto* direita = new QVBoxLayout;
    direita->addWidget(pesoEdit);
    meio->addLayout(direita, 2);

    // The tares.
    pnlTara = painel(Conteudo, "pnlTara");
    auto* gTara = new QGridLayout(pnlTara);
    gTara->setContentsMargins(0, 0, 0, 0);
    lblTaraCarretilha = rotulo(pnlTara, "lblTaraCarretilha", tr("Tara Carretilha"));
    NumEdit1 = numero(pnlTara, "NumEdit1", 1);
    gTara->addWidget(lblTaraCarretilha, 0, 0);
    gTara->addWidget(NumEdit1, 0, 1);
    pnlGancheira = painel(pnlTara, "pnlGancheira");
    auto* gGanch = new QGridLayout(pnlGancheira);
    gGanch->setContentsMargins(0, 0, 0, 0);
    cbGancheira = new QCheckBox(tr("Gancheira"), pnlGancheira);
    cbGancheira->setObjectName(QStringLiteral("cbGancheira"));
    SpinGancheira = new QSpinBox(pnlGancheira);
    SpinGancheira->setObjectName(QStringLiteral("SpinGancheira"));
    // At least one piece per hook; the session collects a summary only above one.
    SpinGancheira->setMinimum(1);
    lblTaraGancheira = rotulo(pnlGancheira, "lblTaraGancheira", tr("Tara Gancheira"));
    edtTaraGancheira = numero(pnlGancheira, "edtTaraGancheira", 1);
    gGanch->addWidget(cbGancheira, 0, 0);
    gGanch->addWidget(SpinGancheira, 0, 1);
    gGanch->addWidget(lblTaraGancheira, 1, 0);
    gGanch->addWidget(edtTaraGancheira, 1, 1);
    gGanch->setColumnStretch(2, 1);
    gTara->addWidget(pnlGancheira, 1, 0, 1, 2);
    cbBalancim = new QCheckBox(tr("Balancim"), pnlTara);
    cbBalancim->setObjectName(QStringLiteral("cbBalancim"));
    edtTaraBalancim = numero(pnlTara, "edtTaraBalancim", 3);
    // The balancim tare is shown, never typed, and starts hidden.
    edtTaraBalancim->setReadOnly(true);
    edtTaraBalancim->hide();
    gTara->addWidget(cbBalancim, 2, 0);
    gTara->addWidget(edtTaraBalancim, 2, 1);
    pnlRecipiente = painel(pnlTara, "pnlRecipiente");
    auto* gRec = new QGridLayout(pnlRecipiente);
    gRec->setContentsMargins(0, 0, 0, 0);
    cmbRecipiente = combo(pnlRecipiente, "cmbRecipiente");
    edtVaras = new QSpinBox(pnlRecipiente);
    edtVaras->setObjectName(QStringLiteral("edtVaras"));
    // Rods from 0 to 999.
    edtVaras->setRange(0, 999);
    lblPesoRecipiente = rotulo(pnlRecipiente, "lblPesoRecipiente", QStringLiteral("0.000"));
    lblTotalVaras = rotulo(pnlRecipiente, "lblTotalVaras", QStringLiteral("0.000"));
    lblTaraRecipiente = rotulo(pnlRecipiente, "lblTaraRecipiente", QStringLiteral("0.000"));
    gRec->addWidget(rotulo(pnlRecipiente, nullptr, tr("Recipiente")), 0, 0);
    gRec->addWidget(cmbRecipiente, 0, 1);
    gRec->addWidget(lblPesoRecipiente, 0, 2);
    gRec->addWidget(rotulo(pnlRecipiente, nullptr, tr("Varas")), 1, 0);
    gRec->addWidget(edtVaras, 1, 1);
    gRec->addWidget(lblTotalVaras, 1, 2);
    gRec->addWidget(rotulo(pnlRecipiente, nullptr, tr("Tara")), 2, 1);
    gRec->addWidget(lblTaraRecipiente, 2, 2);
    // The container panel starts hidden.
    pnlRecipiente->hide();
    gTara->addWidget(pnlRecipiente, 3, 0, 1, 2);
    gTara->setRowStretch(4, 1);
    // Spare width goes right of the edits, which stay beside their captions.
    gTara->setColumnStretch(2, 1);
    direita->addWidget(pnlTara);
    direita->addStretch();

    // Label reading and its messages.
    auto* leitura = new QHBoxLayout;
    pnlEtiqueta = painel(Conteudo, "pnlEtiqueta");
    auto* hEtq = new QHBoxLayout(pnlEtiqueta);
    hEtq->setContentsMargins(0, 0, 0, 0);
    CheckBox2 = new QCheckBox(tr("F12 - Manual "), pnlEtiqueta);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Edit6 = new QLineEdit(pnlEtiqueta);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMinimumWidth(320);
    B_ConfLeitor = BotaoTela(pnlEtiqueta, "B_ConfLeitor", tr("&Leitor"));
    B_ConfLeitor->hide();
    hEtq->addWidget(rotulo(pnlEtiqueta, nullptr, tr("Etiqueta")));
    hEtq->addWidget(Edit6, 1);
    hEtq->addWidget(CheckBox2);
    hEtq->addWidget(B_ConfLeitor);
    setTabOrder(Edit6, CheckBox2);  // the check box comes after the edit on screen
    leitura->addWidget(pnlEtiqueta, 1);
    pnlMensagem = painel(Conteudo, "pnlMensagem");
    pnlMensagem->setAutoFillBackground(true);
    pnlMensagem->setStyleSheet(QStringLiteral("#pnlMensagem { background: rgb(0,128,0); }"));
    auto* hMsg = new QHBoxLayout(pnlMensagem);
    lblMensagem = rotulo(pnlMensagem, "lblMensagem", QString());
    lblMensagem->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    hMsg->addWidget(lblMensagem);
    leitura->addWidget(pnlMensagem, 1);
    layout->addLayout(leitura);

    // Totals of the order, the day and the product.
    auto* totais = new QHBoxLayout;
    pnlTotalOP = painelTotal(Conteudo, "pnlTotalOP", tr("Ordem de Produção"), &lblQtdeRegistradaOP,
                             &lblPesoRegistradoOP, &lblQtdeRestanteOP, &lblPesoRestanteOP, &lblUnidadeOP,
                             QStringLiteral("OP"));
    pnlTotalDia = painelTotal(Conteudo, "pnlTotalDia", tr("Dia"), &lblQtdeRegistradaDia,
                              &lblPesoRegistradoDia, &lblQtdeRestanteDia, &lblPesoRestanteDia, &lblUnidadeDia,
                              QStringLiteral("Dia"));
    pnlTotalProduto = painelTotal(Conteudo, "pnlTotalProduto", tr("Produto"), &lblQtdeRegistradaProduto,
                                  &lblPesoRegistradoProduto, &lblQtdeRestanteProduto, &lblPesoRestanteProduto,
                                  &lblUnidadeProduto, QStringLiteral("Produto"));
    // Only the product panel has a unit on its remaining row, in the cell painelTotal left free.
    // The cast holds because painelTotal gives each panel a QGridLayout.
    lblUnidadeProduto2 = new QLabel(QStringLiteral("KG"), pnlTotalProduto);
    lblUnidadeProduto2->setObjectName(QStringLiteral("lblUnidadeProduto2"));
    static_cast<QGridLayout*>(pnlTotalProduto->layout())->addWidget(lblUnidadeProduto2, 1, 3);
    totais->addWidget(pnlTotalOP);
    totais->addWidget(pnlTotalDia);
    totais->addWidget(pnlTotalProduto);
    layout->addLayout(totais);

    cxGrid1 = new TGradeDados(Conteudo);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    layout->addWidget(cxGrid1, 1);
    // A pallet's walk: its progress over the grid, 20 pixels below its top.
    pnlProgresso = painel(cxGrid1, "pnlProgresso");
    auto* hProgresso = new QHBoxLayout(pnlProgresso);
    ProgressBarProgressoValidacao = new QProgressBar(pnlProgresso);
    ProgressBarProgressoValidacao->setObjectName(QStringLiteral("ProgressBarProgressoValidacao"));
    hProgresso->addWidget(ProgressBarProgressoValidacao);
    pnlProgresso->resize(400, 40);
    pnlProgresso->setAutoFillBackground(true);
    pnlProgresso->hide();

    // The keys, as buttons.
    auto* teclas = painel(Conteudo, "pnlTeclas");
    auto* hTeclas = new QHBoxLayout(teclas);
    hTeclas->setContentsMargins(0, 0, 0, 0);
    hTeclas->setSpacing(2);
    SpeedButton10 = BotaoTela(teclas, "SpeedButton10", tr("F1-&Abrir"));
    btnF2 = BotaoTela(teclas, "btnF2", tr("F2-P&roduto"));
    btnF3 = BotaoTela(teclas, "btnF3", tr("F3-&Espécie"));
    btnF4 = BotaoTela(teclas, "btnF4", tr("F4-&Tipif."));
    B_Confirma = BotaoTela(teclas, "B_Confirma", tr("F5 - &Confirma"));
    B_Confirma->setStyleSheet(QStringLiteral("font-weight: bold;"));
    btnF6 = BotaoTela(teclas, "btnF6", tr("F6-&Qual."));
    btnF7 = BotaoTela(teclas, "btnF7", tr("F7-Pe&so"));
    btnF8 = BotaoTela(teclas, "btnF8", tr("F8-&Gancheira"));
    btnF9 = BotaoTela(teclas, "btnF9", tr("F9-&Tara"));
    btnAltF10 = BotaoTela(teclas, "btnEstornarEtiquetas", tr("Alt+F10-Et&iq."));
    btnF10 = BotaoTela(teclas, "SpeedButton11", tr("F10-&Ultima"));
    btnF11 = BotaoTela(teclas, "btnF11", tr("F11-&Lote"));
    // The buttons line up in key order, with Alt+F10 before F10.
    for (QToolButton* b : {SpeedButton10, btnF2, btnF3, btnF4, B_Confirma, btnF6, btnF7, btnF8, btnF9, btnAltF10,
                           btnF10, btnF11})
        hTeclas->addWidget(b);
    pnlParar = painel(teclas, "pnlParar");
    auto* hParar = new QHBoxLayout(pnlParar);
    hParar->setContentsMargins(0, 0, 0, 0);
    b_parar = BotaoTela(pnlParar, "b_parar", tr("Alt+F12-Parar"));
    // The stop button stays red and readable when disabled.
    b_parar->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; background: rgb(192,0,0); }"
                                          "QToolButton:disabled { color: rgb(230,180,180); }"));
    hParar->addWidget(b_parar);
    hTeclas->addWidget(pnlParar);
    hTeclas->addStretch();
    layout->addWidget(teclas);

    // The toolbar: the return of raw material, the label printer and its graphics.
    btnRetornar = BotaoTela(this, "btnRetornar", tr("&Retornar Matéria-Prima"));
    btnImpressora = BotaoTela(this, "btnImpressora", tr("&Impressora"));
    btnCarregarGrf = BotaoTela(this, "btnCarregarGrf", tr("&Carregar GRF"));
    for (QToolButton* b : {btnRetornar, btnImpressora, btnCarregarGrf}) {
        b->setAutoRaise(true);
        b->setMinimumHeight(0);
        ToolBar1->addWidget(b);
    }
}


// ------------------------------------------------------------------ the screen over the session

// The session's messages and questions as the floor's dialogs.
class TF_PesagemDesossaDetalhe::Apresentacao : public TApresentacaoPesagem {
public:
    explicit Apresentacao(TF_PesagemDesossaDetalhe& tela) : tela_(tela) {}

    void mensagem(const QString& texto, int tamanho) override
    {
        // Every dialog first repaints the screen from the session, so what is behind the dialog
        // matches what the dialog says.
        tela_.mostra();
        MostraMensagem(texto, tamanho);
    }
    void mensagemGrande(const QString& texto, int tamanho) override
    {
        tela_.mostra();
        MostraMensagemPainel(texto, tamanho);
    }
    void aviso(const QString& titulo, const QString& texto, Interacao::Icone icone) override
    {
        tela_.mostra();
        Interacao::atual().mensagem(titulo, texto, icone);
    }
    // Continue shows only when the request can be released. The weighing is released unless the
    // dialog was cancelled.
    bool liberaPeso(const PedidoLiberacao& pedido) override
    {
        tela_.mostra();
        TF_MensagensPesagemDesossa mensagem(&tela_);
        mensagem.Label1->setText(pedido.texto);
        DefineTamanhoFonte(mensagem.Label1, pedido.tamanho);
        mensagem.B_Continuar->setVisible(pedido.liberavel);
        mensagem.IdPesagemDesossa = pedido.idPesagem;
        mensagem.IdOrdemProducao = pedido.idOrdem;
        mensagem.Mensagem = pedido.log;
        Interacao::atual().exibe(mensagem);
        return !mensagem.Cancelou;
    }
    // The port is the one set on the printer form, which FormShow sets from the INI file.
    QString portaEtiquetas() override { return tela_.F_PesagemQuarteioImpressora->porta(); }
    void som(bool erro) override
    {
        if (erro)
            SomErro();
        else
            SomOk();
    }
    bool pergunta(const QString& texto) override
    {
        tela_.mostra();
        // Only Yes counts as yes; No or closing the box is no.
        return Pergunta(tela_.windowTitle(), texto, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

private:
    TF_PesagemDesossaDetalhe& tela_;
};

// The order matters: the frame's record buttons are cut off first, then the session is made over
// the presentation, then the grid is built. FormCreate makes Timer1 and the printer form before
// conecta uses them.
TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(ContextoEntradaProducao& contexto, QWidget* parent)
    : TCF_PesagemDesossaDetalhe(parent), apresentacao_(std::make_unique<Apresentacao>(*this))
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
    setWindowTitle(tr("Detalhes Entrada Produção"));
    resize(1280, 800);
    // The record buttons of the frame have nothing to save here.
    for (QToolButton* b : {B_Novo, B_Grava})
        b->disconnect();
    // Hides every action before B_Sair. B_Sair and whatever follows it stay visible.
    for (QAction* a : ToolBar1->actions()) {
        if (ToolBar1->widgetForAction(a) == B_Sair)
            break;
        a->setVisible(false);  // the record buttons and their divider
    }
    for (QAction* a : {Novo1, Grava1}) {
        a->disconnect();
        a->setEnabled(false);
    }
    sessao_ = std::make_unique<TSessaoPesagem>(contexto, *apresentacao_);
    montaGrade();
    FormCreate();
    conecta();
}

TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe()
{
    // Closing the window moves the focus out of an edit, whose exit handler
    // must not run on a screen whose parts are already gone.
    for (QObject* controle : findChildren<QObject*>())
        QObject::disconnect(controle, nullptr, this, nullptr);
    // The session's signals are cut too, so nothing it emits while going reaches this screen.
    QObject::disconnect(sessao_.get(), nullptr, this, nullptr);
}

void TF_PesagemDesossaDetalhe::FormCreate()
{
    // The weighing screens show weights as the scales write them.
    AjustaSeparadores();
    // The printer form is made here; its port is read each time the screen shows.
    F_PesagemQuarteioImpressora = new TF_PesagemQuarteioImpressora(this);
    Label8->setText(QStringLiteral("0"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timeout in conecta stops the timer and hides the confirmation, 3 seconds after
    // pesoConfirmado starts it.
    Timer1->setInterval(3000);
}

void TF_PesagemDesossaDetalhe::defineRetornoMateriaPrima(std::function<void(TF_PesagemDesossaDetalhe&)> retorno)
{
    retornoMateriaPrima_ = std::move(retorno);
}

void TF_PesagemDesossaDetalhe::conecta()
{
    TSessaoPesagem* s = sessao_.get();
    ConectaProtegido(Timer1, &QTimer::timeout, this, [this, s] {
        Timer1->stop();
        s->EscondeConfirmado();
    });
    // activated fires only on the operator's choice, so refilling the combo sends nothing to the
    // session. The order and container combos work the same way.
    ConectaProtegido(cmbBalanca, &QComboBox::activated, this, [this, s] { s->EscolheBalanca(cmbBalanca->currentData()); });
    // The id is the entry form's index as the radio buttons were numbered.
    ConectaProtegido(grupoFormaEntrada, &QButtonGroup::idClicked, this, [s](int forma) { s->EscolheForma(forma); });
    ConectaProtegido(cmbOrdemProducao, &QComboBox::activated, this,
                     [this, s] { s->EscolheOrdem(cmbOrdemProducao->currentData()); });
    ConectaProtegido(SpeedButton10, &QToolButton::clicked, this, [s] { s->F1(); });
    // The keys that take the operator to a field switch the scale off first.
    const std::pair<QToolButton*, QWidget*> paraCampo[] = {
        {btnF2, Edit3}, {btnF3, DBLookupComboBox1}, {btnF4, DBLookupComboBox2}, {btnF6, DBLookupComboBox3}, {btnF11, Edit4}};
    for (const auto& [botao, campo] : paraCampo) {
        QWidget* destino = campo;
        ConectaProtegido(botao, &QToolButton::clicked, this, [s, destino] {
            s->Desliga();
            destino->setFocus();
        });
    }
    ConectaProtegido(B_Confirma, &QToolButton::clicked, this, [s] { s->Confirma(false); });
    ConectaProtegido(btnF7, &QToolButton::clicked, this, [this] { Edit2->setFocus(); });
    ConectaProtegido(btnF8, &QToolButton::clicked, this, [s] { s->F8(true); });
    ConectaProtegido(btnF9, &QToolButton::clicked, this, [s] { s->F9(true); });
    ConectaProtegido(btnF10, &QToolButton::clicked, this, [s] { s->EstornaUltimaPesagem(); });
    ConectaProtegido(btnAltF10, &QToolButton::clicked, this, [this] { btnEstornarEtiquetasClick(); });
    ConectaProtegido(b_parar, &QToolButton::clicked, this, [s] { s->Parar(); });
    // clicked comes only from the operator. The toggled connections below also fire when the
    // screen sets the box itself.
    ConectaProtegido(b_Liga, &QCheckBox::clicked, this, [s](bool ligada) { s->LigaBalanca(ligada); });
    ConectaProtegido(ChkPesagemManual, &QCheckBox::clicked, this, [s](bool marcada) { s->MarcaPesagemManual(marcada); });
    ConectaProtegido(CheckBox1, &QCheckBox::toggled, this, [s](bool marcada) { s->MarcaAutomatica(marcada); });
    ConectaProtegido(CheckBox2, &QCheckBox::toggled, this, [s](bool marcada) { s->MarcaLeituraManual(marcada); });
    ConectaProtegido(cbGancheira, &QCheckBox::toggled, this, [s](bool marcada) { s->MarcaGancheira(marcada); });
    ConectaProtegido(cbBalancim, &QCheckBox::clicked, this, [s](bool marcada) { s->MarcaBalancim(marcada); });
    ConectaProtegido(SpinGancheira, &QSpinBox::valueChanged, this, [s](int pecas) { s->DefinePecasGancheira(pecas); });
    ConectaProtegido(cmbRecipiente, &QComboBox::activated, this,
                     [this, s] { s->EscolheRecipiente(cmbRecipiente->currentData()); });
    ConectaProtegido(edtVaras, &QSpinBox::editingFinished, this, [this, s] { s->DefineVaras(edtVaras->value()); });
    // Every keystroke sends the current value; leaving the edit sends its exit.
    ConectaProtegido(NumEdit1, &QLineEdit::textChanged, this, [this, s] { s->DigitaTaraCarretilha(NumEdit1->value()); });
    ConectaProtegido(NumEdit1, &QLineEdit::editingFinished, this, [s] { s->SaiTaraCarretilha(); });
    ConectaProtegido(edtTaraGancheira, &QLineEdit::textChanged, this,
                     [this, s] { s->DigitaTaraGancheira(edtTaraGancheira->value()); });
    ConectaProtegido(edtTaraGancheira, &QLineEdit::editingFinished, this, [s] { s->SaiTaraGancheira(); });
    ConectaProtegido(Edit2, &QLineEdit::textChanged, this, [this, s] { s->DigitaPeso(Edit2->value()); });
    ConectaProtegido(Edit2, &QLineEdit::editingFinished, this, [s] { s->SaiPeso(); });
    ConectaProtegido(nEdtQtdManual, &QLineEdit::textChanged, this,
                     [this, s] { s->DigitaQuantidade(nEdtQtdManual->value()); });
    ConectaProtegido(nEdtQtdManual, &QLineEdit::editingFinished, this, [s] { s->SaiQuantidade(); });
    // The raw text goes to the session on every change, as typed or as a reader fills it.
    ConectaProtegido(Edit6, &QLineEdit::textChanged, this, [s](const QString& texto) { s->DigitaEtiqueta(texto); });
    // currentIndexChanged fires on changes made in code as well, so refilling these combos reaches
    // the session.
    ConectaProtegido(DBLookupComboBox2, &QComboBox::currentIndexChanged, this,
                     [this, s] { s->EscolheTipificacao(DBLookupComboBox2->currentData()); });
    ConectaProtegido(DBLookupComboBox3, &QComboBox::currentIndexChanged, this,
                     [this, s] { s->EscolheQualidade(DBLookupComboBox3->currentData()); });
    ConectaProtegido(DBLookupComboBox4, &QComboBox::currentIndexChanged, this,
                     [this, s] { s->EscolheEndereco(DBLookupComboBox4->currentData()); });
    ConectaProtegido(cxGrid1, &TGradeDados::linhaAtualMudou, this, [s](int linha) { s->SelecionaPesagem(linha); });
    ConectaProtegido(btnRetornar, &QToolButton::clicked, this, [this] { btnRetornarClick(); });
    ConectaProtegido(btnOp, &QToolButton::clicked, this, [this] { btnOpClick(); });
    ConectaProtegido(btnImpressora, &QToolButton::clicked, this,
                     [this] { Interacao::atual().exibe(*F_PesagemQuarteioImpressora); });
    // The serial reader's set-up: closed, set up in the port's dialog, saved, opened again.
    ConectaProtegido(B_ConfLeitor, &QToolButton::clicked, this, [this, s] {
        s->dispositivos().ConfiguraLeitor(s->parametroPeriferico(),
                                          [this](TComPort& porta) { return TF_ConfiguraPorta::Edita(porta, this); });
    });
    ConectaProtegido(btnCarregarGrf, &QToolButton::clicked, this, [s] {
        // The layouts in use are refreshed before their packages are loaded.
        s->AtualizaLayouts();
        CarregaPacotesGrf(s->layoutsEmUso());
    });
    conectaProduto();
    conectaSessao();
}

void TF_PesagemDesossaDetalhe::conectaProduto()
{
    TSessaoPesagem* s = sessao_.get();
    // These handlers live under the devices object, which the session owns:
    // they end with the screen's members, before the window's own destructor
    // hides it and the focus it loses would run them on a half-destroyed screen.
    const QObject* vida = &s->dispositivos();
    ConectaProtegido(Edit3, &QLineEdit::textChanged, vida, [s](const QString& codigo) { s->DigitaProduto(codigo); });
    // Leaving the product or the lot runs its exit once, typed or not: after
    // an edit (or Enter) the edit says so itself; passing through without
    // typing, the focus moving on does.
    ConectaProtegido(Edit3, &QLineEdit::editingFinished, vida, [this, s] {
        // Set before the exit runs, so the focus handler below sees it done and does not run it
        // twice. Typing and pressing Tab runs the exit once, here; tabbing through unchanged runs
        // it once, there.
        saiu_.produto = true;
        s->SaiProduto();
    });
    ConectaProtegido(btnBuscaProduto, &QToolButton::clicked, vida, [this] { btnBuscaProdutoClick(); });
    ConectaProtegido(Edit4, &QLineEdit::textChanged, vida, [s](const QString& numero) { s->DigitaLote(numero); });
    ConectaProtegido(Edit4, &QLineEdit::editingFinished, vida, [this, s] {
        saiu_.lote = true;
        s->SaiLote();
    });
    ConectaProtegido(btnBuscaLote, &QToolButton::clicked, vida, [this] { btnBuscaLoteClick(); });
    ConectaProtegido(DBLookupComboBox1, &QComboBox::currentIndexChanged, vida,
                     [this, s] { s->EscolheEspecie(DBLookupComboBox1->currentData()); });
    ConectaProtegido(DBLookupComboBox1, &QComboBox::activated, vida, [s] { s->FechaListaEspecie(); });
    // Entering and leaving controls of this screen; focus going to or coming
    // from another window (a dialog) is neither.
    ConectaProtegido(qApp, &QApplication::focusChanged, vida, [this, s](QWidget* antigo, QWidget* novo) {
        // Focus moving to or from another window, such as a dialog, is ignored, so a dialog opened
        // from the product edit does not count as leaving it.
        if (!novo || !antigo || novo->window() != this || antigo->window() != this)
            return;
        if (antigo == Edit3 && !std::exchange(saiu_.produto, true))
            s->SaiProduto();
        if (antigo == Edit4 && !std::exchange(saiu_.lote, true))
            s->SaiLote();
        // Entering the product arms its exit again and switches the scale off.
        if (novo == Edit3) {
            saiu_.produto = false;
            s->Desliga();
        }
        if (novo == Edit4)
            saiu_.lote = false;
        if (antigo == DBLookupComboBox1)
            s->SaiEspecie();
        // Leaving the label edit runs its exit each time, whether or not the label changed.
        if (antigo == Edit6)
            s->SaiEtiqueta();
    });
}

void TF_PesagemDesossaDetalhe::conectaSessao()
{
    TSessaoPesagem* s = sessao_.get();
    // Each session signal repaints only its own part of the screen. The focus signal moves the
    // focus to the field it names.
    connect(s, &TSessaoPesagem::telaMudou, this, [this] { mostra(); });
    connect(s, &TSessaoPesagem::pesoMudou, this, [this] { mostraLeitura(); });
    connect(s, &TSessaoPesagem::listasMudaram, this, [this] { mostraListas(); });
    connect(s, &TSessaoPesagem::pesagensMudaram, this, [this] { mostraPesagens(); });
    connect(s, &TSessaoPesagem::foco, this, [this](TCampo campo) { focaliza(campo); });
    // start restarts a running timer, so a second confirmation within 3 seconds keeps the text up
    // for 3 more.
    connect(s, &TSessaoPesagem::pesoConfirmado, this, [this] { Timer1->start(); });
    connect(s, &TSessaoPesagem::resumoMudou, this, [this] { mostraResumo(); });
}

void TF_PesagemDesossaDetalhe::FormShow()
{
    ExecutaProtegido([this] {
        setWindowState(windowState() | Qt::WindowMaximized);
        // A confirmation hide still pending from before is dropped.
        Timer1->stop();
        sessao_->Mostra();
        // The port read from PORT.INI when the form was made stays unless
        // this screen's own setting names another.
        F_PesagemQuarteioImpressora->definePorta(LeIni(ArquivoNaPastaAtual(QStringLiteral("PORTIMPRESSORA.INI")),
                                                       objectName(), QStringLiteral("PORTIMPRESSORA"),
                                                       F_PesagemQuarteioImpressora->porta()));
    });
    // The screen is repainted from the session once it is shown.
    mostra();
}

bool TF_PesagemDesossaDetalhe::podeFechar()
{
    // The readings stop before the frame decides whether the window may close.
    sessao_->SuspendeLeituras();
    return TCF_PesagemDesossaDetalhe::podeFechar();
}

void TF_PesagemDesossaDetalhe::closeEvent(QCloseEvent* event)
{
    TCF_PesagemDesossaDetalhe::closeEvent(event);
    // The session closes only when the close was accepted.
    if (event->isAccepted())
        sessao_->Fecha();
}

bool TF_PesagemDesossaDetalhe::teclaNaTela(const QToolButton* botao) const
{
    const TTelaPesagem& t = sessao_->tela();
    // Only the stop and order buttons depend on the session's state; every other key's button is
    // always there.
    if (botao == b_parar)
        return t.pararVisivel;
    if (botao == btnOp)
        return t.opVisivel;
    return true;
}

bool TF_PesagemDesossaDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    // The screen sees its keys before its controls do.
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !w || w->window() != this || !isVisible())
        return TCF_PesagemDesossaDetalhe::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Only Shift, Ctrl and Alt count, so Keypad or Meta do not stop a match. For example, Ctrl+F2
    // goes to the lot, while plain F2 presses the product key.
    const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const TTelaPesagem& t = sessao_->tela();
    QToolButton* botaoTecla = nullptr;
    std::function<void()> acao;
    switch (k->key()) {
    case Qt::Key_F1: botaoTecla = SpeedButton10; break;
    case Qt::Key_F2:
        if (mods == Qt::ControlModifier)
            acao = [this] { Edit4->setFocus(); };
        else
            botaoTecla = btnF2;
        break;
    case Qt::Key_F3:
        // F3 depends on where the focus is: it searches the product or the lot from their edits
        // when the search is enabled and the screen is not locked. From the label edit it opens
        // the order's lots; anywhere else it is the species key.
        if (mods == Qt::ControlModifier)
            acao = [this] { Edit3->setFocus(); };
        else if (w == Edit3 && t.buscaProdutoHabilitada && !t.bloqueada)
            botaoTecla = btnBuscaProduto;
        else if (w == Edit4 && t.buscaLoteHabilitada && !t.bloqueada)
            botaoTecla = btnBuscaLote;
        else if (w == Edit6 && t.opVisivel)
            botaoTecla = btnOp;
        else
            botaoTecla = btnF3;
        break;
    case Qt::Key_F4: botaoTecla = btnF4; break;
    case Qt::Key_F5: botaoTecla = B_Confirma; break;
    case Qt::Key_F6: botaoTecla = btnF6; break;
    case Qt::Key_F7: botaoTecla = btnF7; break;
    case Qt::Key_F8: botaoTecla = btnF8; break;
    case Qt::Key_F9: botaoTecla = btnF9; break;
    case Qt::Key_F10: botaoTecla = mods == Qt::AltModifier ? btnAltF10 : btnF10; break;
    case Qt::Key_F11: botaoTecla = btnF11; break;
    case Qt::Key_F12:
        if (mods == Qt::AltModifier)
            botaoTecla = b_parar;
        else
            acao = [this] { sessao_->MarcaLeituraManual(!sessao_->tela().leituraManual); };
        break;
    case Qt::Key_E:
        if (mods == (Qt::ShiftModifier | Qt::ControlModifier))
            acao = [this] { pedeCodigoBarras(); };
        break;
    default: break;
    }
    // Keys this screen does not use go on to the frame and the controls.
    if (!botaoTecla && !acao)
        return TCF_PesagemDesossaDetalhe::eventFilter(watched, event);
    // Nothing while the production entry is closed.
    if (!sessao_->entradaEncerrada()) {
        // A key presses its button as a click does: not when it is disabled.
        if (botaoTecla) {
            if (teclaNaTela(botaoTecla))
                botaoTecla->click();
        } else {
            ExecutaProtegido(acao);
        }
    }
    // A key the screen handles is always consumed, even while the entry is closed, so no control
    // sees it.
    return true;
}

void TF_PesagemDesossaDetalhe::pedeCodigoBarras()
{
    // Only reader forms take a typed code. A cancelled or blank entry is ignored.
    if (!FormaComLeitor(sessao_->forma()))
        return;
    QString codigo;
    if (!PerguntaTexto(tr("Entrada da Desossa - Código de Barras"), tr("Código de Barras:"), codigo) ||
        codigo.trimmed().isEmpty())
        return;
    // Typed codes go where the reader's go.
    emit dispositivos().leituraLeitor(codigo);
}

void TF_PesagemDesossaDetalhe::btnBuscaProdutoClick()
{
    // The search form of the product statement. The session gets whatever the search returns and
    // decides on it.
    const TSessaoPesagem::TPesquisa busca = sessao_->sqlBuscaProduto(true);
    TF_PesquisaGlobal pesquisa(this);
    sessao_->ProdutoEscolhido(
        pesquisa.Open(busca.sql, 1, QStringLiteral("Descrição"), pgStyle::pgWordSearch, 1, 2, busca.parametros));
}

void TF_PesagemDesossaDetalhe::btnBuscaLoteClick()
{
    const TSessaoPesagem::TPesquisa busca = sessao_->sqlBuscaLote();
    TF_PesquisaGlobal pesquisa(this);
    sessao_->LoteEscolhido(
        pesquisa.Open(busca.sql, 1, QStringLiteral("Número Lote"), pgStyle::pgSingle, 1, 1, busca.parametros));
}

void TF_PesagemDesossaDetalhe::btnOpClick()
{
    // With no search to offer, the button does nothing; an empty choice is ignored.
    const auto busca = sessao_->PesquisaLotesProduto();
    if (!busca)
        return;
    TF_PesquisaGlobal pesquisa(this);
    const QVariant etiqueta =
        pesquisa.Open(busca->sql, 1, QStringLiteral("etiqueta"), pgStyle::pgSingle, 1, 1, busca->parametros);
    if (!etiqueta.isNull())
        sessao_->EtiquetaEscolhida(etiqueta.toString());
}

void TF_PesagemDesossaDetalhe::btnRetornarClick()
{
    // The return screen takes the devices for itself; they come back whatever happens there.
    sessao_->LiberaDispositivos();
    // The guard reopens the devices when the block ends, even with no return screen set.
    const auto reabre = qScopeGuard([this] { sessao_->ReabreDispositivos(); });
    if (retornoMateriaPrima_)
        retornoMateriaPrima_(*this);
}

} // namespace talvo
