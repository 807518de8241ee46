/*
 * Plays a small animation of a wizard circuit, with one picture strip per function and a lamp for
 * the output. The strips and their frame tables come from a catalogue on disk, written from
 * built-in defaults when it does not exist. Callers add the items, then name the output with
 * SetOutput, which starts a short timer leading to Layout. Play may be called earlier: the request
 * is remembered until Layout has placed the clips. From then on the step timer runs StepAll, which
 * passes signals between the clips, and paintEvent draws the current frames. Clear has to run
 * before the previewed items are destroyed, as the maps are keyed by their pointers.
 */
#include "wizard/ui/previewwnd.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/preview/aviclip.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kFrameSize = 48;

// One clip of the program's own catalogue: its frames' next frames while
// the input is on and off, their outputs, and the second tables of the
// clips that have them.
struct ClipSpec {
    const char* section;
    const char* file;
    int type;
    // Indexed by the current frame. `on`, `off` and `out` must have equal lengths, because the
    // frame count is taken from `on` and DrawStrip uses it to index `out`. `on2` and `off2` are
    // either empty or of that same length.
    std::vector<int> on, off, out, on2, off2;
};

// To follow a table, take ALT from frame 0: on leads to 1 (lit), off to 2 (still lit), on to 3
// (dark), off back to 0. In COUNTER, frame 3 means count 1 with the input on; off leads to 2, and
// the next rising edge to 5, which is count 2.
const std::vector<ClipSpec>& DefaultClips()
{
    static const std::vector<ClipSpec> clips = {
        // The output's lamp follows its input.
        {"LAMP", "Lamp.png", 0, {1, 1}, {0, 0}, {0, 1}, {}, {}},
        // An input switched on and off at random moments.
        {"TGL", "Tgl.png", 2, {1, 1}, {0, 0}, {0, 1}, {}, {}},
        // An input that is always on.
        {"CONT_ON", "ContOn.png", 0, {1, 1}, {1, 1}, {0, 1}, {}, {}},
        // Counting up to the on-delay, on, counting down to the off-delay.
        {"DELAY", "Delay.png", 0, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5}, {0, 0, 0, 0, 0, 6, 7, 8, 9, 0},
         {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {}, {}},
        // A pulse of four frames from the rising edge, then waiting for off.
        {"ONESHOT", "OneShot.png", 0, {1, 2, 3, 4, 5, 5}, {0, 2, 3, 4, 0, 0}, {0, 1, 1, 1, 1, 0}, {}, {}},
        // On and off by turns while the input is on.
        {"FLICKER", "Flicker.png", 0, {1, 2, 3, 4, 1}, {0, 0, 0, 0, 0}, {0, 1, 1, 0, 0}, {}, {}},
        // Three rising edges turn it on (frame = 2 x count + input); it is
        // reset at random moments.
        {"COUNTER", "Counter.png", 3, {3, 1, 5, 3, 7, 5, 7, 7}, {0, 0, 2, 2, 4, 4, 6, 6}, {0, 0, 0, 0, 0, 0, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // The compared values cross now and then.
        {"COMPARE", "Compare.png", 3, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 0}},
        // One frame on at each rising edge.
        {"SWITCH", "Switch.png", 0, {1, 2, 2}, {0, 0, 0}, {0, 1, 0}, {}, {}},
        // On at one rising edge, off at the next (frame: output, input).
        {"ALT", "Alt.png", 0, {1, 1, 3, 3}, {0, 2, 2, 0}, {0, 1, 1, 0}, {}, {}},
        // Set by the first input, reset by the second.
        {"SETRESET", "SetReset.png", 1, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}},
    };
    return clips;
}

QString AviDir()
{
    return kal::platform::folderPath(u"avi");
}

// Writes one entry per frame with the frame number as its key, so FLICKER's `on` table becomes
// 0=1, 1=2, 2=3, 3=4, 4=1.
void WriteTable(const QString& file, const QByteArray& section, const std::vector<int>& table)
{
    for (size_t n = 0; n < table.size(); ++n)
        kal::platform::WriteProfileString(file, section, QByteArray::number(qulonglong(n)),
                                          QByteArray::number(table[n]));
}

// A strip of the clip's frames side by side: the function's name, where the
// frame stands in the clip, and the output lamp.
QImage DrawStrip(const ClipSpec& clip)
{
    const int frames = int(clip.on.size());
    QImage strip(kFrameSize * frames, kFrameSize, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter dc(&strip);
    dc.setRenderHint(QPainter::Antialiasing);
    QFont font = dc.font();
    font.setPixelSize(8);
    dc.setFont(font);
    for (int f = 0; f < frames; ++f) {
        const QRect cell(kFrameSize * f, 0, kFrameSize, kFrameSize);
        dc.setPen(QColor(96, 96, 96));
        dc.setBrush(Qt::NoBrush);
        dc.drawRoundedRect(cell.adjusted(1, 1, -2, -2), 4, 4);
        dc.setPen(Qt::black);
        dc.drawText(cell.adjusted(2, 3, -2, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(clip.section));
        // The bar grows from nothing at the first frame to the full 36 pixels at the last; frame 5
        // of 10 gives 36 * 5 / 9 = 20. A single frame would divide by zero, hence the test.
        const int bar = frames > 1 ? (kFrameSize - 12) * f / (frames - 1) : 0;
        dc.fillRect(QRect(cell.left() + 6, cell.top() + 15, kFrameSize - 12, 5), QColor(220, 220, 220));
        dc.fillRect(QRect(cell.left() + 6, cell.top() + 15, bar, 5), QColor(0, 128, 128));
        const bool lit = clip.out[size_t(f)] != 0;
        dc.setBrush(lit ? QColor(255, 220, 0) : QColor(160, 160, 160));
        dc.setPen(QColor(64, 64, 64));
        dc.drawEllipse(QPoint(cell.center().x(), cell.top() + 33), 8, 8);
    }
    return strip;
}

} // namespace

QString CPreviewWnd::CatalogueFile()
{
    return QDir(AviDir()).filePath(QStringLiteral("Adata.Bin"));
}

// The catalogue file alone decides: if it exists, neither it nor the strips are written again. A
// change to DefaultClips therefore has no effect where a catalogue is already present.
bool CPreviewWnd::EnsureCatalogue()
{
    const QString file = CatalogueFile();
    if (QFile::exists(file))
        return true;
    if (!QDir().mkpath(AviDir()))
        return false;
    for (const ClipSpec& clip : DefaultClips()) {
        const QByteArray s(clip.section);
        DrawStrip(clip).save(QDir(AviDir()).filePath(QString::fromLatin1(clip.file)), "PNG");
        kal::platform::WriteProfileString(file, s, "File", clip.file);
        kal::platform::WriteProfileString(file, s, "Frames", QByteArray::number(qulonglong(clip.on.size())));
        kal::platform::WriteProfileString(file, s, "Type", QByteArray::number(clip.type));
        const std::pair<const char*, const std::vector<int>*> tables[] = {
            {"OnNextSec", &clip.on}, {"OffNextSec", &clip.off}, {"OutputSec", &clip.out},
            {"OnNextSec2", &clip.on2}, {"OffNextSec2", &clip.off2}};
        for (const auto& [key, table] : tables) {
            // Clips without second tables get no key for them.
            if (table->empty())
                continue;
            // The clip's section holds the name of another section, and that one holds the table:
            // COUNTER has OnNextSec=COUNTER_OnNextSec.
            const QByteArray name = s + "_" + key;
            kal::platform::WriteProfileString(file, s, key, name);
            WriteTable(file, name, *table);
        }
    }
    return QFile::exists(file);
}

// TGL and CONT_ON are not among the results: they belong to open input pins and are chosen in
// SetInputMode and PlaceInputClip.
QByteArray CPreviewWnd::SectionOf(int kind)
{
    switch (kind) {
    case 2009: return "COMPARE";
    case 2008: return "COUNTER";
    case 2004: return "DELAY";
    case 2007: return "FLICKER";
    case 2011: return "ONESHOT";
    case 2005: return "SWITCH";
    case 2006: return "ALT";
    case 2003: return "SETRESET";
    default: return "LAMP";
    }
}

CPreviewWnd::CPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Preview Window"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    mp_Play = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), this);
    mp_Play->setObjectName(QString::number(kPlay));
    mp_Play->setToolTip(QStringLiteral("Play"));
    mp_Stop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QString(), this);
    mp_Stop->setObjectName(QString::number(kStop));
    mp_Stop->setToolTip(QStringLiteral("Stop"));
    for (QPushButton* b : {mp_Play, mp_Stop}) {
        b->setFixedSize(20, 20);
        b->setEnabled(false);
        // Qt makes push buttons in a dialog auto-default, which would let Enter press one of these
        // instead of the dialog's own default button.
        b->setAutoDefault(false);
    }
    connect(mp_Play, &QPushButton::clicked, this, &CPreviewWnd::Play);
    connect(mp_Stop, &QPushButton::clicked, this, &CPreviewWnd::Stop);
    mp_StepTimer = new QTimer(this);
    mp_StepTimer->setInterval(kStepMs);
    connect(mp_StepTimer, &QTimer::timeout, this, [this] {
        if (mb_LaidOut)
            StepAll();
    });
    // A single shot that gives the caller time to finish describing the circuit before it is laid
    // out.
    mp_LayoutTimer = new QTimer(this);
    mp_LayoutTimer->setSingleShot(true);
    mp_LayoutTimer->setInterval(kLayoutDelayMs);
    connect(mp_LayoutTimer, &QTimer::timeout, this, &CPreviewWnd::Layout);
    // Has to come before the first LoadClip, which reads the catalogue.
    EnsureCatalogue();
    PlaceButtons();
}

CPreviewWnd::~CPreviewWnd()
{
    Clear();
}

QPushButton* CPreviewWnd::Button(int id) const
{
    return id == kPlay ? mp_Play : id == kStop ? mp_Stop : nullptr;
}

bool CPreviewWnd::IsPlaying() const
{
    return mp_StepTimer->isActive();
}

// Returns a clip object even when the section could not be loaded; PaintRefusals then shows the
// reason the clip carries.
std::unique_ptr<CAviClip> CPreviewWnd::LoadClip(const QByteArray& section) const
{
    auto clip = std::make_unique<CAviClip>();
    clip->Load(CatalogueFile(), section, AviDir());
    return clip;
}

// One clip per item class, even where classes play the same strip (a
// Boolean item, a time switch or a gain and the output's lamp): each item
// is placed and stepped with its own.
CAviClip* CPreviewWnd::EnsureClassClip(int kind)
{
    // Loaded at the first use of a kind and kept through Clear, so showing another circuit does
    // not read the catalogue again. mC_ItemClips holds plain pointers to these clips.
    auto& clip = mC_ClassClips[kind];
    if (!clip)
        clip = LoadClip(SectionOf(kind));
    return clip.get();
}

CAviClip* CPreviewWnd::ClipOf(const CWizBlockItem* item) const
{
    const auto it = mC_ItemClips.find(item);
    return it == mC_ItemClips.end() ? nullptr : it->second;
}

CAviClip* CPreviewWnd::InputClipOf(const CWizPin* pin) const
{
    const auto it = mC_InputClips.find(pin);
    return it == mC_InputClips.end() ? nullptr : it->second.get();
}

QRect CPreviewWnd::ClipRect(const CAviClip* clip) const
{
    const auto it = mC_Placed.find(clip);
    return it == mC_Placed.end() ? QRect() : it->second;
}

// Does not start a layout; that is left to SetOutput, so items are added first.
void CPreviewWnd::AddItem(CWizBlockItem* item)
{
    CAviClip* clip = item ? EnsureClassClip(item->IsA()) : nullptr;
    if (!clip)
        return;
    mC_Items.AddItem(item);
    mC_ItemClips[item] = clip;
    mC_States[item] = 0;
}

// Gives the item the lamp whatever its kind, replacing the class clip it got if it was also added
// with AddItem. A negative `pin` leaves the lamp without a source.
void CPreviewWnd::SetOutput(CWizBlockItem* item, int pin, bool showInputs)
{
    if (!item)
        return;
    mC_ItemClips[item] = EnsureClassClip(kSignalKind); // the lamp
    mC_States[item] = 0;
    mp_Output = item;
    mi_DrivenPin = pin;
    mb_ShowInputs = showInputs;
    // Starting a running timer again restarts its delay, so several calls in a row lead to one
    // layout.
    mp_LayoutTimer->start();
}

void CPreviewWnd::SetInputMode(const CWizPin* pin, bool switching)
{
    if (!pin)
        return;
    const QByteArray section = switching ? "TGL" : "CONT_ON";
    auto& clip = mC_InputClips[pin];
    // A clip already in the wanted mode is kept, so its animation does not jump back to the start.
    if (clip && clip->IsFromSection(CatalogueFile(), section, AviDir()))
        return;
    clip = LoadClip(section);
    // The replaced clip is gone, but mC_Placed still has its address as a key; the new layout
    // rebuilds that map before the next paint.
    if (mb_LaidOut)
        Layout();
}

void CPreviewWnd::Play()
{
    // Before the layout this is merely noted; Layout calls Play again once the clips have their
    // places.
    mb_PlayRequested = true;
    if (!mb_LaidOut)
        return;
    mp_Play->setEnabled(false);
    mp_Stop->setEnabled(true);
    mp_StepTimer->start();
}

void CPreviewWnd::Stop()
{
    // Withdrawn as well, so that a layout still to come does not start the animation.
    mb_PlayRequested = false;
    // Without a layout there is nothing to play, and both buttons stay disabled as Clear left
    // them.
    if (mb_LaidOut) {
        mp_Play->setEnabled(true);
        mp_Stop->setEnabled(false);
    }
    for (auto& [item, clip] : mC_ItemClips)
        clip->Reset();
    for (auto& [pin, clip] : mC_InputClips)
        clip->Reset();
    mp_StepTimer->stop();
    update();
}

// mb_PlayRequested is left alone, so a circuit set up after Clear starts by itself if the one
// before was playing. Input clips are dropped because they belong to pins of the old items, while
// class clips are just rewound.
void CPreviewWnd::Clear()
{
    for (auto& [kind, clip] : mC_ClassClips)
        clip->Reset();
    mC_InputClips.clear();
    mp_Output = nullptr;
    mi_DrivenPin = -1;
    mC_Items.RemoveAll();
    mC_ItemClips.clear();
    mC_States.clear();
    mC_Placed.clear();
    mb_LaidOut = false;
    mp_StepTimer->stop();
    mp_LayoutTimer->stop();
    mp_Play->setEnabled(false);
    mp_Stop->setEnabled(false);
    update();
}

// ---------------------------------------------------------------- layout

void CPreviewWnd::Layout()
{
    // SetInputMode also calls Layout directly, and a pending timer would then repeat the work.
    mp_LayoutTimer->stop();
    if (!mp_Output)
        return;
    mC_Placed.clear();
    std::vector<const CWizBlockItem*> visited;
    // Placed first with the output's right edge at x = 0 and the rest to its left, then moved as a
    // whole once the total extent is known.
    const QRect placed = PlaceItem(mp_Output, 0, 0, visited);
    // Centred in the window.
    const QPoint offset = rect().center() - placed.center();
    for (auto& [clip, r] : mC_Placed)
        r.translate(offset);
    update();
    mb_LaidOut = true;
    if (mb_PlayRequested)
        Play();
}

// `x` is the right edge and `y` the top: x = 0 gives a cell starting at -48, and a source of that
// clip is then placed with x = -48.
QRect CPreviewWnd::PlaceClip(CAviClip* clip, int x, int y)
{
    const QRect r(x - kFrameSize, y, kFrameSize, kFrameSize);
    mC_Placed[clip] = r;
    return r;
}

// Sources stand left of what they feed; several inputs stack downwards.
QRect CPreviewWnd::PlaceItem(CWizBlockItem* item, int x, int y, std::vector<const CWizBlockItem*>& visited)
{
    // Entries stay for the whole layout, so a loop ends, and an item feeding two pins is placed
    // once. A pin whose source was already visited gets an input clip instead.
    visited.push_back(item);
    QRect covered;
    if (CAviClip* clip = ClipOf(item)) {
        covered = PlaceClip(clip, x, y);
        x = covered.left();
    }
    auto placeSource = [&](int pin, int atY) {
        CWizBlockItem* source = mC_Items.FindConnected(item, pin);
        const bool seen = source && std::find(visited.begin(), visited.end(), source) != visited.end();
        return !source || seen ? PlaceInputClip(item->GetPinObj(pin), x, atY) : PlaceItem(source, x, atY, visited);
    };
    // The output follows its driven pin alone; its other pins are not part of the preview.
    if (item == mp_Output) {
        if (mi_DrivenPin >= 0)
            covered = covered.united(placeSource(mi_DrivenPin, y));
        return covered;
    }
    for (int i = 0; i < item->GetNoOfPins(); ++i) {
        if (item->GetPinObj(i)->GetPinType() != CWizPin::BitIn)
            continue;
        const QRect r = placeSource(i, y);
        covered = covered.united(r);
        // The next input starts below everything the previous one covered. A function at y = 0
        // with two open inputs has them at 0 and 48; if the first source itself covers 96 pixels,
        // the second input starts at 96.
        y += std::max(r.height(), 1);
    }
    return covered;
}

QRect CPreviewWnd::PlaceInputClip(const CWizPin* pin, int x, int y)
{
    if (!pin)
        return {};
    auto& clip = mC_InputClips[pin];
    // A pin not given a mode by SetInputMode gets the switching input; one that has a clip keeps
    // it.
    if (!clip)
        clip = LoadClip("TGL");
    return PlaceClip(clip.get(), x, y);
}

// ---------------------------------------------------------------- animation

void CPreviewWnd::StepAll()
{
    // The outputs are recorded before any clip moves, since the order of mC_ItemClips has nothing
    // to do with the wiring. A change thus passes one item per tick: what a function shows after
    // this step reaches the next item in the following one.
    for (auto& [item, clip] : mC_ItemClips)
        mC_States[item] = clip->Output() & 0xFFFF;
    // Every clip sees the outputs from before the step.
    auto inputFrom = [this](const CWizBlockItem* item, int pin) {
        // A wired pin takes its source's recorded output. An open pin reads its input clip, which
        // moves on after being read, and a pin with neither counts as off.
        if (const CWizBlockItem* source = mC_Items.FindConnected(item, pin))
            if (const auto it = mC_States.find(source); it != mC_States.end())
                return it->second;
        if (CAviClip* input = InputClipOf(item->GetPinObj(pin))) {
            const int value = input->Output();
            input->Step();
            return value;
        }
        return 0;
    };
    for (auto& [item, clip] : mC_ItemClips) {
        if (item == mp_Output) {
            clip->SetInput(mi_DrivenPin >= 0 ? inputFrom(item, mi_DrivenPin) : 0);
        } else {
            bool first = true;
            for (int i = 0; i < item->GetNoOfPins(); ++i) {
                if (item->GetPinObj(i)->GetPinType() != CWizPin::BitIn)
                    continue;
                const int value = inputFrom(item, i);
                // The first bit input goes to SetInput and a later one to SetInput2; for a
                // set/reset these are set and reset.
                if (first)
                    clip->SetInput(value);
                else
                    clip->SetInput2(value);
                first = false;
            }
        }
        clip->Step();
    }
    update();
}

// ---------------------------------------------------------------- painting

const QImage& CPreviewWnd::StripOf(const CAviClip* clip)
{
    // Cached by path, so clips playing the same strip share one image. An image that fails to load
    // is cached too and not tried again.
    auto it = mC_Strips.find(clip->Path());
    if (it == mC_Strips.end())
        it = mC_Strips.emplace(clip->Path(), QImage(clip->Path())).first;
    return it->second;
}

void CPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    dc.setPen(Qt::gray);
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!mb_LaidOut)
        return;
    for (const auto& [clip, r] : mC_Placed) {
        const bool input = std::any_of(mC_InputClips.begin(), mC_InputClips.end(),
                                       [c = clip](const auto& e) { return e.second.get() == c; });
        // Input clips are placed and stepped even when hidden, because the functions need their
        // signals; just the drawing is skipped.
        if (input && !mb_ShowInputs)
            continue;
        const QImage& strip = StripOf(clip);
        if (strip.isNull() || clip->Frames() <= 0)
            continue; // a clip without frames is not shown
        // Taken from the strip and not from kFrameSize, so a strip of another size is scaled into
        // the cell. The 480 pixel DELAY strip has 10 frames of 48, and frame 5 starts at 240.
        const int frameWidth = strip.width() / clip->Frames();
        dc.drawImage(r, strip, QRect(frameWidth * clip->CurrentFrame(), 0, frameWidth, strip.height()));
    }
    PaintRefusals(dc);
}

// A clip the catalogue could not describe is not shown; the window says why.
void CPreviewWnd::PaintRefusals(QPainter& dc) const
{
    QStringList reasons;
    auto note = [&reasons](const CAviClip* clip) {
        if (clip && !clip->Refusal().isEmpty() && !reasons.contains(clip->Refusal()))
            reasons.append(clip->Refusal());
    };
    // Class clips outlive Clear, so a reason may come from a class that an earlier circuit used.
    for (const auto& [kind, clip] : mC_ClassClips)
        note(clip.get());
    for (const auto& [pin, clip] : mC_InputClips)
        note(clip.get());
    if (reasons.isEmpty())
        return;
    QFont font = dc.font();
    font.setPixelSize(10);
    dc.setFont(font);
    dc.setPen(Qt::darkRed);
    // The bottom margin of 24 keeps the text clear of the buttons.
    dc.drawText(rect().adjusted(4, 4, -4, -24), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, reasons.join(u'\n'));
}

void CPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Just the buttons follow the new size; the clips keep their places until the next Layout.
    PlaceButtons();
}

void CPreviewWnd::PlaceButtons()
{
    // The buttons are 20 pixels wide, so Stop sits one pixel from the corner and Play directly to
    // its left.
    mp_Stop->move(width() - 21, height() - 21);
    mp_Play->move(width() - 41, height() - 21);
}
