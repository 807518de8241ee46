/*
 * Translates between block types, item kind codes and item classes, and hands an item's values to
 * a block of the document. A kind code is turned into a block type and then into a new object,
 * while IsA leads from an object back to its code. The three mappings must therefore agree, and a
 * new kind needs an entry in each.
 */
#include "wizard/model/wizfactory.h"

#include "blocks/logic/logicsources.h"
#include "kinds/typecodes.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizsig.h"

// The caller owns the new item. InitNewItem has yet to give a function item its pins.
CWizBlockItem* CreateItemForBlockType(int type)
{
    switch (type) {
    case TypeCode::Sig: return new CWizSig;
    case TypeCode::FuncBool: return new CWizBool;
    case TypeCode::SetReset: return new CWizSetReset;
    case TypeCode::Delay: return new CWizDelay;
    case TypeCode::OneShot: return new CWizOneShot;
    case TypeCode::Pulse: return new CWizSwitch;
    case TypeCode::Alt: return new CWizAlt;
    case TypeCode::Flicker: return new CWizFlicker;
    case TypeCode::Counter: return new CWizCounter;
    case TypeCode::Compare: return new CWizCompare;
    case TypeCode::RTC: return new CWizRTC;
    case TypeCode::Gain: return new CWizGain;
    default: return nullptr;
    }
}

int BlockTypeOfItemKind(int kind)
{
    // Kind codes follow block types but for the pulse and the one-shot.
    static constexpr int kBlockTypes[] = {TypeCode::Sig,     TypeCode::FuncBool, TypeCode::SetReset, TypeCode::Delay,
                                          TypeCode::Pulse,   TypeCode::Alt,      TypeCode::Flicker,  TypeCode::Counter,
                                          TypeCode::Compare, TypeCode::RTC,      TypeCode::OneShot,  TypeCode::Gain};
    // The position in the table is the kind code less 2001: 2005 reads entry 4, the pulse, and
    // 2011 reads entry 10, the one-shot.
    return kind >= 2001 && kind <= 2012 ? kBlockTypes[kind - 2001] : 0;
}

CWizBlockItem* CreateItemOfKind(int kind)
{
    const int type = BlockTypeOfItemKind(kind);
    return type != 0 ? CreateItemForBlockType(type) : nullptr;
}

// By the item's class, in a fixed order; 2000 for any other item.
int CWizBlockItem::IsA() const
{
    // A cast also succeeds for derived classes, so a class derived from another one listed here
    // must be tested before its base.
    if (dynamic_cast<const CWizSig*>(this)) return 2001;
    if (dynamic_cast<const CWizBool*>(this)) return 2002;
    if (dynamic_cast<const CWizSetReset*>(this)) return 2003;
    if (dynamic_cast<const CWizDelay*>(this)) return 2004;
    if (dynamic_cast<const CWizSwitch*>(this)) return 2005;
    if (dynamic_cast<const CWizAlt*>(this)) return 2006;
    if (dynamic_cast<const CWizFlicker*>(this)) return 2007;
    if (dynamic_cast<const CWizCounter*>(this)) return 2008;
    if (dynamic_cast<const CWizCompare*>(this)) return 2009;
    if (dynamic_cast<const CWizOneShot*>(this)) return 2011;
    if (dynamic_cast<const CWizRTC*>(this)) return 2010;
    if (dynamic_cast<const CWizGain*>(this)) return 2012;
    return 2000;
}

namespace kal::wizard {

bool ReadItemValues(const CWizBlockItem* item, ZNTSourceValues& out)
{
    // The const is cast away because GetRules changes the item: its pending rules move out, and
    // whoever receives `out.rules` takes over the objects.
    if (auto* b = dynamic_cast<CWizBool*>(const_cast<CWizBlockItem*>(item))) {
        out.expression = b->GetLogicalExp();
        out.rules = *b->GetRules();
        return true;
    }
    if (auto* compare = dynamic_cast<CWizCompare*>(const_cast<CWizBlockItem*>(item))) {
        // The results are dropped; the calls matter only for what they do to the item before
        // GetValues reads the inputs below.
        compare->GetInputA();
        compare->GetInputB();
    }
    const auto* f = dynamic_cast<const CWizFuncItem*>(item);
    if (!f)
        return false;
    out.values = f->GetValues();
    return true;
}

} // namespace kal::wizard
