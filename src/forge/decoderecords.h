#pragma once
// The record kinds of the code image, read back into intermediate objects.
#include "forge/decode.h"
#include "forge/midobjects.h"
#include "kinds/programheader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CDecode;

namespace kal::forge {

// Builds the object of one record (`length` bytes, at least 4) under `id`,
// with the settings some kinds take from the program's `header`: 0, or 11
// for a record that is too short, names no device where it must, holds an
// unknown token or a count that runs past its end. On 11 `object` may hold a
// partly built object the caller deletes.
int DecodeKindRecord(CDecode& decoder, const HeaderView& header, const std::uint8_t* record, int length, int id,
                     CMidBlockItem*& object);

// Whether programs of a series (0 first, 1 second) hold records of `kind`,
// as the record layouts write them: the first series' own display, the
// second series' extended display and LCD screen, and the toggle and
// set/reset that keep their state over a power cut are one series' own.
bool KindInSeries(int kind, int series);

// A word input that may name a parameter of another block, the pin it
// feeds (-1 none) and what else changes once it is resolved.
struct ParameterInput {
    _compareInput* value;
    int pin;
    std::function<void(CMidBlockItem&)> resolved;
};
std::vector<ParameterInput> ParameterInputsOf(CMidBlockItem& object);

// The text and scaling a display shows for a resolved value kind.
void DisplayPicture(CMidFuncDisplay& display);
// A display's value, which may name a parameter of another block: an item of
// a screen's feeds no pin; the others' feed pin 1 and set the picture.
std::vector<ParameterInput> DisplayParameterInputs(CMidFuncDisplay& display);

// Whether every display that shows a value, its source resolved by the
// second pass, starts where its dialog would let the value's pattern end on
// its row (a temperature input's value by the program's `header`).
bool ResolvedDisplaysSettable(const CMidBlockMap& blocks, const HeaderView& header);

// Whether the numbers a program read back takes from the header's five SMS
// address fields are ones the SMS settings take.
bool SmsAddressesSettable(const HeaderAddressFields& fields);

// The telephone number of a 16-byte field; false when its byte count runs
// past the field.
bool DecodePhone(const std::uint8_t* field, QByteArray& number);

} // namespace kal::forge
