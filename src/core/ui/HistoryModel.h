#pragma once

#include <QAbstractTableModel>
#include <QColor>

namespace mw {

class Session;

// The history as a four-column table ("Zeitpunkt", "Typ", "Titel", "Aktion"),
// newest first; each row is tinted by its type and the type column is bold.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit HistoryModel(Session& session, QObject* parent = nullptr);

    // The background of a row of the given type; invalid for unknown types.
    static QColor typeColor(const QString& type);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Reads the history again.
    void refresh();

  private:
    Session& m_session;
};

}  // namespace mw
