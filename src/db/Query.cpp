/*
 * Keeps a dataset in memory over one libpq result. Query rewrites its :NAME text to $n
 * placeholders, binds each Param by name, runs the statement on the connection registered under
 * its alias and copies every row into rows_. Navigation moves a cursor (row_, bof_, eof_), and
 * showRow copies the current row into the Field objects. Posts and deletions change rows_ at once
 * and are queued as Pendente entries. applyUpdates runs each entry's insert, modify or delete
 * statement; without cached_ this happens immediately.
 */
#include "Query.h"

#include "FormatSettings.h"

#include <QHash>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>

namespace talvo {

namespace {

// PostgreSQL type oids the layer binds and reads.
constexpr unsigned int BYTEA = 17, INT8 = 20, INT2 = 21, INT4 = 23, OID = 26, FLOAT4 = 700, FLOAT8 = 701,
                       DATE = 1082, TIMESTAMP = 1114, TIMESTAMPTZ = 1184, NUMERIC = 1700, NUMERIC_ARRAY = 1231;

// Any oid not listed, NUMERIC_ARRAY among them, reads as text.
FieldType fieldTypeOf(unsigned int oid)
{
    switch (oid) {
    case INT2: case INT4: case INT8: case FLOAT4: case FLOAT8: case NUMERIC:
        return FieldType::Number;
    case DATE: case TIMESTAMP: case TIMESTAMPTZ:
        return FieldType::DateTime;
    case BYTEA: case OID:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

// Converts one non-null cell from libpq's text form.
QVariant valueOf(const char* text, int length, unsigned int oid)
{
    switch (fieldTypeOf(oid)) {
    case FieldType::Number: {
        const QByteArray t(text, length);
        // Integral text without a point, exponent or NaN becomes qlonglong: "42" gives 42, while
        // "42.0", or a value too large for toLongLong, falls back to double.
        if (!t.contains('.') && !t.contains('e') && !t.contains('E') && !t.contains('N')) {
            bool ok = false;
            const qlonglong whole = t.toLongLong(&ok);
            if (ok)
                return whole;
        }
        return t.toDouble();
    }
    case FieldType::DateTime: {
        QString t = QString::fromLatin1(text, length);
        // A date gets midnight, so formatDateTime later shows it without a time.
        if (oid == DATE)
            return QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
        // The server separates date and time with a space; Qt's ISO parser needs 'T'.
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        QDateTime v = QDateTime::fromString(t, Qt::ISODateWithMs);
        // Zoned timestamps are shown in local time; plain ones keep the wall-clock value as sent.
        return oid == TIMESTAMPTZ ? v.toLocalTime() : v;
    }
    case FieldType::Blob: {
        size_t size = 0;
        // bytea arrives escaped as text; libpq allocates the unescaped buffer, so it is copied and
        // then released with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return out;
    }
    case FieldType::Text:
        break;
    }
    return QString::fromUtf8(text, length);
}

// The server's text form of a bound value and its type.
Connection::Parameter bindingOf(const QVariant& v)
{
    Connection::Parameter p;
    // Value left unset, so the parameter is sent as SQL NULL.
    if (!v.isValid() || v.isNull())
        return p;
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        // An empty string is sent as NULL too.
        if (!s.isEmpty())
            p.value = s.toUtf8();  // type left to the server, as for a literal
        return p;
    }
    case QMetaType::Bool:
        // Booleans travel as numeric 1 or 0.
        p.value = v.toBool() ? "1" : "0";
        p.type = NUMERIC;
        return p;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong:
        p.value = QByteArray::number(v.toLongLong());
        p.type = NUMERIC;
        return p;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and infinities are refused before they reach the statement.
        if (!std::isfinite(d))
            throw DatabaseError(QStringLiteral("Valor numérico inválido: %1").arg(d));
        // Fifteen significant digits, the same precision formatNumber shows.
        p.value = QByteArray::number(d, 'g', 15);
        p.type = NUMERIC;
        return p;
    }
    case QMetaType::QDate:
        // A date is bound as a timestamp at midnight.
        p.value = v.toDate().toString(Qt::ISODate).toLatin1() + " 00:00:00";
        p.type = TIMESTAMP;
        return p;
    case QMetaType::QDateTime:
        // Milliseconds are kept and no zone is sent: the local wall-clock time is bound as a plain
        // timestamp.
        p.value = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        p.type = TIMESTAMP;
        return p;
    case QMetaType::QByteArray:
        p.value = v.toByteArray();
        p.type = BYTEA;
        // Raw bytes go in binary format, so they need no escaping.
        p.binary = true;
        return p;
    case QMetaType::QVariantList: {
        // A list of ids travels as one array value, never as text in the statement.
        QByteArrayList elementos;
        for (const QVariant& e : v.toList()) {
            const Connection::Parameter n = bindingOf(e);
            // Only elements that bind as non-null numerics (integers, floats, booleans) pass;
            // strings, nulls or nested lists throw.
            if (n.type != NUMERIC || !n.value)
                throw DatabaseError(QStringLiteral("Lista de valores inválida: só números."));
            elementos << *n.value;
        }
        // For example, [3, 7] becomes {3,7} and an empty list becomes {}.
        p.value = '{' + elementos.join(',') + '}';
        p.type = NUMERIC_ARRAY;
        return p;
    }
    default:
        // Other types go as their text, with the type left to the server.
        p.value = v.toString().toUtf8();
        return p;
    }
}

bool isNameChar(QChar c)
{
    // Any Unicode letter or digit counts, not only ASCII.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// The SQL text with :NAME replaced by $n, and the names in the order of n.
struct Query::Parsed {
    QString sql;
    QStringList names;
};

// Scans the joined text once. Quoted literals and identifiers, comments and dollar-quoted bodies
// are copied unchanged, so a colon inside them is never taken for a parameter.
Query::Parsed Query::parse() const
{
    const QString text = sql_.join(QLatin1Char('\n'));
    Parsed out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.sql += text.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    // A doubled quote is an escaped quote, so the scan goes on past both.
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote copies the rest of the text.
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // A line comment runs up to the newline, which the next pass copies.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            copyUntil(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == QLatin1Char('$')) {
            // Dollar-quoted text: $tag$ ... $tag$.
            qsizetype j = i + 1;
            // Tag characters stop at the first digit, so a positional $1 is no tag: only the '$'
            // is copied and the digit follows as plain text.
            while (j < n && isNameChar(text[j]) && !text[j].isDigit())
                ++j;
            if (j < n && text[j] == QLatin1Char('$')) {
                // The tag includes both dollars, such as "$body$"; an empty tag "$$" is matched as
                // well.
                const QString tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                copyUntil(end < 0 ? n : end + tag.size());
            } else {
                copyUntil(i + 1);
            }
        } else if (c == QLatin1Char(':') && i + 1 < n && text[i + 1] == QLatin1Char(':')) {
            copyUntil(i + 2);  // a cast, not a parameter
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            // Names match ignoring case, and each distinct name takes the next number in order of
            // first use: ":a, :b, :A" gives "$1, $2, $1" with names [a, b].
            for (qsizetype k = 0; k < out.names.size(); ++k)
                if (out.names[k].compare(name, Qt::CaseInsensitive) == 0)
                    index = k;
            if (index < 0) {
                out.names << name;
                index = out.names.size() - 1;
            }
            out.sql += QLatin1Char('$') + QString::number(index + 1);
            i = j;
        } else {
            copyUntil(i + 1);
        }
    }
    return out;
}

Query::Query(QString alias) : alias_(std::move(alias)) {}

Query::~Query()
{
    // Detaches from the connection, so its set of open queries never holds a destroyed query.
    close();
}

void Query::setDatabaseName(const QString& alias)
{
    // Closed first, so the dataset never stays attached to the old connection.
    close();
    alias_ = alias;
}

Param& Query::paramByName(const QString& name)
{
    // Refreshes params_ from the current text before searching.
    paramNames();
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DatabaseError(QStringLiteral("Parâmetro \"%1\" não encontrado!").arg(name));
}

QStringList Query::paramNames() const
{
    // The list follows the text: a name that stays keeps its value.
    auto* self = const_cast<Query*>(this);
    const QString text = sql_.join(QLatin1Char('\n'));
    // The cache is rebuilt when the text changed, or while a non-empty text has no parameters
    // (such a text is reparsed on every call). A name kept across a rebuild keeps its value; a
    // removed name loses it.
    if (text != paramsOf_ || (params_.empty() && !text.isEmpty())) {
        std::vector<Param> fresh;
        for (const QString& name : parse().names) {
            Param p(name);
            for (const Param& old : params_)
                if (old.name().compare(name, Qt::CaseInsensitive) == 0)
                    p.setValue(old.value());
            fresh.push_back(p);
        }
        self->params_ = std::move(fresh);
        self->paramsOf_ = text;
    }
    QStringList names;
    for (const Param& p : params_)
        names << p.name();
    return names;
}

void Query::bindParams(const QVariantHash& valores)
{
    // Keys that the text does not use are ignored instead of raising, unlike paramByName.
    const QStringList nomes = paramNames();
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        if (nomes.contains(v.key(), Qt::CaseInsensitive))
            paramByName(v.key()).setValue(v.value());
}

PgResultPtr Query::run()
{
    // The alias is resolved on each run, so setDatabaseName takes effect on the next one.
    Connection& c = connectionByAlias(alias_);
    paramNames();
    const Parsed parsed = parse();
    std::vector<Connection::Parameter> values;
    for (const QString& name : parsed.names)
        values.push_back(bindingOf(paramByName(name).value()));
    if (!values.empty())
        return c.execute(parsed.sql, values);
    return c.execute(sql_.join(QLatin1Char('\n')));
}

void Query::prepare()
{
    paramNames();
    const Parsed parsed = parse();
    // Only parses and plans on the server; parameter types are left for it to infer.
    connectionByAlias(alias_).prepare(parsed.sql, static_cast<int>(parsed.names.size()));
}

void Query::open()
{
    close();
    // The statement runs before the query attaches, so a failing run leaves it closed and
    // detached.
    PgResultPtr result = run();
    connection_ = &connectionByAlias(alias_);
    connection_->attach(this);
    // Every row is copied into rows_, so nothing here keeps the libpq result after open returns.
    load(result.get());
    state_ = State::Browse;
    first();
}

void Query::execSql()
{
    close();
    // The result is dropped; the query stays inactive with no fields.
    run();
}

void Query::close()
{
    // Queued changes are discarded without being sent.
    if (connection_)
        connection_->detach(this);
    connection_ = nullptr;
    fields_.clear();
    rows_.clear();
    pendentes_.clear();
    originais_.clear();
    row_ = -1;
    // An inactive query reports both ends.
    bof_ = eof_ = true;
    state_ = State::Inactive;
}

void Query::load(PGresult* r)
{
    const int columns = PQnfields(r);
    // A name the result repeats: the second and later columns become NAME_1, NAME_2, ...
    QHash<QString, int> repetidos;
    for (int c = 0; c < columns; ++c) {
        QString name = QString::fromUtf8(PQfname(r, c));
        int& vezes = repetidos[name.toLower()];
        // Repeats compare ignoring case: columns id, ID, id become id, ID_1, id_2.
        if (vezes++ > 0)
            name += QLatin1Char('_') + QString::number(vezes - 1);
        fields_.emplace_back(name, fieldTypeOf(PQftype(r, c)), PQftype(r, c));
    }
    const int count = PQntuples(r);
    rows_.reserve(count);
    for (int row = 0; row < count; ++row) {
        std::vector<QVariant> values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.push_back(PQgetisnull(r, row, c) ? QVariant()
                                                    : valueOf(PQgetvalue(r, row, c), PQgetlength(r, row, c), PQftype(r, c)));
        rows_.push_back(std::move(values));
    }
}

void Query::showRow()
{
    for (size_t c = 0; c < fields_.size(); ++c) {
        Field& f = fields_[c];
        // With no current row (empty result, or row_ -1), every field shows null. value_ and old_
        // start equal, and editing is switched off until edit or append.
        f.value_ = f.old_ = (row_ >= 0 && row_ < recordCount()) ? rows_[row_][c] : QVariant();
        f.modified_ = false;
        f.editable_ = false;
    }
}

void Query::first()
{
    // Moving while editing discards the unposted edit.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    row_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    showRow();
}

void Query::next()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // At the last row the cursor stays and only eof_ is set, so with two rows a loop until eof
    // runs its body at rows 0 and 1, once each.
    if (row_ + 1 < recordCount()) {
        ++row_;
        bof_ = false;
    } else {
        eof_ = true;
    }
    showRow();
}

void Query::prior()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    if (row_ > 0) {
        --row_;
        eof_ = false;
    } else {
        // At the first row the cursor stays and bof_ is set.
        bof_ = true;
    }
    showRow();
}

void Query::last()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // On an empty result row_ becomes -1.
    row_ = recordCount() - 1;
    eof_ = true;
    bof_ = rows_.empty();
    showRow();
}

bool Query::locate(const QString& fieldName, const QVariant& value)
{
    const Field& f = fieldByName(fieldName);
    // The field's position in fields_ is its column in every row of rows_.
    const size_t column = static_cast<size_t>(&f - fields_.data());
    for (int r = 0; r < recordCount(); ++r) {
        // Compared by text under the current settings, so a stored 42 (qlonglong) matches "42" or
        // 42.0. The first matching row wins; when none matches, the cursor does not move.
        if (FormatSettings::current().sameValue(rows_[r][column], value)) {
            row_ = r;
            bof_ = eof_ = false;
            showRow();
            return true;
        }
    }
    return false;
}

Field* Query::findField(const QString& name)
{
    for (Field& f : fields_)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QVariant Query::valorAtual(const QString& name) const
{
    // Unlike fieldByName, a missing field or an empty or closed dataset yields null instead of
    // throwing.
    if (!active() || isEmpty())
        return {};
    for (const Field& f : fields_)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return f.value();
    return {};
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Campo \"%1\" não encontrado!").arg(name));
}

void Query::edit()
{
    if (state_ != State::Browse || row_ < 0 || row_ >= recordCount())
        throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    // Reloads the row, so the fields start from the stored values.
    showRow();
    for (Field& f : fields_)
        f.editable_ = true;
    state_ = State::Edit;
}

void Query::append()
{
    if (state_ != State::Browse)
        throw DatabaseError(QStringLiteral("A consulta não está aberta."));
    for (Field& f : fields_) {
        f.value_ = f.old_ = QVariant();
        f.modified_ = false;
        f.editable_ = true;
    }
    state_ = State::Insert;
}

void Query::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    state_ = State::Browse;
    // Restores the fields from rows_, discarding the edits; outside Edit or Insert this does
    // nothing.
    showRow();
}

void Query::guardaOriginais()
{
    // Only the rows as they were before the first queued change are saved, so cancelUpdates
    // returns there however many changes follow.
    if (pendentes_.empty())
        originais_ = rows_;
}

void Query::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DatabaseError(QStringLiteral("O registro não está em edição."));
    std::vector<QVariant> novos;
    for (const Field& f : fields_)
        novos.push_back(f.value_);
    guardaOriginais();
    if (state_ == State::Insert) {
        rows_.push_back(novos);
        row_ = recordCount() - 1;
        // The new row goes to the end of rows_, wherever the cursor was, and an insert has no old
        // values.
        pendentes_.push_back({Pendente::Insercao, row_, {}, novos});
    } else {
        // A row already queued keeps one entry: a later post replaces its new values only. An
        // insert stays an insert, and an edit keeps the old values first captured for its :OLD_
        // parameters.
        auto existente = std::find_if(pendentes_.begin(), pendentes_.end(),
                                      [this](const Pendente& p) { return p.linha == row_; });
        if (existente != pendentes_.end())
            existente->novos = novos;
        else
            pendentes_.push_back({Pendente::Alteracao, row_, rows_[row_], novos});
        rows_[row_] = novos;
    }
    state_ = State::Browse;
    bof_ = eof_ = false;
    showRow();
    // Without cached updates each post is written at once. If a statement throws, the queue is
    // kept and rows_ already holds the new values.
    if (!cached_) {
        applyUpdates();
        commitUpdates();
    }
}

void Query::remove()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    if (state_ != State::Browse || row_ < 0 || row_ >= recordCount())
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    guardaOriginais();
    auto existente = std::find_if(pendentes_.begin(), pendentes_.end(), [this](const Pendente& p) { return p.linha == row_; });
    // Deleting a row inserted in this batch drops its insert, so nothing about it reaches the
    // server.
    if (existente != pendentes_.end() && existente->tipo == Pendente::Insercao) {
        pendentes_.erase(existente);
    } else if (existente != pendentes_.end()) {
        // A queued edit becomes a delete and keeps its first old values; -1 marks an entry no
        // longer tied to a row.
        existente->tipo = Pendente::Exclusao;
        existente->linha = -1;
    } else {
        pendentes_.push_back({Pendente::Exclusao, -1, rows_[row_], {}});
    }
    // Later rows shift down by one, so queued entries keep pointing at the same data; -1 entries
    // are untouched.
    for (Pendente& p : pendentes_)
        if (p.linha > row_)
            --p.linha;
    rows_.erase(rows_.begin() + row_);
    // Deleting the last row moves the cursor to the new last one, or to -1 when none remain.
    if (row_ >= recordCount())
        row_ = recordCount() - 1;
    eof_ = rows_.empty();
    showRow();
    if (!cached_) {
        applyUpdates();
        commitUpdates();
    }
}

void Query::executa(const QStringList& sql, const Pendente& p)
{
    if (sql.isEmpty())
        throw DatabaseError(QStringLiteral("Não há instrução para gravar esta alteração."));
    Query q(alias_);
    q.sql() = sql;
    for (const QString& nome : q.paramNames()) {
        // Each :NAME takes the field's new value and each :OLD_NAME its old one. A delete has no
        // new values, so both come from the old ones; an insert's :OLD_ names get null. Names
        // matching no field are not set here.
        const bool antigo = nome.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString campo = antigo ? nome.mid(4) : nome;
        for (size_t c = 0; c < fields_.size(); ++c)
            if (fields_[c].name().compare(campo, Qt::CaseInsensitive) == 0) {
                const auto& valores = antigo || p.novos.empty() ? p.antigos : p.novos;
                q.paramByName(nome).setValue(c < valores.size() ? valores[c] : QVariant());
            }
    }
    q.execSql();
}

void Query::applyUpdates()
{
    // Entries run in queue order; a throw stops the loop and leaves the whole queue in place.
    for (const Pendente& p : pendentes_)
        executa(p.tipo == Pendente::Insercao    ? updateSql_.insertSql
                : p.tipo == Pendente::Alteracao ? updateSql_.modifySql
                                                : updateSql_.deleteSql,
                p);
}

void Query::commitUpdates()
{
    pendentes_.clear();
    originais_.clear();
}

void Query::cancelUpdates()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // Rows are restored only when something was queued, since originais_ is otherwise empty.
    if (!pendentes_.empty())
        rows_ = originais_;
    commitUpdates();
    // The restored set may be shorter than the cursor position, such as after inserted rows.
    if (row_ >= recordCount())
        row_ = recordCount() - 1;
    showRow();
}

QString Field::asString() const
{
    return FormatSettings::current().toText(value_);
}

qint64 Field::asInteger() const
{
    if (value_.metaType().id() == QMetaType::QString)
        return static_cast<qint64>(std::llround(FormatSettings::current().parseNumber(value_.toString()).value_or(0)));
    return value_.toLongLong();
}

double Field::asFloat() const
{
    if (value_.metaType().id() == QMetaType::QString)
        return FormatSettings::current().parseNumber(value_.toString()).value_or(0);
    return value_.toDouble();
}

QDateTime Field::asDateTime() const
{
    if (value_.metaType().id() == QMetaType::QString)
        return FormatSettings::current().parseDateTime(value_.toString());
    return value_.toDateTime();
}

void Field::setValue(const QVariant& value)
{
    // Only the fields of a row in Edit or Insert accept values.
    if (!editable_)
        throw DatabaseError(QStringLiteral("O campo \"%1\" não está em edição.").arg(name_));
    value_ = value;
    // Only blob fields set modified_ here.
    if (type_ == FieldType::Blob)
        modified_ = true;
}

} // namespace talvo
