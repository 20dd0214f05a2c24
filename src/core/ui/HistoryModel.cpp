/*
 * Presents the session's in-memory history as a flat four-column table with no copy of its own:
 * rowCount and data read m_session.historyInMemory() on every call, and row i is entry i. refresh
 * only resets the model, which makes attached views drop what they hold and ask again.
 */
#include "core/ui/HistoryModel.h"

#include <QFont>

#include "core/Session.h"

namespace mw {

HistoryModel::HistoryModel(Session& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session) {}

QColor HistoryModel::typeColor(const QString& type) {
    const int rgb = History::TypeColor(type);
    // History::TypeColor gives a negative value for a type without colour, turned into an invalid
    // QColor; any other value is taken as an RGB value.
    return rgb < 0 ? QColor() : QColor::fromRgb(QRgb(rgb));
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would ask for children; the table is flat, so only the root has rows.
    return parent.isValid() ? 0 : int(m_session.historyInMemory().entries().size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const auto& entries = m_session.historyInMemory().entries();
    // An index past the end, held by a view after the history shrank but before a reset, gives an
    // empty value.
    if (!index.isValid() || index.row() >= entries.size()) {
        return {};
    }
    const HistoryEntry& e = entries[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        // The tooltip carries the same text as the cell, so a cut-off entry can still be read in
        // full.
        case Qt::ToolTipRole:
            switch (index.column()) {
                case 0:
                    return e.time;
                case 1:
                    return e.type;
                case 2:
                    return e.title;
                case 3:
                    return e.action;
            }
            return {};
        case Qt::BackgroundRole: {
            const QColor c = typeColor(e.type);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole:
            // Text is black in every row, whatever its tint.
            return QColor(Qt::black);
        case Qt::FontRole:
            if (index.column() == 1) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
    }
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case 0:
            return QStringLiteral("Zeitpunkt");
        case 1:
            return QStringLiteral("Typ");
        case 2:
            return QStringLiteral("Titel");
        case 3:
            return QStringLiteral("Aktion");
    }
    return {};
}

void HistoryModel::refresh() {
    // An empty reset pair is enough because data is read live from the session; the reset clears
    // the views' rows and selection.
    beginResetModel();
    endResetModel();
}

}  // namespace mw
