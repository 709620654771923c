#pragma once
// The data grid of every screen: a read-only copy of an open query's rows
// shown through columns bound to field names, with a row of band captions
// above the column titles, a footer of per-column sums or counts, rows
// grouped by a field (every group expanded), per-cell colours decided by the
// screen, and a title click that the screen answers by sorting its query.

#include "FormatSettings.h"
#include "ResultModel.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTableView;

namespace talvo {

class Query;
class TGradeDados;
class ModeloGrade;
class DelegadoGrade;
class FaixaGrade;

// Text of a value under a display mask, with the process-wide separators.
// Numbers: sections "positive;negative;zero"; "0" a digit always shown, "#" a
// digit shown when significant, the first "." the decimal separator, a ","
// among the placeholders groups thousands; text in quotes and any other
// character is copied (before the first placeholder in front of the number,
// any other after it); rounding is half away from zero.
// Dates: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss (m after h is minutes),
// case-insensitive; other characters copied.
// Null gives ""; an empty mask the plain text of the value; text is shown
// as it is. Separators are those of formatos (a worker thread passes the ones
// it took when its job was made).
QString FormataMascara(const QVariant& valor, const QString& mascara,
                       const FormatSettings& formatos = FormatSettings::current());

// A column of the grid, found by its component name (objectName).
class TColunaGrade : public QObject {
    Q_OBJECT
public:
    enum class Resumo { Nenhum, Soma, Contagem };

    const QString& campo() const { return campo_; }
    const QString& titulo() const { return titulo_; }
    void setTitulo(const QString& titulo);
    const QString& formato() const { return formato_; }
    void setFormato(const QString& formato);
    // Right for number fields, left otherwise, until set.
    Qt::Alignment alinhamento() const;
    void setAlinhamento(Qt::Alignment alinhamento);
    bool visivel() const { return visivel_; }
    void setVisivel(bool visivel);
    int largura() const { return largura_; }
    void setLargura(int largura);
    // Index of the band the column belongs to, -1 for none.
    int banda() const { return banda_; }
    void setBanda(int banda);
    // Footer summary; without a format of its own it uses the column's.
    void setRodape(Resumo resumo, const QString& formato = {});
    Resumo rodape() const { return rodape_; }
    const QString& formatoRodape() const { return formatoRodape_; }

private:
    friend class TGradeDados;
    TColunaGrade(TGradeDados* grade, const QString& campo);
    void alterada();

    QString campo_;
    QString titulo_;
    QString formato_;
    std::optional<Qt::Alignment> alinhamento_;
    bool visivel_ = true;
    int largura_ = 100;
    int banda_ = -1;
    Resumo rodape_ = Resumo::Nenhum;
    QString formatoRodape_;
    int indiceCampo_ = -1;  // field of the current snapshot, -1 when it has none
};

// A band caption over consecutive columns; the default look is the column titles'.
class TBandaGrade : public QObject {
    Q_OBJECT
public:
    const QString& titulo() const { return titulo_; }
    void setTitulo(const QString& titulo);
    // Text and background colours and bold type; invalid colours keep the default look.
    void setAparencia(const QColor& texto, const QColor& fundo, bool negrito);
    const QColor& corTexto() const { return corTexto_; }
    const QColor& corFundo() const { return corFundo_; }
    bool negrito() const { return negrito_; }

private:
    friend class TGradeDados;
    TBandaGrade(TGradeDados* grade, const QString& titulo);

    QString titulo_;
    QColor corTexto_;
    QColor corFundo_;
    bool negrito_ = false;
};

// One cell being painted, handed to the screen's colour rule.
struct TCelulaGrade {
    const TGradeDados& grade;
    int linha;                   // data row
    const TColunaGrade& coluna;
    bool selecionada;            // the row is the current one
    QColor texto;                // colours to paint with: the defaults (the
    QColor fundo;                // selection colours on the current row) on entry
    // A field of the cell's row, shown or not.
    QVariant valor(const QString& campo) const;
};

class TGradeDados : public QWidget {
    Q_OBJECT
public:
    explicit TGradeDados(QWidget* parent = nullptr);
    ~TGradeDados() override;

    // Layout, in the order shown.
    TBandaGrade* adicionaBanda(const QString& titulo = {});
    TColunaGrade* adicionaColuna(const QString& nomeObjeto, const QString& campo, const QString& titulo,
                                 int banda = -1);
    const QList<TColunaGrade*>& colunas() const { return colunas_; }
    const QList<TBandaGrade*>& bandas() const { return bandas_; }
    TColunaGrade* coluna(const QString& nomeObjeto) const;
    // First column bound to the field (case-insensitive), nullptr when none.
    TColunaGrade* colunaDoCampo(const QString& campo) const;

    // Columns fill the visible width: each gets what shows its title and
    // texts whole while there is room for all, the rest goes in proportion
    // to their widths; without room, the widest are cut to a common width.
    void setColunasAjustadas(bool ajustadas);
    // The footer strip; hidden until asked for.
    void setRodapeVisivel(bool visivel);
    bool rodapeVisivel() const { return rodapeVisivel_; }
    // Groups the rows by a field's value, groups in the order their first
    // row comes; an empty name shows the rows ungrouped.
    void agrupaPor(const QString& campo);
    const QString& campoAgrupamento() const { return campoAgrupamento_; }
    using RegraCores = std::function<void(TCelulaGrade&)>;
    void setRegraCores(RegraCores regra);
    // Colours of the current row before the colour rule runs; invalid ones follow the palette.
    void setCoresSelecao(const QColor& texto, const QColor& fundo);

    // Takes a copy of the open query's fields and rows; the current row
    // becomes the query's current row, the current column stays.
    void carrega(Query& query);
    int quantidadeLinhas() const { return dados_.rowCount(); }
    // Current data row, -1 when the grid has no rows.
    int linhaAtual() const { return linhaAtual_; }
    void setLinhaAtual(int linha);
    // Moves to the first row whose field equals the value, compared as text
    // under the process-wide formats; false, staying put, when none does.
    bool localiza(const QString& campo, const QVariant& valor);
    // A field of the current row / of a data row; invalid when there is no such row or field.
    QVariant valor(const QString& campo) const { return valor(linhaAtual_, campo); }
    QVariant valor(int linha, const QString& campo) const;
    // The cell as shown: the value under the column's format.
    QString texto(int linha, const TColunaGrade& coluna) const;
    // The column's footer summary under its format; empty without a summary.
    QString textoRodape(const TColunaGrade& coluna) const;
    // Where a band's caption is drawn (grid coordinates): one area per run
    // of consecutive visible columns of the band; none while they are all hidden.
    QList<QRect> areasBanda(int banda) const;

    TColunaGrade* colunaAtual() const;
    // The current column moves one visible column to the right, from the last back to the first.
    void moveColunaSelecionada();

    QTableView* tabela() const { return tabela_; }

signals:
    void linhaAtualMudou(int linha);
    // A column title was clicked: the field of that column.
    void cliqueTitulo(const QString& campo);
    void duploClique(int linha);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TColunaGrade;
    friend class TBandaGrade;
    friend class ModeloGrade;
    friend class DelegadoGrade;
    friend class FaixaGrade;

    // A row of the view: a data row, or a group caption when dado is -1.
    struct LinhaVista {
        int dado;
        int grupo;
    };
    struct Grupo {
        QVariant valor;
    };

    void colunaAlterada();
    // Rebuilds the rows (after muda, inside the model's reset), keeping the current cell.
    void remonta(const std::function<void()>& muda = {});
    void aplicaColunas();
    void ajustaLarguras();
    void atualizaFaixas();
    // Horizontal extent (grid coordinates) of columns primeira..ultima as scrolled.
    QRect faixaColunas(int primeira, int ultima) const;
    // Band (or -1) and area of every run of consecutive visible columns.
    std::vector<std::pair<int, QRect>> trechosBandas() const;
    int linhaVista(int dado) const;
    int primeiraColunaVisivel() const;
    QString textoGrupo(int grupo) const;
    void coresCelula(TCelulaGrade& celula) const;
    void vistaMudou(int linhaVista);

    ResultModel dados_;
    QList<TColunaGrade*> colunas_;
    QList<TBandaGrade*> bandas_;
    std::vector<LinhaVista> linhas_;
    std::vector<Grupo> grupos_;
    QString campoAgrupamento_;
    RegraCores regraCores_;
    QColor selecaoTexto_;
    QColor selecaoFundo_;
    bool ajustadas_ = false;
    bool rodapeVisivel_ = false;
    int linhaAtual_ = -1;
    bool remontando_ = false;

    ModeloGrade* modelo_ = nullptr;
    QTableView* tabela_ = nullptr;
    FaixaGrade* faixaBandas_ = nullptr;
    FaixaGrade* rodape_ = nullptr;
};

} // namespace talvo
