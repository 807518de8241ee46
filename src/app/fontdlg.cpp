#include "app/fontdlg.h"

#include "model/doc.h"
#include "model/helpbutton.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The sheets draw the program's texts in one of two weights: bold from this
// weight on, else regular. The question names the face so too.
constexpr int kDrawnBold = 600;

// The dialog finds the face's style by its name. A font made from weight and
// slant alone has none, and the dialog would open on the family's first
// style, which OK would then keep. The name is that of the face the font is
// drawn with, so the dialog opens on what the sheets show: families that
// call their slanted faces "Oblique" are not "italic" to the font database.
QFont fontDlgWithStyleName(QFont font)
{
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

QFont::Weight drawnWeight(const ZNTFontInfo& font)
{
    return font.mi_Weight >= kDrawnBold ? QFont::Bold : QFont::Normal;
}

} // namespace

CZNTFontDlg::CZNTFontDlg(const QFont& initial, QWidget* parent) : QFontDialog(fontDlgWithStyleName(initial), parent)
{
    setObjectName(QStringLiteral("IDD_FONT"));
    setOption(QFontDialog::DontUseNativeDialog);
    setOption(QFontDialog::ScalableFonts);
    // Faces are chosen for the program's own code page: the script list
    // and its label are not offered.
    for (QComboBox* scripts : findChildren<QComboBox*>()) {
        scripts->hide();
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == scripts)
                label->hide();
    }
    auto* box = findChild<QDialogButtonBox*>();
    auto* asDefault = new QPushButton(kal::platform::LoadString(61818), this);
    asDefault->setObjectName(QStringLiteral("IDC_34479"));
    asDefault->setAutoDefault(false);
    auto* help = new QPushButton(kal::platform::LoadString(61819), this);
    help->setObjectName(QStringLiteral("IDC_57670"));
    kal::model::SetHelpButton(help, 133082);
    if (box) {
        box->addButton(asDefault, QDialogButtonBox::ActionRole);
        box->addButton(help, QDialogButtonBox::HelpRole);
    }
    connect(asDefault, &QPushButton::clicked, this, &CZNTFontDlg::OnSetAsDefault);
}

unsigned CZNTFontDlg::mfui_QuestionOf(const QFont& font)
{
    const bool bold = font.weight() >= kDrawnBold, italic = font.italic();
    return bold && italic ? 61820 : bold ? 61821 : italic ? 61822 : 61823;
}

void CZNTFontDlg::OnSetAsDefault()
{
    const QFont font = currentFont();
    const int answer = kal::platform::ShowMessageArgs(mfui_QuestionOf(font),
                                                      {font.family(), QString::number(font.pointSize())},
                                                      kal::platform::MessageIcon::None,
                                                      kal::platform::MessageButtons::YesNo);
    mb_SetAsDefault = answer == kal::platform::IdYes;
}

namespace kal::app {

void OnDisplayFont(CZNTDoc* doc, QWidget* parent)
{
    // The dialog shows the family the sheets draw the stored face with; the
    // stored face stays unless another family is chosen.
    if (!doc)
        return;
    ZNTFontInfo& program = doc->mfr_Font();
    const QString stored = kal::platform::fromCp1251(program.mC_FaceName);
    QFont initial(kal::platform::mapFontFamily(stored), program.mi_Size);
    initial.setWeight(drawnWeight(program));
    initial.setItalic(program.mb_Italic != 0);
    CZNTFontDlg dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont font = dialog.selectedFont();
    if (font.family() != initial.family())
        program.mC_FaceName = kal::platform::toCp1251(font.family());
    program.mi_Size = font.pointSize() > 0 ? font.pointSize() : program.mi_Size;
    // The face's own weight: a demi-bold face is neither 400 nor 700.
    program.mi_Weight = font.weight();
    program.mb_Italic = font.italic() ? 1 : 0;
    if (dialog.mfb_GetSetAsDefault())
        CZNTDoc::mf_WriteFontSettings(program);
    doc->SetModifiedFlag();
    doc->UpdateAllViews();
}

} // namespace kal::app
