#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace mw {

class UserAdmin;

// The user editor ("Benutzer erstellen/ändern"): three numbered steps (name,
// password twice, data folder) beside the side panel "Benutzer", and
// "Fertig". Its tag is the mode: 0 new user, 1 change the signed-in user.
class TFormUser : public QDialog {
    Q_OBJECT
  public:
    explicit TFormUser(UserAdmin& admin, QWidget* parent = nullptr);

    // Mode 0: a new user, the folder field preset to `folder`.
    void openNew(const QString& folder);
    // Mode 1: the signed-in user with its name, password and folder.
    void openChange(const QString& name, const QString& pass, const QString& folder);

    // Fills the fields for a mode without showing the window (open* then exec()).
    void prepare(int mode, const QString& name, const QString& pass, const QString& folder);

    int tag() const { return m_tag; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_pass; }
    QLineEdit* repeatField() const { return m_repeat; }
    QLineEdit* folderField() const { return m_folder; }

    // The folder dialog; returns the chosen folder or an empty text. Tests
    // replace it.
    void setFolderChooser(std::function<QString(const QString& start)> chooser);
    // A click into the folder field: the folder dialog, then the chosen folder
    // plus the separator in the field.
    void Edit_OrdnerClick();

    // "Fertig": the checks, then the change; the window closes on success.
    void Button_FertigClick();

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    UserAdmin& m_admin;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_pass = nullptr;
    QLineEdit* m_repeat = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_fertig = nullptr;
    int m_tag = 0;
    QString m_oldName;
    std::function<QString(const QString&)> m_chooseFolder;
};

}  // namespace mw
