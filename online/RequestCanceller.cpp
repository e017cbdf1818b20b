#include "online/RequestCanceller.h"

void RequestCanceller::cancel()
{
    // The flag comes first: a post that connects to the signal too late still sees it when it checks the flag.
    m_cancelled.store(true, std::memory_order_release);
    emit cancelled();
}
