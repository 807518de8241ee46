#pragma once
// One clip of the behaviour preview: a strip of frames and, from the clip
// catalogue, which frame follows which while the clip's input is on or off
// and what output each frame shows. Stepping a clip moves it one frame on;
// the preview shows the current frame. Clips of some kinds switch their own
// input, or take a second table, at random moments: the countdowns that
// time those moments are shared by every clip of the program.
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <map>

namespace kal::wizard {

// The next alias after `alias`, counted in the letters a..z, last letter
// first: aaaz -> aaba, zzzz -> aaaaa.
QString IncrementAlias(const QString& alias);
// A fresh alias for a clip: aaab, aaac, ... across the program run.
QString NextClipAlias();

// The random numbers (0..32767) behind the shared countdowns; tests put
// their own in. Resetting forgets the countdowns.
void SetPreviewRandom(std::function<int()> random);
void ResetPreviewCountdowns();

} // namespace kal::wizard

class CAviClip {
public:
    // A clip's picture is a strip of its frames side by side, at least one
    // pixel each, and a picture is at most 32767 pixels wide: a catalogue
    // giving more frames is damaged and the clip is refused.
    static constexpr int kMaxFrames = 32767;

    CAviClip();

    // Reads a clip section of the catalogue; FALSE when it gives no file
    // or no frames, or more frames than a clip holds (then Refusal() says
    // why). `folder` is where the catalogue's file names start.
    bool Load(const QString& catalogue, QByteArrayView section, const QString& folder);
    bool IsFromSection(const QString& catalogue, QByteArrayView section, const QString& folder) const;
    void Reset();
    // One animation step; TRUE when the new frame has an output entry.
    bool Step();

    const QString& Alias() const { return mC_Alias; }
    const QString& Path() const { return mC_Path; }
    // Why the catalogue was refused for this clip; empty when it was not.
    const QString& Refusal() const { return mC_Refusal; }
    int Frames() const { return mi_Frames; }
    int CurrentFrame() const { return mi_Frame; }
    int Output() const { return mi_Output; }
    int Type() const { return mi_Type; }
    void SetInput(int on) { mi_Input = on; }
    void SetInput2(int on) { mi_Input2 = on; }
    int Input() const { return mi_Input; }

private:
    using Table = std::map<int, int>;
    static void ReadTable(const QString& catalogue, const QByteArray& section, int frames, Table& table);

    QString mC_Alias;
    int mi_Input = 0;
    int mi_Input2 = 0;
    int mi_Output = 0;
    int mi_Frame = 0;
    int mi_Type = 0;
    int mi_Frames = 0;
    QString mC_Path;
    QString mC_Refusal;
    Table mC_On, mC_On2, mC_Off, mC_Off2, mC_Out;
};
