// Pictures stored in a program file: one user picture, or the pictures of
// one icon name (the first byte says which). What is read must draw, write
// a ".bmp" that reads back, and store as it was read.
#include "fuzzsupport.h"
#include "model/programdata.h"
#include "platform/archive.h"
#include "userfunc/bmpformat.h"
#include "userfunc/usericon.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>

namespace {

using kal::platform::Archive;

void fail(const char* what)
{
    std::fprintf(stderr, "a stored picture that was read %s\n", what);
    std::abort();
}

void checkPicture(const CZNTUserDIB& picture)
{
    (void)picture.mfC_GetImage();
    kal::userfunc::BmpFile file;
    if (kal::userfunc::mfe_ParseBmp(picture.mfC_BmpFileBytes(), file) != kal::userfunc::BmpReadResult::Ok)
        fail("writes a .bmp that does not read");
}

// What a picture holds, as its stored bytes. An icon's states are taken one
// by one: the map stores states that share a hash bucket in the reverse of
// the order they were read, so its bytes may differ while its pictures do not.
QByteArray contentOf(CZNTUserDIB& picture)
{
    checkPicture(picture);
    return kal::fuzz::StoredBytes(picture);
}

QByteArray contentOf(CZNTUserIcon& icon)
{
    QByteArray content = QByteArray::number(icon.mfi_GetKind());
    for (int state = 0; state < 8; ++state)
        if (CZNTUserDIB* picture = icon.mfpC_GetStateDIB(state))
            content += '|' + QByteArray::number(state) + ':' + contentOf(*picture);
    return content;
}

template <class T>
bool read(const QByteArray& bytes, T& into)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    try {
        Archive ar(&in, Archive::Mode::Load);
        ar.setFormat(CZNTProgramData().mfo_Format());
        into.Serialize(ar);
    } catch (const kal::platform::ArchiveError&) {
        return false;
    }
    return true;
}

template <class T>
void readStoreAndReadAgain(const QByteArray& bytes)
{
    T first;
    if (!read(bytes, first))
        return;
    const QByteArray content = contentOf(first);
    T again;
    if (!read(kal::fuzz::StoredBytes(first), again))
        fail("stores as bytes it refuses");
    if (contentOf(again) != content)
        fail("holds other pictures once stored and read again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    if (size < 1)
        return 0;
    const QByteArray bytes = kal::fuzz::bytesOf(data + 1, size - 1);
    if (data[0] % 2 == 0)
        readStoreAndReadAgain<CZNTUserDIB>(bytes);
    else
        readStoreAndReadAgain<CZNTUserIcon>(bytes);
    return 0;
}
