/*
 * Holds two things. TGradeSelecao adds a check column to a TGradeDados and keeps it in step with a
 * query whose edits stay in cached updates. The package form uses it for its package list.
 * CarregaPacotesGrf fills scratch key 99 with layouts and then shows the form, whose FormShow
 * opens both queries for that key, so the key must be filled before the form is shown. "&Arquivos"
 * copies the checked package IDs into key 1 and passes that key to the send form, which reads the
 * files from it. Key 99 is cleared on Sair and again before each fill.
 */
#include "U_ImpressaoEtiquetaInternaGRF.h"

#include "Apresentador.h"
#include "ArquivoIni.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "RotinasBanco.h"
#include "SqlEtiquetas.h"
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "U_PortaImpressao.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

// Both values reach the statements as their CHAVE parameter. They only need to match between
// InsereClausulaIn and the query that reads the list.
constexpr int ChaveLayouts = 99;
constexpr int ChavePacotes = 1;

} // namespace

// ---------------------------------------------------------------- grid with a check column

const QString TGradeSelecao::Campo = QStringLiteral("SELECIONADO");

TGradeSelecao::TGradeSelecao(Query& query, TGradeDados& grade, const QString& nomeColuna)
    : query_(query), grade_(grade)
{
    // With cached updates, post() below only changes the query's own buffer, so checking rows
    // never writes to the database.
    query_.setCachedUpdates(true);
    TColunaGrade* coluna = grade_.adicionaColuna(nomeColuna, Campo, QString());
    coluna->setFormato(QStringLiteral("\"☑\";\"☑\";\"☐\""));
    coluna->setAlinhamento(Qt::AlignHCenter);
    coluna->setLargura(30);
    // Only the first column toggles. A value of 1 becomes 0 and anything else becomes 1, so a null
    // check becomes checked.
    ConectaProtegido(grade_.tabela(), &QAbstractItemView::clicked, &grade_, [this](const QModelIndex& celula) {
        // The click made its row the current one.
        if (celula.column() == 0 && grade_.linhaAtual() >= 0)
            altera(grade_.linhaAtual(), {{Campo, selecionada(grade_.linhaAtual()) ? 0 : 1}});
    });
}

void TGradeSelecao::abre()
{
    query_.open();
    grade_.carrega(query_);
}

bool TGradeSelecao::selecionada(int linha) const
{
    // Any value other than 1, null included, counts as unchecked.
    return grade_.valor(linha, Campo).toInt() == 1;
}

bool TGradeSelecao::algumaSelecionada() const
{
    for (int linha = 0; linha < grade_.quantidadeLinhas(); ++linha)
        if (selecionada(linha))
            return true;
    return false;
}

void TGradeSelecao::posiciona(int linha)
{
    // The loop header does all the work, moving from the first record until recNo reaches linha.
    // It stops at eof, so a row past the end leaves the query on its last position instead of
    // running off.
    for (query_.first(); query_.recNo() < linha && !query_.eof(); query_.next()) {
    }
}

void TGradeSelecao::altera(int linha, const QList<std::pair<QString, QVariant>>& valores)
{
    // Grid rows are assumed to follow the query's record order. posiciona relies on this to find
    // the record behind a grid row.
    posiciona(linha);
    query_.edit();
    for (const auto& [campo, valor] : valores)
        query_.fieldByName(campo).setValue(valor);
    query_.post();
    // The grid is reloaded from the query so the edited values appear.
    grade_.carrega(query_);
}

void TGradeSelecao::selecionaTodas(const std::function<bool(bool)>& nova)
{
    // The loop walks the query's cursor through every record. The grid's current row is remembered
    // first so the query can be put back, e.g. row 3 stays row 3 after "Inverter Seleção".
    const int atual = grade_.linhaAtual();
    for (query_.first(); !query_.eof(); query_.next()) {
        // nova gets each row's present state: "Inverter Seleção" turns 1 into 0 and 0 into 1,
        // while the other two buttons ignore it.
        const bool marcada = nova(query_.fieldByName(Campo).asInteger() == 1);
        query_.edit();
        query_.fieldByName(Campo).setValue(marcada ? 1 : 0);
        query_.post();
    }
    posiciona(atual);
    grade_.carrega(query_);
}

// ---------------------------------------------------------------- package form

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    setWindowTitle(QStringLiteral("Selecionar Pacotes GRF"));

    B_Arquivos = adicionaBotao(QStringLiteral("B_Arquivos"), QStringLiteral("&Arquivos"),
                               QStringLiteral("Listar os arquivos dos pacotes selecionados"), acaoSair_);
    B_Porta = adicionaBotao(QStringLiteral("B_Porta"), QStringLiteral("&Porta"),
                            QStringLiteral("Selecionar a porta de impressão"), acaoSair_);

    PageControl1 = new QTabWidget(Conteudo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    cxGrid1 = new TGradeDados(TabSheet1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The helper is made before the other columns because it adds its check column to the empty
    // grid. That makes it column 0, which the click handler relies on.
    pacotes_ = std::make_unique<TGradeSelecao>(Q_Pacotes, *cxGrid1, QStringLiteral("cxGrid1SELECIONADO"));
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1ID_PACOTE_GRF"), QStringLiteral("ID_PACOTE_GRF"),
                            QStringLiteral("Código Pacote"))
        ->setLargura(90);
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1DESCRICAO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("Descrição Pacote"))
        ->setLargura(300);
    cxGrid1->setColunasAjustadas(true);
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, TabSheet1);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    btnSelecionarTodos = botao("btnSelecionarTodos", QStringLiteral("Selecionar Todos"));
    btnDesmarcarTodos = botao("btnDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    btnInverterSelecao = botao("btnInverterSelecao", QStringLiteral("Inverter Seleção"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnSelecionarTodos);
    botoes->addWidget(btnDesmarcarTodos);
    botoes->addWidget(btnInverterSelecao);
    botoes->addStretch();
    auto* aba1 = new QVBoxLayout(TabSheet1);
    aba1->addWidget(cxGrid1, 1);
    aba1->addLayout(botoes);
    PageControl1->addTab(TabSheet1, QStringLiteral("Pacotes"));

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    cxGrid2 = new TGradeDados(TabSheet2);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->adicionaColuna(QStringLiteral("cxGrid2ID_LAYOUT_EXP"), QStringLiteral("ID_LAYOUT_EXP"),
                            QStringLiteral("Código"))
        ->setLargura(90);
    cxGrid2->adicionaColuna(QStringLiteral("cxGrid2DESCRICAO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("Descrição"))
        ->setLargura(300);
    cxGrid2->setColunasAjustadas(true);
    auto* aba2 = new QVBoxLayout(TabSheet2);
    aba2->addWidget(cxGrid2);
    PageControl1->addTab(TabSheet2, QStringLiteral("Layouts Utilizados"));

    auto* conteudo = new QVBoxLayout(Conteudo);
    conteudo->setContentsMargins(6, 6, 6, 6);
    conteudo->addWidget(PageControl1);
    resize(560, 380);

    // A package is checked from the start when a layout in use needs it.
    Q_Pacotes.sql() = sqletiquetas::PacotesGrf;
    Q_Layouts.sql() = sqletiquetas::LayoutsGrf;

    ConectaProtegido(btnSelecionarTodos, &QPushButton::clicked, this,
                     [this] { pacotes_->selecionaTodas([](bool) { return true; }); });
    ConectaProtegido(btnDesmarcarTodos, &QPushButton::clicked, this,
                     [this] { pacotes_->selecionaTodas([](bool) { return false; }); });
    ConectaProtegido(btnInverterSelecao, &QPushButton::clicked, this,
                     [this] { pacotes_->selecionaTodas([](bool marcada) { return !marcada; }); });
    ConectaProtegido(B_Arquivos, &QToolButton::clicked, this, [this] { B_ArquivosClick(); });
    ConectaProtegido(B_Porta, &QToolButton::clicked, this, [this] { B_PortaClick(); });
}

void TF_ImpressaoEtiquetaInternaGRF::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // A window coming back from the task bar is not shown anew.
    if (!event->spontaneous())
        ExecutaProtegido([this] { FormShow(); });
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow()
{
    // Both queries filter by key 99, which CarregaPacotesGrf fills before showing the form. An
    // empty list gives empty grids.
    Q_Pacotes.paramByName(QStringLiteral("CHAVE")).setValue(ChaveLayouts);
    // Opening through the helper loads the grid with its check column.
    pacotes_->abre();
    Q_Layouts.paramByName(QStringLiteral("CHAVE")).setValue(ChaveLayouts);
    Q_Layouts.open();
    cxGrid2->carrega(Q_Layouts);
    PageControl1->setCurrentWidget(TabSheet1);
    // With no package listed there is nothing to send, so only Arquivos is disabled. Porta stays
    // usable.
    B_Arquivos->setEnabled(!Q_Pacotes.isEmpty());
}

void TF_ImpressaoEtiquetaInternaGRF::B_ArquivosClick()
{
    // Key 1 is cleared on every click so packages checked on an earlier click do not linger.
    LimpaClausulaIn(ChavePacotes);
    const QString porta = LePortaGrf(ArquivoNaPastaAtual(QStringLiteral("PORT.INI")));
    // Without a port the click stops here and key 1 stays empty.
    if (porta.isEmpty()) {
        Interacao::atual().mensagem(QStringLiteral("Erro"), QStringLiteral("A porta de impressão não foi selecionada!"),
                                    Interacao::Icone::Erro);
        return;
    }
    // The checks are read from the grid row by row. The IDs are inserted as doubles.
    for (int linha = 0; linha < cxGrid1->quantidadeLinhas(); ++linha)
        if (pacotes_->selecionada(linha))
            InsereClausulaIn(ChavePacotes, cxGrid1->valor(linha, QStringLiteral("ID_PACOTE_GRF")).toDouble());

    TF_ImpressaoEtiquetaInternaGRF_Enviar envio(porta, this);
    // This also returns false when no package is checked, since key 1 is then empty.
    if (!envio.CarregaArquivos(ChavePacotes)) {
        Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                    QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"),
                                    Interacao::Icone::Aviso);
        return;
    }
    // The send form is a local, so it lives only until this modal display returns.
    Interacao::atual().exibe(envio);
}

void TF_ImpressaoEtiquetaInternaGRF::B_PortaClick()
{
    TF_PortaImpressao porta(this);
    Interacao::atual().exibe(porta);
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // Key 99 is cleared on Sair. CarregaPacotesGrf also clears it before filling, so a list left
    // behind never mixes with the next one.
    LimpaClausulaIn(ChaveLayouts);
    close();
}

void CarregaPacotesGrf(const QList<QVariant>& layouts)
{
    // The key is cleared first so layouts from an earlier call do not stay in the list.
    LimpaClausulaIn(ChaveLayouts);
    for (const QVariant& layout : layouts)
        if (!layout.isNull())
            InsereClausulaIn(ChaveLayouts, layout.toDouble());
    // The form reads key 99 in FormShow, so it must be made and shown only after the list is
    // filled.
    TF_ImpressaoEtiquetaInternaGRF pacotes;
    Interacao::atual().exibe(pacotes);
}

} // namespace talvo
