// Tests of the action services the running program wires: power requests after the shutdown countdown,
// program starts with their argument list, and missing files.
#include "ui/main/ProgramActionServices.h"

#include "platform/power/FakePowerControl.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "support/EnvironmentValue.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/shutdown/ShutdownWindow.h"

#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Runs the action services against a fake power control and a fake launcher, so that a test reads
// back what would have been requested or started. Each test calls ConfirmSystemExit or OpenFile on
// the services, then checks both the returned bool and the fake's record.
class ProgramActionServicesTest : public ::testing::Test {
protected:
    ProgramActionServicesTest()
    {
        auto power = std::make_unique<FakePowerControl>();
        auto launcher = std::make_unique<FakeProcessLauncher>();
        // Taken before the moves below, which leave both local pointers null. The services own the
        // fakes, so these raw pointers must not be used once services_ is gone.
        power_ = power.get();
        launcher_ = launcher.get();
        services_ = std::make_unique<TProgramActionServices>(std::move(power), std::move(launcher));
    }

    FakePowerControl* power_;
    FakeProcessLauncher* launcher_;
    std::unique_ptr<TProgramActionServices> services_;
};

struct ExitCase {
    TSystemExit exit;
    PowerAction action;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it, so it has
// to stay in the namespace of ExitCase.
void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << "exit " << static_cast<int>(c.exit);
}

class SystemExitTest : public ProgramActionServicesTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SystemExitTest, RequestsThePowerActionOnlyWhenTheCountdownIsConfirmed)
{
    test::DialogScript script;
    // The answer is queued before the call, because ConfirmSystemExit returns only after the
    // countdown has been answered.
    script.Then<TFrmAct_Sys_Shutdown>(
        [](TFrmAct_Sys_Shutdown& countdown) { countdown.btnCancel()->click(); });
    EXPECT_FALSE(services_->ConfirmSystemExit(GetParam().exit, true));
    // Checked before the second round, so the single request counted below can only come from the
    // OK click.
    EXPECT_TRUE(power_->requests().empty());
    script.Then<TFrmAct_Sys_Shutdown>([](TFrmAct_Sys_Shutdown& countdown) { countdown.btnOK()->click(); });
    EXPECT_TRUE(services_->ConfirmSystemExit(GetParam().exit, true));
    EXPECT_EQ(script.Remaining(), 0u);
    ASSERT_EQ(power_->requests().size(), 1u);
    // The flag passed to ConfirmSystemExit must arrive in the request too: the Reboot case expects
    // {PowerAction::Reboot, true}.
    EXPECT_EQ(power_->requests().front(), (FakePowerControl::Request{GetParam().action, true}));
}

INSTANTIATE_TEST_SUITE_P(Exits, SystemExitTest,
                         ::testing::Values(ExitCase{TSystemExit::Logoff, PowerAction::LogOff},
                                           ExitCase{TSystemExit::Shutdown, PowerAction::PowerOff},
                                           ExitCase{TSystemExit::Reboot, PowerAction::Reboot},
                                           ExitCase{TSystemExit::PowerState, PowerAction::Suspend}));

TEST_F(ProgramActionServicesTest, ProgramsStartWithTheirArgumentsAndMissingFilesFail)
{
    const test::ScratchDir folder;
    // A shell would split this name at the space and the semicolon, and would expand "$(c)" below.
    // The launcher's record must hold them unchanged, with "a b" still one argument.
    const fs::path program = folder / "tool; rm -rf x";
    std::ofstream(program) << "#!/bin/sh\n";
    // A file created through a stream has no execute permission of its own.
    fs::permissions(program, fs::perms::owner_all);
    TOpenFileRequest request;
    request.FileName = program.string();
    request.Arguments = {"a b", "$(c)"};
    request.WorkingFolder = folder.path().string();
    EXPECT_TRUE(services_->OpenFile(request));
    ASSERT_EQ(launcher_->started().size(), 1u);
    EXPECT_EQ(launcher_->started().front(),
              (ProcessStart{program.string(), {"a b", "$(c)"}, folder.path().string()}));

    // Only the file name changes, so the refusal comes from the missing file, and the count stays
    // at 1.
    request.FileName = (folder / "missing").string();
    EXPECT_FALSE(services_->OpenFile(request));
    EXPECT_EQ(launcher_->started().size(), 1u);
}

TEST_F(ProgramActionServicesTest, AProgramNamedWithoutAFolderIsStartedFromPath)
{
    const test::ScratchDir bin;
    const fs::path program = bin / "almanest-test-editor";
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all);
    // PATH holds just the scratch folder, so the bare name can be found only there.
    const test::EnvironmentValue path("PATH", bin.path().string());
    TOpenFileRequest request;
    request.FileName = "almanest-test-editor";
    request.Arguments = {"notes.txt"};
    EXPECT_TRUE(services_->OpenFile(request));
    // The record holds the full path found through PATH, not the bare name, and an empty working
    // folder because the request sets none.
    EXPECT_EQ(launcher_->started(), (std::vector<ProcessStart>{{program.string(), {"notes.txt"}, ""}}));

    request.FileName = "almanest-no-such-program";
    EXPECT_FALSE(services_->OpenFile(request));
    EXPECT_EQ(launcher_->started().size(), 1u);
}

} // namespace
} // namespace almanest
