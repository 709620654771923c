/*
 * A lookup dialog. Open wraps a caller's SELECT in an outer query that ends in WHERE and ORDER BY
 * marker lines. It loads the rows into a read-only grid and, when the dialog is accepted, returns
 * one chosen column of the current row. In word-search style, B_LocalizaClick (button, F3, or
 * Enter in the search panel) rewrites the lines between the markers with a condition bound as
 * :PALAVRA and reopens the query; a header click resorts through CliqueTitulo. Each reopen ends in
 * carregaGrade, which copies the query into modelo_ and hides row-address columns.
 * TF_PesquisaGlobal5Report lets several rows be chosen and returns their values in row order.
 */
#include "C_PesquisaGlobal5.h"

#include "Apresentador.h"
#include "Interacao.h"
#include "RotinasBanco.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace talvo {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The operators of ComboBox2, in its order; the first three match patterns.
enum Operador { Iniciado, Finalizado, Contendo };
// ComboBox2 lists these after the three pattern entries. Index 5 gives 5 - Contendo - 1 = 2, which
// is "<=".
const char* const Comparacoes[] = {"=", "<", "<=", ">", ">=", "<>"};

// A column with the row's address (Oracle's ROWID, PostgreSQL's ctid) is
// never shown nor searched.
bool enderecoDaLinha(const QString& campo)
{
    return campo.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0 ||
           campo.compare(QLatin1String("CTID"), Qt::CaseInsensitive) == 0;
}

qsizetype ultimaLinhaCom(const QStringList& linhas, const QString& marcador)
{
    // Searches from the end and returns -1 when no line has the marker.
    for (qsizetype i = linhas.size() - 1; i >= 0; --i)
        if (linhas[i].contains(marcador))
            return i;
    return -1;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(640, 420);

    // Captions and hints are set in retranslateUi.
    B_OK = adicionaBotao(QStringLiteral("B_OK"), {}, {});
    B_Cancela = adicionaBotao(QStringLiteral("B_Cancela"), {}, {});
    B_Localiza = adicionaBotao(QStringLiteral("B_Localiza"), {}, {});
    B_Tabela = adicionaBotao(QStringLiteral("B_Tabela"), {}, {});
    mostraBotao(B_Tabela, false);

    Panel1 = new QWidget(Conteudo);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The three empty entries get their texts in retranslateUi, and their indices are the Operador
    // values.
    ComboBox2->addItems({QString(), QString(), QString()});
    for (const char* c : Comparacoes)
        ComboBox2->addItem(QLatin1String(c));
    RB_Maiusculas = new QRadioButton(Panel1);
    RB_Maiusculas->setObjectName(QStringLiteral("RB_Maiusculas"));
    RB_Maiusculas->setChecked(true);
    RB_Minusculas = new QRadioButton(Panel1);
    RB_Minusculas->setObjectName(QStringLiteral("RB_Minusculas"));
    RB_Identico = new QRadioButton(Panel1);
    RB_Identico->setObjectName(QStringLiteral("RB_Identico"));

    auto* linhaPalavra = new QHBoxLayout;
    linhaPalavra->addWidget(Word_Search, 1);
    linhaPalavra->addWidget(ComboBox1);
    linhaPalavra->addWidget(ComboBox2);
    auto* linhaCaixa = new QHBoxLayout;
    for (QRadioButton* r : {RB_Maiusculas, RB_Minusculas, RB_Identico})
        linhaCaixa->addWidget(r);
    linhaCaixa->addStretch(1);
    auto* painel = new QVBoxLayout(Panel1);
    painel->setContentsMargins(6, 6, 6, 0);
    painel->addLayout(linhaPalavra);
    painel->addLayout(linhaCaixa);

    // Enter anywhere in the panel searches, then the grid takes the keys.
    Localizar1 = new QAction(Panel1);
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    Localizar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Panel1->addAction(Localizar1);
    // The panel's context menu lists Localizar1, its only action.
    Panel1->setContextMenuPolicy(Qt::ActionsContextMenu);

    DBGrid1 = new QTableView(Conteudo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(&modelo_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    QFont negrito = DBGrid1->horizontalHeader()->font();
    negrito.setBold(true);
    DBGrid1->horizontalHeader()->setFont(negrito);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Only the grid is filtered, so Enter there accepts while Enter in the panel searches.
    DBGrid1->installEventFilter(this);

    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    auto* f3 = new QAction(this);
    f3->setShortcut(Qt::Key_F3);
    // An action of the dialog, so F3 searches wherever the focus is in it.
    addAction(f3);

    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    ConectaProtegido(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(); });
    ConectaProtegido(f3, &QAction::triggered, this, [this](bool) { B_LocalizaClick(); });
    ConectaProtegido(Localizar1, &QAction::triggered, this, [this](bool) {
        B_LocalizaClick();
        DBGrid1->setFocus();
    });
    ConectaProtegido(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int coluna) { DBGrid1TitleClick(coluna); });
    connect(Word_Search, &QLineEdit::textChanged, this, [this](const QString& texto) {
        B_Localiza->setEnabled(!texto.isEmpty());
        Localizar1->setEnabled(!texto.isEmpty());
    });
    B_Localiza->setEnabled(false);
    // Set explicitly because no textChanged arrives for the edit's initial empty text.
    Localizar1->setEnabled(false);

    retranslateUi();
}

void TF_PesquisaGlobal5::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    Localizar1->setText(tr("&Localizar"));
    ComboBox2->setItemText(Iniciado, tr("Iniciado"));
    ComboBox2->setItemText(Finalizado, tr("Finalizado"));
    ComboBox2->setItemText(Contendo, tr("Contendo"));
    RB_Maiusculas->setText(tr("&Maiúsculas"));
    RB_Minusculas->setText(tr("Mi&núsculas"));
    RB_Identico->setText(tr("&Idêntico"));
}

void TF_PesquisaGlobal5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    TF_Global_Form5::changeEvent(event);
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // The key is taken, so Enter in the grid accepts the current row instead of moving the
        // grid's cursor.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

QVariant TF_PesquisaGlobal5::Open(const QString& Sql, int ResultField, const QString& OrderField, pgStyle Style,
                                  int DefaultOperator, int DefaultField, const QVariantHash& Parametros)
{
    // The statement is wrapped so that its result's columns can be searched
    // and sorted by name whatever the statement looks like.
    Query.close();
    // Example: Sql "SELECT a, b FROM t" with OrderField "b" gives the lines SELECT * FROM (, the
    // statement, ) AS pesquisa, the WHERE marker, the ORDER BY marker and ORDER BY "b".
    Query.sql() = QStringList{QStringLiteral("SELECT * FROM ("), Sql, QStringLiteral(") AS pesquisa"), MarcadorWhere,
                              MarcadorOrderBy};
    if (const QString ordem = OrderField.trimmed(); !ordem.isEmpty())
        Query.sql() << QStringLiteral("ORDER BY ") + IdentificadorSql(ordem);
    Query.bindParams(Parametros);
    const auto fecha = qScopeGuard([this] {
        // This runs on every exit from Open, a throw included. Open's return value is computed
        // before it runs, so the result is read while the grid still holds the rows.
        Query.close();
        carregaGrade();
    });
    Query.open();
    campos_.clear();
    for (int c = 0; c < Query.fieldCount(); ++c)
        campos_ << Query.field(c).name();
    // Checked after open, against the real columns. ResultField is 1-based, so 2 selects the
    // second column, campoResultado_ 1.
    if (ResultField < 1 || ResultField > campos_.size())
        throw std::invalid_argument(tr("A pesquisa não tem a coluna %1 para retornar.").arg(ResultField).toStdString());
    campoResultado_ = ResultField - 1;
    estilo_ = Style;
    carregaGrade();

    const bool palavra = Style == pgStyle::pgWordSearch;
    Panel1->setVisible(palavra);
    mostraBotao(B_Localiza, palavra);
    if (palavra) {
        ComboBox1->clear();
        ComboBox1->addItems(campos_);
        // DefaultField is 1-based and counts the row-address columns too, because they are removed
        // only afterwards. A value of 0 leaves no column selected, and a search then does nothing.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (enderecoDaLinha(ComboBox1->itemText(i)))
                ComboBox1->removeItem(i);
        // DefaultOperator 1 is Iniciado. A value of 0 leaves no operator, and B_LocalizaClick
        // returns at once.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Word_Search->selectAll();
        Word_Search->setFocus();
    } else {
        DBGrid1->setFocus();
    }
    // Starts as Rejected, so closing by Esc or the window's button reports a rejection, since the
    // close path keeps the current result.
    setResult(QDialog::Rejected);
    return Interacao::atual().exibe(*this) == QDialog::Accepted ? resultado() : QVariant();
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    const QString coluna = ComboBox1->currentText();
    const int operador = ComboBox2->currentIndex();
    // Only a column of the result is ever named in the statement.
    if (estilo_ != pgStyle::pgWordSearch || Word_Search->text().isEmpty() || !campos_.contains(coluna) || operador < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    const QString palavra = Word_Search->text().trimmed();
    QString expressao = IdentificadorSql(coluna);
    QString valor = palavra;
    // Maiúsculas and Minúsculas fold both the column and the word. Idêntico compares them as
    // typed.
    if (RB_Maiusculas->isChecked()) {
        expressao = QStringLiteral("UPPER(%1::text)").arg(expressao);
        valor = palavra.toUpper();
    } else if (RB_Minusculas->isChecked()) {
        expressao = QStringLiteral("LOWER(%1::text)").arg(expressao);
        valor = palavra.toLower();
    }
    // The word always travels as the parameter. Its % and _ match as in a
    // pattern; ESCAPE '' keeps a backslash an ordinary character.
    QString condicao;
    if (operador <= Contendo) {
        if (RB_Identico->isChecked())
            expressao += QLatin1String("::text");
        condicao = expressao + QLatin1String(" LIKE :PALAVRA ESCAPE ''");
        if (operador != Iniciado)
            valor.prepend(QLatin1Char('%'));
        if (operador != Finalizado)
            valor.append(QLatin1Char('%'));
    } else {
        // These comparisons take the word as the parameter, without any % added.
        condicao = QStringLiteral("%1 %2 :PALAVRA").arg(expressao, QLatin1String(Comparacoes[operador - Contendo - 1]));
    }

    // The previous search's condition goes; the sort stays.
    QStringList& linhas = Query.sql();
    const qsizetype onde = ultimaLinhaCom(linhas, MarcadorWhere);
    const qsizetype ordem = std::max(ultimaLinhaCom(linhas, MarcadorOrderBy), onde);
    linhas.erase(linhas.begin() + onde, linhas.begin() + ordem);
    linhas.insert(onde, QStringLiteral("WHERE ") + condicao);
    linhas.insert(onde, MarcadorWhere);
    Query.paramByName(QStringLiteral("PALAVRA")).setValue(valor);
    {
        // The grid is reloaded even when open throws.
        const auto recarrega = qScopeGuard([this] { carregaGrade(); });
        Query.open();
    }
    if (modelo_.rowCount() == 1)
        accept();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna)
{
    const auto recarrega = qScopeGuard([this] { carregaGrade(); });
    // The header text is the column's name in the result, which CliqueTitulo puts in ORDER BY; the
    // grid is reloaded even on failure.
    CliqueTitulo(Query, modelo_.headerData(coluna, Qt::Horizontal).toString());
}

void TF_PesquisaGlobal5::carregaGrade()
{
    modelo_.load(Query);
    int primeira = -1;
    for (int c = 0; c < modelo_.columnCount(); ++c) {
        const bool oculta = enderecoDaLinha(modelo_.headerData(c, Qt::Horizontal).toString());
        // Row-address columns stay in the model but are hidden, and the first visible column is
        // the one used for the current cell.
        DBGrid1->setColumnHidden(c, oculta);
        if (!oculta && primeira < 0)
            primeira = c;
    }
    DBGrid1->resizeColumnsToContents();
    if (modelo_.rowCount() > 0 && primeira >= 0)
        DBGrid1->setCurrentIndex(modelo_.index(0, primeira));
}

QVariant TF_PesquisaGlobal5::valorDaLinha(int linha) const
{
    // EditRole gives the field's value rather than its displayed text.
    return modelo_.data(modelo_.index(linha, campoResultado_), Qt::EditRole);
}

QVariant TF_PesquisaGlobal5::resultado() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // With no current row the answer is a null QVariant.
    return atual.isValid() ? valorDaLinha(atual.row()) : QVariant();
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_PesquisaGlobal5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : TF_PesquisaGlobal5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : TF_PesquisaGlobal5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // Several rows may be chosen with Ctrl and Shift.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QVariant TF_PesquisaGlobal5Report::resultado() const
{
    QModelIndexList linhas = DBGrid1->selectionModel()->selectedRows();
    // Sorting gives row order whatever order the selection lists. Selecting rows 5 then 2 returns
    // the values of 2 and 5. No selection gives an empty list.
    std::sort(linhas.begin(), linhas.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QVariantList valores;
    for (const QModelIndex& linha : linhas)
        valores << valorDaLinha(linha.row());
    return valores;
}

} // namespace talvo
