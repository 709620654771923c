/*
 * Builds and runs the production-entry list. A base class sets up the line and date filters, a
 * legend, the grid and "Encerrar Ordem". The derived screen adds the process combo, terminal
 * labels, situation boxes, the note memo and the start and stop buttons, then reorders the toolbar
 * and builds the grid columns. On its first show FormShow loads the lines, picks the company's
 * default line, settles production per place and today's date, and runs the search. Each filter
 * change runs B_LocalizaClick again, which reopens Q_Parametros, Q_PesagemDesossa and
 * Q_Parametro_Balanca in that order. The accessors at the end read the current line, order,
 * process and terminal.
 */
#include "U_PesagemDesossa.h"

#include "Apresentador.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "RotinasBanco.h"
#include "SqlEntradaProducao.h"
#include "U_ControleParadaProducao.h"
#include "VigiaConexao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <iterator>

namespace talvo {

namespace {

// The SITUACAO_TABELA_PCP values the cell colouring compares against.
const QString Programada = QStringLiteral("Programada");
const QString Iniciada = QStringLiteral("Iniciada");

// Wraps a tool button in a coloured panel so a QWidgetAction can put it on the toolbar. The panel
// comes back through saida and the button through the return value.
QToolButton* botaoEmPainel(QWidget* dono, const QString& painel, const QString& nome, const QString& cor, QWidget** saida)
{
    auto* p = new QWidget(dono);
    p->setObjectName(painel);
    p->setAutoFillBackground(true);
    // The object-name selector paints only the panel itself. The button keeps its own style and
    // sits on that background.
    p->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(painel, cor));
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    auto* b = new QToolButton(p);
    b->setObjectName(nome);
    // Disabled ("I&niciar" on an empty list) it must not look ready to click.
    b->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"
                                    "QToolButton:disabled { color: rgba(255, 255, 255, 140); }"));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // like the toolbar's other buttons: Tab and Enter go from field to field
    l->addWidget(b);
    *saida = p;
    return b;
}

} // namespace

// Conteudo's layout takes the filter panel at index 0, the legend at 1 and the grid at 2. The
// derived constructor inserts a widget at index 2, so the order matters.
TCF_PesagemDesossa::TCF_PesagemDesossa(QWidget* parent) : TF_Consult_Form5(parent)
{
    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(4, 4, 4, 4);

    pnlFiltro = new QWidget(Conteudo);
    pnlFiltro->setObjectName(QStringLiteral("pnlFiltro"));
    auto* filtro = new QGridLayout(pnlFiltro);
    filtro->setContentsMargins(4, 2, 4, 2);
    lblLinha = new QLabel(QStringLiteral("Linha"), pnlFiltro);
    DBLookupComboBox2 = new QComboBox(pnlFiltro);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setMinimumWidth(320);
    lblData = new QLabel(QStringLiteral("Data"), pnlFiltro);
    AdrockDateTimeEdit1 = new QDateEdit(pnlFiltro);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    filtro->addWidget(lblLinha, 0, 0);
    filtro->addWidget(DBLookupComboBox2, 0, 1);
    // Column 3 stays empty and takes the spare width, which keeps the filters and the terminal
    // labels in column 2 packed to the left.
    filtro->setColumnStretch(3, 1);
    layout->addWidget(pnlFiltro);

    pnlLegenda = new QWidget(Conteudo);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    auto* legenda = new QHBoxLayout(pnlLegenda);
    lblLegendaProgramada = new QLabel(QStringLiteral("Pendente"), pnlLegenda);
    lblLegendaProgramada->setObjectName(QStringLiteral("lblLegendaProgramada"));
    lblLegendaIniciada = new QLabel(QStringLiteral("Iniciada"), pnlLegenda);
    lblLegendaIniciada->setObjectName(QStringLiteral("lblLegendaIniciada"));
    lblLegendaIniciada->setStyleSheet(QStringLiteral("color: green;"));
    legenda->addWidget(lblLegendaProgramada);
    legenda->addWidget(lblLegendaIniciada);
    // Hidden from the start. FormShow changes its labels' texts but not the panel's visibility.
    pnlLegenda->hide();
    layout->addWidget(pnlLegenda);

    cxGrid1 = new TGradeDados(Conteudo);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    layout->addWidget(cxGrid1, 1);

    B_Encerra = adicionaBotao(QStringLiteral("B_Encerra"), QStringLiteral("Encerrar Ordem"),
                              QStringLiteral("Encerra a ordem de produção"));
}

// Starts with Processo in row 1 and Data in row 2. AjustaTelaLinha swaps the two rows for each
// line.
TF_PesagemDesossa::TF_PesagemDesossa(QWidget* parent) : TCF_PesagemDesossa(parent)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    resize(1024, 700);

    // The cast holds because the base constructor gave pnlFiltro a QGridLayout.
    auto* filtro = static_cast<QGridLayout*>(pnlFiltro->layout());
    lblProcesso = new QLabel(QStringLiteral("Processo"), pnlFiltro);
    cmbProcessos = new QComboBox(pnlFiltro);
    cmbProcessos->setObjectName(QStringLiteral("cmbProcessos"));
    lblTerminal = new QLabel(QStringLiteral("Terminal"), pnlFiltro);
    lblTerminal->setObjectName(QStringLiteral("lblTerminal"));
    lblAliasTerminal = new QLabel(pnlFiltro);
    lblAliasTerminal->setObjectName(QStringLiteral("lblAliasTerminal"));
    // Hidden until B_LocalizaClick finds a nonzero CONTROLA_PRODUCAO_TERMINAL.
    lblTerminal->hide();
    lblAliasTerminal->hide();
    filtro->addWidget(lblProcesso, 1, 0);
    filtro->addWidget(cmbProcessos, 1, 1);
    filtro->addWidget(lblData, 2, 0);
    filtro->addWidget(AdrockDateTimeEdit1, 2, 1);
    filtro->addWidget(lblTerminal, 0, 2);
    filtro->addWidget(lblAliasTerminal, 1, 2);

    pnlFiltraSituacao = new QWidget(Conteudo);
    pnlFiltraSituacao->setObjectName(QStringLiteral("pnlFiltraSituacao"));
    auto* situacao = new QHBoxLayout(pnlFiltraSituacao);
    situacao->setContentsMargins(4, 2, 4, 2);  // in line with the filters above
    situacao->addWidget(new QLabel(QStringLiteral("Situação"), pnlFiltraSituacao));
    // Every situation box reruns the search when clicked. Its checked state becomes one of the
    // FILTRA parameters there.
    auto caixa = [this, situacao](const char* nome, const QString& texto, const char* cor, bool marcada) {
        auto* c = new QCheckBox(texto, pnlFiltraSituacao);
        c->setObjectName(QLatin1String(nome));
        c->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cor)));
        c->setChecked(marcada);
        situacao->addWidget(c);
        ConectaProtegido(c, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
        return c;
    };
    // Programada starts unchecked, and Ativa and Desativada start checked.
    chkProgramada = caixa("chkProgramada", QStringLiteral("Programada"), "black", false);
    chkIniciado = caixa("chkIniciado", QStringLiteral("Ativa"), "green", true);
    chkEncerrada = caixa("chkEncerrada", QStringLiteral("Desativada"), "grey", true);
    situacao->addStretch();
    // Index 2 puts the situation boxes between the legend and the grid.
    static_cast<QVBoxLayout*>(Conteudo->layout())->insertWidget(2, pnlFiltraSituacao);

    DBMemo1 = new QPlainTextEdit(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(60);
    Conteudo->layout()->addWidget(DBMemo1);

    // "I&niciar" opens the order just like a double click or b_detalhe: all three run
    // b_detalheClick.
    btnIniciar = botaoEmPainel(this, QStringLiteral("pnlIniciar"), QStringLiteral("btnIniciar"),
                               QStringLiteral("rgb(0,128,0)"), &pnlIniciar);
    btnIniciar->setText(QStringLiteral("I&niciar"));
    btnParar = botaoEmPainel(this, QStringLiteral("pnlParar"), QStringLiteral("btnParar"),
                             QStringLiteral("rgb(192,0,0)"), &pnlParar);
    btnParar->setText(QStringLiteral("&Parar"));
    B_EncerrarOP = adicionaBotao(QStringLiteral("B_EncerrarOP"), QStringLiteral("Finalizar"),
                                 QStringLiteral("Desativa a entrada da produção da O.P."));
    // Hidden, but still connected below and kept in the toolbar's order by arrumaBarra.
    mostraBotao(b_detalhe, false);
    // Needs pnlIniciar, pnlParar and B_EncerrarOP made first, because it builds its actions from
    // them.
    arrumaBarra();
    montaGrade();
    // Tab and Enter follow the screen from top to bottom, whichever class made the control.
    QWidget* ordem[] = {DBLookupComboBox2, cmbProcessos, AdrockDateTimeEdit1, chkProgramada,
                        chkIniciado,       chkEncerrada, cxGrid1->tabela(),   DBMemo1};
    // Chains each control to the next in the array, so the tab order runs through all eight in
    // turn.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    paradaProducao_ = new TF_ControleParadaProducao(this);

    Q_PesagemDesossa.setCachedUpdates(true);

    // currentIndexChanged also fires on changes made in code, so it only moves Q_Linha and adjusts
    // the screen. activated fires only when the operator picks an item, and that starts the
    // search. FormShow blocks signals while it fills the combo box.
    ConectaProtegido(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, [this] { Q_LinhaAfterScroll(); });
    ConectaProtegido(DBLookupComboBox2, &QComboBox::activated, this, [this] { B_LocalizaClick(); });
    ConectaProtegido(cmbProcessos, &QComboBox::activated, this, [this] { B_LocalizaClick(); });
    // A date change searches at once. B_LocalizaClick refuses a future date first, and leaving the
    // field checks the date again.
    ConectaProtegido(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, [this] { B_LocalizaClick(); });
    ConectaSaida(AdrockDateTimeEdit1, this, [this] { VerificaData(); });
    ConectaProtegido(cxGrid1, &TGradeDados::linhaAtualMudou, this, [this] { Q_PesagemDesossaAfterScroll(); });
    ConectaProtegido(cxGrid1, &TGradeDados::duploClique, this, [this] { b_detalheClick(); });
    ConectaProtegido(btnIniciar, &QToolButton::clicked, this, [this] { b_detalheClick(); });
    ConectaProtegido(b_detalhe, &QToolButton::clicked, this, [this] { b_detalheClick(); });
    ConectaProtegido(btnParar, &QToolButton::clicked, this, [this] { btnPararClick(); });
    ConectaProtegido(B_EncerrarOP, &QToolButton::clicked, this, [this] { B_EncerrarOPClick(); });
    ConectaProtegido(B_Encerra, &QToolButton::clicked, this, [this] { B_EncerraClick(); });
    ConectaProtegido(b_imprime, &QToolButton::clicked, this, [this] { b_imprimeClick(); });
    // The database session back: the list shows what is stored, unless the
    // weighing screen is open over it (it reads the list's current order and
    // reads its own grids again; the list follows when it closes).
    if (VigiaConexao* vigia = connectionByAlias(QString::fromLatin1(Connection::SharedAlias)).vigia())
        ConectaProtegido(vigia, &VigiaConexao::conexaoRestabelecida, this, [this] {
            // With exec the screen is itself the active modal widget, so its own loop still lets
            // the list reload.
            if (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == window())
                B_LocalizaClick();
        });
    // Sets the translated title now. Later language changes reach it through changeEvent.
    retranslateUi();
}

TF_PesagemDesossa::~TF_PesagemDesossa() = default;

// Rebuilds the toolbar in a fixed order. It maps each button widget to its QWidgetAction, removes
// every action, deletes the separators, then adds the kept actions back along with two new panel
// actions.
void TF_PesagemDesossa::arrumaBarra()
{
    // "I&niciar", "&Parar", divider, "&Sair", divider, "&Localizar", "&Imprime",
    // "Encerrar Ordem", "Finalizar"; the hidden buttons keep their place after.
    QHash<QWidget*, QAction*> acoes;
    // The map is built before anything is removed, because the widget actions are found again only
    // through it.
    for (QAction* a : ToolBar1->actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a))
            acoes.insert(w->defaultWidget(), a);
    for (QAction* a : ToolBar1->actions()) {
        ToolBar1->removeAction(a);
        if (a->isSeparator())
            delete a;
    }
    auto* iniciar = new QWidgetAction(ToolBar1);
    iniciar->setDefaultWidget(pnlIniciar);
    acaoParar_ = new QWidgetAction(ToolBar1);
    // The cast is needed because acaoParar_ is stored as a plain QAction.
    static_cast<QWidgetAction*>(acaoParar_)->setDefaultWidget(pnlParar);
    ToolBar1->addAction(iniciar);
    ToolBar1->addAction(acaoParar_);
    ToolBar1->addSeparator();
    ToolBar1->addAction(acoes.value(B_Sair));
    ToolBar1->addSeparator();
    for (QWidget* w : {static_cast<QWidget*>(B_Localiza), static_cast<QWidget*>(b_imprime),
                       static_cast<QWidget*>(B_Encerra), static_cast<QWidget*>(B_EncerrarOP),
                       static_cast<QWidget*>(b_detalhe), static_cast<QWidget*>(b_grafico)})
        ToolBar1->addAction(acoes.value(w));
    // Kept so Q_PesagemDesossaAfterOpen can show "Finalizar" only for process type "I".
    acaoEncerrarOP_ = acoes.value(B_EncerrarOP);
    // Stays hidden until FormShow reads UTILIZA_CONTROLE_PARADAS equal to 1.
    acaoParar_->setVisible(false);
}

// Builds three bands, 0 and 2 untitled and 1 titled "Quantidade", and one column per entry. Later
// lookups use the prefix plus nome, not the field: "Column1" shows DATA_ABATE, and
// "ID_ORDEM_PRODUCAO" shows DESCRICAO_TABELA_PCP.
void TF_PesagemDesossa::montaGrade()
{
    const int semTitulo1 = 0, quantidade = 1, semTitulo3 = 2;
    cxGrid1->adicionaBanda();
    cxGrid1->adicionaBanda(QStringLiteral("Quantidade"))->setAparencia(Qt::white, QColor(58, 110, 165), true);
    cxGrid1->adicionaBanda();
    struct Coluna {
        const char* nome;
        const char* campo;
        const char* titulo;
        int banda;
        bool visivel;
    };
    static const Coluna colunas[] = {
        {"ID_TABELA_PCP", "ID_TABELA_PCP", "O. P.", semTitulo1, false},
        {"DESCRICAO_LOCAL", "DESCRICAO_LOCAL", "Procedência", semTitulo1, true},
        {"SITUACAO", "SITUACAO", "", semTitulo1, false},
        {"ID_ORDEM_PRODUCAO", "DESCRICAO_TABELA_PCP", "Descrição OP", semTitulo1, true},
        {"CODIGO_PRODUTO", "CODIGO_PRODUTO", "Produto", semTitulo1, true},
        {"DESCRICAO_PRODUTO", "DESCRICAO_PRODUTO", "Descrição", semTitulo1, true},
        {"DESC_QUEBRA", "DESC_QUEBRA", "O. P.", semTitulo1, false},
        {"QUANTIDADE", "QUANTIDADE", "Programada", quantidade, true},
        {"PESADAS", "PESADAS", "Realizada", quantidade, true},
        {"CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_MEDIDA", "Und.", quantidade, true},
        {"Column1", "DATA_ABATE", "Data Abate", semTitulo3, true},
        {"PLACA", "PLACA", "Placa", semTitulo3, true},
        {"SITUACAO_TABELA_PCP", "SITUACAO_TABELA_PCP", "Situação", semTitulo3, true},
        {"SITUACAOOP", "SITUACAO_OP", "Situação", semTitulo3, true},
    };
    for (const Coluna& c : colunas) {
        TColunaGrade* coluna =
            cxGrid1->adicionaColuna(QStringLiteral("cxGrid1DBBandedTableView1") + QLatin1String(c.nome),
                                    QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.banda);
        coluna->setVisivel(c.visivel);
    }
    // Footer sums, starting at "0", under the programmed and the weighed quantities.
    for (const char* soma : {"QUANTIDADE", "PESADAS"})
        cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1") + QLatin1String(soma))
            ->setRodape(TColunaGrade::Resumo::Soma, QStringLiteral("0"));
    cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1Column1"))->setFormato(QStringLiteral("dd/mm/yyyy"));
    cxGrid1->setColunasAjustadas(true);
    cxGrid1->setRodapeVisivel(true);
    cxGrid1->setCoresSelecao(Qt::white, QColor(10, 36, 106));
    // Every unselected cell is coloured by its row's SITUACAO through
    // cxGrid1DBBandedTableView1CustomDrawCell.
    cxGrid1->setRegraCores([this](TCelulaGrade& celula) { cxGrid1DBBandedTableView1CustomDrawCell(celula); });
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setBold(true);
    cxGrid1->tabela()->setFont(fonte);
    QPalette paleta = cxGrid1->tabela()->palette();
    paleta.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    cxGrid1->tabela()->setPalette(paleta);
}

void TF_PesagemDesossa::changeEvent(QEvent* event)
{
    // Retitles before the base class handles the same event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TCF_PesagemDesossa::changeEvent(event);
}

void TF_PesagemDesossa::retranslateUi()
{
    setWindowTitle(tr("Entrada Produção"));
}

void TF_PesagemDesossa::showEvent(QShowEvent* event)
{
    TCF_PesagemDesossa::showEvent(event);
    // Only the first show loads the screen. Later shows, such as a restore from the task bar, keep
    // the list as it is.
    if (mostrado_)
        return;
    mostrado_ = true;
    ExecutaProtegido([this] { FormShow(); });
}

void TF_PesagemDesossa::FormShow()
{
    // Upper-cased once here and then bound as TERMINAL and ESTACAO in every search.
    NomeTerminal = talvo::NomeTerminal().toUpper();

    Q_Linha.close();
    Q_Linha.sql() = sqlentrada::Linhas;
    Q_Linha.paramByName(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"))
        .setValue(LeConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toDouble());
    Q_Linha.open();
    {
        // Filled with signals blocked, so neither the line handler nor the search runs while the
        // list is incomplete. Index -1 leaves no line chosen.
        const QSignalBlocker bloqueio(DBLookupComboBox2);
        DBLookupComboBox2->clear();
        for (Q_Linha.first(); !Q_Linha.eof(); Q_Linha.next())
            DBLookupComboBox2->addItem(Q_Linha.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                                       Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
        DBLookupComboBox2->setCurrentIndex(-1);
    }
    // With no default line matched, Q_Linha stays on its first row, so linha() reads that line
    // even though the combo shows nothing.
    Q_Linha.first();

    Q_LinhaPadrao.close();
    Q_LinhaPadrao.sql() = sqlentrada::LinhaPadrao;
    Q_LinhaPadrao.paramByName(QStringLiteral("codigo_empresa")).setValue(EmpresaAtual());
    Q_LinhaPadrao.open();
    // An empty result gives 0, which matches no item unless a line has id 0. The combo then stays
    // at -1, and Q_LinhaAfterScroll leaves Q_Linha on its first row.
    const qint64 linhaPadrao =
        Q_LinhaPadrao.isEmpty() ? 0 : Q_LinhaPadrao.fieldByName(QStringLiteral("id_linha_producao")).asInteger();
    {
        const QSignalBlocker bloqueio(DBLookupComboBox2);
        for (int i = 0; i < DBLookupComboBox2->count(); ++i)
            if (DBLookupComboBox2->itemData(i).toLongLong() == linhaPadrao)
                DBLookupComboBox2->setCurrentIndex(i);
    }
    // Called by hand because the index was set with signals blocked.
    Q_LinhaAfterScroll();

    AjustaTelaLinha();

    // Reads CODIGO_EMPRESA from the current line, so it must follow the line choice. LocalProducao
    // is 0 when there is no production per place, and -1 when the operator has no place, which
    // B_LocalizaClick refuses with an error.
    UsandoLocalProducao = UsaProducaoPorLocal();
    LocalProducao = UsandoLocalProducao ? LocalProducaoUsuario() : 0;

    {
        // Blocked so dateChanged does not start a search ahead of the explicit one on the next
        // line.
        const QSignalBlocker bloqueio(AdrockDateTimeEdit1);
        AdrockDateTimeEdit1->setDate(QDate::currentDate());
    }
    B_LocalizaClick();

    v_utiliza_rendimento = LeConfig(QStringLiteral("utiliza_rendimento"));
    // Only a stored value of exactly 1 counts. Null or any other number shows "Encerrar Ordem" and
    // the "Pendente" legend.
    const bool rendimento = !v_utiliza_rendimento.isNull() && v_utiliza_rendimento.toDouble() == 1;
    mostraBotao(B_Encerra, !rendimento);
    cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1SITUACAO_TABELA_PCP"))->setVisivel(rendimento);
    lblLegendaProgramada->setText(rendimento ? QStringLiteral("Programado") : QStringLiteral("Pendente"));
    lblLegendaIniciada->setVisible(rendimento);

    // Q_Parametros was just opened by the search above, so this reads the current company's
    // parameters.
    pararVisivel_ = Q_Parametros.valorAtual(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).toInt() == 1;
    acaoParar_->setVisible(pararVisivel_);
    // Passes the default line, which is 0 when the company has none.
    if (pararVisivel_)
        paradaProducao_->gerenciarParada(TPrograma::EntradaProducao, linhaPadrao);
}

// The current line's TIPO_PROCESSO. "I" groups the list and enables the situation filter, and "D"
// shows the slaughter date and the plate.
QString TF_PesagemDesossa::tipoProcesso() const
{
    return linha(QStringLiteral("TIPO_PROCESSO")).toString();
}

void TF_PesagemDesossa::Q_LinhaAfterScroll()
{
    // An invalid id means no line is chosen (index -1), and then Q_Linha keeps its current row.
    const QVariant id = DBLookupComboBox2->currentData();
    if (id.isValid())
        Q_Linha.locate(QStringLiteral("ID_LINHA_PRODUCAO"), id);
    AjustaTelaLinha();
    if (pararVisivel_ && id.isValid())
        paradaProducao_->atualizaLinhaProducao(id.toLongLong());
}

// Applies the current line's options. With stages, Processo sits in row 1 and Data in row 2, and
// the panel is 78 high; without them, Data moves up to row 1, Processo drops to row 2 hidden, and
// the panel is 52 high.
void TF_PesagemDesossa::AjustaTelaLinha()
{
    processoVisivel_ = linha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).toInt() == 1;
    lblProcesso->setVisible(processoVisivel_);
    cmbProcessos->setVisible(processoVisivel_);
    pnlFiltro->setFixedHeight(processoVisivel_ ? 78 : 52);
    auto* filtro = static_cast<QGridLayout*>(pnlFiltro->layout());
    filtro->addWidget(lblData, processoVisivel_ ? 2 : 1, 0);
    filtro->addWidget(AdrockDateTimeEdit1, processoVisivel_ ? 2 : 1, 1);
    filtro->addWidget(lblProcesso, processoVisivel_ ? 1 : 2, 0);
    filtro->addWidget(cmbProcessos, processoVisivel_ ? 1 : 2, 1);
    // The stages are reloaded only for a staged line. Otherwise the combo box keeps old items
    // while hidden.
    if (processoVisivel_)
        abreProcessos();

    cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1CODIGO_UNIDADE_MEDIDA"))
        ->setVisivel(linha(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO")).toInt() == 1);
    filtraSituacao_ = tipoProcesso() == QLatin1String("I");
    pnlFiltraSituacao->setVisible(filtraSituacao_);
}

void TF_PesagemDesossa::abreProcessos()
{
    Q_Processo.close();
    Q_Processo.sql() = sqlentrada::Processos;
    Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_Processo.open();
    // Filled with signals blocked. The first stage is chosen, or -1 when the line has none, and
    // then idProcesso gives 0.
    const QSignalBlocker bloqueio(cmbProcessos);
    cmbProcessos->clear();
    for (Q_Processo.first(); !Q_Processo.eof(); Q_Processo.next())
        cmbProcessos->addItem(Q_Processo.fieldByName(QStringLiteral("DESCRICAO_PROCESSO")).asString(),
                              Q_Processo.fieldByName(QStringLiteral("ID_PROCESSO")).value());
    Q_Processo.first();
    cmbProcessos->setCurrentIndex(cmbProcessos->count() > 0 ? 0 : -1);
}

bool TF_PesagemDesossa::UsaProducaoPorLocal()
{
    // Any failure counts as no production per place, so the screen goes on without a place filter.
    try {
        Query q;
        q.sql() = sqlentrada::ProducaoPorLocal;
        q.paramByName(QStringLiteral("codigo_empresa")).setValue(linha(QStringLiteral("CODIGO_EMPRESA")));
        q.open();
        return !q.isEmpty() && q.fieldByName(QStringLiteral("producao_por_local")).asInteger() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

int TF_PesagemDesossa::LocalProducaoUsuario()
{
    // No row or any failure gives -1, which B_LocalizaClick reports as a user with no production
    // place.
    try {
        Query q;
        q.sql() = sqlentrada::LocalDoUsuario;
        q.paramByName(QStringLiteral("codigo_empresa")).setValue(linha(QStringLiteral("CODIGO_EMPRESA")));
        q.open();
        return q.isEmpty() ? -1 : int(q.fieldByName(QStringLiteral("id_local_producao")).asInteger());
    } catch (const std::exception&) {
        return -1;
    }
}

bool TF_PesagemDesossa::VerificaData()
{
    // The limit is the server's date, not this terminal's. A future date shows the error and gives
    // the date field its focus back.
    if (AdrockDateTimeEdit1->date() <= DataServidor().date())
        return true;
    Interacao::atual().mensagem(QStringLiteral("Erro"), QStringLiteral("Data ordem não pode ser maior que a atual !"),
                                Interacao::Icone::Erro);
    AdrockDateTimeEdit1->setFocus();
    return false;
}

void TF_PesagemDesossa::erroLocalProducao()
{
    Interacao::atual().mensagem(QStringLiteral("Erro"),
                                QStringLiteral("Nenhum \"Local de Produção\" cadastrado para o usuário ") +
                                    UsuarioBanco() + QStringLiteral(".") + QLatin1Char('\n') +
                                    QStringLiteral(" Informe o Local de Produção nos Parâmetros para continuar !"),
                                Interacao::Icone::Erro);
}

void TF_PesagemDesossa::B_LocalizaClick()
{
    TCF_PesagemDesossa::B_LocalizaClick();
    if (!VerificaData())
        return;

    // The grid is emptied before any early return, so a refused date or a missing place never
    // leaves old orders on screen.
    Q_PesagemDesossa.close();
    cxGrid1->carrega(Q_PesagemDesossa);
    if (UsandoLocalProducao && LocalProducao == -1) {
        erroLocalProducao();
        return;
    }

    Q_Parametros.close();
    Q_Parametros.sql() = sqlentrada::Parametros;
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setValue(linha(QStringLiteral("CODIGO_EMPRESA")));
    Q_Parametros.open();
    // The raw value is bound below as it is. A nonzero value also shows the terminal labels.
    const QVariant controlaTerminal = Q_Parametros.valorAtual(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"));
    terminalVisivel_ = controlaTerminal.toDouble() != 0;
    lblTerminal->setVisible(terminalVisivel_);
    lblAliasTerminal->setVisible(terminalVisivel_);

    Q_PesagemDesossa.sql() = sqlentrada::Entradas;
    Q_PesagemDesossa.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_PesagemDesossa.paramByName(QStringLiteral("DATA_DESOSSA")).setValue(QDateTime(AdrockDateTimeEdit1->date(), QTime()));
    Q_PesagemDesossa.paramByName(QStringLiteral("ID_LOCAL_PRODUCAO")).setValue(LocalProducao);
    Q_PesagemDesossa.paramByName(QStringLiteral("TERMINAL")).setValue(NomeTerminal);
    Q_PesagemDesossa.paramByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).setValue(controlaTerminal);
    // 0 when the line has no stages or no stage is chosen.
    Q_PesagemDesossa.paramByName(QStringLiteral("ID_PROCESSO"))
        .setValue(processoVisivel_ && cmbProcessos->currentIndex() >= 0 ? cmbProcessos->currentData() : QVariant(0));
    // An unchecked box sends "X" in place of its situation text. For example, with only Ativa
    // checked, PROGRAMADA is "X", ATIVA is "Ativa" and DESATIVADA is "X".
    auto filtro = [](QCheckBox* caixa, const QString& texto) {
        return caixa->isChecked() ? texto : QStringLiteral("X");
    };
    // 1 only for process type "I", the lines that show the situation boxes.
    Q_PesagemDesossa.paramByName(QStringLiteral("FILTRA_SITUACAO")).setValue(filtraSituacao_ ? 1 : 0);
    Q_PesagemDesossa.paramByName(QStringLiteral("PROGRAMADA")).setValue(filtro(chkProgramada, QStringLiteral("Programada")));
    Q_PesagemDesossa.paramByName(QStringLiteral("ATIVA")).setValue(filtro(chkIniciado, QStringLiteral("Ativa")));
    Q_PesagemDesossa.paramByName(QStringLiteral("DESATIVADA")).setValue(filtro(chkEncerrada, QStringLiteral("Desativada")));
    Q_PesagemDesossa.open();
    Q_PesagemDesossaAfterOpen();
    // Only a list with entries can be started; the disabled style in botaoEmPainel dims the button
    // otherwise.
    btnIniciar->setEnabled(!Q_PesagemDesossa.isEmpty());

    parametro_balanca = false;
    Q_Parametro_Balanca.close();
    Q_Parametro_Balanca.sql() = sqlentrada::ParametroBalanca;
    Q_Parametro_Balanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(linha(QStringLiteral("CODIGO_EMPRESA")));
    Q_Parametro_Balanca.paramByName(QStringLiteral("ESTACAO")).setValue(NomeTerminal);
    Q_Parametro_Balanca.open();
    // Runs before the empty check, so with no scale row the alias is taken from the empty query.
    Q_Parametro_BalancaAfterOpen();
    if (!Q_Parametro_Balanca.isEmpty()) {
        parametro_balanca = true;
        const Field& decimais = Q_Parametro_Balanca.fieldByName(QStringLiteral("NUMERO_DECIMAIS"));
        // Two decimals when the terminal has no scale row or NUMERO_DECIMAIS is null.
        numero_decimais = decimais.isNull() ? 2 : decimais.asFloat();
    } else {
        numero_decimais = 2;
    }

    cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1QUANTIDADE"))
        ->setVisivel(linha(QStringLiteral("EXIBIR_QNTD_PROG_ENT_PROD")).toInt() == 1);
}

void TF_PesagemDesossa::Q_Parametro_BalancaAfterOpen()
{
    AliasTerminal = Q_Parametro_Balanca.valorAtual(QStringLiteral("NOME_ALIAS")).toString();
    // The label is updated only while it is visible. A hidden label keeps its last alias.
    if (terminalVisivel_)
        lblAliasTerminal->setText(AliasTerminal);
}

// Sets formats, visibility and grouping by process type. It loads the open query into the grid,
// then updates the buttons and the memo from the new current row.
void TF_PesagemDesossa::Q_PesagemDesossaAfterOpen()
{
    const auto coluna = [this](const char* nome) {
        return cxGrid1->coluna(QStringLiteral("cxGrid1DBBandedTableView1") + QLatin1String(nome));
    };
    coluna("QUANTIDADE")->setFormato(QStringLiteral("##,###,##0"));
    coluna("PESADAS")->setFormato(QStringLiteral("##,###,##0"));
    const QString tipo = tipoProcesso();
    coluna("Column1")->setVisivel(tipo == QLatin1String("D"));
    coluna("PLACA")->setVisivel(tipo == QLatin1String("D"));
    const bool industrializados = tipo == QLatin1String("I");
    // An empty field name removes any grouping left over from an "I" line.
    cxGrid1->agrupaPor(industrializados ? QStringLiteral("DESC_QUEBRA") : QString());
    coluna("ID_TABELA_PCP")->setVisivel(!industrializados);
    coluna("ID_ORDEM_PRODUCAO")->setVisivel(!industrializados);
    coluna("SITUACAOOP")->setVisivel(industrializados);
    coluna("SITUACAO_TABELA_PCP")->setVisivel(!industrializados);
    acaoEncerrarOP_->setVisible(industrializados);
    cxGrid1->carrega(Q_PesagemDesossa);
    Q_PesagemDesossaAfterScroll();
}

void TF_PesagemDesossa::Q_PesagemDesossaAfterScroll()
{
    // Printing is enabled only for an order with SITUACAO "A". An empty grid gives an invalid
    // value, which disables printing and clears the memo.
    b_imprime->setEnabled(ordem(QStringLiteral("SITUACAO")).toString() == QLatin1String("A"));
    DBMemo1->setPlainText(ordem(QStringLiteral("OBSERVACAO_ORDEM_PRODUCAO")).toString());
}

void TF_PesagemDesossa::cxGrid1DBBandedTableView1CustomDrawCell(TCelulaGrade& celula) const
{
    if (celula.selecionada)
        return;  // the selection colours
    const QString s = celula.valor(QStringLiteral("SITUACAO")).toString();
    const QString t = celula.valor(QStringLiteral("SITUACAO_TABELA_PCP")).toString();
    // Null counts as neither 1 nor 0, so with no setting a "P" row is coloured only by its
    // SITUACAO_TABELA_PCP.
    const bool rendimentoZero = !v_utiliza_rendimento.isNull() && v_utiliza_rendimento.toDouble() == 0;
    // "A" is grey, and "P" is black when rendimento is 0 or the table is Programada, and green
    // when it is Iniciada. Any other row keeps the default colour.
    if (s == QLatin1String("A"))
        celula.texto = QColor(128, 128, 128);
    else if (s == QLatin1String("P") && rendimentoZero)
        celula.texto = Qt::black;
    else if (s == QLatin1String("P") && t == Programada)
        celula.texto = Qt::black;
    else if (s == QLatin1String("P") && t == Iniciada)
        celula.texto = QColor(0, 128, 0);
}

QVariant TF_PesagemDesossa::ordem(const QString& campo) const
{
    // A field of the grid's current row, or an invalid value when the grid is empty.
    return cxGrid1->quantidadeLinhas() > 0 ? cxGrid1->valor(campo) : QVariant();
}

QVariant TF_PesagemDesossa::linha(const QString& campo) const
{
    // Q_Linha's current row, which Q_LinhaAfterScroll moves to the chosen line.
    return Q_Linha.valorAtual(campo);
}

QVariant TF_PesagemDesossa::parametros(const QString& campo) const
{
    return Q_Parametros.valorAtual(campo);
}

QVariant TF_PesagemDesossa::parametroBalanca(const QString& campo) const
{
    return Q_Parametro_Balanca.valorAtual(campo);
}

qint64 TF_PesagemDesossa::idProcesso() const
{
    // Reads the combo box even while it is hidden, and gives 0 only when no stage is chosen.
    return cmbProcessos->currentIndex() >= 0 ? cmbProcessos->currentData().toLongLong() : 0;
}

QDate TF_PesagemDesossa::dataProducao() const
{
    return AdrockDateTimeEdit1->date();
}

QString TF_PesagemDesossa::nomeTerminal() const
{
    return NomeTerminal;
}

QString TF_PesagemDesossa::aliasTerminal() const
{
    return AliasTerminal;
}

qint64 TF_PesagemDesossa::localProducao() const
{
    return LocalProducao;
}

bool TF_PesagemDesossa::usandoLocalProducao() const
{
    return UsandoLocalProducao;
}

int TF_PesagemDesossa::numeroDecimais() const
{
    // The stored count is truncated to an int, so 2.0 gives 2.
    return int(numero_decimais);
}

bool TF_PesagemDesossa::localizaOrdem(const QVariant& idOrdemProducao)
{
    // Gives the grid's answer on whether a row with that ID_ORDEM_PRODUCAO was found.
    return cxGrid1->localiza(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
}

} // namespace talvo
