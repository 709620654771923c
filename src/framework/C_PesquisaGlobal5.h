#pragma once
// The system's pick-list: the rows of a select statement in a grid, narrowed
// by a word typed for one of its columns and sorted by a clicked title; the
// confirmed row gives back one of its columns.

#include "C_Form5.h"
#include "Query.h"
#include "ResultModel.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace talvo {

enum class pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Offers the rows of Sql (one SELECT, no closing semicolon: it becomes a
    // subquery) and returns column ResultField (from 1) of the row the
    // operator confirms; Null when cancelled. OrderField: a column to sort
    // by, spelled as the result names it (unquoted names come back in lower
    // case), or empty. DefaultOperator and DefaultField: the operator and the
    // column preselected, from 1. Parametros: values bound by name to the
    // statement's :NAME parameters (those it does not name are left out).
    QVariant Open(const QString& Sql, int ResultField, const QString& OrderField, pgStyle Style, int DefaultOperator,
                  int DefaultField, const QVariantHash& Parametros = {});

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QComboBox* ComboBox1 = nullptr;  // column searched
    QComboBox* ComboBox2 = nullptr;  // operator
    QRadioButton* RB_Maiusculas = nullptr;
    QRadioButton* RB_Minusculas = nullptr;
    QRadioButton* RB_Identico = nullptr;
    QAction* Localizar1 = nullptr;  // the search panel's menu
    QTableView* DBGrid1 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    talvo::Query Query;

protected:
    // What the confirmed dialog gives back.
    virtual QVariant resultado() const;
    // Column ResultField of a row of the grid.
    QVariant valorDaLinha(int linha) const;

    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Narrows the rows to the typed word; one row left is confirmed at once.
    void B_LocalizaClick();
    void DBGrid1TitleClick(int coluna);
    void retranslateUi();
    // Shows the query's rows, the row address hidden, on the first row.
    void carregaGrade();

    ResultModel modelo_;
    QStringList campos_;  // the result's columns
    int campoResultado_ = 0;
    pgStyle estilo_ = pgStyle::pgSingle;
};

// Pick-lists of the same family, created with the library for screens that
// ask for them.
class TF_PesquisaGlobal : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

// Several rows may be selected (Ctrl and Shift); Open gives back the list of
// their ResultField values, in grid order.
class TF_PesquisaGlobal5Report : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

protected:
    QVariant resultado() const override;
};

// The library's instances, set while it is loaded.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace talvo
