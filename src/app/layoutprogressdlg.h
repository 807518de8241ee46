#pragma once
// The window of a long layout. A drawing the program lays out itself (a
// read-back, a wizard result) that takes more than half a second shows a
// progress window over the main window, its bar following the router's
// passes; the windows go on painting meanwhile, and the user's input waits
// for the layout's end.
#include "routing/layoutprogress.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QDialog;
class QProgressBar;
class QWidget;

class CZNTLayoutProgressDlg : public CZNTLayoutProgress {
public:
    // Milliseconds of a steady clock; tests give one of their own.
    using Clock = std::function<qint64()>;
    static qint64 mfi_SteadyMs();

    explicit CZNTLayoutProgressDlg(QWidget* parent, Clock clock = &mfi_SteadyMs);
    ~CZNTLayoutProgressDlg() override;

    void mf_Begin() override;
    void mf_Step(int done, int total) override;
    void mf_End() override;

    // A layout shorter than this shows nothing.
    static constexpr qint64 kShowAfterMs = 500;
    // The windows paint at most this often while the layout runs.
    static constexpr qint64 kPaintEveryMs = 50;

private:
    void mf_Open();

    QWidget* mp_Parent;
    Clock mfn_Clock;
    qint64 mi_Start = -1; // -1: no layout runs
    qint64 mi_Painted = 0;
    std::unique_ptr<QDialog> mp_Dialog;
    QProgressBar* mp_Bar = nullptr;
};
