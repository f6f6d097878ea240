// The addresses of the maker's web service for the upload and download of reminders and its weather page. The
// service's base address and account are settings of the program-wide settings file ([Network] WebServiceUrl
// and WebServiceAccount), empty by default: without a base address the service counts as not configured.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

inline constexpr std::string_view kWebServiceSection = "Network";
inline constexpr std::string_view kWebServiceUrlKey = "WebServiceUrl";
inline constexpr std::string_view kWebServiceAccountKey = "WebServiceAccount";

struct WebServiceSettings {
    std::string BaseUrl; // an http or https address; empty: not configured
    std::string Account; // the account name the service knows the program by
};

// The settings from the program-wide settings file.
WebServiceSettings ReadWebServiceSettings();

// True when the base address is an http or https address.
bool IsWebServiceConfigured(const WebServiceSettings& settings);

// The page that receives a backup file: the account, the user and the note naming the file on the desktop,
// each percent-encoded as UTF-8.
std::string UploadPageUrl(const WebServiceSettings& settings, std::string_view userName,
                          std::string_view backupFileName);
// The page that hands back a stored backup of this machine.
std::string DownloadPageUrl(const WebServiceSettings& settings, std::string_view machineId);
// The service's weather page (it shows the visitor's city); empty when the service is not configured.
std::string WeatherPageUrl(const WebServiceSettings& settings);

} // namespace almanest
