// Tests of the file download component against a loopback server: the file replaced only by a complete
// download, the events, transfer failures that stay quiet, and targets other than the weather plug-in
// package, which may not be written.
#include "foundation/net/FileDownload.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace almanest {
namespace {

using namespace std::chrono_literals;
using test::AppPathsSandbox;
using test::LoopbackHttpServer;
using test::ProxyEnvironmentGuard;
using test::ReadFileBytes;
using test::ScriptedHttpResponse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives a TDownFile against a loopback server and records what it reports: completion calls,
// message boxes and, in one test, progress. The fixture writes "old package" to the target before
// each test, so a replaced file can be told from a kept one, and it counts the folder's entries to
// find leftovers. Failed transfers reach only the completion handler, while a refused target name
// also shows a message box. Both kinds must leave the old file as it was.
struct CompleteCall {
    std::string source, dest;
    bool status = false;
    std::string error;
};

// One call of the progress handler. The calls are kept in order, so the first, the last and those
// between can be checked by different rules.
struct ProgressCall {
    long long progress, progressMax;
    int status;
    std::string text;
};

// Holds the downloader together with the lists its handlers fill. The handlers capture this and
// append to those lists, so a test reads them after DownLoad has returned.
class DownFileTest : public ::testing::Test {
protected:
    DownFileTest()
    {
        down_.SetOnComplete([this](const std::string& source, const std::string& dest, bool status,
                                   const std::string& error) {
            completes_.push_back({source, dest, status, error});
        });
        // An ofstream creates a file but no folders, so the folder has to come first. The stream
        // is a temporary and closes at the end of its statement, before a download can touch the
        // file.
        std::filesystem::create_directories(folder());
        std::ofstream(g_WeatherZipFile) << "old package";
    }

    // The weather folder, where the package is the one file a download may write.
    static std::filesystem::path folder() { return WeatherWriteFolder(); }
    static std::string Target() { return ReadFileBytes(g_WeatherZipFile); }
    std::size_t FileCount() const
    {
        // Counts the direct entries of the folder, subfolders included as one each, so both a
        // leftover temporary file and a newly made folder would raise the number above 1.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder()), {}));
    }

    // Members are built in this order and destroyed in reverse, so the environment guard and the
    // sandbox are in place before the server and the downloader and outlast them.
    ProxyEnvironmentGuard environment_;
    AppPathsSandbox sandbox_;
    LoopbackHttpServer server_;
    std::vector<std::pair<std::string, std::string>> notices_;
    // The short limits keep the failing cases quick. The size limit of 4194304 bytes lets the 3
    // MiB body of the progress test through and stops the body that is one byte too long.
    TDownFile down_{
        [this](const std::string& text, const std::string& caption) { notices_.emplace_back(text, caption); },
        {.stallLimit = 1s, .timeLimit = 2s, .maxBytes = 4 * 1024 * 1024}};
    std::vector<CompleteCall> completes_;
};

TEST_F(DownFileTest, ASuccessfulDownloadReplacesTheFile)
{
    server_.SetResponse("/weather.zip", ScriptedHttpResponse::Ok("new package", "application/zip"));
    const std::string url = server_.Url("/weather.zip");

    EXPECT_TRUE(down_.DownLoad(url, "weather.zip"));

    EXPECT_EQ(Target(), "new package");
    EXPECT_EQ(FileCount(), 1u) << "no temporary file is left behind";
    ASSERT_EQ(completes_.size(), 1u);
    EXPECT_EQ(completes_[0].source, url);
    // The handler gets the file name as the caller wrote it, not the full path it was resolved to.
    EXPECT_EQ(completes_[0].dest, "weather.zip");
    EXPECT_TRUE(completes_[0].status);
    EXPECT_THAT(completes_[0].error, IsEmpty());
    EXPECT_THAT(notices_, IsEmpty());
}

TEST_F(DownFileTest, RedirectsAreFollowedAndWindowsSeparatorsRead)
{
    server_.SetResponse("/moved", ScriptedHttpResponse::Redirect(server_.Url("/weather.zip")));
    server_.SetResponse("/weather.zip", ScriptedHttpResponse::Ok("moved package"));

    // The name goes up one folder and back down to the package, so it is accepted although it
    // contains "..": what counts is where the path ends, not how it is written.
    EXPECT_TRUE(down_.DownLoad(server_.Url("/moved"), "..\\Weather\\weather.zip"));

    EXPECT_EQ(Target(), "moved package");
}

// The address comes from a function because the parameter values are built before the fixture
// exists. The port and the scripted answer are known only when the test runs.
struct TransferFailureCase {
    const char* name;
    std::function<std::string(LoopbackHttpServer&)> url;
};

// DownFileTest already derives from testing::Test, so only the parameter interface is added here.
class DownFileTransferFailure : public DownFileTest,
                                public ::testing::WithParamInterface<TransferFailureCase> {};

TEST_P(DownFileTransferFailure, IsToldOnlyToOnCompleteAndKeepsTheFile)
{
    // The file name is a permitted one in each case, so the failure can come only from the
    // transfer.
    EXPECT_FALSE(down_.DownLoad(GetParam().url(server_), "weather.zip"));

    EXPECT_EQ(Target(), "old package");
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_THAT(notices_, IsEmpty()) << "a transfer failure shows no message box";
    ASSERT_EQ(completes_.size(), 1u);
    EXPECT_FALSE(completes_[0].status);
    EXPECT_THAT(completes_[0].error, Not(IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(
    FileDownload, DownFileTransferFailure,
    ::testing::Values(
        TransferFailureCase{"Unreachable",
                            [](LoopbackHttpServer&) {
                                return "http://127.0.0.1:" +
                                       std::to_string(LoopbackHttpServer::UnusedPort()) + "/weather.zip";
                            }},
        TransferFailureCase{"NotFound",
                            [](LoopbackHttpServer& server) {
                                server.SetResponse("/gone",
                                                   ScriptedHttpResponse::Status(404, "Not Found", "no"));
                                return server.Url("/gone");
                            }},
        TransferFailureCase{"NeverAnswers",
                            [](LoopbackHttpServer& server) {
                                // Only the limits given to the downloader end this case; without
                                // them the test would hang.
                                server.SetResponse("/stuck", ScriptedHttpResponse::NeverAnswer());
                                return server.Url("/stuck");
                            }},
        TransferFailureCase{"NotHttp",
                            [](LoopbackHttpServer&) { return std::string("file:///etc/hostname"); }},
        TransferFailureCase{"LongerThanTheLimit",
                            [](LoopbackHttpServer& server) {
                                // One byte over the limit: 4194305 against 4194304.
                                server.SetResponse(
                                    "/big", ScriptedHttpResponse::Ok(std::string(4 * 1024 * 1024 + 1, 'z')));
                                return server.Url("/big");
                            }},
        TransferFailureCase{"TricklingPastTheTimeLimit",
                            [](LoopbackHttpServer& server) {
                                // Bytes 200 ms apart stay within the stall limit of 1 s, yet 100
                                // of them need about 20 s, so the limit of 2 s for the whole
                                // transfer has to stop it.
                                server.SetResponse(
                                    "/slow", ScriptedHttpResponse::Trickle(std::string(100, 'z'), 200ms));
                                return server.Url("/slow");
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// A target name that must be refused, whatever the server would send.
struct LocalFailureCase {
    const char* name;
    const char* fileName;
};

class DownFileLocalFailure : public DownFileTest, public ::testing::WithParamInterface<LocalFailureCase> {};

TEST_P(DownFileLocalFailure, ShowsTheMessageBoxAndWritesNothing)
{
    // The server would deliver a good package, so only the target name can make the download fail.
    server_.SetResponse("/weather.zip", ScriptedHttpResponse::Ok("new package"));

    EXPECT_FALSE(down_.DownLoad(server_.Url("/weather.zip"), GetParam().fileName));

    EXPECT_THAT(notices_,
                ElementsAre(std::pair<std::string, std::string>("下载失败！", "Brindle&Lumenkai软件 提示")));
    ASSERT_EQ(completes_.size(), 1u);
    EXPECT_FALSE(completes_[0].status);
    EXPECT_EQ(Target(), "old package");
    EXPECT_EQ(FileCount(), 1u);
    // This is where "../escaped.zip" would land if it were resolved without a check.
    EXPECT_FALSE(std::filesystem::exists(folder().parent_path() / "escaped.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "other.zip"));
}

// The names cover leaving the folder by a relative and by an absolute path, a wrong name in the
// right folder, the right name in a subfolder, and a trailing separator that leaves no file name.
INSTANTIATE_TEST_SUITE_P(FileDownload, DownFileLocalFailure,
                         ::testing::Values(LocalFailureCase{"OutsideTheWeatherFolder", "../escaped.zip"},
                                           LocalFailureCase{"AbsoluteOutside", "/etc/escaped.zip"},
                                           LocalFailureCase{"AnotherFileOfTheWeatherFolder", "other.zip"},
                                           LocalFailureCase{"InASubFolder", "Plugins/weather.zip"},
                                           LocalFailureCase{"AFolderName", "Plugins\\"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownFileTest, ProgressOfALongDownloadReachesOnProgressAndNeverStopsIt)
{
    // 3 MiB stays below the size limit and is long enough for at least one report between the
    // first and the last.
    const std::string body(3 * 1024 * 1024, 'z');
    server_.SetResponse("/big.zip", ScriptedHttpResponse::Ok(body));
    std::vector<ProgressCall> calls;
    down_.SetOnProgress([&](long long progress, long long progressMax, int status, const std::string& text) {
        calls.push_back({progress, progressMax, status, text});
        // Thrown after the call is recorded, so the list stays complete, and each later entry
        // shows that the exception before it did not stop the download.
        throw std::runtime_error("a handler that fails");
    });

    ASSERT_TRUE(down_.DownLoad(server_.Url("/big.zip"), "weather.zip"));

    EXPECT_EQ(Target().size(), body.size());
    // One begin, at least one data and one end report. The check also has to stop the test here,
    // because front and back need a filled list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().status, dsBeginDownloadData);
    EXPECT_EQ(calls.front().progress, 0);
    EXPECT_EQ(calls.back().status, dsEndDownloadData);
    EXPECT_EQ(calls.back().progress, static_cast<long long>(body.size()));
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].status, dsDownloadingData);
        // Progress must grow strictly. The first data report, at i = 1, is compared with 0, so it
        // must already have counted some bytes.
        EXPECT_GT(calls[i].progress, i > 1 ? calls[i - 1].progress : 0);
        EXPECT_EQ(calls[i].progressMax, static_cast<long long>(body.size()));
        EXPECT_EQ(calls[i].text, server_.Url("/big.zip"));
    }
}

} // namespace
} // namespace almanest
