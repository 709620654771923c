/*
 * Lays out report bands on fixed-size pages and paints them. A subclass's monta() fills bandas_
 * through the helpers; each band keeps its height, its painting closure, a keep-with-next flag and
 * the column set in force when it was added. pagina() then gives each page its bands with their
 * top offsets and the column set whose captions head it. pintaPagina paints the header, those
 * captions, each band moved to its top, and the footer. imprime scales points to the device's
 * resolution and paints a range of pages; gera runs only once per report, the first time it
 * succeeds.
 */
#include "Relatorio.h"

#include "FormatSettings.h"
#include "RotinasBanco.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace talvo {

namespace {

constexpr double Recuo = 12;  // indentation of one group level
constexpr double AlturaLogotipo = 36;
constexpr double LarguraMaximaLogotipo = 120;
constexpr double Folga = 3;  // room between one line of text and the next
// Pen width in points of every rule the report draws.
constexpr double Espessura = 0.5;

// Painters of the report work in points, so the fonts get their size in
// points as a pixel size (a point size would grow again with the device).
QFont fonteDe(int pontos, bool negrito)
{
    QFont f = QGuiApplication::font();
    // Because imprime scales the painter to 72 units per inch, a pixel size here is a size in
    // points on every device.
    f.setPixelSize(pontos);
    f.setBold(negrito);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double altura(const QFont& fonte)
{
    // Heights are rounded up to whole points; a font height of 11.2 takes 12.
    return std::ceil(QFontMetricsF(fonte).height());
}

void pintaTexto(QPainter& painter, const QRectF& area, Qt::Alignment alinhamento, const QString& texto)
{
    // Text wider than the area is cut at the right with an ellipsis; every text is centred
    // vertically.
    const QString cabe = QFontMetricsF(painter.font()).elidedText(texto, Qt::ElideRight, area.width());
    painter.drawText(area, static_cast<int>(alinhamento | Qt::AlignVCenter), cabe);
}

} // namespace

struct Relatorio::Banda {
    double altura;
    Pintura pintura;
    bool mantemComProxima;
    Colunas colunas;  // in force when the band was added
};

struct Relatorio::Pagina {
    Colunas colunas;  // whose captions head the page; none when null
    std::vector<std::pair<double, std::size_t>> bandas;  // top and index of each band
};

// The line height fits the taller of the regular and bold fonts, plus Folga: fonts 11 and 12 high
// give 15.
Relatorio::Relatorio(const QString& titulo)
    : titulo_(titulo),
      layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
      fonte_(fonteDe(9, false)),
      fonteNegrito_(fonteDe(9, true)),
      fonteEmpresa_(fonteDe(11, true)),
      fonteTitulo_(fonteDe(14, true)),
      fonteRodape_(fonteDe(7, false)),
      alturaLinha_(std::max(altura(fonte_), altura(fonteNegrito_)) + Folga)
{
}

Relatorio::~Relatorio() = default;

void Relatorio::setEmpresa(const QString& nome, const QImage& logotipo)
{
    empresa_ = nome;
    logotipo_ = logotipo;
}

void Relatorio::carregaEmpresa()
{
    setEmpresa(NomeEmpresa(EmpresaAtual()), LogotipoEmpresa());
}

void Relatorio::gera()
{
    // gerado_ is set only after monta and pagina return, so a call after an exception starts over.
    if (gerado_)
        return;
    // A retry starts with no bands and no columns, instead of appending to the bands of the failed
    // attempt.
    bandas_.clear();
    colunas_.reset();
    // Taken once, so the footer of every page shows the same moment.
    dataImpressao_ = QDateTime::currentDateTime();
    monta();
    pagina();
    gerado_ = true;
}

int Relatorio::paginas()
{
    gera();
    return static_cast<int>(paginas_.size());
}

double Relatorio::larguraUtil() const
{
    return layout_.paintRect(QPageLayout::Point).width();
}

// Bands go down the page while they fit between the header (and the captions)
// and the footer; a band that stays with the next ones moves on with them.
void Relatorio::pagina()
{
    const double topo = alturaCabecalho();
    const double fim = layout_.paintRect(QPageLayout::Point).height() - alturaRodape();
    // One empty page always exists, so a report with no bands still has a page to paint.
    paginas_.assign(1, Pagina{});
    double y = topo;
    auto inicia = [&](const Colunas& colunas) {
        paginas_.back().colunas = colunas;
        // Bands start below the header, and below the captions when the page has columns.
        y = topo + (colunas ? alturaTitulos() : 0);
    };
    for (std::size_t i = 0; i < bandas_.size(); ++i) {
        // bloco is this band plus the following bands chained by mantemComProxima, up to the first
        // without the flag: a group header of 14 kept with a row of 14 gives 28.
        double bloco = 0;
        for (std::size_t j = i; j < bandas_.size(); ++j) {
            bloco += bandas_[j].altura;
            if (!bandas_[j].mantemComProxima)
                break;
        }
        // The first band of a page is placed even when its block does not fit, so a block taller
        // than a page does not open empty pages forever.
        if (paginas_.back().bandas.empty()) {
            inicia(bandas_[i].colunas);
        } else if (y + bloco > fim + 1e-6) {
            paginas_.emplace_back();
            inicia(bandas_[i].colunas);
        }
        paginas_.back().bandas.emplace_back(y, i);
        y += bandas_[i].altura;
    }
}

double Relatorio::alturaTopo() const
{
    // The taller of the logo, when there is one, and the company line over the title.
    return std::max(logotipo_.isNull() ? 0.0 : AlturaLogotipo, altura(fonteEmpresa_) + altura(fonteTitulo_));
}

double Relatorio::alturaCabecalho() const
{
    // Two fields per line, rounded up: 3 fields take 2 lines.
    const auto linhasCampos = (campos_.size() + 1) / 2;
    // 4 points above the fields and 6 below them; pintaCabecalho draws the rule 3 points above
    // this height.
    return alturaTopo() + 4 + static_cast<double>(linhasCampos) * alturaLinha_ + 6;
}

double Relatorio::alturaRodape() const
{
    // Must match pintaRodape, which draws its rule at 2 and its text at 4 below this height.
    return 4 + altura(fonteRodape_);
}

void Relatorio::pintaPagina(QPainter& painter, int pagina) const
{
    // A page outside 1 to the page count paints nothing.
    if (pagina < 1 || pagina > static_cast<int>(paginas_.size()))
        return;
    // The painter's pen and font are put back for the caller.
    painter.save();
    painter.setPen(QPen(Qt::black, Espessura));
    pintaCabecalho(painter);
    const Pagina& p = paginas_[static_cast<std::size_t>(pagina - 1)];
    if (p.colunas)
        pintaTitulos(painter, *p.colunas, alturaCabecalho());
    for (const auto& [y, indice] : p.bandas) {
        const Banda& banda = bandas_[indice];
        // Bands added by espaco have no painting but keep the room they took.
        if (!banda.pintura)
            continue;
        painter.save();
        painter.translate(0, y);
        banda.pintura(painter, QRectF(0, 0, larguraUtil(), banda.altura));
        painter.restore();
    }
    pintaRodape(painter, pagina);
    painter.restore();
}

void Relatorio::pintaCabecalho(QPainter& painter) const
{
    const double largura = larguraUtil();
    double x = 0;
    if (!logotipo_.isNull()) {
        // The logo is 36 high at its own aspect; a 400x100 image would be 144 wide, so it is
        // scaled to 120x30.
        QSizeF tamanho(AlturaLogotipo * logotipo_.width() / logotipo_.height(), AlturaLogotipo);
        if (tamanho.width() > LarguraMaximaLogotipo)
            tamanho.scale(LarguraMaximaLogotipo, AlturaLogotipo, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(0, 0), tamanho), logotipo_);
        // The company name and title start 8 points right of the logo.
        x = tamanho.width() + 8;
    }
    const double alturaEmpresa = altura(fonteEmpresa_);
    painter.setFont(fonteEmpresa_);
    pintaTexto(painter, QRectF(x, 0, largura - x, alturaEmpresa), Qt::AlignLeft, empresa_);
    painter.setFont(fonteTitulo_);
    pintaTexto(painter, QRectF(x, alturaEmpresa, largura - x, altura(fonteTitulo_)), Qt::AlignLeft, titulo_);

    const double y = alturaTopo() + 4;
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        // Even fields go in the left half and odd ones in the right, each row one line down.
        const QRectF celula((i % 2) * largura / 2, y + static_cast<double>(i / 2) * alturaLinha_, largura / 2 - 4,
                            alturaLinha_);
        painter.setFont(fonteNegrito_);
        pintaTexto(painter, celula, Qt::AlignLeft, campos_[i].first);
        // The value begins 4 points after the bold label.
        const double rotulo = QFontMetricsF(fonteNegrito_).horizontalAdvance(campos_[i].first) + 4;
        painter.setFont(fonte_);
        pintaTexto(painter, celula.adjusted(rotulo, 0, 0, 0), Qt::AlignLeft, campos_[i].second);
    }
    const double linha = alturaCabecalho() - 3;
    painter.drawLine(QLineF(0, linha, largura, linha));
}

void Relatorio::pintaTitulos(QPainter& painter, const std::vector<Coluna>& colunas, double y) const
{
    QStringList titulos;
    for (const Coluna& c : colunas)
        titulos << c.titulo;
    painter.setFont(fonteNegrito_);
    pintaCelulas(painter, QRectF(0, y, larguraUtil(), alturaLinha_), colunas, titulos);
    painter.drawLine(QLineF(0, y + alturaLinha_, larguraUtil(), y + alturaLinha_));
}

void Relatorio::pintaRodape(QPainter& painter, int pagina) const
{
    const double y = layout_.paintRect(QPageLayout::Point).height() - alturaRodape();
    const double largura = larguraUtil();
    painter.drawLine(QLineF(0, y + 2, largura, y + 2));
    const QRectF area(0, y + 4, largura, altura(fonteRodape_));
    painter.setFont(fonteRodape_);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, sistema_);
    // The total comes from the pages laid out, so the report must be laid out before it is
    // painted.
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas_.size()));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                     FormatSettings::current().formatDateTime(dataImpressao_));
}

void Relatorio::pintaCelulas(QPainter& painter, const QRectF& area, const std::vector<Coluna>& colunas,
                             const QStringList& celulas) const
{
    // Widths are shares of their sum: widths 2, 1, 1 on 500 points give 250, 125 and 125.
    const double total = std::accumulate(colunas.begin(), colunas.end(), 0.0,
                                         [](double soma, const Coluna& c) { return soma + c.largura; });
    // No columns, or widths that add up to 0, paint no cells.
    if (total <= 0)
        return;
    // x holds n+1 boundaries, the left edge of each column and the right edge of the last.
    std::vector<double> x{area.left()};
    for (const Coluna& c : colunas)
        x.push_back(x.back() + area.width() * c.largura / total);
    const auto n = static_cast<qsizetype>(colunas.size());
    // Cells missing from the list count as empty.
    auto vazia = [&](qsizetype k) { return k >= celulas.size() || celulas[k].isEmpty(); };
    for (qsizetype k = 0; k < n; ++k) {
        if (vazia(k))
            continue;
        const Qt::Alignment alinhamento = colunas[static_cast<std::size_t>(k)].alinhamento;
        qsizetype fim = k + 1;
        // Cells "Total", "", "", "9" in left-aligned columns give "Total" the width of the first
        // three columns.
        if (alinhamento & Qt::AlignLeft)
            while (fim < n && vazia(fim))
                ++fim;
        // Each cell keeps 2 points clear on either side.
        const QRectF celula(x[static_cast<std::size_t>(k)] + 2, area.top(),
                            x[static_cast<std::size_t>(fim)] - x[static_cast<std::size_t>(k)] - 4, area.height());
        pintaTexto(painter, celula, alinhamento, celulas[k]);
    }
}

void Relatorio::defineColunas(const std::vector<Coluna>& colunas)
{
    // Copied into a new shared vector, so bands added earlier keep the columns they were added
    // with.
    colunas_ = std::make_shared<const std::vector<Coluna>>(colunas);
}

void Relatorio::cabecalhoGrupo(const QString& texto, int nivel)
{
    banda(
        alturaLinha_,
        [this, texto, nivel](QPainter& painter, const QRectF& area) {
            painter.setFont(fonteNegrito_);
            // Each level indents 12 points, after 2 of padding.
            pintaTexto(painter, area.adjusted(nivel * Recuo + 2, 0, 0, 0), Qt::AlignLeft, texto);
        },
        true);
}

void Relatorio::linha(const QStringList& celulas, Estilo estilo)
{
    // Without columns the cells share the width equally.
    const Colunas colunas =
        colunas_ ? colunas_ : std::make_shared<const std::vector<Coluna>>(static_cast<std::size_t>(celulas.size()));
    // A summary row is 2 points taller; its cells go below the second line.
    const double linhas = estilo == Estilo::Resumo ? 2 : 0;  // room for the double line
    banda(alturaLinha_ + linhas, [this, colunas, celulas, estilo, linhas](QPainter& painter, const QRectF& area) {
        if (estilo != Estilo::Normal)
            painter.drawLine(area.topLeft(), area.topRight());
        if (estilo == Estilo::Resumo)
            painter.drawLine(area.topLeft() + QPointF(0, linhas), area.topRight() + QPointF(0, linhas));
        painter.setFont(estilo == Estilo::Normal ? fonte_ : fonteNegrito_);
        pintaCelulas(painter, area.adjusted(0, linhas, 0, 0), *colunas, celulas);
    });
}

void Relatorio::paragrafo(const QString& texto, int nivel)
{
    const double recuo = nivel * Recuo + 2;
    QTextLayout layout(texto, fonte_);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // Lines wrap to the usable width less the indent and 2 points on the right.
        l.setLineWidth(larguraUtil() - recuo - 2);
        // Each wrapped line becomes a band of its own, alturaLinha_ high, so a paragraph can break
        // between pages.
        const QString parte = texto.mid(l.textStart(), l.textLength());
        banda(alturaLinha_, [this, parte, recuo](QPainter& painter, const QRectF& area) {
            painter.setFont(fonte_);
            painter.drawText(area.adjusted(recuo, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parte);
        });
    }
    layout.endLayout();
}

void Relatorio::espaco(double altura)
{
    banda(altura, {});
}

void Relatorio::banda(double altura, Pintura pintura, bool mantemComProxima)
{
    // The band keeps the columns in force now, which decide the captions of a page it opens.
    bandas_.push_back(Banda{altura, std::move(pintura), mantemComProxima, colunas_});
}

bool Relatorio::imprime(QPagedPaintDevice& dispositivo, int primeira, int ultima)
{
    gera();
    // The device takes the report's paper and margins before painting begins.
    dispositivo.setPageLayout(layout_);
    QPainter painter;
    if (!painter.begin(&dispositivo))
        return false;
    // A printer that keeps margins of its own moves the origin: the pages
    // stay where they were laid out on the paper.
    const QPointF desvio = layout_.paintRect(QPageLayout::Point).topLeft() -
                           dispositivo.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const int total = static_cast<int>(paginas_.size());
    primeira = std::max(primeira, 1);
    // ultima 0 or below means the last page; with 5 pages, 1 to 0 prints 1 to 5.
    ultima = ultima <= 0 ? total : std::min(ultima, total);
    for (int n = primeira; n <= ultima; ++n) {
        // A new sheet is started only between pages, never before the first.
        if (n > primeira && !dispositivo.newPage())
            return false;
        painter.save();
        // Points become device units: at 300 dpi one point is about 4.17 units.
        painter.scale(dispositivo.logicalDpiX() / 72.0, dispositivo.logicalDpiY() / 72.0);
        painter.translate(desvio);
        pintaPagina(painter, n);
        painter.restore();
    }
    return painter.end();
}

bool Relatorio::salvaPdf(const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(titulo_);
    pdf.setCreator(sistema_);
    // Writes every page into the PDF file.
    return imprime(pdf);
}

} // namespace talvo
