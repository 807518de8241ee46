#pragma once
// State of the application as a whole, beside the programs: what a program
// finds out or has under way lives in its own data. The link layer and the
// simulator read some of these members from worker threads, so every member
// is atomic or guarded.
#include <QByteArray>
#include <QString>

#include "appstate/runstate.h"

#include <array>
#include <atomic>
#include <mutex>

class CZNTApp {
public:
    CZNTApp();

    // Start-up and program life.
    std::atomic<int> mb_AskControllerType{1};
    std::atomic<int> mb_CreatingSchematic{1};
    std::atomic<int> mb_StartingUp{1};
    std::atomic<int> mb_ClosingProgram{0};

    // Whether the application has a program open at all (the controller
    // check then expects that program's series), and whether a file is
    // being opened: facts of the application, not of one program.
    std::atomic<int> mb_ProgramOpen{0};
    std::atomic<int> mb_OpeningFile{0};

    // Simulated LCD: control display shown and its display-block numbers.
    std::atomic<int> mi_SimLCDPage{0};
    std::array<std::atomic<int>, 10> mi_SimLCDBlocks{};

    // Folders (set once at start-up; read under the lock).
    QString baseDir() const;
    QString userFuncDir() const;
    QString bitmapDir() const;
    void setBaseDir(const QString& base);

    // Series of a controller type: 0 for types 0..2, 1 for 3..9.
    static int seriesOfType(int controllerType) { return controllerType <= 2 ? 0 : 1; }

    // Picture of a built-in icon for a state and an icon set: the state is 0
    // unless it is 1; a function icon (kind 2) has a pair per icon set
    // (technical 0 and 2, shaped 1 and 3, LCD image otherwise).
    static int mfi_SystemIconState(int kind, int state, int iconSet)
    {
        const int s = state == 1 ? 1 : 0;
        if (kind != 2)
            return s;
        if (iconSet == 0 || iconSet == 2)
            return s;
        if (iconSet == 1 || iconSet == 3)
            return s + 2;
        return s + 4;
    }

    // The one run state of the application: the composition root hands it
    // to every program's services, and the programs' code asks it there.
    CZNTRunState& mfr_RunState() { return mC_RunState; }

private:
    CZNTRunState mC_RunState;
    mutable std::mutex m_dirsLock;
    QString mC_BaseDir;
    QString mC_UserFuncDir;
    QString mC_BitmapDir;
};

// The settings registry of the application key: one value operation per
// call. A failed read leaves the caller's value as it was, so every caller
// keeps its own default.
class CZNTRegistry {
public:
    CZNTRegistry() = default;
    bool mfb_WriteString(const QString& name, const QString& text);
    bool mfb_ReadString(const QString& name, QString& text, int bufferSize);
    bool mfb_WriteInt(const QString& name, int value);
    bool mfb_ReadInt(const QString& name, int* value);
};

// The single application object of the process.
CZNTApp& theApp();
