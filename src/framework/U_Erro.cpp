/*
 * Two forms for exceptions that reach the screens. TF_Erro::Translate sends the exception's
 * primary message to a server function, shows the returned text in a read-only memo and keeps the
 * raw text for the clipboard. When the raw text contains CTB_ONLINE, it runs the accounting flow
 * instead. That flow asks the server to record the inconsistencies, shows
 * TF_ProcessarContabilizacaoInconsistencia if its query has rows, and empties the table
 * afterwards, also when an exception escapes. The inconsistency form loads the table into a grid
 * through ResultModel and a proxy that turns field names into titles. It also renders the same
 * rows as an HTML document for the default printer.
 */
#include "U_Erro.h"

#include "Apresentador.h"
#include "FormatSettings.h"
#include "Interacao.h"
#include "ResultModel.h"
#include "RotinasBanco.h"
#include "U_Mensagem.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace talvo {

namespace {

// Navy is used both for the form's rim and for the memo's text.
const QColor marinho(0, 0, 128);

// The error form's background: white, a navy rim and a pale strip under the button.
QPixmap fundoErro(QSize tamanho)
{
    QPixmap fundo(tamanho);
    fundo.fill(Qt::white);
    QPainter p(&fundo);
    // On the 540×240 form the strip covers y 188 to 240, behind the OK button at y 196 to 230.
    p.fillRect(QRect(0, tamanho.height() - 52, tamanho.width(), 52), QColor(232, 238, 248));
    p.setPen(QPen(marinho, 2));
    // With a 2-pixel pen, a rectangle inset by 1 keeps the whole line inside the pixmap.
    p.drawRect(QRect(QPoint(1, 1), tamanho - QSize(2, 2)));
    return fundo;
}

} // namespace

// Frameless: the only border is the one drawn into Image1's background.
TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(tr("Mensagem"));
    // Every geometry below is computed from this fixed 540×240 size.
    setFixedSize(540, 240);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 covers the whole form and is created first, so the children added later stack above
    // it.
    Image1->setGeometry(rect());
    Image1->setPixmap(fundoErro(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setGeometry(22, 22, 48, 48);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo spans x 88 to 520 and y 20 to 178, ending above the pale strip.
    Memo1->setGeometry(88, 20, width() - 88 - 20, height() - 20 - 62);
    QPalette cores = Memo1->palette();
    cores.setColor(QPalette::Text, marinho);
    cores.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(cores);
    DefineTamanhoFonte(Memo1, 12);

    SpeedButton1 = new QPushButton(tr("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The button takes no focus and is not a default button. Return and Enter close the form
    // through Fechar1's shortcuts instead.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setGeometry(width() - 20 - 110, height() - 44, 110, 34);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopiarInformacoesTecnicas1 = PopupMenu1->addAction(tr("Copiar informações técnicas"));
    CopiarInformacoesTecnicas1->setObjectName(QStringLiteral("CopiarInformacoesTecnicas1"));
    Fechar1 = PopupMenu1->addAction(tr("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Adding Fechar1 to the dialog itself makes its Return and Enter shortcuts work while the memo
    // has focus, not only while the menu is open.
    addAction(Fechar1);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A QAbstractScrollArea reports context-menu positions in viewport coordinates, so the point
    // is mapped from the viewport, not from the memo.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(ponto)); });

    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Fechar1, &QAction::triggered, this, &QDialog::accept);
    ConectaProtegido(CopiarInformacoesTecnicas1, &QAction::triggered, this, [this] { CopiarInformacoesTecnicas1Click(); });
    // Prepared once. Each Translate binds :1, opens the query, reads it and closes it.
    Q_MensagemErro.sql() << QStringLiteral("select talvo.pkg_erro_mensagem_erro(:1) mensagem from dual");
}

void TF_Erro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentraNaTela(this);
    Memo1->setFocus();
}

void TF_Erro::Translate(const std::exception& E)
{
    const QString mensagem = QString::fromUtf8(E.what());
    // A CTB_ONLINE text anywhere in the message skips the error form entirely, and
    // sMensagemTecnica is not updated.
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) {
        ApresentaInconsistenciasContabeis();
        return;
    }
    sMensagemTecnica = mensagem;
    // The operator reads the primary message; its detail and context lines
    // stay in the technical text to copy.
    Q_MensagemErro.paramByName(QStringLiteral("1")).setValue(MensagemPrincipal(E));
    Q_MensagemErro.open();
    Memo1->setPlainText(Q_MensagemErro.fieldByName(QStringLiteral("mensagem")).asString());
    // The query is closed before the form is shown, so no result stays open while the operator
    // reads.
    Q_MensagemErro.close();
    Interacao::atual().exibe(*this);
}

void TF_Erro::ApresentaInconsistenciasContabeis()
{
    Query q;
    // The inconsistencies must be recorded before the form's query reads them.
    q.sql() << QStringLiteral("SELECT talvo_fis.pkg_inconsistencia_contabil_grava_inconsistencia()");
    q.execSql();
    // The table is emptied whatever happens to the report.
    const auto zera = [&q] {
        q.sql() = QStringList{QStringLiteral("SELECT talvo_fis.pkg_inconsistencia_contabil_zera_inconsistencia();"),
                              QStringLiteral("DELETE FROM talvo_fis.inconsistencia_contabilizacao")};
        q.execSql();
    };
    try {
        TF_ProcessarContabilizacaoInconsistencia tela;
        // With no rows Abre returns false and nothing is shown, but the table is still emptied
        // below.
        if (tela.Abre())
            Interacao::atual().exibe(tela);
    } catch (...) {
        zera();
        // The table is emptied first, then the original exception is rethrown unchanged.
        throw;
    }
    zera();
}

void TF_Erro::CopiarInformacoesTecnicas1Click()
{
    // The clipboard gets the banner, the memo text, a blank line, a second banner and the raw
    // text, each on its own line with a final newline.
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QApplication::clipboard()->setText(linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
};
// The six columns shown in the grid and the report, in display order. QT_TRANSLATE_NOOP only marks
// the titles, and titulo translates them when they are used.
const Coluna colunasInconsistencia[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa")},
    {"DATA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data")},
    {"CHAVE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave")},
    {"ESPECIE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie")},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento")},
    {"DESCRICAO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Descrição")},
};

QString titulo(const Coluna& c)
{
    return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", c.titulo);
}

// The grid's column titles in place of the field names.
class TitulosColunas : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only horizontal display headers are renamed. Field names are matched case-insensitively, and
    // any field not in the table keeps its own name.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            const QString campo = sourceModel()->headerData(secao, orientacao, papel).toString();
            for (const Coluna& c : colunasInconsistencia)
                if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
                    return titulo(c);
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

// "Total:" and the count with thousands separators.
QString textoTotal(int quantidade)
{
    // With "." as separator, 1234567 becomes "1234.567" at i=4, then "1.234.567" at i=1. The
    // result is "Total:1.234.567", with no space after the colon.
    QString digitos = QString::number(quantidade);
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, FormatSettings::current().thousandSeparator);
    return QStringLiteral("Total:") + digitos;
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(tr("Inconsistências Contábeis"));
    resize(900, 480);
    // The print button goes before the exit action, with a separator between the two.
    B_Imprime = adicionaBotao(QStringLiteral("B_Imprime"), tr("&Imprime"), tr("Imprimir o relatório"), acaoSair_);
    ToolBar1->insertSeparator(acaoSair_);

    auto* layout = new QVBoxLayout(Conteudo);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    DBGrid1 = new QTableView(Conteudo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The grid sees the ResultModel only through the title proxy; both are owned by the form.
    modelo_ = new ResultModel(this);
    auto* titulos = new TitulosColunas(this);
    titulos->setSourceModel(modelo_);
    DBGrid1->setModel(titulos);
    lblTotal = new QLabel(Conteudo);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTotal->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblTotal);

    // The DESCRICAO column the grid shows is the first 250 characters of descricao_erro.
    Q_Inconsistencia.sql() << QStringLiteral("SELECT i.*, SUBSTR(i.descricao_erro, 1, 250) descricao")
                           << QStringLiteral("  FROM talvo_fis.inconsistencia_contabilizacao i")
                           << QStringLiteral(" ORDER BY i.data, i.especie");

    // The captions are computed once at construction, and the period is the server's current date
    // to itself.
    EmpresaRelatorio = NomeEmpresa(EmpresaAtual());
    const QString hoje = DataServidor().date().toString(FormatSettings::current().shortDateFormat);
    PeriodoRelatorio = hoje + QStringLiteral(" a ") + hoje;

    ConectaProtegido(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

bool TF_ProcessarContabilizacaoInconsistencia::Abre()
{
    Q_Inconsistencia.open();
    modelo_->load(Q_Inconsistencia);
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    // All columns are hidden first, so only the six listed fields remain visible, whatever else
    // i.* returns.
    for (int c = 0; c < modelo_->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, true);
    int posicao = 0;
    for (const Coluna& c : colunasInconsistencia) {
        const int coluna = modelo_->columnOf(QLatin1String(c.campo));
        DBGrid1->setColumnHidden(coluna, false);
        // moveSection works on visual indexes, and earlier moves shift them, so each column's
        // current visual index is looked up. The six columns end up at positions 0 to 5 in table
        // order.
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
    }
    DBGrid1->resizeColumnsToContents();
    // The label shows the query's record count; the report's total uses the model's row count.
    lblTotal->setText(textoTotal(Q_Inconsistencia.recordCount()));
    // The return value decides whether ApresentaInconsistenciasContabeis shows the form.
    return !Q_Inconsistencia.isEmpty();
}

std::unique_ptr<QTextDocument> TF_ProcessarContabilizacaoInconsistencia::Relatorio() const
{
    // Every value is escaped, so a description containing < or & prints as text, not as markup.
    const auto escapa = [](const QString& t) { return t.toHtmlEscaped(); };
    QString html = QStringLiteral("<h2 align=center>%1</h2><p><b>%2</b><br>%3 %4</p>")
                       .arg(escapa(windowTitle()), escapa(EmpresaRelatorio), escapa(tr("Período:")), escapa(PeriodoRelatorio));
    html += QStringLiteral("<table width=100% border=1 cellspacing=0 cellpadding=3><tr>");
    for (const Coluna& c : colunasInconsistencia)
        html += QStringLiteral("<th align=left>%1</th>").arg(escapa(titulo(c)));
    html += QStringLiteral("</tr>");
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        html += QStringLiteral("<tr>");
        for (const Coluna& c : colunasInconsistencia) {
            // The report reads the same six fields from the model, row by row, in the query's
            // order.
            const int coluna = modelo_->columnOf(QLatin1String(c.campo));
            html += QStringLiteral("<td>%1</td>").arg(escapa(modelo_->index(linha, coluna).data().toString()));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p>%1</p>").arg(escapa(textoTotal(modelo_->rowCount())));
    auto documento = std::make_unique<QTextDocument>();
    QFont fonte = documento->defaultFont();
    // A 9-point default font is applied before the HTML is set, so text without its own size uses
    // it.
    fonte.setPointSize(9);
    documento->setDefaultFont(fonte);
    documento->setHtml(html);
    return documento;
}

void TF_ProcessarContabilizacaoInconsistencia::Imprime(QPrinter& impressora) const
{
    // The document exists only for this call and is freed once printing returns.
    Relatorio()->print(&impressora);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // With no default printer, a runtime_error carries the translated message out of the click
    // handler.
    if (QPrinterInfo::defaultPrinter().isNull())
        throw std::runtime_error(tr("Nenhuma impressora instalada.").toStdString());
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    Imprime(impressora);
}

} // namespace talvo
