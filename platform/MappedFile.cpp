#include "platform/MappedFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The live mappings, read by the signal handler; a slot is free while its end is 0. The handler may only
// touch lock-free atomics.
struct Slot
{
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> shortened{false};
};

constexpr int kSlots = 16;
Slot g_slots[kSlots];
std::mutex g_slotsMutex; // taken by map and unmap, never by the handler
struct sigaction g_previous;

void passOn(int signal, siginfo_t* info, void* context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: the faulting instruction runs again and the signal ends the program as it would
    // have without this handler.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    if (info->si_code <= 0)
        raise(SIGBUS);
}

void onBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (info->si_code == BUS_ADRERR) {
        const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (Slot& slot : g_slots) {
            if (address < slot.begin.load() || address >= slot.end.load())
                continue;
            // A page of zeros in place of the lost one; the read that faulted runs again and succeeds.
            const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
                break;
            slot.shortened.store(true);
            errno = savedErrno;
            return;
        }
    }
    errno = savedErrno;
    passOn(signal, info, context);
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

} // namespace

MappedFile::~MappedFile()
{
    unmap();
}

bool MappedFile::map(int fd, size_t size)
{
    unmap();
    if (size == 0) {
        errno = EINVAL;
        return false;
    }
    installHandler();
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return false;

    std::lock_guard<std::mutex> lock(g_slotsMutex);
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        if (slot.end.load() != 0)
            continue;
        slot.shortened.store(false);
        slot.begin.store(reinterpret_cast<uintptr_t>(data));
        slot.end.store(reinterpret_cast<uintptr_t>(data) + size);
        m_data = data;
        m_size = size;
        m_slot = i;
        return true;
    }
    munmap(data, size);
    errno = EMFILE;
    return false;
}

void MappedFile::unmap()
{
    if (!m_data)
        return;
    {
        std::lock_guard<std::mutex> lock(g_slotsMutex);
        g_slots[m_slot].end.store(0);
        g_slots[m_slot].begin.store(0);
    }
    munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
    m_slot = -1;
}

bool MappedFile::wasShortened() const
{
    return m_slot >= 0 && g_slots[m_slot].shortened.load();
}
