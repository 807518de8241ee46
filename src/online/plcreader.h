#pragma once
// CZNTPLCReader: reads the program a controller holds and makes a diagram of
// it. The read-out decodes the controller's image into intermediate objects;
// they either refresh the stored relocation copy of the program (the drawing
// as written, with the controller's values) or are built into a new diagram
// whose blocks are placed column by column from the inputs to the outputs.
#include "forge/decode.h"
#include "forge/userprograminfo.h"

#include <QString>

class CFBDDoc;
class CZNTOnlineUi;

// Input signals of I01..I08 that deliver a connected analog value show the
// kind of input of the configuration; the program takes its temperature scale.
// `marked`: inputs shown by a display block as analog values (may be null).
void RestoreAnalogIcons(CFBDDoc& doc, const std::uint8_t config[5], const bool* marked = nullptr);

class CZNTPLCReader {
public:
    CZNTPLCReader() = default;
    ~CZNTPLCReader();
    CZNTPLCReader(const CZNTPLCReader&) = delete;
    CZNTPLCReader& operator=(const CZNTPLCReader&) = delete;

    // 1 when the program was read and decoded; 0 after the message. `ui`
    // asks the controller's password; `controllerType` is the one chosen
    // last, which the link speaks to until the controller's model is known.
    int mfi_ReadFromPLC(const QString& portName, CZNTOnlineUi* ui, int controllerType);
    // Decodes the image the decoder holds (the one the last program read
    // left); 0 or the decoder's code.
    int mfi_Decode();
    CDecode& mfr_Decoder() { return mC_Decode; }
    void mf_FreeMiddleCode();
    void mf_GetExpansionIO(int& inputs, int& outputs) const;

    // The document the program goes into (set by the read command).
    CFBDDoc* mp_Doc = nullptr;
    // The stored copy takes the controller's values: 1 when it is the same
    // program, 0 when it differs (nothing changed then).
    int mfi_CopyMidToDoc();
    // A new, empty program of the read type receives the blocks, signals
    // and wires; 1 when every block was made.
    int mfi_BuildDocument();
    // The program-wide settings of the read program, with the controller's
    // write protection as the read found it; `setType` also takes its stamp.
    void mf_ApplyProgramInfo(int setType);
    // The link-device table registers every block anew and binds the blocks
    // and values the read link tables name.
    void mf_RebuildLinkTables();
    // Second series: input signals that deliver an analog value show the
    // kind of input the controller was set up for.
    void mf_RestoreAnalogIcons();
    // TRUE for a control display or a display block of the display manager.
    static bool mfb_IsDisplayManagerRecord(const CMidBlockItem& mid);

    const __UserProgramInfo& mfr_GetInfo() const { return m_Info; }
    const QString& mfC_GetProgramName() const { return mC_ProgramName; }
    const QString& mfC_GetRelocationName() const { return mC_RelocationName; }
    CMidBlockMap& mfr_GetMidBlocks() { return mC_MidBlocks; }
    CMidConnectMap& mfr_GetMidWires() { return mC_MidWires; }

private:
    // Whether the controller read from had its data write-protected (1).
    int mi_WriteProtection = 0;

    // Blocks of a kind the editor has no class for are skipped with their
    // wires; the result is their count.
    int mfi_CreateObjects();
    void mf_CreateWires(const QSet<int>& skipped);
    void mf_SettleReadBlocks();
    void mf_LayOut();
    void mf_SetWireWidths();
    // The LCD screens of the read program (control displays and the display
    // blocks of the display manager).
    static void mf_CopyControlDisplay(class CZNTControlDisplay& screen, const CMidBlockItem& mid);
    bool mfb_IsDisplayFree(int number, int cdp) const;
    void mf_AddShownInput(const class CZNTFuncDisplay& display);
    // Thermocouple and PT100 inputs the program's header names but no wire
    // uses: they have no record of their own.
    void mf_AddUnwiredSensors();
    // The analog input `icon` in input slot `number`, unless a read signal
    // holds that slot already.
    void mf_PutAnalogInput(unsigned number, const QByteArray& icon);
    void mf_InitializeDPForCDPs();
    void mf_RebuildControlDisplays();
    // Inputs 1..8 an LCD display block shows as an analog value.
    void mf_MarkDisplayInputs(bool marked[8]) const;

    CDecode mC_Decode;
    __UserProgramInfo m_Info;
    CMidBlockMap mC_MidBlocks;
    CMidConnectMap mC_MidWires;
    QString mC_ProgramName;
    QString mC_RelocationName;
};
