#pragma once
// A statement over a connection named by its alias: SQL text as a list of
// lines (callers replace markers line by line), :NAME parameters bound by name
// with a type taken from the value, and a result set walked row by row with
// fields found by name (case-insensitive). When a result repeats a column
// name, its second and later columns are named NAME_1, NAME_2, ...

#include "Connection.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace talvo {

enum class FieldType { Number, DateTime, Text, Blob };

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    // Text binds as text (empty text as NULL); whole and real numbers as
    // numbers; QDate/QDateTime as date-times; QByteArray as bytes; a null
    // QVariant as NULL; a list of numbers as a numeric array.
    void setValue(const QVariant& value) { value_ = value; }
    const QVariant& value() const { return value_; }
    void clear() { value_ = QVariant(); }

private:
    QString name_;
    QVariant value_;
};

class Field {
public:
    Field(QString name, FieldType type, unsigned int typeOid = 0)
        : name_(std::move(name)), type_(type), typeOid_(typeOid)
    {
    }
    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    // The server's type of the column (a PostgreSQL type oid; 0 when unknown).
    unsigned int typeOid() const { return typeOid_; }

    const QVariant& value() const { return value_; }
    const QVariant& oldValue() const { return old_; }
    bool isNull() const { return value_.isNull(); }
    // Conversions under the process-wide formats.
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const { return value_.toByteArray(); }

    // Only while the query edits or inserts a record.
    void setValue(const QVariant& value);
    // For large objects: set by setValue while editing or inserting.
    bool modified() const { return modified_; }

private:
    friend class Query;
    QString name_;
    FieldType type_;
    unsigned int typeOid_;
    QVariant value_;
    QVariant old_;
    bool modified_ = false;
    bool editable_ = false;
};

class Query {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(QString alias = QString::fromLatin1(Connection::SharedAlias));
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    const QString& databaseName() const { return alias_; }
    void setDatabaseName(const QString& alias);

    // Parameter of the current SQL text; throws when the text has none of that name.
    Param& paramByName(const QString& name);
    QStringList paramNames() const;
    // Binds each value to the parameter of its name; names the text does
    // not use are left out (one set of values serves a statement's variants).
    void bindParams(const QVariantHash& valores);

    // Runs the statement and keeps its rows (none for a command).
    void open();
    // Runs a statement that returns no rows to keep.
    void execSql();
    // Has the server parse and plan the statement without running it: a
    // table, column or function it names that the schema lacks raises here.
    // Parameter types are left for the server to infer.
    void prepare();
    void close();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // Current row, from 0; bof/eof after moving before the first / past the last.
    int recNo() const { return row_; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void next();
    void prior();
    void last();
    // Moves to the first row whose field equals the value (compared as text
    // under the process-wide formats); false, staying put, when none does.
    bool locate(const QString& fieldName, const QVariant& value);

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) { return fields_.at(index); }
    Field* findField(const QString& name);
    Field& fieldByName(const QString& name);
    // The field's value on the current row; null when the query is closed or
    // empty, or has no such field.
    QVariant valorAtual(const QString& name) const;

    // Record editing, for screens that keep changes on their record.
    void edit();
    void append();
    void cancel();
    // Stores the edited or inserted record: with cached updates it waits for
    // applyUpdates, otherwise its statement runs at once.
    void post();
    // Deletes the current record (cached like post).
    void remove();

    // Cached updates: changes wait until applyUpdates runs their statements
    // (:FIELD is the new value, :OLD_FIELD the old one) and commitUpdates
    // forgets them; cancelUpdates gives the rows back as they were.
    struct UpdateSql {
        QStringList insertSql, modifySql, deleteSql;
    };
    void setCachedUpdates(bool cached) { cached_ = cached; }
    bool cachedUpdates() const { return cached_; }
    UpdateSql& updateSql() { return updateSql_; }
    bool updatesPending() const { return !pendentes_.empty(); }
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Values of every row, in field order (for item views).
    const std::vector<std::vector<QVariant>>& rows() const { return rows_; }

private:
    struct Parsed;
    Parsed parse() const;
    PgResultPtr run();
    void load(PGresult* result);
    void showRow();

    QString alias_;
    QStringList sql_;
    std::vector<Param> params_;
    QString paramsOf_;  // SQL text the parameter list was made from
    std::vector<Field> fields_;
    std::vector<std::vector<QVariant>> rows_;
    int row_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    Connection* connection_ = nullptr;

    struct Pendente {
        enum Tipo { Insercao, Alteracao, Exclusao } tipo;
        int linha;  // row in rows_, -1 once deleted
        std::vector<QVariant> antigos, novos;
    };
    void guardaOriginais();
    void executa(const QStringList& sql, const Pendente& p);
    bool cached_ = false;
    UpdateSql updateSql_;
    std::vector<Pendente> pendentes_;
    std::vector<std::vector<QVariant>> originais_;  // rows before the first pending change
};

} // namespace talvo
