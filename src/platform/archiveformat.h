#pragma once
// What the records of a stream depend on besides their own bytes. A reader
// asks the archive it is given, so a record read inside another stream (a
// clipboard, a function file, a record copied through its bytes) follows
// that stream and not whatever program is open.

namespace kal::platform {

struct ArchiveFormat {
    // Format version of the records (101, 200, 300 .. 350).
    int version = 0;
    // Version of the program that wrote the stream.
    int writerVersion = 0;
    // An exchange archive (an image file, a registered function's sheet):
    // its records carry the fields of version 200 whatever the version, and
    // what they refer to is translated into the receiving program.
    bool exchange = false;

    bool hasVersion200Fields() const { return version >= 200 || exchange; }
};

} // namespace kal::platform
