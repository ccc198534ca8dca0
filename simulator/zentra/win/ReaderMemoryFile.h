#pragma once
// The non-volatile memory of a simulated reader that lives in a driver: kept in a file of the
// machine's common application data, so that the reader comes back with its settings after a
// restart of the driver, as a real reader keeps them in its own memory.
#include "zentra/ZentraReader.h"

namespace zentra {

class ReaderMemoryFile {
public:
    // `path` is the file, in the folder `folder` (made when missing).
    ReaderMemoryFile(const wchar_t* folder, const wchar_t* path) : m_folder(folder), m_path(path) {}

    // Gives the reader the memory of the file, when there is one it can take. A file that is
    // there but cannot be read or taken leaves the reader at its factory settings and is kept
    // as it is: Keep never replaces it.
    void Load(ZentraReader& reader);
    // Writes the reader's memory when it changed since the last load or write; a failed write
    // leaves the old file whole.
    void Keep(const ZentraReader& reader);

private:
    const wchar_t* m_folder;
    const wchar_t* m_path;
    Bytes m_stored;      // the memory as last written (or read)
    bool m_keep = true;  // false while a file is there that could not be taken
};

}  // namespace zentra
