#pragma once

#include <QWidget>

class QCheckBox;

namespace mw {

class HotKeyEdit;
class Session;

// The "Einstellungen" tab of the administration page: the global hotkey and
// the backup copies.
class SettingsTab : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsTab(Session& session, QWidget* parent = nullptr);

    QCheckBox* hotKeyBox() const { return m_hotKeyOn; }
    HotKeyEdit* hotKeyField() const { return m_hotKey; }
    QCheckBox* copiesBox() const { return m_copies; }

    // Shows the session's current option values.
    void showSettings();

    void CheckBox_HotkeyClick();
    void HotKey_Change(const QString& text);
    void CheckBox_KopienClick();

  private:
    Session& m_session;
    QCheckBox* m_hotKeyOn = nullptr;
    HotKeyEdit* m_hotKey = nullptr;
    QCheckBox* m_copies = nullptr;
};

}  // namespace mw
