/*
 * Runs the wizard step where the blocks of the designed circuit get their parameters and where
 * their second bit inputs and word inputs are wired to signals. Activation walks the circuit from
 * its output to the first unset item, which becomes the highlighted target and keeps Next off, and
 * then puts a push button beside the optional inputs. A click looks up the item and pin behind the
 * button, asks the select dialog and changes the links in the design set. A double click edits an
 * item and may move the target on. The button table and the target hold plain item pointers, so
 * they depend on the circuit they were made from.
 */
#include "wizard/ui/settingpage.h"

#include "model/fbddoc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/signaltabs.h"
#include "wizard/ui/wizardsheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace {

// A message of the table with its printf-style argument filled in.
int ShowWithName(unsigned id, const QString& name, MessageButtons buttons = MessageButtons::Ok)
{
    // The name goes in by plain text replacement and not through a printf call, so a percent sign
    // in a device name stays as it is. The icon follows from the buttons: a lone OK gives a
    // warning, other choices a question.
    kal::platform::Message m;
    m.stringId = id;
    m.text = kal::platform::LoadString(id).replace(QStringLiteral("%s"), name);
    m.icon = buttons == MessageButtons::Ok ? MessageIcon::Warning : MessageIcon::Question;
    m.buttons = buttons;
    return kal::platform::messageService()->show(m);
}

// A Boolean item that only passes one signal on needs no parameters.
bool IsPassThroughBool(const CWizCircuitNode* node)
{
    return dynamic_cast<const CWizBool*>(node->GetItem()) && node->GetNoOfLinks() == 1;
}

} // namespace

// ---------------------------------------------------------------- select signal

CSelectSignalDlg::CSelectSignalDlg(int flags, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_24621"));
    setWindowTitle(QStringLiteral("Select Signal"));
    auto* grid = new QGridLayout(this);
    // Builds one row of label, middle column and button. Flags of 0 offer each row; otherwise a
    // row is live only if its bit is set. With flags 256 the Select row is enabled, while New (256
    // & 1 = 0) and Remove (256 & 16 = 0) are greyed.
    auto add = [&](int row, int textId, const QString& text, int buttonId, const QString& caption, int offer, int result) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::number(textId));
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::number(buttonId));
        // With auto default left on, a row button that has the focus would take the Enter key away
        // from Select.
        button->setAutoDefault(false);
        const bool offered = flags == 0 || (flags & offer);
        label->setEnabled(offered);
        button->setEnabled(offered);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 2);
        mC_Buttons[buttonId] = button;
    };
    add(0, 53321, QStringLiteral("Push \"New\", if you want to choose new signal."), 53320, QStringLiteral("New"), OfferNew, New);
    add(1, 53322, QStringLiteral("Input Signal Number and Press \"Select\",\n if you want to choose existing signal."), 1,
        QStringLiteral("Select"), OfferSelect, Selected);
    mp_Edit = new QLineEdit(this);
    mp_Edit->setObjectName(QStringLiteral("53323"));
    mp_Edit->setAlignment(Qt::AlignCenter);
    mp_Edit->setEnabled(flags == 0 || (flags & OfferSelect));
    TypeInUpperCase(mp_Edit);
    grid->addWidget(mp_Edit, 1, 1);
    add(2, 53324, QStringLiteral("Push \"Remove\", if you want to remove."), 53301, QStringLiteral("Remove"), OfferRemove,
        Removed);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    // reject makes exec return 0, which matches none of the answers the choosers test for, so they
    // leave without a change.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(cancel, 3, 2);
    mC_Buttons[2] = cancel;
    // The [] lookup would insert a null button for an id that is not there, so this has to stay
    // below the call that adds the Select row.
    if (mC_Buttons[1]->isEnabled())
        mC_Buttons[1]->setDefault(true);
}

QString CSelectSignalDlg::Text() const
{
    return mp_Edit->text().toUpper();
}

QPushButton* CSelectSignalDlg::Button(int id) const
{
    // An id without a button gives null; find is used so that asking does not add an entry.
    const auto it = mC_Buttons.find(id);
    return it == mC_Buttons.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- page

CSettingFunctionPage::CSettingFunctionPage() : CCircuitSettingPage(NodeMode)
{
    // Whatever replaces this has to return one of the Result values and leave the signal number in
    // the dialog's edit, because the choosers read Text after the call.
    mfn_RunSelect = [](CSelectSignalDlg& dialog) { return dialog.exec(); };
}

// Depth first from the output along the bit inputs: the first item whose
// parameters are not set.
CWizCircuitNode* CSettingFunctionPage::FindUnsetNode(CWizCircuitNode* node, std::vector<CWizCircuitNode*>& seen)
{
    // The seen list stops the walk at a node met before, so a loop or a shared branch cannot make
    // it recurse without end. A null node is an input with nothing on it. A pass-through item ends
    // its branch.
    if (!node || std::find(seen.begin(), seen.end(), node) != seen.end() || IsPassThroughBool(node))
        return nullptr;
    seen.push_back(node);
    CWizBlockItem* item = node->GetItem();
    // The node is tested before its inputs, so the unset item nearer the output comes first; among
    // inputs the lower pin number wins.
    if (!item->IsEdited())
        return node;
    // Pin i and neighbour i belong together. BitIn2 and WordIn pins are not followed, so an item
    // reached only through those does not hold back Next.
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        if (item->GetPinObj(i)->GetPinType() != CWizPin::BitIn)
            continue;
        if (CWizCircuitNode* found = FindUnsetNode(node->GetNeighbour(i), seen))
            return found;
    }
    return nullptr;
}

void CSettingFunctionPage::FindNextTarget()
{
    CWizCircuitMap* circuit = Circuit();
    CWizCircuitNode* root = nullptr;
    // Without a circuit or an output item the root stays null, the walk finds nothing and the
    // branch that enables Next is taken.
    if (circuit && circuit->GetOutputItem())
        circuit->FindNode(circuit->GetOutputItem(), root);
    std::vector<CWizCircuitNode*> seen;
    CWizCircuitNode* next = FindUnsetNode(root, seen);
    if (next) {
        mp_Target = next->GetItem();
        if (GetSheet())
            GetSheet()->EnableButtons(CZNTWizardSheet::BackOn);
        HighlightNode(next);
    } else {
        mp_Target = nullptr;
        if (GetSheet())
            GetSheet()->EnableButtons(CZNTWizardSheet::BackOn | CZNTWizardSheet::NextOn);
        ClearHighlight();
    }
}

bool CSettingFunctionPage::OnSetActive()
{
    // If the base page refuses to be shown, no target is picked and no buttons are made.
    if (!CCircuitSettingPage::OnSetActive())
        return false;
    FindNextTarget();
    MakeButtons();
    return true;
}

bool CSettingFunctionPage::OnKillActive(bool forward)
{
    // The buttons point at items that other pages may change, so they go when the page is left and
    // OnSetActive makes them afresh.
    RemoveButtons();
    return CCircuitSettingPage::OnKillActive(forward);
}

void CSettingFunctionPage::Relayout()
{
    CCircuitSettingPage::Relayout();
    // A button whose item is not in the circuit gets a null rectangle and is hidden but kept, so
    // it can come back at a later layout.
    for (auto& [id, b] : mC_Buttons) {
        const QRect r = ButtonRect(b.item, b.pin);
        b.button->setVisible(!r.isNull());
        if (!r.isNull())
            b.button->setGeometry(r);
    }
    // The highlight is placed again because the target's node may have moved.
    if (mp_Target)
        HighlightItem(mp_Target);
}

// "Clear" beside second bit inputs, "Word" beside word inputs, of every
// item that stands in the circuit with inputs.
void CSettingFunctionPage::MakeButtons()
{
    RemoveButtons();
    CWizCircuitMap* circuit = Circuit();
    if (!circuit)
        return;
    // Going by pin type first fixes the order of the ids. Two items with one pin of each type get
    // 57600 and 57601 for their second bit inputs, then 57602 and 57603 for their word inputs.
    for (int type : {int(CWizPin::BitIn2), int(CWizPin::WordIn)}) {
        for (CWizBlockItem* item : circuit->Items()) {
            CWizCircuitNode* node = nullptr;
            if (!circuit->FindNode(item, node) || !node || node->GetNoOfLinks() <= 1)
                continue;
            for (int pin = 0; pin < item->GetNoOfPins(); ++pin) {
                if (item->GetPinObj(pin)->GetPinType() != type)
                    continue;
                const int id = mi_NextId++;
                auto* button = new QPushButton(kal::platform::LoadString(type == CWizPin::WordIn ? 24711 : 24710), this);
                button->setObjectName(QString::number(id));
                button->setAutoDefault(false);
                button->setFont(font());
                // The handler carries the id and not the item, so a click goes through the table
                // and an id no longer in it is ignored.
                connect(button, &QPushButton::clicked, this, [this, id] { ButtonClicked(id); });
                mC_Buttons[id] = {item, pin, button};
                const QRect r = ButtonRect(item, pin);
                if (!r.isNull()) {
                    button->setGeometry(r);
                    button->show();
                } else {
                    button->hide();
                }
            }
        }
    }
}

void CSettingFunctionPage::RemoveButtons()
{
    // The widgets are deleted at once, so this should not run while one of them is still emitting
    // clicked. The choosers call Relayout instead, which keeps the buttons alive. The ids start
    // over so that each rebuild numbers them alike.
    for (auto& [id, b] : mC_Buttons)
        delete b.button;
    mC_Buttons.clear();
    mi_NextId = kFirstButton;
}

QPushButton* CSettingFunctionPage::ButtonOf(CWizBlockItem* item, int pin) const
{
    for (const auto& [id, b] : mC_Buttons)
        if (b.item == item && b.pin == pin)
            return b.button;
    return nullptr;
}

QRect CSettingFunctionPage::ButtonRect(CWizBlockItem* item, int pin)
{
    CWizCircuitNode* node = nullptr;
    CWizCircuitMap* circuit = Circuit();
    if (!circuit || !circuit->FindNode(item, node) || !node)
        return {};
    // The button ends 5 pixels left of the pin and is centred on its height. If 22 by 10 dialog
    // units come to 44 by 20 pixels, a pin at (200, 100) gives x = 200 - 5 - 44 = 151 and y = 100
    // - 10 = 90; the shift below for pin 2 of type 2009 makes that y 95.
    const QPoint p = item->GetItemRect(node->GetRect()).TopLeft() + item->GetPinObj(pin)->GetPosition();
    const QSize size = CWizDialogUnits(this).Size(22, 10);
    QRect r(p.x() - 5 - size.width(), p.y() - size.height() / 2, size.width(), size.height());
    if (item->IsA() == 2009 && pin == 2)
        r.translate(0, 5);
    return r;
}

void CSettingFunctionPage::ButtonClicked(int id)
{
    const auto it = mC_Buttons.find(id);
    if (it == mC_Buttons.end())
        return;
    CWizBlockItem* item = it->second.item;
    const int pin = it->second.pin;
    // MakeButtons makes buttons for two pin types, so what is not a second bit input here is
    // handled as a word input.
    if (item->GetPinObj(pin)->GetPinType() == CWizPin::BitIn2)
        ChooseSecondInput(item, pin);
    else
        ChooseWordSource(item, pin);
}

void CSettingFunctionPage::Disconnect(CWizBlockItem* source, int sourcePin, CWizBlockItem* item, int pin)
{
    // Both ends of the link are cleared and both items marked as changed. A null source or a
    // missing source pin just leaves that side out.
    if (CWizPin* p = source ? source->GetPinObj(sourcePin) : nullptr)
        p->Disconnect();
    item->GetPinObj(pin)->Disconnect();
    item->SetChanged();
    if (source)
        source->SetChanged();
}

CWizBlockItem* CSettingFunctionPage::FindSignal(const QString& text)
{
    unsigned code = 0, number = 0;
    if (!ParseSignalNumber(text, code, number))
        return nullptr;
    CWizBlockSet* design = GetDesignSet();
    // Special signals are tried first, and one already in the design is reused, so a type is not
    // made twice. A new one is in the design before it is returned, which is why the choosers pass
    // a signal of the wrong kind to RemoveIfUnreferenced.
    if (const int type = GetSpecialSigType(code, number); type > 0) {
        if (CWizBlockItem* special = design->FindSpecialSig(type))
            return special;
        auto* sig = new CWizSig;
        sig->SetIdMap(design);
        sig->SetSpecialSig(type, GetDocument());
        design->AddItem(sig);
        return sig;
    }
    // The design's own item takes precedence over the one from the device, so a signal already in
    // use is found as it stands there.
    CWizBlockItem* item = design->FindItem(code, number);
    if (!item)
        item = design->GetDeviceItem(code, number);
    if (!item) {
        // The document decides which message is shown: a block with this number exists but could
        // not be offered as an item, or there is no such block.
        const bool exists = GetDocument() && GetDocument()->mfpC_GetBlockItem(code, number);
        kal::platform::ShowMessage(exists ? 24707 : 24712, MessageIcon::Warning);
    }
    return item;
}

void CSettingFunctionPage::ChooseWordSource(CWizBlockItem* item, int pin)
{
    CWizBlockSet* design = GetDesignSet();
    CWizBlockItem* current = design->FindConnected(item, pin);
    CSelectSignalDlg dialog(CSelectSignalDlg::OfferSelect | (current ? CSelectSignalDlg::OfferRemove : 0), this);
    const int answer = mfn_RunSelect(dialog);
    // The link is cut before RemoveIfUnreferenced, which should find the old source without it. A
    // Removed answer with no current source falls through to the last branch and changes nothing.
    if (answer == CSelectSignalDlg::Removed && current) {
        Disconnect(current, current->GetWordOutputPinNo(), item, pin);
        design->RemoveIfUnreferenced(current);
    } else if (answer == CSelectSignalDlg::Selected) {
        CWizBlockItem* s = FindSignal(dialog.Text());
        // Choosing the source that is already connected has to stop here: the code below would
        // connect it again and then clear its output pin as that of the old source.
        if (!s || s == current)
            return;
        // A terminal counts as empty if it is an I/O signal without an icon name, or vacant with
        // no connection. An 'I' terminal becomes a meter if the user agrees, and its pin 0 is made
        // a word output before the output pin is looked up below. An 'O' terminal gets a message
        // and still has to pass that lookup.
        const bool emptyTerminal = (s->IsIOSignal() && s->GetIconName().isEmpty()) || (s->IsVacant() && !s->HasConnection());
        if (emptyTerminal) {
            if (s->GetDeviceCode() == 'I') {
                if (ShowWithName(24713, s->GetDeviceName(), MessageButtons::YesNo) != kal::platform::IdYes)
                    return;
                s->SetIconName("METER");
                s->GetPinObj(0)->SetPinType(CWizPin::WordOut);
            } else if (s->GetDeviceCode() == 'O') {
                ShowWithName(24716, s->GetDeviceName());
            } else {
                return;
            }
        } else if (s->IsVacant()) {
            kal::platform::ShowMessage(24658, MessageIcon::Error);
            return;
        }
        // A result of -1 means the signal has no word output. It is handed to RemoveIfUnreferenced
        // because FindSignal may just have made it.
        if (s->GetWordOutputPinNo() == -1) {
            ShowWithName(24715, s->GetDeviceName());
            design->RemoveIfUnreferenced(s);
            return;
        }
        item->Connect(pin, s, s->GetWordOutputPinNo());
        design->GetCircuitMap()->InsertItem(s);
        // Only the old source's pin is cleared. The Disconnect method would also clear the item's
        // own pin, which holds the new source by now.
        if (current) {
            if (CWizPin* p = current->GetPinObj(current->GetWordOutputPinNo()))
                p->Disconnect();
            design->RemoveIfUnreferenced(current);
        }
    } else {
        return;
    }
    Relayout();
    FindNextTarget();
    update();
}

void CSettingFunctionPage::ChooseSecondInput(CWizBlockItem* item, int pin)
{
    CWizBlockSet* design = GetDesignSet();
    CWizBlockItem* current = design->FindConnected(item, pin);
    // The flags are 256 + 1 = 257 for a free pin and 273 with Remove added for a connected one.
    CSelectSignalDlg dialog(CSelectSignalDlg::OfferSelect | CSelectSignalDlg::OfferNew
                                | (current ? CSelectSignalDlg::OfferRemove : 0),
                            this);
    const int answer = mfn_RunSelect(dialog);
    CWizBlockItem* s = nullptr;
    if (answer == CSelectSignalDlg::Removed && current) {
        Disconnect(current, current->GetOutputPinIndex(), item, pin);
        // SetSpecialSigDrive is told of each change to this input: null when the signal goes, the
        // new signal when one is connected.
        design->SetSpecialSigDrive(item, nullptr);
        design->RemoveIfUnreferenced(current);
    } else if (answer == CSelectSignalDlg::New) {
        s = design->CreateItem(2001);
        if (!s)
            return;
        s->SetIconName("INPUT S");
    } else if (answer == CSelectSignalDlg::Selected) {
        s = FindSignal(dialog.Text());
        if (!s || s == current)
            return;
        // Only a signal of device type 0 may feed a second bit input; another one is refused and
        // dropped if nothing else uses it.
        if (s->GetDeviceType() != 0) {
            kal::platform::ShowMessage(24676, MessageIcon::Warning);
            design->RemoveIfUnreferenced(s);
            return;
        }
        // An unused I/O terminal is taken over only after a Yes. Code 'I' becomes "INPUT S",
        // another code "OUTPUT S".
        if (s->IsIOSignal() && (s->GetIconName().isEmpty() || s->IsVacant())) {
            if (ShowWithName(24713, s->GetDeviceName(), MessageButtons::YesNo) != kal::platform::IdYes)
                return;
            s->SetIconName(s->GetDeviceCode() == 'I' ? "INPUT S" : "OUTPUT S");
        }
    } else {
        return;
    }
    // After a removal s is null and there is nothing to connect. Otherwise the new link is made
    // first and then the old source is released, as for word inputs.
    if (s) {
        item->Connect(pin, s, s->GetOutputPinIndex());
        design->GetCircuitMap()->InsertItem(s);
        design->SetSpecialSigDrive(item, s);
        if (current) {
            if (CWizPin* p = current->GetPinObj(current->GetOutputPinIndex()))
                p->Disconnect();
            design->RemoveIfUnreferenced(current);
        }
    }
    // The target is not looked for again, unlike after a word choice; its walk does not follow
    // this kind of pin.
    Relayout();
    update();
}

void CSettingFunctionPage::OnNodeDblClk(Qt::KeyboardModifiers, CWizCircuitNode* node)
{
    if (!node || IsPassThroughBool(node))
        return;
    CWizBlockItem* item = node->GetItem();
    // The target is dropped before the dialog opens, so the Relayout below does not highlight it
    // again. If the item is still unset afterwards, FindNextTarget can pick it once more. Editing
    // another item leaves the target where it is.
    if (item == mp_Target) {
        mp_Target = nullptr;
        ClearHighlight();
    }
    item->EditParam(Circuit(), this);
    Relayout();
    // This also runs when nothing was left to set, so an edit that leaves an item unset turns Next
    // off again.
    if (!mp_Target)
        FindNextTarget();
    update();
}
