#pragma once
// The tabs on which the signal pages choose signals: the output or input
// terminals of the main sheet (an icon is put on a terminal by choosing the
// icon and clicking the terminal, and taken off by dragging the terminal
// onto the waste bin), and four slots for internal signals chosen by number
// or created new. All tabs of a page share one selection limit and count;
// a tab tells its page how many signals it holds whenever that may change.
#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <vector>

class CFBDDoc;
class CSelectSignalPage;
class CWizBlockItem;
class CWizBlockItemMap;
class CWizBlockSet;
class CWizMapWWToOb;
class QItemSelection;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// A typed signal number ("B5", "k01"): its device letter and number; FALSE
// after saying so when the text is too short to name one.
bool ParseSignalNumber(const QString& text, unsigned& code, unsigned& number);

// A signal number box: letters turn to upper case as they are typed, and
// the cursor stays where the user typed.
void TypeInUpperCase(QLineEdit* edit);

class CSignalTab : public QWidget {
    Q_OBJECT
public:
    enum Type { OutputTerminals = 0, InputTerminals = 1, Internal = 2, TimeSwitch = 3 };

    CSignalTab(int type, CSelectSignalPage* page);
    ~CSignalTab() override;

    virtual void Open() {}
    virtual void Shown() {}
    virtual bool SelectSignal(CWizBlockItem* item);
    virtual void GetSelection(CWizMapWWToOb* map) = 0;
    virtual void ClearSelection();
    QString Title() const;
    int TabType() const { return mi_Type; }

    static void SetMaxSelect(int n);
    static int GetMaxSelect();
    static int GetSelectCount();
    static bool IncSelect();
    static bool DecSelect();

protected:
    CWizBlockSet* Design() const;
    CFBDDoc* Document() const;
    // Tells the page (after the current event) how many signals this tab holds.
    void ReportCount(int count);
    // "Output can select n": the page's limit is reached.
    void ShowLimitReached();
    // The waste bin: signals dragged onto it are taken off.
    QLabel* MakeWasteBin();
    bool OverWasteBin(QPoint globalPoint) const;
    void ShowOpenBin(bool open);
    // The drag cursor while a signal is dragged towards the waste bin; the
    // cursor before it comes back at the drop.
    void SetDragCursor(bool on);
    // A key that turns the page or shows another tab hides the tab under a
    // drag: the drag ends there with no drop.
    void hideEvent(QHideEvent* event) override;
    virtual void EndDrag();

    CSelectSignalPage* mp_Page;
    int mi_Type;
    QLabel* mp_Bin = nullptr;
    bool mb_DragCursor = false;
};

class CTerminalTab : public CSignalTab {
    Q_OBJECT
public:
    CTerminalTab(int type, CSelectSignalPage* page);

    void Open() override;
    bool SelectSignal(CWizBlockItem* item) override;
    void GetSelection(CWizMapWWToOb* map) override;
    void ClearSelection() override;
    QListWidget* IconList() const { return mp_Icons; }
    QListWidget* TerminalList() const { return mp_Terminals; }
    QLabel* WasteBin() const { return mp_Bin; }
    // The terminal list's row of a device name, -1 when none.
    int RowOf(const QString& name) const;
    // The terminal's icon is taken off (the drag onto the bin).
    void ClearTerminal(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EndDrag() override;

private:
    int TerminalKind() const { return mi_Type == OutputTerminals ? 1 : 0; }
    CWizBlockItem* ItemOfRow(int row) const;
    void FillIconList();
    void FillTerminalList();
    // Why a row the user chose was cleared again.
    enum class Refusal { None, Analog, Limit };
    void TerminalSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    Refusal TerminalSelected(int row);
    void ApplyIcon(int row);
    int SelectedRows() const;

    QListWidget* mp_Icons = nullptr;
    QListWidget* mp_Terminals = nullptr;
    std::map<int, QByteArray> mC_IconNames;
    int mi_DragRow = -1;
    bool mb_Filled = false;
    // The tab is changing the selection itself: nothing to count.
    bool mb_OwnChange = false;
};

// A push button showing one item's icon, or an empty slot.
class CItemButton : public QPushButton {
    Q_OBJECT
public:
    explicit CItemButton(QWidget* parent);
    void SetItem(CWizBlockItem* item);
    CWizBlockItem* Item() const { return mp_Item; }
    void SetSelected(bool on);
    bool IsSelected() const { return mb_Selected; }

Q_SIGNALS:
    // The left button went down on an item and the mouse moved: the item
    // is being dragged (once per press).
    void dragStarted(QPoint globalPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CWizBlockItem* mp_Item = nullptr;
    bool mb_Selected = false;
    bool mb_Dragging = false;
};

// "Select Signal": the number of a signal, in upper case.
class CSignalNumberDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSignalNumberDlg(QWidget* parent);
    QString Text() const;
    QLineEdit* Edit() const { return mp_Edit; }

private:
    QLineEdit* mp_Edit;
};

class CInternalSignalTab : public CSignalTab {
    Q_OBJECT
public:
    static constexpr int kSlots = 4;

    explicit CInternalSignalTab(CSelectSignalPage* page);

    void Open() override;
    void Shown() override;
    bool SelectSignal(CWizBlockItem* item) override;
    void GetSelection(CWizMapWWToOb* map) override;
    void ClearSelection() override;
    CItemButton* SlotButton(int i) const { return mp_Slots[i]; }
    QPushButton* StartSelectButton() const { return mp_Start; }
    QPushButton* NewSignalButton() const { return mp_New; }
    QLabel* WasteBin() const { return mp_Bin; }
    const std::vector<CWizBlockItem*>& Selected() const { return mC_Selected; }
    // The signal a typed number names, or null after saying why.
    CWizBlockItem* ValidateSignal(const QString& text, bool& isNew);
    void StartSelect();
    void NewSignal();
    void RemoveSlot(int i);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void EndDrag() override;

private:
    void SelectSlot(int a);
    void ShowSlots();
    void Forget(CWizBlockItem* item);

    QPushButton* mp_Start = nullptr;
    QPushButton* mp_New = nullptr;
    CItemButton* mp_Slots[kSlots] = {};
    std::vector<CWizBlockItem*> mC_Selected;
    std::vector<CWizBlockItem*> mC_Created;
    int mi_Current = 0;
    int mi_DragSlot = -1;
};
