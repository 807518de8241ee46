#pragma once
// The word walk: when a word wire is made or removed, every word input fed
// through it is told, so that it can look its source up again or forget
// it. Word values cross user-function blocks into their sub-sheets and come
// back out through the sub-sheet's pin icons, so the walk follows them
// there. It only tells blocks; it never changes wiring or shows anything.
// The wiring rules' checks (wordchecks.cpp) follow wires the same way.
#include <functional>
#include <set>
#include <utility>
#include <vector>

class CZNTDoc;
class CZNTBlockItem;
class CZNTConnect;
class CFBDWnd;

class CZNTWordWalk {
public:
    // `told`, when given, receives every (block id, pin) told.
    CZNTWordWalk(CZNTDoc* doc, bool connected, std::vector<std::pair<int, int>>* told = nullptr);

    // From a word wire: every branch, then the wire's own end.
    void mf_StartFromWire(CZNTConnect* wire);
    // The same for the wire of a block that leaves the program: inside the
    // sheets the wire's end leads into, a function met on a branch is told
    // on the way down as well.
    void mf_StartFromRemovedBlocksWire(CZNTConnect* wire);

    // ---- the walk's steps
    void mf_PropagateBranches(int count, CZNTConnect* wire);
    void mf_PropagateIconBranches(CZNTBlockItem* icon);
    void mf_PropagateIntoUserFunc(CZNTBlockItem* block, int pin);
    CZNTBlockItem* mfpC_FollowSubFbdIcon(CZNTBlockItem* item);

    // ---- the trace: the same paths, recorded into mC_TraceIdArray and
    // mC_TracePinArray, nothing told
    void mf_TraceBranches(int count, CZNTConnect* wire);
    CZNTBlockItem* mfpC_TraceWordConnection(CZNTBlockItem* item);
    // From a signal item of a sub-sheet to where its value ends; the
    // records of the way, then that end (block id, pin).
    static bool mfb_TraceFromSignal(CZNTDoc* doc, CZNTBlockItem* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached);

    // ---- the wiring rules' questions (nothing is told)
    // An input fed by the first `count` branches is a gain block (mode 1)
    // or reads word values (mode 0).
    int mfb_BranchesReachKind(int count, CZNTConnect* wire, int mode);
    // Whether the value arriving at input `pin` of block `id` goes on to a
    // gain block; to a block that reads it (a display does not count).
    int mfb_WordNetReachesGain(int id, int pin);
    int mfb_WordNetReachesConsumer(int id, int pin);
    // Whether the real source behind output `pin` is a signal; 0 only when
    // it is a time switch.
    int mfb_IsGainSourceSignal(CZNTBlockItem* source, int pin);
    int mfb_IsNonRTCWordSource(CZNTBlockItem* source, int pin);

    // ---- the same questions while a wire is drawn (wirerules.cpp)
    // The real block at the end of a connection: through user functions
    // down to the block inside, out of sub-sheets through their pin icons.
    CZNTBlockItem* mfpC_GetActualBlock(CZNTBlockItem* block, int pin);
    // Forward, without noting signals met; a function entered twice at
    // the same pin is a loop and reaches nothing.
    bool mfb_ReachesGain(int id, int pin);
    bool mfb_ReachesWordConsumer(int id, int pin);
    // The source questions stop where the drawn wire starts: a trace that
    // comes back to that user-function pin answers TRUE.
    void mf_SetTraceStart(const CZNTBlockItem* block, int pin);
    // A time switch without rows must not feed a display block: FALSE
    // then. `a` and `b` are the wire's two ends.
    bool mfb_TimeSwitchToDisplayAllowed(CZNTBlockItem* a, int aPin, CZNTBlockItem* b, int bPin);

    // ---- working state (kept until the walk is gone)
    std::set<int> mC_TraceWireMap;
    std::set<int> mC_TraceBlockMap;
    std::vector<int> mC_TraceIdArray;
    std::vector<int> mC_TracePinArray;
    int mi_TraceState[2] = {0, 0};
    int mi_TraceResultPin = 0;
    int mb_TraceDeadEnd = 0;
    // Letter, number and pin of the drawn wire's source; 0 when unset.
    int mi_TraceStartDev = 0;
    int mi_TraceStartDevNo = 0;
    int mi_TraceStartPin = 0;

    // ---- the model as the walk sees it
    bool mfb_IsUserFunc(const CZNTBlockItem* block) const;
    bool mfb_IsSignal(const CZNTBlockItem* block) const;
    bool mfb_IsSubFbdIcon(const CZNTBlockItem* block) const;
    // The icon in the slot behind pin `pin` of a user function.
    CZNTBlockItem* mfpC_SlotIcon(CZNTBlockItem* userFunc, int pin) const;
    // The block and pin at the other end of the wire on the icon's pin 0.
    bool mfb_FarEnd(CZNTBlockItem* icon, CZNTBlockItem*& block, int& pin) const;
    // The user function whose sub-sheet holds the icon, and its pin there.
    bool mfb_Owner(CZNTBlockItem* icon, CZNTBlockItem*& userFunc, int& pin) const;
    CZNTConnect* mfpC_WireOnPin(CZNTBlockItem* block, int pin) const;
    // The wire on the owner's pin of a sub-sheet icon: where its value
    // goes on (or comes from) outside the sheet.
    CZNTConnect* mfpC_OwnerWire(CZNTBlockItem* icon) const;

private:
    struct DepthGuard {
        explicit DepthGuard(int& depth) : d(depth) { ++d; }
        ~DepthGuard() { --d; }
        int& d;
    };
    bool mfb_PassesKind(const CZNTBlockItem* block, int mode) const;
    // `drawing`: the twin asked while a wire is drawn (no signal notes,
    // a loop guard over the functions entered instead).
    int mfi_WordNetReaches(int id, int pin, bool gain, bool drawing = false);
    int mfi_ClassifySource(CZNTBlockItem* source, int pin, bool gainRule);
    void mf_Tell(CZNTBlockItem* block, int pin);
    void mf_Record(CZNTBlockItem* block, int pin);
    void mf_TraceBranchStep(CZNTConnect* branch);
    // FALSE when the step met a user-function input already entered; that
    // user function and its pin are then kept in mp_EnteredAgain.
    bool mf_BranchStep(CZNTConnect* branch, bool plain);
    void mf_FollowBranchStep(CZNTConnect* branch);
    void mf_DescendTelling(CZNTBlockItem*& block, int& pin);
    bool mf_AscendTelling(CZNTBlockItem*& block, int& pin);
    void mf_DescendPlainly(CZNTBlockItem*& block, int& pin);
    void mf_AscendPlainly(CZNTBlockItem*& block, int& pin);
    // The real input behind the end of a word-input wire, through user
    // functions and sub-sheet icons; FALSE for any other wire.
    bool mfb_ResolvePlainly(CZNTConnect* wire, CZNTBlockItem*& block, int& pin);
    // Steps of reaching the real consumer behind (block, pin), whatever
    // the block's kind; ends by telling it. The branches met go down into
    // functions plainly unless `tellingDown`.
    void mf_ReachConsumer(CZNTBlockItem* block, int pin, bool tellingDown = false);
    using BranchStep = std::function<void(CZNTConnect*)>;
    void mf_DescendWithBranches(CZNTBlockItem*& block, int& pin, const BranchStep& step);
    // Out of a sub-sheet through its pin icons to where the value goes on,
    // and down into a user function reached there; the result pin goes to
    // mi_TraceResultPin, a missing owner wire sets mb_TraceDeadEnd. `out`
    // is the step of each branch met on the way out (FALSE ends the climb
    // at that branch's end), `down` of each branch met on the way down.
    CZNTBlockItem* mfpC_ClimbOutOfSheet(CZNTBlockItem* item, const std::function<bool(CZNTConnect*)>& out,
                                        const BranchStep& down);
    std::vector<CZNTConnect*> mf_Branches(const CZNTConnect* wire) const;
    bool mfb_WordInputWire(const CZNTConnect* wire) const;
    // Every loop and descent spends from one budget, so a damaged program
    // (a function wired into itself, an icon in no slot) cannot hang it.
    bool mfb_Spend();

    CZNTDoc* mp_Doc;
    bool mb_Connected;
    std::vector<std::pair<int, int>>* mp_Told;
    std::set<std::pair<int, int>> mC_EnteredInputs;
    CZNTBlockItem* mp_EnteredAgain = nullptr;
    int mi_EnteredAgainPin = 0;
    long mi_Budget = 1'000'000;
    int mi_Depth = 0;
};
