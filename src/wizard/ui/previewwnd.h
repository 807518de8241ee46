#pragma once
// The behaviour preview: a small window that plays, side by side, one clip
// per function of the chain and a lamp for the output, each stepping
// through its frames as its inputs change; open inputs get a clip of their
// own (switching, or always on). The clips and their frame tables come
// from the clip catalogue of the base folder's avi folder, made from the
// program's own strips when missing.
#include "wizard/model/wizmap.h"

#include <QImage>
#include <QWidget>
#include <map>
#include <memory>

class CAviClip;
class CWizBlockItem;
class CWizPin;
class QPainter;
class QPushButton;

class CPreviewWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 200;
    static constexpr int kLayoutDelayMs = 300;
    static constexpr int kPlay = 57343;
    static constexpr int kStop = 57342;

    explicit CPreviewWnd(QWidget* parent);
    ~CPreviewWnd() override;

    void AddItem(CWizBlockItem* item);
    void SetOutput(CWizBlockItem* item, int pin, bool showInputs);
    void SetInputMode(const CWizPin* pin, bool switching);
    void Play();
    void Stop();
    void Clear();
    // One animation step (the step timer's work).
    void StepAll();
    // Places the clips (the layout timer's work).
    void Layout();

    bool IsLaidOut() const { return mb_LaidOut; }
    bool IsPlaying() const;
    CAviClip* ClipOf(const CWizBlockItem* item) const;
    CAviClip* InputClipOf(const CWizPin* pin) const;
    QRect ClipRect(const CAviClip* clip) const;
    QPushButton* Button(int id) const;

    // The catalogue; written with the program's strips when missing.
    static QString CatalogueFile();
    static bool EnsureCatalogue();
    // The section an item kind (`CWizBlockItem::IsA`) plays.
    static QByteArray SectionOf(int kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The item kind (`CWizBlockItem::IsA`) of a signal item: the output's lamp.
    static constexpr int kSignalKind = 2001;
    CAviClip* EnsureClassClip(int kind);
    void PaintRefusals(QPainter& dc) const;
    std::unique_ptr<CAviClip> LoadClip(const QByteArray& section) const;
    QRect PlaceItem(CWizBlockItem* item, int x, int y, std::vector<const CWizBlockItem*>& visited);
    QRect PlaceInputClip(const CWizPin* pin, int x, int y);
    QRect PlaceClip(CAviClip* clip, int x, int y);
    const QImage& StripOf(const CAviClip* clip);
    void PlaceButtons();

    QPushButton* mp_Play;
    QPushButton* mp_Stop;
    QTimer* mp_StepTimer;
    QTimer* mp_LayoutTimer;
    std::map<int, std::unique_ptr<CAviClip>> mC_ClassClips; // by item kind
    CWizBlockItemMap mC_Items;
    CWizBlockItem* mp_Output = nullptr;
    int mi_DrivenPin = -1;
    std::map<const CWizBlockItem*, CAviClip*> mC_ItemClips;
    std::map<const CWizPin*, std::unique_ptr<CAviClip>> mC_InputClips;
    std::map<const CAviClip*, QRect> mC_Placed;
    std::map<const CWizBlockItem*, int> mC_States;
    std::map<QString, QImage> mC_Strips;
    bool mb_ShowInputs = false;
    bool mb_LaidOut = false;
    bool mb_PlayRequested = false;
};
