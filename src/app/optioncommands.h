#pragma once
// The commands of the Options menu that change the open program's
// controller settings: the controller type and the second series' options.
class CZNTAppShell;
class CFBDDoc;

class CZNTOptionCommands {
public:
    explicit CZNTOptionCommands(CZNTAppShell& shell) : mr_Shell(shell) {}
    // TRUE when the command is one of these (and was run).
    bool mfb_OnCommand(int id);
    bool mfb_CommandState(int id, bool& enabled, bool& checked) const;

    void OnControllerType();
    void OnAnalogInput();

private:
    CFBDDoc* mfpC_Doc() const;
    bool mfb_GsmSerialOffered() const;
    // What only the second series keeps goes when the program leaves it.
    static void mf_DropSecondSeriesSettings(CFBDDoc* doc);
    CZNTAppShell& mr_Shell;
};
