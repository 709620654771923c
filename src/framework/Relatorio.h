#pragma once
// Reports of the screens. A report adds its bands once, in reading order
// (group headers, detail rows, wrapped texts, group footers, summary); they
// are laid out on pages of a fixed size under a page header (company logo
// and name, title, header fields) and column captions, above a footer
// (system name, page number, print date). Any page can then be painted on
// the preview, a printer or a PDF file.
//
// Lengths are points (1/72 inch) and fonts are sized in points, so a page
// looks the same on every device.

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace talvo {

class Relatorio {
public:
    // A column of the detail rows: caption, share of the width (relative to
    // the other columns) and alignment.
    struct Coluna {
        QString titulo;
        double largura = 1;
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };
    // Total rows are bold, with a line above; the summary has a double line.
    enum class Estilo { Normal, Total, Resumo };

    explicit Relatorio(const QString& titulo = QString());
    virtual ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    // Header and footer contents; they may also be set while the bands are added.
    void setTitulo(const QString& titulo) { titulo_ = titulo; }
    const QString& titulo() const { return titulo_; }
    void setEmpresa(const QString& nome, const QImage& logotipo);
    // The current company's name and logo (none when it has no logo).
    void carregaEmpresa();
    // Label and value pairs under the title, two to a line.
    void setCamposCabecalho(const QList<QPair<QString, QString>>& campos) { campos_ = campos; }
    void setSistema(const QString& sistema) { sistema_ = sistema; }

    // Paper and margins; A4 portrait with 10 mm margins unless changed before the pages are laid out.
    void setLayoutPagina(const QPageLayout& layout) { layout_ = layout; }
    const QPageLayout& layoutPagina() const { return layout_; }

    // Adds the bands and lays out the pages, the first time only; a failure
    // while adding them leaves the report without pages, to be tried again.
    void gera();
    bool gerado() const { return gerado_; }
    // Number of pages, laid out first if need be; never less than 1.
    int paginas();
    // Paints page n (from 1) with the painter in points from the top-left
    // corner of the area inside the margins.
    void pintaPagina(QPainter& painter, int pagina) const;
    // Paints pages primeira to ultima (0: the last) on a printer or PDF
    // writer, in the report's paper and margins; false when the device
    // cannot be painted on.
    bool imprime(QPagedPaintDevice& dispositivo, int primeira = 1, int ultima = 0);
    bool salvaPdf(const QString& arquivo);

protected:
    // Adds the report's bands, in order, with the helpers below.
    virtual void monta() = 0;

    // Columns of the rows added from now on; the captions at the top of a
    // page are those of the page's first band.
    void defineColunas(const std::vector<Coluna>& colunas);
    // A bold line that stays on the same page as the band after it;
    // nivel indents it one step per level.
    void cabecalhoGrupo(const QString& texto, int nivel = 0);
    // A row of cells in the columns. A left-aligned text runs on over the
    // empty cells to its right.
    void linha(const QStringList& celulas, Estilo estilo = Estilo::Normal);
    void rodapeGrupo(const QStringList& celulas) { linha(celulas, Estilo::Total); }
    void resumo(const QStringList& celulas) { linha(celulas, Estilo::Resumo); }
    // A text wrapped to the width, one band per line, so it may run over pages.
    void paragrafo(const QString& texto, int nivel = 0);
    void espaco(double altura);
    // A band of its own: height and painting, the painter at the band's
    // top-left corner, the rectangle its area.
    using Pintura = std::function<void(QPainter&, const QRectF&)>;
    void banda(double altura, Pintura pintura, bool mantemComProxima = false);

    // The width inside the margins and the height of one line of text, in points.
    double larguraUtil() const;
    double alturaLinha() const { return alturaLinha_; }
    const QFont& fonte() const { return fonte_; }
    const QFont& fonteNegrito() const { return fonteNegrito_; }

private:
    struct Banda;
    struct Pagina;
    using Colunas = std::shared_ptr<const std::vector<Coluna>>;

    void pagina();
    double alturaTopo() const;
    double alturaCabecalho() const;
    double alturaTitulos() const { return alturaLinha_ + 2; }
    double alturaRodape() const;
    void pintaCabecalho(QPainter& painter) const;
    void pintaTitulos(QPainter& painter, const std::vector<Coluna>& colunas, double y) const;
    void pintaRodape(QPainter& painter, int pagina) const;
    void pintaCelulas(QPainter& painter, const QRectF& area, const std::vector<Coluna>& colunas,
                      const QStringList& celulas) const;

    QString titulo_;
    QString empresa_;
    QImage logotipo_;
    QList<QPair<QString, QString>> campos_;
    QString sistema_;
    QPageLayout layout_;
    QFont fonte_, fonteNegrito_, fonteEmpresa_, fonteTitulo_, fonteRodape_;
    double alturaLinha_ = 0;

    Colunas colunas_;
    std::vector<Banda> bandas_;
    std::vector<Pagina> paginas_;
    QDateTime dataImpressao_;
    bool gerado_ = false;
};

} // namespace talvo
