#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mw {

class AddressBook;

// The contact editor "Adressbuch": step 1 the name, step 2 the contact data,
// step 3 the letter group, and "Fertig". Shown modally; closing it clears
// every field, sets the group box back to "AB" and returns to the new-contact
// mode.
class TFormAddresses : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAddresses(AddressBook& book, QWidget* parent = nullptr);
    ~TFormAddresses() override;

    static constexpr int kFieldMax = 100;

    // A new contact: the group box at the current group.
    void prepareNew();
    // The contact `index` of the current group: its fields filled in, the
    // group box at the current group. False when there is no such contact.
    bool prepareEdit(int index);
    void showNew();
    void showEdit(int index);

    // The contact being edited, -1 for a new one.
    int editedIndex() const { return m_edit; }

    // "Fertig": an empty name gives the warning "Kontaktname"; otherwise the
    // contact is stored and the editor closes. Returns true when stored.
    bool Button_FertigClick();

    // The twelve fields in record order (Edit_Name ... Edit_Zusatz).
    QLineEdit* field(int i) const { return m_fields[std::size_t(i)]; }
    QComboBox* ComboBox_Register() const { return m_register; }

  signals:
    // The contact was stored; its index in the (now current) group.
    void stored(int index);

  protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void reset();

    AddressBook& m_book;
    std::array<QLineEdit*, 12> m_fields{};
    QComboBox* m_register = nullptr;
    QPushButton* m_fertig = nullptr;
    int m_edit = -1;
};

}  // namespace mw
