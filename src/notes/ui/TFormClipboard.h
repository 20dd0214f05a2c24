#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "core/Module.h"

class QAction;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace mw {

class Notizblock;
class Session;

// The notepad "Notizblock": a frameless 251 x 375 window on the desktop, kept
// below the normal windows, with four free-text fields. Typing is saved three
// seconds after the last change; moving and closing save at once. As the
// notepad's module of the load sequence it loads and clears the fields, and
// saves pending typing when the user signs out.
class TFormClipboard : public QWidget, public Module {
    Q_OBJECT
  public:
    TFormClipboard(Notizblock& notepad, Session& session, QWidget* parent = nullptr);
    ~TFormClipboard() override;

    // The tray menu's check item "Notizblock", kept in step with the window.
    void setTrayAction(QAction* action);

    // Load_Clipboard: empties the fields and reads the notepad file; without
    // a file the notepad is shown centred over `defaultArea` (the main
    // window's area).
    void Load_Clipboard(const QRect& defaultArea);
    // Save_Clipboard: the fields become Notiz1 to Notiz4, then the file is
    // written with the shown state and the position.
    void Save_Clipboard();
    // Empties the fields and hides the notepad (signing out).
    void clearAll();

    // The area a notepad without a file is centred over (the main window's).
    void setDefaultArea(std::function<QRect()> area) { m_defaultArea = std::move(area); }
    // Module
    void load() override;
    void clear() override { clearAll(); }
    void signOut() override;

    bool isShown() const { return m_shown; }
    QPlainTextEdit* field(int index) const { return m_fields.at(std::size_t(index)); }
    QTimer* Timer_Save() const { return m_timer; }
    QToolButton* closeButton() const { return m_close; }

  public slots:
    // The save timer fired: stop it and save.
    void Timer_SaveTimer();
    // The tray item was toggled (its new check state).
    void trayToggled(bool checked);
    // The close button "x".
    void Button_SchliessenClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<QRect()> m_defaultArea;
    bool m_unsaved = false;  // the last save failed
    void setShown(bool shown);
    void fieldChanged();

    Notizblock& m_data;
    Session& m_session;
    QImage m_background;
    std::array<QPlainTextEdit*, 4> m_fields{};
    QToolButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<QAction> m_tray;
    bool m_shown = false;
    bool m_loading = false;
    bool m_dragging = false;
    bool m_pressed = false;
    QPoint m_dragOffset;
};

}  // namespace mw
