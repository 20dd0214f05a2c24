#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class Ideen;

// The ideas page: the idea list grouped under its group headings ("Titel" bold
// on a light yellow, "Inhalt" italic), and below a divider the editor with the
// title field, the content box and the group box; "Neu", "Löschen" and
// "Ansicht drucken". Every edit goes straight into the list; leaving a field
// logs, sorts and saves.
class IdeasPage : public QWidget {
    Q_OBJECT
  public:
    explicit IdeasPage(Ideen& ideen, QWidget* parent = nullptr);
    ~IdeasPage() override;

    QTreeWidget* ListView_Ideen() const { return m_list; }
    QLineEdit* titleEdit() const { return m_title; }
    QPlainTextEdit* contentEdit() const { return m_content; }
    QComboBox* groupBox() const { return m_group; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* deleteButton() const { return m_delete; }
    QSplitter* splitter() const { return m_splitter; }

    // The editor part's height (kept in the settings), at least 200 pixels.
    int editorHeight() const;
    void setEditorHeight(int height);

    // The list row of an idea, or null.
    QTreeWidgetItem* itemOf(const QString& cClassID) const;
    QString selectedIdea() const;
    // Selects the idea in the list (as a click does).
    void selectIdea(const QString& cClassID);

    bool printView(QPrinter& printer);

  public slots:
    void rebuild();
    void Button_NeuClick();
    void Button_LoeschenClick();
    void Button_DruckenClick();
    // The editor after start-up and after a deletion: "Titel", "Inhalt",
    // "Unbenannte Gruppe", all disabled.
    void resetEditor();

  signals:
    void editorHeightChanged(int height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectionChanged();
    void updateRow(const QString& cClassID);
    void fillGroupList();
    void setFieldsEnabled(bool enabled);
    void fieldLeft();

    Ideen& m_ideen;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_content = nullptr;
    QComboBox* m_group = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    bool m_rebuilding = false;
    bool m_filling = false;
};

}  // namespace mw
