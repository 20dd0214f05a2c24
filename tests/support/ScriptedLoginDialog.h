#pragma once

#include <QList>
#include <utility>

#include "core/LoginDialog.h"

namespace mw {

// A login window for tests: plays scripted button clicks (name and password) in
// order; a scripted cancel, or the end of the script while the window is
// open, closes it with "Abbrechen".
// Records every request it was opened with and how many clicks it received.
class ScriptedLoginDialog : public LoginDialog {
  public:
    struct Click {
        QString name;
        QString password;
        bool cancel = false;
    };

    void click(const QString& name, const QString& password = {}) {
        m_clicks.append({name, password, false});
    }
    void cancel() { m_clicks.append({{}, {}, true}); }
    bool exec(const LoginRequest& request, const Accept& accept) override {
        requests.append(request);
        while (!m_clicks.isEmpty()) {
            const Click c = m_clicks.takeFirst();
            if (c.cancel) {
                return false;
            }
            ++clicks;
            if (accept(c.name, c.password)) {
                return true;
            }
        }
        return false;
    }

    QList<LoginRequest> requests;
    int clicks = 0;

  private:
    QList<Click> m_clicks;
};

}  // namespace mw
