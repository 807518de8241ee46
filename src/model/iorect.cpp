#include "model/iorect.h"

KAL_IMPLEMENT_DYNAMIC(CZNTFbdIoRect, CZNTRect)
