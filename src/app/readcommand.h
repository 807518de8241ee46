#pragma once
// Controller > Read: the open program is closed (with its save question),
// the controller's program read out, and then shown as it was written when
// the rel folder holds its copy; otherwise the user chooses between the
// automatic build and a program file of their own, which must match.
#include <QString>

#include <functional>

class CFBDDoc;
class CMainFrame;
class CZNTPLCReader;
struct CZNTServices;

class CZNTReadCommand {
public:
    // `services` are the programs', whose windows ask the controller's password.
    CZNTReadCommand(CMainFrame* frame, const CZNTServices& services) : mp_Frame(frame), mr_Services(services) {}

    // What the application does with programs (installed at start-up).
    std::function<bool()> mfn_CloseProgram;
    std::function<bool(int type)> mfn_NewProgram;
    std::function<bool(const QString& path)> mfn_OpenRelocationCopy;
    std::function<bool(const QString& path)> mfn_OpenProgram;
    std::function<CFBDDoc*()> mfn_CurrentFbd;

    void mf_Run();
    // FALSE when the stored program's expansion slots serve the other
    // direction than the read program's expansion signals.
    static bool mfb_ExpansionFits(const CZNTPLCReader& reader, const CFBDDoc& fbd);

private:
    // The program at `path` takes the controller's values when it is the
    // read program; otherwise it is closed again.
    bool mfb_TakeStoredProgram(CZNTPLCReader& reader, const QString& path, bool relocationCopy);
    void mf_BuildProgram(CZNTPLCReader& reader);
    // 0 automatic build, 1 a file of the user's, -1 cancelled.
    int mfi_AskWithoutCopy();

    CMainFrame* mp_Frame;
    const CZNTServices& mr_Services;
};
