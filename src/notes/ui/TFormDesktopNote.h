#pragma once

#include <QDate>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QWidget>

#include "notes/ui/NoteGeometry.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QFrame;

namespace mw {

class DesktopNoteHost;
class NoteLink;

// A note on the desktop: a frameless tool window in one of seven designs that
// shows the note's title and description and offers "Notiz ändern" and
// "Notiz löschen". It is moved from its drag area and, in designs 1 and 2,
// resized at its edges; both are written back through the host.
class TFormDesktopNote : public QWidget {
    Q_OBJECT
  public:
    TFormDesktopNote(DesktopNoteHost& host, const QString& classId, int design, bool foreground,
                     QWidget* parent = nullptr);
    ~TFormDesktopNote() override;

    static bool isValidDesign(int design) { return design >= 1 && design <= 7; }
    static bool isResizable(int design) { return design == 1 || design == 2; }
    // The size a design opens with.
    static QSize designSize(int design);
    // Opacity of the whole window (1 for the opaque designs).
    static qreal designOpacity(int design);
    // The date as the design shows it; empty for the designs without a date.
    static QString dateText(int design, const QDate& date);
    // The picture of a design for the note editor: 255 x 155, see-through parts
    // in the key colour.
    static QImage preview(int design);

    QString classId() const { return m_classId; }
    int design() const { return m_design; }
    bool isForeground() const { return m_foreground; }

    // Fills date, title and description from the note (done when first shown).
    void fill();

    QString titleText() const;
    QString descriptionText() const;
    QString shownDate() const { return m_date; }
    bool isResizing() const { return m_resizing; }
    QWidget* resizeHandle(ResizeEdge edge) const { return m_handles.value(edge, nullptr); }
    // The widget that starts a move (the window itself for the picture designs).
    QWidget* dragArea() const { return m_dragAreas.value(0, nullptr); }
    NoteLink* editLink() const { return m_editLink; }
    NoteLink* deleteLink() const { return m_deleteLink; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void buildPlain();
    void buildPicture();
    void layoutPicture();
    void placeHandles();
    void dragPress(QMouseEvent* event);
    void dragMove(QMouseEvent* event);
    void dragRelease(QMouseEvent* event);
    void handleEvent(ResizeEdge edge, QEvent* event);

    DesktopNoteHost& m_host;
    QString m_classId;
    int m_design;
    bool m_foreground;
    bool m_filled = false;
    bool m_resizing = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QString m_date;
    QString m_title;
    QString m_desc;
    QImage m_background;

    QLabel* m_dateLabel = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QPlainTextEdit* m_descEdit = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_descLabel = nullptr;
    NoteLink* m_editLink = nullptr;
    NoteLink* m_deleteLink = nullptr;
    QList<QWidget*> m_dragAreas;
    QMap<ResizeEdge, QWidget*> m_handles;
};

}  // namespace mw
