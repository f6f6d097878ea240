// The folders a benchmarked program runs in.
#include "BenchFolders.h"

#include "X11MapWatcher.h"
#include "foundation/settings/AppPaths.h"
#include "store/accounts/UserAccounts.h"
#include "store/database/SqlConnection.h"
#include "store/database/SqlStatement.h"
#include "store/reminders/SchemaFile.h"
#include "support/FilledStore.h"
#include "weather/WeatherInfoFile.h"
#include "weather/WeatherSettings.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace almanest::bench {

namespace fs = std::filesystem;

namespace {

// Each name does double duty, as the variable set for the program and as the name of its folder
// under the scratch root. SocketPath() spells out XDG_RUNTIME_DIR by hand, so a change to that
// entry must be made there too.
const char* const kFolderVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                        "XDG_RUNTIME_DIR"};

fs::path NewScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "almanest-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why it gets the string's own writable buffer
    // and why the pattern afterwards holds the path of the new folder.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    return pattern;
}

fs::path Pristine(const fs::path& database)
{
    // The copy sits beside the store: a database named x.db gets x.pristine in the same folder.
    return fs::path(database).replace_extension(".pristine");
}

// The settings a user has after the first days: a forecast city chosen and a forecast fetched earlier, so
// that start-up asks no web service. The plug-in update is off: the benchmark has no network.
void SettleWeather()
{
    TWeatherSettings weather;
    weather.CityName = "北京";
    weather.CityCode = "101010100";
    weather.AutoUpdate = false;
    WriteWeatherSettings(weather);
    // An ofstream does not create missing folders, and it would fail here without an exception.
    fs::create_directories(fs::path(WeatherInfoFile()).parent_path());
    std::ofstream(WeatherInfoFile()) << "[WeatherInfo]\n";
}

void WriteFontConfig(const fs::path& file, const fs::path& cacheFolder)
{
    // The stream is a temporary, so the file is complete and closed when this statement ends.
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n"
                           "  <dir>/usr/share/fonts</dir>\n"
                           "  <dir>/usr/local/share/fonts</dir>\n"
                           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                           "  <cachedir>"
                        << cacheFolder.string()
                        << "</cachedir>\n"
                           "</fontconfig>\n";
}

} // namespace

BenchFolders::BenchFolders(const fs::path& programFolder, int reminderCount, TDateTime filledAt)
    : root_(NewScratchFolder())
{
    for (const char* variable : kFolderVariables) {
        const fs::path folder = root_ / variable;
        fs::create_directories(folder);
        // The runtime folder must be private, or Qt refuses it.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv(variable, folder.c_str(), 1);
    }
    // This process writes the settings and the store where the program will read them.
    InitAppPaths(programFolder);
    SettleWeather();
    // The steps from here depend on one another: the key is looked up in the folder of the new
    // database, and the pristine copy has to be taken after the filling and before a program can
    // change the store.
    database_ = CreateFilledUser(reminderCount, ProgramSchemaLoader(), filledAt);
    WriteFontConfig(FontConfigFile(), root_ / "fontconfig");
    key_ = GetCurrentUserPassword(database_.parent_path());
    fs::copy_file(database_, Pristine(database_));
}

BenchFolders::~BenchFolders()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::map<std::string, std::string> BenchFolders::Environment() const
{
    // Holds the folder variables only; the path from FontConfigFile() is not among them.
    std::map<std::string, std::string> environment;
    for (const char* variable : kFolderVariables)
        environment[variable] = (root_ / variable).string();
    return environment;
}

std::string BenchFolders::FontConfigFile() const
{
    return (root_ / "fonts.conf").string();
}

std::string BenchFolders::SocketPath() const
{
    return (root_ / "XDG_RUNTIME_DIR" / "Almanest.socket").string();
}

void BenchFolders::RestoreStore() const
{
    // The store already exists at this point, and copy_file would throw without the overwrite
    // option.
    fs::copy_file(Pristine(database_), database_, fs::copy_options::overwrite_existing);
}

double BenchFolders::KeyedSelectSeconds() const
{
    // The clock starts before the connection is made, so opening with the key is counted. Reading
    // the pristine copy, read-only, keeps the result independent of what a program has done to the
    // store.
    const auto start = Clock::now();
    SqlConnection connection(Pristine(database_), key_, SqlOpenMode::ReadOnly);
    SqlStatement rows = connection.Prepare("SELECT * FROM rmdDat");
    while (rows.Step()) {
        for (int column = 0; column < rows.ColumnCount(); ++column)
            rows.ReadText(column);
    }
    // The time is taken before the statement and the connection are destroyed, so closing them is
    // not counted.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace almanest::bench
