#pragma once

#include <QWidget>

class QPushButton;
class QTreeView;

namespace mw {

class HistoryModel;
class Session;

// The history page ("Verlauf"): the read-only list and "Verlauf leeren".
class HistoryPage : public QWidget {
    Q_OBJECT
  public:
    explicit HistoryPage(Session& session, QWidget* parent = nullptr);

    QTreeView* list() const { return m_list; }
    HistoryModel* model() const { return m_model; }
    QPushButton* clearButton() const { return m_clear; }

    // "Verlauf leeren": asks, then empties the history and saves it.
    void Button_Verlauf_LeerenClick();

  protected:
    // A history still loading is completed before the page shows.
    void showEvent(QShowEvent* event) override;

  private:
    Session& m_session;
    HistoryModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    QPushButton* m_clear = nullptr;
};

}  // namespace mw
