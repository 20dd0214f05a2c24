#pragma once

// A private X server (Xvfb) for the tests that start the real program: it
// picks a free display number itself, and is ended with the object.

#include <QProcess>
#include <QString>

namespace mw::test {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether Xvfb is installed.
    static bool Available();

    // Starts the server and waits until it takes connections; false (with the
    // reason in `why`) when it does not come up.
    [[nodiscard]] bool start(QString* why = nullptr);

    // The display name for DISPLAY (":123"); empty before start().
    QString name() const { return m_name; }

    // Whether windows can be looked for (xdotool is installed).
    bool canSeeWindows() const { return !m_xdotool.isEmpty(); }

    // Whether a visible top-level window whose caption matches the pattern
    // exists; false when it cannot be told (see canSeeWindows()).
    bool windowVisible(const QString& captionPattern) const;

  private:
    QProcess m_server;
    QString m_name;
    QString m_xdotool;
};

}  // namespace mw::test
