// The addresses of the maker's web service for the upload and download of reminders.
#include "ui/importexport/WebServiceAddress.h"

#include "foundation/net/HttpClient.h"
#include "foundation/settings/IniKeys.h"

#include <QByteArray>

namespace almanest {

namespace {

// Builds the web service's page addresses from the stored settings, percent-encoding each value
// that goes into a query. The upload and download builders do not test the base address, so
// callers check IsWebServiceConfigured first; the weather builder does that itself.
std::string Encoded(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toPercentEncoding().toStdString();
}

// The base address ending in "/", so that the page names follow it as path parts.
std::string BaseWithSlash(const WebServiceSettings& settings)
{
    std::string base = settings.BaseUrl;
    // A base ending in "app" becomes "app/", while "app/" stays unchanged. An empty base stays
    // empty.
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    return base;
}

} // namespace

WebServiceSettings ReadWebServiceSettings()
{
    // The values fill the struct by position, so their order must match BaseUrl, Account. A
    // missing key reads as empty text.
    return {IniReadString(kWebServiceSection, kWebServiceUrlKey, ""),
            IniReadString(kWebServiceSection, kWebServiceAccountKey, "")};
}

bool IsWebServiceConfigured(const WebServiceSettings& settings)
{
    return IsHttpUrl(settings.BaseUrl);
}

std::string UploadPageUrl(const WebServiceSettings& settings, std::string_view userName,
                          std::string_view backupFileName)
{
    const std::string note = "数据备份文件" + std::string(backupFileName) + "已经放在桌面，请你选择它";
    // Only the values are encoded; the slashes in the parameter names go out as written. An
    // account "a&b" becomes "a%26b" and cannot split the query.
    return BaseWithSlash(settings) +
           "upload_file.pr.pr_upload_file.do?UPLOAD_FILE/ZCYH=" + Encoded(settings.Account) +
           "&UPLOAD_FILE/DLYH=" + Encoded(userName) + "&sm=" + Encoded(note);
}

std::string DownloadPageUrl(const WebServiceSettings& settings, std::string_view machineId)
{
    return BaseWithSlash(settings) +
           "fbrole/main/upload_file.pr.pr_downlod_file.do?ZCRY=" + Encoded(settings.Account) +
           "&MAC_ADDRESS=" + Encoded(machineId);
}

std::string WeatherPageUrl(const WebServiceSettings& settings)
{
    return IsWebServiceConfigured(settings) ? BaseWithSlash(settings) + "Weather.pr.prWeather.do"
                                            : std::string();
}

} // namespace almanest
