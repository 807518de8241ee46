#pragma once
// The data a program keeps beside the contents of its documents: the
// counters its new blocks, user functions and signal objects take their ids
// from, its summer-time rule, the versions of its file, its icon set,
// display font and controller clock, its user icons and its user-signal
// registry. Each program holds its own, so reading or making another
// program (a scratch document among them) leaves it alone.
#include "model/accusiginfo.h"
#include "model/dispmanagertable.h"
#include "model/editoutcomes.h"
#include "model/nextids.h"
#include "model/summertime.h"
#include "model/usericonbase.h"
#include "platform/archiveformat.h"
#include "platform/objectmap.h"

#include <QByteArray>
#include <QDateTime>

#include <atomic>

// Display font of a program: face (code page 1251), size, weight, italic.
struct ZNTFontInfo {
    QByteArray mC_FaceName = QByteArrayLiteral("Times New Roman CYR");
    int mi_Size = 12;
    int mi_Weight = 400;
    int mb_Italic = 0;
};

struct CZNTProgramData {
    CZNTProgramData() = default;
    // The maps own what they hold: a program's icons and entries go with it.
    ~CZNTProgramData()
    {
        mC_UserIcons.deleteAll();
        mC_AccUSigList.deleteAll();
    }
    CZNTProgramData(const CZNTProgramData&) = delete;
    CZNTProgramData& operator=(const CZNTProgramData&) = delete;

    int mi_NextBlockId = 1;
    int mi_NextUserFuncId = 9900;
    int mi_NextObjectId = 12000;
    // Set once the numbers ran out: free ones are then searched for.
    int mb_SearchBlockIds = 0;
    int mb_SearchObjectIds = 0;
    ZNTNextIds mfC_NextIds() const
    {
        return {mi_NextBlockId, mi_NextUserFuncId, mi_NextObjectId, mb_SearchBlockIds, mb_SearchObjectIds};
    }
    void mf_PutBackNextIds(const ZNTNextIds& ids)
    {
        mi_NextBlockId = ids.block;
        mi_NextUserFuncId = ids.userFunc;
        mi_NextObjectId = ids.object;
        mb_SearchBlockIds = ids.searchBlocks;
        mb_SearchObjectIds = ids.searchObjects;
    }
    CZNTSummerTime mC_SummerTime;
    // The versions of the program's file as it was read or last written: its
    // format's and its writer's. A new program has the current ones.
    int mi_FileVersion = 350;
    int mi_AppVersion = 350;

    // ---- how the program is drawn, its palette-button counter and its
    // controller's clock
    // The function icon set the program is drawn with: 0 built-in technical,
    // 1 built-in shaped, 2 user technical, 3 user shaped, 4 the controller's
    // display pictures. Saved with the program.
    static constexpr int kDefaultIconSet = 2;
    int mi_IconSet = kDefaultIconSet;
    // The command id last handed to a palette button of the program's user
    // signals and registered functions.
    quint16 mw_NextCommandId = 20500;
    // The font the program's texts are drawn with; a new program takes the
    // default from the settings. Saved with the program.
    ZNTFontInfo mC_Font;
    // The controller's date and time as last read from or written to it (or
    // the simulator's): the time switches show it. A new program starts at
    // the time it is made.
    QDateTime mC_CurrentTime = QDateTime::currentDateTime();

    // The user icons by name, and the palette-button registry by command id:
    // the program's user signals, with the registered functions the
    // user-function palette loads into the program in front.
    kal::platform::StringObjectMap<CZNTUserIconBase> mC_UserIcons;
    kal::platform::WordObjectMap<CZNTAccUSigInfo> mC_AccUSigList;

    // What the undo guard decided at the end of the program's last edits.
    ZNTEditOutcomes mC_EditOutcomes;

    // ---- What the program's work on the schematic and with the controller
    // found out or has under way. The flags are atomic: the controller
    // operations' worker threads read and write them while the user works.
    // The number the schematic's last image group was filed under.
    int mi_NextImageGroupId = 0;
    // Whether the program's code fits the controller's memory, as the last
    // code-size calculation found; a failed placing asks it for its reason.
    std::atomic<int> mb_CodeFits{1};
    // The program is being written to a controller: the wiring its code
    // generation redoes keeps the word inputs' stored value kinds.
    std::atomic<int> mb_ProgramWritten{0};
    // Whether the controller's data are write-protected (1), as a link
    // opened for the program last read it from the controller; the dialogs
    // refuse to send while it is set. It records the controller, not the
    // program's contents, so a link notes it through any view of the program.
    mutable std::atomic<int> mi_PLCWriteProtect{0};
    // The display-manager table a controller read-out built the program's
    // screens from, and whether it still stands for the program's own
    // table: until the display manager's OK takes it over, the manager,
    // saving and the screens read it.
    ZNTDispManagerTable mC_ReadOutTable = mfs_NoReadOut();
    int mb_ReadOutTableInUse = 0;
    void mf_ForgetReadOut()
    {
        mb_ReadOutTableInUse = 0;
        mC_ReadOutTable = mfs_NoReadOut();
    }
    static ZNTDispManagerTable mfs_NoReadOut()
    {
        ZNTDispManagerTable table;
        table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
        return table;
    }

    // What a stream the program writes or takes in outside its file (a
    // clipboard, a record copied through its bytes) starts from.
    kal::platform::ArchiveFormat mfo_Format() const { return {mi_FileVersion, mi_AppVersion, false}; }
};
