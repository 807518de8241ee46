/*
 * Builds the simulator's form of a program: a header and a map of objects by id, which owns them.
 * Both passes, over blocks or over wizard items, write the header, delete the old objects, clear
 * the error and then store each new object. Removing the old objects also sets the status to 0,
 * and only a completed loop sets it to 1, so a failed pass leaves a partial map with status 0.
 */
#include "forge/encodesim.h"

#include "forge/blockvalues.h"
#include "forge/encode.h"
#include "forge/simbuilders.h"
#include "kinds/programheader.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

using namespace kal::forge;

// The controller type comes from the owner, which must therefore be set. An error is passed on,
// but whatever object was built is still returned, and the caller owns it.
CSimCode* CEncodeSim::mfi_EncodeEachBlock(CZNTBlockItem* block)
{
    SimBuild build{mpC_Encode->mfi_GetPLCType(), block};
    CSimCode* object = BuildSimObject(*block, build);
    if (build.error)
        mf_SetError(unsigned(build.error));
    return object;
}

void CEncodeSim::mf_SetError(unsigned code)
{
    if (mpC_Encode)
        mpC_Encode->mui_CGError = code;
}

// ---- the simulator step of the coding object

void CEncode::mf_EncodeSimHeader(const __UserProgramInfo* info)
{
    CSimCodeHeader& h = mC_SimCodeHeader;
    h.mi_ControllerType = info->mi_TargetPLC;
    std::copy(info->mB_TimeStamp.begin(), info->mB_TimeStamp.end(), h.mC_Stamp.begin());
    h.mC_Name = info->mC_ProgramName;
    h.mC_Summer.mi_On = info->mi_SummerOn;
    h.mC_Summer.ms_Adjust = std::int16_t(info->mi_SummerShift);
    h.mC_Summer.ms_Rule = std::int16_t(info->mi_SummerRule);
    h.mC_Summer.ms_StartMonth = std::int16_t(info->mi_SummerStartMonth);
    h.mC_Summer.ms_StartDay = std::int16_t(info->mi_SummerStartDay);
    h.mC_Summer.ms_EndMonth = std::int16_t(info->mi_SummerEndMonth);
    h.mC_Summer.ms_EndDay = std::int16_t(info->mi_SummerEndDay);
    h.mi_DateFormat = info->mi_DateFormat;
    // The temperature scale is packed into the analog input bytes, so it has to be unpacked from
    // there.
    h.mi_TempScale = kal::UnpackAnalogInputs(info->mB_AnalogInputType.data()).scale;
}

// Deletes the objects before clearing, since the map holds plain pointers. It resets this object's
// simulator status whichever map is passed.
void CEncode::mf_RemoveSimCode(CSimCodeMap& objects)
{
    std::lock_guard lock(mf_Lock());
    for (auto& [id, object] : objects)
        delete object;
    objects.clear();
    mi_SimCodeStatus = 0;
}

int CEncode::mfi_GenerateSimulatorCode(const __UserProgramInfo* info, CZNTBlockMap& blocks, CZNTConnectMap&)
{
    std::lock_guard lock(mf_Lock());
    CEncodeSim sim(this);
    mf_EncodeSimHeader(info);
    mf_RemoveSimCode(m_SimExecuteCode);
    mui_CGError = 0; // an earlier failure must not stop this step
    mi_ErrObjId = -1;
    for (const auto& entry : blocks) {
        CSimCode* object = sim.mfi_EncodeEachBlock(entry.value);
        if (object) {
            // Indexing creates a null entry for a new id, and deleting null does nothing. For a
            // repeated id the earlier object is freed and the later one stays.
            delete m_SimExecuteCode[object->mi_ObjectId];
            m_SimExecuteCode[object->mi_ObjectId] = object;
        } else if (entry.value->IsA() != TypeCode::GSMSMS && mui_CGError) {
            // Reached only with an error set; a block that yields no object and no error is simply
            // left out.
            mi_ErrObjId = entry.value->mfi_GetId();
            return int(mui_CGError);
        }
    }
    mi_SimCodeStatus = 1;
    return 1;
}

int CEncode::mfi_GenerateExecuteCode(CSimObjectSource& items)
{
    std::lock_guard lock(mf_Lock());
    mf_EncodeSimHeader();
    mf_RemoveSimCode(m_SimExecuteCode);
    mui_CGError = 0;
    items.mf_Begin();
    CSimCode* object = nullptr;
    // Objects become the map's property here, as in the block pass, but a failure returns 0 and
    // leaves the code in mui_CGError.
    while (items.mfb_Next(*this, object)) {
        if (object) {
            delete m_SimExecuteCode[object->mi_ObjectId];
            m_SimExecuteCode[object->mi_ObjectId] = object;
        } else if (mui_CGError) {
            return 0;
        }
    }
    mi_SimCodeStatus = 1;
    return 1;
}

void CEncode::mf_EncodeSimHeader()
{
    CSimCodeHeader& h = mC_SimCodeHeader;
    h.mi_ControllerType = 0;
    h.mC_Stamp.fill(0);
    h.mC_Name = "Wizard";
    h.mC_Summer.mi_On = 0;
    h.mC_Summer.ms_Adjust = 0;
    h.mC_Summer.ms_StartMonth = h.mC_Summer.ms_StartDay = 0;
    h.mC_Summer.ms_EndMonth = h.mC_Summer.ms_EndDay = 0;
}

CSimCode* CEncode::mfpC_EncodeSimSingleObject(CZNTBlockItem* block)
{
    std::lock_guard lock(mf_Lock());
    std::uint8_t scratch[260] = {};
    // The record is built only as a test and then dropped: a block the controller coder gives no
    // record for gets no simulator object either. This call also clears the previous error.
    if (mfi_EncodePLCSingleObject(block, scratch) == 0)
        return nullptr;
    CEncodeSim sim(this);
    return sim.mfi_EncodeEachBlock(block);
}
