// The program's application object: an exception that escapes an event handler is shown in an error message
// window titled "警告" and logged, and the program goes on.
#pragma once

#include <QApplication>
#include <exception>

namespace almanest {

// Shows and logs an exception that reached the application.
void ShowUnhandledException(const std::exception& error);

class TAlmanestApplication : public QApplication {
    Q_OBJECT

public:
    TAlmanestApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace almanest
