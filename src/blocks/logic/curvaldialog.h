#pragma once
// The current-value dialogs of the timers and the counter: one entry per
// current value, each with its own write button that sends that value to
// the running controller. The dialog takes its copy of the block's current
// values once, when it is built; a write stores every entered value in the
// block and sends the one of its button.
#include <QDialog>
#include <functional>
#include <vector>

class CZNTBlockItem;
class QGroupBox;
class QPushButton;

namespace kal::logic {

class CZNTCountEntry;

struct ZNTCurFieldDesc {
    const char* caption;
    int sliderId, editId, spinId, unitId, writeId;
    int valueKind;
    int maximum = 32767;
    int minimum = 0;
    int rangeId = 0; // the range text's control id (0: unnamed)
};

struct ZNTCurValDesc {
    int dialogId = 0;
    const char* caption = "";
    std::vector<ZNTCurFieldDesc> fields;
    const char* writeText = "Запись в контроллер";
    int helpContext = 0x20000 + 111;
    // The block keeps a written value only once the controller took it.
    bool storeAfterWrite = false;
    // Ids of the "Закрыть" and help buttons in this dialog's template (2:
    // the template's Cancel button).
    int closeId = 1104;
    int helpId = 8130;
    // The value edits take at most five characters.
    bool limitLength = true;
    // Emptying a value edit leaves its slider at the last value.
    bool emptyKeepsSlider = false;
    // A typed value out of range is refused at once, not only by the write.
    bool checkTyping = false;
    // Enter writes the value instead of closing the dialog.
    bool writeIsDefault = false;
};

class CZNTCurValDlg : public QDialog {
    Q_OBJECT
public:
    using Getter = std::function<std::vector<qint64>()>;
    using Setter = std::function<void(const std::vector<qint64>&)>;

    // `unitText` stands beside every time; `store` is empty where a write
    // sends the value without keeping it in the block.
    CZNTCurValDlg(CZNTBlockItem* block, const ZNTCurValDesc& desc, const Getter& get, Setter store,
                  const QString& unitText, QWidget* parent = nullptr);

    QGroupBox* mfp_Group(int i) const { return m_Groups[size_t(i)]; }
    CZNTCountEntry* mfp_Entry(int i) const { return m_Entries[size_t(i)]; }
    QPushButton* mfp_WriteButton(int i) const { return m_Writes[size_t(i)]; }
    // Writes value `i` as its write button does.
    void mf_Write(int i);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CZNTBlockItem* mp_Block;
    ZNTCurValDesc m_Desc;
    Setter m_Store;
    std::vector<QGroupBox*> m_Groups;
    std::vector<CZNTCountEntry*> m_Entries;
    std::vector<QPushButton*> m_Writes;
};

} // namespace kal::logic
