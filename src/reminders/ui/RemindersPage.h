#pragma once

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class ReminderEntry;
class ReminderList;
class Session;
class TFormRemind;

// The reminders page of the main window: the reminder list as a table
// ("Titel", "Zeitpunkt", "Art") with "Neu", "Ändern" and "Löschen".
class RemindersPage : public QWidget {
    Q_OBJECT
  public:
    RemindersPage(Session& session, ReminderList& list, TFormRemind& wizard,
                  QWidget* parent = nullptr);
    ~RemindersPage() override;

    // Shows the list again (rows, texts, colours), keeping the selection.
    void reload();

    // The entry of the selected row, or nullptr.
    ReminderEntry* selectedEntry() const;

    void Button_Erinnerungen_NeuClick();
    void Button_Erinnerungen_AendernClick();
    void Button_Erinnerungen_LoeschenClick();
    // A click on a column header: sort by it and save.
    void ListView_ErinnerungenColumnClick(int column);

    QTreeWidget* listView() const { return m_view; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateButtons();
    bool editingTitle() const;
    void renamed(QTreeWidgetItem* item, int column);
    void fillRow(QTreeWidgetItem* item, const ReminderEntry& entry, int row);

    Session& m_session;
    ReminderList& m_list;
    TFormRemind& m_wizard;
    QTreeWidget* m_view = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_filling = false;
};

}  // namespace mw
