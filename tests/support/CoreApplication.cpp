#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The requests run Qt event loops, which need an application object in the test process.
class CoreApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "online_test";
        static char* argv[] = {name, nullptr};
        m_application = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete m_application; }

private:
    QCoreApplication* m_application = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new CoreApplication);

} // namespace
