/*
 * Loads animation clips from a catalogue and steps them through their frame tables. Each Step
 * looks up the frame that follows the current one for the present input, then the output belonging
 * to that new frame. The countdowns for random moments are globals, so stepping one clip brings
 * the next random moment of others closer. Aliases come from one running value in the same way.
 */
#include "wizard/preview/aviclip.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QDebug>
#include <QHash>

#include <cstdlib>

using kal::platform::ReadProfileInt;
using kal::platform::ReadProfileString;

namespace kal::wizard {
namespace {

QString g_Alias = QStringLiteral("aaaa");
std::function<int()> g_Random = [] { return std::rand() % 32768; };
// The countdowns of the clips that switch their input at random (A) and of
// those that take their second tables at random (B); -1 until first use.
int g_CountA = -1;
int g_CountB = -1;

int Random()
{
    return g_Random ? g_Random() : 0;
}

} // namespace

QString IncrementAlias(const QString& alias)
{
    QString next = alias;
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        if (next[i] < QLatin1Char('z')) {
            next[i] = QChar(next[i].unicode() + 1);
            return next;
        }
        next[i] = QLatin1Char('a');
    }
    // Reached when every letter was z and has wrapped to a, or when the alias is empty, which
    // gives "a".
    return QLatin1Char('a') + next;
}

QString NextClipAlias()
{
    g_Alias = IncrementAlias(g_Alias);
    return g_Alias;
}

void SetPreviewRandom(std::function<int()> random)
{
    g_Random = std::move(random);
}

void ResetPreviewCountdowns()
{
    g_CountA = g_CountB = -1;
}

// Step parts that use the shared countdowns.
struct ClipCountdowns {
    // A draw of 2500 sets the countdown to 3: three calls take it to 0 and the fourth flips. The
    // new draw is made before the decrement, so counting never brings back -1, the mark for "not
    // drawn yet".
    static bool FlipInput()
    {
        if (g_CountA < 0)
            g_CountA = Random() / 1000 + 1;
        bool flip = false;
        if (g_CountA == 0) {
            flip = true;
            g_CountA = Random() / 1000 + 1;
        }
        --g_CountA;
        return flip;
    }
    static bool SecondTables(int type, int input2)
    {
        // The first draw gives 1 to 328, the later ones 1 to 33, so the first wait can be much
        // longer.
        if (g_CountB < 0)
            g_CountB = Random() / 100 + 1;
        const bool second = (type == 1 && input2) || (type == 3 && g_CountB == 0);
        if (second)
            g_CountB = Random() / 1000 + 1;
        return second;
    }
    // Has to follow SecondTables, which redraws a countdown of 0; otherwise this would take it to
    // -1. Two clips of type 3 run the countdown down twice as fast as one.
    static void AfterSecond(int type)
    {
        if (type == 3)
            --g_CountB;
    }
};

} // namespace kal::wizard

CAviClip::CAviClip() : mC_Alias(kal::wizard::NextClipAlias()) {}

bool CAviClip::Load(const QString& catalogue, QByteArrayView section, const QString& folder)
{
    const QByteArray file = ReadProfileString(catalogue, section, "File", "", 260);
    mC_Path = file.isEmpty() ? QString() : kal::platform::pathInside(folder, QString::fromLatin1(file));
    mi_Frames = ReadProfileInt(catalogue, section, "Frames", 0);
    mi_Type = ReadProfileInt(catalogue, section, "Type", 0);
    mC_Refusal.clear();
    if (mi_Frames > kMaxFrames) {
        // A damaged catalogue: reading that many frames would never end.
        mC_Refusal = QStringLiteral("The clip catalogue %1 is refused: section %2 gives %3 frames, a clip holds at most %4.")
                         .arg(catalogue, QString::fromLatin1(section.toByteArray()))
                         .arg(mi_Frames)
                         .arg(kMaxFrames);
        qWarning().noquote() << mC_Refusal;
        // Keeps Frames() from handing the damaged count to callers.
        mi_Frames = 0;
        return false;
    }
    if (mC_Path.isEmpty() || mi_Frames <= 0)
        return false;
    // The key's value is itself the name of a catalogue section, and that section holds one entry
    // per frame number.
    auto table = [&](const char* key, Table& out) {
        ReadTable(catalogue, ReadProfileString(catalogue, section, key, "", 260), mi_Frames, out);
    };
    table("OnNextSec", mC_On);
    table("OffNextSec", mC_Off);
    table("OutputSec", mC_Out);
    // SecondTables can choose the second pair for these two types only.
    if (mi_Type == 1 || mi_Type == 3) {
        table("OnNextSec2", mC_On2);
        table("OffNextSec2", mC_Off2);
    }
    return true;
}

// One reading of the table's section; a frame without a key reads 0.
void CAviClip::ReadTable(const QString& catalogue, const QByteArray& section, int frames, Table& table)
{
    // Without a section the table gets no entries, which differs from zeros: Step returns false
    // when the output table has none.
    if (section.isEmpty())
        return;
    QHash<QByteArray, QByteArray> values;
    // If a key comes twice, the later value replaces the earlier one.
    for (const auto& [key, value] : kal::platform::ReadProfileSection(catalogue, section))
        values.insert(key, value);
    for (int n = 0; n < frames; ++n)
        table[n] = kal::platform::ProfileIntValue(values.value(QByteArray::number(n)), 0);
}

bool CAviClip::IsFromSection(const QString& catalogue, QByteArrayView section, const QString& folder) const
{
    const QByteArray file = ReadProfileString(catalogue, section, "File", "", 260);
    // A section without a file matches no clip, not even one whose own path is empty.
    return !file.isEmpty() && kal::platform::pathInside(folder, QString::fromLatin1(file)) == mC_Path;
}

// Returns the clip to frame 0 with both inputs off; its tables and the shared countdowns stay.
void CAviClip::Reset()
{
    mi_Frame = mi_Input = mi_Input2 = mi_Output = 0;
}

bool CAviClip::Step()
{
    using kal::wizard::ClipCountdowns;
    // The flip comes before the table is chosen, so it already affects this step.
    if (mi_Type == 2 && ClipCountdowns::FlipInput())
        mi_Input = !mi_Input;
    // Frame 0 follows when no table has an entry for the current frame.
    int next = 0;
    const Table& first = mi_Input ? mC_On : mC_Off;
    if (const auto it = first.find(mi_Frame); it != first.end())
        next = it->second;
    if (ClipCountdowns::SecondTables(mi_Type, mi_Input2)) {
        const Table& second = mi_Input ? mC_On2 : mC_Off2;
        // An entry here overrides the one from the first table; without one, the first choice
        // stands.
        if (const auto it = second.find(mi_Frame); it != second.end())
            next = it->second;
    }
    ClipCountdowns::AfterSecond(mi_Type);
    mi_Frame = next;
    const auto out = mC_Out.find(mi_Frame);
    // The frame has moved on all the same, and mi_Output keeps its previous value.
    if (out == mC_Out.end())
        return false;
    mi_Output = out->second;
    return true;
}
