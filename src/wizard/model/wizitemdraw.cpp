// Geometry and drawing of wizard items: the footprint (icon, device name
// beside it, option caption under its right side), placement in a circuit
// picture, and the pictures by item state.
#include "wizard/model/wizblockitem.h"

#include "model/doc.h"
#include "model/labeltext.h"
#include "platform/fonts.h"
#include "platform/strings.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizpin.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// One gap serves the name on either side of the icon and the option caption, so a change moves all
// of them and the bounds of each node.
constexpr int kNameGap = 7;
constexpr int kTextHeight = 14;
// Room reserved for the name in the footprint, whatever its text. The drawn name is measured
// instead, so a longer one reaches past the footprint while the layout stays independent of name
// length.
constexpr QSize kNameSpace(21, 14);
constexpr QSize kOptionSize(55, 14);

QFont WizardFont(const char* face, QFont::StyleHint hint)
{
    QFont font(kal::platform::mapFontFamily(QString::fromLatin1(face)));
    font.setStyleHint(hint);
    font.setPixelSize(kTextHeight);
    font.setWeight(QFont::Normal);
    return font;
}

QColor SystemColour(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return QGuiApplication::palette().color(group, role);
}

// Pin pictures: a short stub for bit pins, a thick one for word pins and a
// hollow one for the second bit input.
QImage PinPicture(int type)
{
    auto make = [](int kind) {
        QImage image(6, 5, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        if (kind == 1)
            p.fillRect(QRect(0, 0, 6, 5), Qt::black);
        else if (kind == 2)
            p.drawRect(QRect(0, 0, 5, 4));
        else
            p.fillRect(QRect(0, 1, 6, 3), Qt::black);
        return image;
    };
    // The three pictures are painted on the first call only; later calls return copies that share
    // the pixel data.
    static const QImage bit = make(0), word = make(1), second = make(2);
    if (type == CWizPin::WordIn || type == CWizPin::WordOut)
        return word;
    return type == CWizPin::BitIn2 ? second : bit;
}

} // namespace

// An empty rectangle adds nothing, not even its position. GetFootprintRect relies on this when
// GetOptionRect returns a zero-size rectangle.
DocRect UniteRects(const DocRect& a, const DocRect& b)
{
    if (b.IsRectEmpty())
        return a;
    if (a.IsRectEmpty())
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The name stands left of an 'I' device and right of the others, with its lower edge 2 pixels
// above the icon's middle. For a 36 by 36 icon at (0, 0) and a 21 by 14 name, x runs from -28 to
// -7 for 'I' and from 43 to 64 otherwise, y from 2 to 16.
DocRect CWizBlockItem::GetNameRect(const DocRect& icon, int width, int height) const
{
    DocRect r;
    if (m_DeviceCode == 'I') {
        r.left = icon.left - width - kNameGap;
        r.right = icon.left - kNameGap;
    } else {
        r.left = icon.left + m_IconSize.width() + kNameGap;
        r.right = r.left + width;
    }
    r.bottom = icon.top + m_IconSize.height() / 2 - 2;
    r.top = r.bottom - height;
    return r;
}

// Modes 0, 1 and 2 get a zero-size rectangle, which leaves the footprint as it is; any other mode
// reserves the caption's 55 by 14.
DocRect CWizBlockItem::GetOptionRect(const DocRect& icon, int mode)
{
    const int left = icon.right + kNameGap;
    const int top = icon.bottom - kTextHeight;
    if (mode == 0 || mode == 1 || mode == 2)
        return DocRect(left, top, left, top);
    return DocRect(left, top, left + kOptionSize.width(), top + kOptionSize.height());
}

// For a 36 by 36 icon at (0, 0) without caption, the inflated icon is (-6, -2, 42, 38). The name
// widens it to (-6, -2, 64, 38), or to (-28, -2, 42, 38) for an 'I' device: 70 by 40 both ways. A
// caption would push the right edge to 98.
DocRect CWizBlockItem::GetFootprintRect(const DocRect& icon, int mode) const
{
    DocRect r = icon.Inflated(6, 2);
    r = UniteRects(r, GetNameRect(icon, kNameSpace.width(), kNameSpace.height()));
    return UniteRects(r, GetOptionRect(icon, mode));
}

QSize CWizBlockItem::GetBoundSize() const
{
    const DocRect f = GetFootprintRect(DocRect(0, 0, m_IconSize.width(), m_IconSize.height()));
    return {f.Width(), f.Height()};
}

// Reverses GetFootprintRect by laying out an icon at the origin and shifting it by the distance
// between the two top left corners. Only that corner of the argument counts, not its size. A
// footprint at (100, 50) puts a 36 by 36 icon at (106, 52), or at (128, 52) for an 'I' device.
DocRect CWizBlockItem::GetItemRect(const DocRect& footprint) const
{
    const DocRect origin = GetFootprintRect(DocRect(0, 0, m_IconSize.width(), m_IconSize.height()));
    DocRect icon(0, 0, m_IconSize.width(), m_IconSize.height());
    icon.OffsetRect(footprint.TopLeft() - origin.TopLeft());
    return icon;
}

// Takes the footprint's corner, not the icon's: (100, 50) gives (124, 70) for a 36 by 36 icon with
// its name on the right.
QPoint CWizBlockItem::GetCenterPoint(int x, int y) const
{
    const QSize size = GetBoundSize();
    const DocRect icon = GetItemRect(DocRect(x, y, x + size.width(), y + size.height()));
    return icon.TopLeft() + QPoint(m_IconSize.width() / 2, m_IconSize.height() / 2);
}

// Finds the icon corner that puts this pin level with the feeding pin and kFeedDistance to its
// right. The feeder must have been placed already, since its node rectangle is read here. On
// false, iconTopLeft keeps the caller's value.
bool CWizBlockItem::FedPosition(CWizCircuitNode* node, int pin, QPoint& iconTopLeft) const
{
    CWizCircuitNode* feeder = node ? node->GetNeighbour(pin) : nullptr;
    const CWizPin* mine = GetPinObj(pin);
    if (!feeder || !feeder->GetItem() || !mine)
        return false;
    const CWizBlockItem* source = feeder->GetItem();
    const CWizPin* feeding = source->GetPinObj(mine->GetConnectedPin());
    if (!feeding)
        return false;
    // Pin positions count from the icon's corner while the node holds the footprint, hence the
    // conversion through GetItemRect.
    const QPoint feedPoint = source->GetItemRect(feeder->GetRect()).TopLeft() + feeding->GetPosition();
    iconTopLeft = feedPoint + QPoint(kFeedDistance, 0) - mine->GetPosition();
    return true;
}

// Here the point is the footprint's corner; SetNodeRectForIcon takes the icon's corner instead.
// Mixing them up shifts the item by the margin and name space.
void CWizBlockItem::SetNodeRectAt(CWizCircuitNode* node, QPoint topLeft) const
{
    const QSize size = GetBoundSize();
    node->SetRect(DocRect(topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()));
}

void CWizBlockItem::SetNodeRectForIcon(CWizCircuitNode* node, QPoint iconTopLeft) const
{
    DocRect icon(0, 0, m_IconSize.width(), m_IconSize.height());
    icon.OffsetRect(iconTopLeft);
    node->SetRect(GetFootprintRect(icon));
}

void CWizBlockItem::PlaceNode(CWizCircuitNode* node, int x, int y)
{
    QPoint icon(x, y);
    const CWizPin* first = GetPinObj(0);
    // The result can be ignored: without a usable feeder, icon still holds the given x and y.
    if (first && first->IsInput())
        FedPosition(node, 0, icon);
    SetNodeRectForIcon(node, icon);
}

void CWizBlockItem::DrawDeviceName(QPainter* dc, const DocRect& icon, int state) const
{
    const QString name = GetDeviceName();
    const QFont font = WizardFont("TimesNewRoman", QFont::Serif);
    const QFontMetrics metrics(font);
    // Measured with the same font that draws the text, so the filled background fits the actual
    // name rather than kNameSpace.
    const DocRect r = GetNameRect(icon, metrics.horizontalAdvance(name), metrics.height());
    QColor back = Qt::white, text = SystemColour(QPalette::ButtonText);
    if (state == Selected) {
        back = SystemColour(QPalette::Highlight);
        text = Qt::white;
    } else if (state == Greyed) {
        text = SystemColour(QPalette::Text, QPalette::Disabled);
    }
    dc->save();
    dc->setFont(font);
    dc->fillRect(r.toQRect(), back);
    dc->setPen(text);
    dc->drawText(r.toQRect(), Qt::TextDontClip | Qt::AlignLeft | Qt::AlignTop, name);
    dc->restore();
}

// The white brush also fills the inside of the frame, so this must run before the icon is drawn or
// it would cover it.
void CWizBlockItem::DrawFrame(QPainter* dc, const DocRect& icon, int state) const
{
    dc->save();
    dc->setBrush(Qt::white);
    // Both outlines run along the last pixel inside their rectangle, whose
    // right and bottom edges are excluded: the 2-pixel ring thus lies right
    // against the icon on every side.
    if (state == Selected) {
        // For an icon at (0, 0, 36, 36) the call becomes drawRect(-1, -1, 38, 38), whose 2-pixel
        // pen covers pixels -2 and -1 on one side and 36 and 37 on the other.
        DocRect r = icon.Inflated(2, 2);
        r.left += 1;
        r.top += 1;
        dc->setPen(QPen(SystemColour(QPalette::Highlight), 2));
        dc->drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    } else {
        dc->setPen(QPen(Qt::black, 1));
        const DocRect r = icon.Inflated(1, 1);
        dc->drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    }
    dc->restore();
}

void CWizBlockItem::DrawDocIcon(QPainter* dc, int x, int y, int state) const
{
    if (!m_Doc)
        return;
    // Greyed gives 3, monitor on 1 and monitor off 0. Other states, Selected and the caption
    // states included, give 2, so a selection shows in the name and frame only.
    const int iconState = state == Greyed ? 3 : state == MonitorOn ? 1 : state == MonitorOff ? 0 : 2;
    if (iconState > 1) {
        m_Doc->mfb_DrawIcon(dc, m_IconName, QPoint(x, y), iconState);
        return;
    }
    // A watched item's ON or OFF stands beside its own picture, whatever its
    // size, below the device name.
    if (CZNTDoc::mfb_DrawUserOrSystemIcon(m_Doc, dc, m_IconName, QPoint(x, y), iconState))
        CZNTLabelText::mf_DrawStateWord(dc, m_IconName, QPoint(x, y), m_IconSize, iconState);
}

void CWizBlockItem::DrawOptionText(QPainter* dc, int x, int y, int state) const
{
    if (state != CaptionOnOff && state != CaptionOffOn)
        return;
    const QString text = kal::platform::LoadString(state == CaptionOnOff ? 24673 : 24674);
    dc->save();
    dc->setFont(WizardFont("LinePrinter", QFont::TypeWriter));
    dc->setPen(Qt::black);
    // Repeats the position worked out in GetOptionRect; the two must change together or the
    // caption leaves the space reserved for it.
    const int left = x + m_IconSize.width() + kNameGap, top = y + m_IconSize.height() - kTextHeight;
    dc->drawText(QRect(left, top, kOptionSize.width(), kOptionSize.height()), Qt::TextDontClip, text);
    dc->restore();
}

void CWizBlockItem::DrawPins(QPainter* dc, int x, int y) const
{
    for (const CWizPin* pin : m_Pins) {
        if (pin->GetSide() != CWizPin::Left && pin->GetSide() != CWizPin::Right)
            continue;
        const QImage picture = PinPicture(pin->GetPinType());
        QPoint at = QPoint(x, y) + pin->GetPosition();
        // Pictures lie outside the icon. On the left, one 6 pixels wide starts 7 before the pin
        // position, leaving one pixel free for the thin frame.
        at.rx() += pin->GetSide() == CWizPin::Left ? -(picture.width() + 1) : 1;
        // Half of 5 rounds down to 2, so the picture spans two pixels above and below the pin's
        // row.
        at.ry() -= picture.height() / 2;
        dc->drawImage(at, picture);
    }
}

// Here x and y are the icon's corner, while DrawLabel expects the footprint's. The frame comes
// before the picture because it paints the ground white. An item without an icon name still gets
// its name, frame and pins.
bool CWizBlockItem::DrawIcon(QPainter* dc, int x, int y, int state)
{
    const DocRect icon(x, y, x + m_IconSize.width(), y + m_IconSize.height());
    DrawDeviceName(dc, icon, state);
    DrawFrame(dc, icon, state);
    if (!m_IconName.isEmpty()) {
        DrawDocIcon(dc, x, y, state);
        DrawOptionText(dc, x, y, state);
    }
    DrawPins(dc, x, y);
    return true;
}

bool CWizBlockItem::DrawLabel(QPainter* dc, int x, int y)
{
    if (m_Label.isEmpty())
        return true;
    const QSize size = GetBoundSize();
    const DocRect icon = GetItemRect(DocRect(x, y, x + size.width(), y + size.height()));
    const QFont font = WizardFont("LinePrinter", QFont::TypeWriter);
    const QFontMetrics metrics(font);
    // The 1000 by 1000 area only gives the measurement room, so a label with line breaks gets its
    // full height. The next line then centres the result under the icon.
    QRect r = metrics.boundingRect(QRect(icon.left, icon.bottom + 1, 1000, 1000), Qt::AlignLeft, m_Label);
    r.moveLeft(icon.left + m_IconSize.width() / 2 - r.width() / 2);
    dc->save();
    dc->setFont(font);
    dc->setPen(Qt::black);
    dc->drawText(r, Qt::AlignLeft | Qt::TextDontClip, m_Label);
    dc->restore();
    return true;
}
