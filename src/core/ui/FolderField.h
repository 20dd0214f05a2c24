#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace mw {

// A folder path field with a button that opens a folder dialog under the
// field's title; the chosen folder goes into the field with a trailing "/".
class FolderField : public QWidget {
    Q_OBJECT
  public:
    FolderField(const QString& dialogTitle, QWidget* parent = nullptr);

    QString folder() const;
    void setFolder(const QString& folder);
    QString dialogTitle() const { return m_title; }
    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // How the folder is chosen: (title, start folder) -> chosen folder or empty
    // (cancelled). The default is the desktop's folder dialog.
    using Chooser = std::function<QString(const QString& title, const QString& start)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    // Opens the folder dialog and takes its choice.
    void choose();

  private:
    QString m_title;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    Chooser m_chooser;
};

}  // namespace mw
