/*
 * Copies a query's field names, field types and rows into the model in one step. Views are then
 * answered from those copies alone. Later moves or edits on the query show only after load runs
 * again.
 */
#include "ResultModel.h"

#include "FormatSettings.h"

namespace talvo {

void ResultModel::load(Query& query)
{
    // The reset makes attached views drop their indexes and ask for row and column counts anew.
    beginResetModel();
    names_.clear();
    types_.clear();
    for (int c = 0; c < query.fieldCount(); ++c) {
        names_ << query.field(c).name();
        types_.push_back(query.field(c).type());
    }
    rows_ = query.rows();
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QVariant& v = rows_[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Blob cells show no text; other cells are formatted under the process-wide formats, while
        // the edit role hands back the raw value.
        return types_[index.column()] == FieldType::Blob ? QVariant() : QVariant(FormatSettings::current().toText(v));
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return types_[index.column()] == FieldType::Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < names_.size())
        return names_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ResultModel::columnOf(const QString& fieldName) const
{
    for (int c = 0; c < names_.size(); ++c)
        if (names_[c].compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace talvo
