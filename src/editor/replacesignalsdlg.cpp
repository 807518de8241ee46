/*
 * Asks for a block to renumber and its new number, and closes with OK only if the pair can be
 * carried out. accept() copies both texts into members, mfb_CheckSignals passes them to the static
 * mfui_CheckSignals, and a failing check shows its message and puts the cursor in the field at
 * fault. The dialog changes nothing in the document; the caller reads the two texts after
 * acceptance and does the replacing.
 */
#include "editor/replacesignalsdlg.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/helpbutton.h"
#include "platform/messageservice.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These two ids serve several checks: stray characters, an empty text, a number out of range and
// the number 0.
constexpr unsigned kBadSource = 61975;
constexpr unsigned kBadDestination = 61978;

struct Ref {
    QChar letter;
    int number = 0;
};

// Needs a text that is not empty, since it reads the first character. "b12" gives B and 12, and a
// letter alone gives the number 0, which is refused later.
Ref split(const QString& text)
{
    return {text[0].toUpper(), text.mid(1).isEmpty() ? 0 : text.mid(1).toInt()};
}

bool digitsOnly(const QString& text)
{
    // Starts after the letter, so an empty text or a single character passes. isDigit also accepts
    // digits of other scripts; the comparison with '9' turns those away.
    for (int i = 1; i < text.size(); ++i)
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return false;
    return true;
}

// The controller's series decides how many block numbers there are.
bool numberFits(const Ref& r, int series)
{
    // Only the upper limit is tested here, so 0 passes and is caught later. Any letter other than
    // B and F fails.
    if (r.letter == u'B')
        return r.number <= (series == 1 ? 200 : 64);
    return r.letter == u'F' && r.number <= 100;
}

const CZNTBlockItem* itemOf(const CZNTDoc* doc, const Ref& r, bool withPartner)
{
    // Function blocks use their number as the id, while user functions are shifted: F1 is 9900 and
    // F100 is 9999.
    const int id = r.letter == u'F' ? r.number + 9899 : r.number;
    if (const CZNTBlockItem* item = doc->mfpC_GetBlockItem(id))
        return item;
    const CZNTDoc* partner = withPartner ? doc->mfpC_GetPartnerDoc() : nullptr;
    return partner ? partner->mfpC_GetBlockItem(id) : nullptr;
}

} // namespace

CZNTReplaceSignalsDlg::CZNTReplaceSignalsDlg(CZNTDoc* doc, QWidget* parent) : QDialog(parent), mp_Doc(doc)
{
    setObjectName(QStringLiteral("IDD_2093"));
    setWindowTitle(QStringLiteral("Заменить  сигналы"));
    auto* grid = new QGridLayout(this);
    auto label = [this](const QString& text, int id) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignCenter);
        // The arrow between the fields passes 0 and so gets no object name.
        if (id)
            l->setObjectName(QStringLiteral("IDC_%1").arg(id));
        return l;
    };
    grid->addWidget(label(QStringLiteral("Источник "), 8585), 0, 0);
    grid->addWidget(label(QStringLiteral("Адресат"), 8586), 0, 2);
    mp_Source = new QLineEdit(this);
    mp_Source->setObjectName(QStringLiteral("IDC_8584"));
    mp_Destination = new QLineEdit(this);
    mp_Destination->setObjectName(QStringLiteral("IDC_8080"));
    // Four characters hold the letter and three digits, enough for B200 and F100.
    for (QLineEdit* edit : {mp_Source, mp_Destination})
        edit->setMaxLength(4);
    grid->addWidget(mp_Source, 1, 0);
    grid->addWidget(label(QStringLiteral("-->"), 0), 1, 1);
    grid->addWidget(mp_Destination, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8455"), 0x20000 + 2093);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTReplaceSignalsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 3);
    mp_Source->setFocus();
}

// Runs the checks in a fixed order and returns at the first failure. atSource is set before each
// check that concerns one field, so it is right at whichever return is taken; after a result of 0
// it has no meaning.
unsigned CZNTReplaceSignalsDlg::mfui_CheckSignals(const CZNTDoc* doc, const QString& source,
                                                  const QString& destination, bool& atSource)
{
    // Stray characters in either text are named before an empty one.
    atSource = true;
    if (!digitsOnly(source))
        return kBadSource;
    atSource = false;
    if (!digitsOnly(destination))
        return kBadDestination;
    atSource = true;
    if (source.isEmpty())
        return kBadSource;
    atSource = false;
    if (destination.isEmpty())
        return kBadDestination;
    // Splitting must wait until both texts are known not to be empty.
    const Ref from = split(source), to = split(destination);
    atSource = true;
    if (!numberFits(from, doc->mfi_Series()))
        return kBadSource;
    atSource = false;
    if (!numberFits(to, doc->mfi_Series()))
        return kBadDestination;
    if (from.letter != to.letter)
        return 61996;
    // Equality is tested before zero, so B0 to B0 reports equal numbers and not a bad source.
    if (from.number == to.number)
        return 61979;
    atSource = true;
    if (from.number == 0)
        return kBadSource;
    atSource = false;
    if (to.number == 0)
        return kBadDestination;
    atSource = true;
    // Blocks are looked up in the partner document as well, user functions only in the given one.
    // The test for a free destination below follows the same rule.
    const CZNTBlockItem* found = itemOf(doc, from, from.letter == u'B');
    if (!found)
        return 61976;
    // A block placed in the display manager's window exists but may not be renumbered here.
    if (from.letter == u'B' && found->mfi_GetWndId() == CFBDDoc::kDispManagerWndId)
        return 61997;
    atSource = false;
    if (itemOf(doc, to, to.letter == u'B'))
        return 61977;
    return 0;
}

bool CZNTReplaceSignalsDlg::mfb_CheckSignals()
{
    bool atSource = true;
    const unsigned message = mfui_CheckSignals(mp_Doc, mC_Source, mC_Destination, atSource);
    if (!message)
        return true;
    kal::platform::ShowMessage(message, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok);
    QLineEdit* edit = atSource ? mp_Source : mp_Destination;
    edit->setFocus();
    edit->selectAll();
    return false;
}

// The members must be filled before the check, which reads them and not the edits. After a refusal
// they hold the refused texts and the dialog stays open.
void CZNTReplaceSignalsDlg::accept()
{
    mC_Source = mp_Source->text();
    mC_Destination = mp_Destination->text();
    if (mfb_CheckSignals())
        QDialog::accept();
}
