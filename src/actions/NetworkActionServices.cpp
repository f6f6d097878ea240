// The network services of the reminder actions, delegating to the mail, time and message routines.
#include "actions/NetworkActionServices.h"

#include "foundation/net/MailAndNetTime.h"
#include "foundation/net/NetworkMessage.h"

namespace almanest {

// The leading :: matters: an unqualified call would find this member itself and recurse without
// end. A failure leaves as an exception, so this method has no false result.
bool TNetworkActionServices::AdjustTime(const std::string& server)
{
    ::almanest::AdjustTime(server);
    return true;
}

bool TNetworkActionServices::ShowNetWeather(const std::string& cityId, const std::string& cityName)
{
    return weatherReport_.ShowNetWeather(cityId, cityName);
}

bool TNetworkActionServices::SendNetMessage(const std::string& host, const std::string& message)
{
    return ::almanest::SendNetMessage(messenger_, host, message);
}

bool TNetworkActionServices::SendMail(const TMailRequest& mail)
{
    // The record is spread into positional arguments, so their order must follow the parameter
    // list of the free function.
    return ::almanest::SendMail(mail.To, mail.From, mail.Subject, mail.Body, mail.SmtpHost, mail.Login,
                                mail.Account, mail.Password);
}

} // namespace almanest
