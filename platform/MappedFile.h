#pragma once

#include <cstddef>

// A read-only private mapping of an open file.
//
// Linux lets any process shorten a file while it is mapped, and reading a mapped page that now lies past the
// end raises SIGBUS, which would end the program in the middle of a conversion. While a mapping lives, such a
// page reads as zeros instead, and wasShortened() tells that what was read since is not the file's content.
// A SIGBUS anywhere else keeps its usual effect.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the first size bytes of the open file fd; the descriptor may be closed afterwards. Returns false
    // with errno set when the system refuses, or with EMFILE when too many mappings are open at once.
    bool map(int fd, size_t size);
    void unmap();

    const void* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool wasShortened() const;

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    int m_slot = -1;
};
