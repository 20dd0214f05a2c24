#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class Notizen;
class TFormNote;
struct NoteNode;

// The notes page: the tree TreeView_Notizen (categories bold), the preview box
// below it and the buttons "Neu", "Ändern", "Löschen" and "Ansicht drucken".
class NotesPage : public QWidget {
    Q_OBJECT
  public:
    NotesPage(Notizen& notizen, TFormNote& editor, QWidget* parent = nullptr);
    ~NotesPage() override;

    QTreeWidget* TreeView_Notizen() const { return m_tree; }
    QPlainTextEdit* previewBox() const { return m_preview; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* printButton() const { return m_print; }

    NoteNode* selectedNode() const;
    NoteNode* nodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* itemOf(const NoteNode* node) const;

    // Hover rule of the preview box at a position of the tree's viewport.
    void hoverAt(const QPoint& viewportPos);
    // Prints the tree onto one page (the dialog is shown by the button).
    bool printView(QPrinter& printer);

  public slots:
    void rebuild();
    void Button_NeuClick();
    void Button_AendernClick();
    void Button_LoeschenClick();
    void Button_DruckenClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateButtons();
    void itemChanged(QTreeWidgetItem* item, int column);
    void expandedChanged(QTreeWidgetItem* item, bool expanded);
    bool isEditing() const;

    Notizen& m_notizen;
    TFormNote& m_editor;
    QTreeWidget* m_tree = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_print = nullptr;
    QTreeWidgetItem* m_lastNode = nullptr;  // LastNode
    bool m_rebuilding = false;
};

}  // namespace mw
