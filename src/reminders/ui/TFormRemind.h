#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>

#include "reminders/TRemDataRec.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace mw {

class ReminderList;
class Session;
class SoundPlayer;

// The reminder wizard "Erinnerungen": three pages (title and description; the
// moment; kind of signal and catch-up) that build a reminder's record. It is
// created once and hidden between uses; closing it resets every control.
class TFormRemind : public QDialog {
    Q_OBJECT
  public:
    // What "Fertig" hands over: the title and the record built from the
    // controls (with an empty c_ClassID; the receiver sets the identity).
    struct Result {
        QString title;
        TRemDataRec record;
    };
    TFormRemind(Session& session, ReminderList& list, SoundPlayer& sound, QString mediaFolder,
                QStringList standardSounds, QWidget* parent = nullptr);
    ~TFormRemind() override;

    // The window the wizard is centred on when it is shown.
    void setCenterWidget(QWidget* widget) { m_center = widget; }

    // The system sound folder (ends with "/") and its "*.wav" names.
    const QString& cMediaFolder() const { return m_mediaFolder; }
    const QStringList& standardSounds() const { return m_standardSounds; }

    // A new reminder: page 1, focus on the title.
    void showNew();
    // Fills the wizard from a reminder and shows it for editing it.
    void Edit_Erinnerung(const QString& title, const TRemDataRec& record);
    // A new reminder at a moment (the calendar's "Erinnerung").
    void showForMoment(const QDateTime& moment);
    // A new reminder for a task (the task editor's "Erinnerung erstellen"):
    // the fixed date, the task's title as description, the title selected.
    void showForTask(const QDate& date, const QString& description);

    // What a calendar event hands over ("Erinnerung erstellen" of the event
    // editors, "Erinnerung" of the calendar menu): the title (kept at
    // "unbenannt" when empty; shown selected), the description, the fixed
    // date and time text "hh:mm", and with `repeat` the repeat box checked
    // with the amount (1 to 30) and unit (0 "Jahre", 1 "Monate", 2 "Tage").
    struct EventValues {
        QString title;
        QString description;
        QDate date;
        QString time;
        bool repeat = false;
        int amount = 1;
        int unit = 0;
    };
    // Always a new reminder: an edit still open in the wizard is dropped.
    void showForEvent(const EventValues& values);

    // Page navigation: 1 to 3; "Weiter" on page 3 finishes.
    int c_Seite() const { return m_seite; }
    void Button_WeiterClick();
    void Button_ZurueckClick();

    // Builds the record from the controls; false (with a German message) when a
    // time or minute field does not convert.
    bool buildResult(Result& result);

    // The controls, named as the program names them.
    struct Controls {
        QLineEdit* Edit_Titel = nullptr;
        QPlainTextEdit* Memo_Beschreibung = nullptr;
        QRadioButton* RadioButton_Einmalig = nullptr;
        QDateEdit* DateEdit_Datum = nullptr;
        QLineEdit* Edit_Zeit = nullptr;
        QCheckBox* CheckBox_Wiederholen = nullptr;
        QComboBox* ComboBox_Periode = nullptr;
        QComboBox* ComboBox_Einheit = nullptr;
        QRadioButton* RadioButton_Mehrmalig = nullptr;
        QCheckBox* CheckBox_Takt = nullptr;
        QLineEdit* Edit_Takt = nullptr;
        QCheckBox* CheckBox_Zeit = nullptr;
        QLineEdit* Edit_MZeit = nullptr;
        QTabWidget* PageControl_Tage = nullptr;
        QRadioButton* RadioButton_Week = nullptr;
        QRadioButton* RadioButton_Month = nullptr;
        QCheckBox* CheckBox_Tag[7] = {};
        QListWidget* CheckListBox_Tage = nullptr;
        QCheckBox* CheckBox_Akustisch = nullptr;
        QRadioButton* RadioButton_Standard = nullptr;
        QComboBox* ComboBox_Standard = nullptr;
        QLabel* Label_PlayStandard = nullptr;
        QRadioButton* RadioButton_Individuell = nullptr;
        QComboBox* ComboBox_Individuell = nullptr;
        QLabel* Label_PlayIndividuell = nullptr;
        QCheckBox* CheckBox_Dauer = nullptr;
        QSpinBox* SpinEdit_Dauer = nullptr;
        QCheckBox* CheckBox_Visuell = nullptr;
        QCheckBox* CheckBox_Fenster = nullptr;
        QCheckBox* CheckBox_Tray = nullptr;
        QCheckBox* CheckBox_Nachholen = nullptr;
        QPushButton* Button_Zurueck = nullptr;
        QPushButton* Button_Weiter = nullptr;
    };
    const Controls& controls() const { return m_c; }

    // Puts a chosen sound file at the top of the file list and selects it.
    void addSoundFile(const QString& path);

    // The text of "Datei auswählen..." in the file list.
    static QString chooseFileText();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildSidePanel();
    void showPage();
    void showCentred();
    void resetControls();
    void finish();
    // Puts the reminder into the list and writes the file, then the history
    // entry. False when the file could not be written (shown; the list is
    // unchanged and the wizard keeps the user's input).
    bool store(const Result& result);
    void onFileListActivated(int index);

    Session& m_session;
    ReminderList& m_list;
    SoundPlayer& m_sound;
    QString m_mediaFolder;
    QStringList m_standardSounds;
    QWidget* m_center = nullptr;
    Controls m_c;
    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_stepLabels;
    int m_seite = 1;
    int m_fileIndex = -1;  // the file list's selection before "Datei auswählen..."
};

// Reads a time field of hours and minutes ("08:00", " 8:00", "8:00"); false
// when the text is not a time of day.
bool ParseHourMinute(const QString& text, QTime& time);

}  // namespace mw
