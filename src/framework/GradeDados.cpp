/*
 * Implements a data grid widget and the value masks it formats with. TGradeDados holds the loaded
 * rows in dados_, its TColunaGrade columns and TBandaGrade bands, and builds linhas_, the rows the
 * view shows, adding one caption row per group when agrupaPor names a field. ModeloGrade exposes
 * linhas_ and colunas_ to a QTableView, DelegadoGrade draws the caption rows, and two FaixaGrade
 * strips paint band captions above the titles and column summaries below the rows, lined up with
 * the header sections. Data and grouping changes go through remonta, which resets the model,
 * rebuilds linhas_, reapplies columns and restores the current row; column setters go through
 * colunaAlterada.
 */
#include "GradeDados.h"

#include "FormatSettings.h"
#include "Query.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace talvo {

// ---------------------------------------------------------------- masks

namespace {

// The parts of ";"-separated mask sections, quotes kept.
QStringList secoesDaMascara(const QString& mascara)
{
    // Starts with one empty section, so an empty mask gives one empty section and a trailing ";"
    // adds an empty last one; `#,##0;(#,##0);"zero"` gives three sections, quotes included.
    QStringList secoes{QString()};
    QChar aspa;
    for (const QChar c : mascara) {
        // Inside quotes a ";" is plain text; both quote characters are kept in the section for
        // leMascaraNumero to read.
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
        } else if (c == QLatin1Char(';')) {
            secoes << QString();
            continue;
        }
        secoes.last() += c;
    }
    return secoes;
}

// One section read: literal text before the first digit placeholder is the prefix, all later
// literal text the suffix; minInteiros counts "0" before the point, maxDecimais every placeholder
// after it, and minDecimais the place of the last "0" after it.
struct MascaraNumero {
    QString prefixo;
    QString sufixo;
    int minInteiros = 0;
    int minDecimais = 0;
    int maxDecimais = 0;
    bool milhar = false;
    bool temDigitos = false;
};

MascaraNumero leMascaraNumero(const QString& secao)
{
    MascaraNumero m;
    bool decimal = false;
    // Switches to the suffix at the first "0" or "#", so literals between placeholders also end up
    // after the number.
    QString* literal = &m.prefixo;
    for (int i = 0; i < secao.size(); ++i) {
        const QChar c = secao[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote takes the rest of the section as text.
            int fim = secao.indexOf(c, i + 1);
            if (fim < 0)
                fim = secao.size();
            literal->append(secao.mid(i + 1, fim - i - 1));
            i = fim;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            m.temDigitos = true;
            literal = &m.sufixo;
            // For ".0#" maxDecimais is 2 and minDecimais 1; for ".#0" both are 2.
            if (decimal) {
                ++m.maxDecimais;
                if (c == QLatin1Char('0'))
                    m.minDecimais = m.maxDecimais;
            } else if (c == QLatin1Char('0')) {
                ++m.minInteiros;
            }
        } else if (c == QLatin1Char('.') && !decimal) {
            decimal = true;
        } else if (c == QLatin1Char(',') && !decimal) {
            m.milhar = true;
        } else {
            literal->append(c);
        }
    }
    return m;
}

// Digits of a non-negative value (15 significant digits) rounded half away
// from zero to `decimais` places: the whole part without leading zeros and
// exactly `decimais` fraction digits.
std::pair<QString, QString> arredonda(double valor, int decimais)
{
    // Fifteen significant digits in scientific form. Example 9.99 to 1 place: digits "999…",
    // inteiros 1, kept 2, the third digit is 9 so it rounds up, carrying through both nines and
    // prepending "1": whole "10", fraction "0".
    const QString cientifico = QString::number(valor, 'e', 14);  // d.dddddddddddddde±x
    const int e = cientifico.indexOf(QLatin1Char('e'));
    QString digitos = cientifico.left(e).remove(QLatin1Char('.'));
    int inteiros = cientifico.mid(e + 1).toInt() + 1;
    if (valor == 0)
        inteiros = 1;
    // Values below 0.1 get leading zeros so the digit string starts at the units place; for 0.004
    // to 2 places the digits become "00400…" and the result is whole "" and fraction "00".
    if (inteiros < 0) {
        digitos.prepend(QString(-inteiros, QLatin1Char('0')));
        inteiros = 0;
    }
    const int mantidos = inteiros + decimais;
    // Pads so there is always a digit at index mantidos to decide the rounding.
    if (digitos.size() <= mantidos)
        digitos.append(QString(mantidos + 1 - digitos.size(), QLatin1Char('0')));
    const bool sobe = digitos[mantidos] >= QLatin1Char('5');
    digitos.truncate(mantidos);
    // The carry walks left turning nines into zeros; running past the first digit adds a new
    // leading "1" and one more whole digit.
    for (int i = mantidos - 1; sobe && i >= -1; --i) {
        if (i < 0) {
            digitos.prepend(QLatin1Char('1'));
            ++inteiros;
        } else if (digitos[i] == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
            continue;
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
        }
        break;
    }
    QString parteInteira = digitos.left(inteiros);
    // A zero whole part comes back empty; formataNumero pads it back to the mask's minimum.
    while (parteInteira.startsWith(QLatin1Char('0')))
        parteInteira.remove(0, 1);
    return {parteInteira, digitos.mid(inteiros)};
}

QString formataNumero(double valor, const QString& mascara, const FormatSettings& fmt)
{
    const QStringList secoes = secoesDaMascara(mascara);
    QString secao = secoes[0];
    bool negativo = valor < 0;
    // The negative section is used only when it is not empty and takes the absolute value; with
    // one section the value gets a leading "-".
    if (valor < 0 && secoes.size() > 1 && !secoes[1].isEmpty()) {
        secao = secoes[1];
        negativo = false;  // the section writes its own sign
    } else if (valor == 0 && secoes.size() > 2 && !secoes[2].isEmpty()) {
        secao = secoes[2];
    }
    const MascaraNumero m = leMascaraNumero(secao);
    // A section with no "0" or "#" is returned as its literal text, as with a zero section like
    // `"zero"`.
    if (!m.temDigitos)
        return m.prefixo + m.sufixo;

    auto [inteiros, decimais] = arredonda(std::abs(valor), m.maxDecimais);
    // Optional zeros are dropped down to minDecimais: 2.5 with "0.0#" rounds to "2" and "50", then
    // becomes "2" and "5".
    while (decimais.size() > m.minDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    // No minus sign when the rounded number is all zeros: -0.004 with "0.00" shows as zeros
    // without a sign.
    negativo = negativo && (!inteiros.isEmpty() || decimais.count(QLatin1Char('0')) != decimais.size());
    if (inteiros.size() < m.minInteiros)
        inteiros.prepend(QString(m.minInteiros - inteiros.size(), QLatin1Char('0')));
    // Separators are inserted from the right every three digits: "1234567" becomes "1,234,567"
    // when the separator is a comma.
    if (m.milhar)
        for (int i = inteiros.size() - 3; i > 0; i -= 3)
            inteiros.insert(i, fmt.thousandSeparator);
    QString texto = inteiros;
    if (!decimais.isEmpty())
        texto += fmt.decimalSeparator + decimais;
    // The sign goes before the prefix, so "-$5" rather than "$-5".
    return (negativo ? QStringLiteral("-") : QString()) + m.prefixo + texto + m.sufixo;
}

QString formataData(const QDateTime& valor, const QString& mascara)
{
    const QDate d = valor.date();
    const QTime t = valor.time();
    auto doisDigitos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString texto;
    bool depoisDaHora = false;  // "m" right after "h" is minutes
    for (int i = 0; i < mascara.size();) {
        // Letters are matched case-insensitively, and a run of the same letter is read as one
        // token whose length n picks the form.
        const QChar c = mascara[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quoted literal ends at the same quote character it began with; the quotes are not
            // shown.
            int fim = mascara.indexOf(mascara[i], i + 1);
            if (fim < 0)
                fim = mascara.size();
            texto += mascara.mid(i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        int n = 1;
        while (i + n < mascara.size() && mascara[i + n].toLower() == c)
            ++n;
        bool hora = false;
        if (c == QLatin1Char('d'))
            texto += n == 1 ? QString::number(d.day()) : doisDigitos(d.day());
        else if (c == QLatin1Char('m') && !depoisDaHora)
            texto += n == 1 ? QString::number(d.month()) : doisDigitos(d.month());
        else if (c == QLatin1Char('m') || c == QLatin1Char('n'))
            texto += n == 1 ? QString::number(t.minute()) : doisDigitos(t.minute());
        else if (c == QLatin1Char('y'))
            texto += n <= 2 ? doisDigitos(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else if (c == QLatin1Char('h')) {
            texto += n == 1 ? QString::number(t.hour()) : doisDigitos(t.hour());
            hora = true;
        } else if (c == QLatin1Char('s'))
            texto += n == 1 ? QString::number(t.second()) : doisDigitos(t.second());
        else {
            // Other characters, such as "/" or ":", are copied as a run and leave depoisDaHora
            // untouched, so "hh:mm" shows minutes while "dd/mm" shows the month.
            texto += mascara.mid(i, n);
            i += n;
            continue;  // a literal leaves the hour context as it was
        }
        // Only an hour token sets the flag; any other token, including minutes, clears it. "n" is
        // always minutes.
        depoisDaHora = hora;
        i += n;
    }
    return texto;
}

bool numerico(const QVariant& v)
{
    // Only these six types count as numbers; other types, strings of digits included, go to
    // FormatSettings::toText.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString FormataMascara(const QVariant& valor, const QString& mascara, const FormatSettings& formatos)
{
    // Invalid and null values show as empty text whatever the mask.
    if (!valor.isValid() || valor.isNull())
        return {};
    if (mascara.isEmpty())
        return formatos.toText(valor);
    // A date is formatted as that day at midnight, so hour tokens show zeros.
    if (valor.metaType().id() == QMetaType::QDate)
        return formataData(QDateTime(valor.toDate(), QTime(0, 0)), mascara);
    if (valor.metaType().id() == QMetaType::QDateTime)
        return formataData(valor.toDateTime(), mascara);
    if (numerico(valor))
        return formataNumero(valor.toDouble(), mascara, formatos);
    return formatos.toText(valor);
}

// ---------------------------------------------------------------- fitted column widths

namespace {

// Widths of the visible columns that fill the available width: each column
// gets at least what its content needs when there is room for all, the rest
// is shared by the weights (the columns' set widths).
std::vector<int> RepartoLarguras(int disponivel, const std::vector<int>& pesos, const std::vector<int>& precisa)
{
    const size_t n = pesos.size();
    std::vector<int> larguras(n, 0);
    if (n == 0)
        return larguras;
    long long somaPrecisa = 0;
    for (int p : precisa)
        somaPrecisa += p;
    // Example: 300 pixels, needs 50, 200 and 150, sorted 50, 150, 200. 50×3 fits, leaving 250 and
    // ceiling 50; 150×2 exceeds 250, so the ceiling is 250/2 = 125. Widths come out 50, 125 and
    // 125.
    if (somaPrecisa >= disponivel) {
        // No room for every text: the widest needs come down to one common
        // width, so short columns (codes, numbers, dates) stay whole.
        std::vector<int> ordem = precisa;
        std::sort(ordem.begin(), ordem.end());
        long long resto = disponivel;
        int teto = 0;
        for (size_t k = 0; k < n; ++k) {
            const auto faltam = static_cast<long long>(n - k);
            // Checks whether every column still to place could get this need; when not, the rest
            // is split evenly as the ceiling.
            if (ordem[k] * faltam > resto) {
                teto = static_cast<int>(resto / faltam);
                break;
            }
            resto -= ordem[k];
            teto = ordem[k];
        }
        for (size_t k = 0; k < n; ++k)
            larguras[k] = std::min(precisa[k], teto);
    } else {
        // Shares by weight; a share smaller than its column's need is raised
        // to the need and the others share what is left, until all fit.
        std::vector<bool> fixa(n, false);
        // Example: 400 pixels, weights 100 and 100, needs 50 and 250. First pass gives 200 each;
        // the second is under 250 and is fixed. Next pass shares 150 to the first alone: widths
        // 150 and 250.
        for (bool mudou = true; mudou;) {
            mudou = false;
            long long resto = disponivel;
            long long somaPesos = 0;
            for (size_t k = 0; k < n; ++k) {
                if (fixa[k])
                    resto -= precisa[k];
                else
                    somaPesos += pesos[k];
            }
            if (somaPesos == 0)
                break;
            for (size_t k = 0; k < n; ++k) {
                if (fixa[k]) {
                    larguras[k] = precisa[k];
                    continue;
                }
                larguras[k] = static_cast<int>(std::llround(double(pesos[k]) * double(resto) / double(somaPesos)));
                if (larguras[k] < precisa[k]) {
                    fixa[k] = true;
                    mudou = true;
                }
            }
        }
    }
    // The last column takes what rounding left.
    int usado = 0;
    for (size_t k = 0; k + 1 < n; ++k)
        usado += larguras[k];
    // Absorbs rounding so the widths add up to the available width, with at least one pixel.
    larguras[n - 1] = std::max(1, disponivel - usado);
    return larguras;
}

// Rows measured for a column's need: about the first two screenfuls. Every
// reload measures again (the weighing grid reloads after each weighing), so
// this stays small: a confirmation must not wait on the grid's looks.
constexpr int LinhasMedidas = 40;

// The width that shows the column's title, footer and texts whole, in the fonts they are drawn with.
int larguraConteudo(const TGradeDados& grade, int indice)
{
    const TColunaGrade& coluna = *grade.colunas()[indice];
    QTableView* tabela = grade.tabela();
    // Starts from the header's size hint, which covers the title.
    int largura = std::max(0, tabela->horizontalHeader()->sectionSizeHint(indice));
    // The footer cell's frame and insets (see FaixaGrade::pintaRodape).
    if (coluna.rodape() != TColunaGrade::Resumo::Nenhum)
        largura = std::max(largura, grade.fontMetrics().horizontalAdvance(grade.textoRodape(coluna)) + 12);
    // The item delegate's padding either side of the text, and the grid line.
    const int margem = 2 * (tabela->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabela) + 1) + 2;
    const QFontMetrics medida(tabela->font());
    // Only the first LinhasMedidas rows are measured, so a longer text further down may be cut.
    const int linhas = std::min(grade.quantidadeLinhas(), LinhasMedidas);
    for (int r = 0; r < linhas; ++r)
        largura = std::max(largura, medida.horizontalAdvance(grade.texto(r, coluna)) + margem);
    return largura;
}

} // namespace

// ---------------------------------------------------------------- model, delegate, strips

class ModeloGrade : public QAbstractTableModel {
public:
    explicit ModeloGrade(TGradeDados* grade) : QAbstractTableModel(grade), g(grade) {}

    // The change runs between the reset calls, so the view never reads linhas_ while it is half
    // rebuilt.
    void reinicia(const std::function<void()>& muda)
    {
        beginResetModel();
        muda();
        endResetModel();
    }
    // Asks for a repaint of every cell and title without a reset, so the current index and
    // selection stay.
    void tudoMudou()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(g->linhas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(g->colunas_.size());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Group rows take neither the cursor nor the selection.
        if (!index.isValid() || g->linhas_[index.row()].dado < 0)
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TGradeDados::LinhaVista& linha = g->linhas_[index.row()];
        const TColunaGrade& coluna = *g->colunas_[index.column()];
        if (linha.dado < 0)
            return role == Qt::DisplayRole ? QVariant(g->textoGrupo(linha.grupo)) : QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return g->texto(linha.dado, coluna);
        case Qt::EditRole:
            // The raw field value, as opposed to the masked text of DisplayRole.
            return g->valor(linha.dado, coluna.campo());
        case Qt::TextAlignmentRole:
            return (coluna.alinhamento() | Qt::AlignVCenter).toInt();
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            // The cell counts as selected only on the current data row; colours are worked out on
            // each call, so regraCores_ is asked again at every repaint.
            TCelulaGrade celula{*g, linha.dado, coluna, linha.dado == g->linhaAtual_, {}, {}};
            g->coresCelula(celula);
            return role == Qt::ForegroundRole ? celula.texto : celula.fundo;
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return g->colunas_[section]->titulo();
        return {};
    }

private:
    const TGradeDados* g;
};

class DelegadoGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.flags() & Qt::ItemIsEnabled) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A group row: its caption across the row.
        painter->save();
        // The caption row is filled with the window colour and drawn in bold, over the span set by
        // aplicaColunas.
        painter->fillRect(option.rect, option.palette.window());
        QFont negrito = option.font;
        negrito.setBold(true);
        painter->setFont(negrito);
        painter->setPen(option.palette.color(QPalette::Active, QPalette::WindowText));
        painter->drawText(option.rect.adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The model's colours already are the selection colours of the current row.
        option->state &= ~QStyle::State_Selected;
    }
};

// The strip of band captions above the column titles, or the footer below
// the rows: cells lined up with the columns as they are scrolled and sized.
class FaixaGrade : public QWidget {
public:
    enum Tipo { Bandas, Rodape };
    FaixaGrade(TGradeDados* grade, Tipo tipo) : QWidget(grade), g(grade), tipo_(tipo)
    {
        setObjectName(tipo == Bandas ? QStringLiteral("faixaBandas") : QStringLiteral("rodape"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The band strip is as tall as the column titles; the footer is one text line plus 10
        // pixels.
        return {0, tipo_ == Bandas ? g->tabela_->horizontalHeader()->sizeHint().height() : fontMetrics().height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QHeaderView* h = g->tabela_->horizontalHeader();
        // Clipped to the header's width so cells scrolled past the edges do not paint over the
        // strip's borders; areas arrive in grid coordinates, hence the subtraction of x().
        p.setClipRect(QRect(h->mapTo(g, QPoint(0, 0)).x() - x(), 0, h->width(), height()));
        if (tipo_ == Bandas)
            for (const auto& [banda, area] : g->trechosBandas())
                pintaBanda(p, area.translated(-x(), 0), banda >= 0 ? g->bandas_[banda] : nullptr);
        else
            pintaRodape(p);
    }

private:
    void pintaBanda(QPainter& p, const QRect& r, const TBandaGrade* b)
    {
        // A band with a background colour is filled and framed; otherwise the style draws it as a
        // header section.
        if (b && b->corFundo().isValid()) {
            p.fillRect(r, b->corFundo());
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            QStyleOptionHeader opcao;
            opcao.initFrom(this);
            opcao.rect = r;
            opcao.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_HeaderSection, &opcao, &p, this);
        }
        if (!b || b->titulo().isEmpty())
            return;
        QFont fonte = font();
        fonte.setBold(b->negrito());
        p.setFont(fonte);
        p.setPen(b->corTexto().isValid() ? b->corTexto() : palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignCenter, b->titulo());
    }

    void pintaRodape(QPainter& p)
    {
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        for (int i = 0; i < g->colunas_.size(); ++i) {
            const TColunaGrade& c = *g->colunas_[i];
            if (!c.visivel() || c.rodape() == TColunaGrade::Resumo::Nenhum)
                continue;
            const QRect area = g->faixaColunas(i, i);
            // Moved from grid coordinates into the strip and inset by a few pixels on every side.
            const QRect r = QRect(area.left() - x(), 0, area.width(), height()).adjusted(1, 3, -2, -3);
            p.fillRect(r, palette().base());
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::Text));
            p.drawText(r.adjusted(4, 0, -4, 0), (c.alinhamento() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                       g->textoRodape(c));
        }
    }

    const TGradeDados* g;
    Tipo tipo_;
};

// ---------------------------------------------------------------- columns and bands

TColunaGrade::TColunaGrade(TGradeDados* grade, const QString& campo) : QObject(grade), campo_(campo) {}

void TColunaGrade::alterada()
{
    // Every setter ends here, which relies on the column's parent being its grid, as the
    // constructor sets it.
    static_cast<TGradeDados*>(parent())->colunaAlterada();
}

void TColunaGrade::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    alterada();
}

void TColunaGrade::setFormato(const QString& formato)
{
    formato_ = formato;
    alterada();
}

Qt::Alignment TColunaGrade::alinhamento() const
{
    // An alignment set explicitly wins; otherwise number fields align right and the rest,
    // including a column whose field is not in the data, align left.
    if (alinhamento_)
        return *alinhamento_;
    const auto* grade = static_cast<const TGradeDados*>(parent());
    return indiceCampo_ >= 0 && grade->dados_.fieldType(indiceCampo_) == FieldType::Number ? Qt::AlignRight
                                                                                           : Qt::AlignLeft;
}

void TColunaGrade::setAlinhamento(Qt::Alignment alinhamento)
{
    alinhamento_ = alinhamento;
    alterada();
}

void TColunaGrade::setVisivel(bool visivel)
{
    visivel_ = visivel;
    alterada();
}

void TColunaGrade::setLargura(int largura)
{
    largura_ = largura;
    alterada();
}

void TColunaGrade::setBanda(int banda)
{
    banda_ = banda;
    alterada();
}

void TColunaGrade::setRodape(Resumo resumo, const QString& formato)
{
    rodape_ = resumo;
    formatoRodape_ = formato;
    alterada();
}

TBandaGrade::TBandaGrade(TGradeDados* grade, const QString& titulo) : QObject(grade), titulo_(titulo) {}

void TBandaGrade::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    // Band changes only repaint the strips; the table model is not touched.
    static_cast<TGradeDados*>(parent())->atualizaFaixas();
}

void TBandaGrade::setAparencia(const QColor& texto, const QColor& fundo, bool negrito)
{
    corTexto_ = texto;
    corFundo_ = fundo;
    negrito_ = negrito;
    static_cast<TGradeDados*>(parent())->atualizaFaixas();
}

QVariant TCelulaGrade::valor(const QString& campo) const
{
    return grade.valor(linha, campo);
}

// ---------------------------------------------------------------- grid

TGradeDados::TGradeDados(QWidget* parent) : QWidget(parent)
{
    modelo_ = new ModeloGrade(this);
    tabela_ = new QTableView(this);
    tabela_->setObjectName(QStringLiteral("tabela"));
    tabela_->setModel(modelo_);
    tabela_->setItemDelegate(new DelegadoGrade(tabela_));
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows, one at a time: the current row is the selection.
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->setWordWrap(false);
    tabela_->verticalHeader()->hide();
    tabela_->verticalHeader()->setDefaultSectionSize(tabela_->fontMetrics().height() + 6);
    QHeaderView* h = tabela_->horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A title click reports the column's field name, not its position.
    connect(h, &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (coluna >= 0 && coluna < colunas_.size())
            emit cliqueTitulo(colunas_[coluna]->campo());
    });
    // Moving the cursor in the view is how linhaAtual_ follows the user; vistaMudou turns view
    // rows into data rows.
    connect(tabela_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { vistaMudou(atual.row()); });
    connect(tabela_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a caption row is ignored; on a data row the data row index is sent.
        if (index.isValid() && linhas_[index.row()].dado >= 0)
            emit duploClique(linhas_[index.row()].dado);
    });
    // The strips repaint whenever the header sections move, resize or scroll, so they stay lined
    // up with the columns.
    connect(h, &QHeaderView::sectionResized, this, &TGradeDados::atualizaFaixas);
    connect(h, &QHeaderView::geometriesChanged, this, &TGradeDados::atualizaFaixas);
    connect(tabela_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TGradeDados::atualizaFaixas);
    // Viewport resizes are watched so fitted widths follow the available width.
    tabela_->viewport()->installEventFilter(this);

    faixaBandas_ = new FaixaGrade(this, FaixaGrade::Bandas);
    rodape_ = new FaixaGrade(this, FaixaGrade::Rodape);
    // Hidden until some band has a caption; atualizaFaixas decides it from then on.
    faixaBandas_->hide();
    rodape_->setVisible(rodapeVisivel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(faixaBandas_);
    layout->addWidget(tabela_, 1);
    layout->addWidget(rodape_);
    setFocusProxy(tabela_);
}

TGradeDados::~TGradeDados()
{
    // The view and the strips go first: they read the rows and columns until they are gone.
    // The viewport's resizes stop reaching this grid before the view is taken apart.
    tabela_->viewport()->removeEventFilter(this);
    delete faixaBandas_;
    delete rodape_;
    delete tabela_;
}

TBandaGrade* TGradeDados::adicionaBanda(const QString& titulo)
{
    auto* banda = new TBandaGrade(this, titulo);
    bandas_ << banda;
    atualizaFaixas();
    return banda;
}

TColunaGrade* TGradeDados::adicionaColuna(const QString& nomeObjeto, const QString& campo, const QString& titulo,
                                          int banda)
{
    auto* coluna = new TColunaGrade(this, campo);
    coluna->setObjectName(nomeObjeto);
    // Set directly rather than through the setters, so no repaint runs per field; remonta adds the
    // column in a single reset.
    coluna->titulo_ = titulo;
    coluna->banda_ = banda;
    // -1 while the loaded data has no such field; carrega looks the index up again after each
    // load.
    coluna->indiceCampo_ = dados_.columnOf(campo);
    remonta([&] { colunas_ << coluna; });
    return coluna;
}

TColunaGrade* TGradeDados::coluna(const QString& nomeObjeto) const
{
    for (TColunaGrade* c : colunas_)
        if (c->objectName() == nomeObjeto)
            return c;
    return nullptr;
}

TColunaGrade* TGradeDados::colunaDoCampo(const QString& campo) const
{
    for (TColunaGrade* c : colunas_)
        if (c->campo().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TGradeDados::setColunasAjustadas(bool ajustadas)
{
    ajustadas_ = ajustadas;
    ajustaLarguras();
}

void TGradeDados::setRodapeVisivel(bool visivel)
{
    rodapeVisivel_ = visivel;
    rodape_->setVisible(visivel);
}

void TGradeDados::agrupaPor(const QString& campo)
{
    campoAgrupamento_ = campo;
    // An empty field name, or one the data lacks, turns grouping off at the next rebuild.
    remonta();
}

void TGradeDados::setRegraCores(RegraCores regra)
{
    regraCores_ = std::move(regra);
    modelo_->tudoMudou();
}

void TGradeDados::setCoresSelecao(const QColor& texto, const QColor& fundo)
{
    selecaoTexto_ = texto;
    selecaoFundo_ = fundo;
    modelo_->tudoMudou();
}

void TGradeDados::carrega(Query& query)
{
    remonta([&] {
        dados_.load(query);
        for (TColunaGrade* c : colunas_)
            c->indiceCampo_ = dados_.columnOf(c->campo());
        // Takes the query's current record when it is in range, else the first row, else -1: a
        // query at record 5 with 3 rows starts on row 0.
        linhaAtual_ = query.recNo() >= 0 && query.recNo() < quantidadeLinhas() ? query.recNo()
                      : quantidadeLinhas() > 0                                  ? 0
                                                                                : -1;
    });
    // Sent after every load, even when the current row number did not change.
    emit linhaAtualMudou(linhaAtual_);
}

void TGradeDados::remonta(const std::function<void()>& muda)
{
    // The current column is remembered so the cursor stays in the same column after the reset.
    const QModelIndex antes = tabela_->currentIndex();
    // While set, vistaMudou ignores the view's row changes from the reset and the restore below.
    remontando_ = true;
    modelo_->reinicia([&] {
        if (muda)
            muda();
        linhas_.clear();
        grupos_.clear();
        const int campo = campoAgrupamento_.isEmpty() ? -1 : dados_.columnOf(campoAgrupamento_);
        if (campo < 0) {
            for (int r = 0; r < quantidadeLinhas(); ++r)
                linhas_.push_back({r, -1});
            return;
        }
        // Rows with the same value, shown or not, make one group.
        const FormatSettings& fmt = FormatSettings::current();
        QHash<QString, int> grupoDoValor;
        std::vector<std::vector<int>> membros;
        for (int r = 0; r < quantidadeLinhas(); ++r) {
            const QVariant v = dados_.index(r, campo).data(Qt::EditRole);
            // A null value gets a key without the "=" prefix, so it never merges with a value
            // whose text matches. Groups keep the order of first appearance: values A, B, A give
            // caption A, row 0, row 2, caption B, row 1.
            const QString chave = v.isNull() ? QStringLiteral("\x01") : QLatin1Char('=') + fmt.toText(v);
            auto it = grupoDoValor.find(chave);
            if (it == grupoDoValor.end()) {
                it = grupoDoValor.insert(chave, static_cast<int>(grupos_.size()));
                grupos_.push_back({v});
                membros.emplace_back();
            }
            membros[*it].push_back(r);
        }
        for (size_t grupo = 0; grupo < membros.size(); ++grupo) {
            linhas_.push_back({-1, static_cast<int>(grupo)});
            for (int r : membros[grupo])
                linhas_.push_back({r, static_cast<int>(grupo)});
        }
    });
    aplicaColunas();
    // When the data shrank, the current row moves to the last row, or to -1 when none is left.
    if (linhaAtual_ >= quantidadeLinhas())
        linhaAtual_ = quantidadeLinhas() - 1;
    int coluna = antes.isValid() ? antes.column() : 0;
    // Falls back to the first visible column when the old one is gone or hidden.
    if (coluna >= colunas_.size() || tabela_->isColumnHidden(coluna))
        coluna = primeiraColunaVisivel();
    if (linhaAtual_ >= 0 && coluna >= 0)
        tabela_->selectionModel()->setCurrentIndex(modelo_->index(linhaVista(linhaAtual_), coluna),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    remontando_ = false;
}

void TGradeDados::colunaAlterada()
{
    modelo_->tudoMudou();
    aplicaColunas();
}

void TGradeDados::aplicaColunas()
{
    for (int i = 0; i < colunas_.size(); ++i)
        tabela_->setColumnHidden(i, !colunas_[i]->visivel());
    tabela_->clearSpans();
    const int primeira = primeiraColunaVisivel();
    // Caption rows span from the first visible column to the last column, only when that covers
    // more than one column.
    if (primeira >= 0 && colunas_.size() - primeira > 1)
        for (int r = 0; r < static_cast<int>(linhas_.size()); ++r)
            if (linhas_[r].dado < 0)
                tabela_->setSpan(r, primeira, 1, static_cast<int>(colunas_.size()) - primeira);
    ajustaLarguras();
    atualizaFaixas();
}

void TGradeDados::ajustaLarguras()
{
    QHeaderView* h = tabela_->horizontalHeader();
    // Fitted columns are fixed, so the user cannot drag them out of the computed widths.
    h->setSectionResizeMode(ajustadas_ ? QHeaderView::Fixed : QHeaderView::Interactive);
    std::vector<int> visiveis;
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i]->visivel())
            visiveis.push_back(i);
    // Unfitted grids, or grids with no visible column, take each column's set width as it stands.
    if (!ajustadas_ || visiveis.empty()) {
        for (int i = 0; i < colunas_.size(); ++i)
            h->resizeSection(i, colunas_[i]->largura());
        return;
    }
    std::vector<int> pesos, precisa;
    for (int i : visiveis) {
        // Each set width becomes the column's weight, at least 1 so a zero width still gets a
        // share.
        pesos.push_back(std::max(1, colunas_[i]->largura()));
        precisa.push_back(larguraConteudo(*this, i));
    }
    const std::vector<int> larguras = RepartoLarguras(tabela_->viewport()->width(), pesos, precisa);
    for (size_t k = 0; k < visiveis.size(); ++k)
        h->resizeSection(visiveis[k], std::max(1, larguras[k]));
}

void TGradeDados::atualizaFaixas()
{
    // Bands without captions would only draw an empty strip.
    faixaBandas_->setVisible(std::any_of(bandas_.cbegin(), bandas_.cend(),
                                         [](const TBandaGrade* b) { return !b->titulo().isEmpty(); }));
    faixaBandas_->update();
    rodape_->update();
}

bool TGradeDados::eventFilter(QObject* watched, QEvent* event)
{
    // Only fitted grids react to viewport resizes.
    if (watched == tabela_->viewport() && event->type() == QEvent::Resize && ajustadas_)
        ajustaLarguras();
    return QWidget::eventFilter(watched, event);
}

QRect TGradeDados::faixaColunas(int primeira, int ultima) const
{
    QHeaderView* h = tabela_->horizontalHeader();
    const int dx = h->mapTo(this, QPoint(0, 0)).x();
    const int esquerda = dx + h->sectionViewportPosition(primeira);
    // Uses viewport positions, so the result follows horizontal scrolling; the height is 0 and
    // callers supply the vertical extent.
    const int direita = dx + h->sectionViewportPosition(ultima) + h->sectionSize(ultima);
    return QRect(esquerda, 0, direita - esquerda, 0);
}

std::vector<std::pair<int, QRect>> TGradeDados::trechosBandas() const
{
    std::vector<std::pair<int, QRect>> trechos;
    for (int i = 0; i < colunas_.size();) {
        if (!colunas_[i]->visivel()) {
            ++i;
            continue;
        }
        // A run of consecutive visible columns of one band.
        const int banda = colunas_[i]->banda() < bandas_.size() ? colunas_[i]->banda() : -1;
        int ultima = i;
        int j = i + 1;
        for (; j < colunas_.size(); ++j) {
            if (!colunas_[j]->visivel())
                continue;
            if ((colunas_[j]->banda() < bandas_.size() ? colunas_[j]->banda() : -1) != banda)
                break;
            ultima = j;
        }
        const QRect x = faixaColunas(i, ultima);
        trechos.emplace_back(banda, QRect(x.left(), faixaBandas_->y(), x.width(), faixaBandas_->height()));
        i = j;
    }
    return trechos;
}

QList<QRect> TGradeDados::areasBanda(int banda) const
{
    QList<QRect> areas;
    for (const auto& [b, area] : trechosBandas())
        if (b == banda)
            areas << area;
    return areas;
}

int TGradeDados::linhaVista(int dado) const
{
    // Linear search; -1 when the data row is not shown.
    for (size_t r = 0; r < linhas_.size(); ++r)
        if (linhas_[r].dado == dado)
            return static_cast<int>(r);
    return -1;
}

int TGradeDados::primeiraColunaVisivel() const
{
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i]->visivel())
            return i;
    return -1;
}

QString TGradeDados::textoGrupo(int grupo) const
{
    const QVariant& v = grupos_[grupo].valor;
    const TColunaGrade* c = colunaDoCampo(campoAgrupamento_);
    // The caption is "title : value", using the field name when no column shows the field or its
    // title is empty, and the column's mask for the value.
    const QString titulo = c && !c->titulo().isEmpty() ? c->titulo() : campoAgrupamento_;
    return titulo + QStringLiteral(" : ") + FormataMascara(v, c ? c->formato() : QString());
}

void TGradeDados::coresCelula(TCelulaGrade& celula) const
{
    const QPalette& p = tabela_->palette();
    if (celula.selecionada) {
        celula.texto = selecaoTexto_.isValid() ? selecaoTexto_ : p.color(QPalette::HighlightedText);
        celula.fundo = selecaoFundo_.isValid() ? selecaoFundo_ : p.color(QPalette::Highlight);
    } else {
        celula.texto = p.color(QPalette::Text);
        celula.fundo = p.color(QPalette::Base);
    }
    // The rule runs last, so it can override both the selection and the normal colours.
    if (regraCores_)
        regraCores_(celula);
}

void TGradeDados::vistaMudou(int linha)
{
    if (remontando_ || linha < 0 || linha >= static_cast<int>(linhas_.size()))
        return;
    const int dado = linhas_[linha].dado;
    // Caption rows and the row already current change nothing, so linhaAtualMudou is sent only on
    // a real move.
    if (dado < 0 || dado == linhaAtual_)
        return;
    linhaAtual_ = dado;
    emit linhaAtualMudou(dado);
}

void TGradeDados::setLinhaAtual(int linha)
{
    if (linha < 0 || linha >= quantidadeLinhas())
        return;
    int coluna = tabela_->currentIndex().column();
    if (coluna < 0 || tabela_->isColumnHidden(coluna))
        coluna = primeiraColunaVisivel();
    if (coluna < 0) {
        // No column shown: nothing for the view to point at.
        vistaMudou(linhaVista(linha));
        return;
    }
    // Moving the view's cursor triggers currentRowChanged, which reaches vistaMudou and sends the
    // signal.
    tabela_->setCurrentIndex(modelo_->index(linhaVista(linha), coluna));
}

bool TGradeDados::localiza(const QString& campo, const QVariant& valor)
{
    const int c = dados_.columnOf(campo);
    if (c < 0)
        return false;
    for (int r = 0; r < quantidadeLinhas(); ++r) {
        // Stops at the first row whose value FormatSettings::sameValue accepts; false when the
        // field is missing or nothing matches.
        if (FormatSettings::current().sameValue(dados_.index(r, c).data(Qt::EditRole), valor)) {
            setLinhaAtual(r);
            return true;
        }
    }
    return false;
}

QVariant TGradeDados::valor(int linha, const QString& campo) const
{
    const int c = dados_.columnOf(campo);
    if (c < 0 || linha < 0 || linha >= quantidadeLinhas())
        return {};
    return dados_.index(linha, c).data(Qt::EditRole);
}

QString TGradeDados::texto(int linha, const TColunaGrade& coluna) const
{
    if (coluna.indiceCampo_ < 0 || linha < 0 || linha >= quantidadeLinhas())
        return {};
    const QModelIndex celula = dados_.index(linha, coluna.indiceCampo_);
    // With no mask the source model's display text is used; with one the raw value goes through
    // FormataMascara.
    return coluna.formato().isEmpty() ? celula.data(Qt::DisplayRole).toString()
                                      : FormataMascara(celula.data(Qt::EditRole), coluna.formato());
}

QString TGradeDados::textoRodape(const TColunaGrade& coluna) const
{
    if (coluna.rodape() == TColunaGrade::Resumo::Nenhum)
        return {};
    // The footer's own mask wins over the column's.
    const QString& formato = coluna.formatoRodape().isEmpty() ? coluna.formato() : coluna.formatoRodape();
    qlonglong contagem = 0;
    double soma = 0;
    if (coluna.indiceCampo_ >= 0)
        for (int r = 0; r < quantidadeLinhas(); ++r) {
            const QVariant v = dados_.index(r, coluna.indiceCampo_).data(Qt::EditRole);
            // Nulls are left out of both figures; the count takes non-null values of any type,
            // while the sum adds only numeric ones.
            if (v.isNull())
                continue;
            ++contagem;
            if (numerico(v))
                soma += v.toDouble();
        }
    const QVariant resumo = coluna.rodape() == TColunaGrade::Resumo::Soma ? QVariant(soma) : QVariant(contagem);
    return FormataMascara(resumo, formato);
}

TColunaGrade* TGradeDados::colunaAtual() const
{
    const QModelIndex atual = tabela_->currentIndex();
    // Null when the view has no current cell.
    return atual.isValid() ? colunas_[atual.column()] : nullptr;
}

void TGradeDados::moveColunaSelecionada()
{
    const QModelIndex atual = tabela_->currentIndex();
    if (!atual.isValid())
        return;
    int coluna = atual.column();
    // Steps right with wraparound past hidden columns; after a full turn it returns to the same
    // column. Example: three columns, cursor on column 2, column 0 hidden: it lands on column 1.
    for (int passo = 0; passo < colunas_.size(); ++passo) {
        coluna = (coluna + 1) % static_cast<int>(colunas_.size());
        if (!tabela_->isColumnHidden(coluna))
            break;
    }
    tabela_->setCurrentIndex(atual.sibling(atual.row(), coluna));
}

} // namespace talvo
