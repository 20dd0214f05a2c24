/*
 * Draws one desktop note window in a given design. When isResizable holds, buildPlain makes a
 * laid-out window: a date bar for design 1, read-only title and description boxes, a link row and
 * eight resize handles. Other designs get buildPicture: a fixed-size masked background with labels
 * placed by pictureLayout. Content is pulled from the DesktopNoteHost by fill on the first
 * program-initiated show. Drags, resizes and the two links report back to the host under
 * m_classId. eventFilter serves the drag bars and handles of plain designs, and mousePressEvent
 * and its siblings serve the whole window of picture designs. preview renders a throwaway note
 * filled from a sample host into an image.
 */
#include "notes/ui/TFormDesktopNote.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/ui/HouseColors.h"
#include "notes/ui/DesktopNoteHost.h"
#include "notes/ui/NoteArtwork.h"
#include "notes/ui/NoteLink.h"
#include "platform/DesktopWindow.h"
#include "storage/ValueText.h"

namespace mw {

namespace {

// Panel and frame colours of the plain non-1 design; kDateColour3 is the rotated date of design 3;
// kNearWhite and kOrange are link colours of the picture designs.
const QColor kPanel2(255, 255, 215);
const QColor kFrame2(255, 255, 111);
const QColor kDateColour3(255, 255, 128);
const QColor kNearWhite(251, 251, 251);
const QColor kOrange(255, 128, 0);

// Where the picture designs put their texts and links.
struct PictureLayout {
    QRect text;      // title and description
    int linksTop;    // top of the link row
    int linksLeft;   // "Notiz ändern" starts here
    int linksRight;  // "Notiz löschen" ends here
    QColor textColour;
    QColor linkColour;
};

// Designs 3 to 6 have their own entries, and any other design gets the default. In design 6 the
// links sit at the top (y 7), above the text area starting at y 30.
PictureLayout pictureLayout(int design) {
    switch (design) {
        case 3:
            return {QRect(18, 15, 198, 108), 125, 18, 214, QColor(242, 242, 232), kNearWhite};
        case 4:
            return {QRect(16, 22, 223, 102), 128, 16, 239, QColor(236, 239, 248), kNearWhite};
        case 5:
            return {QRect(18, 12, 219, 110), 127, 20, 235, QColor(255, 255, 255), kNearWhite};
        case 6:
            return {QRect(16, 30, 223, 112), 7, 16, 239, QColor(240, 240, 240), kNearWhite};
        default:
            return {QRect(28, 8, 218, 112), 130, 28, 218, QColor(60, 52, 40), kOrange};
    }
}

QFont noteFont(bool bold = false) {
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

// A sample note for the preview pictures of the editor.
class SampleHost : public DesktopNoteHost {
  public:
    // Returns the same content for any id, so every design's preview shows one sample note.
    std::optional<DesktopNoteContent> desktopNote(const QString&) override {
        return DesktopNoteContent{
            QStringLiteral("Einkauf für Sonntag"),
            {QStringLiteral("Brötchen, Käse und Äpfel"), QStringLiteral("Blumen für Oma")},
            QDate(2026, 3, 14)};
    }
    // The remaining callbacks do nothing, so a preview note reports nothing back.
    void desktopNoteShown(const QString&, qint32) override {}
    void desktopNoteMoved(const QString&, const QPoint&) override {}
    void desktopNoteResized(const QString&, const QSize&) override {}
    void editDesktopNote(const QString&) override {}
    void deleteDesktopNote(const QString&) override {}
};

}  // namespace

QSize TFormDesktopNote::designSize(int design) {
    // Resizable designs start at 252 x 146 and can be resized down to the minimum set in
    // buildPlain. Picture designs always have the artwork size.
    return isResizable(design) ? QSize(252, 146) : NoteArtwork::kSize;
}

// Only designs 5, 6 and 7 are translucent; for example, 220 / 255 is about 0.86.
qreal TFormDesktopNote::designOpacity(int design) {
    switch (design) {
        case 5:
            return 220.0 / 255.0;
        case 6:
            return 200.0 / 255.0;
        case 7:
            return 240.0 / 255.0;
        default:
            return 1.0;
    }
}

// Only designs 1 and 3 carry a date. Design 1 adds the weekday. Any other design gets an empty
// string, which paintEvent and the date label simply show as nothing.
QString TFormDesktopNote::dateText(int design, const QDate& date) {
    if (design == 1)
        return AppLocale().toString(date, QStringLiteral("dddd, dd. MMMM yyyy"));
    if (design == 3)
        return AppLocale().toString(date, QStringLiteral("dd. MMMM yyyy"));
    return {};
}

TFormDesktopNote::TFormDesktopNote(DesktopNoteHost& host, const QString& classId, int design,
                                   bool foreground, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint |
                          (foreground ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      m_host(host),
      m_classId(classId),
      m_design(design),
      m_foreground(foreground) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing only hides the window; the object is not deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Notiz"));
    setFont(noteFont());
    resize(designSize(design));
    if (isResizable(design))
        buildPlain();
    else
        buildPicture();
    const qreal opacity = designOpacity(design);
    // Windows at full opacity get no opacity call at all.
    if (opacity < 1.0)
        setWindowOpacity(opacity);
}

TFormDesktopNote::~TFormDesktopNote() = default;

void TFormDesktopNote::buildPlain() {
    const bool one = m_design == 1;
    setMinimumSize(NoteGeometry::kMinimumSize);
    // paintEvent fills the whole rectangle for plain designs, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    // Each bar is both a coloured strip and a drag area. The filter routes its mouse events to
    // dragPress and the other drag handlers.
    auto bar = [this](const QColor& colour) {
        auto* frame = new QFrame(this);
        frame->setFixedHeight(17);
        frame->setAutoFillBackground(true);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, colour);
        frame->setPalette(p);
        frame->installEventFilter(this);
        m_dragAreas.append(frame);
        return frame;
    };
    auto plainBox = [](QWidget* box, const QColor& base) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, Qt::black);
        box->setPalette(p);
    };

    if (one) {
        QFrame* top = bar(kNavBlue);
        auto* topLayout = new QHBoxLayout(top);
        topLayout->setContentsMargins(4, 0, 4, 0);
        m_dateLabel = new QLabel(top);
        m_dateLabel->setFont(noteFont(true));
        m_dateLabel->setAlignment(Qt::AlignCenter);
        QPalette p = m_dateLabel->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        m_dateLabel->setPalette(p);
        topLayout->addWidget(m_dateLabel);
        outer->addWidget(top);
    }

    auto* middle = new QVBoxLayout;
    // Design 1 uses tighter margins and spacing, since its title and description sit directly on
    // the blue panel.
    middle->setContentsMargins(one ? 4 : 6, one ? 3 : 6, one ? 4 : 6, 3);
    middle->setSpacing(one ? 1 : 5);
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setReadOnly(true);
    m_titleEdit->setFont(noteFont(true));
    // The boxes are read-only and take focus only by click, so they are never reached by tab.
    m_titleEdit->setFocusPolicy(Qt::ClickFocus);
    if (one) {
        m_titleEdit->setFrame(false);
        plainBox(m_titleEdit, kSideBlue);
    } else {
        m_titleEdit->setStyleSheet(
            QStringLiteral("QLineEdit { background: rgb(255,255,236); color: black;"
                           " border: 1px solid rgb(235,225,90); padding: 1px 3px; }"));
    }
    middle->addWidget(m_titleEdit);
    m_descEdit = new QPlainTextEdit(this);
    m_descEdit->setReadOnly(true);
    m_descEdit->setFrameShape(QFrame::NoFrame);
    m_descEdit->setFocusPolicy(Qt::ClickFocus);
    m_descEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_descEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_descEdit->document()->setDocumentMargin(1);
    plainBox(m_descEdit, one ? kSideBlue : kPanel2);
    middle->addWidget(m_descEdit, 1);
    outer->addLayout(middle, 1);

    // The bottom bar is blue with white links in design 1, and white with black links otherwise.
    QFrame* bottom = bar(one ? kNavBlue : QColor(Qt::white));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(5, 0, 5, 0);
    const QColor linkColour = one ? QColor(Qt::white) : QColor(Qt::black);
    m_editLink = new NoteLink(QStringLiteral("Notiz ändern"), linkColour, bottom);
    m_deleteLink = new NoteLink(QStringLiteral("Notiz löschen"), linkColour, bottom);
    bottomLayout->addWidget(m_editLink);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(m_deleteLink);
    outer->addWidget(bottom);

    const QList<QPair<ResizeEdge, Qt::CursorShape>> handles = {
        {ResizeEdge::Left, Qt::SizeHorCursor},       {ResizeEdge::Right, Qt::SizeHorCursor},
        {ResizeEdge::Top, Qt::SizeVerCursor},        {ResizeEdge::Bottom, Qt::SizeVerCursor},
        {ResizeEdge::TopLeft, Qt::SizeFDiagCursor},  {ResizeEdge::BottomRight, Qt::SizeFDiagCursor},
        {ResizeEdge::TopRight, Qt::SizeBDiagCursor}, {ResizeEdge::BottomLeft, Qt::SizeBDiagCursor},
    };
    for (const auto& [edge, shape] : handles) {
        auto* handle = new QWidget(this);
        handle->setCursor(shape);
        // Without mouse tracking, a handle gets move events only while a button is held, which is
        // when handleEvent resizes.
        handle->setMouseTracking(false);
        handle->installEventFilter(this);
        m_handles.insert(edge, handle);
    }
    // This is the first placement; resizeEvent repeats it at every size change.
    placeHandles();

    connect(m_editLink, &NoteLink::clicked, this, [this] { m_host.editDesktopNote(m_classId); });
    connect(m_deleteLink, &NoteLink::clicked, this,
            [this] { m_host.deleteDesktopNote(m_classId); });
}

void TFormDesktopNote::buildPicture() {
    setFixedSize(NoteArtwork::kSize);
    m_background = NoteArtwork::background(m_design);
    setMask(NoteArtwork::mask(m_background));
    // The whole window is the drag area here. Its mouse events arrive at mousePressEvent and the
    // others, not at the filter.
    m_dragAreas.append(this);
    const PictureLayout layout = pictureLayout(m_design);

    auto textLabel = [this, &layout](bool bold) {
        auto* label = new QLabel(this);
        label->setFont(noteFont(bold));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, layout.textColour);
        label->setPalette(p);
        // Labels let mouse events through, so dragging also works on the text.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_titleLabel = textLabel(true);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Design 6 keeps its title on one line; layoutPicture elides it instead.
    m_titleLabel->setWordWrap(m_design != 6);
    m_descLabel = textLabel(false);
    m_descLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_descLabel->setWordWrap(true);

    m_editLink = new NoteLink(QStringLiteral("Notiz ändern"), layout.linkColour, this);
    m_deleteLink = new NoteLink(QStringLiteral("Notiz löschen"), layout.linkColour, this);
    m_editLink->move(layout.linksLeft, layout.linksTop);
    // Right-aligned: in design 4 a link w pixels wide starts at x 239 − w.
    m_deleteLink->move(layout.linksRight - m_deleteLink->width(), layout.linksTop);
    connect(m_editLink, &NoteLink::clicked, this, [this] { m_host.editDesktopNote(m_classId); });
    connect(m_deleteLink, &NoteLink::clicked, this,
            [this] { m_host.deleteDesktopNote(m_classId); });
    layoutPicture();
}

void TFormDesktopNote::layoutPicture() {
    // Plain designs have no labels, so fill's call returns here.
    if (!m_titleLabel)
        return;
    const PictureLayout layout = pictureLayout(m_design);
    const QRect area = layout.text;
    QString title = m_title;
    int titleHeight;
    if (m_design == 6) {
        // The design 6 title is cut with an ellipsis to the area width and takes one line of
        // height.
        title = m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, area.width());
        titleHeight = m_titleLabel->fontMetrics().height();
    } else {
        // The text must be set before heightForWidth, since the wrapped height depends on it.
        m_titleLabel->setText(title);
        // The title is capped at half the area. In design 3 (height 108) that is at most 54
        // pixels, and the rest goes to the description.
        titleHeight = qMin(m_titleLabel->heightForWidth(area.width()), area.height() / 2);
    }
    m_titleLabel->setText(title);
    m_titleLabel->setGeometry(area.x(), area.y(), area.width(), titleHeight);
    // Design 3 with a 26-pixel title: descTop = 15 + 26 + 5 = 46, and the description is 122 + 1 −
    // 46 = 77 high.
    const int descTop = area.y() + titleHeight + (m_design == 7 ? 8 : 5);
    m_descLabel->setText(m_desc);
    m_descLabel->setGeometry(area.x(), descTop, area.width(), area.bottom() + 1 - descTop);
}

void TFormDesktopNote::placeHandles() {
    if (m_handles.isEmpty())
        return;
    const int w = width();
    const int h = height();
    // Edge strips are 3 pixels thick and corners 3 x 3. At 252 x 146 the right strip is at x 249,
    // y 3, and 140 high.
    const int s = 3;
    m_handles[ResizeEdge::Left]->setGeometry(0, s, s, h - 2 * s);
    m_handles[ResizeEdge::Right]->setGeometry(w - s, s, s, h - 2 * s);
    m_handles[ResizeEdge::Top]->setGeometry(s, 0, w - 2 * s, s);
    m_handles[ResizeEdge::Bottom]->setGeometry(s, h - s, w - 2 * s, s);
    m_handles[ResizeEdge::TopLeft]->setGeometry(0, 0, s, s);
    m_handles[ResizeEdge::TopRight]->setGeometry(w - s, 0, s, s);
    m_handles[ResizeEdge::BottomLeft]->setGeometry(0, h - s, s, s);
    m_handles[ResizeEdge::BottomRight]->setGeometry(w - s, h - s, s, s);
    // Raised above the layout's children so the handles get the mouse at the edges.
    for (QWidget* handle : std::as_const(m_handles))
        handle->raise();
}

void TFormDesktopNote::fill() {
    // Without content from the host, placeholders are shown and m_filled stays false, so showEvent
    // does not report the note as shown.
    const std::optional<DesktopNoteContent> note = m_host.desktopNote(m_classId);
    if (note) {
        m_date = dateText(m_design, note->date);
        m_title = note->title;
        m_desc = note->desc.join(QLatin1Char('\n'));
    } else {
        m_date = (m_design == 1 || m_design == 3) ? QStringLiteral("Datum") : QString();
        m_title = QStringLiteral("Titel");
        m_desc = QStringLiteral("Beschreibung");
    }
    if (m_dateLabel)
        m_dateLabel->setText(m_date);
    if (m_titleEdit) {
        m_titleEdit->setText(m_title);
        // Moves the cursor back to the start, so a title longer than the box shows its beginning.
        m_titleEdit->setCursorPosition(0);
    }
    if (m_descEdit)
        m_descEdit->setPlainText(m_desc);
    layoutPicture();
    m_filled = note.has_value();
    update();
}

QString TFormDesktopNote::titleText() const {
    return m_title;
}
QString TFormDesktopNote::descriptionText() const {
    return m_desc;
}

void TFormDesktopNote::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows that come from the window system are skipped; only the program's own show fills the
    // note and raises it.
    if (event->spontaneous())
        return;
    // Filling and the report of the window id happen once per window.
    if (!property("mw_shown").toBool()) {
        setProperty("mw_shown", true);
        DesktopWindow::instance().hideFromTaskbar(this);
        fill();
        if (m_filled)
            m_host.desktopNoteShown(m_classId, qint32(winId()));
    }
    if (m_foreground)
        raise();  // also where no window manager keeps it on top
}

void TFormDesktopNote::closeEvent(QCloseEvent* event) {
    // A desktop note has no close command: it goes only with its note
    // (Delete_Notiz) or at sign-out. A close request of the window manager
    // (some close a frameless window on a click) must not make it vanish.
    // The program's own close (the end of the event loop closes every
    // window) goes through, or the program could not end.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void TFormDesktopNote::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Plain designs paint only the panel and a 1-pixel frame; the child widgets draw the rest.
    if (isResizable(m_design)) {
        const bool one = m_design == 1;
        p.fillRect(rect(), one ? kSideBlue : kPanel2);
        p.setPen(one ? kNavBlue : kFrame2);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.drawImage(0, 0, m_background);
    if (m_design == 3 && !m_date.isEmpty()) {
        p.save();
        p.setPen(kDateColour3);
        p.setFont(noteFont(true));
        // bottom to top, in the strip on the right
        p.translate(233, 139);
        // After the translate and rotate, the text rectangle covers x 223 to 243 and y 16 to 139,
        // reading upward.
        p.rotate(270);
        p.drawText(QRect(0, -10, 123, 20), Qt::AlignCenter, m_date);
        p.restore();
    }
}

void TFormDesktopNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeHandles();
}

bool TFormDesktopNote::eventFilter(QObject* watched, QEvent* event) {
    // A handle's mouse events are used for resizing and swallowed; its other events pass on.
    for (auto it = m_handles.constBegin(); it != m_handles.constEnd(); ++it) {
        if (it.value() == watched) {
            handleEvent(it.key(), event);
            return event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseMove ||
                   event->type() == QEvent::MouseButtonRelease;
        }
    }
    // Only mouse events are QMouseEvents: the type is checked before the cast
    // (child, paint and layout events reach this filter too).
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    // The cast is safe only after the isWidgetType check, because m_dragAreas holds QWidget
    // pointers. The window itself is excluded because its events come through the mouse handlers.
    if (mouse && watched != this && watched->isWidgetType() &&
        m_dragAreas.contains(static_cast<QWidget*>(watched))) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) {
            dragPress(me);
        } else if (type == QEvent::MouseMove) {
            dragMove(me);
        } else {
            dragRelease(me);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormDesktopNote::mousePressEvent(QMouseEvent* event) {
    // Only picture designs put the window itself into m_dragAreas, so plain designs ignore clicks
    // on their body.
    if (m_dragAreas.contains(this))
        dragPress(event);
}

void TFormDesktopNote::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragAreas.contains(this))
        dragMove(event);
}

void TFormDesktopNote::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragAreas.contains(this))
        dragRelease(event);
}

void TFormDesktopNote::dragPress(QMouseEvent* event) {
    event->accept();
    // Any press is accepted, but only the left button starts a drag.
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
}

void TFormDesktopNote::dragMove(QMouseEvent* event) {
    event->accept();
    if (!m_dragging)
        return;
    NoteGeometry::DragTo(*this, event->globalPosition().toPoint(), m_dragOffset);
}

void TFormDesktopNote::dragRelease(QMouseEvent* event) {
    event->accept();
    // Every release, of any button and even without movement, reports the current position.
    m_dragging = false;
    m_host.desktopNoteMoved(m_classId, pos());
}

void TFormDesktopNote::handleEvent(ResizeEdge edge, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press of any button on a handle starts resizing.
            m_resizing = true;
            break;
        case QEvent::MouseMove:
            if (m_resizing) {
                const QPoint cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                // The new rectangle is computed from the grabbed edge, the current geometry and
                // the global cursor position.
                setGeometry(NoteGeometry::Resize(edge, geometry(), cursor));
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_resizing) {
                m_resizing = false;
                // The host hears of the size only once the button is released, not at each move.
                m_host.desktopNoteResized(m_classId, size());
            }
            break;
        default:
            break;
    }
}

QImage TFormDesktopNote::preview(int design) {
    // An invalid design gives a null image.
    if (!isValidDesign(design))
        return {};
    SampleHost host;
    // This note is never shown, so showEvent does not run; fill is called directly with the sample
    // content.
    TFormDesktopNote note(host, QString(), design, false);
    note.fill();
    if (note.m_descEdit)  // a picture has nothing to scroll
        note.m_descEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note.ensurePolished();
    if (note.layout())
        note.layout()->activate();
    // Pre-filled with the key colour, so anything the note does not draw keeps the colour the mask
    // cuts away.
    QImage shot(note.size(), QImage::Format_RGB32);
    shot.fill(NoteArtwork::kKeyColour);
    note.render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (!isResizable(design))
        return shot;
    // Plain designs are rendered at their own size and centred on an artwork-sized canvas, so
    // every preview has the same size.
    QImage picture(NoteArtwork::kSize, QImage::Format_RGB32);
    picture.fill(NoteArtwork::kKeyColour);
    QPainter p(&picture);
    p.drawImage((NoteArtwork::kSize.width() - shot.width()) / 2,
                (NoteArtwork::kSize.height() - shot.height()) / 2, shot);
    return picture;
}

}  // namespace mw
