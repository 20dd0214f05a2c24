#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mw {

class Session;

// The notification window "Erinnerung(en)": up to three fired reminders, one
// per tab, each with its follow-up choice. It is created once and hidden
// between uses; "OK" is the only way out.
class TFormNotification : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kSlots = 3;

    explicit TFormNotification(Session& session, QWidget* parent = nullptr);
    ~TFormNotification() override;

    // The first free slot (0, 1, 2), or -1 when all three are taken.
    int freeSlot() const;
    // Puts a fired reminder into a slot; the follow-up starts with the standard values.
    void fillSlot(int slot, const QString& title, const QString& firingText, const QString& classId,
                  const QStringList& description);
    // Shows the window on top of the others without taking the focus.
    void showOnTop();
    // Where the window is centred when it is shown.
    void setCenterWidget(QWidget* widget) { m_center = widget; }

    // The "OK" button.
    void Button_OKClick();

    // State of a slot, for the program and its tests.
    bool slotVisible(int slot) const;
    bool slotSeen(int slot) const;
    QString slotCaption(int slot) const;
    QString slotClassId(int slot) const;
    QString slotTitle(int slot) const;

    // The controls of a slot.
    QTabWidget* tabs() const { return m_tabs; }
    QLabel* captionLabel(int slot) const;
    QPlainTextEdit* descriptionMemo(int slot) const;
    QComboBox* procedureBox(int slot) const;
    QLineEdit* amountEdit(int slot) const;
    QComboBox* unitBox(int slot) const;
    QCheckBox* standardBox(int slot) const;
    QPushButton* okButton() const { return m_ok; }

  signals:
    // "Erinnerung löschen" for a reminder.
    void deleteRequested(const QString& classId);
    // "Nochmals erinnern in...": the reminder is due again after this many minutes.
    void snoozeRequested(const QString& classId, qint64 minutes);
    // The last "OK": the tray goes back to idle.
    void trayResetRequested();
    // The window was closed and emptied; the reminder file is to be saved.
    void closed();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Slot {
        QWidget* page = nullptr;
        QLabel* caption = nullptr;
        QString classId;  // the caption label's hidden hint
        QPlainTextEdit* memo = nullptr;
        QComboBox* procedure = nullptr;
        QLineEdit* amount = nullptr;
        QComboBox* unit = nullptr;
        QCheckBox* standard = nullptr;
        bool seen = false;
    };

    void buildSlot(int index);
    void applyEnableRule(int slot);
    void emptySlot(int slot);
    void markCurrentSeen();
    void closeWindow();
    void resetSlots();
    bool amountKeyAllowed(QKeyEvent* key) const;

    Session& m_session;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    std::array<Slot, kSlots> m_slots;
    QWidget* m_center = nullptr;
    bool m_closing = false;
};

}  // namespace mw
