// Tests of the sound output loaded from its module when the first sound plays: without the module nothing
// plays and the program's log tells why once; the module the build made loads from the program's module
// folder and plays as the Qt sound output does.
#include "platform/audio/LoadedAudioOutput.h"

#include "foundation/settings/AppPaths.h"
#include "platform/audio/AudioOutputModule.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"
#include "support/WavFixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace almanest {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::shared_ptr<IPcmSource> ShortSound()
{
    return std::make_shared<TPcmBufferSource>(test::ConstantSound({8000, 1}, 4, 1));
}

// The lines of the text that hold `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(part) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(LoadedAudioOutput, WithoutItsModuleNothingPlaysAndTheLogTellsWhyOnce)
{
    const test::AppPathsSandbox paths(/*autoLog=*/true);
    LoadedAudioOutput output(paths.folder() / "no-such-audio.so");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const PlaybackId id = output.play(ShortSound());
        EXPECT_EQ(id, 0u);
        EXPECT_FALSE(output.isPlaying(id));
        output.stop(id);
    }
    EXPECT_THAT(output.loadError(), HasSubstr("no-such-audio.so"));
    EXPECT_THAT(LinesWith(test::ReadFileBytes(g_LogFile), "no-such-audio.so"),
                ElementsAre(HasSubstr("No sound output")));
}

TEST(LoadedAudioOutput, LoadsTheBuiltModuleAndPlaysAsTheQtOutput)
{
    const std::filesystem::path module = ProgramModuleFile(kAudioOutputModuleFile);
    LoadedAudioOutput output(module);
    const PlaybackId id = output.play(ShortSound());
    EXPECT_EQ(output.loadError(), "");
    EXPECT_NE(::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is loaded";
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_EQ(id, 0u) << "no sound device";
        EXPECT_FALSE(output.isPlaying(id));
    } else {
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(output.isPlaying(id));
        output.stop(id);
        EXPECT_FALSE(output.isPlaying(id));
    }
}

} // namespace
} // namespace almanest
