// The network services of the reminder actions: setting the clock from a time server, network messages and
// mail, built on the foundation's clients. The weather report belongs to the weather part and is handed on.
#pragma once

#include "actions/ActionServices.h"
#include "foundation/net/NetMessenger.h"

namespace almanest {

class TNetworkActionServices final : public INetworkActions {
public:
    // `messenger` delivers network messages; `weatherReport` shows the forecasts.
    TNetworkActionServices(NetMessenger& messenger, IWeatherReport& weatherReport)
        : messenger_(messenger), weatherReport_(weatherReport)
    {
    }

    // True when the clock was set; raises ElkError when the server gave no usable time or the clock could
    // not be set.
    bool AdjustTime(const std::string& server) override;
    bool ShowNetWeather(const std::string& cityId, const std::string& cityName) override;
    bool SendNetMessage(const std::string& host, const std::string& message) override;
    bool SendMail(const TMailRequest& mail) override;

private:
    NetMessenger& messenger_;
    IWeatherReport& weatherReport_;
};

} // namespace almanest
