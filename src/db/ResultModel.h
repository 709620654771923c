#pragma once
// The rows of an open query as a read-only table for Qt's item views: one
// column per field, headers the field names, cells as text under the
// process-wide formats (display) or as values (edit role).

#include "Query.h"

#include <QAbstractTableModel>

namespace talvo {

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Takes a copy of the query's fields and rows.
    void load(Query& query);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column of a field name (case-insensitive), -1 when none.
    int columnOf(const QString& fieldName) const;
    FieldType fieldType(int column) const { return types_.at(column); }

private:
    QStringList names_;
    std::vector<FieldType> types_;
    std::vector<std::vector<QVariant>> rows_;
};

} // namespace talvo
